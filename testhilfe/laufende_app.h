// A started App in a world of its own: a fresh configuration folder, a home folder without any
// game, and a client that talks to the App as the page does.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <string>

#include "basis/json.h"
#include "oberflaeche/app.h"
#include "testhilfe/ordner.h"
#include "testhilfe/umgebung.h"

namespace testhilfe {

class LaufendeApp {
 public:
  // `seite` is the guild site's address; by default one where nothing listens.
  explicit LaufendeApp(einstellungen::Werte werte = {}, oberflaeche::WachTakt takt = {},
                       const std::string& seite = "http://127.0.0.1:9");

  // The temporary home folder; discovery searches the Wine prefix "<Heim>/.wine" in it, and on
  // Windows the launcher's database under it as ProgramData.
  const std::filesystem::path& Heim() const { return heim_.Pfad(); }
  // The settings file the App saves to.
  std::filesystem::path Einstellungsdatei() const;
  // Its content as JSON; null when there is no file.
  basis::json::Karte Gesichert() const;

  // The answer body, after checking that it is one JSON text and a line feed with status 200.
  std::string Roh(const std::string& pfad, const std::string& koerper = "",
                  const std::string& methode = "POST");
  // The answer as JSON; objects compare without regard to key order.
  basis::json::Karte Json(const std::string& pfad, const std::string& koerper = "",
                          const std::string& methode = "POST");

 private:
  KonfigOrdner konfig_;
  Ordner heim_;
  UmgebungWert home_, winePrefix_, programmDaten_;

 public:
  oberflaeche::App app;
  std::string adresse;
  int port;
  httplib::Client client;
};

}  // namespace testhilfe
