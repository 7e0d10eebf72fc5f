/*
 * Tests the demo catalogue in three steps: hoeher's version bump, tocLesen's reading of a
 * table-of-contents text, and a round trip. In the round trip a catalogue loaded from a temporary
 * folder raises a version and zips the package, and the real installer in wow unpacks it into a
 * second temporary folder. The last step checks that the zip has the layout the installer expects
 * and that its table of contents carries the raised version rather than the one on disk.
 */
#include "werkzeuge/probeseite/katalog.h"

#include <gtest/gtest.h>

#include "basis/datei.h"
#include "testhilfe/ordner.h"
#include "wow/addon.h"

namespace probeseite {
namespace {

// Only the trailing run of digits is raised, and as a number: "099" becomes "100" and "9" becomes
// "10". "2.0-beta" ends in a letter, so ".1" is appended, and the empty version does the same.
TEST(Probeseite, HoehereFassung) {
  const std::pair<std::string_view, std::string_view> faelle[] = {{"1.2.9", "1.2.10"},
                                                                  {"3", "4"},
                                                                  {"2.0-beta", "2.0-beta.1"},
                                                                  {"", ".1"},
                                                                  {"v1.099", "v1.100"}};
  for (auto [alt, neu] : faelle) EXPECT_EQ(hoeher(alt), neu) << alt;
}

TEST(Probeseite, TocLesen) {
  // The input mixes CRLF and LF line ends, puts a colon inside the Notes value, pads the version
  // with spaces and leaves an empty item in X-Spiele. The expected values are trimmed, the empty
  // item is dropped, "ja" counts as true and the name keeps its raw HTML characters.
  const auto addon = tocLesen("Ab",
                              "## Title: A <b> & \"c\"\r\n## Notes: Satz: mit Doppelpunkt\n"
                              "## Version:  1.0 \n## X-Spiele: retail, ,classic\n"
                              "## X-Pflicht: ja\nAb.lua\n");
  EXPECT_EQ(addon.ordner, "Ab");
  EXPECT_EQ(addon.name, "A <b> & \"c\"");
  EXPECT_EQ(addon.satz, "Satz: mit Doppelpunkt");
  EXPECT_EQ(addon.fassung, "1.0");
  EXPECT_EQ(addon.spiele, (std::vector<std::string>{"retail", "classic"}));
  EXPECT_TRUE(addon.pflicht);
  // With no Title line the folder name stands in as the name.
  EXPECT_EQ(tocLesen("Ohne", "").name, "Ohne");
}

// The package installs like a real one and carries the raised version in its table of contents.
TEST(Probeseite, ZipTraegtDieNeueFassung) {
  // One folder holds the catalogue's source addons and the other plays the game's AddOns folder.
  testhilfe::Ordner quelle, spiel;
  // The Bilder subfolder checks that nested files survive both the zip and the unpack.
  std::filesystem::create_directories(quelle.Pfad() / "Ab" / "Bilder");
  ASSERT_TRUE(basis::DateiErsetzen(quelle.Pfad() / "Ab" / "Ab.toc",
                                   "## Title: Ab\n## Version: 1.9\nAb.lua\n",
                                   std::filesystem::perms(0644)));
  ASSERT_TRUE(basis::DateiErsetzen(quelle.Pfad() / "Ab" / "Bilder" / "x.txt", "x",
                                   std::filesystem::perms(0644)));
  auto katalog = Katalog::Laden(quelle.Pfad());
  ASSERT_TRUE(katalog) << katalog.error().Text();
  ASSERT_EQ(katalog->Liste().size(), 1u);
  // 1.9 becomes 1.10, so the raise is numeric and not lexical.
  EXPECT_EQ(*katalog->NeueFassung("Ab"), "1.10");
  EXPECT_FALSE(katalog->NeueFassung("Fremd"));
  auto zip = katalog->Zip("Ab");
  ASSERT_TRUE(zip) << zip.error().Text();

  wow::Installation inst;
  // Wurzel and AddOns are the same folder, so the package lands directly under spiel.Pfad().
  inst.Wurzel = inst.AddOns = basis::Utf8(spiel.Pfad());
  ASSERT_TRUE(inst.EinspielenPaket("Ab", *zip));
  // The disk copy still says 1.9, so a reading of 1.10 proves that Zip rewrote the table of
  // contents.
  EXPECT_EQ(inst.LesenPaket("Ab").fassung, "1.10");
  EXPECT_EQ(*basis::DateiLesen(spiel.Pfad() / "Ab" / "Bilder" / "x.txt"), "x");
  EXPECT_FALSE(katalog->Zip("Fremd"));
}

}  // namespace
}  // namespace probeseite
