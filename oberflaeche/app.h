// The one application object: it owns the installation list, the settings and the watcher, and
// serves the page and its JSON endpoints on the loopback interface.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "basis/fehler.h"
#include "einstellungen/speicher.h"
#include "oberflaeche/waechter.h"
#include "quelle/server.h"
#include "wow/finden.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace oberflaeche {

using Anfrage = httplib::Request;
using Antwort = httplib::Response;

class App {
 public:
  App(std::string fassung, std::shared_ptr<quelle::Client> quelle, einstellungen::Werte werte);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens 127.0.0.1 on a port the system picks, registers the routes and starts serving.
  // Returns the page address "http://127.0.0.1:PORT".
  basis::Ergebnis<std::string> Starten();

  const std::string Fassung;
  const std::shared_ptr<quelle::Client> Quelle;  // shared by every request and the watcher

  // Guards installationen, werte and angebot; held only for copying and small updates.
  std::mutex mu;
  std::optional<std::vector<wow::Installation>> installationen;  // absent until first status
  einstellungen::Werte werte;
  std::map<std::string, std::string> angebot;  // package folder -> display name

  // The watcher; created by Starten before the first request and never replaced.
  std::unique_ptr<waechter> wache;
  // The watcher's waits; tests shorten them before Starten.
  WachTakt wachTakt;

  // Handlers, named after their routes.
  void seiteAusliefern(const Anfrage& anfrage, Antwort& antwort);
  void logoAusliefern(const Anfrage& anfrage, Antwort& antwort);
  void wasserzeichenAusliefern(const Anfrage& anfrage, Antwort& antwort);
  void pakete(const Anfrage& anfrage, Antwort& antwort);
  void einspielen(const Anfrage& anfrage, Antwort& antwort);
  void entfernen(const Anfrage& anfrage, Antwort& antwort);

  void stand(const Anfrage& anfrage, Antwort& antwort);
  void ordner(const Anfrage& anfrage, Antwort& antwort);
  void schluessel(const Anfrage& anfrage, Antwort& antwort);
  void wacheSchalten(const Anfrage& anfrage, Antwort& antwort);
  void mitgebenSchalten(const Anfrage& anfrage, Antwort& antwort);

  // Records the folders and names of a catalogue in `angebot`.
  void angebotMerken(const std::vector<quelle::Paket>& katalog);
  // After an install by hand: `installation` becomes the chosen one and `ordner` leaves the
  // removed list; saved at once.
  void eingespieltMerken(const wow::Installation& installation, std::string_view ordner);

  // The chosen installation: the first listed one whose AddOns folder is the one the settings
  // name. Nothing when none is chosen or it is not in the list.
  std::optional<wow::Installation> gewaehlteInstallation();
  // Every listed installation but `ausser` (told apart by AddOns), in list order.
  std::vector<wow::Installation> andereInstallationen(const wow::Installation& ausser);

  // Changes the settings with `aendern` under mu and saves the changed record outside it.
  // Saves run one at a time in the order of their changes, so the file always ends holding the
  // latest settings. Lock order: the watcher's lock, then this save lock, then mu.
  struct Geaendert {
    einstellungen::Werte werte;  // as saved
    basis::Ergebnis<void> gesichert;
  };
  Geaendert werteAendern(const std::function<void(einstellungen::Werte&)>& aendern);

 private:
  std::unique_ptr<httplib::Server> server_;
  std::jthread serverFaden_;
  std::atomic<bool> serverFertig_ = false;
  int port_ = 0;
  std::mutex sichernMu_;
  // Held while the watcher is switched and its switch saved, so that two quick switches cannot
  // leave the watcher running while the file says off, or the reverse.
  std::mutex wacheSchaltenMu_;
  bool zulassen(const Anfrage& anfrage, Antwort& antwort) const;
};

}  // namespace oberflaeche
