/*
 * Drives /api/mitgeben and /api/wache on a running App and checks three things for each case: the
 * JSON answer, the state in memory, and what Gesichert reports from the settings file, which is
 * null until the first save. Readable bodies save even when they change nothing, unreadable ones
 * change and save nothing, and concurrent requests must leave memory and file alike.
 */
#include <gtest/gtest.h>

#include "testhilfe/laufende_app.h"

namespace oberflaeche {
namespace {

using Karte = basis::json::Karte;
using testhilfe::LaufendeApp;

const Karte unlesbar = {{"fehler", "Die Anfrage war nicht lesbar."}};

Karte mitgeben(bool messwerte, bool talente, bool zauberbuch, bool quenvar, bool notizen,
               bool raid) {
  return {{"messwerte", messwerte}, {"talente", talente}, {"zauberbuch", zauberbuch},
          {"quenvar", quenvar},     {"notizen", notizen}, {"raid", raid}};
}

TEST(Mitgeben, LeererAuftragSichertUndZeigtDenStand) {
  LaufendeApp l;
  ASSERT_TRUE(l.Gesichert().is_null());
  EXPECT_EQ(l.Json("/api/mitgeben", "{}"),
            Karte({{"mitgeben", mitgeben(true, true, true, true, true, true)}}));
  // The file is written even though nothing changed; absent switches stay absent.
  EXPECT_EQ(l.Gesichert(), Karte::object());
}

TEST(Mitgeben, NurGenannteSchalterWerdenAusdruecklich) {
  LaufendeApp l;
  // Field names match regardless of case, so RAID sets raid to false, while a null notizen leaves
  // that switch untouched and still shown as true.
  EXPECT_EQ(l.Json("/api/mitgeben", R"({"talente": false, "RAID": false, "notizen": null})"),
            Karte({{"mitgeben", mitgeben(true, false, true, true, true, false)}}));
  // The unknown key is ignored, and talente keeps the false from the first request.
  EXPECT_EQ(l.Json("/api/mitgeben", R"({"raid": true, "quenvar": false, "unbekannt": 1})"),
            Karte({{"mitgeben", mitgeben(true, false, true, false, true, true)}}));
  // An explicit true is kept as such, unlike a switch never touched.
  EXPECT_EQ(l.Gesichert(), Karte({{"talente", false}, {"quenvar", false}, {"raid", true}}));
  EXPECT_EQ(l.Json("/api/stand")["mitgeben"], mitgeben(true, false, true, false, true, true));
}

TEST(Mitgeben, UnlesbarAendertNichts) {
  LaufendeApp l;
  // Not JSON, not an object, a number or a string where a bool belongs, and a good field beside a
  // bad one: in the last body raid is not applied either.
  for (const char* koerper : {"", "[]", R"({"raid": 0})", R"({"talente": "false"})", "{",
                              R"({"raid": false, "messwerte": [true]})"}) {
    EXPECT_EQ(l.Json("/api/mitgeben", koerper), unlesbar) << koerper;
  }
  EXPECT_TRUE(l.Gesichert().is_null());
  EXPECT_EQ(l.Json("/api/stand")["mitgeben"], mitgeben(true, true, true, true, true, true));
}

// Six threads each flip their own switch 15 times; the last pass has i = 14, which is even, so
// every switch must end true both in memory and in the file.
TEST(Mitgeben, GleichzeitigeAenderungenEndenImFileWieImSpeicher) {
  LaufendeApp l;
  const char* schalter[] = {"messwerte", "talente", "zauberbuch", "quenvar", "notizen", "raid"};
  {
    // The jthreads join when the block ends, so every request has been answered before the checks.
    std::vector<std::jthread> faeden;
    for (const char* name : schalter) {
      faeden.emplace_back([&l, name] {
        httplib::Client client("127.0.0.1", l.port);
        for (int i = 0; i < 15; ++i) {
          client.Post("/api/mitgeben", Karte({{name, i % 2 == 0}}).dump(), "application/json");
        }
      });
    }
  }
  Karte erwartet;
  for (const char* name : schalter) erwartet[name] = true;
  EXPECT_EQ(l.Json("/api/stand")["mitgeben"], erwartet);
  EXPECT_EQ(l.Gesichert(), erwartet);
}

// Each pair is the minutes sent and the minutes kept: 0 becomes 30, anything below 5 becomes 5 and
// anything above 60 becomes 60, down to the int64 limits.
TEST(WacheSchalten, MinutenWerdenBegrenzt) {
  LaufendeApp l;
  const std::pair<const char*, int> faelle[] = {
      {"0", 30},
      {"-10", 5},
      {"4", 5},
      {"5", 5},
      {"7", 7},
      {"60", 60},
      {"61", 60},
      {"-9223372036854775808", 5},
      {"9223372036854775807", 60},
  };
  for (auto [minuten, erwartet] : faelle) {
    const Karte antwort = l.Json("/api/wache", std::string(R"({"minuten": )") + minuten + "}");
    EXPECT_EQ(antwort, Karte({{"wache", {{"an", true}, {"minuten", erwartet}}}})) << minuten;
    // Only wachMinuten is saved because an was absent, so the switch stays unset while the watcher
    // keeps running.
    EXPECT_EQ(l.Gesichert(), Karte({{"wachMinuten", erwartet}})) << minuten;
  }
}

TEST(WacheSchalten, EinUndAus) {
  LaufendeApp l;
  // Turning the watcher off saves an explicit false and leaves the default of 30 minutes.
  EXPECT_EQ(l.Json("/api/wache", R"({"an": false})"),
            Karte({{"wache", {{"an", false}, {"minuten", 30}}}}));
  EXPECT_EQ(l.Gesichert(), Karte({{"selbstAktualisieren", false}}));
  EXPECT_FALSE(l.app.wache->Stand().An);
  // Off again changes nothing but is saved all the same.
  EXPECT_EQ(l.Json("/api/wache", R"({"an": false})")["wache"]["an"], false);

  EXPECT_EQ(l.Json("/api/wache", R"({"an": true, "minuten": 15})"),
            Karte({{"wache", {{"an", true}, {"minuten", 15}}}}));
  EXPECT_EQ(l.Gesichert(), Karte({{"selbstAktualisieren", true}, {"wachMinuten", 15}}));
  EXPECT_EQ(l.Json("/api/stand")["wache"], Karte({{"an", true}, {"minuten", 15}}));

  // An empty request saves and answers the status as it is.
  EXPECT_EQ(l.Json("/api/wache", "{}"), Karte({{"wache", {{"an", true}, {"minuten", 15}}}}));
}

TEST(WacheSchalten, UnlesbarAendertNichts) {
  LaufendeApp l;
  // Whitespace only, a string, a fraction, exponent notation, one past the int64 maximum, a
  // non-bool switch and an array must all be refused.
  const char* faelle[] = {"",
                          "   ",
                          R"({"minuten": "5"})",
                          R"({"minuten": 1.5})",
                          R"({"minuten": 1e2})",
                          R"({"minuten": 9223372036854775808})",
                          R"({"an": "ja"})",
                          R"({"an": false, "minuten": true})",
                          "[{\"an\": false}]"};
  for (const char* koerper : faelle) {
    EXPECT_EQ(l.Json("/api/wache", koerper), unlesbar) << koerper;
  }
  // A GET with an empty body is refused the same way.
  EXPECT_EQ(l.Json("/api/wache", "", "GET"), unlesbar);
  EXPECT_TRUE(l.app.wache->Stand().An);
  EXPECT_TRUE(l.Gesichert().is_null());
}

TEST(WacheSchalten, GleichzeitigesSchaltenBleibtImEinklang) {
  LaufendeApp l;
  {
    std::vector<std::jthread> faeden;
    // Four threads start at alternating phases, so on and off requests interleave.
    for (int f = 0; f < 4; ++f) {
      faeden.emplace_back([&l, f] {
        httplib::Client client("127.0.0.1", l.port);
        for (int i = 0; i < 20; ++i) {
          client.Post("/api/wache", (i + f) % 2 ? R"({"an": true})" : R"({"an": false})",
                      "application/json");
        }
      });
    }
  }
  // Whatever the order, the running watcher and the saved switch agree.
  const bool an = l.app.wache->Stand().An;
  EXPECT_EQ(l.Gesichert(), Karte({{"selbstAktualisieren", an}}));
}

}  // namespace
}  // namespace oberflaeche
