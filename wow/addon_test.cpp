/*
 * Tests how the installer reads versions, refuses names and removes addons, each case against a
 * fresh temporary game folder. Version reading is driven by table-of-contents texts that cover key
 * spelling, whitespace, line ends, duplicates and the 2,048-byte head limit. Name checking feeds a
 * list of hostile folder names to both removal and installation. It then requires the exact
 * refusal text and an unchanged file tree afterwards. Removal is checked for clearing leftover
 * ".neu" and ".alt" siblings, and for leaving folders without a toc file alone.
 */
#include "wow/addon.h"

#include <gtest/gtest.h>

#include "basis/datei.h"
#include "basis/text.h"
#include "testhilfe/baum.h"
#include "testhilfe/ordner.h"
#include "testhilfe/spielordner.h"
#include "wow/zip_eintrag.h"

namespace wow {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, since DateiErsetzen only writes the file.
void schreiben(const fs::path& pfad, std::string_view inhalt) {
  fs::create_directories(pfad.parent_path());
  ASSERT_TRUE(basis::DateiErsetzen(pfad, inhalt, fs::perms(0644)));
}

// A fresh temporary folder with an Installation built for "_retail_" by
// testhilfe::GetippteInstallation. AddOns() gives its AddOns folder as a path.
struct Spielordner {
  testhilfe::Ordner ordner;
  Installation installation = testhilfe::GetippteInstallation(ordner.Pfad(), "_retail_");
  fs::path AddOns() const { return basis::PfadAusUtf8(installation.AddOns); }
};

TEST(LesenPaket, Fassungen) {
  const std::string fuell(2100, '-');
  struct Fall {
    std::string toc;
    std::string fassung;
  };
  // The key matches in any case with optional spaces after "##", the value is trimmed and the
  // first Version line wins. "#Version" and an empty file give no version, though the file still
  // counts as installed.
  const Fall faelle[] = {
      {"## Interface: 110002\n## Version: 1.4.2\n", "1.4.2"},
      {"##version:   2.0 beta  \r\n## Title: x\n", "2.0 beta"},
      {"## VERSION:\t3\n", "3"},
      {"## Title: ohne\n", ""},
      {"", ""},
      {"## Version: 1\n## Version: 2\n", "1"},
      {"#Version: 1\n", ""},
      // After the first 2,048 bytes nothing is looked for ...
      {"## X: " + fuell + "\n## Version: 9\n", ""},
      // ... but the line that crosses the mark is read whole.
      {std::string(2000, '\n') + "## Version: " + fuell + "\n", fuell},
  };
  for (const auto& fall : faelle) {
    Spielordner spiel;
    schreiben(spiel.AddOns() / "DIDODa" / "DIDODa.toc", fall.toc);
    auto stand = spiel.installation.LesenPaket("DIDODa");
    EXPECT_TRUE(stand.installiert);
    EXPECT_EQ(stand.fassung, fall.fassung) << fall.toc.substr(0, 40);
    EXPECT_EQ(stand.ordner, spiel.AddOns() / "DIDODa");
  }
}

TEST(LesenPaket, NichtInstalliert) {
  Spielordner spiel;
  fs::create_directories(spiel.AddOns() / "DIDODa");
  // The toc file is named in lower case, so on a case-sensitive file system ROVuruvo counts as not
  // installed.
  schreiben(spiel.AddOns() / "ROVuruvo" / "rovuruvo.toc", "## Version: 1\n");
  // Windows finds "ROVuruvo.toc" as "rovuruvo.toc", and so does the game there.
  bool grossKleinGleich = fs::exists(spiel.AddOns() / "ROVuruvo" / "ROVuruvo.toc");
  for (auto ordner : {"DIDODa", "ROVuruvo", "Quenvar"}) {
    // Where case folding finds the file anyway, ROVuruvo is installed and its check is skipped.
    if (grossKleinGleich && ordner == std::string_view("ROVuruvo")) continue;
    auto stand = spiel.installation.LesenPaket(ordner);
    EXPECT_FALSE(stand.installiert) << ordner;
    EXPECT_EQ(stand.fassung, "");
    EXPECT_EQ(stand.ordner, spiel.AddOns() / ordner);
  }
}

// A folder name comes from outside (the catalogue, the page): whatever it is, nothing outside
// the AddOns folder may be touched, and a name that is not a plain folder name touches nothing.
TEST(AddonOrdner, FremdeNamenBeruehrenNichts) {
  // Covers empty, dot and ".neu" names, both separator kinds, drive colons, a trailing slash, an
  // absolute path, and an embedded NUL. The NUL name is built with an explicit length of 3.
  const std::string namen[] = {"",
                               ".",
                               "..",
                               "../Fremd",
                               "a/b",
                               "a\\b",
                               "C:x",
                               "DIDODa/",
                               ".neu",
                               "/tmp",
                               "..\\Fremd",
                               "C:",
                               std::string("a\0b", 3)};
  Spielordner spiel;
  schreiben(spiel.AddOns() / "DIDODa" / "DIDODa.toc", "## Version: 1\n");
  // Real folders exist where "a/b" and "../Fremd"-style names could point, so a wrong removal
  // would show up as a change in the tree.
  schreiben(spiel.AddOns() / "a" / "b" / "b.toc", "## Version: 1\n");
  schreiben(spiel.ordner.Pfad() / "_retail_" / "Interface" / "Fremd" / "Fremd.toc", "x");
  // One zip holds an entry under every bad name, so EinspielenPaket would have something to write
  // if it did not refuse first.
  ZipSchreiber schreiber;
  for (const auto& name : namen) ASSERT_TRUE(zipEintrag(schreiber, name + "/x.lua", "x"));
  auto paket = schreiber.Fertig().value();
  // A snapshot of the whole temporary tree, compared after all attempts.
  auto vorher = testhilfe::Baum(spiel.ordner.Pfad());
  for (const auto& name : namen) {
    auto erwartet = basis::Quote(name) + " ist kein Addon-Ordner";
    auto entfernt = spiel.installation.EntfernenPaket(name);
    ASSERT_FALSE(entfernt) << name;
    EXPECT_EQ(entfernt.error().Text(), erwartet);
    auto eingespielt = spiel.installation.EinspielenPaket(name, paket);
    ASSERT_FALSE(eingespielt) << name;
    EXPECT_EQ(eingespielt.error().Text(), erwartet);
  }
  EXPECT_EQ(testhilfe::Baum(spiel.ordner.Pfad()), vorher);
}

TEST(EntfernenPaket, EntferntOrdnerUndReste) {
  Spielordner spiel;
  schreiben(spiel.AddOns() / "DIDODa" / "DIDODa.toc", "## Version: 1\n");
  schreiben(spiel.AddOns() / "DIDODa" / "Data" / "x.lua", "x");
  // Leftovers from an earlier install must go along with the addon, and the neighbouring ROVuruvo
  // must stay.
  schreiben(spiel.AddOns() / "DIDODa.neu" / "y.lua", "y");
  schreiben(spiel.AddOns() / "DIDODa.alt" / "z.lua", "z");
  schreiben(spiel.AddOns() / "ROVuruvo" / "ROVuruvo.toc", "## Version: 1\n");
  ASSERT_TRUE(spiel.installation.EntfernenPaket("DIDODa"));
  auto rest = testhilfe::Baum(spiel.AddOns());
  EXPECT_EQ(rest, (std::map<std::string, std::string>{
                      {"ROVuruvo", "<Ordner>"}, {"ROVuruvo/ROVuruvo.toc", "## Version: 1\n"}}));
}

TEST(EntfernenPaket, OhneInhaltsverzeichnisNichtInstalliert) {
  Spielordner spiel;
  // A folder with files but no toc, plus a missing Quenvar: both are refused, and the tree is
  // unchanged.
  schreiben(spiel.AddOns() / "DIDODa" / "Kern.lua", "x");
  auto vorher = testhilfe::Baum(spiel.AddOns());
  for (auto ordner : {"DIDODa", "Quenvar"}) {
    auto ergebnis = spiel.installation.EntfernenPaket(ordner);
    ASSERT_FALSE(ergebnis);
    EXPECT_EQ(ergebnis.error().Text(),
              std::string(ordner) + " ist in " + spiel.installation.AddOns + " nicht installiert");
  }
  EXPECT_EQ(testhilfe::Baum(spiel.AddOns()), vorher);
}

}  // namespace
}  // namespace wow
