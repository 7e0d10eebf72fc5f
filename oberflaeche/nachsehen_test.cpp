/*
 * Tests the watcher's look against a local guild site: each test offers a catalogue with
 * KatalogAnbieten, places packages on disk with vorhanden, builds the App with anlegen and calls
 * nachsehen directly. Each then checks the returned texts, the versions left on disk and the
 * requests the site received. The fixture's members are built in declaration order, so the game
 * folder exists before both installations are read from it, and werte is set from retail before
 * any test runs. anlegen must follow every change to werte, because the App is built from werte at
 * that moment.
 */
#include "oberflaeche/nachsehen.h"

#include <gtest/gtest.h>

#include "basis/datei.h"
#include "testhilfe/baum.h"
#include "testhilfe/gildenseite.h"
#include "testhilfe/katalog.h"
#include "testhilfe/ordner.h"
#include "testhilfe/spielordner.h"
#include "testhilfe/umgebung.h"
#include "wow/addon.h"

namespace oberflaeche {
namespace {

namespace fs = std::filesystem;
using testhilfe::KatalogAnbieten;
using testhilfe::SeitenAntwort;

// Every message that reports an install ends with this sentence.
const std::string kReload = " Wenn WoW läuft, tippe /reload.";

// Settings with only the chosen AddOns folder set; all other fields keep their defaults.
einstellungen::Werte gewaehlt(const std::string& addOns) {
  einstellungen::Werte werte;
  werte.AddOns = addOns;
  return werte;
}

// An App (not started: the look needs no server) with a chosen retail installation and a
// classic one, real game folders and the fake guild site.
class Nachsehen : public ::testing::Test {
 protected:
  testhilfe::KonfigOrdner konfig;
  testhilfe::Ordner ordner;
  testhilfe::Gildenseite seite;
  fs::path spiel =
      testhilfe::SpielAnlegen(ordner.Pfad() / "World of Warcraft", {"_retail_", "_classic_"});
  wow::Installation retail = testhilfe::GetippteInstallation(spiel, "_retail_");
  wow::Installation classic = testhilfe::GetippteInstallation(spiel, "_classic_");
  // Retail is the chosen installation unless a test replaces werte before calling anlegen.
  einstellungen::Werte werte = gewaehlt(retail.AddOns);
  std::unique_ptr<App> app;

