// Discovery on Windows (and under Wine): real registry values and real folders.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>

#include "basis/datei.h"
#include "basis/system_windows.h"
#include "testhilfe/ordner.h"
#include "testhilfe/spielordner.h"
#include "testhilfe/umgebung.h"
#include "wow/finden.h"
#include "wow/finden_intern.h"
#include "wow/pfad.h"

namespace wow {
namespace {

namespace fs = std::filesystem;
using testhilfe::SpielAnlegen;

// The same key under the 32-bit registry view of HKEY_LOCAL_MACHINE.
const std::wstring wow6432 = L"SOFTWARE\\WOW6432Node\\Blizzard Entertainment\\World of Warcraft";
const std::wstring wowSchluessel = L"SOFTWARE\\Blizzard Entertainment\\World of Warcraft";

// value() throws when the text cannot be converted, so bad test input fails loudly.
std::wstring breit(std::string_view utf8) {
  return basis::Utf16(utf8).value();
}

// The raw bytes of a string value as the registry stores it, with its NUL.
std::string alsDaten(std::wstring_view text) {
  // The stored bytes include the NUL, and wchar_t has two bytes here. For example, L"AB" gives 6
  // bytes.
  std::wstring mitNul(text);
  mitNul += L'\0';
  return std::string(reinterpret_cast<const char*>(mitNul.data()), mitNul.size() * 2);
}

// Gives the value "InstallPath" of one key the type and bytes a test wants, or removes it, and
// puts back what was there afterwards, the keys it had to create included.
class InstallPath {
 public:
  // Each backslash prefix of the path that does not exist yet is recorded, so the destructor
  // removes exactly the keys this object caused to exist. For example, if only SOFTWARE exists,
  // neu_ gets the two longer prefixes.
  InstallPath(HKEY wurzel, std::wstring schluessel) : wurzel_(wurzel), schluessel_(schluessel) {
    // The last pass has pos == npos, so substr takes the whole path.
    for (auto pos = schluessel.find(L'\\');; pos = schluessel.find(L'\\', pos + 1)) {
      auto teil = schluessel.substr(0, pos);
      HKEY offen = nullptr;
      if (RegOpenKeyExW(wurzel, teil.c_str(), 0, KEY_READ, &offen) == ERROR_SUCCESS) {
        RegCloseKey(offen);
      } else {
        neu_.push_back(teil);
      }
      if (pos == std::wstring::npos) break;
    }
    // This fails without write rights, which is typical for HKEY_LOCAL_MACHINE without
    // administrator rights. Beschreibbar then reports false and the destructor leaves everything
    // alone.
    if (RegCreateKeyExW(wurzel, schluessel_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &schluessel_offen_, nullptr) != ERROR_SUCCESS) {
      schluessel_offen_ = nullptr;
      return;
    }
    // The type and bytes are kept so that the destructor can write back exactly what was there.
    DWORD typ = 0, groesse = 0;
    if (RegQueryValueExW(schluessel_offen_, L"InstallPath", nullptr, &typ, nullptr, &groesse) ==
        ERROR_SUCCESS) {
      std::string daten(groesse, '\0');
      RegQueryValueExW(schluessel_offen_, L"InstallPath", nullptr, &typ,
                       reinterpret_cast<BYTE*>(daten.data()), &groesse);
      vorher_ = {typ, daten};
    }
    // Each test starts with no InstallPath under this key.
    Entfernen();
  }
  ~InstallPath() {
    if (!schluessel_offen_) return;
    if (vorher_) {
      Setzen(vorher_->first, vorher_->second);
    } else {
      Entfernen();
    }
    RegCloseKey(schluessel_offen_);
    // Keys are deleted deepest first, because RegDeleteKeyW cannot delete a key that still has
    // subkeys.
    for (auto it = neu_.rbegin(); it != neu_.rend(); ++it) RegDeleteKeyW(wurzel_, it->c_str());
  }
  bool Beschreibbar() const { return schluessel_offen_ != nullptr; }
  // ASSERT_EQ in a void function returns from it on failure and marks the test as failed.
  void Setzen(DWORD typ, const std::string& daten) {
    ASSERT_EQ(RegSetValueExW(schluessel_offen_, L"InstallPath", 0, typ,
                             reinterpret_cast<const BYTE*>(daten.data()), DWORD(daten.size())),
              ERROR_SUCCESS);
  }
  void Text(std::string_view utf8, DWORD typ = REG_SZ) { Setzen(typ, alsDaten(breit(utf8))); }
  void Entfernen() { RegDeleteValueW(schluessel_offen_, L"InstallPath"); }

