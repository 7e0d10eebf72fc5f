// Wine prefixes and how a Windows path inside one becomes a path of this system.
#include <algorithm>
#include <cstdlib>

#include "basis/datei.h"
#include "wow/pfad.h"
#include "wow/wine.h"

namespace wow {

namespace {

namespace fs = std::filesystem;

std::string umgebung(const char* name) {
  const char* wert = std::getenv(name);
  return wert ? wert : "";
}

bool istPraefix(const fs::path& ordner) {
  std::error_code fehler;
  return fs::is_directory(ordner / "drive_c", fehler) || fs::exists(ordner / "system.reg", fehler);
}

// The prefixes Lutris keeps under ~/Games, in name order.
std::vector<fs::path> lutrisPraefixe(const std::string& heim) {
  std::vector<fs::path> aus;
  std::error_code fehler;
  for (fs::directory_iterator it(basis::PfadAusUtf8(heim) / "Games", fehler), ende;
       !fehler && it != ende; it.increment(fehler)) {
    if (istPraefix(it->path())) aus.push_back(it->path());
  }
  std::sort(aus.begin(), aus.end());
  return aus;
}

bool derselbe(const fs::path& a, const fs::path& b) {
  std::error_code fehler;
  return a == b || fs::equivalent(a, b, fehler);
}

// The folder behind drive `buchstabe` (lower case) of the prefix.
std::optional<std::string> laufwerk(const fs::path& praefix, char buchstabe) {
  const auto verweis = praefix / "dosdevices" / (std::string(1, buchstabe) + ":");
  std::error_code fehler;
  const auto ziel = fs::read_symlink(verweis, fehler);
  if (!fehler) {
    // Wine writes "../drive_c" for C:; keeping that lexical keeps the player's own path in view.
    const auto voll = ziel.is_absolute() ? ziel : verweis.parent_path() / ziel;
    return saeubern(basis::Utf8(voll), PfadStil::Posix);
  }
  if (fs::is_directory(verweis, fehler)) return basis::Utf8(verweis);
  if (buchstabe == 'c' && fs::is_directory(praefix / "drive_c", fehler)) {
    return basis::Utf8(praefix / "drive_c");
  }
  return std::nullopt;
}

// `element` inside `ordner`: as written when that exists, else the entry whose name matches in
// any ASCII letter case (the first in name order), else as written.
std::string element(const std::string& ordner, std::string_view element) {
  const auto genau = verbinden(ordner, {element}, PfadStil::Posix);
  std::error_code fehler;
  if (fs::exists(basis::PfadAusUtf8(genau), fehler)) return genau;
  const auto gesucht = kleinAscii(element);
  std::optional<std::string> bester;
  for (fs::directory_iterator it(basis::PfadAusUtf8(ordner), fehler), ende; !fehler && it != ende;
       it.increment(fehler)) {
    auto name = basis::Utf8(it->path().filename());
    if (kleinAscii(name) == gesucht && (!bester || name < *bester)) bester = std::move(name);
  }
  return bester ? verbinden(ordner, {*bester}, PfadStil::Posix) : genau;
}

}  // namespace

std::vector<fs::path> winePraefixe() {
  std::vector<fs::path> aus;
  const auto eigener = umgebung("WINEPREFIX");
  const auto heim = umgebung("HOME");
  // Wine itself refuses a relative WINEPREFIX, so there is no prefix to look into then.
  if (!eigener.empty()) {
    if (istAbsolut(eigener, PfadStil::Posix)) {
      aus.push_back(basis::PfadAusUtf8(saeubern(eigener, PfadStil::Posix)));
    }
  } else if (!heim.empty()) {
    aus.push_back(basis::PfadAusUtf8(heim) / ".wine");
  }
  if (heim.empty()) return aus;
  for (auto& praefix : lutrisPraefixe(heim)) {
    if (std::none_of(aus.begin(), aus.end(), [&](auto& da) { return derselbe(da, praefix); })) {
      aus.push_back(std::move(praefix));
    }
  }
  return aus;
}

std::optional<fs::path> wineLinuxPfad(const fs::path& praefix, std::string_view windowsPfad) {
  const auto pfad = saeubern(windowsPfad, PfadStil::Windows);
  if (!istAbsolut(pfad, PfadStil::Windows) || pfad[1] != ':') return std::nullopt;
  auto ordner = laufwerk(praefix, kleinAscii(pfad.substr(0, 1))[0]);
  if (!ordner) return std::nullopt;
  std::string_view rest = std::string_view(pfad).substr(3);
  while (!rest.empty()) {
    const auto ende = rest.find('\\');
    ordner = element(*ordner, rest.substr(0, ende));
    rest.remove_prefix(ende == std::string_view::npos ? rest.size() : ende + 1);
  }
  return basis::PfadAusUtf8(*ordner);
}

}  // namespace wow
