#include "quelle/http.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>

#include "basis/text.h"
#include "quelle/puffer.h"

namespace quelle {

namespace {

constexpr std::size_t Vorrat = 8;  // idle handles kept for the next requests

void einrichten() {
  // curl_global_init is not safe while other threads use curl: the first client is made at
  // start-up, before any request task runs.
  static const CURLcode fertig = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)fertig;
}

using UrlGriff = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;
using KopfListe = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

Ausfall nichtGebaut(std::string text) {
  return {Ausfall::Art::NichtGebaut, basis::Fehler(std::move(text))};
}

std::expected<UrlGriff, Ausfall> adresseBauen(const std::string& adresse) {
  UrlGriff url(curl_url(), curl_url_cleanup);
  if (!url) return std::unexpected(nichtGebaut("kein Speicher für eine Adresse"));
  if (adresse.find('\0') != std::string::npos) {
    return std::unexpected(
        nichtGebaut(fmt::format("die Adresse {} ist ungültig: Nullbyte", basis::Quote(adresse))));
  }
  // Blanks in a path are sent encoded, as browsers do; everything else must already be a URL.
  // Any scheme is parsed here, whether this libcurl was built with it or not (the Windows one
  // knows only HTTP): the transfer itself then refuses all but http and https alike.
  CURLUcode fehler = curl_url_set(url.get(), CURLUPART_URL, adresse.c_str(),
                                  CURLU_ALLOW_SPACE | CURLU_URLENCODE | CURLU_NON_SUPPORT_SCHEME);
  if (fehler != CURLUE_OK) {
    return std::unexpected(nichtGebaut(fmt::format(
        "die Adresse {} ist ungültig: {}", basis::Quote(adresse), curl_url_strerror(fehler))));
  }
  return url;
}

bool namensZeichen(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
}

// A line break in a value would start a header of its own (or a second request).
bool kopfZeileGueltig(std::string_view name, std::string_view wert) {
  if (name.empty() || !std::all_of(name.begin(), name.end(), namensZeichen)) return false;
  return std::none_of(wert.begin(), wert.end(),
                      [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; });
}

std::expected<KopfListe, Ausfall> kopfBauen(const Anfrage& anfrage) {
  KopfListe liste(nullptr, curl_slist_free_all);
  auto anhaengen = [&](const std::string& zeile) {
    curl_slist* neu = curl_slist_append(liste.get(), zeile.c_str());
    if (neu) {
      liste.release();
      liste.reset(neu);
    }
    return neu != nullptr;
  };
  // "Name:" switches off what curl would send by itself.
  if (!anhaengen("Accept:") || !anhaengen("Expect:")) {
    return std::unexpected(nichtGebaut("kein Speicher für die Kopfzeilen"));
  }
  for (const auto& [name, wert] : anfrage.kopf) {
    if (!kopfZeileGueltig(name, wert)) {
      return std::unexpected(nichtGebaut(
          fmt::format("die Kopfzeile {} hat einen ungültigen Wert", basis::Quote(name))));
    }
    // "Name;" is curl's way of sending a header with an empty value.
    if (!anhaengen(wert.empty() ? name + ";" : name + ": " + wert)) {
      return std::unexpected(nichtGebaut("kein Speicher für die Kopfzeilen"));
    }
  }
  return liste;
}

// What the callbacks of one transfer share.
struct Uebertragung {
  const basis::Frist& frist;
  const Anfrage& anfrage;
  CURL* griff;
  bool folgen;
  Antwort antwort;
  bool umleitungAngesagt = false;  // the answer being read names a Location
  bool antwortDa = false;          // the headers of the final answer have arrived
  bool koerperBegonnen = false;
  bool absichtlichBeendet = false;  // we ended the body: cap reached or not worth reading
};

long statusVon(CURL* griff) {
  long status = 0;
  curl_easy_getinfo(griff, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

bool beginntMit(std::string_view zeile, std::string_view anfang) {
  if (zeile.size() < anfang.size()) return false;
  for (std::size_t i = 0; i < anfang.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(zeile[i])) != anfang[i]) return false;
  }
  return true;
}

std::size_t kopfZeile(char* daten, std::size_t groesse, std::size_t anzahl, void* zustand) {
  auto& u = *static_cast<Uebertragung*>(zustand);
  std::string_view zeile(daten, groesse * anzahl);
  if (beginntMit(zeile, "http/")) {
    u.umleitungAngesagt = false;
  } else if (beginntMit(zeile, "location:")) {
    auto wert = zeile.substr(9);
    u.umleitungAngesagt = wert.find_first_not_of(" \t\r\n") != std::string_view::npos;
  } else if (zeile == "\r\n" || zeile == "\n") {
    long status = statusVon(u.griff);
    bool weiter = u.folgen && u.umleitungAngesagt && status >= 300 && status < 400;
    u.antwortDa = status >= 200 && !weiter;
  }
  return zeile.size();
}

void koerperVorbereiten(Uebertragung& u) {
  curl_off_t laenge = -1;
  curl_easy_getinfo(u.griff, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &laenge);
  // Room for the whole body at once, but never more than the cap, whatever the answer claims.
  if (laenge > 0) {
    pufferReservieren(u.antwort.koerper,
                      std::min<std::size_t>(std::size_t(laenge), u.anfrage.grenze));
  }
}

std::size_t koerperTeil(char* daten, std::size_t groesse, std::size_t anzahl, void* zustand) {
  auto& u = *static_cast<Uebertragung*>(zustand);
  const std::size_t n = groesse * anzahl;
  auto& koerper = u.antwort.koerper;
  if (!u.koerperBegonnen) {
    u.koerperBegonnen = true;
    if (u.anfrage.lesen == KoerperLesen::NurBei200 && statusVon(u.griff) != 200) {
      u.absichtlichBeendet = true;
      return 0;
    }
    koerperVorbereiten(u);
  }
  const std::size_t nehmen = std::min(n, u.anfrage.grenze - koerper.size());
  if (koerper.size() + nehmen > koerper.capacity()) {
    // Grow as the string would, but never past the cap.
    koerper.reserve(
        std::min(u.anfrage.grenze, std::max(koerper.size() + nehmen, 2 * koerper.capacity())));
  }
  koerper.append(daten, nehmen);
  if (nehmen < n) u.absichtlichBeendet = true;
  return nehmen;
}

int fortschritt(void* zustand, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Uebertragung*>(zustand)->frist.Vorbei() ? 1 : 0;
}

// The time the transfer may take, and whether the Frist rather than the client's own limit set it.
std::pair<long, bool> zeitgrenze(const basis::Frist& frist, std::chrono::milliseconds gesamt) {
  auto ende = frist.Ende();
  if (!ende) return {long(gesamt.count()), false};
  auto rest = std::chrono::ceil<std::chrono::milliseconds>(*ende - basis::Frist::Uhr::now());
  if (rest >= gesamt) return {long(gesamt.count()), false};
  return {long(std::max<std::int64_t>(rest.count(), 1)), true};
}

basis::Fehler ursache(CURLcode code, const char* puffer, const basis::Frist& frist,
                      bool fristBegrenzt) {
  if (code == CURLE_ABORTED_BY_CALLBACK && frist.Vorbei()) return frist.Grund();
  if (code == CURLE_OPERATION_TIMEDOUT && (fristBegrenzt || frist.Vorbei())) {
    return frist.Vorbei() ? frist.Grund() : basis::Abgelaufen;
  }
  return basis::Fehler(*puffer ? puffer : curl_easy_strerror(code));
}

}  // namespace

