// Whether the game runs, on Linux: the clients run under Wine, which starts each as a process
// whose command line begins with the Windows path of its executable and whose name is the
// executable's file name. /proc shows both.
#include <filesystem>

#include "basis/datei.h"
#include "wow/finden_intern.h"
#include "wow/pfad.h"

namespace wow {

namespace {

namespace fs = std::filesystem;

// True when `pfad`, with either separator, names one of the game's executables.
bool istSpielProgramm(std::string_view pfad) {
  const auto schnitt = pfad.find_last_of("/\\");
  const auto name = kleinAscii(schnitt == std::string_view::npos ? pfad : pfad.substr(schnitt + 1));
  for (auto programm : spielProgramme) {
    if (name == kleinAscii(programm)) return true;
  }
  return false;
}

bool prozessIstSpiel(const fs::path& prozess) {
  if (auto befehl = basis::DateiLesen(prozess / "cmdline")) {
    if (istSpielProgramm(std::string_view(*befehl).substr(0, befehl->find('\0')))) return true;
  }
  if (auto name = basis::DateiLesen(prozess / "comm")) {
    if (name->ends_with('\n')) name->pop_back();
    if (istSpielProgramm(*name)) return true;
  }
  std::error_code fehler;
  auto programm = fs::read_symlink(prozess / "exe", fehler);
  return !fehler && istSpielProgramm(basis::Utf8(programm));
}

}  // namespace

bool SpielLaeuft() {
  std::error_code fehler;
  for (fs::directory_iterator it("/proc", fehler), ende; !fehler && it != ende;
       it.increment(fehler)) {
    const auto name = it->path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (prozessIstSpiel(it->path())) return true;
  }
  return false;
}

}  // namespace wow
