/*
 * Builds the ROVuruvo notes file from a delivered JSON list and stores, collects and empties the
 * files on disk. NotizenBauen keeps only each note's eleven known members, drops notes without a
 * string id, and counts the written ones not marked deleted. The Installation methods give the
 * addon's paths to shared helpers that gather submitted texts, store a built file, or reset it to
 * the shipped empty text.
 */
#include "wow/notizen.h"

#include <fmt/format.h>
#include <re2/re2.h>

#include <array>

#include "basis/datei.h"
#include "wow/ablegen.h"
#include "wow/spielstand.h"

namespace wow {

using basis::json::Wert;

const std::string_view NotizenLeer =
    "-- Notizen von der Seite.\n"
    "--\n"
    "-- Die Krumfelden-Addons-App ueberschreibt diese Datei beim Abgleich mit den\n"
    "-- Notizen aus deinem Profil auf krumfelden.de/addons, als eine Tabelle\n"
    "-- ROVuruvoNotizenLieferung. Ausgeliefert leer; die App behaelt ihre Fassung\n"
    "-- ueber Updates des Addons hinweg.\n";

namespace {

constexpr std::array<std::string_view, 11> notizFelder = {
    "id",   "titel",      "text",     "ordner",    "baustein", "kurz",
    "ziel", "angeheftet", "erstellt", "geaendert", "geloescht"};

std::filesystem::path notizenDatei(const Installation& inst) {
  return basis::PfadAusUtf8(inst.AddOns) / "ROVuruvo" / "Data" / "Notizen.lua";
}

// The note's known members, null ones included.
Wert notizAus(Wert& element) {
  // A non-object element, null included, yields an empty object, which then has no id and is
  // skipped.
  Wert notiz = Wert::object();
  if (!element.is_object()) return notiz;
  for (auto& [name, wert] : element.items()) {
    if (std::find(notizFelder.begin(), notizFelder.end(), name) != notizFelder.end()) {
      // Moves the member out of the delivered list instead of copying; the list is local to the
      // builder and is not read again.
      notiz[name] = std::move(wert);
    }
  }
  return notiz;
}

bool geloescht(const Wert& notiz) {
  auto feld = notiz.find("geloescht");
  // Only a non-zero number counts as deleted; true or a string such as "1" does not.
  return feld != notiz.end() && feld->is_number() && feld->get<double>() != 0;
}

}  // namespace

std::vector<std::string> Installation::Notizen() const {
  // Compiled once on first call; the capture keeps the "ZUVNOTIZ1:" prefix and stops at the first
  // character outside the listed set.
  static const RE2 muster(R"re("(ZUVNOTIZ1:[A-Za-z0-9%&=._~-]*)")re");
  return texteSammeln(*this, "ROVuruvo.lua", "notizbuch", "abgabe", muster);
}

basis::Ergebnis<GebauteLieferung> NotizenBauen(std::string_view notizen, Zeitpunkt jetzt) {
  auto liste = lieferungLesen(notizen, LeereEingabe::LeereListe, Elemente::ObjekteOderNull);
  if (!liste) return basis::Fehlschlag("die Notizen waren nicht lesbar: ", liste.error());
  GebauteLieferung datei;
  auto& text = datei.Text;
  text.reserve(platzFuer(notizen));
  text += dateiKopf("-- Notizen von der Seite.", jetzt);
  text += "ROVuruvoNotizenLieferung = {\n";
  text += "    format = \"rovuruvo-notizen/1\",\n";
  text += fmt::format("    written = {},\n", sekundenSeit1970(jetzt));
  text += "    notizen = {\n";
  for (auto& element : *liste) {
    auto notiz = notizAus(element);
    auto id = notiz.find("id");
    // Notes without a string id are left out entirely rather than written as {}, unlike the
    // elements of the other builders.
    if (id == notiz.end() || !id->is_string()) continue;
    text += "        ";
    schreibeTabelle(text, notiz, 2);
    text += ",\n";
    // Deleted notes are still written so the addon sees the deletion, but Anzahl counts only the
    // others.
    if (!geloescht(notiz)) ++datei.Anzahl;
  }
  text += "    },\n}\n";
  return datei;
}

basis::Ergebnis<void> Installation::NotizenSchreiben(std::string_view text) const {
  return inAddonAblegen(basis::PfadAusUtf8(AddOns) / "ROVuruvo",
                        std::filesystem::path("Data") / "Notizen.lua", text,
                        fmt::format("ROVuruvo ist in {} nicht installiert", AddOns));
}

basis::Ergebnis<bool> Installation::notizenLeeren() const {
  // Resets the file to NotizenLeer, using the table's opening line to recognise a file written by
  // the builder.
  return lieferungLeeren(notizenDatei(*this), "ROVuruvoNotizenLieferung = {", NotizenLeer);
}

}  // namespace wow
