/*
 * Tests three things. The first is how note and evening texts are collected from every account's
 * saved ROVuruvo data. The second is how NotizenBauen turns the site's JSON notes into a Lua
 * delivery file. The third is the shared store-and-clear procedure that Installation uses for four
 * addon files. Each test builds a throwaway game tree with testhilfe::Spielstand, puts saved
 * variables or addon folders into it, calls Installation methods on it and compares the results or
 * the files on disk. The Ablage table lets one loop run the same checks against every writer
 * through a member-function pointer.
 */
#include "wow/notizen.h"

#include <gtest/gtest.h>

#include "basis/datei.h"
#include "testhilfe/spielstand.h"
#include "wow/raid.h"

namespace wow {
namespace {

// A fixed instant, so the file header and the `written = 1772708850` line in the expected text do
// not depend on the clock.
const Zeitpunkt zeitpunkt = Zeitpunkt(std::chrono::seconds(1772708850));

// Saved data that mixes the cases: note texts nested in "abgabe" (one inside an inner table), a
// duplicate, an empty payload, payloads with '+' or a space, an evening text in the note list,
// note texts outside "notizbuch.abgabe" and a note text in "raidAbgabe".
constexpr std::string_view rovuruvo = R"lua(
ROVuruvoDB = {
	["draussen"] = "ZUVNOTIZ1:nicht",
	["notizbuch"] = {
		["abgabe"] = {
			"ZUVNOTIZ1:b%26c",
			"ZUVNOTIZ1:a",
			{ ["tief"] = "ZUVNOTIZ1:innen" },
			"ZUVNOTIZ1:a",
			"ZUVNOTIZ1:",
			"ZUVNOTIZ1:mit+plus",
			"ZUVNOTIZ1:mit leer",
			"ZUVABEND1:falsch",
		},
		["sonst"] = "ZUVNOTIZ1:daneben",
	},
	["raidAbgabe"] = {
		"ZUVABEND1:x=1&y=2.3_4~5-6",
		"ZUVABEND1:",
		"ZUVNOTIZ1:falsch",
	},
}
)lua";

TEST(Notizen, AusAbgabeAllerKonten) {
  testhilfe::Spielstand spiel;
  spiel.Gespeichert("A", "ROVuruvo", rovuruvo);
  spiel.Gespeichert("B", "ROVuruvo",
                    R"(["notizbuch"] = { ["abgabe"] = { "ZUVNOTIZ1:zweites", "ZUVNOTIZ1:a" } })");
  // Account C's saved text breaks off inside the table, and its note "offen" is absent from the
  // result without the call failing.
  spiel.Gespeichert("C", "ROVuruvo", R"(["notizbuch"] = { ["abgabe"] = { "ZUVNOTIZ1:offen" )");
  // The result is sorted and merged: "ZUVNOTIZ1:a" comes twice from A and once from B yet appears
  // once, and the nested "innen" is included. The expected list holds neither "mit+plus", "mit
  // leer", "draussen", "sonst" nor the evening text from "abgabe".
  EXPECT_EQ(spiel.Installation().Notizen(),
            (std::vector<std::string>{"ZUVNOTIZ1:", "ZUVNOTIZ1:a", "ZUVNOTIZ1:b%26c",
                                      "ZUVNOTIZ1:innen", "ZUVNOTIZ1:zweites"}));
  // Evenings come only from "raidAbgabe", and the note text placed there is not taken; the empty
  // payload after the prefix still counts.
  EXPECT_EQ(spiel.Installation().Abende(),
            (std::vector<std::string>{"ZUVABEND1:", "ZUVABEND1:x=1&y=2.3_4~5-6"}));
}

// The input covers a numeric id (left out), an explicit null text, a null element (skipped, not an
// error), the unknown member "farbe", and "geloescht" as a number, as zero and as a boolean.
TEST(NotizenBauen, GanzeDatei) {
  auto datei = NotizenBauen(R"([
    {"id": 7, "titel": "Zahl als id"},
    {"id": "7", "text": null, "farbe": "rot", "titel": "Sieben"},
    null,
    {"id": "weg", "geloescht": 5},
    {"id": "null", "geloescht": 0},
    {"id": "wahr", "geloescht": true, "angeheftet": false, "ziel": {"typ": "gilde"}}
  ])",
                            zeitpunkt);
  ASSERT_TRUE(datei) << datei.error().Text();
  // Four note tables are written but Anzahl is 3, so not every note carrying "geloescht" counts.
  EXPECT_EQ(datei->Anzahl, 3);
  // Members come out sorted by name, the null text survives as `text = nil`, and the nested "ziel"
  // object becomes a nested table.
  EXPECT_EQ(datei->Text, dateiKopf("-- Notizen von der Seite.", zeitpunkt) +
                             "ROVuruvoNotizenLieferung = {\n"
                             "    format = \"rovuruvo-notizen/1\",\n"
                             "    written = 1772708850,\n"
                             "    notizen = {\n"
                             "        {\n"
                             "                    id = \"7\",\n"
                             "                    text = nil,\n"
                             "                    titel = \"Sieben\",\n"
                             "                },\n"
                             "        {\n"
                             "                    geloescht = 5,\n"
                             "                    id = \"weg\",\n"
                             "                },\n"
                             "        {\n"
                             "                    geloescht = 0,\n"
                             "                    id = \"null\",\n"
                             "                },\n"
                             "        {\n"
                             "                    angeheftet = false,\n"
                             "                    geloescht = true,\n"
                             "                    id = \"wahr\",\n"
                             "                    ziel = {\n"
                             "                        typ = \"gilde\",\n"
                             "                    },\n"
                             "                },\n"
                             "    },\n"
                             "}\n");
}

