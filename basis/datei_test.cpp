/*
 * Tests of the portable file functions in a temporary folder, with umlauts in names so the UTF-8
 * path conversion takes part.
 */
#include "basis/datei.h"

#include <gtest/gtest.h>

#include "testhilfe/ordner.h"

namespace basis {
namespace {

namespace fs = std::filesystem;

TEST(Datei, ErsetzenSchreibtGanzUndLaesstKeinNeuZurueck) {
  testhilfe::Ordner ordner;
  auto ziel = ordner.Pfad() / PfadAusUtf8("Spiele für Jürgen.json");
  ASSERT_TRUE(DateiErsetzen(ziel, "alt", fs::perms(0600)));
  // The second, longer content must replace the first whole, and no ".neu" file may stay behind.
  ASSERT_TRUE(DateiErsetzen(ziel, "neu und länger", fs::perms(0600)));
  EXPECT_EQ(DateiLesen(ziel).value(), "neu und länger");
  EXPECT_FALSE(fs::exists(fs::path(ziel) += ".neu"));
}

TEST(Datei, FehlgeschlagenesUmbenennenRaeumtNeuAuf) {
  testhilfe::Ordner ordner;
  auto ziel = ordner.Pfad() / "ordner";
  // The target is a directory with a child, so writing "ordner.neu" succeeds but renaming it over
  // the target fails and must remove it again.
  fs::create_directories(ziel / "voll");
  auto ergebnis = DateiErsetzen(ziel, "x", fs::perms(0644));
  ASSERT_FALSE(ergebnis);
  EXPECT_NE(ergebnis.error().Text().find("rename"), std::string::npos);
  EXPECT_FALSE(fs::exists(fs::path(ziel) += ".neu"));
}

TEST(Datei, LesenEinerFehlendenDateiNenntDenPfad) {
  testhilfe::Ordner ordner;
  auto ergebnis = DateiLesen(ordner.Pfad() / "fehlt");
  ASSERT_FALSE(ergebnis);
  EXPECT_NE(ergebnis.error().Text().find("fehlt"), std::string::npos);
}

TEST(Datei, Utf8Pfade) {
  auto pfad = PfadAusUtf8("Spiele für Jürgen/AddOns");
  EXPECT_EQ(Utf8(pfad), "Spiele für Jürgen/AddOns");
  // filename() must split the converted path at the slash.
  EXPECT_EQ(Utf8(pfad.filename()), "AddOns");
}

}  // namespace
}  // namespace basis
