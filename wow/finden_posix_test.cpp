// Discovery on Linux, end to end: Wine prefixes in a temporary home folder.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "basis/datei.h"
#include "testhilfe/ordner.h"
#include "testhilfe/spielordner.h"
#include "testhilfe/umgebung.h"
#include "wow/finden.h"

namespace wow {
namespace {

namespace fs = std::filesystem;
using testhilfe::SpielAnlegen;

void schreiben(const fs::path& datei, const std::string& inhalt) {
  fs::create_directories(datei.parent_path());
  std::ofstream(datei, std::ios::binary) << inhalt;
}

fs::path praefixAnlegen(const fs::path& praefix) {
  fs::create_directories(praefix / "drive_c");
  fs::create_directories(praefix / "dosdevices");
  fs::create_directory_symlink("../drive_c", praefix / "dosdevices" / "c:");
  return praefix;
}

// Builds a minimal registry file with one key section and one InstallPath entry. The value is
// written as given, so callers supply the quotes, the doubled backslashes or a str(2): prefix.
std::string registry(const std::string& schluessel, const std::string& wert) {
  return "WINE REGISTRY Version 2\n\n[" + schluessel + "] 1700000000\n\"InstallPath\"=" + wert +
         "\n";
}

Installation installation(const fs::path& wurzel, std::string woher) {
  return {basis::Utf8(wurzel), basis::Utf8(wurzel / "Interface" / "AddOns"), std::move(woher)};
}

// A home folder with ~/.wine and a Lutris prefix ~/Games/battlenet, for as long as it lives.
class Heim {
 public:
  // HOME points at the temporary folder and WINEPREFIX gets an empty value, so a test sees only
  // the prefixes it creates.
  Heim() : home_("HOME", basis::Utf8(tmp_.Pfad())), prefix_("WINEPREFIX", "") {}
  const fs::path& Pfad() const { return tmp_.Pfad(); }

 private:
  testhilfe::Ordner tmp_;
  testhilfe::UmgebungWert home_, prefix_;
};

TEST(FindenWine, RegistryLauncherUndUeblicheOrdnerInAllenPraefixen) {
  Heim heim;
  const auto wine = praefixAnlegen(heim.Pfad() / ".wine");
  const auto lutris = praefixAnlegen(heim.Pfad() / "Games" / "battlenet");
  const auto platte = heim.Pfad() / "platte";
  // The Lutris prefix's D: drive points outside the prefix, at the platte folder.
  fs::create_directory_symlink(platte, lutris / "dosdevices" / "d:");

  const auto x86 = SpielAnlegen(wine / "drive_c/Program Files (x86)/World of Warcraft",
                                {"_retail_", "_classic_"});
  // The key differs in letter case from registryQuellen, and the value ends in _retail_. The
  // lookup must therefore ignore case, and registryOrdner must cut back to the game folder, which
  // then yields both branches.
  schreiben(wine / "system.reg",
            registry("Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\World of Warcraft",
                     "\"C:\\\\Program Files (x86)\\\\World of Warcraft\\\\_retail_\\\\\""));
  const auto ueblich = SpielAnlegen(wine / "drive_c/World of Warcraft", {"_retail_"});

  const auto spiele = SpielAnlegen(platte / "spiele/wow", {"_retail_"});
  // D:\Spiele\WoW names a folder created as spiele/wow, so the expected result relies on the path
  // mapping ignoring letter case.
  schreiben(lutris / "user.reg", registry("Software\\\\Blizzard Entertainment\\\\World of Warcraft",
                                          "str(2):\"D:\\\\Spiele\\\\WoW\""));
  const auto launcher = SpielAnlegen(lutris / "drive_c/Games/World of Warcraft", {"_retail_"});
  // The explicit length keeps the embedded NULs. Among the pieces, only C:/Games/World of Warcraft
  // holds the game's name together with a separator.
  schreiben(lutris / "drive_c/ProgramData/Battle.net/Agent/product.db",
            std::string("\n\x03wow\0C:/Games/World of Warcraft\0D:\\SPIELE\\wow\0", 44));

  // The order is registry, launcher, then usual folders, with ~/.wine ahead of the Lutris prefix.
  // The x86 folder is also a usual folder, yet it appears once, under its first label.
  const std::vector<Installation> erwartet = {
      installation(x86 / "_retail_", "Windows-Registry"),
      installation(x86 / "_classic_", "Windows-Registry"),
      installation(spiele / "_retail_", "Windows-Registry"),
      installation(launcher / "_retail_", "Battle.net"),
      installation(ueblich / "_retail_", "übliche Ablage"),
  };
  EXPECT_EQ(Finden(), erwartet);
}

TEST(FindenWine, EigenerPraefixStattWineImHeim) {
  Heim heim;
  const auto eigener = praefixAnlegen(heim.Pfad() / "anderswo");
  const auto spiel =
      SpielAnlegen(eigener / "drive_c/Program Files/World of Warcraft", {"_forever_"});
  SpielAnlegen(praefixAnlegen(heim.Pfad() / ".wine") / "drive_c/World of Warcraft", {"_retail_"});
  // Once WINEPREFIX names a prefix, ~/.wine is no longer searched, so its retail install is
  // absent.
  testhilfe::UmgebungWert prefix("WINEPREFIX", basis::Utf8(eigener));
  EXPECT_EQ(Finden(), (std::vector{installation(spiel / "_forever_", "übliche Ablage")}));
}

TEST(FindenWine, NichtsDa) {
  Heim heim;
  EXPECT_TRUE(Finden().empty());
  praefixAnlegen(heim.Pfad() / ".wine");
  // A prefix with neither registry files nor game folders still finds nothing.
  EXPECT_TRUE(Finden().empty());
}

// Registry files and launcher databases of any content only mean "not found there".
TEST(FindenWine, KaputteDateienStoerenNicht) {
  Heim heim;
  const auto wine = praefixAnlegen(heim.Pfad() / ".wine");
  const auto spiel = SpielAnlegen(wine / "drive_c/World of Warcraft", {"_retail_"});
  fs::create_directory_symlink("d:", wine / "dosdevices" / "d:");
  // The fixed seed keeps the noise identical on every run. Roughly one byte in four is a
  // backslash, so the noise looks path-like.
  std::mt19937 zufall(11);
  std::string bytes(1 << 21, '\0');
  for (char& c : bytes) c = char(zufall() % 4 == 0 ? '\\' : zufall());
  const std::string wow = "[Software\\\\Blizzard Entertainment\\\\World of Warcraft]\n";
  // A 1 MiB InstallPath value under the correct key, naming no existing folder.
  const std::string riesig = "\"InstallPath\"=\"C:\\\\" + std::string(1 << 20, 'x') + "\"\n";
  std::string stuecke;
  // The 2000 pieces pass the product.db filter but all lie on the looping D: drive.
  for (int i = 0; i < 2000; ++i) stuecke += "D:\\World of Warcraft\\" + std::to_string(i) + '\0';
  schreiben(wine / "system.reg", bytes);
  schreiben(wine / "user.reg", "WINE REGISTRY Version 2\n" + wow + riesig);
  // The climbing piece is expected to lead to C:\World of Warcraft, so the install is labelled
  // Battle.net rather than übliche Ablage.
  schreiben(wine / "drive_c/ProgramData/Battle.net/Agent/product.db",
            bytes + '\0' + "C:/World of Warcraft/../../../../World of Warcraft" + '\0' + stuecke);
  // The one good piece among the noise still counts.
  EXPECT_EQ(Finden(), (std::vector{installation(spiel / "_retail_", "Battle.net")}));
}

}  // namespace
}  // namespace wow