TEST(NotizenBauen, LeerUndUnlesbar) {
  // Empty text, JSON null and an empty array all give an empty notizen table and a count of zero.
  for (std::string_view leer : {"", "null", "[]"}) {
    auto datei = NotizenBauen(leer, zeitpunkt);
    ASSERT_TRUE(datei) << leer;
    EXPECT_EQ(datei->Anzahl, 0);
    EXPECT_TRUE(datei->Text.ends_with("    notizen = {\n    },\n}\n"));
  }
  // A number as element fails here although a null element is skipped; so do an object instead of
  // an array, an unterminated array and a bare string, each with the same message prefix.
  for (std::string_view kaputt : {"[5]", "{}", "[{}", "\"x\""}) {
    auto datei = NotizenBauen(kaputt, zeitpunkt);
    ASSERT_FALSE(datei) << kaputt;
    EXPECT_TRUE(datei.error().Text().starts_with("die Notizen waren nicht lesbar: "));
  }
}

// The four stores share one procedure; each writes its own file of its own addon.
struct Ablage {
  // The addon folder, the target file relative to it, and the expected message with %s standing
  // for the installation's AddOns path.
  std::string_view addon, datei, fehlt;
  // The const writer under test, called through this pointer as `(inst.*schreiben)(text)`.
  basis::Ergebnis<void> (Installation::*schreiben)(std::string_view) const;
};
// One row per writer; the two ROVuruvo rows share folder and message and differ only in the file.
const Ablage ablagen[] = {
    {"DIDODa", "Library.lua", "das Addon ist in %s nicht installiert",
     &Installation::LibrarySchreiben},
    {"Quenvar", "Data/App.lua", "Quenvar ist in %s nicht installiert",
     &Installation::QuenvarPaketeSchreiben},
    {"ROVuruvo", "Data/Notizen.lua", "ROVuruvo ist in %s nicht installiert",
     &Installation::NotizenSchreiben},
    {"ROVuruvo", "Data/Raid.lua", "ROVuruvo ist in %s nicht installiert",
     &Installation::RaidSchreiben},
};

// A path relative to the test tree; an empty `datei` leaves a trailing "/" so the result names the
// addon folder itself.
std::string pfadIn(std::string_view addon, std::string_view datei) {
  return "Interface/AddOns/" + std::string(addon) + "/" + std::string(datei);
}

// With no addon folder present, every writer fails with its own message and creates nothing, not
// even the addon folder.
TEST(Ablegen, OhneAddonNichts) {
  for (const auto& a : ablagen) {
    testhilfe::Spielstand spiel;
    const auto& inst = spiel.Installation();
    auto ergebnis = (inst.*a.schreiben)("X = {}");
    ASSERT_FALSE(ergebnis) << a.datei;
    std::string erwartet(a.fehlt);
    // The writers put the AddOns path itself into the message, so the single %s is replaced by it.
    erwartet.replace(erwartet.find("%s"), 2, inst.AddOns);
    EXPECT_EQ(ergebnis.error().Text(), erwartet);
    EXPECT_FALSE(std::filesystem::exists(spiel.Pfad(pfadIn(a.addon, ""))));
  }
}

TEST(Ablegen, ErsetztDieDateiGanz) {
  for (const auto& a : ablagen) {
    testhilfe::Spielstand spiel;
    // Placing addon.toc creates the addon folder, which the writers need before they accept a
    // text.
    spiel.Ablegen(pfadIn(a.addon, "addon.toc"), "## Version: 1\n");
    ASSERT_TRUE((spiel.Installation().*a.schreiben)("X = { lang = 1 }\n")) << a.datei;
    // The second text is shorter than the first, so an equal read-back shows the file was replaced
    // and not overwritten in place. The missing ".neu" shows the temporary file does not remain.
    ASSERT_TRUE((spiel.Installation().*a.schreiben)("X = {}\n")) << a.datei;
    auto ziel = spiel.Pfad(pfadIn(a.addon, a.datei));
    EXPECT_EQ(basis::DateiLesen(ziel).value(), "X = {}\n");
    EXPECT_FALSE(std::filesystem::exists(ziel.string() + ".neu"));
  }
}

