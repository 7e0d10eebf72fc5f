/*
 * Pins the exact Lua text produced by the key, string and number writers, by schreibeWert at given
 * depths, by the delivery reader's depth limit, by the file head in a fixed time zone, and by both
 * builders on whole, empty and broken inputs. `json` parses test JSON and `geschrieben` renders it
 * into a fresh buffer, so a case compares only the value's own text. A fixed time point keeps head
 * lines and `written` fields reproducible.
 */
#include "wow/lua.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testhilfe/zeitzone.h"

namespace wow {
namespace {

using basis::json::Wert;

// Relies on each test text being valid JSON; a bad one fails at .value() instead of yielding a
// value.
Wert json(std::string_view text) {
  return basis::json::Lesen(text).value();
}

std::string geschrieben(std::string_view text, int tiefe) {
  std::string puffer;
  schreibeWert(puffer, json(text), tiefe);
  return puffer;
}

// 2026-03-05 11:07:30 UTC
const Zeitpunkt zeitpunkt = Zeitpunkt(std::chrono::seconds(1772708850));

// Reserved words are bracketed but "goto" stays bare, matching the game's Lua 5.1; case counts, so
// "End" is a plain name, and a non-UTF-8 key byte becomes U+FFFD inside the brackets.
TEST(LuaSchluessel, Tabelle) {
  const std::pair<std::string_view, std::string_view> faelle[] = {
      {"end", R"(["end"])"},
      {"nil", R"(["nil"])"},
      {"true", R"(["true"])"},
      {"function", R"(["function"])"},
      {"goto", "goto"},
      {"1abc", R"(["1abc"])"},
      {"a-b", R"(["a-b"])"},
      {"über", R"(["über"])"},
      {"a b", R"(["a b"])"},
      {"", R"([""])"},
      {"_1", "_1"},
      {"abc_9", "abc_9"},
      {"Name", "Name"},
      {"_", "_"},
      {"a\"b", R"(["a\"b"])"},
      {"End", "End"},
      {"a\xFF", "[\"a\xEF\xBF\xBD\"]"},
  };
  for (const auto& [schluessel, form] : faelle) EXPECT_EQ(luaSchluessel(schluessel), form);
}

// Controls are written as three-digit decimal escapes, never as \a or \b; the "\x1f" then "9" case
// shows why all three digits are needed: "\0319" reads back as byte 31 followed by '9'.
TEST(LuaText, Tabelle) {
  const std::pair<std::string_view, std::string_view> faelle[] = {
      {"\"\\\t\n", R"("\"\\\t\n")"},
      {"\r", R"("\r")"},
      {std::string_view("\0", 1), R"("\000")"},
      {"\x01", R"("\001")"},
      {"\x07\x08\x0b\x0c", R"("\007\008\011\012")"},
      {"\x1b", R"("\027")"},
      {"\x7f", R"("\127")"},
      {"\x1f"
       "9",
       R"("\0319")"},
      {"é ü ß €", "\"é ü ß €\""},
      {"\xC2\x85", "\"\xC2\x85\""},  // a C1 control stays as it is
      {"'", R"("'")"},
      {"\xFF", "\"\xEF\xBF\xBD\""},
      {"a\xC0\xAF"
       "b",
       "\"a\xEF\xBF\xBD\xEF\xBF\xBD"
       "b\""},  // overlong: one U+FFFD per byte
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
      {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // cut off
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
      {"", R"("")"},
  };
  for (const auto& [text, form] : faelle) EXPECT_EQ(luaText(text), form) << text;
}

// -0.0 loses its sign; -2^63 is still in the signed 64-bit range and prints as an integer, while
// +2^63 is not and falls to %g form; 9007199254740993 is not a double and reads as ...992; NaN
// becomes nil.
TEST(LuaZahl, Tabelle) {
  const std::pair<double, std::string_view> faelle[] = {
      {3, "3"},
      {-0.0, "0"},
      {2.5, "2.5"},
      {-0.5, "-0.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {1e21, "1e+21"},
      {1e100, "1e+100"},
      {123456789.5, "1.234567895e+08"},
      {1234567.5, "1.2345675e+06"},
      {123456.5, "123456.5"},
      {999999.5, "999999.5"},
      {0.0001, "0.0001"},
      {0.00012, "0.00012"},
      {0.00001, "1e-05"},
      {-1.5e-7, "-1.5e-07"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-9223372036854775808.0, "-9223372036854775808"},
      {9223372036854775808.0, "9.223372036854776e+18"},
      {1e18, "1000000000000000000"},
      {9007199254740993.0, "9007199254740992"},
      {std::nan(""), "nil"},
  };
  for (const auto& [zahl, form] : faelle) EXPECT_EQ(luaZahl(zahl), form) << form;
}

// At depth 0 entries stand at 3 units (12 blanks) and the brace closes at 2 (8 blanks); keys sort
// by byte, so "B" (0x42) precedes "_" (0x5F) precedes "a", and a null member is still written as
// nil.
TEST(SchreibeWert, Formen) {
  const struct {
    std::string_view json;
    int tiefe;
    std::string_view lua;
  } faelle[] = {
      {"{}", 2, "{}"},
      {"[]", 2, "{}"},
      {"null", 0, "nil"},
      {"true", 0, "true"},
      {"3.0", 0, "3"},
      {"9007199254740993", 0, "9007199254740992"},  // every number is a double
      {"18446744073709551615", 0, "1.8446744073709552e+19"},
      {R"("x")", 0, R"("x")"},
      {R"({"a":null})", 0, "{\n            a = nil,\n        }"},
      {"[null,1]", 0, "{\n            nil,\n            1,\n        }"},
      {"[[1]]", 0, "{\n            {\n                1,\n            },\n        }"},
      {R"({"b":1,"B":2,"_":3,"a1":4,"a":5})", 1,
       "{\n                B = 2,\n                _ = 3,\n                a = 5,\n"
       "                a1 = 4,\n                b = 1,\n            }"},
      {R"({"b":1,"a":[true,"x"],"end":null})", 2,
       "{\n"
       "                    a = {\n"
       "                        true,\n"
       "                        \"x\",\n"
       "                    },\n"
       "                    b = 1,\n"
       "                    [\"end\"] = nil,\n"
       "                }"},
  };
  for (const auto& f : faelle) EXPECT_EQ(geschrieben(f.json, f.tiefe), f.lua) << f.json;
}

// Goes to the writer directly, which has no depth limit, unlike lieferungLesen; the 1000 lists
// give exactly 1000 opening braces.
TEST(SchreibeWert, TiefeVerschachtelung) {
  constexpr std::size_t tiefe = 1000;
  auto wert = json(std::string(tiefe, '[') + std::string(tiefe, ']'));
  std::string puffer;
  schreibeWert(puffer, wert, 0);
  EXPECT_EQ(std::size_t(std::count(puffer.begin(), puffer.end(), '{')), tiefe);
  // The innermost empty list stands at (998 + 3) units, its parent closes at (998 + 2).
  EXPECT_NE(puffer.find(std::string(4 * 1001, ' ') + "{},\n" + std::string(4 * 1000, ' ') + "},"),
            std::string::npos);
  EXPECT_TRUE(puffer.ends_with("\n        }"));
}

// Checks both sides of the limit exactly, then that a far deeper text fed to a builder comes back
// as an error.
TEST(LieferungLesen, Verschachtelung) {
  auto verschachtelt = [](std::size_t tiefe) {
    return std::string(tiefe, '[') + std::string(tiefe, ']');
  };
  EXPECT_TRUE(
      lieferungLesen(verschachtelt(lieferungTiefe), LeereEingabe::Unlesbar, Elemente::Beliebig));
  auto zuTief =
      lieferungLesen(verschachtelt(lieferungTiefe + 1), LeereEingabe::Unlesbar, Elemente::Beliebig);
  ASSERT_FALSE(zuTief);
  EXPECT_EQ(zuTief.error().Text(), "tiefer als 100 Ebenen verschachtelt");
  // Hundreds of thousands of levels are refused without exhausting the stack.
  EXPECT_FALSE(LibraryBauen(verschachtelt(300000), "q", zeitpunkt));
}

TEST(DateiKopf, OrtszeitImSechstenZeile) {
  // In POSIX TZ syntax "XYZ-3" lies three hours east of UTC, so 11:07 UTC prints as 14:07.
  testhilfe::Zeitzone zone("XYZ-3");
  EXPECT_EQ(dateiKopf("-- Erste.", zeitpunkt),
            "-- Erste.\n"
            "--\n"
            "-- Diese Datei hat die Krumfelden-Addons-App geschrieben. Von Hand bearbeiten lohnt\n"
            "-- nicht: beim nächsten Abgleich wird sie vollständig ersetzt.\n"
            "--\n"
            "-- Geschrieben am 05.03.2026 um 14:07\n"
            "\n");
}

TEST(LibraryBauen, GanzeDatei) {
  // UTC0 fixes the head's clock time; the expected text shows each sequence's brace at 8 blanks,
  // its members at 20 and its closing brace at 16, because elements are written at depth 2.
  testhilfe::Zeitzone zone("UTC0");
  auto text = LibraryBauen(R"([{"name":"A","n":1}, null])", "https://x.de/\"a\"", zeitpunkt);
  ASSERT_TRUE(text) << text.error().Text();
  EXPECT_EQ(*text, dateiKopf("-- Von außen gelieferte Sequenzen.", zeitpunkt) +
                       "DIDODaLibrary = {\n"
                       "    format = \"didoda-library/1\",\n"
                       "    written = 1772708850,\n"
                       "    source = \"https://x.de/\\\"a\\\"\",\n"
                       "    sequences = {\n"
                       "        {\n"
                       "                    n = 1,\n"
                       "                    name = \"A\",\n"
                       "                },\n"
                       "        {},\n"
                       "    },\n"
                       "}\n");
  EXPECT_TRUE(text->starts_with("-- Von außen gelieferte Sequenzen.\n--\n"));
}

TEST(LibraryBauen, LeereListeUndFehler) {
  // An empty list leaves the sequences table with nothing between its braces.
  auto leer = LibraryBauen("[]", "q", zeitpunkt);
  ASSERT_TRUE(leer);
  EXPECT_NE(leer->find("    sequences = {\n    },\n}\n"), std::string::npos);
  EXPECT_EQ(LibraryBauen("null", "q", zeitpunkt).value(),
            LibraryBauen("[]", "q", zeitpunkt).value());
  // Each case fails for a different reason: empty or cut-off text, an object instead of a list,
  // and an element that is a list, a number or a string; the error keeps its cause.
  for (std::string_view kaputt : {"", "[", "{}", "[[]]", "[5]", "[{}, \"x\"]", "nicht json"}) {
    auto fehler = LibraryBauen(kaputt, "q", zeitpunkt);
    ASSERT_FALSE(fehler) << kaputt;
    EXPECT_TRUE(fehler.error().Text().starts_with("die Sequenzen waren nicht lesbar: ")) << kaputt;
    EXPECT_NE(fehler.error().Ursache(), nullptr);
  }
}

TEST(QuenvarPaketeBauen, NamenUndElemente) {
  // Mixes a named object, one without a name, a numeric name, a null and a second name to show
  // that every element is written but only string names are collected.
  auto datei = QuenvarPaketeBauen(
      R"([{"name":"Eins"},{"titel":"ohne"},{"name":5},null,{"name":"Zwei"}])", zeitpunkt);
  ASSERT_TRUE(datei) << datei.error().Text();
  EXPECT_EQ(datei->Namen, (std::vector<std::string>{"Eins", "Zwei"}));
  auto rumpf = datei->Text.substr(dateiKopf("-- Von der App gelieferte Pakete.", zeitpunkt).size());
  EXPECT_EQ(rumpf,
            "QuenvarAppPakete = {\n"
            "        {\n                    name = \"Eins\",\n                },\n"
            "        {\n                    titel = \"ohne\",\n                },\n"
            "        {\n                    name = 5,\n                },\n"
            "        {},\n"
            "        {\n                    name = \"Zwei\",\n                },\n"
            "}\n");
  // Unlike LibraryBauen, empty text here is an empty list, not an error.
  auto leer = QuenvarPaketeBauen("", zeitpunkt);
  ASSERT_TRUE(leer);
  EXPECT_TRUE(leer->Namen.empty());
  EXPECT_TRUE(leer->Text.ends_with("QuenvarAppPakete = {\n}\n"));
  auto fehler = QuenvarPaketeBauen("[1]", zeitpunkt);
  ASSERT_FALSE(fehler);
  EXPECT_TRUE(fehler.error().Text().starts_with("die Pakete waren nicht lesbar: "));
}

}  // namespace
}  // namespace wow
