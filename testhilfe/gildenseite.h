// A guild site for tests: a real HTTP server on 127.0.0.1 with a port of the system's choice,
// inside the test process. Each path answers as the test sets it; every request it receives is
// remembered with its method, path, headers and body.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "basis/frist.h"

namespace testhilfe {

// The deadline of one call against the fake site: so long that only a call that hangs meets it.
inline basis::Frist AnfrageFrist() {
  return basis::Frist().Kind(std::chrono::seconds(30));
}

struct SeitenAntwort {
  int status = 200;
  std::string koerper;
  std::string art = "application/json";                   // Content-Type
  std::vector<std::pair<std::string, std::string>> kopf;  // further headers, e.g. Location
  std::chrono::milliseconds warten{0};                    // silence before the status line
  // With `stueckweise` the body is sent chunked: `koerper` `wiederholungen` times (0: without
  // end), with `pause` before every piece but the first.
  bool stueckweise = false;
  std::size_t wiederholungen = 0;
  std::chrono::milliseconds pause{0};

  static SeitenAntwort Json(int status, std::string koerper);
  static SeitenAntwort Umleitung(int status, std::string ziel);
  // A body that never ends: `stueck` again and again, `pause` between the pieces.
  static SeitenAntwort Endlos(std::string stueck, std::chrono::milliseconds pause);
};

struct Empfangen {
  std::string methode;
  std::string pfad;  // decoded, without the query: what the answers are looked up by
  std::string ziel;  // the request target exactly as sent
  std::multimap<std::string, std::string> kopf;  // header names in lower case
  std::string koerper;
  int port = 0;  // the client's port: equal ports mean a reused connection
};

class Gildenseite {
 public:
  Gildenseite();
  ~Gildenseite();
  Gildenseite(const Gildenseite&) = delete;
  Gildenseite& operator=(const Gildenseite&) = delete;

  // "http://127.0.0.1:PORT", without a slash at the end.
  const std::string& Adresse() const;
  // From now on `pfad` answers so, whatever the method. A path never set answers 404 with
  // "404 page not found".
  void Setzen(const std::string& pfad, SeitenAntwort antwort);
  // The requests received so far, in order of arrival.
  std::vector<Empfangen> Anfragen() const;

 private:
  struct Kern;
  std::shared_ptr<Kern> kern_;
};

}  // namespace testhilfe
