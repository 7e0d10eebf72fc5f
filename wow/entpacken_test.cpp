/*
 * Checks wow::entpackenAus against a corpus of packages, and checks the lexical containment test
 * unterhalb. Each corpus case unpacks into a fresh temporary AddOns folder and renames the top
 * folder DIDODa to DIDODa.neu. It then compares the error text, checks that nothing appeared
 * outside the new folder, and checks that the expected files exist. Further tests read back
 * content and POSIX permissions, keep the top folder's name when the new name is empty, and run a
 * table of folder/path pairs through unterhalb.
 */
#include <gtest/gtest.h>

#include "basis/datei.h"
#include "testhilfe/baum.h"
#include "testhilfe/ordner.h"
#include "wow/addon.h"
#include "wow/korpus_test.h"

namespace wow {
namespace {

namespace fs = std::filesystem;

// One corpus package, the error it must produce (empty for success) and the files it must leave
// behind.
struct Fall {
  std::string paket;
  std::string fehler;                // the whole message, or its beginning when it ends in ": "
  std::vector<std::string> dateien;  // what must be under DIDODa.neu afterwards
};

const std::vector<std::string> kGut = {"DIDODa.toc", "Kern.lua", "Library.lua", "Data/Leer.lua"};
// Used as a prefix: the offending entry's path follows the colon.
const std::string kAussen = "das Paket enthält einen Pfad außerhalb des Zielordners: ";
// Used as a prefix: the failing cases either add a fixed reason or one that varies.
const std::string kNichtOffen = "das Paket ließ sich nicht öffnen: ";

TEST(Entpacken, PaketeAusPythonZipUndUnsererArt) {
  const Fall faelle[] = {
      {"gut_python", "", kGut},
      {"gut_infozip", "", kGut},
      {"gut_gespeichert", "", kGut},
      {"rueckstrich", "", {"DIDODa.toc", "Data/Werte.lua"}},
      {"grossklein", "", {}},
      {"fremdes_addon", "", {}},
      {"absolut", "", {}},
      {"grenze", "", {"DIDODa.toc", "Null.bin"}},
      {"kletternd", kAussen + "DIDODa/../Fremd/boese.lua", {}},
      {"kletternd_rueckstrich", kAussen + "DIDODa\\..\\Fremd\\boese.lua", {}},
      {"kletternd_tief", kAussen + "DIDODa/Data/../../../boese.lua", {}},
      {"laufwerk", kAussen + "DIDODa/C:/Windows/boese.lua", {}},
      {"laufwerk_rueckstrich", kAussen + "DIDODa\\C:\\boese.lua", {}},
      {"datenstrom", kAussen + "DIDODa/Kern.lua:versteckt", {}},
      {"verknuepfung", "das Paket enthält eine Verknüpfung: DIDODa/Link.lua", {}},
      {"fifo", "das Paket enthält einen Eintrag, der weder Datei noch Ordner ist: DIDODa/Rohr", {}},
      {"bombe", "die Datei DIDODa/Null.bin im Paket ist größer als 64 MiB", {}},
      {"luegner", "die Datei DIDODa/Null.bin im Paket ist größer als 64 MiB", {}},
      {"beschaedigt", "DIDODa/Kern.lua ließ sich nicht auspacken: ", {}},
      {"pruefsumme",
       "DIDODa/Kern.lua ließ sich nicht auspacken: die Prüfsumme stimmt nicht, die Daten sind "
       "beschädigt",
       {}},
      {"verfahren",
       "DIDODa/DIDODa.toc ließ sich nicht auspacken: das Packverfahren wird nicht unterstützt",
       {}},
      {"html", kNichtOffen + "das ist keine ZIP-Datei", {}},
      {"leer", kNichtOffen + "es ist leer", {}},
      {"abgeschnitten", kNichtOffen, {}},
      {"ohne_ende", kNichtOffen, {}},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.paket);
    testhilfe::Ordner ordner;
    auto addOns = ordner.Pfad() / "AddOns";
    // DIDODa is the top folder expected in every package, and DIDODa.neu is the name it gets on
    // disk.
    auto ergebnis = entpackenAus(korpus(fall.paket), addOns, "DIDODa", "DIDODa.neu");
    if (fall.fehler.empty()) {
      // The streamed text is evaluated only when the expectation fails, so error() is never read
      // from a success.
      EXPECT_TRUE(ergebnis) << ergebnis.error().Text();
    } else if (!ergebnis && fall.fehler.ends_with(": ")) {
      // A message ending in ": " stands for one with a variable tail, which must not be empty. If
      // such a case unexpectedly succeeds, this branch is skipped and the ASSERT_FALSE below
      // reports it.
      EXPECT_TRUE(ergebnis.error().Text().starts_with(fall.fehler)) << ergebnis.error().Text();
      EXPECT_GT(ergebnis.error().Text().size(), fall.fehler.size());
    } else {
      ASSERT_FALSE(ergebnis);
      EXPECT_EQ(ergebnis.error().Text(), fall.fehler);
    }
    // Whatever the package holds, nothing lands beside the new folder.
    for (const auto& [pfad, inhalt] : testhilfe::Baum(ordner.Pfad())) {
      // Paths come relative to the temporary folder. The AddOns folder itself and anything under
      // DIDODa.neu are the only allowed entries, even after a failure.
      EXPECT_TRUE(pfad == "AddOns" || pfad.starts_with("AddOns/DIDODa.neu")) << pfad;
    }
    // A fixed place outside the temporary folder that the climbing packages aim at must still not
    // exist.
    EXPECT_FALSE(fs::exists("/tmp/krumfelden-boese.lua"));
    for (const auto& datei : fall.dateien) {
      // Failing cases list no files, so this only probes successful unpacks.
      EXPECT_TRUE(fs::is_regular_file(addOns / "DIDODa.neu" / datei)) << datei;
    }
  }
}

TEST(Entpacken, InhaltUndRechte) {
  testhilfe::Ordner ordner;
  // With "Neu" as the new name, DIDODa's contents land directly under ordner/Neu.
  ASSERT_TRUE(entpackenAus(korpus("gut_infozip"), ordner.Pfad(), "DIDODa", "Neu"));
  EXPECT_EQ(basis::DateiLesen(ordner.Pfad() / "Neu" / "Library.lua").value(), "-- vom Paket\n");
  // Kern.lua holds 22 × 40 = 880 bytes.
  EXPECT_EQ(basis::DateiLesen(ordner.Pfad() / "Neu" / "Kern.lua").value().size(), 22u * 40);
  // Permission bits are only compared where the native separator is a slash.
  if (fs::path::preferred_separator != '/') GTEST_SKIP() << "keine POSIX-Rechte";
  EXPECT_EQ(fs::status(ordner.Pfad() / "Neu" / "Data").permissions(), fs::perms(0755));
  EXPECT_EQ(fs::status(ordner.Pfad() / "Neu" / "Kern.lua").permissions(), fs::perms(0644));
}

TEST(Entpacken, OhneNeuenNamenBleibtDerOberordner) {
  testhilfe::Ordner ordner;
  // An empty new name keeps the package's own top folder name on disk.
  ASSERT_TRUE(entpackenAus(korpus("rueckstrich"), ordner.Pfad(), "DIDODa", ""));
  EXPECT_TRUE(fs::is_regular_file(ordner.Pfad() / "DIDODa" / "Data" / "Werte.lua"));
}

TEST(Unterhalb, Tabelle) {
  struct Fall {
    std::string ordner, pfad;
    bool drin;
  };
  // /a/b/..c is inside because ..c is an ordinary name. /a/bc is outside because matching goes by
  // whole components, not by string prefix. /a/b/.. climbs back out. An absolute path never lies
  // under a relative folder, and the reverse holds too.
  const Fall faelle[] = {
      {"/a/b", "/a/b", true},        {"/a/b", "/a/b/", true},    {"/a/b", "/a/b/c/d", true},
      {"/a/b", "/a/b/../b/c", true}, {"/a/b", "/a/b/..c", true}, {"/a/b", "/a/bc", false},
      {"/a/b", "/a", false},         {"/a/b", "/a/b/..", false}, {"/a/b", "/a/b/c/../../x", false},
      {"/a/b", "x/a/b", false},      {"a/b", "a/b/c", true},     {"a/b", "/a/b/c", false},
  };
  for (const auto& fall : faelle) {
    EXPECT_EQ(unterhalb(fall.ordner, fall.pfad), fall.drin) << fall.ordner << " " << fall.pfad;
  }
}

}  // namespace
}  // namespace wow
