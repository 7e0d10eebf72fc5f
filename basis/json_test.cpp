/*
 * Tests for basis/json. Reading goes through LesenAls into a struct whose JsonLesen binds fields
 * with Felder::Feld. The tests also check writing, the RFC 3339 time fields and Mitglieder, which
 * returns each member's raw text. The reading table shows keys matched without regard to case, the
 * last duplicate winning, text after the first value ignored, bad UTF-8 and lone surrogates turned
 * into U+FFFD, and any type mismatch failing the whole read. The writing tests pin escapes, number
 * forms, member order, indentation and the round-trip of doubles.
 */
#include "basis/json.h"

#include <gtest/gtest.h>

namespace basis::json {
namespace {

// One field of each kind Feld can read: text, integer, optional boolean, list of texts and double.
struct Probe {
  std::string name;
  std::int64_t zahl = 0;
  // Stays empty when the key is absent or null, which alsText prints as "-".
  std::optional<bool> an;
  std::vector<std::string> liste;
  double anteil = 0;
};

// The && chain stops at the first field that fails, and that failure makes LesenAls fail.
bool JsonLesen(const Felder& f, Probe& p) {
  return f.Feld("name", p.name) && f.Feld("zahl", p.zahl) && f.Feld("an", p.an) &&
         f.Feld("liste", p.liste) && f.Feld("anteil", p.anteil);
}

// Flattens a Probe into one string that can be compared. to_string prints the double with six
// decimals, so 0.5 gives "0.500000".
std::string alsText(const Probe& p) {
  std::string liste;
  for (const auto& s : p.liste) liste += s + ";";
  return p.name + "|" + std::to_string(p.zahl) + "|" + (p.an ? (*p.an ? "an" : "aus") : "-") + "|" +
         liste + "|" + std::to_string(p.anteil);
}

struct LeseFall {
  std::string eingabe;
  std::optional<std::string> erwartet;  // nullopt: unreadable
};

// The rows show that integer fields refuse 1.5, 1e2, "3" and 2^63, while a double field accepts
// the integer 2.
TEST(JsonLesen, Tabelle) {
  const LeseFall faelle[] = {
      {R"({"name":"a","zahl":3,"an":false,"liste":["x","y"],"anteil":0.5})",
       "a|3|aus|x;y;|0.500000"},
      {R"({})", "|0|-||0.000000"},
      {R"({"unbekannt":[1,{}],"name":"b"})", "b|0|-||0.000000"},
      {R"({"NAME":"gross","Zahl":2})", "gross|2|-||0.000000"},
      {"{\"nam\xC3\xA9\":\"e\"}", "|0|-||0.000000"},  // accented letters do not fold
      {R"({"name":null,"zahl":null})", "|0|-||0.000000"},
      {R"({"name":"erst","name":"dann"})", "dann|0|-||0.000000"},
      {R"({"name":"x"} trailing garbage)", "x|0|-||0.000000"},
      {R"({"name":"x"}{"name":"y"})", "x|0|-||0.000000"},
      {"{\"name\":\"a\xFF\x62\"}",
       "a\xEF\xBF\xBD"
       "b|0|-||0.000000"},
      {R"({"name":"\ud800x"})", "\xEF\xBF\xBDx|0|-||0.000000"},
      {R"({"name":"\ud83d\ude00"})", "\xF0\x9F\x98\x80|0|-||0.000000"},
      {R"({"zahl":9223372036854775807})", "|9223372036854775807|-||0.000000"},
      {R"({"anteil":2})", "|0|-||2.000000"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"nicht json", std::nullopt},
      {R"({"name":)", std::nullopt},
      {R"([1,2])", std::nullopt},
      {R"(null)", std::nullopt},
      {R"("text")", std::nullopt},
      {R"({"name":5})", std::nullopt},
      {R"({"zahl":1.5})", std::nullopt},
      {R"({"zahl":1e2})", std::nullopt},
      {R"({"zahl":"3"})", std::nullopt},
      {R"({"zahl":9223372036854775808})", std::nullopt},
      {R"({"an":"true"})", std::nullopt},
      {R"({"an":1})", std::nullopt},
      {R"({"liste":"x"})", std::nullopt},
      {R"({"liste":[1]})", std::nullopt},
      {R"({"anteil":"1"})", std::nullopt},
  };
  for (const auto& fall : faelle) {
    auto ergebnis = LesenAls<Probe>(fall.eingabe);
    if (!fall.erwartet) {
      // The streamed message is built only when the check fails, that is when ergebnis holds a
      // value, so the dereference only runs on a value.
      EXPECT_FALSE(ergebnis) << fall.eingabe << " -> " << alsText(*ergebnis);
      continue;
    }
    // ASSERT ends the test here, so the comparison below never dereferences an error.
    ASSERT_TRUE(ergebnis) << fall.eingabe << ": " << ergebnis.error().Text();
    EXPECT_EQ(alsText(*ergebnis), *fall.erwartet) << fall.eingabe;
  }
}

// ASCII case folds, and so do the long s (U+017F) onto s and the Kelvin sign onto k. "ü" does not
// match "ue", and neither a prefix nor a longer key matches.
TEST(JsonLesen, SchluesselOhneRuecksichtAufGrossschreibung) {
  struct Fall {
    std::string schluessel;
    bool passt;
  };
  const Fall faelle[] = {
      {"schluessel", true},
      {"Schluessel", true},
      {"SCHLUESSEL", true},
      {"schluesse", false},
      {"schluessel2", false},
      {"schl\xC3\xBC"
       "ssel",
       false},
      {"\xC5\xBF"
       "chluessel",
       true},  // long s folds onto s
      {"wachminuten", false},
  };
  for (const auto& fall : faelle) {
    EXPECT_EQ(PasstZuFeld(fall.schluessel, "schluessel"), fall.passt) << fall.schluessel;
  }
  EXPECT_TRUE(
      PasstZuFeld("\xE2\x84\xAA"
                  "ey",
                  "key"));  // Kelvin sign folds onto k
}

struct SchreibFall {
  Wert wert;
  std::string erwartet;
};

TEST(JsonSchreiben, Tabelle) {
  // "z" is inserted before "a", and the expected text keeps that order rather than sorting.
  Wert reihenfolge = Wert::object();
  reihenfolge["z"] = 1;
  reihenfolge["a"] = 2;
  const SchreibFall faelle[] = {
      {reihenfolge, R"({"z":1,"a":2})"},
      {Wert("<a href=\"x\">&</a>"), R"("\u003ca href=\"x\"\u003e\u0026\u003c/a\u003e")"},
      {Wert("zeile\u2028trenner\u2029"), R"("zeile\u2028trenner\u2029")"},
      {Wert(std::string("a\xFF"
                        "b")),
       R"("a\ufffdb")"},
      {Wert(std::string("\x01\n\t\r\\\b\f")), R"("\u0001\n\t\r\\\b\f")"},
      {Wert("Größe ✓"), "\"Größe ✓\""},
      {Wert(0.1), "0.1"},
      {Wert(1e21), "1e+21"},
      {Wert(1e20), "100000000000000000000"},
      {Wert(0.000001), "0.000001"},
      {Wert(0.0000001), "1e-7"},
      {Wert(-2.5e-10), "-2.5e-10"},
      {Wert(std::int64_t(-42)), "-42"},
      {Wert(nullptr), "null"},
      {Wert::array(), "[]"},
      {Wert::object(), "{}"},
  };
  for (const auto& fall : faelle) EXPECT_EQ(Schreiben(fall.wert), fall.erwartet);

  // Karte comes out sorted by bytes: "Alpha" comes before "beta" because upper case sorts first,
  // and the two-byte "ä" comes after "zeta".
  Karte karte;
  karte["zeta"] = 1;
  karte["Alpha"] = 2;
  karte["beta"] = 3;
  karte["\xC3\xA4"] = 4;
  EXPECT_EQ(Schreiben(karte), "{\"Alpha\":2,\"beta\":3,\"zeta\":1,\"\xC3\xA4\":4}");
}

// Empty containers stay "[]" inline, and nested members indent two more spaces per level.
TEST(JsonSchreiben, EingeruecktMitZweiLeerzeichen) {
  Wert wert = Wert::object();
  wert["a"] = "x";
  wert["liste"] = {"b", "c"};
  wert["leer"] = Wert::array();
  wert["innen"] = {{"k", true}};
  EXPECT_EQ(Schreiben(wert, 2),
            "{\n  \"a\": \"x\",\n  \"liste\": [\n    \"b\",\n    \"c\"\n  ],\n  \"leer\": [],\n"
            "  \"innen\": {\n    \"k\": true\n  }\n}");
}

// The cases cover the smallest subnormal and the largest finite double, whose texts must parse
// back to the same value.
TEST(JsonSchreiben, ZahlenLesenSichGleichZurueck) {
  for (double d : {0.1, 1.0 / 3, 123456.789, 5e-324, 1.7976931348623157e308, -0.0}) {
    auto text = Schreiben(Wert(d));
    auto zurueck = Lesen(text);
    ASSERT_TRUE(zurueck) << text;
    EXPECT_EQ(zurueck->get<double>(), d) << text;
  }
}

struct MitZeit {
  Zeitpunkt stand{};
};

bool JsonLesen(const Felder& f, MitZeit& m) {
  return f.Feld("stand", m.stand);
}

// ".5" seconds gives 1500 ms after the epoch, and null is accepted. A date alone or a number
// fails, with an error text that names the key in quotes.
TEST(JsonLesen, ZeitNachRfc3339) {
  auto gelesen = LesenAls<MitZeit>(R"({"stand":"1970-01-01T00:00:01.5Z"})");
  ASSERT_TRUE(gelesen);
  EXPECT_EQ(gelesen->stand.time_since_epoch(), std::chrono::milliseconds(1500));
  EXPECT_TRUE(LesenAls<MitZeit>(R"({"stand":null})"));
  for (const char* text : {R"({"stand":"1970-01-01"})", R"({"stand":0})"}) {
    auto falsch = LesenAls<MitZeit>(text);
    ASSERT_FALSE(falsch) << text;
    EXPECT_NE(falsch.error().Text().find("\"stand\""), std::string::npos);
  }
}

// Joins each member as key=raw text, each followed by "|".
std::string alsText(const std::vector<Mitglied>& mitglieder) {
  std::string text;
  for (const auto& m : mitglieder) text += m.schluessel + "=" + std::string(m.roh) + "|";
  return text;
}

TEST(JsonMitglieder, WerteStehenWieImText) {
  const struct {
    std::string eingabe;
    std::string erwartet;
  } faelle[] = {
      {"{}", ""},
      {" \n{ } nachher", ""},
      {R"({"a": [1, {"b": "}]"}] , "B":null,"c":"x\"y" ,"d":-1.5e3,"e":true})",
       R"(a=[1, {"b": "}]"}]|B=null|c="x\"y"|d=-1.5e3|e=true|)"},
      {R"({"\u0061":{ "x" : [ ] },"a":"zwei"}{"c":1})", R"(a={ "x" : [ ] }|a="zwei"|)"},
      {"{\"t\":\"a\xFF\"}", "t=\"a\xFF\"|"},
      {R"({"t":"\ud800"})", R"(t="\ud800"|)"},
  };
  for (const auto& fall : faelle) {
    auto mitglieder = Mitglieder(fall.eingabe);
    ASSERT_TRUE(mitglieder) << fall.eingabe << ": " << mitglieder.error().Text();
    EXPECT_EQ(alsText(*mitglieder), fall.erwartet) << fall.eingabe;
  }
}

