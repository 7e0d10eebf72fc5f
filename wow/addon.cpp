/*
 * Reads which version of an addon is installed, checks folder names that come from outside, and
 * removes addons. The version comes from the first "## Version:" line in the head of the addon's
 * toc file, never from the rest of it. Removal checks the name, then confirms the path stays under
 * AddOns, then takes the per-folder lock from addOnsSperre. Under that lock it recovers an
 * interrupted install before deciding whether the addon is installed. The lock table is shared
 * with the install path, so installs and removals in one AddOns folder never overlap.
 */
#include "wow/addon.h"

#include <fmt/format.h>
#include <re2/re2.h>

#include <fstream>
#include <map>
#include <memory>

#include "basis/datei.h"
#include "basis/text.h"

namespace wow {

namespace fs = std::filesystem;

namespace {

// The head of a table-of-contents file: whole lines until at least 2,048 bytes are collected,
// so a version line further down is not looked for.
std::string tocKopf(std::ifstream& ein) {
  // Once at least 2,048 bytes are in, the search for the closing newline starts at byte 2,047, or
  // at the new chunk if that is later. The line that crosses the mark is kept whole, even if it
  // spans several later chunks. A shorter file, or one with no newline after the mark, is returned
  // up to its end.
  constexpr std::size_t kMindestens = 2048;
  std::string kopf;
  char puffer[4096];
  while (ein) {
    ein.read(puffer, sizeof puffer);
    auto alteLaenge = kopf.size();
    kopf.append(puffer, std::size_t(ein.gcount()));
    if (kopf.size() < kMindestens) continue;
    auto ende = kopf.find('\n', std::max(alteLaenge, kMindestens - 1));
    if (ende != std::string::npos) {
      kopf.resize(ende + 1);
      break;
    }
  }
  return kopf;
}

std::string_view beschnitten(std::string_view text) {
  constexpr std::string_view kLeer = " \t\n\v\f\r";
  auto anfang = text.find_first_not_of(kLeer);
  // All-whitespace input gives an empty view.
  if (anfang == std::string_view::npos) return {};
  return text.substr(anfang, text.find_last_not_of(kLeer) - anfang + 1);
}

}  // namespace

basis::Ergebnis<void> pruefeAddonOrdner(std::string_view ordner) {
  // The explicit length 4 is needed so the NUL is among the searched characters. A leading '.'
  // rules out ".", ".." and names like ".neu".
  if (ordner.empty() || ordner.front() == '.' ||
      ordner.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) {
    return basis::Fehlschlag(basis::Quote(ordner) + " ist kein Addon-Ordner");
  }
  return {};
}

std::mutex& addOnsSperre(std::string_view addOns) {
  static std::mutex tabelleMu;
  static std::map<std::string, std::unique_ptr<std::mutex>> tabelle;
  // Normalising makes "AddOns" and "AddOns/" one key. A trailing separator leaves no filename, so
  // parent_path strips it, except for a bare root, which has no relative part.
  auto pfad = basis::PfadAusUtf8(addOns).lexically_normal();
  if (!pfad.has_filename() && pfad.has_relative_path()) pfad = pfad.parent_path();
  std::scoped_lock sperre(tabelleMu);
  auto& eintrag = tabelle[basis::Utf8(pfad)];
  if (!eintrag) eintrag = std::make_unique<std::mutex>();
  return *eintrag;
}

PaketStand Installation::LesenPaket(std::string_view ordner) const {
  PaketStand stand;
  stand.ordner = basis::PfadAusUtf8(AddOns) / basis::PfadAusUtf8(ordner);
  std::ifstream ein(stand.ordner / basis::PfadAusUtf8(std::string(ordner) + ".toc"),
                    std::ios::binary);
  // No openable toc means not installed and no version, even if the folder exists.
  if (!ein.is_open()) return stand;
  stand.installiert = true;
  // The pattern is multiline and case-insensitive. It takes the first matching line only, and the
  // lazy capture leaves trailing spaces and a '\r' outside the version.
  static const re2::RE2 muster(R"((?mi)^##\s*Version:\s*(.+?)\s*$)");
  re2::StringPiece fassung;
  auto kopf = tocKopf(ein);
  if (re2::RE2::PartialMatch(kopf, muster, &fassung)) {
    stand.fassung = std::string(beschnitten(std::string_view(fassung.data(), fassung.size())));
  }
  return stand;
}

basis::Ergebnis<void> Installation::EntfernenPaket(std::string_view ordner) const {
  if (auto ok = pruefeAddonOrdner(ordner); !ok) return ok;
  auto addOns = basis::PfadAusUtf8(AddOns);
  auto ziel = addOns / basis::PfadAusUtf8(ordner);
  // A second barrier after the name check: the joined path must stay inside AddOns and must not be
  // AddOns itself.
  if (!unterhalb(addOns, ziel) || ziel.lexically_normal() == addOns.lexically_normal()) {
    return basis::Fehlschlag(fmt::format("{} liegt nicht in {}", basis::Quote(ordner), AddOns));
  }
  std::scoped_lock sperre(addOnsSperre(AddOns));
  auto wege = addonWege(addOns, ordner);
  // This runs before the installed check, so an addon left only under ".alt" is moved back and
  // then removed, not reported as missing.
  if (auto ok = liegengebliebeneFassungZurueckholen(wege); !ok) return ok;
  // A folder without its toc file counts as not installed and is left untouched.
  if (!LesenPaket(ordner).installiert) {
    return basis::Fehlschlag(fmt::format("{} ist in {} nicht installiert", ordner, AddOns));
  }
  std::error_code ec;
  fs::remove_all(ziel, ec);
  if (ec) {
    return basis::Fehlschlag(fmt::format("{} ließ sich nicht entfernen: ", ordner),
                             basis::SystemFehler("remove", ziel, ec));
  }
  // The build and parking siblings are cleared too; errors here are not reported.
  fs::remove_all(wege.neu, ec);
  fs::remove_all(wege.alt, ec);
  return {};
}

}  // namespace wow
