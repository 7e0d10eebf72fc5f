/*
 * Builds the ROVuruvo raid delivery file from the site's JSON raids, and handles its writing, its
 * clearing and the reading of submitted evenings. RaidBauen reads the list and passes each element
 * to raidAus. raidAus keeps whitelisted members through auswahl and rebuilds sign-ups with
 * anmeldungAus and charsAus. Each raid table is then written with schreibeTabelle, followed by the
 * accepted evenings. The helpers move values out of the parsed input, so each consumes the object
 * it is given. RaidSchreiben and raidLeeren both target Data/Raid.lua in the ROVuruvo folder.
 */
#include "wow/raid.h"

#include <fmt/format.h>
#include <re2/re2.h>

#include <algorithm>
#include <array>

#include "basis/datei.h"
#include "wow/ablegen.h"
#include "wow/spielstand.h"

namespace wow {

using basis::json::Wert;

// Comments only, without the " = {" marker, so clearing an already cleared file finds nothing to
// replace.
const std::string_view RaidLeer =
    "-- Raids von der Seite.\n"
    "--\n"
    "-- Die Krumfelden-Addons-App ueberschreibt diese Datei beim Abgleich mit den\n"
    "-- Raids aus dem Raidplaner der Gildenseite, als eine Tabelle\n"
    "-- ROVuruvoRaidLieferung. Ausgeliefert leer; die App behaelt ihre Fassung\n"
    "-- ueber Updates des Addons hinweg.\n";

namespace {

template <std::size_t N>
using Felder = std::array<std::string_view, N>;

// Whitelists of member names for raids, sign-ups and characters.
constexpr Felder<6> raidFelder = {"id", "titel", "typ", "start", "status", "anmeldungen"};
constexpr Felder<8> anmeldungFelder = {"user", "anzeigename", "status", "notiz",
                                       "char", "spec",        "rolle",  "chars"};
constexpr Felder<4> charFelder = {"name", "realm", "klasse", "main"};

// The non-null members of `objekt` whose names are in `felder`, moved out of it.
template <std::size_t N>
Wert auswahl(Wert& objekt, const Felder<N>& felder) {
  Wert tabelle = Wert::object();
  // Values are moved, not copied, leaving `objekt` with moved-from members; null values are
  // skipped, so "typ": null vanishes.
  for (auto& [name, wert] : objekt.items()) {
    if (!wert.is_null() && std::find(felder.begin(), felder.end(), name) != felder.end()) {
      tabelle[name] = std::move(wert);
    }
  }
  return tabelle;
}

Wert charsAus(Wert& chars) {
  Wert liste = Wert::array();
  if (!chars.is_array()) return liste;
  for (auto& element : chars) {
    if (element.is_object()) liste.push_back(auswahl(element, charFelder));
  }
  return liste;
}

Wert anmeldungAus(Wert& roh) {
  // "chars" is taken out before auswahl, which would otherwise move it over unprocessed. It is
  // then rebuilt, so every sign-up gets a "chars" list, empty when the input had none or had no
  // array.
  Wert chars = roh.contains("chars") ? std::move(roh["chars"]) : Wert();
  Wert anmeldung = auswahl(roh, anmeldungFelder);
  auto zeichen = anmeldung.find("char");
  // "char" is kept only as an object, reduced to the character members; a text value is removed.
  if (zeichen != anmeldung.end() && zeichen->is_object()) {
    *zeichen = auswahl(*zeichen, charFelder);
  } else if (zeichen != anmeldung.end()) {
    anmeldung.erase(zeichen);
  }
  anmeldung["chars"] = charsAus(chars);
  return anmeldung;
}

// The raid's known members with "anmeldungen" rebuilt; null when it is no raid to write.
Wert raidAus(Wert& element) {
  if (!element.is_object()) return nullptr;
  // Sign-ups are taken out first for the same reason as "chars" in anmeldungAus.
  Wert anmeldungen = element.contains("anmeldungen") ? std::move(element["anmeldungen"]) : Wert();
  Wert raid = auswahl(element, raidFelder);
  auto id = raid.find("id");
  // The id is checked after filtering, so a text id such as "r1" and a null id both drop the raid.
  if (id == raid.end() || !id->is_number()) return nullptr;
  Wert liste = Wert::array();
  if (anmeldungen.is_array()) {
    for (auto& roh : anmeldungen) {
      if (roh.is_object()) liste.push_back(anmeldungAus(roh));
    }
  }
  // Every written raid gets "anmeldungen", an empty table when there were none.
  raid["anmeldungen"] = std::move(liste);
  return raid;
}

// The accepted evenings as a table at depth 1; the end values stay exact integers.
void angenommenSchreiben(std::string& text, const std::map<std::string, std::int64_t>& angenommen) {
  // An empty map is written inline as "{}".
  if (angenommen.empty()) {
    text += "{}";
    return;
  }
  text += "{\n";
  for (const auto& [schluessel, ende] : angenommen) {
    // Entries come in std::string order and are indented by 16 spaces. The key is written by
    // luaSchluessel, and the end is formatted as an integer, so 9223372036854775807 comes out
    // exactly.
    text += fmt::format("{:16}{} = {},\n", "", luaSchluessel(schluessel), ende);
  }
  // The closing brace sits at 12 spaces; "}}" is fmt's escape for a literal brace.
  text += fmt::format("{:12}}}", "");
}

std::filesystem::path raidDatei(const Installation& inst) {
  return basis::PfadAusUtf8(inst.AddOns) / "ROVuruvo" / "Data" / "Raid.lua";
}

}  // namespace

Wert charsSauber(const Wert& chars) {
  // charsAus moves from its argument, so the const input is copied first; anything but an array
  // becomes null and yields an empty list.
  Wert kopie = chars.is_array() ? chars : Wert();
  return charsAus(kopie);
}

std::vector<std::string> Installation::Abende() const {
  // Captures quoted evening texts whose payload uses only these characters; texts with a space or
  // '+' are not matched.
  static const RE2 muster(R"re("(ZUVABEND1:[A-Za-z0-9%&=._~-]*)")re");
  return texteSammeln(*this, "ROVuruvo.lua", "raidAbgabe", "", muster);
}

basis::Ergebnis<GebauteLieferung> RaidBauen(std::string_view raids, bool darfMelden,
                                            const std::map<std::string, std::int64_t>& angenommen,
                                            Zeitpunkt jetzt) {
  // Empty text and null count as an empty list, and elements of any type are accepted here;
  // raidAus later skips those that are not objects. The notes builder, by contrast, rejects a
  // number element.
  auto liste = lieferungLesen(raids, LeereEingabe::LeereListe, Elemente::Beliebig);
  if (!liste) return basis::Fehlschlag("die Raids waren nicht lesbar: ", liste.error());
  GebauteLieferung datei;
  auto& text = datei.Text;
  text.reserve(platzFuer(raids));
  text += dateiKopf("-- Raids von der Seite.", jetzt);
  text += "ROVuruvoRaidLieferung = {\n";
  text += "    format = \"rovuruvo-raid/1\",\n";
  text += fmt::format("    written = {},\n", sekundenSeit1970(jetzt));
  // fmt writes a bool as true or false, which are also Lua's literals.
  text += fmt::format("    darfMelden = {},\n", darfMelden);
  text += "    raids = {\n";
  for (auto& element : *liste) {
    auto raid = raidAus(element);
    if (raid.is_null()) continue;
    text += "        ";
    schreibeTabelle(text, raid, 2);
    text += ",\n";
    // Counts only the raids actually written, not the input elements.
    ++datei.Anzahl;
  }
  text += "    },\n";
  text += "    angenommen = ";
  angenommenSchreiben(text, angenommen);
  text += ",\n}\n";
  return datei;
}

basis::Ergebnis<void> Installation::RaidSchreiben(std::string_view text) const {
  // Fails with the given message when the ROVuruvo folder is not there.
  return inAddonAblegen(basis::PfadAusUtf8(AddOns) / "ROVuruvo",
                        std::filesystem::path("Data") / "Raid.lua", text,
                        fmt::format("ROVuruvo ist in {} nicht installiert", AddOns));
}

basis::Ergebnis<bool> Installation::raidLeeren() const {
  return lieferungLeeren(raidDatei(*this), "ROVuruvoRaidLieferung = {", RaidLeer);
}

}  // namespace wow
