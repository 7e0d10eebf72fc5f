/*
 * Tests the status and folder endpoints through a running App. Each test starts a LaufendeApp with
 * its own home folder, lays out game folders there and checks the JSON that /api/stand and
 * /api/ordner return. The helpers spielImPraefix, ansicht and liste build the folders that
 * discovery finds and the expected installation views, in the same shape App::stand emits. Order
 * of calls matters: discovery runs on the first status request and again only while it has found
 * nothing, and a typed folder moves its installations to the front of the shared list. One test
 * sets the chosen folder directly under App::mu and calls gewaehlteInstallation and
 * andereInstallationen itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "basis/datei.h"
#include "testhilfe/laufende_app.h"
#include "testhilfe/spielordner.h"

namespace oberflaeche {
namespace {

namespace fs = std::filesystem;
using Wert = basis::json::Karte;
using testhilfe::LaufendeApp;
using testhilfe::SpielAnlegen;

// Must match App::ordner's error text word for word, since the tests compare whole answers against
// it.
const std::string keineInstallation =
    "Dort liegt keine Spielinstallation. Gesucht wird ein Ordner, in dem _retail_ oder _forever_ "
    "steht, oder der Ordner Interface\\AddOns selbst.";

// A game the discovery finds: in the usual folder "C:\World of Warcraft" of the home folder's
// Wine prefix, or on Windows through the launcher's database, which the App looks for under the
// ProgramData that LaufendeApp points at the home folder.
#ifdef _WIN32
const std::string gefundenWoher = "Battle.net";

fs::path spielImPraefix(const LaufendeApp& l, std::initializer_list<std::string_view> zweige) {
  const auto spiel = SpielAnlegen(l.Heim() / "World of Warcraft", zweige);
  const auto agent = l.Heim() / "Battle.net" / "Agent";
  fs::create_directories(agent);
  // The entry is the UTF-8 path followed by a NUL, and the NUL is written out with the rest.
  // Backslashes are turned into forward slashes on the next line.
  std::string eintrag = basis::Utf8(spiel) + '\0';
  std::replace(eintrag.begin(), eintrag.end(), '\\', '/');
  std::ofstream(agent / "product.db", std::ios::binary) << eintrag;
  return spiel;
}
#else
const std::string gefundenWoher = "übliche Ablage";

// Builds a prefix whose dosdevices/c: links to drive_c, so a discovery that resolves drive C
// reaches the game folder inside drive_c.
fs::path spielImPraefix(const LaufendeApp& l, std::initializer_list<std::string_view> zweige) {
  const auto praefix = l.Heim() / ".wine";
  fs::create_directories(praefix / "dosdevices");
  // The link target is relative to the dosdevices folder, so ../drive_c names the prefix's drive_c
  // even though SpielAnlegen creates that folder only afterwards.
  fs::create_directory_symlink("../drive_c", praefix / "dosdevices" / "c:");
  return SpielAnlegen(praefix / "drive_c" / "World of Warcraft", zweige);
}
#endif

// Expected view of one installation: zweig is the root's last path part and addons is
// Interface/AddOns under the root. For example, a root ending in _retail_ gives zweig "_retail_".
Wert ansicht(const fs::path& wurzel, const std::string& woher) {
  return {{"zweig", basis::Utf8(wurzel.filename())},
          {"addons", basis::Utf8(wurzel / "Interface" / "AddOns")},
          {"woher", woher}};
}

// Keeps the given order, because the tests compare whole lists and the position of each
// installation is part of what they check.
Wert liste(std::initializer_list<Wert> eintraege) {
  Wert aus = Wert::array();
  for (const auto& eintrag : eintraege) aus.push_back(eintrag);
  return aus;
}

// A fresh App with no settings file and no game, so every field shows its default.
TEST(Stand, OhneEinstellungenAlleVorgaben) {
  LaufendeApp l;
  const std::string roh = l.Roh("/api/stand", "", "GET");
  // Empty lists are lists, never null.
  EXPECT_NE(roh.find("\"entfernt\":[]"), std::string::npos) << roh;
  EXPECT_NE(roh.find("\"installationen\":[]"), std::string::npos) << roh;
  // The watcher shows as on with 30 minutes, the interval a WachMinuten of 0 maps to. Every
  // mitgeben flag is true under default settings.
  const Wert erwartet = {
      {"ablage", basis::Utf8(l.Einstellungsdatei())},
      {"app", "0.22.1"},
      {"entfernt", Wert::array()},
      {"gewaehlt", ""},
      {"installationen", Wert::array()},
      {"mitgeben",
       {{"messwerte", true},
        {"notizen", true},
        {"quenvar", true},
        {"raid", true},
        {"talente", true},
        {"zauberbuch", true}}},
      {"quenvarPakete", Wert::array()},
      {"schluessel", false},
      {"wache", {{"an", true}, {"minuten", 30}}},
  };
  EXPECT_EQ(Wert::parse(roh), erwartet);
}

// Each setting shows in the status except the key itself, which appears only as the boolean
// schluessel.
TEST(Stand, ZeigtDieEinstellungenOhneDenSchluessel) {
  einstellungen::Werte werte;
  werte.Schluessel = "geheim-\"<Schlüssel>\"";
  werte.AddOns = "/nirgends/Interface/AddOns";
  werte.SelbstAktualisieren = false;
  werte.WachMinuten = 90;
  werte.Entfernt = {"ROVuruvo", "Quenvar"};
  werte.QuenvarPakete = {"Paket <eins>"};
  werte.Talente = false;
  werte.Raid = false;
  werte.Notizen = true;
  LaufendeApp l(werte);
  const std::string roh = l.Roh("/api/stand", "", "GET");
  // The plain start of the key must not occur anywhere in the raw answer.
  EXPECT_EQ(roh.find("geheim"), std::string::npos);
  EXPECT_NE(roh.find("Paket \\u003ceins\\u003e"), std::string::npos) << roh;
  const Wert stand = Wert::parse(roh);
  EXPECT_EQ(stand["schluessel"], true);
  EXPECT_EQ(stand["gewaehlt"], "/nirgends/Interface/AddOns");
  // SelbstAktualisieren false shows as the watcher being off, and WachMinuten 90 is held to 60.
  EXPECT_EQ(stand["wache"], Wert({{"an", false}, {"minuten", 60}}));
  EXPECT_EQ(stand["entfernt"], Wert({"ROVuruvo", "Quenvar"}));
  EXPECT_EQ(stand["quenvarPakete"], Wert({"Paket <eins>"}));
  // Only Talente and Raid were switched off. The other flags keep their default true.
  EXPECT_EQ(stand["mitgeben"], Wert({{"messwerte", true},
                                     {"notizen", true},
                                     {"quenvar", true},
                                     {"raid", false},
                                     {"talente", false},
                                     {"zauberbuch", true}}));
}

// The settings location points below a regular file, so no folder can be created there and ablage
// falls back to "unbekannt".
TEST(Stand, AblageUnbekanntWennDerOrdnerNichtAngelegtWerdenKann) {
  LaufendeApp l;
  testhilfe::Ordner tmp;
  std::ofstream(tmp.Pfad() / "datei") << "kein Ordner";
  // Both variables are set, so the test holds whichever of the two the platform reads.
  testhilfe::UmgebungWert xdg("XDG_CONFIG_HOME", basis::Utf8(tmp.Pfad() / "datei"));
  testhilfe::UmgebungWert appdata("APPDATA", basis::Utf8(tmp.Pfad() / "datei"));
  EXPECT_EQ(l.Json("/api/stand")["ablage"], "unbekannt");
}

// The first status request searches and keeps what it found. Later requests reuse that list.
TEST(Stand, ErsteAnfrageSuchtEinmal) {
  LaufendeApp l;
  const auto spiel = spielImPraefix(l, {"_retail_"});
  const Wert erste = liste({ansicht(spiel / "_retail_", gefundenWoher)});
  EXPECT_EQ(l.Json("/api/stand")["installationen"], erste);
  // A game added later is not found without a restart or typing its folder.
  SpielAnlegen(spiel, {"_classic_"});
  EXPECT_EQ(l.Json("/api/stand")["installationen"], erste);
  // Discovery fills the list but chooses nothing, so gewaehlt stays empty.
  EXPECT_EQ(l.Json("/api/stand")["gewaehlt"], "");
}

// The first request finds nothing, so the list stays absent. The second request therefore searches
// again and reports both branches.
TEST(Stand, OhneFundWirdBeiJederAnfrageWiederGesucht) {
  LaufendeApp l;
  EXPECT_EQ(l.Json("/api/stand")["installationen"], Wert::array());
  const auto spiel = spielImPraefix(l, {"_retail_", "_classic_era_"});
  EXPECT_EQ(l.Json("/api/stand")["installationen"],
            liste({ansicht(spiel / "_retail_", gefundenWoher),
                   ansicht(spiel / "_classic_era_", gefundenWoher)}));
}

// Six clients ask at once before any search has run. Because discovery runs under App::mu, all
// must see one and the same list.
TEST(Stand, GleichzeitigeErsteAnfragenSehenDasselbe) {
  LaufendeApp l;
  const auto spiel = spielImPraefix(l, {"_retail_"});
  // One slot per thread, and each thread writes only its own slot.
  std::vector<Wert> gesehen(6);
  {
    // The jthreads join when this block ends, so every answer is in before the checks below.
    std::vector<std::jthread> faeden;
    for (auto& wert : gesehen) {
      faeden.emplace_back([&] {
        httplib::Client client("127.0.0.1", l.port);
        auto antwort = client.Get("/api/stand");
        // Parsing is called with exceptions switched off. A request that fails leaves its slot
        // null, which fails the comparison below.
        if (antwort) wert = Wert::parse(antwort->body, nullptr, false)["installationen"];
      });
    }
  }
  for (const auto& wert : gesehen) {
    EXPECT_EQ(wert, liste({ansicht(spiel / "_retail_", gefundenWoher)}));
  }
}

TEST(Ordner, GetippterOrdnerKommtNachVorn) {
  LaufendeApp l;
  const auto gefunden = spielImPraefix(l, {"_retail_", "_classic_"});
  const auto getippt = SpielAnlegen(l.Heim() / "Spiele" / "WoW", {"_forever_", "_classic_"});
  // Runs discovery first, so the list holds the two found branches before any folder is typed.
  l.Json("/api/stand");

  // A game folder with two branches: both in front, in branch order, and the first answered.
  EXPECT_EQ(l.Json("/api/ordner", Wert{{"pfad", basis::Utf8(getippt)}}.dump()),
            Wert({{"addons", basis::Utf8(getippt / "_forever_" / "Interface" / "AddOns")}}));
  // The typed branches come first, in branch order, labelled selbst gewählt. The found ones follow
  // in their old order.
  EXPECT_EQ(l.Json("/api/stand")["installationen"],
            liste({ansicht(getippt / "_forever_", "selbst gewählt"),
                   ansicht(getippt / "_classic_", "selbst gewählt"),
                   ansicht(gefunden / "_retail_", gefundenWoher),
                   ansicht(gefunden / "_classic_", gefundenWoher)}));

  // A known one typed again moves to the front once, with the label of the typing; keys match
  // without regard to case.
  const auto addOns = gefunden / "_classic_" / "Interface" / "AddOns";
  // Typing the AddOns folder itself answers with that same folder.
  EXPECT_EQ(l.Json("/api/ordner", Wert{{"PFAD", basis::Utf8(addOns)}}.dump())["addons"],
            basis::Utf8(addOns));
  // App::ordner drops each known entry whose AddOns equals a typed one. The classic branch
  // therefore appears only once, at the front, and the list stays at four.
  EXPECT_EQ(l.Json("/api/stand")["installationen"],
            liste({ansicht(gefunden / "_classic_", "selbst gewählt"),
                   ansicht(getippt / "_forever_", "selbst gewählt"),
                   ansicht(getippt / "_classic_", "selbst gewählt"),
                   ansicht(gefunden / "_retail_", gefundenWoher)}));
  // Typing neither chooses the installation nor saves anything.
  EXPECT_EQ(l.Json("/api/stand")["gewaehlt"], "");
  EXPECT_FALSE(fs::exists(l.Einstellungsdatei()));
}

TEST(Ordner, VorDerErstenSucheGetippt) {
  LaufendeApp l;
  // With no branch list, the folder created is the branch folder itself, and typing it makes it
  // its own root.
  const auto getippt = SpielAnlegen(l.Heim() / "WoW" / "_retail_");
  EXPECT_EQ(l.Json("/api/ordner", Wert{{"pfad", basis::Utf8(getippt)}}.dump())["addons"],
            basis::Utf8(getippt / "Interface" / "AddOns"));
  // The list exists now, so the status answer does not search; the game in the prefix stays
  // unknown.
  spielImPraefix(l, {"_retail_"});
  // The prefix game is not found because the status request sees a list already present. Only the
  // typed branch is listed, as zweig _retail_.
  EXPECT_EQ(l.Json("/api/stand")["installationen"], liste({ansicht(getippt, "selbst gewählt")}));
}

// Every path that holds no installation gets the same error, and the installation list is left as
// it was.
TEST(Ordner, KeineInstallationAendertNichts) {
  LaufendeApp l;
  const auto spiel = spielImPraefix(l, {"_retail_"});
  std::ofstream(l.Heim() / "datei.txt") << "x";
  fs::create_directories(l.Heim() / "leer" / "addons");
  const Wert vorher = l.Json("/api/stand")["installationen"];
  std::string tief = "/";
  // A path of 46,001 characters made of folders that do not exist.
  for (int i = 0; i < 2000; ++i) tief += "sehr-langer-ordnername/";
  std::string punkte = basis::Utf8(spiel);
  // Climbs 1000 levels above the game folder, far past the filesystem root.
  for (int i = 0; i < 500; ++i) punkte += "/../..";
  // The cases cover an empty path, relative names, a regular file, a lower-case addons folder not
  // under Interface, a missing path, a device, and a NUL inside the path. The length 10 keeps the
  // NUL and the branch name after it.
  const std::string faelle[] = {
      "",
      "World of Warcraft",
      "./" + basis::Utf8(spiel.filename()),
      tief + "_retail_",
      punkte,
      basis::Utf8(l.Heim() / "datei.txt"),
      basis::Utf8(l.Heim() / "leer" / "addons"),
      basis::Utf8(l.Heim() / "fehlt"),
      "/dev/null",
      basis::Utf8(spiel) + std::string("\0/_retail_", 10),
  };
  std::vector<std::string> koerper;
  for (const auto& pfad : faelle) koerper.push_back(Wert{{"pfad", pfad}}.dump());
  // Bytes that are not UTF-8 are read as U+FFFD; no "pfad" at all checks the empty path.
  koerper.push_back("{\"pfad\": \"\xff\xfe/\"}");
  koerper.push_back("{\"anders\": 1}");
  for (const auto& k : koerper) {
    // Only the first 80 characters are printed on failure, since some bodies are tens of thousands
    // long.
    EXPECT_EQ(l.Json("/api/ordner", k), Wert({{"fehler", keineInstallation}})) << k.substr(0, 80);
  }
  EXPECT_EQ(l.Json("/api/stand")["installationen"], vorher);
}

// Bodies that are not a JSON object with a string pfad get the unreadable-request error, not the
// installation error.
TEST(Ordner, UnlesbareAnfragen) {
  LaufendeApp l;
  const std::string faelle[] = {
      "", "[]", "\"pfad\"", "{\"pfad\": 5}", "{\"pfad\": [\"/\"]}", "{\"pfad\": ", "null"};
  for (const auto& koerper : faelle) {
    EXPECT_EQ(l.Json("/api/ordner", koerper), Wert({{"fehler", "Die Anfrage war nicht lesbar."}}))
        << koerper;
  }
}

TEST(Ordner, GewaehlteUndAndereInstallationen) {
  LaufendeApp l;
  const auto spiel = SpielAnlegen(l.Heim() / "WoW", {"_retail_", "_classic_", "_forever_"});
  const auto addOns = [&](const char* zweig) {
    return basis::Utf8(spiel / zweig / "Interface" / "AddOns");
  };
  // Sets the chosen folder under App::mu, the lock the App's own reads of werte are made under.
  const auto waehlen = [&](const std::string& gewaehlt) {
    std::lock_guard sperre(l.app.mu);
    l.app.werte.AddOns = gewaehlt;
  };
  // Before any list exists nothing is chosen, whatever the settings say.
  waehlen(addOns("_classic_"));
  EXPECT_FALSE(l.app.gewaehlteInstallation());
  // While no list exists, andereInstallationen returns empty whatever it is asked to leave out.
  EXPECT_TRUE(l.app.andereInstallationen({}).empty());

  // Typing the game folder fills the list with its three branches, in branch order.
  l.Json("/api/ordner", Wert{{"pfad", basis::Utf8(spiel)}}.dump());
  const wow::Installation retail{basis::Utf8(spiel / "_retail_"), addOns("_retail_"),
                                 "selbst gewählt"};
  const wow::Installation classic{basis::Utf8(spiel / "_classic_"), addOns("_classic_"),
                                  "selbst gewählt"};
  const wow::Installation forever{basis::Utf8(spiel / "_forever_"), addOns("_forever_"),
                                  "selbst gewählt"};
  EXPECT_EQ(l.app.gewaehlteInstallation(), classic);
  // Only the chosen one is left out, and the others keep their list order.
  EXPECT_EQ(l.app.andereInstallationen(classic), (std::vector{retail, forever}));
  // Only AddOns is compared. An installation whose AddOns matches none leaves all three in place.
  EXPECT_EQ(l.app.andereInstallationen({"", "/woanders", ""}),
            (std::vector{retail, forever, classic}));

  // Exact text only: another spelling of the same folder is not the chosen one.
  for (const std::string& gewaehlt : {std::string(), addOns("_classic_") + "/",
                                      basis::Utf8(spiel / "_CLASSIC_" / "Interface" / "AddOns")}) {
    // An empty setting means nothing is chosen. A trailing slash or an upper-case branch name
    // differs as text from the listed AddOns.
    waehlen(gewaehlt);
    EXPECT_FALSE(l.app.gewaehlteInstallation()) << gewaehlt;
  }
}

}  // namespace
}  // namespace oberflaeche
