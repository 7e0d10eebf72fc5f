/*
 * Starts an App inside its own configuration, home and environment settings and talks to it over
 * HTTP as the page would, checking the framing of each answer.
 */
#include "testhilfe/laufende_app.h"

#include <gtest/gtest.h>

#include "basis/datei.h"
#include "quelle/server.h"

namespace testhilfe {

namespace {

oberflaeche::App& gestartet(oberflaeche::App& app, oberflaeche::WachTakt takt) {
  app.wachTakt = takt;
  return app;
}

}  // namespace

LaufendeApp::LaufendeApp(einstellungen::Werte werte, oberflaeche::WachTakt takt,
                         const std::string& seite)
    : home_("HOME", basis::Utf8(heim_.Pfad())),
      winePrefix_("WINEPREFIX", ""),
      programmDaten_("ProgramData", basis::Utf8(heim_.Pfad())),
      app("0.22.1", quelle::Neu(seite), std::move(werte)),
      adresse(gestartet(app, takt).Starten().value()),
      port(std::stoi(adresse.substr(adresse.rfind(':') + 1))),
      client("127.0.0.1", port) {}

std::filesystem::path LaufendeApp::Einstellungsdatei() const {
  return konfig_.Pfad() / "DIDODa" / "einstellungen.json";
}

basis::json::Karte LaufendeApp::Gesichert() const {
  auto text = basis::DateiLesen(Einstellungsdatei());
  // A missing or unreadable file gives JSON null; unparsable text gives a discarded value instead
  // of an exception.
  if (!text) return nullptr;
  return basis::json::Karte::parse(*text, nullptr, false);
}

std::string LaufendeApp::Roh(const std::string& pfad, const std::string& koerper,
                             const std::string& methode) {
  httplib::Request anfrage;
  anfrage.method = methode;
  anfrage.path = pfad;
  anfrage.body = koerper;
  auto antwort = client.send(anfrage);
  if (!antwort) {
    ADD_FAILURE() << pfad << ": keine Antwort";
    return "";
  }
  // Failed expectations are recorded but the body is still returned, so one call can report
  // several problems.
  EXPECT_EQ(antwort->status, 200) << pfad;
  EXPECT_EQ(antwort->get_header_value("Content-Type"), "application/json; charset=utf-8") << pfad;
  EXPECT_TRUE(antwort->body.ends_with("}\n")) << antwort->body;
  return antwort->body;
}

basis::json::Karte LaufendeApp::Json(const std::string& pfad, const std::string& koerper,
                                     const std::string& methode) {
  const std::string roh = Roh(pfad, koerper, methode);
  auto gelesen = basis::json::Karte::parse(roh, nullptr, false);
  // Parsed without exceptions, so bad JSON becomes a test failure plus a discarded value rather
  // than an abort.
  if (gelesen.is_discarded()) ADD_FAILURE() << pfad << ": kein JSON: " << roh;
  return gelesen;
}

}  // namespace testhilfe
