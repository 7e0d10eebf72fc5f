/*
 * Exercises /api/schluessel against a fake guild site whose answer on the sequences path is set
 * for each case. A valid key must reach the site as the bearer header and be kept in memory and
 * saved, yet never appear in plain form in an answer, the status or the settings file. Refusals,
 * an unreachable site and unreadable requests must change nothing, deletion must not ask the site,
 * and a failed save still keeps the key for the session.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "basis/datei.h"
#include "testhilfe/gildenseite.h"
#include "testhilfe/laufende_app.h"

namespace oberflaeche {
namespace {

using Karte = basis::json::Karte;
using testhilfe::Gildenseite;
using testhilfe::LaufendeApp;
using testhilfe::SeitenAntwort;

const std::string pfad = "/api/app/sequenzen";

Karte koerper(const std::string& schluessel) {
  return {{"schluessel", schluessel}};
}

// The status only reports whether a key is stored, as a bool.
bool schluesselGespeichert(LaufendeApp& l) {
  return l.Json("/api/stand")["schluessel"].get<bool>();
}

TEST(Schluessel, GueltigerSchluesselWirdUnveraendertGespeichert) {
  Gildenseite seite;
  seite.Setzen(pfad, SeitenAntwort::Json(200, R"({"stand":"s1","anzahl":3,"sequenzen":[]})"));
  // Leading and trailing blanks, non-ASCII and JSON-special characters, and a long key.
  const std::string schluessel[] = {
      "  geheim mit Blanks  ",
      "Schlüssel-ÄÖÜ-\"<&>\"",
      std::string(4000, 'k'),
  };
  for (const auto& s : schluessel) {
    // A fresh App for each key, so the saved file holds only this key.
    LaufendeApp l({}, {}, seite.Adresse());
    const std::string antwort = l.Roh("/api/schluessel", koerper(s).dump());
    EXPECT_EQ(Karte::parse(antwort),
              Karte({{"meldung", "Verbunden. 3 Sequenz(en) liegen für dich bereit."}}));
    // Sent as the bearer key exactly as typed, kept in memory so, and never shown or stored in
    // the clear.
    // (HTTP itself drops blanks at the end of a header value.)
    std::string gesendet = "Bearer " + s;
    while (gesendet.ends_with(' ')) gesendet.pop_back();
    // The header of the last request the fake site received.
    EXPECT_EQ(seite.Anfragen().back().kopf.find("authorization")->second, gesendet);
    EXPECT_EQ(l.app.werte.Schluessel, s);
    EXPECT_TRUE(schluesselGespeichert(l));
    const std::string datei = basis::DateiLesen(l.Einstellungsdatei()).value();
    EXPECT_TRUE(l.Gesichert().contains("schluessel"));
    for (const std::string& gesehen : {antwort, l.Roh("/api/stand"), datei}) {
      // Answer, status and file are each searched for the key's first 12 characters; the message
      // printed on failure is cut to 200 characters.
      EXPECT_EQ(gesehen.find(s.substr(0, 12)), std::string::npos) << gesehen.substr(0, 200);
    }
  }
}

TEST(Schluessel, AbgelehnterSchluesselAendertNichts) {
  Gildenseite seite;
  einstellungen::Werte werte;
  werte.Schluessel = "alter-schluessel";
  struct Fall {
    SeitenAntwort antwort;
    std::string fehler;
  };
  // A 403 with a reason passes that reason on, a 401 with an empty body yields a generic status
  // text, and a 200 with a reason is still a refusal.
  const Fall faelle[] = {
      {SeitenAntwort::Json(403, R"({"fehler":"Dieser Schlüssel gilt nicht mehr."})"),
       "Dieser Schlüssel gilt nicht mehr."},
      {SeitenAntwort::Json(401, "{}"), "die Seite antwortete mit 401"},
      // A refusal in words counts also when the site answers 200.
      {SeitenAntwort::Json(200, R"({"anzahl":0,"fehler":"Kein Mitglied der Gilde."})"),
       "Kein Mitglied der Gilde."},
  };
  LaufendeApp l(werte, {}, seite.Adresse());
  for (const auto& fall : faelle) {
    seite.Setzen(pfad, fall.antwort);
    EXPECT_EQ(l.Json("/api/schluessel", koerper("neuer-schluessel").dump()),
              Karte({{"fehler", fall.fehler}}));
    EXPECT_EQ(l.app.werte.Schluessel, "alter-schluessel");
    // The starting settings were never saved, so the file must still be absent after each refusal.
    EXPECT_TRUE(l.Gesichert().is_null());
  }
  // A key that would break the request's headers never goes out, and is not echoed.
  const auto vorher = seite.Anfragen().size();
  const Karte kaputt = l.Json("/api/schluessel", koerper("a\r\nX-Boese: 1").dump());
  EXPECT_FALSE(kaputt["fehler"].get<std::string>().empty());
  EXPECT_EQ(kaputt.dump().find("X-Boese"), std::string::npos) << kaputt;
  EXPECT_EQ(seite.Anfragen().size(), vorher);
  EXPECT_EQ(l.app.werte.Schluessel, "alter-schluessel");

  // A 200 whose body is not JSON is reported as unreadable.
  seite.Setzen(pfad, SeitenAntwort::Json(200, "<html>"));
  EXPECT_TRUE(
      l.Json("/api/schluessel", koerper("x").dump())["fehler"].get<std::string>().starts_with(
          "die Antwort war nicht lesbar: "));
}

TEST(Schluessel, SeiteNichtErreichbar) {
  // Port 9 on loopback, where no server is expected to listen.
  LaufendeApp l({}, {}, "http://127.0.0.1:9");
  const Karte antwort = l.Json("/api/schluessel", koerper("geheim").dump());
  EXPECT_TRUE(antwort["fehler"].get<std::string>().starts_with("die Seite war nicht erreichbar: "))
      << antwort;
  EXPECT_FALSE(schluesselGespeichert(l));
  EXPECT_TRUE(l.Gesichert().is_null());
}

TEST(Schluessel, LoeschenFragtDieSeiteNicht) {
  Gildenseite seite;
  einstellungen::Werte werte;
  werte.Schluessel = "alter-schluessel";
  werte.Talente = false;
  LaufendeApp l(werte, {}, seite.Adresse());
  // The LOESCHEN key matches regardless of case, and with deletion set the new key is ignored.
  EXPECT_EQ(l.Json("/api/schluessel", R"({"schluessel": "neu", "LOESCHEN": true})"),
            Karte({{"meldung", "Der Schlüssel ist gelöscht."}}));
  EXPECT_TRUE(seite.Anfragen().empty());
  EXPECT_FALSE(schluesselGespeichert(l));
  // Deleting rewrites the file with the other settings kept and no key.
  EXPECT_EQ(l.Gesichert(), Karte({{"talente", false}}));
}

TEST(Schluessel, UnlesbareAnfragen) {
  Gildenseite seite;
  LaufendeApp l({}, {}, seite.Adresse());
  for (const char* k :
       {"", "[]", R"({"schluessel": 5})", R"({"loeschen": "ja"})", R"({"loeschen": 1})"}) {
    EXPECT_EQ(l.Json("/api/schluessel", k), Karte({{"fehler", "Die Anfrage war nicht lesbar."}}))
        << k;
  }
  EXPECT_EQ(l.Json("/api/schluessel", "", "GET"),
            Karte({{"fehler", "Die Anfrage war nicht lesbar."}}));
  EXPECT_TRUE(seite.Anfragen().empty());
}

TEST(Schluessel, GiltAberLaesstSichNichtSpeichern) {
  Gildenseite seite;
  seite.Setzen(pfad, SeitenAntwort::Json(200, R"({"anzahl":1})"));
  LaufendeApp l({}, {}, seite.Adresse());
  testhilfe::Ordner tmp;
  // A plain file stands where XDG_CONFIG_HOME and APPDATA point, so no settings folder can be made
  // beneath them and the save must fail.
  std::ofstream(tmp.Pfad() / "datei") << "kein Ordner";
  testhilfe::UmgebungWert xdg("XDG_CONFIG_HOME", basis::Utf8(tmp.Pfad() / "datei"));
  testhilfe::UmgebungWert appdata("APPDATA", basis::Utf8(tmp.Pfad() / "datei"));
  const Karte antwort = l.Json("/api/schluessel", koerper("geheim").dump());
  EXPECT_TRUE(antwort["fehler"].get<std::string>().starts_with(
      "Der Schlüssel gilt, ließ sich aber nicht speichern: "))
      << antwort;
  // Used until the program ends all the same.
  EXPECT_TRUE(schluesselGespeichert(l));
}

}  // namespace
}  // namespace oberflaeche