 private:
  HKEY wurzel_;
  std::wstring schluessel_;
  HKEY schluessel_offen_ = nullptr;
  // neu_ holds the prefixes that were missing, shortest first. vorher_ holds the value before the
  // test, and is empty when there was none.
  std::vector<std::wstring> neu_;
  std::optional<std::pair<DWORD, std::string>> vorher_;
};

// Sources come out in the order HKLM 32-bit view, HKLM, HKCU. A trailing "_retail_" and backslash
// are dropped, slashes become backslashes, REG_EXPAND_SZ stays unexpanded, and non-ASCII text
// survives as UTF-8.
TEST(FindenWindows, RegistryQuellenInIhrerReihenfolge) {
  InstallPath benutzer(HKEY_CURRENT_USER, wowSchluessel);
  // HKEY_CURRENT_USER must be writable, otherwise the test fails; only the machine keys may cause
  // a skip.
  ASSERT_TRUE(benutzer.Beschreibbar());
  InstallPath maschine64(HKEY_LOCAL_MACHINE, wow6432);
  InstallPath maschine(HKEY_LOCAL_MACHINE, wowSchluessel);
  if (!maschine64.Beschreibbar() || !maschine.Beschreibbar()) {
    GTEST_SKIP() << "HKEY_LOCAL_MACHINE ist hier nicht beschreibbar";
  }
  maschine64.Text("C:\\Spiele\\World of Warcraft\\_retail_\\");
  maschine.Text("%ProgramFiles%\\World of Warcraft", REG_EXPAND_SZ);
  benutzer.Text("d:/Jörg/WoW/");
  EXPECT_EQ(ausRegistry(),
            (std::vector<std::string>{"C:\\Spiele\\World of Warcraft",
                                      "%ProgramFiles%\\World of Warcraft", "d:\\Jörg\\WoW"}));
}

TEST(FindenWindows, RegistryWerteJederArt) {
  InstallPath benutzer(HKEY_CURRENT_USER, wowSchluessel);
  ASSERT_TRUE(benutzer.Beschreibbar());
  // The HKLM values are left as the computer has them, so each case expects these plus at most one
  // entry from HKCU.
  const auto maschine = ausRegistry();  // whatever this computer holds under HKLM
  // These are 11 wide characters without a NUL plus one stray byte, 23 bytes in all. The halving
  // division drops the stray byte, and no NUL is found, so all 11 characters remain.
  const std::string ungerade = alsDaten(L"C:\\Ungerade").substr(0, 2 * 11) + "x";
  // 1 MiB is larger than any fixed buffer and makes the size query provide the room.
  const std::string riesig(1 << 20, 'x');
  const struct {
    DWORD typ;
    std::string daten;
    // Zero bytes, or only a NUL, give an empty string, which ausRegistry skips. Non-string types
    // are refused.
    std::optional<std::string> ordner;
  } faelle[] = {
      {REG_SZ, alsDaten(L"C:\\WoW\\_Classic_Era_"), "C:\\WoW"},
      {REG_EXPAND_SZ, alsDaten(L"%SystemDrive%\\WoW"), "%SystemDrive%\\WoW"},
      {REG_SZ, alsDaten(std::wstring(L"C:\\A\0Rest", 9)), "C:\\A"},
      {REG_SZ, ungerade, "C:\\Ungerade"},
      {REG_SZ, "", std::nullopt},
      {REG_SZ, alsDaten(L""), std::nullopt},
      {REG_SZ, alsDaten(breit("C:\\" + riesig)), "C:\\" + riesig},
      {REG_BINARY, alsDaten(L"C:\\WoW"), std::nullopt},
      {REG_MULTI_SZ, alsDaten(L"C:\\WoW") + std::string(2, '\0'), std::nullopt},
      {REG_DWORD, std::string(4, '\1'), std::nullopt},
      {REG_SZ, std::string("\xff\xdb\x41\x00", 4),
       "\xef\xbf\xbd"
       "A"},
  };
  for (const auto& [typ, daten, ordner] : faelle) {
    benutzer.Setzen(typ, daten);
    auto erwartet = maschine;
    // The HKCU entry is appended last because HKCU is the last source.
    if (ordner) erwartet.push_back(*ordner);
    // Only the first 40 bytes are shown, so the 1 MiB case does not flood the log.
    EXPECT_EQ(ausRegistry(), erwartet) << daten.substr(0, 40);
  }
}

TEST(FindenWindows, LauncherDatenbank) {
  testhilfe::Ordner tmp;
  const auto agent = tmp.Pfad() / "Battle.net" / "Agent";
  fs::create_directories(agent);
  // The explicit length is needed because the literal holds NULs. The stored path uses forward
  // slashes and a trailing slash, while the expected result uses backslashes and none.
  std::ofstream(agent / "product.db", std::ios::binary)
      << std::string("\n\x03wow\0 C:/Games/World of Warcraft/\0wow\0", 36);
  {
    testhilfe::UmgebungWert pd("ProgramData", basis::Utf8(tmp.Pfad()));
    EXPECT_EQ(ausBattleNet(), std::vector<std::string>{"C:\\Games\\World of Warcraft"});
  }
  {
    // An empty ProgramData makes umgebung return nothing, so no file is looked for.
    testhilfe::UmgebungWert pd("ProgramData", "");
    EXPECT_TRUE(ausBattleNet().empty());
  }
  {
    // A missing product.db makes DateiLesen fail, which yields an empty list.
    testhilfe::UmgebungWert pd("ProgramData", basis::Utf8(tmp.Pfad() / "fehlt"));
    EXPECT_TRUE(ausBattleNet().empty());
  }
}

TEST(FindenWindows, FindenUeberAlleQuellen) {
  testhilfe::Ordner tmp;
  const auto b = basis::Utf8(tmp.Pfad());
  const auto registrySpiel =
      basis::Utf8(SpielAnlegen(tmp.Pfad() / "Reg World of Warcraft", {"_retail_"}));
  const auto launcherSpiel = basis::Utf8(
      SpielAnlegen(tmp.Pfad() / "Launcher World of Warcraft", {"_retail_", "_classic_"}));
  InstallPath benutzer(HKEY_CURRENT_USER, wowSchluessel);
  ASSERT_TRUE(benutzer.Beschreibbar());
  // The registry game is found through HKCU under its "_retail_" subfolder.
  benutzer.Text(registrySpiel + "\\_retail_\\");
  const auto agent = tmp.Pfad() / "Battle.net" / "Agent";
  fs::create_directories(agent);
  // The launcher data also lists the registry game in lowercase, so Finden must treat it as the
  // same place and not report it twice.
  std::string db = launcherSpiel + '\0' + kleinAscii(registrySpiel) + '\0';
  std::replace(db.begin(), db.end(), '\\', '/');
  std::ofstream(agent / "product.db", std::ios::binary) << db;
  testhilfe::UmgebungWert pd("ProgramData", b);

  const auto gefunden = Finden();
  auto finde = [&](const std::string& wurzel) {
    return std::find_if(gefunden.begin(), gefunden.end(),
                        [&](auto& i) { return normalisiert(i.Wurzel) == normalisiert(wurzel); });
  };
  auto reg = finde(registrySpiel + "\\_retail_");
  ASSERT_NE(reg, gefunden.end());
  EXPECT_EQ(reg->Woher, "Windows-Registry");
  EXPECT_EQ(reg->AddOns, registrySpiel + "\\_retail_\\Interface\\AddOns");
  auto retail = finde(launcherSpiel + "\\_retail_"), classic = finde(launcherSpiel + "\\_classic_");
  ASSERT_NE(retail, gefunden.end());
  ASSERT_NE(classic, gefunden.end());
  EXPECT_EQ(retail->Woher, "Battle.net");
  // Registry results come before launcher results, and within the launcher game _retail_ comes
  // before _classic_.
  EXPECT_LT(reg, retail);
  EXPECT_LT(retail, classic);
  // Exactly three games lie under the temporary folder: the registry _retail_ and the launcher
  // _retail_ and _classic_. The lowercase duplicate is not counted.
  EXPECT_EQ(
      std::count_if(gefunden.begin(), gefunden.end(),
                    [&](auto& i) { return normalisiert(i.Wurzel).starts_with(normalisiert(b)); }),
      3);
}

TEST(FindenWindows, UeblicheAblageAufLaufwerkC) {
  const fs::path spiel = L"C:\\World of Warcraft";
  std::error_code fehler;
  // The test skips when the folder already exists, so it never removes a real installation.
  if (fs::exists(spiel, fehler) ||
      !fs::create_directories(spiel / "_retail_" / "Interface" / "AddOns", fehler)) {
    GTEST_SKIP() << "C:\\World of Warcraft ist schon da oder nicht anlegbar";
  }
  const auto gefunden = Finden();
  // The folder is removed before any assertion, so a failing ASSERT_NE cannot leave it behind.
  fs::remove_all(spiel, fehler);
  auto it = std::find_if(gefunden.begin(), gefunden.end(), [](auto& i) {
    return i.AddOns == "C:\\World of Warcraft\\_retail_\\Interface\\AddOns";
  });
  ASSERT_NE(it, gefunden.end());
  EXPECT_EQ(it->Woher, "übliche Ablage");
}

TEST(PruefenWindows, GrossKleinGeraeteUndFremdeTrenner) {
  testhilfe::Ordner tmp;
  const auto spiel = basis::Utf8(SpielAnlegen(tmp.Pfad() / "WoW", {"_retail_"}));
  std::string klein = kleinAscii(spiel), vorwaerts = spiel;
  std::replace(vorwaerts.begin(), vorwaerts.end(), '\\', '/');
  const struct {
    std::string pfad;
    std::optional<std::string> addOns;
  } faelle[] = {
      {klein, klein + "\\_retail_\\Interface\\AddOns"},
      {vorwaerts + "/", spiel + "\\_retail_\\Interface\\AddOns"},
      {"CON", std::nullopt},
      {"NUL:", std::nullopt},
      {"C:\\CON", std::nullopt},
      {"\\\\.\\NUL", std::nullopt},
      {"\\\\?\\" + spiel, "\\\\?\\" + spiel + "\\_retail_\\Interface\\AddOns"},
      {spiel.substr(0, 2), std::nullopt},  // "C:" alone: the current folder of drive C
      {spiel.substr(2), std::nullopt},     // no drive: the current drive
  };
  for (const auto& [pfad, addOns] : faelle) {
    auto gefunden = Pruefen(pfad);
    // Only the AddOns path is compared. It is nullopt when Pruefen refused the path.
    EXPECT_EQ(gefunden ? std::optional(gefunden->AddOns) : std::nullopt, addOns) << pfad;
  }
}

}  // namespace
}  // namespace wow
