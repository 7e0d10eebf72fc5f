/*
 * Tests discovery without the platform sources. It covers Pruefen and PruefenAlle on typed
 * folders, Installation's game kind and accounts folder, the registry-value and product.db
 * parsers, and findenAus's order and deduplication. Game folders are built inside temporary
 * folders with SpielAnlegen. Expected installations are assembled with the same verbinden the code
 * uses, so separators match on each platform. ArbeitsOrdner moves the working directory into the
 * temporary folder to show that relative input is still refused.
 */
#include "wow/finden.h"

#include <gtest/gtest.h>

#include <fstream>

#include "basis/datei.h"
#include "testhilfe/ordner.h"
#include "testhilfe/spielordner.h"
#include "wow/finden_intern.h"
#include "wow/pfad.h"

namespace wow {
namespace {

namespace fs = std::filesystem;
using testhilfe::SpielAnlegen;

const std::string selbst = "selbst gewählt";

Installation zweig(std::string_view spiel, std::string_view name, std::string_view woher) {
  auto wurzel = verbinden(spiel, {name});
  return {wurzel, verbinden(wurzel, {"Interface", "AddOns"}), std::string(woher)};
}

// The working directory for as long as it lives.
class ArbeitsOrdner {
 public:
  // The previous working directory is restored when the object goes out of scope.
  explicit ArbeitsOrdner(const fs::path& ordner) : vorher_(fs::current_path()) {
    fs::current_path(ordner);
  }
  ~ArbeitsOrdner() { fs::current_path(vorher_); }

