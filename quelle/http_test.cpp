/*
 * Tests Http::Senden against a local Gildenseite test server: the body cap, status-gated bodies,
 * deadlines and cancellation, requests refused before sending, redirects, path encoding and
 * connection reuse across threads. Most tests register answers by path, send through one client,
 * and check either the Antwort or the kind and reason of the Ausfall. Several also check what the
 * server recorded in Anfragen, to show that nothing went out or which connection was used.
 */
#include "quelle/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "testhilfe/gildenseite.h"

namespace quelle {
namespace {

using namespace std::chrono_literals;
using testhilfe::Gildenseite;
using testhilfe::SeitenAntwort;

// Builds a GET with no extra headers and a default cap of 1 << 20 = 1048576 body bytes.
Anfrage get(const std::string& adresse, std::size_t grenze = 1 << 20) {
  Anfrage anfrage;
  anfrage.adresse = adresse;
  anfrage.grenze = grenze;
  return anfrage;
}

// Generous: only shows that a call ended instead of hanging.
constexpr auto Spaetestens = 5s;

// Runs f once and pairs its result with the elapsed steady-clock time, so a test can show a call
// returned within Spaetestens.
template <class F>
auto gemessen(F f) {
  auto start = std::chrono::steady_clock::now();
  auto ergebnis = f();
  return std::pair(std::move(ergebnis), std::chrono::steady_clock::now() - start);
}

// Each case must end at exactly grenze bytes: /genau fits, /eins-mehr has one byte too many, and
// /endlos never ends. The cut is no abbruch, because koerperTeil marks absichtlichBeendet and
// Senden then treats curl's write error as success.
TEST(Http, LiestHoechstensBisZurGrenze) {
  Gildenseite seite;
  const std::size_t grenze = 1 << 20;
  seite.Setzen("/genau", SeitenAntwort::Json(200, std::string(grenze, 'a')));
  seite.Setzen("/eins-mehr", SeitenAntwort::Json(200, std::string(grenze + 1, 'b')));
  seite.Setzen("/endlos", SeitenAntwort::Endlos(std::string(64 * 1024, 'c'), 0ms));
  const struct {
    const char* pfad;
    char zeichen;
  } faelle[] = {{"/genau", 'a'}, {"/eins-mehr", 'b'}, {"/endlos", 'c'}};
  Http http(Umleitungen::Folgen);
  for (const auto& fall : faelle) {
    auto antwort = http.Senden(basis::Frist().Kind(30s), get(seite.Adresse() + fall.pfad, grenze));
    ASSERT_TRUE(antwort) << fall.pfad << ": " << antwort.error().grund.Text();
    EXPECT_EQ(antwort->status, 200);
    EXPECT_FALSE(antwort->abbruch) << fall.pfad;
    EXPECT_EQ(antwort->koerper, std::string(grenze, fall.zeichen)) << fall.pfad;
  }
}

// An endless 500 body under a 64 MiB cap: with NurBei200 the first body chunk ends the transfer.
// The call returns status 500 with an empty body and no abbruch.
TEST(Http, AndererStatusEndetVorDemKoerperWennGewuenscht) {
  Gildenseite seite;
  auto antwort500 = SeitenAntwort::Endlos("<html>kaputt</html>", 0ms);
  antwort500.status = 500;
  seite.Setzen("/kaputt", antwort500);
  Http http(Umleitungen::Folgen);
  auto anfrage = get(seite.Adresse() + "/kaputt", 64 << 20);
  anfrage.lesen = KoerperLesen::NurBei200;
  auto antwort = http.Senden(basis::Frist().Kind(30s), anfrage);
  ASSERT_TRUE(antwort);
  EXPECT_EQ(antwort->status, 500);
  EXPECT_EQ(antwort->koerper, "");
  EXPECT_FALSE(antwort->abbruch);
}

// Two ends (a 300 ms deadline, or cancelling the parent after 300 ms) cross two servers. /stumm
// never sends headers, so the result is NichtErreicht. /tropfen sends a byte every 50 ms, so the
// status arrives and the Antwort carries abbruch with the partial body.
TEST(Http, FristEndetJedeUebertragung) {
  Gildenseite seite;
  auto stumm = SeitenAntwort::Json(200, "{}");
  stumm.warten = 1h;
  seite.Setzen("/stumm", stumm);
  seite.Setzen("/tropfen", SeitenAntwort::Endlos("x", 50ms));
  const struct {
    const char* pfad;
    bool abbrechen;  // cancel after 300 ms instead of a deadline
    bool antwortDa;  // the status came before the end
    const basis::Fehler& grund;
  } faelle[] = {
      {"/stumm", false, false, basis::Abgelaufen},
      {"/stumm", true, false, basis::Abgebrochen},
      {"/tropfen", false, true, basis::Abgelaufen},
      {"/tropfen", true, true, basis::Abgebrochen},
  };
  Http http(Umleitungen::Folgen);
  for (const auto& fall : faelle) {
    basis::Frist wurzel;
    // In the cancel cases the child has no deadline of its own, so only wurzel.Abbrechen from the
    // thread can end it.
    basis::Frist frist = fall.abbrechen ? wurzel.Kind() : wurzel.Kind(300ms);
    // Declared inside the loop, so its thread is joined at the end of each iteration; when
    // default-constructed there is nothing to join.
    std::jthread abbrecher;
    if (fall.abbrechen) {
      abbrecher = std::jthread([&wurzel] {
        std::this_thread::sleep_for(300ms);
        wurzel.Abbrechen();
      });
    }
    auto [antwort, dauer] =
        gemessen([&] { return http.Senden(frist, get(seite.Adresse() + fall.pfad)); });
    EXPECT_LT(dauer, Spaetestens) << fall.pfad;
    if (fall.antwortDa) {
      ASSERT_TRUE(antwort) << fall.pfad;
      ASSERT_TRUE(antwort->abbruch) << fall.pfad;
      EXPECT_TRUE(antwort->abbruch->Ist(fall.grund)) << antwort->abbruch->Text();
      EXPECT_FALSE(antwort->koerper.empty());
    } else {
      ASSERT_FALSE(antwort) << fall.pfad;
      EXPECT_EQ(antwort.error().art, Ausfall::Art::NichtErreicht);
      EXPECT_TRUE(antwort.error().grund.Ist(fall.grund)) << antwort.error().grund.Text();
    }
  }
}

// The Frist is already cancelled. Senden checks it after building the address and headers but
// before taking a handle, so the server receives nothing.
TEST(Http, VorbeiVorDemSendenSchicktNichts) {
  Gildenseite seite;
  basis::Frist frist;
  frist.Abbrechen();
  auto antwort = Http(Umleitungen::Folgen).Senden(frist, get(seite.Adresse() + "/x"));
  ASSERT_FALSE(antwort);
  EXPECT_TRUE(antwort.error().grund.Ist(basis::Abgebrochen));
  EXPECT_TRUE(seite.Anfragen().empty());
}

// With an unlimited Frist, the client's own 300 ms limit ends the transfer. zeitgrenze then
// reports no Frist limit, so ursache keeps curl's timeout text instead of Abgelaufen.
TEST(Http, EigeneGesamtgrenzeOhneFrist) {
  Gildenseite seite;
  auto stumm = SeitenAntwort::Json(200, "{}");
  stumm.warten = 1h;
  seite.Setzen("/stumm", stumm);
  Http http(Umleitungen::Folgen, 300ms);
  auto [antwort, dauer] =
      gemessen([&] { return http.Senden(basis::Frist(), get(seite.Adresse() + "/stumm")); });
  EXPECT_LT(dauer, Spaetestens);
  ASSERT_FALSE(antwort);
  EXPECT_EQ(antwort.error().art, Ausfall::Art::NichtErreicht);
  EXPECT_FALSE(antwort.error().grund.Ist(basis::Abgelaufen));
}

// A chain of 302s from /u0 to /u11. From /u1 there are ten redirects, the most CURLOPT_MAXREDIRS
// allows. From /u0 there are eleven, which fails as NichtErreicht. Zurueckgeben returns the first
// 302 itself, with its empty body.
TEST(Http, Umleitungen) {
  Gildenseite seite;
  for (int i = 0; i < 11; ++i) {
    seite.Setzen("/u" + std::to_string(i),
                 SeitenAntwort::Umleitung(302, "/u" + std::to_string(i + 1)));
  }
  seite.Setzen("/u11", SeitenAntwort::Json(200, "ziel"));
  const struct {
    Umleitungen umleitungen;
    const char* pfad;
    int status;  // 0: no answer
    const char* koerper;
  } faelle[] = {
      {Umleitungen::Folgen, "/u10", 200, "ziel"},
      {Umleitungen::Folgen, "/u1", 200, "ziel"},  // ten redirects
      {Umleitungen::Folgen, "/u0", 0, ""},        // eleven
      {Umleitungen::Zurueckgeben, "/u10", 302, ""},
  };
  for (const auto& fall : faelle) {
    Http http(fall.umleitungen);
    auto antwort = http.Senden(basis::Frist().Kind(30s), get(seite.Adresse() + fall.pfad));
    if (fall.status == 0) {
      ASSERT_FALSE(antwort) << fall.pfad;
      EXPECT_EQ(antwort.error().art, Ausfall::Art::NichtErreicht);
      continue;
    }
    ASSERT_TRUE(antwort) << fall.pfad << ": " << antwort.error().grund.Text();
    EXPECT_EQ(antwort->status, fall.status) << fall.pfad;
    EXPECT_EQ(antwort->koerper, fall.koerper) << fall.pfad;
  }
}

// Four requests must fail before sending: no scheme, an unclosed IPv6 bracket, a header value with
// CR LF, and a NUL in the address. The error text must not echo the smuggled header name, and the
// server must record nothing.
TEST(Http, UnbrauchbareAnfragenGehenNichtHinaus) {
  Gildenseite seite;
  Http http(Umleitungen::Folgen);
  auto mitKopf = get(seite.Adresse() + "/x");
  mitKopf.kopf.emplace_back("Authorization", "Bearer a\r\nX-Boese: 1");
  auto mitNull = get(seite.Adresse() + std::string("/x\0y", 4));
  for (const auto& anfrage : {get("kein-schema/api"), get("http://[::1/x"), mitKopf, mitNull}) {
    auto antwort = http.Senden(basis::Frist().Kind(30s), anfrage);
    ASSERT_FALSE(antwort) << anfrage.adresse;
    EXPECT_EQ(antwort.error().art, Ausfall::Art::NichtGebaut) << antwort.error().grund.Text();
    EXPECT_EQ(antwort.error().grund.Text().find("X-Boese"), std::string::npos);
  }
  EXPECT_TRUE(seite.Anfragen().empty());
}

// Both addresses parse but fail in the transfer: a closed port, and ftp, which
// CURLU_NON_SUPPORT_SCHEME lets through but CURLOPT_PROTOCOLS_STR refuses. The error names the
// address through the wo prefix.
TEST(Http, NichtErreichbar) {
  // A port that was just free: nothing listens there any more.
  std::string adresse;
  {
    // Destroying the server frees its port, so the saved address points at nothing.
    Gildenseite weg;
    adresse = weg.Adresse();
  }
  for (const auto& ziel : {adresse + "/x", std::string("ftp://127.0.0.1/x")}) {
    auto antwort = Http(Umleitungen::Folgen).Senden(basis::Frist().Kind(30s), get(ziel));
    ASSERT_FALSE(antwort) << ziel;
    EXPECT_EQ(antwort.error().art, Ausfall::Art::NichtErreicht) << ziel;
    EXPECT_NE(antwort.error().grund.Text().find(ziel), std::string::npos)
        << antwort.error().grund.Text();
  }
}

// adresseBauen percent-encodes a raw blank and UTF-8 bytes in the path, and an already encoded %20
// reaches the same page. Either way the recorded target holds neither a blank nor the byte 0xC3.
TEST(Http, LeerzeichenImPfadWerdenKodiert) {
  Gildenseite seite;
  seite.Setzen("/a b/\xC3\xA4.zip", SeitenAntwort::Json(200, "roh"));
  seite.Setzen("/c d.zip", SeitenAntwort::Json(200, "kodiert"));
  const struct {
    const char* pfad;
    const char* koerper;
  } faelle[] = {{"/a b/\xC3\xA4.zip", "roh"}, {"/c%20d.zip", "kodiert"}};
  Http http(Umleitungen::Folgen);
  for (const auto& fall : faelle) {
    auto antwort = http.Senden(basis::Frist().Kind(30s), get(seite.Adresse() + fall.pfad));
    ASSERT_TRUE(antwort) << antwort.error().grund.Text();
    EXPECT_EQ(antwort->koerper, fall.koerper) << fall.pfad;
    EXPECT_EQ(seite.Anfragen().back().ziel.find_first_of(" \xC3"), std::string::npos);
  }
}

// Eight threads send five requests each through one shared Http, and all 40 must get the full
// 100000-byte body.
TEST(Http, VieleFaedenTeilenEinenClientUndSeineVerbindungen) {
  Gildenseite seite;
  seite.Setzen("/x", SeitenAntwort::Json(200, std::string(100000, 'x')));
  Http http(Umleitungen::Folgen);
  std::atomic<int> gut = 0;
  {
    std::vector<std::jthread> faeden;
    for (int i = 0; i < 8; ++i) {
      faeden.emplace_back([&] {
        for (int k = 0; k < 5; ++k) {
          auto antwort = http.Senden(basis::Frist().Kind(30s), get(seite.Adresse() + "/x"));
          if (antwort && antwort->koerper.size() == 100000) ++gut;
        }
      });
    }
  }
  EXPECT_EQ(gut, 40);
  // One after the other, the second request goes over the first one's connection.
  Http einzeln(Umleitungen::Folgen);
  for (int k = 0; k < 2; ++k)
    ASSERT_TRUE(einzeln.Senden(basis::Frist().Kind(30s), get(seite.Adresse() + "/x")));
  auto anfragen = seite.Anfragen();
  EXPECT_EQ(anfragen[anfragen.size() - 1].port, anfragen[anfragen.size() - 2].port);
}

}  // namespace
}  // namespace quelle