struct Http::Kern {
  Umleitungen umleitungen;
  std::chrono::milliseconds gesamt;
  CURLSH* teilen = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> sperren;
  std::mutex mu;
  std::vector<CURL*> frei;

  Kern(Umleitungen u, std::chrono::milliseconds g) : umleitungen(u), gesamt(g) {
    einrichten();
    // Name look-ups and TLS sessions are shared by all handles of this client.
    teilen = curl_share_init();
    if (!teilen) return;
    curl_share_setopt(teilen, CURLSHOPT_USERDATA, this);
    curl_share_setopt(teilen, CURLSHOPT_LOCKFUNC, &Kern::sperren_);
    curl_share_setopt(teilen, CURLSHOPT_UNLOCKFUNC, &Kern::entsperren_);
    curl_share_setopt(teilen, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(teilen, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }

  ~Kern() {
    for (CURL* griff : frei) curl_easy_cleanup(griff);
    if (teilen) curl_share_cleanup(teilen);
  }

  static void sperren_(CURL*, curl_lock_data daten, curl_lock_access, void* kern) {
    static_cast<Kern*>(kern)->sperren.at(std::size_t(daten)).lock();
  }
  static void entsperren_(CURL*, curl_lock_data daten, void* kern) {
    static_cast<Kern*>(kern)->sperren.at(std::size_t(daten)).unlock();
  }

  CURL* nehmen() {
    {
      std::lock_guard sperre(mu);
      if (!frei.empty()) {
        CURL* griff = frei.back();
        frei.pop_back();
        return griff;
      }
    }
    return curl_easy_init();
  }

  // The handle keeps its open connections for the next request.
  void zurueckgeben(CURL* griff) {
    curl_easy_reset(griff);
    {
      std::lock_guard sperre(mu);
      if (frei.size() < Vorrat) {
        frei.push_back(griff);
        return;
      }
    }
    curl_easy_cleanup(griff);
  }
};

Http::Http(Umleitungen umleitungen, std::chrono::milliseconds gesamt)
    : kern_(std::make_unique<Kern>(umleitungen, gesamt)) {}

Http::~Http() = default;

namespace {

void einstellen(CURL* griff, Uebertragung& u, CURLU* url, curl_slist* kopf, char* puffer,
                long millisekunden, CURLSH* teilen) {
  curl_easy_setopt(griff, CURLOPT_CURLU, url);
  curl_easy_setopt(griff, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(griff, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(griff, CURLOPT_FOLLOWLOCATION, u.folgen ? 1L : 0L);
  curl_easy_setopt(griff, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(griff, CURLOPT_USERAGENT, Kennung);
  curl_easy_setopt(griff, CURLOPT_HTTPHEADER, kopf);
  curl_easy_setopt(griff, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(griff, CURLOPT_SSL_VERIFYHOST, 2L);
  // Only Schannel checks revocation; an unreachable revocation list must not block the site.
  curl_easy_setopt(griff, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_REVOKE_BEST_EFFORT));
  curl_easy_setopt(griff, CURLOPT_NOSIGNAL, 1L);
  // Fewer, larger reads: the default 16 KiB makes a large download cost six times the calls.
  curl_easy_setopt(griff, CURLOPT_BUFFERSIZE, 128L * 1024);
  curl_easy_setopt(griff, CURLOPT_TIMEOUT_MS, millisekunden);
  curl_easy_setopt(griff, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(griff, CURLOPT_XFERINFOFUNCTION, &fortschritt);
  curl_easy_setopt(griff, CURLOPT_XFERINFODATA, &u);
  curl_easy_setopt(griff, CURLOPT_HEADERFUNCTION, &kopfZeile);
  curl_easy_setopt(griff, CURLOPT_HEADERDATA, &u);
  curl_easy_setopt(griff, CURLOPT_WRITEFUNCTION, &koerperTeil);
  curl_easy_setopt(griff, CURLOPT_WRITEDATA, &u);
  curl_easy_setopt(griff, CURLOPT_ERRORBUFFER, puffer);
  if (teilen) curl_easy_setopt(griff, CURLOPT_SHARE, teilen);
  if (u.anfrage.methode == "POST") {
    curl_easy_setopt(griff, CURLOPT_POST, 1L);
    curl_easy_setopt(griff, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(u.anfrage.koerper.size()));
    curl_easy_setopt(griff, CURLOPT_POSTFIELDS, u.anfrage.koerper.data());
  } else {
    curl_easy_setopt(griff, CURLOPT_HTTPGET, 1L);
  }
}

}  // namespace

std::expected<Antwort, Ausfall> Http::Senden(const basis::Frist& frist,
                                             const Anfrage& anfrage) const {
  if (anfrage.methode != "GET" && anfrage.methode != "POST") {
    return std::unexpected(nichtGebaut("unbekannte Methode " + basis::Quote(anfrage.methode)));
  }
  auto url = adresseBauen(anfrage.adresse);
  if (!url) return std::unexpected(url.error());
  auto kopf = kopfBauen(anfrage);
  if (!kopf) return std::unexpected(kopf.error());

  const std::string wo = fmt::format("{} {}: ", anfrage.methode, basis::Quote(anfrage.adresse));
  auto nichtErreicht = [&](const basis::Fehler& grund) {
    return std::unexpected(Ausfall{Ausfall::Art::NichtErreicht, basis::Fehler(wo, grund)});
  };
  if (frist.Vorbei()) return nichtErreicht(frist.Grund());

  CURL* griff = kern_->nehmen();
  if (!griff) return nichtErreicht(basis::Fehler("curl ließ sich nicht einrichten"));
  struct Zurueck {
    Kern& kern;
    CURL* griff;
    ~Zurueck() { kern.zurueckgeben(griff); }
  } zurueck{*kern_, griff};

  Uebertragung u{frist, anfrage, griff, kern_->umleitungen == Umleitungen::Folgen, {}};
  char puffer[CURL_ERROR_SIZE] = "";
  auto [millisekunden, fristBegrenzt] = zeitgrenze(frist, kern_->gesamt);
  einstellen(griff, u, url->get(), kopf->get(), puffer, millisekunden, kern_->teilen);
  const CURLcode code = curl_easy_perform(griff);

  u.antwort.status = int(statusVon(griff));
  curl_off_t laenge = -1;
  curl_easy_getinfo(griff, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &laenge);
  if (laenge >= 0) u.antwort.laenge = laenge;
  if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && u.absichtlichBeendet)) {
    return std::move(u.antwort);
  }
  basis::Fehler grund = ursache(code, puffer, frist, fristBegrenzt);
  if (!u.antwortDa) return nichtErreicht(grund);
  u.antwort.abbruch = basis::Fehler("die Übertragung brach ab: ", grund);
  return std::move(u.antwort);
}

}  // namespace quelle
