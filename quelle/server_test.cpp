/*
 * Tests the client that Neu builds: where its addresses come from, how a package matches a game,
 * how Pakete turns the catalog's status and JSON into packages or error texts, and how Paket
 * downloads within size limits and deadlines. Each test starts a Gildenseite, a real local HTTP
 * server, and sets the answer for each path. It then checks what the client returned and the
 * requests the server recorded. Tests that loop over one server rely on Setzen replacing a path's
 * answer before each call.
 */
#include "quelle/server.h"

#include <gtest/gtest.h>

#include "quelle/regeln.h"
#include "testhilfe/gildenseite.h"
#include "testhilfe/umgebung.h"

namespace quelle {
namespace {

using namespace std::chrono_literals;
using testhilfe::AnfrageFrist;
using testhilfe::Gildenseite;
using testhilfe::SeitenAntwort;

// An empty argument selects the built-in default address, while a non-empty one is kept exactly as
// given, trailing slash included.
TEST(Neu, AdressenUndUmgebung) {
  auto standard = Neu("");
  EXPECT_EQ(standard->Adresse, "https://krumfelden.de/addons");
  EXPECT_EQ(standard->ClassCodexAdresse, "https://dl.classcodex.gg");
  EXPECT_EQ(Neu("http://127.0.0.1:9/seite/")->Adresse, "http://127.0.0.1:9/seite/");

  {
    // UmgebungWert sets the variable only for its scope, so the block ends before the next check
    // runs.
    testhilfe::UmgebungWert gesetzt("KRUMFELDEN_CLASSCODEX_ADRESSE", "http://127.0.0.1:9/cc");
    EXPECT_EQ(Neu("")->ClassCodexAdresse, "http://127.0.0.1:9/cc");
  }
  // A variable set to an empty value counts as unset, and the default address comes back.
  testhilfe::UmgebungWert leer("KRUMFELDEN_CLASSCODEX_ADRESSE", "");
  EXPECT_EQ(Neu("")->ClassCodexAdresse, "https://dl.classcodex.gg");
}

// The table shows that an empty Spiele list matches only "retail", and a non-empty list matches
// only by exact, case-sensitive membership: "Retail" does not match "retail".
TEST(Paket, Passt) {
  const struct {
    std::vector<std::string> spiele;
    const char* spiel;
    bool passt;
  } faelle[] = {
      {{}, "retail", true},           {{}, "classic", false},
      {{}, "forever", false},         {{"classic"}, "retail", false},
      {{"classic"}, "classic", true}, {{"retail", "forever"}, "forever", true},
      {{"Retail"}, "retail", false},
  };
  for (const auto& fall : faelle) {
    quelle::Paket paket;
    paket.Spiele = fall.spiele;
    EXPECT_EQ(paket.Passt(fall.spiel), fall.passt) << fall.spiel;
  }
}

// Checks every field of one full entry and the defaults of a sparse one; unknown keys such as
// "unbekannt" and "weiteres" are ignored rather than failing the read.
TEST(Pakete, LiestDenKatalog) {
  Gildenseite seite;
  seite.Setzen("/api/pakete", SeitenAntwort::Json(200, R"({"pakete":[
    {"ordner":"DIDODa","name":"DIDODa Sequenzen","satz":"Sequenzen.","aktuell":"1.2.3",
     "groesse":12345,"stand":"2024-05-01T20:15:00+02:00","laden":"https://x/d.zip",
     "seite":"https://x/d","pflicht":true,"neu":{"version":"1.2.3","html":"<p>neu</p>"},
     "spiele":["retail","classic"],"unbekannt":[1,2]},
    {"ordner":"Quenvar","neu":null}],"weiteres":{}})"));
  auto pakete = Neu(seite.Adresse())->Pakete(AnfrageFrist());
  ASSERT_TRUE(pakete) << pakete.error().Text();
  ASSERT_EQ(pakete->size(), 2u);
  const auto& p = (*pakete)[0];
  EXPECT_EQ(p.Ordner, "DIDODa");
  EXPECT_EQ(p.Name, "DIDODa Sequenzen");
  EXPECT_EQ(p.Satz, "Sequenzen.");
  EXPECT_EQ(p.Aktuell, "1.2.3");
  EXPECT_EQ(p.Groesse, 12345);
  // A time with a +02:00 offset must equal the same instant written in UTC, which reads two hours
  // earlier.
  EXPECT_EQ(p.Stand, basis::Rfc3339Lesen("2024-05-01T18:15:00Z"));
  EXPECT_EQ(p.Laden, "https://x/d.zip");
  EXPECT_EQ(p.Seite, "https://x/d");
  EXPECT_TRUE(p.Pflicht);
  ASSERT_TRUE(p.Neu);
  EXPECT_EQ(p.Neu->Version, "1.2.3");
  EXPECT_EQ(p.Neu->Html, "<p>neu</p>");
  EXPECT_EQ(p.Spiele, (std::vector<std::string>{"retail", "classic"}));
  EXPECT_EQ((*pakete)[1].Ordner, "Quenvar");
  // "neu": null leaves the optional empty, and a missing "spiele" gives an empty list.
  EXPECT_FALSE((*pakete)[1].Neu);
  EXPECT_TRUE((*pakete)[1].Spiele.empty());

