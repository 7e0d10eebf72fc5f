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

  // Handlers, named after their routes.
  void seiteAusliefern(const Anfrage& anfrage, Antwort& antwort);
  void logoAusliefern(const Anfrage& anfrage, Antwort& antwort);
  void wasserzeichenAusliefern(const Anfrage& anfrage, Antwort& antwort);
  void pakete(const Anfrage& anfrage, Antwort& antwort);
  void einspielen(const Anfrage& anfrage, Antwort& antwort);
  void entfernen(const Anfrage& anfrage, Antwort& antwort);

  // The chosen installation (the one whose AddOns the settings name), if it is in the list.
  std::optional<wow::Installation> gewaehlteInstallation();
  // Every known installation but `installation`, in list order.
  std::vector<wow::Installation> andereInstallationen(const wow::Installation& installation);

  // The local time as "HH:MM".
  static std::string jetzt();

  // Records the folders and names of a catalogue in `angebot`.
  void angebotMerken(const std::vector<quelle::Paket>& katalog);
  // After an install by hand: `installation` becomes the chosen one and `ordner` leaves the
  // removed list; saved at once.
  void eingespieltMerken(const wow::Installation& installation, std::string_view ordner);

  // Changes the settings under `mu` and saves the changed copy outside it. Saves happen in the
  // order of the changes, so an older copy never overwrites a newer one; a failed save is not
  // reported (the settings in memory stay the truth).
  void werteAendern(const std::function<void(einstellungen::Werte&)>& aendern);

 private:
  std::unique_ptr<httplib::Server> server_;
  std::jthread serverFaden_;
  std::atomic<bool> serverFertig_ = false;
  int port_ = 0;
  std::mutex sicherMu_;  // taken before mu, held until the changed copy is saved
  bool zulassen(const Anfrage& anfrage, Antwort& antwort) const;
};

}  // namespace oberflaeche
