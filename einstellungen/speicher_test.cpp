/*
 * Tests the settings store, each test in its own fresh configuration folder (KonfigOrdner). It
 * checks the defaults when no file exists, what each raw file content loads as, the exact text a
 * save writes, that the key is kept only in protected form, the removed-folder list and saves
 * running at the same time. The helpers write and read the raw file at the path datei() gives.
 */
#include "einstellungen/speicher.h"

#include <gtest/gtest.h>

#include <thread>

#include "basis/datei.h"
#include "einstellungen/fremd_test.h"
#include "einstellungen/plattform.h"
#include "testhilfe/umgebung.h"

namespace einstellungen {
namespace {

namespace fs = std::filesystem;

// The start of the saved text when the key is the first field written. The tests cut the stored
// key out right after it.
constexpr std::string_view kopf = "{\n  \"schluessel\": \"";

fs::path dateiPfad() {
  // value() throws if the path cannot be made, which fails the test.
  return datei().value();
}
void schreiben(std::string_view text) {
  ASSERT_TRUE(basis::DateiErsetzen(dateiPfad(), text, fs::perms(0600)));
}
std::string gelesen() {
  return basis::DateiLesen(dateiPfad()).value();
}

TEST(Einstellungen, OhneDateiAllesVorgabe) {
  testhilfe::KonfigOrdner konfig;
  EXPECT_EQ(Laden(), Werte{});
  EXPECT_TRUE(fs::is_directory(konfig.Pfad() / "DIDODa"));
  EXPECT_EQ(dateiPfad(), konfig.Pfad() / "DIDODa" / "einstellungen.json");
}

TEST(Einstellungen, LadenTabelle) {
  testhilfe::KonfigOrdner konfig;
  Werte nurAus;
  nurAus.SelbstAktualisieren = false;
  Werte mitKlarSchluessel;
  mitKlarSchluessel.Schluessel = "klar-123";
  mitKlarSchluessel.WachMinuten = 10;
  Werte gross;
  gross.AddOns = "/spiel/AddOns";
  struct Fall {
    std::string inhalt;
    Werte erwartet;
  };
  // Any unreadable or wrongly typed content loads as all defaults: a string "10", 1.5, a string
  // where a list belongs, cut-off JSON, an array, empty text, stray bytes, and 10 << 20 =
  // 10,485,760 open braces. An unknown field is ignored, and "ADDONS" is read as addons.
  const Fall faelle[] = {
      {R"({"selbstAktualisieren": false})", nurAus},
      {"{}", Werte{}},
      {R"({"schluessel":"klar-123","wachMinuten":10,"unbekannt":{"x":1}})", mitKlarSchluessel},
      {R"({"ADDONS":"/spiel/AddOns"})", gross},
      {R"({"schluessel":"klar-123","wachMinuten":"10"})", Werte{}},
      {R"({"wachMinuten":1.5})", Werte{}},
      {R"({"entfernt":"DIDODa"})", Werte{}},
      {R"({"schluessel":"klar-123")", Werte{}},
      {"[]", Werte{}},
      {"", Werte{}},
      {std::string("\x00\xff\xfe{\"", 5), Werte{}},
      {std::string(10 << 20, '{'), Werte{}},
  };
  for (const auto& fall : faelle) {
    schreiben(fall.inhalt);
    // Only the first 80 characters are printed, so the 10 MiB case does not flood the output.
    EXPECT_EQ(Laden(), fall.erwartet) << fall.inhalt.substr(0, 80);
  }
}

TEST(Einstellungen, RundreiseInFeldfolgeOhneLeereFelder) {
  testhilfe::KonfigOrdner konfig;
  Werte w;
  w.AddOns = "C:\\Spiele für Jürgen\\_retail_\\Interface\\AddOns";
  w.SelbstAktualisieren = true;
  w.WachMinuten = 15;
  w.Entfernt = {"Quenvar", "ROVuruvo"};
  w.Seite = "<alt>";
  w.Talente = false;
  w.QuenvarPakete = {"Paket A"};
  ASSERT_TRUE(Sichern(w));
  EXPECT_EQ(gelesen(),
            "{\n"
            "  \"addons\": \"C:\\\\Spiele für Jürgen\\\\_retail_\\\\Interface\\\\AddOns\",\n"
            "  \"selbstAktualisieren\": true,\n"
            "  \"wachMinuten\": 15,\n"
            "  \"entfernt\": [\n    \"Quenvar\",\n    \"ROVuruvo\"\n  ],\n"
            "  \"seite\": \"\\u003calt\\u003e\",\n"
            "  \"talente\": false,\n"
            "  \"quenvarPakete\": [\n    \"Paket A\"\n  ]\n"
            "}");
  EXPECT_EQ(Laden(), w);
  // No leftover ".neu" file may remain after a save.
  EXPECT_FALSE(fs::exists(fs::path(dateiPfad()) += ".neu"));
}

TEST(Einstellungen, SchluesselNurGeschuetztImFile) {
  testhilfe::KonfigOrdner konfig;
  Werte w;
  w.Schluessel = "geheim-Schlüssel-42";
  ASSERT_TRUE(Sichern(w));
  std::string text = gelesen();
  EXPECT_EQ(text.find("geheim"), std::string::npos);
  ASSERT_TRUE(text.starts_with(kopf));
  ASSERT_TRUE(text.ends_with("\"\n}"));
  // The stored key runs from the end of kopf to the three closing characters quote, line feed and
  // brace.
  std::string gespeichert = text.substr(kopf.size(), text.size() - kopf.size() - 3);
  EXPECT_TRUE(istGeschuetzt(gespeichert));
  EXPECT_EQ(Laden().Schluessel, "geheim-Schlüssel-42");
}

TEST(Einstellungen, KlarerSchluesselWirdBeimNaechstenSichernGeschuetzt) {
  testhilfe::KonfigOrdner konfig;
  schreiben(R"({"schluessel": "klar-123"})");
  Werte w = Laden();
  EXPECT_EQ(w.Schluessel, "klar-123");
  ASSERT_TRUE(Sichern(w));
  // The clear key loaded from the file must not appear in it after the next save.
  EXPECT_EQ(gelesen().find("klar-123"), std::string::npos);
  EXPECT_EQ(Laden().Schluessel, "klar-123");
}

TEST(Einstellungen, FremderGeschuetzterSchluesselGibtLeerenSchluessel) {
  testhilfe::KonfigOrdner konfig;
  Werte w;
  w.Schluessel = "meiner";
  w.AddOns = "/a";
  ASSERT_TRUE(Sichern(w));
  std::string text = gelesen();
  // Same text, but protected by someone else: swap the protected value for one that this
  // user cannot turn back.
  std::string fremd = fremdGeschuetzt();
  testhilfe::KonfigOrdner wieder;  // back to a fresh folder holding only the copied file
  // Cuts out the stored key up to its closing quote and puts the other user's value in its place,
  // keeping every other field.
  std::string gespeichert = text.substr(kopf.size(), text.find('"', kopf.size()) - kopf.size());
  text.replace(kopf.size(), gespeichert.size(), fremd);
  schreiben(text);
  Werte geladen = Laden();
  // An unusable key loads as empty, but the other fields survive, and a new key saves and loads
  // normally.
  EXPECT_EQ(geladen.Schluessel, "");
  EXPECT_EQ(geladen.AddOns, "/a");
  geladen.Schluessel = "neu";
  ASSERT_TRUE(Sichern(geladen));
  EXPECT_EQ(Laden().Schluessel, "neu");
}

TEST(Einstellungen, EntferntListe) {
  testhilfe::KonfigOrdner konfig;
  Werte w;
  w.Entfernen("DIDODa");
  w.Entfernen("Quenvar");
  w.Entfernen("DIDODa");
  // The second "DIDODa" is ignored, and the first order is kept.
  EXPECT_EQ(w.Entfernt, (std::vector<std::string>{"DIDODa", "Quenvar"}));
  EXPECT_TRUE(w.IstEntfernt("Quenvar"));
  EXPECT_FALSE(w.IstEntfernt("quenvar"));
  w.WiederDa("DIDODa");
  w.WiederDa("Quenvar");
  EXPECT_TRUE(w.Entfernt.empty());
  ASSERT_TRUE(Sichern(w));
  EXPECT_EQ(gelesen(), "{}");
}

// Six threads each save 20 times. Thread i writes WachMinuten 5 + i with 50·(i + 1) entries.
// Whichever save ends last, the file must hold one thread's record whole: WachMinuten 7 needs
// exactly 50·(7 − 4) = 150 entries.
TEST(Einstellungen, GleichzeitigesSichernEndetMitEinemGanzenDatensatz) {
  testhilfe::KonfigOrdner konfig;
  std::vector<std::jthread> faeden;
  for (int i = 0; i < 6; ++i) {
    faeden.emplace_back([i] {
      Werte w;
      w.WachMinuten = 5 + i;
      w.Entfernt.assign(std::size_t(50 * (i + 1)), "Ordner" + std::to_string(i));
      for (int n = 0; n < 20; ++n) ASSERT_TRUE(Sichern(w));
    });
  }
  // Clearing the vector joins every jthread before the file is read.
  faeden.clear();
  Werte w = Laden();
  ASSERT_GE(w.WachMinuten, 5);
  EXPECT_EQ(w.Entfernt.size(), std::size_t(50 * (w.WachMinuten - 4)));
  EXPECT_FALSE(fs::exists(fs::path(dateiPfad()) += ".neu"));
}

}  // namespace
}  // namespace einstellungen