 private:
  fs::path vorher_;
};

TEST(Pruefen, GetippteOrdner) {
  testhilfe::Ordner tmp;
  const auto b = basis::Utf8(tmp.Pfad());
  SpielAnlegen(tmp.Pfad() / "spiel", {"_retail_", "_classic_era_"});
  SpielAnlegen(tmp.Pfad() / "zwei", {"_forever_", "_retail_"});
  SpielAnlegen(tmp.Pfad() / "ohneZweig");
  SpielAnlegen(tmp.Pfad() / "klassik", {"_classic_"});
  fs::create_directories(tmp.Pfad() / "klein" / "addons");
  std::ofstream(tmp.Pfad() / "datei") << "x";
  const auto spiel = verbinden(b, {"spiel"});
  const auto retail = zweig(spiel, "_retail_", selbst);
  const auto era = zweig(spiel, "_classic_era_", selbst);
  const auto ohneZweig = verbinden(b, {"ohneZweig"});
  const auto klassik = zweig(verbinden(b, {"klassik"}), "_classic_", selbst);
  // Separators of the other kind, as pasted from elsewhere.
  std::string fremd = spiel + "/_retail_/";
  // On POSIX the separators become backslashes, elsewhere slashes, and Pruefen must still find
  // retail.
  for (char& c : fremd)
    c = (c == '/' || c == '\\') ? (eigenerStil() == PfadStil::Posix ? '\\' : '/') : c;

  // Branches come in zweigOrdner order whatever their creation order (see zwei). A game folder
  // without branches is itself the branch (ohneZweig). Interface alone, a lowercase addons folder,
  // a file or a missing folder give nothing. Relative input gives nothing even though the working
  // directory holds spiel. 20000 slashes collapse. A name made of tens of thousands of dots is
  // neither . nor .. and does not exist. An embedded NUL finds nothing.
  const struct {
    std::string pfad;
    std::vector<Installation> alle;
  } faelle[] = {
      {spiel, {retail, era}},
      {spiel + "/./", {retail, era}},
      {spiel + "/_retail_/", {retail}},
      {fremd, {retail}},
      {spiel + "/_retail_/Interface/../Interface/", {}},
      {spiel + "/_classic_era_/Interface/AddOns", {era}},
      {verbinden(b, {"zwei"}),
       {zweig(verbinden(b, {"zwei"}), "_retail_", selbst),
        zweig(verbinden(b, {"zwei"}), "_forever_", selbst)}},
      {ohneZweig, {{ohneZweig, verbinden(ohneZweig, {"Interface", "AddOns"}), selbst}}},
      {klassik.AddOns, {klassik}},
      {b + "/klein/addons", {}},
      {b + "/datei", {}},
      {b + "/datei/Interface/AddOns", {}},
      {b + "/fehlt", {}},
      {"", {}},
      {".", {}},
      {"spiel", {}},
      {"spiel/_retail_", {}},
      {b + std::string(20000, '/') + "spiel", {retail, era}},
      {spiel + "/.." + std::string(30000, '.'), {}},
      {b + "/" + std::string(5000, 'a') + "/spiel", {}},
      {std::string(50000, '.') + "/", {}},
      {b + std::string(1, '\0') + "/spiel", {}},
  };
  ArbeitsOrdner arbeit(tmp.Pfad());  // relative typed paths would find "spiel" here
  for (const auto& [pfad, alle] : faelle) {
    // Failure messages show at most 200 characters of the very long inputs.
    const auto ort = pfad.substr(0, 200);
    EXPECT_EQ(PruefenAlle(pfad), alle) << ort;
    const auto eine = Pruefen(pfad);
    // Pruefen must agree with PruefenAlle: it finds something exactly when the list is non-empty,
    // and then its result equals the first entry.
    EXPECT_EQ(eine.has_value(), !alle.empty()) << ort;
    if (eine && !alle.empty()) {
      EXPECT_EQ(*eine, alle.front()) << ort;
    }
  }
}

TEST(Pruefen, AddOnsOrdnerEinesZweigs) {
  testhilfe::Ordner tmp;
  const auto klassik = basis::Utf8(SpielAnlegen(tmp.Pfad() / "WoW", {"_classic_"}) / "_classic_");
  const auto gefunden = Pruefen(klassik + "/Interface/AddOns/");
  ASSERT_TRUE(gefunden);
  // The trailing separator after AddOns is accepted, and the root is the branch two levels up, in
  // cleaned form.
  EXPECT_EQ(gefunden->Wurzel, saeubern(klassik));
  EXPECT_EQ(gefunden->Spiel(), "classic");
  EXPECT_EQ(gefunden->Woher, selbst);
  // A game folder without branches is taken as retail.
  const auto ohne = Pruefen(basis::Utf8(SpielAnlegen(tmp.Pfad() / "ohne")));
  ASSERT_TRUE(ohne);
  EXPECT_EQ(ohne->Spiel(), "retail");
}

TEST(Installation, SpielNachZweigOrdner) {
  const struct {
    std::string_view wurzel, spiel;
  } faelle[] = {
      {"/WoW/_retail_", "retail"},          {"/WoW/_classic_", "classic"},
      {"/WoW/_classic_era_/", "classic"},   {"/WoW/_CLASSIC_ERA_", "classic"},
      {"/WoW/_forever_", "forever"},        {"/WoW/_Forever_Test", "forever"},
      {"/WoW/_anniversary_", "classic"},    {"/WoW/_ptr_", "retail"},
      {"/WoW/World of Warcraft", "retail"}, {"", "retail"},
      {"C:\\WoW\\_classic_\\", "classic"},  {"/", "retail"},
  };
  // Only the last path part counts, lowercased and matched by prefix. Trailing separators and
  // backslashes are handled on any platform, and an empty or root path counts as retail.
  for (const auto& [wurzel, spiel] : faelle) {
    EXPECT_EQ((Installation{std::string(wurzel), "", ""}.Spiel()), spiel) << wurzel;
  }
}

TEST(Installation, KontenOrdner) {
  testhilfe::Ordner tmp;
  const auto wurzel = tmp.Pfad() / "_retail_";
  const auto erwartet = wurzel / "WTF" / "Account";
  EXPECT_EQ((Installation{basis::Utf8(wurzel), "", ""}.kontenOrdner()), erwartet);
  // A trailing /./ is cleaned away, giving the same accounts folder.
  EXPECT_EQ((Installation{basis::Utf8(wurzel) + "/./", "", ""}.kontenOrdner()), erwartet);
}

TEST(Finden, RegistryWertWirdSpielOrdner) {
  const struct {
    std::string_view wert, ordner;
  } faelle[] = {
      {"C:\\Program Files (x86)\\World of Warcraft\\_retail_\\",
       "C:\\Program Files (x86)\\World of Warcraft"},
      {"C:/Games/WoW/_Classic_Era_", "C:\\Games\\WoW"},
      {"C:\\Games\\WoW\\", "C:\\Games\\WoW"},
      {"C:\\_retail_", "C:\\"},
      {"D:\\WoW\\_retail_x", "D:\\WoW\\_retail_x"},
      {"%ProgramFiles%\\World of Warcraft", "%ProgramFiles%\\World of Warcraft"},
      {"", ""},
  };
  for (const auto& [wert, ordner] : faelle) EXPECT_EQ(registryOrdner(wert), ordner) << wert;
}

TEST(Finden, ProduktDbStuecke) {
  using namespace std::string_literals;
  // Pieces are trimmed of spaces and newlines and need a separator plus the name in any case. They
  // keep their own letter case and lose trailing separators. \x12 is not whitespace, so it stays.
  // A 1 MiB piece without a separator yields nothing.
  const struct {
    std::string inhalt;
    std::vector<std::string> ordner;
  } faelle[] = {
      {"a\0  C:/Program Files/World of Warcraft/ \n\0World of Warcraft\0"
       "d:\\GAMES\\WORLD OF WARCRAFT\0c:/other\0"s,
       {"C:\\Program Files\\World of Warcraft", "d:\\GAMES\\WORLD OF WARCRAFT"}},
      {"C:/World of Warcraft", {"C:\\World of Warcraft"}},
      {"\x12(C:/World of Warcraft\0"s, {"\x12(C:\\World of Warcraft"}},
      {"world of warcraft/\0\0"s, {"world of warcraft"}},
      {"", {}},
      {"\0\0\0"s, {}},
      {std::string(1 << 20, 'a'), {}},
  };
  for (const auto& [inhalt, ordner] : faelle) {
    EXPECT_EQ(produktDbOrdner(inhalt), ordner) << inhalt.substr(0, 40);
  }
}

TEST(Finden, ReihenfolgeUndDoppelte) {
  testhilfe::Ordner tmp;
  const auto b = basis::Utf8(tmp.Pfad());
  SpielAnlegen(tmp.Pfad() / "wow", {"_classic_era_", "_retail_"});
  SpielAnlegen(tmp.Pfad() / "WOW", {"_classic_era_", "_retail_"});  // the same on Windows
  SpielAnlegen(tmp.Pfad() / "ohneZweig");
  SpielAnlegen(tmp.Pfad() / basis::PfadAusUtf8("ä"), {"_retail_"});
  SpielAnlegen(tmp.Pfad() / basis::PfadAusUtf8("Ä"), {"_retail_"});
  SpielAnlegen(tmp.Pfad() / "klassik", {"_classic_"});
  const auto wow = verbinden(b, {"wow"});
  // Empty and relative candidates are skipped. WOW repeats wow because the key folds ASCII case,
  // while ä and Ä stay apart. A folder without branch subfolders yields nothing, and so does a
  // missing one. wow/./ and the Battle.net wow repeat the registry entries.
  const std::vector<Kandidat> kandidaten = {
      {"", "Windows-Registry"},
      {"wow", "Windows-Registry"},
      {wow, "Windows-Registry"},
      {b + "/WOW/", "Windows-Registry"},
      {wow, "Battle.net"},
      {verbinden(b, {"ohneZweig"}), "Battle.net"},
      {b + "/ä", "Battle.net"},
      {b + "/Ä", "Battle.net"},
      {verbinden(b, {"fehlt"}), "übliche Ablage"},
      {verbinden(b, {"klassik"}), "übliche Ablage"},
      {b + "/wow/./", "übliche Ablage"},
  };
  ArbeitsOrdner arbeit(tmp.Pfad());
  // Each installation keeps the label of the first candidate that had it, with branches in
  // zweigOrdner order.
  const std::vector<Installation> erwartet = {
      zweig(wow, "_retail_", "Windows-Registry"),
      zweig(wow, "_classic_era_", "Windows-Registry"),
      zweig(b + "/ä", "_retail_", "Battle.net"),
      zweig(b + "/Ä", "_retail_", "Battle.net"),
      zweig(verbinden(b, {"klassik"}), "_classic_", "übliche Ablage"),
  };
  EXPECT_EQ(findenAus(kandidaten), erwartet);
}

}  // namespace
}  // namespace wow
