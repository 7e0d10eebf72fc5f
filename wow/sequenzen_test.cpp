/*
 * Tests the brace scanning on small texts and the readers on a saved-variables text full of traps:
 * escaped quotes and backslashes, braces inside strings, fields without blanks, a payload with a
 * character outside the pattern, a duplicate payload, nested names and numbers that overflow. The
 * piecewise reader is checked against abschnitt for many piece sizes.
 */
#include "wow/sequenzen.h"

#include <gtest/gtest.h>

#include <limits>

#include "testhilfe/spielstand.h"
#include "wow/messwerte.h"
#include "wow/spielstand.h"
#include "wow/talente.h"
#include "wow/zauberbuch.h"

namespace wow {
namespace {

TEST(BlockEnde, Tabelle) {
  struct Fall {
    std::string_view text;
    std::size_t start;
    std::ptrdiff_t ende;
  };
  // A start at or past the end, and the empty text, return -1 before any counting.
  const Fall faelle[] = {
      {"{}", 0, 1},           {"{{}}", 0, 3},     {"{{}}", 1, 2},
      {"x{}", 0, 2},          {R"({"}"})", 0, 4},  // a brace inside a string does not count
      {R"({"\"}"})", 0, 6},                        // nor does an escaped quote end the string
      {R"({"\\"})", 0, 5},                         // an escaped backslash does not escape the quote
      {"{'}'}", 0, 2},                             // single-quoted strings are not recognised
      {"{ -- }\n}", 0, 5},                         // nor are comments
      {R"({"offen})", 0, -1},                      // a string left open runs to the end
      {"{\"a\\", 0, -1},                           // a backslash as the last byte
      {"{{}", 0, -1},         {"}{}", 0, -1},      // the stray brace drops the depth below zero
      {"{}", 5, -1},          {"", 0, -1},
  };
  for (const auto& f : faelle) EXPECT_EQ(blockEnde(f.text, f.start), f.ende) << f.text;
}

TEST(Abschnitt, Tabelle) {
  struct Fall {
    std::string_view text, name, erwartet;
  };
  // Only the first table with the key counts, and it is found at any depth; a key spaced in any
  // other way than `["name"] = {` counts as missing.
  const Fall faelle[] = {
      {R"(x = { ["exports"] = { {a} }, })", "exports", " {a} "},
      {R"(["exports"]={ {a} })", "exports", ""},  // the key must stand exactly so
      {R"(["exports"]  = { {a} })", "exports", ""},
      {R"(x = { y = { ["tief"] = {1} } })", "tief", "1"},
      {R"(["t"] = {1} ["t"] = {2})", "t", "1"},
      {R"(["t"] = {"}" {x}})", "t", R"("}" {x})"},
      {R"(["t"] = { {1} )", "t", ""},  // never closed
      {R"(["t"] = { "offen })", "t", ""},
      {R"(["andere"] = {1})", "t", ""},
      {"", "t", ""},
  };
  for (const auto& f : faelle) EXPECT_EQ(abschnitt(f.text, f.name), f.erwartet) << f.text;
}

TEST(Bloecke, Tabelle) {
  struct Fall {
    std::string_view text;
    std::vector<std::string_view> erwartet;
  };
  // A stray "}" is passed over and a quoted "{x}" is skipped. "{\"b} {c}" never closes because its
  // string runs to the end, so only "{a}" is returned.
  const Fall faelle[] = {
      {"{a}, {b}", {"{a}", "{b}"}},
      {"{ {a} {b} }", {"{ {a} {b} }"}},
      {"} {a} }", {"{a}"}},
      {R"("{x}" {y})", {"{y}"}},
      {R"({"}"} {"\"{"})", {R"({"}"})", R"({"\"{"})"}},
      {"{a} {b", {"{a}"}},
      {"{a} {\"b} {c}", {"{a}"}},
      {"", {}},
      {"keine", {}},
  };
  for (const auto& f : faelle) EXPECT_EQ(bloecke(f.text), f.erwartet) << f.text;
}

// Saved variables as the game writes them, with the traps the readers must pass.
constexpr std::string_view didoda = R"lua(
DIDODaDB = {
	["exports"] = {
		{
			["name"] = "Feuer \"heiß\"",
			["text"] = "DIDODA1:abc(1)XYZ",
		}, -- [1]
		{
			["text"]="DIDODA1:zweite",
			["name"] = "Zeile\nneu \\ fertig",
		}, -- [2]
		{
			["name"] = "Plus",
			["text"] = "DIDODA1:mit+plus",
		}, -- [3]
		{
			["name"] = "Leer",
			["text"] = "DIDODA1:",
		}, -- [4]
		{
			["note"] = "eine } und \" ein {",
			["text"] = "DIDODA1:klammer",
		}, -- [5]
		{
			["name"] = "doppelt, später",
			["text"] = "DIDODA1:abc(1)XYZ",
		}, -- [6]
	},
	["reports"] = {
		{
			["text"] = "DIDODA1:bericht",
			["name"] = "Messung",
			["nested"] = { ["name"] = "innen" },
		},
	},
	["talente"] = {
		{
			["class"] = "MAGE",
			["spec"] = 007,
			["held"] = "Sonnenwüter",
			["text"] = "DIDODA1:t1",
		},
		{
			["text"] = "DIDODA1:t2",
			["spec"] = 99999999999999999999,
		},
		{
			["class"] = "Mage",
			["spec"] = 2,
			["text"] = "DIDODA1:t3",
		},
	},
	["spellbooks"] = {
		{
			["class"] = "DRUID",
			["spec"] = 4,
			["held"] = "x",
			["text"] = "DIDODA1:buch",
		},
	},
}
)lua";

