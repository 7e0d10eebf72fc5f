/*
 * Tests EinspielenPaket, which unpacks a package into Name.neu, parks the old folder as Name.alt
 * and swaps the two. Packages come from ZipSchreiber or the korpus set. ganzeFassung proves that
 * no mix of two versions is on disk, and resteDa that no .neu or .alt is left. testSchrittHaken
 * breaks or kills the swap after entpackt, geparkt or eingesetzt, and the Abbruch tests check that
 * the next install restores a whole version.
 */
#include <gtest/gtest.h>

#include <thread>

#include "basis/datei.h"
#include "testhilfe/baum.h"
#include "testhilfe/ordner.h"
#include "wow/addon.h"
#include "wow/korpus_test.h"
#include "wow/zip_eintrag.h"

namespace wow {
namespace {

namespace fs = std::filesystem;
using Dateien = std::vector<std::pair<std::string, std::string>>;

// Creates the parent folders, then writes through basis::DateiErsetzen. An ASSERT in a void helper
// ends only this helper, not the test.
void schreiben(const fs::path& pfad, std::string_view inhalt) {
  fs::create_directories(pfad.parent_path());
  ASSERT_TRUE(basis::DateiErsetzen(pfad, inhalt, fs::perms(0644)));
}

// A package of the addon `ordner` in version `fassung`; each version has a file of its own, so
// a mix of two versions shows.
std::string paket(const std::string& ordner, const std::string& fassung, Dateien weitere = {}) {
  // Example: paket("DIDODa", "2") holds DIDODa/DIDODa.toc with "## Version: 2\n", plus
  // DIDODa/Kern.lua and DIDODa/Nur2.lua.
  ZipSchreiber schreiber;
  weitere.insert(weitere.begin(),
                 {{ordner + "/" + ordner + ".toc", "## Version: " + fassung + "\n"},
                  {ordner + "/Kern.lua", "-- Kern " + fassung + "\n"},
                  {ordner + "/Nur" + fassung + ".lua", fassung}});
  for (const auto& [name, inhalt] : weitere) EXPECT_TRUE(zipEintrag(schreiber, name, inhalt));
  return schreiber.Fertig().value();
}

// What version `ordner` has on disk, checking that its files all belong to that one version.
std::string ganzeFassung(const Installation& installation, const std::string& ordner) {
  auto stand = installation.LesenPaket(ordner);
  if (!stand.installiert) return "<fehlt>";
  auto baum = testhilfe::Baum(stand.ordner);
  const std::map<std::string, std::string> ganz = {
      {ordner + ".toc", "## Version: " + stand.fassung + "\n"},
      {"Kern.lua", "-- Kern " + stand.fassung + "\n"},
      {"Nur" + stand.fassung + ".lua", stand.fassung}};
  // Any extra or missing file, such as Nur1.lua left beside Nur2.lua, gives <gemischt>. The tree
  // must equal exactly the three expected files.
  return baum == ganz ? stand.fassung : "<gemischt>";
}

bool resteDa(const Installation& installation, const std::string& ordner) {
  auto ziel = basis::PfadAusUtf8(installation.AddOns) / ordner;
  return fs::exists(fs::path(ziel) += ".neu") || fs::exists(fs::path(ziel) += ".alt");
}

class Einspielen : public ::testing::Test {
 protected:
  testhilfe::Ordner ordner;
  // Each test gets a fresh temporary folder, with AddOns below _retail_/Interface.
  Installation installation{basis::Utf8(ordner.Pfad() / "_retail_"),
                            basis::Utf8(ordner.Pfad() / "_retail_" / "Interface" / "AddOns"),
                            "selbst gewählt"};
  fs::path AddOns() const { return basis::PfadAusUtf8(installation.AddOns); }
};

TEST_F(Einspielen, ErstesEinspielenUndAktualisieren) {
  ASSERT_TRUE(installation.EinspielenPaket("DIDODa", paket("DIDODa", "1")));
  EXPECT_EQ(ganzeFassung(installation, "DIDODa"), "1");
  ASSERT_TRUE(installation.EinspielenPaket("DIDODa", paket("DIDODa", "2")));
  EXPECT_EQ(ganzeFassung(installation, "DIDODa"), "2");  // Nur1.lua went with the old folder
  EXPECT_FALSE(resteDa(installation, "DIDODa"));
}

TEST_F(Einspielen, PaketeAusPythonUndZip) {
  for (auto [name, fassung] :
       {std::pair{"gut_python", "2.0"}, {"gut_infozip", "2.1"}, {"rueckstrich", "3.0"}}) {
    auto ok = installation.EinspielenPaket("DIDODa", korpus(name));
    ASSERT_TRUE(ok) << name << ": " << ok.error().Text();
    // Each corpus package must unpack to its declared version, and entries outside the DIDODa top
    // folder must not appear in AddOns.
    EXPECT_EQ(installation.LesenPaket("DIDODa").fassung, fassung);
    EXPECT_FALSE(fs::exists(AddOns() / "LIESMICH.txt"));
    EXPECT_FALSE(fs::exists(AddOns() / "Fremd"));
  }
  EXPECT_TRUE(fs::is_regular_file(AddOns() / "DIDODa" / "Data" / "Werte.lua"));
}

TEST_F(Einspielen, GelieferteDateienBleiben) {
  struct Fall {
    std::string addon, datei, alt;
    bool bleibt;
  };
  // Each case installs version 1, writes the old file, then installs version 2, whose package
  // brings its own copy, and checks which text won. A file is kept only if kLieferungen names it
  // for that addon, it is not empty, and it holds the marker when one is set.
  const Fall faelle[] = {
      {"DIDODa", "Library.lua", "DIDODaLibrary = {}\n", true},
      {"DIDODa", "Library.lua", "", false},
      {"Quenvar", "Data/App.lua", "QuenvarPakete = {}\n", true},
      {"ROVuruvo", "Data/Notizen.lua", "ROVuruvoNotizenLieferung = {\n}\n", true},
      {"ROVuruvo", "Data/Notizen.lua", "-- selbst geschrieben\n", false},
      {"ROVuruvo", "Data/Raid.lua", "ROVuruvoRaidLieferung = {\n}\n", true},
      {"ROVuruvo", "Data/Raid.lua", "ROVuruvoNotizenLieferung = {\n}\n", false},
      // Only the addon the table names: another addon's file of the same name is the package's.
      {"Quenvar", "Library.lua", "DIDODaLibrary = {}\n", false},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.addon + "/" + fall.datei + ": " + fall.alt);
    auto datei = AddOns() / fall.addon / basis::PfadAusUtf8(fall.datei);
    ASSERT_TRUE(installation.EinspielenPaket(fall.addon, paket(fall.addon, "1")));
    schreiben(datei, fall.alt);
    ASSERT_TRUE(installation.EinspielenPaket(
        fall.addon, paket(fall.addon, "2", {{fall.addon + "/" + fall.datei, "-- vom Paket\n"}})));
    EXPECT_EQ(basis::DateiLesen(datei).value(), fall.bleibt ? fall.alt : "-- vom Paket\n");
    EXPECT_EQ(installation.LesenPaket(fall.addon).fassung, "2");
  }
  // Kept also when the new package does not bring the file.
  schreiben(AddOns() / "Quenvar" / "Data" / "App.lua", "QuenvarPakete = {}\n");
  // Version 3 brings no App.lua, yet lieferungenMitnehmen copies the old one into the new folder
  // before the swap.
  ASSERT_TRUE(installation.EinspielenPaket("Quenvar", paket("Quenvar", "3")));
  EXPECT_EQ(basis::DateiLesen(AddOns() / "Quenvar" / "Data" / "App.lua").value(),
            "QuenvarPakete = {}\n");
}

// Whatever bytes arrive as the package, the installed addon stays exactly as it was, and the
// player reads why.
TEST_F(Einspielen, SchlechtePaketeLassenDasAddonWieEsWar) {
  // Two corpus packages end at the same size limit, because dateiAuspacken checks both the
  // declared size and the bytes actually read.
  const std::pair<std::string, std::string> faelle[] = {
      {"leer", "das Paket ließ sich nicht öffnen: es ist leer"},
      {"html", "das Paket ließ sich nicht öffnen: das ist keine ZIP-Datei"},
      {"abgeschnitten", "das Paket ließ sich nicht öffnen: "},
      {"fremdes_addon", "im Paket steckt kein Ordner namens DIDODa"},
      {"grossklein", "im Paket steckt kein Ordner namens DIDODa"},
      {"ohne_ordner", "im Paket steckt kein Ordner namens DIDODa"},
      {"absolut", "im Paket steckt kein Ordner namens DIDODa"},
      {"kletternd", "das Paket enthält einen Pfad außerhalb des Zielordners: "},
      {"kletternd_rueckstrich", "das Paket enthält einen Pfad außerhalb des Zielordners: "},
      {"laufwerk", "das Paket enthält einen Pfad außerhalb des Zielordners: "},
      {"verknuepfung", "das Paket enthält eine Verknüpfung: "},
      {"bombe", "die Datei DIDODa/Null.bin im Paket ist größer als 64 MiB"},
      {"luegner", "die Datei DIDODa/Null.bin im Paket ist größer als 64 MiB"},
      {"pruefsumme", "DIDODa/Kern.lua ließ sich nicht auspacken: "},
      {"verfahren", "DIDODa/DIDODa.toc ließ sich nicht auspacken: "},
  };
  // Installed version 1, a delivered Library.lua and the foreign addon Fremd form the snapshot
  // that every failing package must leave unchanged.
  ASSERT_TRUE(installation.EinspielenPaket("DIDODa", paket("DIDODa", "1")));
  schreiben(AddOns() / "DIDODa" / "Library.lua", "DIDODaLibrary = {}\n");
  schreiben(AddOns() / "Fremd" / "Fremd.toc", "## Version: 7\n");
  auto vorher = testhilfe::Baum(ordner.Pfad());
  for (const auto& [name, fehler] : faelle) {
    auto ergebnis = installation.EinspielenPaket("DIDODa", korpus(name));
    ASSERT_FALSE(ergebnis) << name;
    EXPECT_TRUE(ergebnis.error().Text().starts_with(fehler)) << ergebnis.error().Text();
    // Comparing the whole tree also shows that the .neu folder was removed after each failure.
    EXPECT_EQ(testhilfe::Baum(ordner.Pfad()), vorher) << name;
  }
}

TEST_F(Einspielen, ZweiGleichzeitigeEinspielenGebenEineGanzeFassung) {
  const std::string pakete[] = {paket("DIDODa", "1"), paket("DIDODa", "2")};
  for (int runde = 0; runde < 20; ++runde) {
    // Both threads install the same addon at once. The AddOns lock in EinspielenPaket serialises
    // them, so one whole version wins and nothing is left over. Twenty rounds give them many
    // chances to interleave.
    std::vector<std::jthread> faeden;
    for (const auto& bytes : pakete) {
      faeden.emplace_back([&] { EXPECT_TRUE(installation.EinspielenPaket("DIDODa", bytes)); });
    }
    // Clearing the jthreads joins them before the folder is inspected.
    faeden.clear();
    auto fassung = ganzeFassung(installation, "DIDODa");
    ASSERT_TRUE(fassung == "1" || fassung == "2") << fassung;
    ASSERT_FALSE(resteDa(installation, "DIDODa"));
  }
}

// The test hook breaks the step after the named one, as a full disk or an open file would.
fs::path gHakenZiel;
// Runs at entpackt and puts a file into Name.alt. Renaming the installed folder onto that
// non-empty folder then fails at the parking step.
void altBelegen(std::string_view schritt) {
  if (schritt == "entpackt") schreiben(fs::path(gHakenZiel) += ".alt/offen.lua", "x");
}
// Runs at geparkt and removes Name.neu, so moving the new version in fails and tauschen renames
// Name.alt back.
void neuWegnehmen(std::string_view schritt) {
  if (schritt == "geparkt") fs::remove_all(fs::path(gHakenZiel) += ".neu");
}

TEST_F(Einspielen, ScheiterndesUmbenennen) {
  struct Fall {
    void (*haken)(std::string_view);
    std::string fehler;
  };
  const Fall faelle[] = {
      {altBelegen, "die bisherige Fassung ließ sich nicht beiseite legen: rename "},
      {neuWegnehmen, "die neue Fassung ließ sich nicht einsetzen: rename "},
  };
  ASSERT_TRUE(installation.EinspielenPaket("DIDODa", paket("DIDODa", "1")));
  gHakenZiel = AddOns() / "DIDODa";
  for (const auto& fall : faelle) {
    // The hook is global, so it is reset right after the call, before any ASSERT could leave the
    // test with it still set.
    testSchrittHaken = fall.haken;
    auto ergebnis = installation.EinspielenPaket("DIDODa", paket("DIDODa", "2"));
    testSchrittHaken = nullptr;
    ASSERT_FALSE(ergebnis);
    EXPECT_TRUE(ergebnis.error().Text().starts_with(fall.fehler)) << ergebnis.error().Text();
    // Both failures leave version 1 whole and no .neu. The filled .alt from the first case remains
    // until the next call clears it.
    EXPECT_EQ(ganzeFassung(installation, "DIDODa"), "1");
    EXPECT_FALSE(fs::exists(AddOns() / "DIDODa.neu"));
  }
  // The next install clears what the failures left.
  ASSERT_TRUE(installation.EinspielenPaket("DIDODa", paket("DIDODa", "3")));
  // The next call removes leftovers before unpacking, so version 3 installs and nothing is left.
  EXPECT_EQ(ganzeFassung(installation, "DIDODa"), "3");
  EXPECT_FALSE(resteDa(installation, "DIDODa"));
}

// A process killed in the middle of an install. The folder has a fixed name, because a death
// test may run in a fresh copy of the test binary (Windows) that must find the same folder.
std::string gAbbruchSchritt;
// std::_Exit ends the process at once, with no destructors or atexit handlers, so the folders stay
// as a killed process would leave them. EXPECT_EXIT matches the same exit code.
void abbrechen(std::string_view schritt) {
  if (schritt == gAbbruchSchritt) std::_Exit(86);
}

class Abbruch : public ::testing::TestWithParam<std::pair<std::string, std::string>> {
 protected:
  void SetUp() override {
    fs::remove_all(wurzel);
    fs::create_directories(wurzel);
  }
  void TearDown() override { fs::remove_all(wurzel); }
  // The name depends only on the step, so a death test's child process finds the same folder.
  // SetUp removes what an earlier run left.
  const fs::path wurzel = fs::temp_directory_path() / ("krumfelden-abbruch-" + GetParam().first);
  const Installation installation{basis::Utf8(wurzel), basis::Utf8(wurzel / "AddOns"), "x"};
};

TEST_P(Abbruch, DasNaechsteEinspielenHoltNach) {
  const auto& [schritt, danach] = GetParam();
  ASSERT_TRUE(installation.EinspielenPaket("DIDODa", paket("DIDODa", "1")));
  gAbbruchSchritt = schritt;
  // Only the child process sets the hook and dies, so the parent runs the later installs with no
  // hook.
  EXPECT_EXIT(
      {
        testSchrittHaken = abbrechen;
        (void)installation.EinspielenPaket("DIDODa", paket("DIDODa", "2"));
      },
      ::testing::ExitedWithCode(86), "");
  ASSERT_TRUE(resteDa(installation, "DIDODa"));
  // Even an install that then fails gives the player a whole version back, never none.
  EXPECT_FALSE(installation.EinspielenPaket("DIDODa", korpus("html")));
  // After entpackt the old folder was untouched, so 1. After geparkt only Name.alt holds version
  // 1, which is renamed back, so 1. After eingesetzt version 2 is already in place and only .alt
  // is removed, so 2.
  EXPECT_EQ(ganzeFassung(installation, "DIDODa"), danach);
  EXPECT_FALSE(resteDa(installation, "DIDODa"));
  ASSERT_TRUE(installation.EinspielenPaket("DIDODa", paket("DIDODa", "3")));
  EXPECT_EQ(ganzeFassung(installation, "DIDODa"), "3");
  EXPECT_FALSE(resteDa(installation, "DIDODa"));
}

TEST_P(Abbruch, EntfernenRaeumtAuf) {
  ASSERT_TRUE(installation.EinspielenPaket("DIDODa", paket("DIDODa", "1")));
  gAbbruchSchritt = GetParam().first;
  EXPECT_EXIT(
      {
        testSchrittHaken = abbrechen;
        (void)installation.EinspielenPaket("DIDODa", paket("DIDODa", "2"));
      },
      ::testing::ExitedWithCode(86), "");
  // EntfernenPaket must remove the addon together with any .neu or .alt the kill left, leaving
  // AddOns empty.
  ASSERT_TRUE(installation.EntfernenPaket("DIDODa"));
  EXPECT_EQ(testhilfe::Baum(wurzel / "AddOns"), (std::map<std::string, std::string>{}));
}

INSTANTIATE_TEST_SUITE_P(Schritte, Abbruch,
                         ::testing::Values(std::pair{"entpackt", "1"}, std::pair{"geparkt", "1"},
                                           std::pair{"eingesetzt", "2"}),
                         [](const auto& info) { return info.param.first; });

}  // namespace
}  // namespace wow
