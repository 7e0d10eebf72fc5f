/*
 * Tests the four delivery calls against a local test site (Gildenseite) that records every request
 * it gets. The `abrufe` table describes each call by its path, the key of its raw member and its
 * byte cap. Each entry's lambda turns the typed result into a `Geliefert`, so one set of cases
 * runs over all four calls. The tests cover the shape of the request, how statuses and bodies are
 * judged, the small decoded fields, the size caps, deep nesting, deadlines and a key that cannot
 * go into a header.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "quelle/regeln.h"
#include "quelle/server.h"
#include "testhilfe/gildenseite.h"

namespace quelle {
namespace {

using namespace std::chrono_literals;
using testhilfe::AnfrageFrist;
using testhilfe::Gildenseite;
using testhilfe::SeitenAntwort;

// What every delivery has: its raw payload and the site's refusal.
struct Geliefert {
  // The raw JSON text of the payload member, exactly as the site sent it; `fehler` is the site's
  // own "fehler" field.
  std::string roh;
  std::string fehler;
};

// One delivery call as the tests see it. `name` labels failure messages, `pfad` is where the site
// is told to answer, and `rohSchluessel` is the member the call keeps raw.
struct Abruf {
  const char* name;
  const char* pfad;
  const char* rohSchluessel;
  std::size_t grenze;
  std::function<basis::Ergebnis<Geliefert>(const Client&, const basis::Frist&, std::string_view)>
      holen;
};

// Picks the raw member out of any delivery record through the member pointer and passes an error
// on unchanged, so the four record types can share one result type.
template <class T>
basis::Ergebnis<Geliefert> geliefert(basis::Ergebnis<T> e, std::string T::*roh) {
  if (!e) return std::unexpected(e.error());
  return Geliefert{(*e).*roh, e->Fehler};
}

const Abruf abrufe[] = {
    {"Sequenzen", "/api/app/sequenzen", "sequenzen", 16 * MiB,
     [](const Client& c, const basis::Frist& f, std::string_view k) {
       return geliefert(c.Sequenzen(f, k), &Lieferung::Sequenzen);
     }},
    {"QuenvarPakete", "/api/app/quenvar", "pakete", 64 * MiB,
     [](const Client& c, const basis::Frist& f, std::string_view k) {
       return geliefert(c.QuenvarPakete(f, k), &QuenvarLieferung::Pakete);
     }},
    {"Notizen", "/api/app/notizen", "notizen", 64 * MiB,
     [](const Client& c, const basis::Frist& f, std::string_view k) {
       return geliefert(c.Notizen(f, k), &NotizenLieferung::Notizen);
     }},
    {"Raid", "/api/app/raid", "raids", 8 * MiB,
     [](const Client& c, const basis::Frist& f, std::string_view k) {
       return geliefert(c.Raid(f, k), &RaidLieferung::Raids);
     }},
};

TEST(Lieferungen, RohUndAnfrage) {
  Gildenseite seite;
  auto client = Neu(seite.Adresse());
  for (const auto& abruf : abrufe) {
    // The payload holds a "]}" inside a string, an escape, odd spacing and a null. It must come
    // back byte for byte, and the brackets inside the string must not end the member early.
    const std::string roh = R"([ {"a": 1.0, "b":"\u00e4", "c": "]}"} ,null ])";
    seite.Setzen(abruf.pfad,
                 SeitenAntwort::Json(200, std::string(R"({"anzahl":2, ")") + abruf.rohSchluessel +
                                              "\" : " + roh + R"( , "unbekannt":{"x":[1]}})"));
    auto ergebnis = abruf.holen(*client, AnfrageFrist(), "geheim");
    ASSERT_TRUE(ergebnis) << abruf.name << ": " << ergebnis.error().Text();
    EXPECT_EQ(ergebnis->roh, roh) << abruf.name;
    EXPECT_EQ(ergebnis->fehler, "") << abruf.name;

    // The request the site recorded last, which is the one this call just made.
    const auto anfrage = seite.Anfragen().back();
    EXPECT_EQ(anfrage.methode, "GET") << abruf.name;
    EXPECT_EQ(anfrage.ziel, abruf.pfad) << abruf.name;
    EXPECT_EQ(anfrage.koerper, "") << abruf.name;
    std::vector<std::string> namen;
    for (const auto& [name, wert] : anfrage.kopf) namen.push_back(name);
    // Exactly these three header names, in this order: a GET carries no Content-Type.
    EXPECT_EQ(namen, (std::vector<std::string>{"authorization", "host", "user-agent"}))
        << abruf.name;
    EXPECT_EQ(anfrage.kopf.find("authorization")->second, "Bearer geheim");
    EXPECT_EQ(anfrage.kopf.find("user-agent")->second, "Krumfelden-Addons");
  }
}

TEST(Lieferungen, Antworten) {
  // Each case's body is sent to all four calls. A body with trailing junk still reads its object,
  // and a 401 with "fehler" yields that text. A non-200 without it yields the status, and a
  // "fehler" that is not a string makes the answer unreadable.
  const struct {
    int status;
    std::string koerper;             // "ROH" stands for the call's payload key
    std::optional<std::string> roh;  // nullopt: an error beginning with `fehler`
    std::string fehler;
  } faelle[] = {
      {200, R"({"ROH":null})", "null", ""},
      {200, R"({"ROH":"text"})", R"("text")", ""},
      {200, R"({"ROH":[1],"GROSS":[2] , "ROH" :[3], "GROSS" : {} })", "{}", ""},
      {200, R"({"fehler":"gesperrt"})", "", "gesperrt"},
      {200, R"({})", "", ""},
      {200, R"({"ROH":[1]} und dann Unsinn)", "[1]", ""},
      {401, R"({"fehler":"Schlüssel unbekannt","ROH":[]})", std::nullopt, "Schlüssel unbekannt"},
      {403, R"({})", std::nullopt, "die Seite antwortete mit 403"},
      {500, R"({"ROH":[1]})", std::nullopt, "die Seite antwortete mit 500"},
      {502, "<html><body>Bad Gateway</body></html>", std::nullopt,
       "die Antwort war nicht lesbar: [json.exception.parse_error"},
      {404, "404 page not found\n", std::nullopt, "die Antwort war nicht lesbar: "},
      {200, "", std::nullopt, "die Antwort war nicht lesbar: "},
      {200, R"({"ROH":[1,2)", std::nullopt, "die Antwort war nicht lesbar: "},
      {200, R"([{"ROH":[]}])", std::nullopt, "die Antwort war nicht lesbar: kein JSON-Objekt"},
      {200, R"({"fehler":5})", std::nullopt, "die Antwort war nicht lesbar: "},
      {200, R"({"fehler":["riesig",[[[]]]]})", std::nullopt, "die Antwort war nicht lesbar: "},
  };
  Gildenseite seite;
  auto client = Neu(seite.Adresse());
  for (const auto& abruf : abrufe) {
    for (const auto& fall : faelle) {
      std::string koerper = fall.koerper;
      // With the uppercased key, the third case for Sequenzen becomes
      // {"sequenzen":[1],"SEQUENZEN":[2],"sequenzen":[3],"SEQUENZEN":{}}. Its expected raw value
      // is "{}", the last of the four members, so the test expects the key to match in either
      // case.
      std::string gross = abruf.rohSchluessel;
      for (char& c : gross) c = char(std::toupper(static_cast<unsigned char>(c)));
      // Each search starts again from the front. That ends because no lowercase payload key
      // contains "ROH" and no uppercased one contains "GROSS".
      for (auto pos = koerper.find("ROH"); pos != std::string::npos; pos = koerper.find("ROH")) {
        koerper.replace(pos, 3, abruf.rohSchluessel);
      }
      for (auto pos = koerper.find("GROSS"); pos != std::string::npos;
           pos = koerper.find("GROSS")) {
        koerper.replace(pos, 5, gross);
      }
      seite.Setzen(abruf.pfad, SeitenAntwort::Json(fall.status, koerper));
      auto ergebnis = abruf.holen(*client, AnfrageFrist(), "k");
      auto wo = std::string(abruf.name) + " " + std::to_string(fall.status) + " " + koerper;
      if (fall.roh) {
        ASSERT_TRUE(ergebnis) << wo << ": " << ergebnis.error().Text();
        EXPECT_EQ(ergebnis->roh, *fall.roh) << wo;
        EXPECT_EQ(ergebnis->fehler, fall.fehler) << wo;
      } else {
        ASSERT_FALSE(ergebnis) << wo;
        EXPECT_TRUE(ergebnis.error().Text().starts_with(fall.fehler))
            << wo << ": " << ergebnis.error().Text();
        // Unreadable answers end with a parser-dependent reason, so only their prefix is compared;
        // every other error must match exactly.
        if (!fall.fehler.starts_with("die Antwort")) {
          EXPECT_EQ(ergebnis.error().Text(), fall.fehler) << wo;
        }
      }
    }
  }
}

// The scalar members beside the raw one still reach the record: Stand, Anzahl and DarfMelden.
TEST(Lieferungen, Felder) {
  Gildenseite seite;
  auto client = Neu(seite.Adresse());
  seite.Setzen("/api/app/sequenzen",
               SeitenAntwort::Json(200, R"({"stand":"s7","anzahl":3,"sequenzen":[]})"));
  seite.Setzen("/api/app/raid", SeitenAntwort::Json(200, R"({"darfMelden":true,"raids":[]})"));
  seite.Setzen("/api/app/notizen", SeitenAntwort::Json(200, R"({"anzahl":4})"));
  seite.Setzen("/api/app/quenvar", SeitenAntwort::Json(200, R"({"anzahl":5})"));
  auto sequenzen = client->Sequenzen(AnfrageFrist(), "k");
  ASSERT_TRUE(sequenzen);
  EXPECT_EQ(sequenzen->Stand, "s7");
  EXPECT_EQ(sequenzen->Anzahl, 3);
  auto raid = client->Raid(AnfrageFrist(), "k");
  ASSERT_TRUE(raid);
  EXPECT_TRUE(raid->DarfMelden);
  EXPECT_EQ(client->Notizen(AnfrageFrist(), "k")->Anzahl, 4);
  EXPECT_EQ(client->QuenvarPakete(AnfrageFrist(), "k")->Anzahl, 5);
}

TEST(Lieferungen, Groessengrenzen) {
  Gildenseite seite;
  auto client = Neu(seite.Adresse());
  // A well-formed answer of exactly `groesse` bytes.
  auto antwort = [](const char* schluessel, std::size_t groesse) {
    std::string anfang = std::string(R"({")") + schluessel + R"(":[")";
    const std::string ende = R"("]})";
    return anfang + std::string(groesse - anfang.size() - ende.size(), 'x') + ende;
  };
  // Each call's cap is checked: Raid passes at exactly 8 MiB and fails one byte over. 16 MiB + 1
  // fails Sequenzen but passes QuenvarPakete, whose cap is 64 MiB.
  const struct {
    const char* name;
    std::size_t groesse;
    bool lesbar;
  } faelle[] = {
      {"Sequenzen", 16 * MiB + 1, false},
      {"QuenvarPakete", 16 * MiB + 1, true},
      {"Raid", 8 * MiB, true},
      {"Raid", 8 * MiB + 1, false},
      {"Notizen", 64 * MiB + 1, false},
  };
  for (const auto& fall : faelle) {
    const auto& abruf = *std::find_if(std::begin(abrufe), std::end(abrufe), [&](const Abruf& a) {
      return a.name == std::string(fall.name);
    });
    seite.Setzen(abruf.pfad, SeitenAntwort::Json(200, antwort(abruf.rohSchluessel, fall.groesse)));
    auto ergebnis = abruf.holen(*client, AnfrageFrist(), "k");
    auto wo = std::string(abruf.name) + " " + std::to_string(fall.groesse);
    if (fall.lesbar) {
      ASSERT_TRUE(ergebnis) << wo << ": " << ergebnis.error().Text();
      // The raw value lacks {" + key + ": in front and } at the end, which is key.size() + 5
      // bytes.
      EXPECT_EQ(ergebnis->roh.size(), fall.groesse - std::string(abruf.rohSchluessel).size() - 5)
          << wo;
    } else {
      ASSERT_FALSE(ergebnis) << wo;
      EXPECT_TRUE(ergebnis.error().Text().starts_with("die Antwort war nicht lesbar: ")) << wo;
      // The error text must stay short, so an over-cap body is not echoed into it.
      EXPECT_LT(ergebnis.error().Text().size(), 300u) << wo;
    }
  }
}

// 4 Mi '[' followed by 4 Mi ']' are kept as text. The test expects the call to succeed on this
// nesting and the raw member to hold all 2 × tiefe brackets.
TEST(Lieferungen, TiefVerschachtelteNutzlastBrauchtKeinenBaum) {
  Gildenseite seite;
  const std::size_t tiefe = 4 * MiB;
  seite.Setzen("/api/app/notizen",
               SeitenAntwort::Json(200, R"({"notizen":)" + std::string(tiefe, '[') +
                                            std::string(tiefe, ']') + R"(,"anzahl":1})"));
  auto notizen = Neu(seite.Adresse())->Notizen(AnfrageFrist(), "k");
  ASSERT_TRUE(notizen) << notizen.error().Text();
  EXPECT_EQ(notizen->Notizen.size(), 2 * tiefe);
  EXPECT_EQ(notizen->Anzahl, 1);
}

// The raid answer is held back for an hour, and the notes answer starts a body that keeps arriving
// in 20 ms steps. Both calls must end soon after their 300 ms deadline.
TEST(Lieferungen, FristUndAusfall) {
  Gildenseite seite;
  auto stumm = SeitenAntwort::Json(200, "{}");
  stumm.warten = 1h;
  seite.Setzen("/api/app/raid", stumm);
  seite.Setzen("/api/app/notizen", SeitenAntwort::Endlos(R"({"notizen":[)", 20ms));
  auto client = Neu(seite.Adresse());
  auto start = std::chrono::steady_clock::now();
  auto raid = client->Raid(basis::Frist().Kind(300ms), "k");
  auto notizen = client->Notizen(basis::Frist().Kind(300ms), "k");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  ASSERT_FALSE(raid);
  // Raid expires before any answer arrives, so it counts as unreachable. Notizen expires while its
  // body is read, so it counts as unreadable; both carry Abgelaufen.
  EXPECT_TRUE(raid.error().Text().starts_with("die Seite war nicht erreichbar: "));
  EXPECT_TRUE(raid.error().Ist(basis::Abgelaufen));
  ASSERT_FALSE(notizen);
  EXPECT_TRUE(notizen.error().Text().starts_with("die Antwort war nicht lesbar: "));
  EXPECT_TRUE(notizen.error().Ist(basis::Abgelaufen));

  // A newline in the key cannot go into a header. The error starts with the reason itself, without
  // the unreachable prefix, which ausfallFehler leaves off only for a request that could not be
  // built.
  auto schlechterSchluessel = client->Sequenzen(AnfrageFrist(), "a\nb");
  ASSERT_FALSE(schlechterSchluessel);
  EXPECT_TRUE(schlechterSchluessel.error().Text().starts_with("die Kopfzeile"));
}

}  // namespace
}  // namespace quelle