TEST(TabelleLesen, StueckweiseWieAbschnitt) {
  testhilfe::Spielstand spiel;
  // Piece sizes from 1 byte up make the key, a quote and a backslash escape straddle piece
  // borders. The last texts end inside a string, after a backslash, or before the "{".
  const std::string_view texte[] = {
      didoda,
      R"(["t"] = { "}\\" {"\""} })",
      R"(x["t"] = {["t"] = {1}} ["t"] = {2})",
      R"(["t"] = { "offen )",
      "[\"t\"] = {\"a\\",
      R"(["t"] =)",
  };
  for (auto text : texte) {
    auto datei = spiel.Ablegen("datei.lua", text);
    for (std::string_view name : {"exports", "reports", "spellbooks", "t", "fehlt"}) {
      for (std::size_t stueck : {1, 2, 3, 5, 7, 64, 4096}) {
        // An existing file always yields a value, possibly empty, which must equal what abschnitt
        // cuts from the whole text; only the missing file below yields nothing.
        auto gelesen = tabelleLesen(datei, name, stueck);
        ASSERT_TRUE(gelesen);
        EXPECT_EQ(*gelesen, abschnitt(text, name)) << text << " " << name << " " << stueck;
      }
    }
  }
  EXPECT_FALSE(tabelleLesen(spiel.Pfad("fehlt.lua"), "t"));
}

TEST(Sequenzen, EinKonto) {
  testhilfe::Spielstand spiel;
  spiel.Gespeichert("KONTO", "DIDODa", didoda);
  // Expected: [3] drops out for its "+", [4] for an empty payload, and [6] as a duplicate of [1],
  // whose name stays. The escape "\n" unescapes to "n", and [5] has no name. The entries are
  // listed by name, the empty one first.
  std::vector<Sequenz> erwartet = {
      {"DIDODA1:klammer", "", "KONTO"},
      {"DIDODA1:abc(1)XYZ", "Feuer \"heiß\"", "KONTO"},
      {"DIDODA1:zweite", "Zeilenneu \\ fertig", "KONTO"},
  };
  EXPECT_EQ(spiel.Installation().Sequenzen(), erwartet);
}

TEST(Sequenzen, GleicheNutzlastInZweiKontenZaehltEinmal) {
  testhilfe::Spielstand spiel;
  constexpr std::string_view datei =
      R"(["exports"] = { {["name"] = "%s", ["text"] = "DIDODA1:x"}, })";
  auto mit = [&](std::string_view name) {
    std::string text(datei);
    text.replace(text.find("%s"), 2, name);
    return text;
  };
  spiel.Gespeichert("b", "DIDODa", mit("aus b"));
  spiel.Gespeichert("B2", "DIDODa", mit("aus B2"));  // "B2" sorts before "b"
  // The unclosed exports table cuts to an empty text, so account c adds nothing; the folder named
  // DIDODa.lua in d adds nothing either.
  spiel.Gespeichert("c", "DIDODa", R"(["exports"] = { {["text"] = "DIDODA1:y"}, )");  // unclosed
  spiel.Ablegen("WTF/Account/d/SavedVariables/DIDODa.lua/x", "");  // a folder, not a file
  // The same payload from B2 and b is kept once, with the name from B2, the account that sorts
  // first.
  std::vector<Sequenz> erwartet = {{"DIDODA1:x", "aus B2", "B2"}};
  EXPECT_EQ(spiel.Installation().Sequenzen(), erwartet);
}

TEST(Sequenzen, OhneKontenOrdnerLeer) {
  testhilfe::Spielstand spiel;
  // Without an account folder there is no account to read, so every reader is empty.
  const auto& inst = spiel.Installation();
  EXPECT_TRUE(inst.Sequenzen().empty());
  EXPECT_TRUE(inst.Messwerte().empty());
  EXPECT_TRUE(inst.texteAus("talente").empty());
  EXPECT_TRUE(inst.Zauberbuecher().empty());
  EXPECT_TRUE(inst.Notizen().empty());
  EXPECT_TRUE(inst.Abende().empty());
}

TEST(Messwerte, ErsterNameImBlockZaehlt) {
  testhilfe::Spielstand spiel;
  spiel.Gespeichert("KONTO", "DIDODa", didoda);
  // The nested table's ["name"] comes after "Messung", so the first name found in the block wins.
  std::vector<Messwert> erwartet = {{"DIDODA1:bericht", "Messung", "KONTO"}};
  EXPECT_EQ(spiel.Installation().Messwerte(), erwartet);
}

TEST(TexteAus, FelderUndReihenfolge) {
  testhilfe::Spielstand spiel;
  spiel.Gespeichert("KONTO", "DIDODa", didoda);
  constexpr auto groesste = std::numeric_limits<std::int64_t>::max();
  // Expected: the overflowing spec becomes the largest int64 and 007 becomes 7. The two entries
  // without an accepted class come first, the one with the smaller spec ahead.
  std::vector<AbgelegterText> erwartet = {
      {"DIDODA1:t3", "KONTO", "", 2, "", 10},  // "Mage" is no upper-case class
      {"DIDODA1:t2", "KONTO", "", groesste, "", 10},
      {"DIDODA1:t1", "KONTO", "MAGE", 7, "Sonnenwüter", 10},
  };
  EXPECT_EQ(spiel.Installation().texteAus("talente"), erwartet);
  std::vector<Zauberbuch> buecher = {{"DIDODA1:buch", "KONTO", "DRUID", 4, 12}};
  EXPECT_EQ(spiel.Installation().Zauberbuecher(), buecher);
}

}  // namespace
}  // namespace wow
