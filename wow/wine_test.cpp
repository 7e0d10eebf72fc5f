/*
 * Checks the three functions of wine.h. wineRegistryWert is run on registry texts built from a
 * shared header and key line, then on random and pathological inputs that must give nothing.
 * wineLinuxPfad is run on a prefix made in a temporary folder with dosdevices links, and
 * winePraefixe under chosen HOME and WINEPREFIX values over a made-up ~/Games. Each table loop
 * streams the case's input with a failed expectation.
 */
#include "wow/wine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "basis/datei.h"
#include "testhilfe/ordner.h"
#include "testhilfe/umgebung.h"

namespace wow {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// No key line stands in kopf, so nothing in it can match; the loop below cuts it from the failure
// message.
const std::string kopf =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
// Each doubled backslash is one escaped backslash in the file. The number after the bracket is
// never read, and the #time line is skipped because it starts with neither a bracket nor a quote.
const std::string wowSchluessel =
    "[Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\World of "
    "Warcraft] 1700000000\n#time=1d9a0c3e5f7b2a0\n";
// Written with single backslashes and in another letter case than the file's key; it matches only
// because both sides are lowered with kleinAscii before they are compared.
const std::string gesucht = "SOFTWARE\\WOW6432Node\\Blizzard Entertainment\\World of Warcraft";

TEST(WineRegistry, WerteLesen) {
  // In \xf6rg at most four hex digits are read and the r ends them, giving ö. \xd83d\xde00 joins
  // into one code point, while the trailing lone \xd83d becomes U+FFFD. \0 decodes to NUL, where
  // alsUtf8 cuts, leaving C:\a. hex(1):43,00,3a keeps only whole byte pairs, so C remains.
  const struct {
    std::string datei;
    // Nothing is expected for a bad hex digit, a plain hex or dword type, a quote left open, a key
    // that differs or goes deeper, a value under a later key, a NUL before the equals sign, and an
    // empty file.
    std::optional<std::string> wert;
  } faelle[] = {
      {kopf + wowSchluessel +
           "\"InstallPath\"=\"C:\\\\Program Files (x86)\\\\World of Warcraft\\\\\"\n",
       "C:\\Program Files (x86)\\World of Warcraft\\"},
      {kopf + "[software\\\\wow6432node\\\\blizzard entertainment\\\\world of warcraft]\n"
              "\"installpath\"=\"C:\\\\WoW\"\n",
       "C:\\WoW"},
      {kopf + wowSchluessel +
           "\"GamePath\"=\"C:\\\\x\"\n@=\"y\"\n\"InstallPath\"=\"C:\\\\WoW\"\r\n",
       "C:\\WoW"},
      {kopf + wowSchluessel + "\"InstallPath\"=str(2):\"%ProgramFiles%\\\\World of Warcraft\"\n",
       "%ProgramFiles%\\World of Warcraft"},
      {kopf + wowSchluessel + "\"InstallPath\"=\"D:\\\\J\\xf6rg \\\"\\x00e4b\\\" \\a\\t\"\n",
       "D:\\Jörg \"äb\" \a\t"},
      {kopf + wowSchluessel + "\"InstallPath\"=\"D:\\\\Jörg\\\\\\xd83d\\xde00\\xd83d.\"\n",
       "D:\\Jörg\\😀\uFFFD."},
      {kopf + wowSchluessel + "\"InstallPath\"=\"C:\\\\a\\0b\"\n", "C:\\a"},
      {kopf + wowSchluessel + "\"InstallPath\"=\"\"\n", ""},
      {kopf + wowSchluessel + "\"InstallPath\"=hex(2):43,00,3a,00,5c,00,\\\n  57,00,00,00\n",
       "C:\\W"},
      {kopf + wowSchluessel + "\"InstallPath\"=hex(1):43,00,3a\n", "C"},
      {kopf + wowSchluessel + "\"InstallPath\"=hex(1):43,00,3x\n", std::nullopt},
      {kopf + wowSchluessel + "\"InstallPath\"=dword:00000001\n", std::nullopt},
      {kopf + wowSchluessel + "\"InstallPath\"=hex:43,00\n", std::nullopt},
      {kopf + wowSchluessel + "\"InstallPath\"=\"C:\\\\offen\n", std::nullopt},
      {kopf + "[Software\\\\Blizzard Entertainment\\\\World of Warcraft]\n"
              "\"InstallPath\"=\"C:\\\\WoW\"\n",
       std::nullopt},
      {kopf + "[Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\World of Warcraft\\\\Sub]\n"
              "\"InstallPath\"=\"C:\\\\WoW\"\n",
       std::nullopt},
      {kopf + wowSchluessel + "\n[Software\\\\Other]\n\"InstallPath\"=\"C:\\\\WoW\"\n",
       std::nullopt},
      {kopf + wowSchluessel + "\"InstallPath\"" + std::string(1, '\0') + "=\"C:\\\\WoW\"\n",
       std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [datei, wert] : faelle) {
    EXPECT_EQ(wineRegistryWert(datei, gesucht, "InstallPath"), wert) << datei.substr(kopf.size());
  }
}

// The million backslashes pair up as escapes and never close the quote. The hex line ending in a
// backslash has no line to continue with and leaves a trailing comma. The line of '[' never finds
// a closing bracket.
TEST(WineRegistry, BeliebigerInhaltStuerztNicht) {
  std::mt19937 zufall(7);
  std::string bytes(1 << 20, '\0');
  for (char& c : bytes) c = char(zufall());
  const std::string ungeschlossen =
      kopf + wowSchluessel + "\"InstallPath\"=\"" + std::string(1 << 20, '\\');
  const std::string endloserHex = kopf + wowSchluessel + "\"InstallPath\"=hex(2):41,\\";
  std::string langerHex = kopf + wowSchluessel + "\"InstallPath\"=hex(2):";
  // Each continued line adds the bytes 41 00, one A; the final 00,00 is a NUL that alsUtf8 cuts,
  // leaving exactly 100000 letters.
  for (int i = 0; i < 100000; ++i) langerHex += "41,00,\\\n  ";
  langerHex += "00,00\n";
  for (const auto& datei : {bytes, ungeschlossen, endloserHex, std::string(1 << 20, '[')}) {
    EXPECT_EQ(wineRegistryWert(datei, gesucht, "InstallPath"), std::nullopt);
  }
  EXPECT_EQ(wineRegistryWert(langerHex, gesucht, "InstallPath"), std::string(100000, 'A'));
}

// A prefix as Wine sets one up: drive_c, and dosdevices with c: -> ../drive_c.
fs::path praefixAnlegen(const fs::path& praefix) {
  fs::create_directories(praefix / "drive_c");
  fs::create_directories(praefix / "dosdevices");
  // A relative link like Wine's own; laufwerk keeps it lexical, so the expected paths stay under
  // praefix/drive_c.
  fs::create_directory_symlink("../drive_c", praefix / "dosdevices" / "c:");
  return praefix;
}

TEST(WinePraefix, WindowsPfadeAufDerPlatte) {
  testhilfe::Ordner tmp;
  const auto praefix = praefixAnlegen(tmp.Pfad() / "wine");
  const auto c = praefix / "drive_c";
  fs::create_directories(c / "Program Files (x86)" / "World of Warcraft");
  fs::create_directories(c / "games" / "wow");
  // C:\DOPPELT has no exact match, and of the two case-insensitive matches the smaller in byte
  // order, Doppelt, wins; C:\doppelt exists as written.
  fs::create_directories(c / "Doppelt" / "a");
  fs::create_directories(c / "doppelt" / "b");
  fs::create_directories(tmp.Pfad() / "platte" / "World of Warcraft");
  fs::create_directory_symlink(tmp.Pfad() / "platte", praefix / "dosdevices" / "d:");
  fs::create_directory_symlink("/", praefix / "dosdevices" / "z:");
  // A link to itself: read_symlink still succeeds, so F: maps to dosdevices/f: and the missing
  // element is kept as written.
  fs::create_directory_symlink("f:", praefix / "dosdevices" / "f:");
  const auto ohneDosdevices = tmp.Pfad() / "alt";
  // Without dosdevices, C: falls back to drive_c, where wow finds WoW; D: has no fallback and
  // gives nothing.
  fs::create_directories(ohneDosdevices / "drive_c" / "WoW");

  const struct {
    fs::path praefix;
    std::string windows;
    std::optional<fs::path> linux;
  } faelle[] = {
      {praefix, "C:\\Program Files (x86)\\World of Warcraft",
       c / "Program Files (x86)/World of Warcraft"},
      {praefix, "c:/PROGRAM FILES (x86)/world of warcraft/",
       c / "Program Files (x86)/World of Warcraft"},
      {praefix, "C:\\Games\\WoW\\_retail_", c / "games/wow/_retail_"},
      {praefix, "C:\\DOPPELT", c / "Doppelt"},
      {praefix, "C:\\doppelt", c / "doppelt"},
      {praefix, "C:\\", c},
      {praefix, "C:\\a\\..\\..\\..\\Games", c / "games"},
      {praefix, "D:\\world of warcraft", tmp.Pfad() / "platte/World of Warcraft"},
      {praefix, "z:\\tmp", "/tmp"},
      {praefix, "E:\\World of Warcraft", std::nullopt},
      {praefix, "F:\\World of Warcraft", praefix / "dosdevices/f:/World of Warcraft"},
      {praefix, "\\\\server\\share\\WoW", std::nullopt},
      {praefix, "Games\\WoW", std::nullopt},
      {praefix, "C:Games", std::nullopt},
      {praefix, "", std::nullopt},
      {ohneDosdevices, "C:\\wow", ohneDosdevices / "drive_c/WoW"},
      {ohneDosdevices, "D:\\wow", std::nullopt},
  };
  for (const auto& [ort, windows, linux] : faelle) {
    EXPECT_EQ(wineLinuxPfad(ort, windows), linux) << windows;
  }
}

// Only the folder with drive_c and the one with just system.reg count as prefixes. ~/.wine is
// listed unchecked. A WINEPREFIX with a trailing slash comes back without it and is not repeated
// from Games. A relative one is dropped with no ~/.wine, and without HOME no Games folder is
// scanned.
TEST(WinePraefix, EigenerOderHeimUndLutris) {
  testhilfe::Ordner tmp;
  const auto heim = tmp.Pfad() / "heim";
  const auto spiele = heim / "Games";
  praefixAnlegen(spiele / "b-battlenet");
  fs::create_directories(spiele / "a-nur-registry");
  std::ofstream(spiele / "a-nur-registry" / "system.reg") << kopf;
  fs::create_directories(spiele / "kein-praefix" / "bin");
  std::ofstream(spiele / "datei") << "x";

  const struct {
    std::string heim, eigener;
    std::vector<fs::path> praefixe;
  } faelle[] = {
      {basis::Utf8(heim), "", {heim / ".wine", spiele / "a-nur-registry", spiele / "b-battlenet"}},
      {basis::Utf8(heim),
       basis::Utf8(spiele / "b-battlenet") + "/",
       {spiele / "b-battlenet", spiele / "a-nur-registry"}},
      {basis::Utf8(heim), "relativ", {spiele / "a-nur-registry", spiele / "b-battlenet"}},
      {"", "/opt/wine", {"/opt/wine"}},
      {"", "", {}},
  };
  for (const auto& [heimWert, eigener, praefixe] : faelle) {
    testhilfe::UmgebungWert h("HOME", heimWert);
    testhilfe::UmgebungWert w("WINEPREFIX", eigener);
    EXPECT_EQ(winePraefixe(), praefixe) << heimWert << " " << eigener;
  }
}

}  // namespace
}  // namespace wow
