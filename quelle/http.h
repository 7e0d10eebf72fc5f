// The HTTP client under every call to the guild site and the download server: libcurl, with a
// small pool of handles so that connections are reused across calls, safe for many threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "basis/fehler.h"
#include "basis/frist.h"

namespace quelle {

// The one User-Agent of every request.
inline constexpr const char* Kennung = "Krumfelden-Addons";

enum class Umleitungen {
  Folgen,        // up to ten, as browsers do
  Zurueckgeben,  // the 3xx answer itself is the answer
};

enum class KoerperLesen {
  Immer,
  NurBei200,  // any other status ends the transfer before its body
};

struct Anfrage {
  std::string methode = "GET";  // "GET" or "POST"
  std::string adresse;
  // Headers besides the User-Agent. curl's own "Accept" and "Expect" are never sent.
  std::vector<std::pair<std::string, std::string>> kopf;
  std::string koerper;  // sent with POST
  // At most this many bytes of the answer's body are read; the transfer ends there, which is
  // no error of its own.
  std::size_t grenze = 0;
  KoerperLesen lesen = KoerperLesen::Immer;
};

struct Antwort {
  int status = 0;
  std::string koerper;
  std::optional<std::int64_t> laenge;  // the length the answer declared
  // Set when the body broke off after the status had come (connection lost, time up);
  // `koerper` then holds what arrived before.
  std::optional<basis::Fehler> abbruch;
};

// Why a request brought no answer.
struct Ausfall {
  enum class Art {
    NichtGebaut,   // bad address or header: nothing was sent
    NichtErreicht  // no connection, name, TLS, time up, too many redirects ...
  };
  Art art;
  basis::Fehler grund;
};

class Http {
 public:
  // Every request ends after `gesamt` at the latest, from connecting to the last byte.
  explicit Http(Umleitungen umleitungen,
                std::chrono::milliseconds gesamt = std::chrono::seconds(60));
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // Sends `anfrage` and reads its answer, ending within about a second when `frist` runs out
  // or is cancelled, also in the middle of a body. The reason of a Frist that ended is its
  // sentinel (Abgelaufen, Abgebrochen) in the error chain.
  std::expected<Antwort, Ausfall> Senden(const basis::Frist& frist, const Anfrage& anfrage) const;

 private:
  struct Kern;
  std::unique_ptr<Kern> kern_;
};

}  // namespace quelle