  // An empty adresse means the fixture's own guild site; a test passes another one to aim at a
  // closed site. installationen is filled as though the page had already asked for the status,
  // since nachsehen treats an absent list as nothing chosen.
  void anlegen(const std::string& adresse = "") {
    app = std::make_unique<App>("0.22.1", quelle::Neu(adresse.empty() ? seite.Adresse() : adresse),
                                werte);
    app->installationen = std::vector{retail, classic};
  }
  // Makes a package count as present at version fassung by writing only its .toc below the
  // installation's AddOns folder.
  static void vorhanden(const wow::Installation& installation, const std::string& ordner,
                        const std::string& fassung) {
    testhilfe::TocSchreiben(basis::PfadAusUtf8(installation.AddOns) / ordner / (ordner + ".toc"),
                            fassung);
  }
  // "<fehlt>" keeps a missing package apart from one installed with an empty version, as Aktuell
  // is.
  static std::string fassung(const wow::Installation& installation, const std::string& ordner) {
    auto stand = installation.LesenPaket(ordner);
    return stand.installiert ? stand.fassung : "<fehlt>";
  }
  // Counts only package downloads, the requests below /z/; catalogue requests are not counted.
  int downloads() const {
    int anzahl = 0;
    for (const auto& anfrage : seite.Anfragen()) anzahl += anfrage.pfad.starts_with("/z/");
    return anzahl;
  }
};

// Neither empty settings nor a chosen folder that matches no known installation lets the look go
// to the site; zuletzt still holds a five-character HH:MM time.
TEST_F(Nachsehen, OhneGewaehltenOrdnerKeinNetz) {
  KatalogAnbieten(seite, {{.ordner = "DIDODa", .aktuell = "1.0", .pflicht = true}});
  // anderswo lies in the test folder but is neither installation's AddOns folder.
  const einstellungen::Werte faelle[] = {{}, gewaehlt(basis::Utf8(ordner.Pfad() / "anderswo"))};
  for (const auto& fall : faelle) {
    werte = fall;
    anlegen();
    auto gesehen = nachsehen(*app);
    EXPECT_EQ(gesehen.meldung, "Noch kein Spielordner gewählt.");
    EXPECT_EQ(gesehen.fehler, "");
    EXPECT_EQ(gesehen.zuletzt.size(), 5u);
    EXPECT_EQ(gesehen.zuletzt[2], ':');
  }
  // Nor before the page asked for the status: the list is still absent.
  werte = gewaehlt(retail.AddOns);
  anlegen();
  // An absent installation list gives the same message, and the site received no request at all.
  app->installationen.reset();
  EXPECT_EQ(nachsehen(*app).meldung, "Noch kein Spielordner gewählt.");
  EXPECT_TRUE(seite.Anfragen().empty());
}

// Traced per package: Pflicht is mandatory and missing in the chosen retail installation, so it is
// installed there but not into classic; Beide exists only in classic at 1.2 and is updated there,
// but being optional is not added to retail; Weg is listed in Entfernt and stays at 1.0; Klassik
// is classic-only and classic is not chosen; Aktuell is current in both; Kaputt's download answers
// 404; Ohne, with no branches given, is left at 1.0 in classic.
TEST_F(Nachsehen, DurchgangJeInstallation) {
  KatalogAnbieten(
      seite,
      {
          {.ordner = "Pflicht", .aktuell = "1.3", .pflicht = true, .spiele = {"retail", "classic"}},
          {.ordner = "Beide", .aktuell = "1.3", .spiele = {"classic", "retail"}},
          {.ordner = "Weg", .aktuell = "2.0", .pflicht = true},
          {.ordner = "Klassik", .aktuell = "1.0", .pflicht = true, .spiele = {"classic"}},
          {.ordner = "Aktuell", .aktuell = "", .spiele = {"retail", "classic"}},
          {.ordner = "Kaputt", .aktuell = "5", .pflicht = true},
          {.ordner = "Ohne", .aktuell = "3.0"},
      });
  seite.Setzen(testhilfe::ZipPfad("Kaputt"), SeitenAntwort::Json(404, "weg"));
  vorhanden(classic, "Beide", "1.2");
  vorhanden(retail, "Weg", "1.0");
  vorhanden(classic, "Aktuell", "");
  vorhanden(retail, "Aktuell", "");
  vorhanden(classic, "Ohne", "1.0");
  werte.Entfernt = {"Weg"};
  anlegen();

  auto gesehen = nachsehen(*app);
  EXPECT_EQ(gesehen.meldung,
            "Pflicht Addon 1.3, Beide Addon von 1.2 auf 1.3 in _classic_ eingespielt." + kReload);
  EXPECT_EQ(gesehen.fehler, "Kaputt Addon: ließ sich nicht einspielen.");
  EXPECT_EQ(fassung(retail, "Pflicht"), "1.3");
  EXPECT_EQ(fassung(classic, "Pflicht"), "<fehlt>");
  EXPECT_EQ(fassung(classic, "Beide"), "1.3");
  EXPECT_EQ(fassung(retail, "Beide"), "<fehlt>");
  EXPECT_EQ(fassung(retail, "Weg"), "1.0");
  EXPECT_EQ(fassung(retail, "Klassik"), "<fehlt>");
  EXPECT_EQ(fassung(classic, "Ohne"), "1.0");
  // Downloads only for what was installed or tried: Pflicht, Beide, Kaputt.
  EXPECT_EQ(downloads(), 3);
  {
    // The look leaves the settings as they were and records the offer for all seven catalogue
    // folders, skipped ones included.
    std::scoped_lock sperre(app->mu);
    EXPECT_EQ(app->werte, werte);
    EXPECT_EQ(app->angebot.size(), 7u);
  }
  // Nor was a settings file written.
  EXPECT_FALSE(fs::exists(konfig.Pfad() / "DIDODa" / "einstellungen.json"));

  // A second look finds everything current but the broken package.
  gesehen = nachsehen(*app);
  // With nothing installed but a failure reported, meldung stays empty instead of saying all is
  // current.
  EXPECT_EQ(gesehen.meldung, "");
  EXPECT_EQ(gesehen.fehler, "Kaputt Addon: ließ sich nicht einspielen.");
}

// Maps each catalogue outcome to the page's texts: no connection and a 500 are errors, a 404 or an
// empty list mean nothing is offered, and a non-empty list with nothing to do means all is
// current.
TEST_F(Nachsehen, StatusTexteNachKatalog) {
  std::string weg;
  {
    // A site started and destroyed at once leaves an address no one listens on.
    testhilfe::Gildenseite vorbei;
    weg = vorbei.Adresse();
  }
  struct Fall {
    std::string adresse;
    SeitenAntwort katalog;
    std::string meldung, fehler;
  };
  const Fall faelle[] = {
      {weg, {}, "", "Die Gildenseite war nicht erreichbar."},
      {"", SeitenAntwort::Json(500, "<html></html>"), "", "Die Gildenseite war nicht erreichbar."},
      {"", SeitenAntwort::Json(404, "nichts"), "Die Gildenseite bietet gerade nichts an.", ""},
      {"", SeitenAntwort::Json(200, R"({"pakete":[]})"), "Die Gildenseite bietet gerade nichts an.",
       ""},
      {"", SeitenAntwort::Json(200, R"({"pakete":[{"ordner":"X","aktuell":"1"}]})"),
       "Alles ist aktuell.", ""},
  };
  for (const auto& fall : faelle) {
    seite.Setzen("/api/pakete", fall.katalog);
    // Each round builds a fresh App; adresse is empty except in the unreachable case.
    anlegen(fall.adresse);
    auto gesehen = nachsehen(*app);
    // Each expectation prints the other expected text on failure, to show which case failed.
    EXPECT_EQ(gesehen.meldung, fall.meldung) << fall.fehler;
    EXPECT_EQ(gesehen.fehler, fall.fehler) << fall.meldung;
  }
}

// Catalogue folder names that climb out of AddOns are refused before any download, both reported
// in catalogue order.
TEST_F(Nachsehen, FremderOrdnerNameWirdNieZumPfad) {
  vorhanden(retail, "../Fremd", "1");  // Interface/Fremd.toc, reached only through ".."
  KatalogAnbieten(seite, {{.ordner = "../Fremd", .aktuell = "2", .pflicht = true},
                          {.ordner = "..", .aktuell = "2", .pflicht = true}});
  anlegen();
  // Baum snapshots the game folder's parent, so a write beside or above AddOns would also show as
  // a difference.
  auto vorher = testhilfe::Baum(spiel.parent_path());
  auto gesehen = nachsehen(*app);
  EXPECT_EQ(gesehen.fehler, "../Fremd Addon, .. Addon: ließ sich nicht einspielen.");
  EXPECT_EQ(testhilfe::Baum(spiel.parent_path()), vorher);
  EXPECT_EQ(downloads(), 0);
}

}  // namespace
}  // namespace oberflaeche
