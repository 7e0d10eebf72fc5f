// Under Wine a test reaches programs of the host system, such as lua5.1, through drive Z:. Wine
// starts such a Unix program detached: no process handle to wait on, no exit code, and standard
// handles only when they are files. So the program runs inside /bin/sh, which redirects its
// input and output to files in a folder on the host and writes the exit code last; the test
// waits for that file.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "basis/system_windows.h"
#include "testhilfe/programm.h"

namespace testhilfe {

namespace {

namespace fs = std::filesystem;

// One argument in the quoting that CommandLineToArgvW (and Wine, for a Unix program) undoes.
std::wstring zitiert(const std::wstring& argument) {
  std::wstring aus = L"\"";
  std::size_t schraeg = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++schraeg;
      continue;
    }
    aus.append(c == L'"' ? 2 * schraeg + 1 : schraeg, L'\\');
    schraeg = 0;
    aus += c;
  }
  aus.append(2 * schraeg, L'\\');
  return aus + L"\"";
}

std::string lesen(const fs::path& datei) {
  std::ostringstream inhalt;
  inhalt << std::ifstream(datei, std::ios::binary).rdbuf();
  return inhalt.str();
}

// A fresh folder under the host's /tmp, named by its host path.
std::string hostOrdner() {
  static std::atomic<int> zaehler;
  const std::string pfad = "/tmp/krumfelden-lauf-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(zaehler++);
  std::error_code fehler;
  fs::remove_all(L"Z:" + basis::Utf16(pfad).value(), fehler);
  fs::create_directories(L"Z:" + basis::Utf16(pfad).value(), fehler);
  return pfad;
}

constexpr wchar_t shell[] = L"Z:\\bin\\sh";
constexpr char skript[] =
    "d=$1; shift; \"$@\" <\"$d/ein\" >\"$d/aus\"; echo $? >\"$d/code.neu\"; "
    "mv \"$d/code.neu\" \"$d/code\"";

}  // namespace

std::optional<Ausgang> Ausfuehren(const fs::path& programm,
                                  const std::vector<std::string>& argumente,
                                  std::string_view eingabe) {
  const std::string ordner = hostOrdner();
  const fs::path hier = L"Z:" + basis::Utf16(ordner).value();
  std::ofstream(hier / "ein", std::ios::binary) << eingabe;
  std::wstring zeile = zitiert(shell) + L" -c " + zitiert(basis::Utf16(skript).value()) + L" sh " +
                       zitiert(basis::Utf16(ordner).value()) + L" " +
                       zitiert(programm.generic_wstring());
  for (const auto& a : argumente) zeile += L" " + zitiert(basis::Utf16(a).value());
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION prozess{};
  if (!CreateProcessW(shell, zeile.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                      &prozess)) {
    return std::nullopt;
  }
  if (prozess.hProcess) CloseHandle(prozess.hProcess);
  if (prozess.hThread) CloseHandle(prozess.hThread);
  const auto ende = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!fs::exists(hier / "code") && std::chrono::steady_clock::now() < ende) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::optional<Ausgang> ausgang;
  if (fs::exists(hier / "code")) {
    const std::string code = lesen(hier / "code");
    // 127: the shell found no such program.
    if (code != "127\n") ausgang = Ausgang{std::stoi(code), lesen(hier / "aus")};
  }
  std::error_code fehler;
  fs::remove_all(hier, fehler);
  return ausgang;
}

}  // namespace testhilfe
