/*
 * Tests DatenLoeschen and Konten on game folders laid out by testhilfe::Spielstand. They cover
 * which names are refused and which files at which depth go or stay. They check that a failure
 * reports the file and the count so far, and that pattern characters in the installation path are
 * taken literally.
 */
#include "wow/daten.h"

#include <gtest/gtest.h>

#include <fstream>

#include "basis/datei.h"
#include "basis/text.h"
#include "testhilfe/spielstand.h"
#include "wow/notizen.h"
#include "wow/raid.h"

namespace wow {
namespace {

namespace fs = std::filesystem;

TEST(DatenLoeschen, KeinAddonName) {
  testhilfe::Spielstand spiel;
  auto datei = spiel.Ablegen("WTF/Account/A/SavedVariables/a.b.lua", "x");
  // Each of these fails the [A-Za-z0-9_]+ check before any folder is read, so the file a.b.lua
  // survives.
  for (std::string_view name : {"a.b", "a/b", "a\\b", "a b", "", "..", "*", "a[b]", "Ä"}) {
    auto loeschung = spiel.Installation().DatenLoeschen(name);
    EXPECT_EQ(loeschung.Anzahl, 0);
    ASSERT_FALSE(loeschung.Ausgang) << name;
    EXPECT_EQ(loeschung.Ausgang.error().Text(), basis::Quote(name) + " ist kein Addon-Name");
  }
  EXPECT_TRUE(fs::exists(datei));
}

TEST(DatenLoeschen, KontenUndFiguren) {
  testhilfe::Spielstand spiel;
  const std::string_view weg[] = {
      "WTF/Account/A/SavedVariables/DIDODa.lua",
      "WTF/Account/A/SavedVariables/DIDODa.lua.bak",
      "WTF/Account/B/SavedVariables/DIDODa.lua",
      "WTF/Account/B/SavedVariables/DIDODa.lua.bak",
      "WTF/Account/B/Realm/Figur/SavedVariables/DIDODa.lua",
      "Interface/AddOns/DIDODa/Library.lua",
  };
  // Each kept file misses one condition: letter case, ending, addon name, the SavedVariables
  // folder, or the fixed depth of three or five levels below the account folder.
  const std::string_view bleibt[] = {
#ifndef _WIN32  // one file on a file system that ignores letter case
      "WTF/Account/A/SavedVariables/didoda.lua",  // other letter case
#endif
      "WTF/Account/A/SavedVariables/DIDODa.lua.alt",
      "WTF/Account/A/SavedVariables/ROVuruvo.lua",
      "WTF/Account/A/Realm/OhneSV/Anderes.txt",  // a character without SavedVariables
      "WTF/Account/A/Realm/Figur/DIDODa.lua",    // not in SavedVariables
      "WTF/Account/B/Realm/Figur/Tief/SavedVariables/DIDODa.lua",
      "WTF/DIDODa.lua",
      "Interface/AddOns/DIDODa/DIDODa.toc",
  };
  for (auto p : weg) spiel.Ablegen(p, "x");
  for (auto p : bleibt) spiel.Ablegen(p, "x");
  auto loeschung = spiel.Installation().DatenLoeschen("DIDODa");
  ASSERT_TRUE(loeschung.Ausgang) << loeschung.Ausgang.error().Text();
  // Six: the four account files, the one character file and Library.lua.
  EXPECT_EQ(loeschung.Anzahl, 6);
  for (auto p : weg) EXPECT_FALSE(fs::exists(spiel.Pfad(p))) << p;
  for (auto p : bleibt) EXPECT_TRUE(fs::exists(spiel.Pfad(p))) << p;

  // A second run finds nothing and still succeeds, so deleting twice is not an error.
  auto nochmal = spiel.Installation().DatenLoeschen("DIDODa");
  EXPECT_TRUE(nochmal.Ausgang);
  EXPECT_EQ(nochmal.Anzahl, 0);
}

TEST(DatenLoeschen, LibraryOrdnerBleibt) {
  testhilfe::Spielstand spiel;
  // The is_directory check skips a folder named Library.lua, so it and its content stay and
  // nothing is counted.
  spiel.Ablegen("Interface/AddOns/DIDODa/Library.lua/innen.txt", "x");
  auto loeschung = spiel.Installation().DatenLoeschen("DIDODa");
  EXPECT_TRUE(loeschung.Ausgang);
  EXPECT_EQ(loeschung.Anzahl, 0);
  EXPECT_TRUE(fs::exists(spiel.Pfad("Interface/AddOns/DIDODa/Library.lua/innen.txt")));
}

TEST(DatenLoeschen, RovuruvoLeertGelieferteDateien) {
  testhilfe::Spielstand spiel;
  spiel.Gespeichert("A", "ROVuruvo", "ROVuruvoDB = {}");
  auto notizen = spiel.Ablegen("Interface/AddOns/ROVuruvo/Data/Notizen.lua",
                               "ROVuruvoNotizenLieferung = {\n}\n");
  auto raid = spiel.Ablegen("Interface/AddOns/ROVuruvo/Data/Raid.lua", "-- vom Addon\n");
  auto loeschung = spiel.Installation().DatenLoeschen("ROVuruvo");
  ASSERT_TRUE(loeschung.Ausgang);
  // Notizen.lua is rewritten to NotizenLeer, while Raid.lua keeps its shipped text.
  EXPECT_EQ(loeschung.Anzahl, 2);
  EXPECT_EQ(basis::DateiLesen(notizen).value(), NotizenLeer);
  EXPECT_EQ(basis::DateiLesen(raid).value(), "-- vom Addon\n");
}

TEST(DatenLoeschen, KlammernImPfadDerInstallation) {
  testhilfe::Spielstand spiel;
  // The same game once more below a folder whose name holds pattern characters (the only ones
  // Windows allows in a name).
  auto wurzel =
      basis::PfadAusUtf8(spiel.Installation().Wurzel).parent_path() / "[Spiele] [a-z]" / "_retail_";
  // A second Installation at the bracketed root. The file under the test's own root must stay,
  // which shows that the walk stays below the named root and reads no name as a pattern.
  Installation inst{basis::Utf8(wurzel), basis::Utf8(wurzel / "Interface" / "AddOns"), "x"};
  fs::create_directories(wurzel / "WTF" / "Account" / "A" / "SavedVariables");
  fs::create_directories(wurzel / "Interface" / "AddOns");
  auto datei = wurzel / "WTF" / "Account" / "A" / "SavedVariables" / "DIDODa.lua";
  std::ofstream(datei) << "x";
  spiel.Gespeichert("A", "DIDODa", "anderswo");
  auto loeschung = inst.DatenLoeschen("DIDODa");
  EXPECT_TRUE(loeschung.Ausgang);
  EXPECT_EQ(loeschung.Anzahl, 1);
  EXPECT_FALSE(fs::exists(datei));
  EXPECT_TRUE(fs::exists(spiel.Pfad("WTF/Account/A/SavedVariables/DIDODa.lua")));
}

TEST(DatenLoeschen, FehlerNenntDieDateiUndDieAnzahl) {
  testhilfe::Spielstand spiel;
  spiel.Ablegen("WTF/Account/A/SavedVariables/DIDODa.lua", "x");
  // A non-empty folder under the file's name cannot be removed like a file.
  spiel.Ablegen("WTF/Account/B/SavedVariables/DIDODa.lua/drin", "x");
  // Sorted order visits A, B, C. A is removed, B's folder makes remove fail, and C is never
  // reached, hence a count of 1 and C still on disk.
  spiel.Ablegen("WTF/Account/C/SavedVariables/DIDODa.lua", "x");
  auto loeschung = spiel.Installation().DatenLoeschen("DIDODa");
  ASSERT_FALSE(loeschung.Ausgang);
  EXPECT_EQ(loeschung.Anzahl, 1);
  EXPECT_TRUE(loeschung.Ausgang.error().Text().starts_with("DIDODa.lua: remove "))
      << loeschung.Ausgang.error().Text();
  EXPECT_NE(loeschung.Ausgang.error().Ursache(), nullptr);
  EXPECT_TRUE(fs::exists(spiel.Pfad("WTF/Account/C/SavedVariables/DIDODa.lua")));
}

TEST(Konten, OrdnerOhneSavedVariables) {
  testhilfe::Spielstand spiel;
  EXPECT_TRUE(spiel.Installation().Konten().empty());
  EXPECT_FALSE(spiel.Installation().HatGespeicherteDaten());
  spiel.Ablegen("WTF/Account/savedvariables/DIDODa.lua", "x");
  spiel.Ablegen("WTF/Account/SavedVariables/DIDODa.lua", "x");
  spiel.Ablegen("WTF/Account/zweites/SavedVariables/DIDODa.lua", "");
  spiel.Ablegen("WTF/Account/Erstes/SavedVariables/Anderes.lua", "x");
  spiel.Ablegen("WTF/Account/Datei.txt", "x");
  // Erstes and zweites each hold a SavedVariables folder. The folders savedvariables and
  // SavedVariables hold only a file, and Datei.txt is no folder. Byte order puts uppercase E
  // before lowercase z.
  EXPECT_EQ(spiel.Installation().Konten(), (std::vector<std::string>{"Erstes", "zweites"}));
  // The file directly in the account folder's own "SavedVariables" belongs to no account, and
  // an empty file is no data.
  EXPECT_FALSE(spiel.Installation().HatGespeicherteDaten());
  spiel.Ablegen("WTF/Account/zweites/SavedVariables/DIDODa.lua", "DIDODaDB = {}");
  // A non-empty DIDODa.lua in an account's SavedVariables turns HatGespeicherteDaten true.
  EXPECT_TRUE(spiel.Installation().HatGespeicherteDaten());
}

}  // namespace
}  // namespace wow
