/*
 * Tests RaidBauen's filtering and exact output text, and charsSauber's cleaning of character
 * lists. Both RaidBauen tests use the fixed instant, and rumpf cuts off the header so that they
 * compare only the Lua table.
 */
#include "wow/raid.h"

#include <gtest/gtest.h>

namespace wow {
namespace {

using basis::json::Wert;

// A fixed instant, so `written` and the header are the same on every run.
const Zeitpunkt zeitpunkt = Zeitpunkt(std::chrono::seconds(1772708850));

// The file without its head, for comparing the rest.
std::string rumpf(const GebauteLieferung& datei) {
  // The header is rebuilt with the same title and instant, so its length cuts off exactly that
  // header.
  return datei.Text.substr(dateiKopf("-- Raids von der Seite.", zeitpunkt).size());
}

TEST(RaidBauen, FilterUndAnmeldungen) {
  // Input with a text id, a number element, null and unknown members, and sign-ups of every shape:
  // not an object, a text "char", an object "char" with extra members, and "chars" as a mixed list
  // or as an object.
  auto datei = RaidBauen(R"([
    {"id": "r1", "titel": "Text-ID"},
    5,
    {"id": 12, "titel": "Ohne Anmeldungen", "typ": null, "ort": "Karazhan"},
    {"id": 13, "start": 1772700000, "anmeldungen": [
      "kein Objekt",
      {"user": 4, "char": "Text", "notiz": null, "geheim": 1},
      {"user": 5, "char": {"name": "Ana", "gilde": "X", "realm": null},
       "chars": ["Text", {"name": "Bo", "gilde": "Y"}, {"klasse": "MAGE", "main": true}]},
      {"user": 6, "chars": {"name": "kein Array"}}
    ]}
  ])",
                         true, {}, zeitpunkt);
  ASSERT_TRUE(datei) << datei.error().Text();
  // Only raids 12 and 13 are written; "r1" has a text id and 5 is no object.
  EXPECT_EQ(datei->Anzahl, 2);
  // Members are sorted by name. "ort", "geheim", "gilde" and the null "typ", "notiz" and "realm"
  // are gone, and every sign-up carries "chars".
  EXPECT_EQ(rumpf(*datei),
            "ROVuruvoRaidLieferung = {\n"
            "    format = \"rovuruvo-raid/1\",\n"
            "    written = 1772708850,\n"
            "    darfMelden = true,\n"
            "    raids = {\n"
            "        {\n"
            "                    anmeldungen = {},\n"
            "                    id = 12,\n"
            "                    titel = \"Ohne Anmeldungen\",\n"
            "                },\n"
            "        {\n"
            "                    anmeldungen = {\n"
            "                        {\n"
            "                            chars = {},\n"
            "                            user = 4,\n"
            "                        },\n"
            "                        {\n"
            "                            char = {\n"
            "                                name = \"Ana\",\n"
            "                            },\n"
            "                            chars = {\n"
            "                                {\n"
            "                                    name = \"Bo\",\n"
            "                                },\n"
            "                                {\n"
            "                                    klasse = \"MAGE\",\n"
            "                                    main = true,\n"
            "                                },\n"
            "                            },\n"
            "                            user = 5,\n"
            "                        },\n"
            "                        {\n"
            "                            chars = {},\n"
            "                            user = 6,\n"
            "                        },\n"
            "                    },\n"
            "                    id = 13,\n"
            "                    start = 1772700000,\n"
            "                },\n"
            "    },\n"
            "    angenommen = {},\n"
            "}\n");
}

TEST(RaidBauen, LeereEingabenUndAngenommen) {
  for (std::string_view leer : {"", "null", "[]"}) {
    // The accepted evenings are written even when no raid is, and darfMelden false appears as a
    // Lua false.
    auto datei = RaidBauen(leer, false, {{"a1", 5}}, zeitpunkt);
    ASSERT_TRUE(datei) << leer;
    EXPECT_EQ(datei->Anzahl, 0);
    EXPECT_EQ(rumpf(*datei),
              "ROVuruvoRaidLieferung = {\n"
              "    format = \"rovuruvo-raid/1\",\n"
              "    written = 1772708850,\n"
              "    darfMelden = false,\n"
              "    raids = {\n"
              "    },\n"
              "    angenommen = {\n"
              "                a1 = 5,\n"
              "            },\n"
              "}\n");
  }
  // The keys print in byte order "A-1", "_", "b", "end". "A-1" is bracketed because of the hyphen
  // and "end" because it is a Lua keyword; "_" and "b" stay bare.
  auto datei = RaidBauen(
      "[]", true, {{"b", 9223372036854775807}, {"A-1", -1}, {"end", 0}, {"_", 2}}, zeitpunkt);
  ASSERT_TRUE(datei);
  EXPECT_NE(datei->Text.find("    angenommen = {\n"
                             "                [\"A-1\"] = -1,\n"
                             "                _ = 2,\n"
                             "                b = 9223372036854775807,\n"
                             "                [\"end\"] = 0,\n"
                             "            },\n}\n"),
            std::string::npos);
  // An object, an unterminated array and a bare number all fail with the raid message prefix.
  for (std::string_view kaputt : {"{}", "[", "5"}) {
    auto fehler = RaidBauen(kaputt, true, {}, zeitpunkt);
    ASSERT_FALSE(fehler) << kaputt;
    EXPECT_TRUE(fehler.error().Text().starts_with("die Raids waren nicht lesbar: "));
  }
}

TEST(CharsSauber, Tabelle) {
  // Each pair is raw input and its cleaned compact JSON: only objects survive, null and unknown
  // members go, an empty object stays empty, and anything but an array gives [].
  const std::pair<std::string_view, std::string_view> faelle[] = {
      {R"(["Text", {"name": "Bo", "gilde": "Y"}])", R"([{"name":"Bo"}])"},
      {R"([{"name": null, "realm": "R", "main": false}, 5, null, []])",
       R"([{"realm":"R","main":false}])"},
      {R"([{}])", R"([{}])"},
      {R"({"name": "Bo"})", "[]"},
      {"null", "[]"},
      {R"("x")", "[]"},
  };
  for (const auto& [roh, sauber] : faelle) {
    auto ergebnis = charsSauber(basis::json::Lesen(roh).value());
    // The compact writer's output shows exactly which members survived.
    EXPECT_EQ(basis::json::Schreiben(ergebnis), sauber) << roh;
  }
}

}  // namespace
}  // namespace wow
