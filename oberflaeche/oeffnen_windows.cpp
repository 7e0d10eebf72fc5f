// Windows: the shell opens the address in the default browser. shell32.dll is loaded only when
// it is needed, so the program starts without it and its many dependencies.
#include <fmt/format.h>
#include <windows.h>

#include "basis/system_windows.h"
#include "oberflaeche/oeffnen.h"

namespace oberflaeche {

namespace {

using ShellExecuteWArt = HINSTANCE(WINAPI*)(HWND, const wchar_t*, const wchar_t*, const wchar_t*,
                                            const wchar_t*, int);

basis::Fehler abgelehnt(long long code) {
  return basis::Fehler(fmt::format("der Browser ließ sich nicht öffnen (Code {})", code));
}

}  // namespace

basis::Ergebnis<void> Oeffnen(std::string_view adresse) {
  auto datei = basis::Utf16(adresse);
  if (!datei) return std::unexpected(datei.error());

  HMODULE shell32 = LoadLibraryW(L"shell32.dll");
  if (!shell32) {
    return basis::Fehlschlag("shell32.dll ließ sich nicht laden: ",
                             basis::SystemFehler("LoadLibrary", basis::LetzterWindowsFehler()));
  }
  // GetProcAddress hands back a generic function pointer; its real type is ShellExecuteW's.
  auto ausfuehren = reinterpret_cast<ShellExecuteWArt>(
      reinterpret_cast<void (*)()>(GetProcAddress(shell32, "ShellExecuteW")));
  if (!ausfuehren) {
    auto code = basis::LetzterWindowsFehler();
    FreeLibrary(shell32);
    return basis::Fehlschlag("ShellExecuteW fehlt in shell32.dll: ",
                             basis::SystemFehler("GetProcAddress", code));
  }
  auto ergebnis = reinterpret_cast<INT_PTR>(
      ausfuehren(nullptr, L"open", datei->c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // Left loaded: the shell may still be handing the address over on its own threads.
  if (ergebnis > 32) return {};
  return std::unexpected(abgelehnt(ergebnis));
}

}  // namespace oberflaeche