// Syntax errors start with the parser's exception text, while a valid non-object names its type.
TEST(JsonMitglieder, UnlesbaresUndAnderesAlsObjekt) {
  const struct {
    std::string eingabe;
    std::string erwartet;  // start of the error text
  } faelle[] = {
      {"", "[json.exception.parse_error"},
      {R"({"a":[1,2})", "[json.exception.parse_error"},
      {R"({"a":1,})", "[json.exception.parse_error"},
      {"<html>", "[json.exception.parse_error"},
      {"[1]", "kein JSON-Objekt, sondern array"},
      {" \"text\"", "kein JSON-Objekt, sondern string"},
      {"null", "kein JSON-Objekt, sondern null"},
      {"12", "kein JSON-Objekt, sondern number"},
  };
  for (const auto& fall : faelle) {
    auto mitglieder = Mitglieder(fall.eingabe);
    ASSERT_FALSE(mitglieder) << fall.eingabe;
    EXPECT_EQ(mitglieder.error().Text().rfind(fall.erwartet, 0), 0u)
        << fall.eingabe << ": " << mitglieder.error().Text();
  }
}

// An unterminated 100000-character string must give an error under 300 characters, the same from
// both Lesen and Mitglieder.
TEST(JsonLesen, FehlermeldungZitiertNichtDenGanzenText) {
  const std::string abgeschnitten = R"({"a":")" + std::string(100000, 'x');
  auto gelesen = Lesen(abgeschnitten);
  auto mitglieder = Mitglieder(abgeschnitten);
  ASSERT_FALSE(gelesen);
  ASSERT_FALSE(mitglieder);
  EXPECT_LT(gelesen.error().Text().size(), 300u);
  EXPECT_EQ(gelesen.error().Text(), mitglieder.error().Text());
  EXPECT_TRUE(gelesen.error().Text().starts_with("[json.exception.parse_error.101]"));
}

// A million nested brackets succeed, and the raw value spans all 2 * tiefe bracket characters.
TEST(JsonMitglieder, TiefeVerschachtelungOhneBaum) {
  const std::size_t tiefe = 1'000'000;
  std::string text = R"({"tief":)" + std::string(tiefe, '[') + std::string(tiefe, ']') + "}";
  auto mitglieder = Mitglieder(text);
  ASSERT_TRUE(mitglieder);
  ASSERT_EQ(mitglieder->size(), 1u);
  EXPECT_EQ((*mitglieder)[0].roh.size(), 2 * tiefe);
}

}  // namespace
}  // namespace basis::json
