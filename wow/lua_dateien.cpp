// The common head of the delivered files, reading deliveries, and the files of the sequence and
// package addons.
#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

#include "wow/lua.h"

namespace wow {

using basis::json::Wert;

// Floors toward negative infinity, so a point half a second before the epoch gives -1 rather than
// 0; the builders write this count as the file's `written` field.
std::int64_t sekundenSeit1970(Zeitpunkt jetzt) {
  return std::chrono::floor<std::chrono::seconds>(jetzt.time_since_epoch()).count();
}

std::string dateiKopf(std::string_view ersteZeile, Zeitpunkt jetzt) {
  // fmt::localtime uses the process's time zone, so the sixth head line shifts with it: 1772708850
  // is 11:07 UTC and reads 14:07 in a zone three hours east.
  auto ortszeit = fmt::localtime(std::chrono::system_clock::to_time_t(jetzt));
  return fmt::format(
      "{}\n"
      "--\n"
      "-- Diese Datei hat die Krumfelden-Addons-App geschrieben. Von Hand bearbeiten lohnt\n"
      "-- nicht: beim nächsten Abgleich wird sie vollständig ersetzt.\n"
      "--\n"
      "-- Geschrieben am {:%d.%m.%Y um %H:%M}\n"
      "\n",
      ersteZeile, ortszeit);
}

namespace {

// How deep containers nest in `wert`, the value itself counting as 1 when it is one.
std::size_t verschachtelung(const Wert& wert) {
  // Walks with its own stack of (value, depth) pairs instead of recursing, so a delivery hundreds
  // of thousands of levels deep is measured without exhausting the call stack.
  std::size_t tiefste = 0;
  std::vector<std::pair<const Wert*, std::size_t>> offen = {{&wert, 1}};
  while (!offen.empty()) {
    auto [w, tiefe] = offen.back();
    offen.pop_back();
    // Scalars never raise the maximum: "[5]" gives 1, "[[]]" gives 2, and a bare number gives 0.
    if (!w->is_structured()) continue;
    tiefste = std::max(tiefste, tiefe);
    for (const auto& kind : *w) offen.push_back({&kind, tiefe + 1});
  }
  return tiefste;
}

}  // namespace

basis::Ergebnis<Wert> lieferungLesen(std::string_view text, LeereEingabe leer, Elemente elemente) {
  // Only callers that ask for LeereListe get an empty list from empty text; with Unlesbar the
  // empty text goes to the parser and fails there.
  if (text.empty() && leer == LeereEingabe::LeereListe) return Wert::array();
  auto wert = basis::json::Lesen(text);
  if (!wert) return wert;
  // JSON null is turned into an empty list before the array and depth checks, so "null" and "[]"
  // build the same file.
  if (wert->is_null()) return Wert::array();
  if (!wert->is_array()) {
    return basis::Fehlschlag(std::string("kein JSON-Array, sondern ") + wert->type_name());
  }
  // The limit is inclusive: 100 levels pass, 101 are refused.
  if (verschachtelung(*wert) > lieferungTiefe) {
    return basis::Fehlschlag(fmt::format("tiefer als {} Ebenen verschachtelt", lieferungTiefe));
  }
  if (elemente == Elemente::ObjekteOderNull) {
    for (std::size_t i = 0; i < wert->size(); ++i) {
      const auto& element = (*wert)[i];
      // The index in the message counts from 0, so in "[{}, \"x\"]" the complaint names element 1.
      if (!element.is_object() && !element.is_null()) {
        return basis::Fehlschlag(
            fmt::format("Element {} ist kein JSON-Objekt, sondern {}", i, element.type_name()));
      }
    }
  }
  return wert;
}

namespace {

// Eight blanks, the element at depth 2 (null as an empty table), a comma.
void elementSchreiben(std::string& puffer, const Wert& element) {
  puffer += "        ";
  if (element.is_null()) {
    // A null element becomes an empty table rather than nil, so no hole opens in the Lua list and
    // later elements keep their positions.
    puffer += "{}";
  } else {
    schreibeWert(puffer, element, 2);
  }
  puffer += ",\n";
}

}  // namespace

basis::Ergebnis<std::string> LibraryBauen(std::string_view sequenzen, std::string_view quelle,
                                          Zeitpunkt jetzt) {
  // With Unlesbar, empty text is an error here, unlike the package and notes builders.
  auto liste = lieferungLesen(sequenzen, LeereEingabe::Unlesbar, Elemente::ObjekteOderNull);
  if (!liste) return basis::Fehlschlag("die Sequenzen waren nicht lesbar: ", liste.error());
  std::string text;
  text.reserve(platzFuer(sequenzen));
  text += dateiKopf("-- Von außen gelieferte Sequenzen.", jetzt);
  text += "DIDODaLibrary = {\n";
  text += "    format = \"didoda-library/1\",\n";
  text += fmt::format("    written = {},\n", sekundenSeit1970(jetzt));
  text += "    source = " + luaText(quelle) + ",\n";
  text += "    sequences = {\n";
  for (const auto& element : *liste) elementSchreiben(text, element);
  text += "    },\n}\n";
  return text;
}

basis::Ergebnis<QuenvarPaketeDatei> QuenvarPaketeBauen(std::string_view pakete, Zeitpunkt jetzt) {
  auto liste = lieferungLesen(pakete, LeereEingabe::LeereListe, Elemente::ObjekteOderNull);
  if (!liste) return basis::Fehlschlag("die Pakete waren nicht lesbar: ", liste.error());
  QuenvarPaketeDatei datei;
  datei.Text.reserve(platzFuer(pakete));
  datei.Text += dateiKopf("-- Von der App gelieferte Pakete.", jetzt);
  datei.Text += "QuenvarAppPakete = {\n";
  for (const auto& element : *liste) {
    if (element.is_object()) {
      // Only string names are collected: an object with "name": 5 is still written but adds
      // nothing to Namen, so Namen can be shorter than the list.
      auto name = element.find("name");
      if (name != element.end() && name->is_string())
        datei.Namen.push_back(name->get<std::string>());
    }
    // Every element is written whatever its name, nulls as {}.
    elementSchreiben(datei.Text, element);
  }
  datei.Text += "}\n";
  return datei;
}

}  // namespace wow