  // Exactly one GET reaches /api/pakete, so the read makes no retries or extra requests.
  auto anfragen = seite.Anfragen();
  ASSERT_EQ(anfragen.size(), 1u);
  EXPECT_EQ(anfragen[0].methode, "GET");
  EXPECT_EQ(anfragen[0].ziel, "/api/pakete");
}

TEST(Pakete, Antworten) {
  // gross and ende frame a single package whose name is padded so that the whole body has an exact
  // byte count, used to probe the MiB limit.
  const std::string gross = R"({"pakete":[{"name":")";
  const std::string ende = R"("}]})";
  // The rows show the following: a null or missing "pakete" gives zero packages, and trailing text
  // after the object is tolerated. A body of exactly MiB bytes is read, but one byte more fails. A
  // date without a time or without a zone fails, and so does a fractional groesse. 404 counts as
  // an empty catalog, while other non-2xx statuses fail by status even when the body is valid
  // JSON.
  const struct {
    int status;
    std::string koerper;
    std::optional<std::size_t> anzahl;  // nullopt: an error beginning with `fehler`
    std::string fehler;
  } faelle[] = {
      {200, R"({"pakete":[]})", 0, ""},
      {200, R"({"pakete":null})", 0, ""},
      {200, R"({})", 0, ""},
      {200, R"({"pakete":[{"ordner":"A"}]} danach Unsinn)", 1, ""},
      {200, gross + std::string(MiB - gross.size() - ende.size(), 'x') + ende, 1, ""},
      {200, gross + std::string(MiB - gross.size() - ende.size() + 1, 'x') + ende, std::nullopt,
       "die Antwort war nicht lesbar: "},
      {200,
       R"({"pakete":[{"stand":"2024-05-01T20:15:00.5Z"},{"stand":"2024-05-01T20:15:00-07:00"}]})",
       2, ""},
      {200, R"({"pakete":[{"ordner":"A"},{"stand":"2024-05-01"}]})", std::nullopt,
       "die Antwort war nicht lesbar: "},
      {200, R"({"pakete":[{"stand":"2024-05-01T20:15:00"}]})", std::nullopt,
       "die Antwort war nicht lesbar: "},
      {200, R"({"pakete":[{"groesse":1.5}]})", std::nullopt, "die Antwort war nicht lesbar: "},
      {200, "<html>Wartung</html>", std::nullopt, "die Antwort war nicht lesbar: "},
      {200, "", std::nullopt, "die Antwort war nicht lesbar: "},
      {200, "[]", std::nullopt, "die Antwort war nicht lesbar: kein JSON-Objekt"},
      {404, "<html>nicht da</html>", 0, ""},
      {500, "<html>kaputt</html>", std::nullopt, "die Seite antwortete mit 500"},
      {403, R"({"pakete":[{"ordner":"A"}]})", std::nullopt, "die Seite antwortete mit 403"},
      {502, "", std::nullopt, "die Seite antwortete mit 502"},
  };
  Gildenseite seite;
  auto client = Neu(seite.Adresse());
  for (const auto& fall : faelle) {
    seite.Setzen("/api/pakete", SeitenAntwort::Json(fall.status, fall.koerper));
    auto pakete = client->Pakete(AnfrageFrist());
    // wo labels a failure with the status and only the first 60 bytes of the body, because the
    // padded bodies would flood the output.
    auto wo = std::to_string(fall.status) + " " + fall.koerper.substr(0, 60);
    if (fall.anzahl) {
      ASSERT_TRUE(pakete) << wo << ": " << pakete.error().Text();
      EXPECT_EQ(pakete->size(), *fall.anzahl) << wo;
    } else {
      ASSERT_FALSE(pakete) << wo;
      EXPECT_TRUE(pakete.error().Text().starts_with(fall.fehler))
          << wo << ": " << pakete.error().Text();
      // Status errors must match exactly; read errors share only the prefix, because the rest of
      // the text comes from the parser.
      if (fall.fehler.starts_with("die Seite antwortete")) {
        EXPECT_EQ(pakete.error().Text(), fall.fehler);
      }
    }
  }
}

