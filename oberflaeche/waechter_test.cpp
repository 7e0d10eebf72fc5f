/*
 * Tests the background watcher against a running App whose WachTakt is shortened, so that waits
 * take milliseconds. The tests observe the watcher only through Stand. They clear the status with
 * merken and poll until a look records a Meldung again, which counts as proof that a look ran. The
 * cases cover the interval mapping, the JSON form of the status, and starting and stopping, also
 * from several threads. They also cover an interval change restarting the current wait, and a stop
 * arriving while a look downloads.
 */
#include "oberflaeche/waechter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <regex>

#include "basis/datei.h"
#include "testhilfe/katalog.h"
#include "testhilfe/laufende_app.h"
#include "testhilfe/spielordner.h"

namespace oberflaeche {
namespace {

using namespace std::chrono_literals;
using Karte = basis::json::Karte;
using testhilfe::LaufendeApp;
using Uhr = std::chrono::steady_clock;

// Polls until `bedingung` holds; false when it still does not after ten seconds.
bool warteBis(const std::function<bool()>& bedingung) {
  const auto ende = Uhr::now() + 10s;
  while (!bedingung()) {
    if (Uhr::now() > ende) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A look has recorded its status since the status was last cleared.
bool geschaut(App& app) {
  return !app.wache->Stand().Meldung.empty();
}

// Settings under which the App starts with the watcher off.
einstellungen::Werte wacheAus() {
  einstellungen::Werte werte;
  werte.SelbstAktualisieren = false;
  return werte;
}

TEST(Waechter, MinutenInKraft) {
  constexpr auto kleinste = std::numeric_limits<std::int64_t>::min();
  constexpr auto groesste = std::numeric_limits<std::int64_t>::max();
  // Zero maps to 30. Every other value, down to the int64 extremes, is held to 5..60.
  const std::pair<std::int64_t, std::int64_t> faelle[] = {
      {0, 30}, {3, 5},   {-10, 5}, {kleinste, 5}, {4, 5},         {5, 5},
      {7, 7},  {60, 60}, {61, 60}, {90, 60},      {groesste, 60}, {59, 59},
  };
  for (auto [eingestellt, erwartet] : faelle) {
    EXPECT_EQ(wachMinuten(eingestellt), erwartet) << eingestellt;
  }
}

TEST(Waechter, StatusAlsJson) {
  // Empty texts are left out of the map, not written as empty strings.
  EXPECT_EQ(alsJson({}), Karte({{"an", false}, {"minuten", 0}}));
  EXPECT_EQ(alsJson({true, 7, "09:05", "Alles ist aktuell.", "ClassCodex"}),
            Karte({{"an", true},
                   {"minuten", 7},
                   {"zuletzt", "09:05"},
                   {"meldung", "Alles ist aktuell."},
                   {"fehler", "ClassCodex"}}));
  EXPECT_EQ(alsJson({.An = true, .Minuten = 30, .Fehler = "x"}),
            Karte({{"an", true}, {"minuten", 30}, {"fehler", "x"}}));
}

TEST(Waechter, ErsterBlickNachDerErstenWartezeit) {
  const auto start = Uhr::now();
  // The minute stays a real minute, so no second look comes during the test.
  LaufendeApp l({}, {.ersteWartezeit = 500ms, .minute = 1min});
  // Right after start the watcher is on with the default interval and nothing recorded yet.
  EXPECT_EQ(l.app.wache->Stand(), (Wache{.An = true, .Minuten = 30}));
  ASSERT_TRUE(warteBis([&] { return geschaut(l.app); }));
  EXPECT_GE(Uhr::now() - start, 500ms);
  // Without a chosen installation a look records only that.
  const Karte wache = l.Json("/api/stand")["wache"];
  EXPECT_EQ(wache["an"], true);
  EXPECT_EQ(wache["minuten"], 30);
  EXPECT_EQ(wache["meldung"], "Noch kein Spielordner gewählt.");
  EXPECT_FALSE(wache.contains("fehler"));
  // zuletzt must be HH:MM in 24-hour form.
  EXPECT_TRUE(std::regex_match(wache["zuletzt"].get<std::string>(),
                               std::regex("([01][0-9]|2[0-3]):[0-5][0-9]")))
      << wache;
}

TEST(Waechter, AusInDenEinstellungenBleibtAus) {
  LaufendeApp l(wacheAus(), {.ersteWartezeit = 10ms, .minute = 1ms});
  EXPECT_EQ(l.Json("/api/stand")["wache"], Karte({{"an", false}, {"minuten", 30}}));
  // Long enough for many waits at these settings, had the watcher been running.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(l.app.wache->Stand(), (Wache{.An = false, .Minuten = 30}));
  // The page switches it on.
  EXPECT_EQ(l.Json("/api/wache", R"({"an": true})")["wache"]["an"], true);
  EXPECT_TRUE(warteBis([&] { return geschaut(l.app); }));
}

TEST(Waechter, ZweimalStartenStartetEinenLauf) {
  LaufendeApp l(wacheAus(), {.ersteWartezeit = 200ms, .minute = 1ms});
  waechter& wache = *l.app.wache;
  wache.Starten();
  wache.Starten();
  EXPECT_TRUE(wache.Stand().An);
  // One Anhalten ends everything: a second task would look after its first wait.
  wache.Anhalten();
  // 600 ms is three first waits. A leftover second task would have looked by now and set Meldung.
  std::this_thread::sleep_for(600ms);
  EXPECT_EQ(wache.Stand(), (Wache{.An = false, .Minuten = 30}));
  wache.Anhalten();
  EXPECT_EQ(wache.Stand(), (Wache{.An = false, .Minuten = 30}));
  wache.Starten();
  EXPECT_TRUE(wache.Stand().An);
  EXPECT_TRUE(warteBis([&] { return geschaut(l.app); }));
}

TEST(Waechter, ErsteWartezeitAchtetNichtAufNeu) {
  const auto start = Uhr::now();
  LaufendeApp l({}, {.ersteWartezeit = 600ms, .minute = 1ms});
  // Both signals arrive during the first wait, which ignores them, so the first look still comes
  // after 600 ms.
  l.app.wache->Umstellen();
  l.app.wache->Umstellen();
  ASSERT_TRUE(warteBis([&] { return geschaut(l.app); }));
  EXPECT_GE(Uhr::now() - start, 600ms);
}

TEST(Waechter, NeuStartetDieWartezeitMitDemNeuenAbstand) {
  einstellungen::Werte werte;
  werte.WachMinuten = 5;
  LaufendeApp l(werte, {.ersteWartezeit = 10ms, .minute = 50ms});
  ASSERT_TRUE(warteBis([&] { return geschaut(l.app); }));
  const auto erster = Uhr::now();
  // Clears the status so that the next look can be detected.
  l.app.wache->merken({});
  // 5 "minutes" were 250 ms; 20 are a second, counted from the signal.
  EXPECT_EQ(l.Json("/api/wache", R"({"minuten": 20})")["wache"]["minuten"], 20);
  // The old interval of 250 ms would have ended long before this point. No look yet shows that the
  // wait restarted with 20 minutes of 50 ms.
  std::this_thread::sleep_until(erster + 600ms);
  EXPECT_FALSE(geschaut(l.app));
  ASSERT_TRUE(warteBis([&] { return geschaut(l.app); }));
  EXPECT_GE(Uhr::now() - erster, 1000ms);
}

TEST(Waechter, AnhaltenBeendetDasWarten) {
  einstellungen::Werte werte;
  werte.WachMinuten = 5;
  LaufendeApp l(werte, {.ersteWartezeit = 10ms, .minute = 20ms});
  ASSERT_TRUE(warteBis([&] { return geschaut(l.app); }));
  const Wache letzter = l.app.wache->Stand();
  EXPECT_EQ(l.Json("/api/wache", R"({"an": false})")["wache"]["an"], false);
  std::this_thread::sleep_for(20ms);  // a look that had just begun has recorded by now
  l.app.wache->merken({.Meldung = "gelöscht"});
  // Switching off keeps the last texts, and no look follows, not even after several intervals.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(l.app.wache->Stand(), (Wache{.An = false, .Minuten = 5, .Meldung = "gelöscht"}));
  EXPECT_EQ(letzter.Meldung, "Noch kein Spielordner gewählt.");
}

TEST(Waechter, AnhaltenBrichtEinenLaufendenBlickNichtAb) {
  testhilfe::Gildenseite seite;
  testhilfe::KatalogAnbieten(seite, {{.ordner = "DIDODa", .aktuell = "1.0", .pflicht = true}});
  // The package answers late, so the switch goes off while the look is downloading it.
  auto spaet = testhilfe::SeitenAntwort::Json(200, testhilfe::AddonZip("DIDODa", "1.0"));
  spaet.art = "application/zip";
  spaet.warten = 300ms;
  seite.Setzen(testhilfe::ZipPfad("DIDODa"), spaet);
  // The first look starts after 500 ms, and a 10 s minute keeps any second look out of the test.
  LaufendeApp l({}, {.ersteWartezeit = 500ms, .minute = 10s}, seite.Adresse());
  const auto spiel = testhilfe::SpielAnlegen(l.Heim() / "WoW" / "_retail_");
  const auto addOns = basis::Utf8(spiel / "Interface" / "AddOns");
  ASSERT_EQ(l.Json("/api/ordner", Karte{{"pfad", basis::Utf8(spiel)}}.dump())["addons"], addOns);
  {
    std::lock_guard sperre(l.app.mu);
    // The folder is chosen directly, since typing it does not choose it.
    l.app.werte.AddOns = addOns;
  }
  // Waits until the look has requested the package, which the page answers only after 300 ms, so
  // the stop arrives mid-download.
  ASSERT_TRUE(warteBis([&] {
    for (const auto& anfrage : seite.Anfragen()) {
      if (anfrage.pfad == testhilfe::ZipPfad("DIDODa")) return true;
    }
    return false;
  }));
  EXPECT_EQ(l.Json("/api/wache", R"({"an": false})")["wache"]["an"], false);
  ASSERT_TRUE(warteBis([&] { return geschaut(l.app); }));
  // The look ran to its end: the package is in place and its status recorded.
  const Wache stand = l.app.wache->Stand();
  // An is false because merken sets it from whether a task is meant to run, not from the look that
  // just ended.
  EXPECT_FALSE(stand.An);
  EXPECT_EQ(stand.Meldung, "DIDODa Addon 1.0 eingespielt. Wenn WoW läuft, tippe /reload.");
  EXPECT_EQ(stand.Fehler, "");
  EXPECT_EQ(basis::DateiLesen(spiel / "Interface" / "AddOns" / "DIDODa" / "DIDODa.toc"),
            "## Version: 1.0\n");
}

// Three threads each start, signal and stop the watcher 300 times with 1 ms waits, so tasks start
// and end while others are being started.
TEST(Waechter, SchnellesEinUndAusVonVielenSeiten) {
  einstellungen::Werte werte;
  werte.WachMinuten = 5;
  LaufendeApp l(werte, {.ersteWartezeit = 1ms, .minute = 1ms});
  waechter& wache = *l.app.wache;
  {
    std::vector<std::jthread> faeden;
    for (int f = 0; f < 3; ++f) {
      faeden.emplace_back([&] {
        for (int i = 0; i < 300; ++i) {
          wache.Starten();
          wache.Umstellen();
          if (i % 3 == 0) std::this_thread::sleep_for(100us);
          // Stand takes App::mu while holding the watcher's lock, the order the header allows, and
          // here from several threads at once.
          EXPECT_EQ(wache.Stand().Minuten, 5);
          wache.Anhalten();
        }
      });
    }
  }
  wache.Anhalten();
  EXPECT_FALSE(wache.Stand().An);
  // Lets any look still running record its status before the status is cleared.
  std::this_thread::sleep_for(50ms);
  wache.merken({});
  std::this_thread::sleep_for(100ms);
  // Nothing records after the clear, so no task keeps looking once every thread has called
  // Anhalten.
  EXPECT_EQ(wache.Stand(), (Wache{.An = false, .Minuten = 5}));
}

}  // namespace
}  // namespace oberflaeche
