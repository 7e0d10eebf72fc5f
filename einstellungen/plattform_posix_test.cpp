/*
 * Checks two POSIX behaviours of the settings store. Saving a key leaves the settings file and the
 * key file owner-only, with the folder fully open to its owner. Without XDG_CONFIG_HOME, the
 * settings path lands under $HOME/.config.
 */
#include <gtest/gtest.h>

#include "einstellungen/speicher.h"
#include "testhilfe/umgebung.h"

namespace einstellungen {
namespace {

namespace fs = std::filesystem;

TEST(EinstellungenPosix, NurDerBenutzerDarfLesen) {
  testhilfe::KonfigOrdner konfig;
  Werte w;
  w.Schluessel = "x";
  ASSERT_TRUE(Sichern(w));
  auto rechte = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  EXPECT_EQ(rechte(konfig.Pfad() / "DIDODa" / "einstellungen.json"), fs::perms(0600));
  EXPECT_EQ(rechte(konfig.Pfad() / "DIDODa" / "schluessel.bin"), fs::perms(0600));
  EXPECT_EQ(rechte(konfig.Pfad() / "DIDODa") & fs::perms(0700), fs::perms(0700));
}

TEST(EinstellungenPosix, OhneXdgUnterHome) {
  testhilfe::Ordner heim;
  // An empty value falls back to HOME, since konfigurationsOrdner accepts only an absolute XDG
  // path.
  testhilfe::UmgebungSetzen("XDG_CONFIG_HOME", "");
  std::string altesHeim = std::getenv("HOME") ? std::getenv("HOME") : "";
  testhilfe::UmgebungSetzen("HOME", heim.Pfad().string());
  auto pfad = datei();
  // HOME is restored before asserting, because a failed ASSERT returns at once and would otherwise
  // leave HOME pointing at the temporary folder.
  testhilfe::UmgebungSetzen("HOME", altesHeim);
  ASSERT_TRUE(pfad);
  EXPECT_EQ(*pfad, heim.Pfad() / ".config" / "DIDODa" / "einstellungen.json");
}

}  // namespace
}  // namespace einstellungen