// The base address and the path are joined without removing the doubled slash, so the request
// target becomes "//api/pakete". The answer is registered under that path.
TEST(Pakete, AdresseMitSchraegstrichAmEnde) {
  Gildenseite seite;
  seite.Setzen("//api/pakete", SeitenAntwort::Json(200, R"({"pakete":[{"ordner":"A"}]})"));
  auto pakete = Neu(seite.Adresse() + "/")->Pakete(AnfrageFrist());
  ASSERT_TRUE(pakete) << pakete.error().Text();
  EXPECT_EQ(pakete->size(), 1u);
  EXPECT_EQ(seite.Anfragen().at(0).ziel, "//api/pakete");
}

// The server stays silent for an hour before the status line, so only the 300ms deadline can end
// the call. The call must end well within 5s, and its error must carry the unreachable prefix and
// report basis::Abgelaufen.
TEST(Pakete, NichtErreichbarUndFrist) {
  Gildenseite seite;
  auto stumm = SeitenAntwort::Json(200, "{}");
  stumm.warten = 1h;
  seite.Setzen("/api/pakete", stumm);
  auto start = std::chrono::steady_clock::now();
  auto pakete = Neu(seite.Adresse())->Pakete(basis::Frist().Kind(300ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  ASSERT_FALSE(pakete);
  EXPECT_TRUE(pakete.error().Text().starts_with("die Seite war nicht erreichbar: "));
  EXPECT_TRUE(pakete.error().Ist(basis::Abgelaufen));

  // A string that is not a URL fails with an error text beginning "die Adresse ".
  auto unbrauchbar = Neu("keine Adresse")->Pakete(AnfrageFrist());
  ASSERT_FALSE(unbrauchbar);
  EXPECT_TRUE(unbrauchbar.error().Text().starts_with("die Adresse ")) << unbrauchbar.error().Text();
}

// Pakete follows a 301 on the catalog path to its Location.
TEST(Pakete, FolgtUmleitungen) {
  Gildenseite seite;
  seite.Setzen("/api/pakete", SeitenAntwort::Umleitung(301, "/neu/api/pakete"));
  seite.Setzen("/neu/api/pakete", SeitenAntwort::Json(200, R"({"pakete":[{"ordner":"A"}]})"));
  auto pakete = Neu(seite.Adresse())->Pakete(AnfrageFrist());
  ASSERT_TRUE(pakete) << pakete.error().Text();
  EXPECT_EQ(pakete->size(), 1u);
}

// A body under 100 bytes fails, naming its size. A body one byte over 64 MiB still succeeds but is
// cut to exactly its first 64 MiB. Non-200 statuses fail by status whatever the body.
TEST(Paket, Herunterladen) {
  const struct {
    int status;
    std::string koerper;
    std::optional<std::size_t> groesse;  // nullopt: the error `fehler`
    std::string fehler;
  } faelle[] = {
      {200, std::string(100, 'z'), 100, ""},
      {200, std::string(99, 'z'), std::nullopt,
       "das Paket ist zu klein, um echt zu sein (99 Bytes)"},
      {200, "", std::nullopt, "das Paket ist zu klein, um echt zu sein (0 Bytes)"},
      {200, std::string(64 * MiB + 1, 'z'), 64 * MiB, ""},
      {404, std::string(1000, 'z'), std::nullopt, "die Seite antwortete mit 404"},
      {500, "", std::nullopt, "die Seite antwortete mit 500"},
  };
  Gildenseite seite;
  // Nothing serves this base address, so a successful download shows that Paket uses the full URL
  // it is given rather than the base.
  auto client = Neu("http://127.0.0.1:9");  // the download names its own host
  for (const auto& fall : faelle) {
    seite.Setzen("/d/paket.zip", SeitenAntwort::Json(fall.status, fall.koerper));
    auto paket = client->Paket(AnfrageFrist(), seite.Adresse() + "/d/paket.zip");
    auto wo = std::to_string(fall.status) + " " + std::to_string(fall.koerper.size());
    if (fall.groesse) {
      ASSERT_TRUE(paket) << wo << ": " << paket.error().Text();
      EXPECT_EQ(paket->size(), *fall.groesse) << wo;
      EXPECT_EQ(*paket, fall.koerper.substr(0, *fall.groesse)) << wo;
    } else {
      ASSERT_FALSE(paket) << wo;
      EXPECT_EQ(paket.error().Text(), fall.fehler) << wo;
    }
  }
  // Only the first request is inspected: a download sends no authorization header.
  auto anfrage = seite.Anfragen().at(0);
  EXPECT_EQ(anfrage.methode, "GET");
  EXPECT_EQ(anfrage.kopf.count("authorization"), 0u);
}

// Covers three ways Paket can fail: the deadline passing mid-body, a host with no listener, and a
// URL that cannot be parsed.
TEST(Paket, AbbruchUndAusfall) {
  Gildenseite seite;
  // Endlos sends 1000-byte pieces every 50ms without end, so only the 300ms deadline can stop the
  // download.
  seite.Setzen("/langsam.zip", SeitenAntwort::Endlos(std::string(1000, 'z'), 50ms));
  auto client = Neu(seite.Adresse());
  auto start = std::chrono::steady_clock::now();
  auto langsam = client->Paket(basis::Frist().Kind(300ms), seite.Adresse() + "/langsam.zip");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  ASSERT_FALSE(langsam);
  EXPECT_TRUE(langsam.error().Ist(basis::Abgelaufen)) << langsam.error().Text();
  // An expired deadline must not be reported under the general load-failure prefix.
  EXPECT_FALSE(langsam.error().Text().starts_with("das Paket ließ sich nicht laden"));

  // The inner server is destroyed when its block ends, which leaves an address where that server
  // no longer listens.
  std::string weg;
  {
    Gildenseite vorbei;
    weg = vorbei.Adresse();
  }
  auto fehlt = client->Paket(AnfrageFrist(), weg + "/paket.zip");
  ASSERT_FALSE(fehlt);
  EXPECT_TRUE(fehlt.error().Text().starts_with("das Paket ließ sich nicht laden: "))
      << fehlt.error().Text();

  auto kaputt = client->Paket(AnfrageFrist(), "::");
  ASSERT_FALSE(kaputt);
  EXPECT_TRUE(kaputt.error().Text().starts_with("die Adresse ")) << kaputt.error().Text();
}

// The two HTTP members handle redirects differently: http follows the 301 to /b and gets its body,
// while classCodexHttp returns the 301 itself.
TEST(Client, ClassCodexFolgtKeinerUmleitung) {
  Gildenseite seite;
  seite.Setzen("/a", SeitenAntwort::Umleitung(301, "/b"));
  seite.Setzen("/b", SeitenAntwort::Json(200, "ziel"));
  auto client = Neu(seite.Adresse());
  Anfrage anfrage;
  anfrage.adresse = seite.Adresse() + "/a";
  anfrage.grenze = MiB;
  auto gilde = client->http.Senden(AnfrageFrist(), anfrage);
  auto classCodex = client->classCodexHttp.Senden(AnfrageFrist(), anfrage);
  ASSERT_TRUE(gilde);
  ASSERT_TRUE(classCodex);
  EXPECT_EQ(gilde->status, 200);
  EXPECT_EQ(gilde->koerper, "ziel");
  EXPECT_EQ(classCodex->status, 301);
}

}  // namespace
}  // namespace quelle
