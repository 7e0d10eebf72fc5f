/*
 * Removes an addon's saved files below the account folder and its Library.lua in the AddOns
 * folder. For ROVuruvo it also empties two data files through helpers of Installation. eintraege
 * lists one folder, and finden walks a fixed-depth pattern with it. DatenLoeschen counts each
 * removal into the Loeschung it returns; at the first failure it stops and keeps the count reached
 * so far.
 */
#include "wow/daten.h"

#include <fmt/format.h>
#include <re2/re2.h>

#include <string>
#include <system_error>
#include <vector>

#include "basis/datei.h"
#include "basis/text.h"
#include "wow/addon.h"
#include "wow/spielstand.h"

namespace wow {

namespace {

namespace fs = std::filesystem;

// The search below the account folder: each element is "*" (any name) or a name that must
// match exactly, with case. The account folder itself is never read as a pattern, so brackets
// or asterisks in the installation path mean nothing.
using Suche = std::vector<std::string>;

// Sorted names make the walk the same on every run, and so also the file a failure stops at. A
// folder that cannot be read, or a plain file, gives an empty list.
std::vector<std::string> eintraege(const fs::path& ordner) {
  std::vector<std::string> namen;
  std::error_code ec;
  fs::directory_iterator it(ordner, ec), ende;
  for (; !ec && it != ende; it.increment(ec)) namen.push_back(basis::Utf8(it->path().filename()));
  std::sort(namen.begin(), namen.end());
  return namen;
}

// Matches suche[stufe] against each entry of ordner and descends one level per element, so a hit
// lies exactly suche.size() levels down. A last-level match is collected whether it is a file or a
// folder.
void finden(const fs::path& ordner, const Suche& suche, std::size_t stufe,
            std::vector<fs::path>& treffer) {
  for (const auto& name : eintraege(ordner)) {
    if (suche[stufe] != "*" && suche[stufe] != name) continue;
    auto pfad = ordner / basis::PfadAusUtf8(name);
    if (stufe + 1 == suche.size()) {
      treffer.push_back(pfad);
    } else {
      finden(pfad, suche, stufe + 1, treffer);
    }
  }
}

}  // namespace

Loeschung Installation::DatenLoeschen(std::string_view ordner) const {
  static const RE2 addonName("[A-Za-z0-9_]+");
  Loeschung ergebnis;
  auto scheitern = [&](std::string satz, const basis::Fehler& ursache) {
    ergebnis.Ausgang = basis::Fehlschlag(satz, ursache);
    return ergebnis;
  };
  // FullMatch rejects the empty name and any dot, slash or space, so the name cannot leave the
  // folders it is joined to.
  if (!RE2::FullMatch(re2::StringPiece(ordner.data(), ordner.size()), addonName)) {
    ergebnis.Ausgang = basis::Fehlschlag(basis::Quote(ordner) + " ist kein Addon-Name");
    return ergebnis;
  }
  auto konten = kontenOrdner();
  std::string name(ordner);
  for (const auto& endung : {".lua", ".lua.bak"}) {
    for (const Suche& suche : {Suche{"*", "SavedVariables", name + endung},
                               Suche{"*", "*", "*", "SavedVariables", name + endung}}) {
      std::vector<fs::path> treffer;
      finden(konten, suche, 0, treffer);
      for (const auto& datei : treffer) {
        if (!unterhalb(konten, datei)) continue;
        std::error_code ec;
        fs::remove(datei, ec);
        if (ec) {
          return scheitern(basis::Utf8(datei.filename()) + ": ",
                           basis::SystemFehler("remove", datei, ec));
        }
        ++ergebnis.Anzahl;
      }
    }
  }
  if (ordner == "ROVuruvo") {
    auto notizen = notizenLeeren();
    if (!notizen) return scheitern("Notizen.lua: ", notizen.error());
    ergebnis.Anzahl += *notizen;
    auto raid = raidLeeren();
    if (!raid) return scheitern("Raid.lua: ", raid.error());
    ergebnis.Anzahl += *raid;
  }
  auto library = basis::PfadAusUtf8(AddOns) / basis::PfadAusUtf8(ordner) / "Library.lua";
  std::error_code ec;
  if (fs::exists(library, ec) && !fs::is_directory(library, ec)) {
    fs::remove(library, ec);
    if (ec) return scheitern("Library.lua: ", basis::SystemFehler("remove", library, ec));
    ++ergebnis.Anzahl;
  }
  return ergebnis;
}

}  // namespace wow
