/*
 * Tests the six upload methods of Client against a Gildenseite. The table sendungen reduces each
 * method to its path, body key, whether it sends a key, and a lambda that keeps only the failure,
 * so the same checks run over all six. Anfrage checks the method, target, exact header set and
 * decoded JSON body of each upload. Antworten maps replies to success or error text for every
 * upload. Zahlen checks that each reply type's fields are read, and FristUndAusfall covers a
 * deadline and an unusable address.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "quelle/regeln.h"
#include "quelle/server.h"
#include "testhilfe/gildenseite.h"

namespace quelle {
namespace {

using namespace std::chrono_literals;
using testhilfe::AnfrageFrist;
using testhilfe::Gildenseite;
using testhilfe::SeitenAntwort;

// Every upload sends these three texts. The second holds characters that JSON or markup might
// escape, and Anfrage expects the third's bytes to be altered in the body.
const std::vector<std::string> texte = {"DIDODA1:eins", "ZUVNOTIZ1:a&b=c<d>\"e\"",
                                        "DIDODA1:\xC3\xA4\x01\xFF\xFE"};

// Each upload, reduced to whether it failed and with which text.
struct Sendung {
  const char* name;
  const char* pfad;
  const char* listenSchluessel;  // "texte", "abende" or "text"
  // false marks the single upload that sends no authorization header.
  bool mitSchluessel;
  std::function<basis::Ergebnis<void>(const Client&, const basis::Frist&)> senden;
};

// Keeps only the failure of a typed result, so that one std::function type can hold all six
// uploads.
template <class T>
basis::Ergebnis<void> nurFehler(const basis::Ergebnis<T>& e) {
  if (!e) return std::unexpected(e.error());
  return {};
}

// Every list upload sends the same key and all of texte; BuchSenden sends texte[1] as its single
// text.
const Sendung sendungen[] = {
    {"SequenzenSenden", "/api/app/sequenzen", "texte", true,
     [](const Client& c, const basis::Frist& f) {
       return nurFehler(c.SequenzenSenden(f, "geheim", texte));
     }},
    {"NotizenSenden", "/api/app/notizen", "texte", true,
     [](const Client& c, const basis::Frist& f) {
       return nurFehler(c.NotizenSenden(f, "geheim", texte));
     }},
    {"MesswerteSenden", "/api/app/messwerte", "texte", true,
     [](const Client& c, const basis::Frist& f) {
       return nurFehler(c.MesswerteSenden(f, "geheim", texte));
     }},
    {"TalenteSenden", "/api/app/talente", "texte", true,
     [](const Client& c, const basis::Frist& f) {
       return nurFehler(c.TalenteSenden(f, "geheim", texte));
     }},
    {"AbendeSenden", "/api/app/raid", "abende", true,
     [](const Client& c, const basis::Frist& f) {
       return nurFehler(c.AbendeSenden(f, "geheim", texte));
     }},
    {"BuchSenden", "/api/buch", "text", false,
     [](const Client& c, const basis::Frist& f) { return nurFehler(c.BuchSenden(f, texte[1])); }},
};

TEST(Uploads, Anfrage) {
  Gildenseite seite;
  auto client = Neu(seite.Adresse());
  for (const auto& sendung : sendungen) {
    seite.Setzen(sendung.pfad, SeitenAntwort::Json(200, "{}"));
    ASSERT_TRUE(sendung.senden(*client, AnfrageFrist())) << sendung.name;
    // back() is the request just made, since the server keeps every request in order of arrival.
    const auto anfrage = seite.Anfragen().back();
    EXPECT_EQ(anfrage.methode, "POST") << sendung.name;
    EXPECT_EQ(anfrage.ziel, sendung.pfad) << sendung.name;

    // Header names come from a multimap keyed by lower-case names, so they come out sorted. The
    // expected list is sorted too, with authorization at the front only when a key is sent, and no
    // other header may appear.
    std::vector<std::string> namen;
    for (const auto& [name, wert] : anfrage.kopf) namen.push_back(name);
    std::vector<std::string> erwartet = {"content-length", "content-type", "host", "user-agent"};
    if (sendung.mitSchluessel) erwartet.insert(erwartet.begin(), "authorization");
    EXPECT_EQ(namen, erwartet) << sendung.name;
    EXPECT_EQ(anfrage.kopf.find("content-type")->second, "application/json");
    EXPECT_EQ(anfrage.kopf.find("user-agent")->second, "Krumfelden-Addons");
    if (sendung.mitSchluessel) {
      EXPECT_EQ(anfrage.kopf.find("authorization")->second, "Bearer geheim");
    }

    // What the site decodes is exactly what the readers gave, one key and nothing else.
    auto koerper = nlohmann::json::parse(anfrage.koerper);
    ASSERT_TRUE(koerper.is_object()) << sendung.name;
    ASSERT_EQ(koerper.size(), 1u) << anfrage.koerper;
    const auto& wert = koerper.at(sendung.listenSchluessel);
    if (std::string(sendung.listenSchluessel) == "text") {
      EXPECT_EQ(wert, texte[1]);
    } else {
      // The first two texts arrive unchanged. In the third, the bytes up to and including the \x01
      // stay, and its last two bytes each become the three-byte sequence shown in the literal.
      EXPECT_EQ(wert, (std::vector<std::string>{texte[0], texte[1],
                                                "DIDODA1:\xC3\xA4\x01"
                                                "\xEF\xBF\xBD\xEF\xBF\xBD"}));
    }
    // texte[1] contains a '<', so the body must carry it in escaped form, never as a raw
    // character.
    EXPECT_EQ(anfrage.koerper.find('<'), std::string::npos) << anfrage.koerper;
  }
}

TEST(Uploads, Antworten) {
  // The "fehler" string alone is MiB characters long, so the whole body is over the MiB limit.
  const std::string gross = R"({"fehler":")" + std::string(MiB, 'x') + R"("})";
  const struct {
    int status;
    std::string koerper;
    // The rows show that any status succeeds when the body is a readable object. A "fehler" string
    // becomes the exact error text at any status. A non-JSON, empty or array body fails with the
    // read prefix, as do a numeric "fehler" and an oversized body.
    std::string fehler;  // empty: success; otherwise the start of the error text
  } faelle[] = {
      {200, "{}", ""},
      {500, R"({"neu":1})", ""},
      {404, R"({"unbekannt":[1,2,3]})", ""},
      {500, R"({"fehler":"Schlüssel eingezogen"})", "Schlüssel eingezogen"},
      {200, R"({"fehler":"Schlüssel eingezogen"})", "Schlüssel eingezogen"},
      {404, "<html>nicht da</html>", "die Antwort war nicht lesbar: [json.exception.parse_error"},
      {200, "", "die Antwort war nicht lesbar: "},
      {200, "[]", "die Antwort war nicht lesbar: kein JSON-Objekt"},
      {200, R"({"fehler":5})", "die Antwort war nicht lesbar: "},
      {200, gross, "die Antwort war nicht lesbar: "},
  };
  Gildenseite seite;
  auto client = Neu(seite.Adresse());
  for (const auto& sendung : sendungen) {
    for (const auto& fall : faelle) {
      seite.Setzen(sendung.pfad, SeitenAntwort::Json(fall.status, fall.koerper));
      auto ergebnis = sendung.senden(*client, AnfrageFrist());
      auto wo = std::string(sendung.name) + " " + std::to_string(fall.status) + " " +
                fall.koerper.substr(0, 50);
      if (fall.fehler.empty()) {
        EXPECT_TRUE(ergebnis) << wo << ": " << ergebnis.error().Text();
        continue;
      }
      ASSERT_FALSE(ergebnis) << wo;
      EXPECT_TRUE(ergebnis.error().Text().starts_with(fall.fehler))
          << wo << ": " << ergebnis.error().Text();
      // Errors that carry the site's own text must match exactly; read errors match only by
      // prefix, because the rest comes from the parser.
      if (!fall.fehler.starts_with("die Antwort")) {
        EXPECT_EQ(ergebnis.error().Text(), fall.fehler);
      }
    }
  }
}

using Zahlen = std::vector<std::int64_t>;

// Each path gets a reply with distinct numbers, so a field read under the wrong key would show.
// The talente reply comes with status 500 and must still be read.
TEST(Uploads, Zahlen) {
  Gildenseite seite;
  auto client = Neu(seite.Adresse());
  seite.Setzen(
      "/api/app/sequenzen",
      SeitenAntwort::Json(200, R"({"neu":1,"aufgefrischt":2,"uebersprungen":3,"unlesbar":4})"));
  seite.Setzen("/api/app/messwerte", SeitenAntwort::Json(200, R"({"angenommen":5,"unlesbar":6})"));
  seite.Setzen("/api/app/talente", SeitenAntwort::Json(500, R"({"uebernommen":7})"));
  seite.Setzen("/api/buch", SeitenAntwort::Json(200, R"({"spezialisierung":"Feuer","neu":8,
    "bekannt":9,"nachgeschlagen":10})"));
  // "ende" is negative and beyond 32 bits, so it must survive as a full std::int64_t. The second
  // result has only "ok" and "fehler", and its other fields keep their defaults.
  seite.Setzen("/api/app/raid", SeitenAntwort::Json(200, R"({"ergebnisse":[
    {"ok":true,"schluessel":"abend-1","ende":-1700000000123,"zugeordnet":3,"unbekannt":["Xy"]},
    {"ok":false,"fehler":"zu alt"}]})"));

  auto sequenzen = client->SequenzenSenden(AnfrageFrist(), "k", texte);
  ASSERT_TRUE(sequenzen);
  EXPECT_EQ((Zahlen{sequenzen->Neu, sequenzen->Aufgefrischt, sequenzen->Uebersprungen,
                    sequenzen->Unlesbar}),
            (Zahlen{1, 2, 3, 4}));
  auto messwerte = client->MesswerteSenden(AnfrageFrist(), "k", texte);
  ASSERT_TRUE(messwerte);
  EXPECT_EQ((Zahlen{messwerte->Angenommen, messwerte->Unlesbar}), (Zahlen{5, 6}));
  auto talente = client->TalenteSenden(AnfrageFrist(), "k", texte);
  ASSERT_TRUE(talente);
  EXPECT_EQ(talente->Uebernommen, 7);
  auto buch = client->BuchSenden(AnfrageFrist(), "DIDODA1:buch");
  ASSERT_TRUE(buch);
  EXPECT_EQ(buch->Spezialisierung, "Feuer");
  EXPECT_EQ((Zahlen{buch->Neu, buch->Bekannt, buch->Nachgeschlagen}), (Zahlen{8, 9, 10}));
  auto abende = client->AbendeSenden(AnfrageFrist(), "k", {"ZUVABEND1:a", "ZUVABEND1:b"});
  ASSERT_TRUE(abende);
  ASSERT_EQ(abende->size(), 2u);
  EXPECT_TRUE((*abende)[0].OK);
  EXPECT_EQ((*abende)[0].Schluessel, "abend-1");
  EXPECT_EQ((*abende)[0].Ende, -1700000000123);
  EXPECT_EQ((*abende)[0].Zugeordnet, 3);
  EXPECT_EQ((*abende)[0].Unbekannt, std::vector<std::string>{"Xy"});
  EXPECT_FALSE((*abende)[1].OK);
  EXPECT_EQ((*abende)[1].Fehler, "zu alt");
}

TEST(Uploads, FristUndAusfall) {
  Gildenseite seite;
  auto stumm = SeitenAntwort::Json(200, "{}");
  stumm.warten = 1h;
  seite.Setzen("/api/buch", stumm);
  auto start = std::chrono::steady_clock::now();
  // As with Pakete, an hour of silence against a 300ms deadline must end fast, reported as
  // unreachable and as basis::Abgelaufen.
  auto buch = Neu(seite.Adresse())->BuchSenden(basis::Frist().Kind(300ms), "DIDODA1:x");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  ASSERT_FALSE(buch);
  EXPECT_TRUE(buch.error().Text().starts_with("die Seite war nicht erreichbar: "));
  EXPECT_TRUE(buch.error().Ist(basis::Abgelaufen));

  // An address without a scheme fails with an error text beginning "die Adresse ".
  auto unbrauchbar = Neu("nicht/da")->NotizenSenden(AnfrageFrist(), "k", texte);
  ASSERT_FALSE(unbrauchbar);
  EXPECT_TRUE(unbrauchbar.error().Text().starts_with("die Adresse ")) << unbrauchbar.error().Text();
}

}  // namespace
}  // namespace quelle
