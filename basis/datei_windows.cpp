// Windows: the wide file APIs, so paths with umlauts work whatever the code page.
#include <windows.h>

#include "basis/datei.h"
#include "basis/system_windows.h"

namespace basis {

// `rechte` has no Windows counterpart: a new file takes the ACL of its folder, which under
// %APPDATA% already keeps other users out.
Ergebnis<void> NeuSchreiben(const std::filesystem::path& pfad, std::string_view inhalt,
                            std::filesystem::perms /*rechte*/) {
  HANDLE datei = CreateFileW(pfad.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (datei == INVALID_HANDLE_VALUE) {
    return std::unexpected(SystemFehler("open", pfad, LetzterWindowsFehler()));
  }
  auto scheitern = [&](const char* operation) {
    auto code = LetzterWindowsFehler();
    CloseHandle(datei);
    return std::unexpected(SystemFehler(operation, pfad, code));
  };
  while (!inhalt.empty()) {
    DWORD stueck = DWORD(std::min<std::size_t>(inhalt.size(), 1u << 30)), geschrieben = 0;
    if (!WriteFile(datei, inhalt.data(), stueck, &geschrieben, nullptr)) return scheitern("write");
    inhalt.remove_prefix(geschrieben);
  }
  if (!FlushFileBuffers(datei)) return scheitern("sync");
  if (!CloseHandle(datei)) {
    return std::unexpected(SystemFehler("close", pfad, LetzterWindowsFehler()));
  }
  return {};
}

// std::filesystem::rename of mingw's libstdc++ replaces too, but turns every Windows error into
// EIO or EACCES; MoveFileExW keeps the system's reason for the message.
Ergebnis<void> Umbenennen(const std::filesystem::path& von, const std::filesystem::path& nach) {
  if (!MoveFileExW(von.c_str(), nach.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return std::unexpected(SystemFehler("rename " + Utf8(von), nach, LetzterWindowsFehler()));
  }
  return {};
}

}  // namespace basis
