/*
 * Tests the package endpoints over HTTP: the fixture starts a real App server against a local
 * guild site, and helpers send GET and JSON POST requests to /api/pakete, /api/einspielen and
 * /api/entfernen. Each test offers a catalogue, prepares folders on disk, calls the endpoints and
 * checks the JSON replies, the versions on disk through ganzeFassung, leftover swap folders
 * through resteDa, the in-memory settings and the settings file read back with
 * einstellungen::Laden. The last test runs the watcher's look alongside a page install of the same
 * folder, slowed through wow::testSchrittHaken.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "basis/datei.h"
#include "oberflaeche/app.h"
#include "oberflaeche/nachsehen.h"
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
using nlohmann::json;
using testhilfe::KatalogAnbieten;
using testhilfe::SeitenAntwort;

// Every success message from installing or removing ends with this sentence.
const std::string kReload = " Wenn WoW läuft, tippe /reload.";

// The version of `ordner` on disk, checked to be one whole package as AddonZip builds it.
std::string ganzeFassung(const wow::Installation& installation, const std::string& ordner,
                         int weitere = 0) {
  auto stand = installation.LesenPaket(ordner);
  if (!stand.installiert) return "<fehlt>";
  // Snapshot of the package folder as it is on disk.
  auto erwartet = testhilfe::Baum(stand.ordner);
  testhilfe::Ordner vergleich;
  // An installation with only AddOns set, in an empty folder, receives a freshly built zip of the
  // same version; if its tree differs from the one on disk, the disk holds files of more than one
  // package.
  wow::Installation sauber{"", basis::Utf8(vergleich.Pfad()), ""};
  // weitere must match the count the catalogue was offered with, or a correct install would
  // compare as mixed.
  if (!sauber.EinspielenPaket(ordner, testhilfe::AddonZip(ordner, stand.fassung, weitere))) {
    return "<unlesbar>";
  }
  return testhilfe::Baum(vergleich.Pfad() / ordner) == erwartet ? stand.fassung : "<gemischt>";
}

// Checks for the .neu and .alt folders that installs use beside a package folder; a finished
// install or removal leaves neither.
bool resteDa(const wow::Installation& installation, const std::string& ordner) {
  auto ziel = basis::PfadAusUtf8(installation.AddOns) / ordner;
  // fs::path(ziel) makes a copy, so += appends the suffix to the copy and ziel stays unchanged for
  // the second check.
  return fs::exists(fs::path(ziel) += ".neu") || fs::exists(fs::path(ziel) += ".alt");
}

// A started App with a retail and a classic installation, against the fake guild site, with
// the settings file in a folder of its own.
class Paketendpunkte : public ::testing::Test {
 protected:
  testhilfe::KonfigOrdner konfig;
  testhilfe::Ordner ordner;
  testhilfe::Gildenseite seite;
  fs::path spiel =
      testhilfe::SpielAnlegen(ordner.Pfad() / "World of Warcraft", {"_retail_", "_classic_"});
  wow::Installation retail = testhilfe::GetippteInstallation(spiel, "_retail_");
  wow::Installation classic = testhilfe::GetippteInstallation(spiel, "_classic_");
  std::unique_ptr<App> app;
  std::unique_ptr<httplib::Client> client;

  // Every test starts against the fixture's site with empty settings; starten may be called again
  // with other settings or another address.
  void SetUp() override { starten(seite.Adresse()); }

  // The old client is dropped before the App it talks to is replaced. value() throws if Starten
  // gave no address, ending the test at once.
  void starten(const std::string& adresse, einstellungen::Werte werte = {}) {
    client.reset();
    app = std::make_unique<App>("0.22.1", quelle::Neu(adresse), std::move(werte));
    app->installationen = std::vector{retail, classic};
    auto seitenAdresse = app->Starten().value();
    client = std::make_unique<httplib::Client>(seitenAdresse);
    client->set_read_timeout(60);
  }

  // Expects status 200 and a body ending in "}\n"; when no reply came at all it returns null JSON
  // after recording the failure.
  json holen(const std::string& pfad) {
    auto antwort = client->Get(pfad);
    EXPECT_TRUE(antwort);
    if (!antwort) return {};
    EXPECT_EQ(antwort->status, 200);
    EXPECT_TRUE(antwort->body.ends_with("}\n")) << antwort->body;
    return json::parse(antwort->body);
  }
  // Refusals also arrive with status 200 and a fehler field, so 200 is expected even for rejected
  // requests.
  json senden(const std::string& pfad, const std::string& koerper) {
    auto antwort = client->Post(pfad, koerper, "application/json");
    EXPECT_TRUE(antwort);
    if (!antwort) return {};
    EXPECT_EQ(antwort->status, 200);
    return json::parse(antwort->body);
  }
  // installation is a position in the App's installation list: 0 is retail, 1 is classic.
  json einspielen(int installation, const std::string& ordner) {
    return senden("/api/einspielen",
                  json{{"installation", installation}, {"ordner", ordner}}.dump());
  }
  json entfernen(int installation, const std::string& ordner) {
    return senden("/api/entfernen",
                  json{{"installation", installation}, {"ordner", ordner}}.dump());
  }
  std::vector<std::string> ordnerDerListe(const std::string& pfad) {
    std::vector<std::string> liste;
    for (const auto& eintrag : holen(pfad).at("pakete")) liste.push_back(eintrag.at("ordner"));
    return liste;
  }
  // Reads the settings under the App's lock, since endpoints change them from server threads.
  einstellungen::Werte werte() {
    std::scoped_lock sperre(app->mu);
    return app->werte;
  }
};

// Listing for position 0 (retail) drops the classic-only Nurklassik, gives DIDODa the installed
// 1.2 from its .toc and marks Ohne entfernt because the settings list it. groesse in the first
// entry is the size of the zip built for 1.3.
TEST_F(Paketendpunkte, ListeNachZweigMitInstalliertemStand) {
  KatalogAnbieten(seite, {{.ordner = "DIDODa",
                           .aktuell = "1.3",
                           .pflicht = true,
                           .spiele = {"retail", "classic"},
                           .neuHtml = "<p>Neu & besser</p>"},
                          {.ordner = "Nurklassik", .aktuell = "2.0", .spiele = {"classic"}},
                          {.ordner = "Ohne", .aktuell = "1.0"}});
  testhilfe::TocSchreiben(basis::PfadAusUtf8(retail.AddOns) / "DIDODa" / "DIDODa.toc", "1.2");
  einstellungen::Werte werte;
  werte.Entfernt = {"Ohne"};
  starten(seite.Adresse(), werte);

  auto liste = holen("/api/pakete?installation=0").at("pakete");
  ASSERT_EQ(liste.size(), 2u);
  EXPECT_EQ(liste[0], json::parse(R"({"ordner":"DIDODa","name":"DIDODa Addon",
      "satz":"Macht DIDODa.","aktuell":"1.3","pflicht":true,
      "seite":"https://gilde.example/DIDODa",
      "neu":{"version":"1.3","html":"<p>Neu & besser</p>"},
      "entfernt":false,"installiert":true,"fassung":"1.2",
      "groesse":)" + std::to_string(testhilfe::AddonZip("DIDODa", "1.3").size()) +
                                  "}"));
  EXPECT_EQ(liste[1].at("ordner"), "Ohne");
  EXPECT_EQ(liste[1].at("neu"), nullptr);
  EXPECT_EQ(liste[1].at("entfernt"), true);
  EXPECT_EQ(liste[1].at("installiert"), false);
  EXPECT_EQ(liste[1].at("fassung"), "");

  struct Fall {
    std::string abfrage;
    std::vector<std::string> ordner;
    bool mitStand;
  };
  // No parameter or one that does not parse ("x") behaves as position 0, and "+1" reads as 1.
  // Positions 2 and -1 lie outside the list, so the whole catalogue comes back without installiert
  // or fassung.
  const Fall faelle[] = {
      {"", {"DIDODa", "Ohne"}, true},
      {"?installation=1", {"DIDODa", "Nurklassik"}, true},
      {"?installation=+1", {"DIDODa", "Nurklassik"}, true},
      {"?installation=x", {"DIDODa", "Ohne"}, true},
      {"?installation=2", {"DIDODa", "Nurklassik", "Ohne"}, false},
      {"?installation=-1", {"DIDODa", "Nurklassik", "Ohne"}, false},
  };
  for (const auto& fall : faelle) {
    auto antwort = holen("/api/pakete" + fall.abfrage);
    EXPECT_FALSE(antwort.contains("fehler")) << fall.abfrage;
    std::vector<std::string> gefunden;
    for (const auto& eintrag : antwort.at("pakete")) {
      gefunden.push_back(eintrag.at("ordner"));
      EXPECT_EQ(eintrag.contains("installiert"), fall.mitStand) << fall.abfrage;
      EXPECT_EQ(eintrag.contains("fassung"), fall.mitStand) << fall.abfrage;
    }
    EXPECT_EQ(gefunden, fall.ordner) << fall.abfrage;
  }
  // Each list call records the folder-to-name map of the whole catalogue in angebot, folders
  // filtered out for the installation included.
  std::scoped_lock sperre(app->mu);
  EXPECT_EQ(app->angebot, (std::map<std::string, std::string>{{"DIDODa", "DIDODa Addon"},
                                                              {"Nurklassik", "Nurklassik Addon"},
                                                              {"Ohne", "Ohne Addon"}}));
}

// A 404 or an empty list gives an empty list without an error; a 500 adds the error text. Raw
// bodies are compared, so key order and the trailing newline count.
TEST_F(Paketendpunkte, ListeWennDieSeiteNichtLiefert) {
  struct Fall {
    SeitenAntwort katalog;
    std::string erwartet;
  };
  const Fall faelle[] = {
      {SeitenAntwort::Json(404, "404 page not found"), R"({"pakete":[]})"},
      {SeitenAntwort::Json(200, R"({"pakete":[]})"), R"({"pakete":[]})"},
      {SeitenAntwort::Json(500, "<html>kaputt</html>"),
       R"({"fehler":"die Seite antwortete mit 500","pakete":[]})"},
  };
  for (const auto& fall : faelle) {
    seite.Setzen("/api/pakete", fall.katalog);
    auto antwort = client->Get("/api/pakete");
    ASSERT_TRUE(antwort);
    EXPECT_EQ(antwort->body, fall.erwartet + "\n");
  }
}

// First install, an update with its from-to message, and a repeat at the same version; each
// successful install makes its installation the chosen one, in memory and in the settings file.
TEST_F(Paketendpunkte, EinspielenAktualisierenUndGleicheFassung) {
  KatalogAnbieten(seite, {{.ordner = "DIDODa", .aktuell = "1.0", .spiele = {"retail", "classic"}}});
  EXPECT_EQ(einspielen(0, "DIDODa"),
            json({{"meldung", "DIDODa Addon 1.0 ist eingespielt." + kReload}}));
  EXPECT_EQ(ganzeFassung(retail, "DIDODa"), "1.0");
  EXPECT_EQ(werte().AddOns, retail.AddOns);
  EXPECT_EQ(einstellungen::Laden().AddOns, retail.AddOns);

  KatalogAnbieten(seite, {{.ordner = "DIDODa", .aktuell = "1.1", .spiele = {"retail", "classic"}}});
  EXPECT_EQ(einspielen(0, "DIDODa"),
            json({{"meldung", "DIDODa Addon von 1.0 auf 1.1 aktualisiert." + kReload}}));
  // Same version again: the version before and after match, so the plain install message is given.
  EXPECT_EQ(einspielen(0, "DIDODa"),
            json({{"meldung", "DIDODa Addon 1.1 ist eingespielt." + kReload}}));
  EXPECT_EQ(ganzeFassung(retail, "DIDODa"), "1.1");
  EXPECT_FALSE(resteDa(retail, "DIDODa"));

  // Installing into the other installation makes it the chosen one.
  EXPECT_EQ(einspielen(1, "DIDODa"),
            json({{"meldung", "DIDODa Addon 1.1 ist eingespielt." + kReload}}));
  EXPECT_EQ(ganzeFassung(classic, "DIDODa"), "1.1");
  EXPECT_EQ(einstellungen::Laden().AddOns, classic.AddOns);
}

// Every refusal leaves the game tree and the chosen folder as they were. A body without
// installation means position 0; a string or fractional position is unreadable; folder names are
// matched case-sensitively; the branch is checked before the name, and the name before any
// download.
TEST_F(Paketendpunkte, EinspielenAbgelehntOhneFolgen) {
  KatalogAnbieten(seite, {{.ordner = "DIDODa", .aktuell = "1.0"},
                          {.ordner = "Nurklassik", .aktuell = "2.0", .spiele = {"classic"}},
                          {.ordner = "../Fremd", .aktuell = "6.6"},
                          {.ordner = "Kaputt", .aktuell = "1.0"},
                          {.ordner = "Weg", .aktuell = "1.0"}});
  // Kaputt serves 300 bytes that are no zip, so it fails when opened; Weg's download answers 404.
  seite.Setzen(testhilfe::ZipPfad("Kaputt"), SeitenAntwort::Json(200, std::string(300, 'k')));
  seite.Setzen(testhilfe::ZipPfad("Weg"), SeitenAntwort::Json(404, "weg"));
  testhilfe::TocSchreiben(basis::PfadAusUtf8(retail.AddOns) / "DIDODa" / "DIDODa.toc", "0.9");
  auto vorher = testhilfe::Baum(spiel.parent_path());

  struct Fall {
    std::string koerper, fehler;
  };
  const Fall faelle[] = {
      {"", "Die Anfrage war nicht lesbar."},
      {"[1]", "Die Anfrage war nicht lesbar."},
      {R"({"installation":"0","ordner":"DIDODa"})", "Die Anfrage war nicht lesbar."},
      {R"({"installation":0.5,"ordner":"DIDODa"})", "Die Anfrage war nicht lesbar."},
      {R"({"installation":2,"ordner":"DIDODa"})", "Diese Installation gibt es nicht."},
      {R"({"installation":-1,"ordner":"DIDODa"})", "Diese Installation gibt es nicht."},
      {R"({"ordner":"Fehlt"})", "Dieses Addon bietet die Seite nicht an."},
      {R"({"ordner":"didoda"})", "Dieses Addon bietet die Seite nicht an."},
      {R"({"ordner":"Nurklassik"})", "Nurklassik Addon läuft in diesem Spiel nicht."},
      {R"({"installation":1,"ordner":"DIDODa"})", "DIDODa Addon läuft in diesem Spiel nicht."},
      {R"({"ordner":"../Fremd"})", R"("../Fremd" ist kein Addon-Ordner)"},
      {R"({"ordner":"Weg"})", "die Seite antwortete mit 404"},
  };
  for (const auto& fall : faelle) {
    EXPECT_EQ(senden("/api/einspielen", fall.koerper), json({{"fehler", fall.fehler}}))
        << fall.koerper;
  }
  auto kaputt = einspielen(0, "Kaputt");
  EXPECT_TRUE(
      kaputt.at("fehler").get<std::string>().starts_with("das Paket ließ sich nicht öffnen: "))
      << kaputt;

  // The failed opening of Kaputt left nothing behind either.
  EXPECT_EQ(testhilfe::Baum(spiel.parent_path()), vorher);
  EXPECT_EQ(werte().AddOns, "");
  // The name check comes before the download, so the zip of ../Fremd was never requested.
  for (const auto& anfrage : seite.Anfragen()) {
    EXPECT_NE(anfrage.pfad, testhilfe::ZipPfad("../Fremd")) << "nie geladen";
  }
}

// Removal deletes the site's folder and a leftover DIDODa.alt, keeps the player's own Eigenes and
// records DIDODa in Entfernt, in memory and in the file; installing it again clears that entry.
TEST_F(Paketendpunkte, EntfernenUndWiederEinspielen) {
  KatalogAnbieten(seite, {{.ordner = "DIDODa", .aktuell = "1.0"}});
  ASSERT_TRUE(einspielen(0, "DIDODa").contains("meldung"));
  auto addOns = basis::PfadAusUtf8(retail.AddOns);
  testhilfe::TocSchreiben(addOns / "Eigenes" / "Eigenes.toc", "1");
  // A leftover swap folder that removal must clear as well.
  fs::create_directories(addOns / "DIDODa.alt");

  EXPECT_EQ(entfernen(0, "DIDODa"),
            json({{"meldung", "DIDODa Addon ist aus " + retail.AddOns +
                                  " entfernt. Was im Spielstand liegt, bleibt. Von selbst kommt "
                                  "es nicht zurück; einspielen geht jederzeit wieder." +
                                  kReload}}));
  EXPECT_FALSE(fs::exists(addOns / "DIDODa"));
  EXPECT_FALSE(resteDa(retail, "DIDODa"));
  EXPECT_EQ(werte().Entfernt, std::vector<std::string>{"DIDODa"});
  EXPECT_EQ(einstellungen::Laden().Entfernt, std::vector<std::string>{"DIDODa"});
  EXPECT_EQ(einstellungen::Laden().AddOns, retail.AddOns);
  EXPECT_EQ(holen("/api/pakete").at("pakete")[0].at("entfernt"), true);

  struct Fall {
    std::string koerper, fehler;
  };
  // A second removal of DIDODa fails because it is no longer installed; Eigenes was never offered
  // by the site, so it is refused and stays on disk.
  const Fall faelle[] = {
      {"", "Die Anfrage war nicht lesbar."},
      {R"({"installation":5,"ordner":"DIDODa"})", "Diese Installation gibt es nicht."},
      {R"({"ordner":"DIDODa"})", "DIDODa ist in " + retail.AddOns + " nicht installiert"},
      {R"({"ordner":"Eigenes"})",
       "Dieses Addon bietet die Seite nicht an; entfernt wird nur, was von ihr kam."},
  };
  for (const auto& fall : faelle) {
    EXPECT_EQ(senden("/api/entfernen", fall.koerper), json({{"fehler", fall.fehler}}))
        << fall.koerper;
  }
  EXPECT_TRUE(fs::exists(addOns / "Eigenes" / "Eigenes.toc"));

  ASSERT_TRUE(einspielen(0, "DIDODa").contains("meldung"));
  EXPECT_EQ(holen("/api/pakete").at("pakete")[0].at("entfernt"), false);
  EXPECT_EQ(einstellungen::Laden().Entfernt, std::vector<std::string>{});

  // Once offered in this run, a folder can be removed after the site stopped offering it.
  seite.Setzen("/api/pakete", SeitenAntwort::Json(404, "nichts"));
  // entfernen finds DIDODa in angebot from the earlier list call and needs no answer from the 404
  // catalogue.
  EXPECT_TRUE(entfernen(0, "DIDODa").contains("meldung"));
  EXPECT_FALSE(fs::exists(addOns / "DIDODa"));
}

// With the site unreachable, listing and installing report the connection error; DIDODa cannot be
// removed because it was never offered in this run, while ClassCodex is removed by its fixed name
// and recorded in Entfernt.
TEST_F(Paketendpunkte, UnerreichbareSeite) {
  testhilfe::Ordner leer;
  testhilfe::TocSchreiben(basis::PfadAusUtf8(retail.AddOns) / "DIDODa" / "DIDODa.toc", "1");
  testhilfe::TocSchreiben(basis::PfadAusUtf8(retail.AddOns) / "ClassCodex" / "ClassCodex.toc", "1");
  std::string adresse;
  {
    // Started and destroyed at once, to leave an address no one listens on.
    testhilfe::Gildenseite weg;
    adresse = weg.Adresse();
  }
  starten(adresse);

  auto liste = holen("/api/pakete");
  EXPECT_TRUE(liste.at("fehler").get<std::string>().starts_with("die Seite war nicht erreichbar: "))
      << liste;
  EXPECT_EQ(liste.at("pakete"), json::array());
  auto eingespielt = einspielen(0, "DIDODa");
  EXPECT_TRUE(
      eingespielt.at("fehler").get<std::string>().starts_with("die Seite war nicht erreichbar: "))
      << eingespielt;
  EXPECT_EQ(
      entfernen(0, "DIDODa"),
      json({{"fehler",
             "Dieses Addon bietet die Seite nicht an; entfernt wird nur, was von ihr kam."}}));
  EXPECT_TRUE(entfernen(0, "ClassCodex").contains("meldung"));
  EXPECT_EQ(einstellungen::Laden().Entfernt, std::vector<std::string>{"ClassCodex"});
  EXPECT_TRUE(fs::exists(basis::PfadAusUtf8(retail.AddOns) / "DIDODa" / "DIDODa.toc"));
}

// ../Fremd is listed as not installed although Interface/Fremd exists, and both install and
// removal refuse it with the name check's error.
TEST_F(Paketendpunkte, FremderOrdnerNameWirdNieZumPfad) {
  // Without the check, "../Fremd" would name Interface/Fremd beside AddOns.
  auto interface = basis::PfadAusUtf8(retail.AddOns).parent_path();
  testhilfe::TocSchreiben(interface / "Fremd" / "Fremd.toc", "9");
  // A folder and a .toc both sit beside AddOns, so a lookup reaching through ".." would find a
  // version.
  testhilfe::TocSchreiben(interface / "Fremd.toc", "9");
  KatalogAnbieten(seite, {{.ordner = "../Fremd", .aktuell = "6.6", .pflicht = true}});
  auto vorher = testhilfe::Baum(spiel.parent_path());

  auto liste = holen("/api/pakete").at("pakete");
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].at("installiert"), false);
  EXPECT_EQ(liste[0].at("fassung"), "");
  EXPECT_EQ(einspielen(0, "../Fremd"), json({{"fehler", R"("../Fremd" ist kein Addon-Ordner)"}}));
  EXPECT_EQ(entfernen(0, "../Fremd"), json({{"fehler", R"("../Fremd" ist kein Addon-Ordner)"}}));
  EXPECT_EQ(testhilfe::Baum(spiel.parent_path()), vorher);
}

// Slows every install down between unpacking and the swap, so two that are not kept apart
// would surely meet in the same ".neu" folder.
void langsam(std::string_view schritt) {
  // Only the step reported as entpackt waits, holding each unpacked folder in place while the
  // other install runs.
  if (schritt == "entpackt") std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The look and the page both update DIDODa from 1.0 to 2.0 at the same time; both must succeed and
// leave one whole 2.0 package with no swap folders left. kWeitere goes both to the catalogue and
// to ganzeFassung so the reference zip matches the served one.
TEST_F(Paketendpunkte, SeiteUndWaechterSpielenGleichzeitigEin) {
  constexpr int kWeitere = 200;
  testhilfe::TocSchreiben(basis::PfadAusUtf8(retail.AddOns) / "DIDODa" / "DIDODa.toc", "1.0");
  KatalogAnbieten(seite, {{.ordner = "DIDODa", .aktuell = "2.0"}}, kWeitere);
  einstellungen::Werte werte;
  werte.AddOns = retail.AddOns;
  // Without a chosen folder the look would stop at once with its message.
  starten(seite.Adresse(), werte);

  // The hook is process-wide; it is reset to nullptr once both installs have finished.
  wow::testSchrittHaken = langsam;
  // std::launch::async runs the look on its own thread while the page request is in flight.
  auto blick = std::async(std::launch::async, [&] { return nachsehen(*app); });
  auto seitenAntwort = einspielen(0, "DIDODa");
  auto gesehen = blick.get();
  wow::testSchrittHaken = nullptr;

  EXPECT_TRUE(seitenAntwort.contains("meldung")) << seitenAntwort;
  EXPECT_EQ(gesehen.fehler, "");
  EXPECT_NE(gesehen.meldung, "");
  EXPECT_EQ(ganzeFassung(retail, "DIDODa", kWeitere), "2.0");
  EXPECT_FALSE(resteDa(retail, "DIDODa"));
}

}  // namespace
}  // namespace oberflaeche