// Library.lua is made a folder, so the final rename must fail. The test then checks that the
// folder's content is untouched and that the temporary ".neu" file was removed.
TEST(Ablegen, ScheiterndesUmbenennenLaesstDasAlte) {
  testhilfe::Spielstand spiel;
  // A folder where the file belongs cannot be replaced by a rename.
  spiel.Ablegen("Interface/AddOns/DIDODa/Library.lua/alt.txt", "alt");
  auto ergebnis = spiel.Installation().LibrarySchreiben("X = {}\n");
  EXPECT_FALSE(ergebnis);
  EXPECT_EQ(basis::DateiLesen(spiel.Pfad("Interface/AddOns/DIDODa/Library.lua/alt.txt")).value(),
            "alt");
  EXPECT_FALSE(std::filesystem::exists(spiel.Pfad("Interface/AddOns/DIDODa/Library.lua.neu")));
}

TEST(Ablegen, DataOrdnerNichtAnlegbar) {
  testhilfe::Spielstand spiel;
  // A plain file named Data blocks creating the Data folder.
  spiel.Ablegen("Interface/AddOns/Quenvar/Data", "eine Datei, kein Ordner");
  auto ergebnis = spiel.Installation().QuenvarPaketeSchreiben("X = {}\n");
  ASSERT_FALSE(ergebnis);
  // The error comes from the folder creation step, recognisable by its "mkdir " prefix, and the
  // blocking file keeps its content.
  EXPECT_TRUE(ergebnis.error().Text().starts_with("mkdir ")) << ergebnis.error().Text();
  EXPECT_EQ(basis::DateiLesen(spiel.Pfad("Interface/AddOns/Quenvar/Data")).value(),
            "eine Datei, kein Ordner");
}

// Clearing rewrites only a file that carries the delivery marker line. A missing file and a file
// of the addon's own give false and stay as they were. A delivered file becomes the fixed empty
// text and gives true.
TEST(Leeren, NurGelieferteDateien) {
  struct Fall {
    basis::Ergebnis<bool> (Installation::*leeren)() const;
    std::string_view datei, marke, leer;
  };
  const Fall faelle[] = {
      {&Installation::notizenLeeren, "Data/Notizen.lua", "ROVuruvoNotizenLieferung = {",
       NotizenLeer},
      {&Installation::raidLeeren, "Data/Raid.lua", "ROVuruvoRaidLieferung = {", RaidLeer},
  };
  for (const auto& f : faelle) {
    testhilfe::Spielstand spiel;
    const auto& inst = spiel.Installation();
    EXPECT_EQ((inst.*f.leeren)(), false) << "fehlende Datei";
    auto pfad = spiel.Ablegen(pfadIn("ROVuruvo", f.datei), "-- vom Addon selbst\nX = {}\n");
    EXPECT_EQ((inst.*f.leeren)(), false) << "fremde Datei";
    EXPECT_EQ(basis::DateiLesen(pfad).value(), "-- vom Addon selbst\nX = {}\n");
    // The smallest delivered file: a comment, the marker line and a closing brace.
    spiel.Ablegen(pfadIn("ROVuruvo", f.datei), "-- geliefert\n" + std::string(f.marke) + "\n}\n");
    EXPECT_EQ((inst.*f.leeren)(), true);
    EXPECT_EQ(basis::DateiLesen(pfad).value(), f.leer);
    // A second clear gives false because the empty text names the global only in a comment, never
    // followed by " = {".
    EXPECT_EQ((inst.*f.leeren)(), false) << "schon geleert";
  }
}

// Pins the exact comment-only texts a reset writes; since they assign nothing, the delivery global
// stays undefined for the addon.
TEST(Leeren, FesteTexte) {
  EXPECT_EQ(NotizenLeer,
            "-- Notizen von der Seite.\n--\n"
            "-- Die Krumfelden-Addons-App ueberschreibt diese Datei beim Abgleich mit den\n"
            "-- Notizen aus deinem Profil auf krumfelden.de/addons, als eine Tabelle\n"
            "-- ROVuruvoNotizenLieferung. Ausgeliefert leer; die App behaelt ihre Fassung\n"
            "-- ueber Updates des Addons hinweg.\n");
  EXPECT_EQ(RaidLeer,
            "-- Raids von der Seite.\n--\n"
            "-- Die Krumfelden-Addons-App ueberschreibt diese Datei beim Abgleich mit den\n"
            "-- Raids aus dem Raidplaner der Gildenseite, als eine Tabelle\n"
            "-- ROVuruvoRaidLieferung. Ausgeliefert leer; die App behaelt ihre Fassung\n"
            "-- ueber Updates des Addons hinweg.\n");
}

}  // namespace
}  // namespace wow
