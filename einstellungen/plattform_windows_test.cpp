/*
 * Tests the Windows side of the settings store: the settings path built from %AppData% when the
 * folder names hold umlauts, the error when %AppData% is empty, and the round trip of the key
 * through its "dpapi:" protected form.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "basis/datei.h"
#include "basis/system_windows.h"
#include "einstellungen/fremd_test.h"
#include "einstellungen/plattform.h"
#include "einstellungen/speicher.h"
#include "testhilfe/umgebung.h"

namespace einstellungen {
namespace {

namespace fs = std::filesystem;

TEST(EinstellungenWindows, OrdnerAusAppDataMitUmlauten) {
  testhilfe::Ordner heim;
  auto roaming = heim.Pfad() / basis::PfadAusUtf8("Jürgen") / "AppData" / "Roaming";
  testhilfe::UmgebungSetzen("APPDATA", basis::Utf8(roaming));
  auto pfad = datei();
  ASSERT_TRUE(pfad);
  // The expected path is the %AppData% folder followed by "DIDODa" and then "einstellungen.json".
  EXPECT_EQ(pfad->wstring(), roaming.wstring() + L"\\DIDODa\\einstellungen.json");
  Werte w;
  w.Schluessel = "geheim-Schlüssel-42";
  w.AddOns = "C:\\Spiele für Jürgen\\World of Warcraft\\_retail_\\Interface\\AddOns";
  ASSERT_TRUE(Sichern(w));
  EXPECT_EQ(Laden(), w);
  // Checks through the wide Win32 call, with the ü written as a UTF-16 code point, that the UTF-8
  // folder name reached the disk as that character.
  EXPECT_NE(GetFileAttributesW((heim.Pfad().wstring() +
                                L"\\J\u00fcrgen\\AppData\\Roaming\\DIDODa\\einstellungen.json")
                                   .c_str()),
            INVALID_FILE_ATTRIBUTES);
  // Clears APPDATA so that later tests in the process do not see this test's folder.
  testhilfe::UmgebungSetzen("APPDATA", "");
}

TEST(EinstellungenWindows, OhneAppDataKeinOrdner) {
  testhilfe::UmgebungSetzen("APPDATA", "");
  auto ordner = konfigurationsOrdner();
  ASSERT_FALSE(ordner);
  EXPECT_EQ(ordner.error().Text(), "%AppData% ist nicht gesetzt");
}

TEST(EinstellungenWindows, DpapiRundreise) {
  auto geschuetzt = schuetzen("geheim-Schlüssel-42");
  ASSERT_TRUE(geschuetzt) << geschuetzt.error().Text();
  EXPECT_TRUE(geschuetzt->starts_with("dpapi:"));
  EXPECT_TRUE(istGeschuetzt(*geschuetzt));
  EXPECT_EQ(geschuetzt->find("geheim"), std::string::npos);
  // The protected text holds no CR or LF, so it stays on one line inside the JSON string.
  EXPECT_EQ(geschuetzt->find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(entschuetzen(*geschuetzt).value(), "geheim-Schlüssel-42");
  // The other platform's protected form is not ours, and a key in the clear is not protected.
  EXPECT_FALSE(istGeschuetzt("aesgcm1:AAAA"));
  EXPECT_FALSE(istGeschuetzt("klar-123"));
}

TEST(EinstellungenWindows, NichtEntschuetzbarGibtFehler) {
  std::string echt = schuetzen("x").value();
  std::string gekippt = echt;
  // Flips one middle character of a real protected value: an 'A' becomes 'B', and any other
  // character becomes 'A'.
  gekippt[gekippt.size() / 2] = gekippt[gekippt.size() / 2] == 'A' ? 'B' : 'A';
  // Every case must fail: an empty body, bad characters, bodies of four and three characters, a
  // tampered real value, another user's value and a key in the clear.
  for (std::string text :
       {std::string("dpapi:"), std::string("dpapi:!!!!"), std::string("dpapi:QUJD"),
        std::string("dpapi:QUJ"), gekippt, fremdGeschuetzt(), std::string("klar-123")}) {
    auto ergebnis = entschuetzen(text);
    EXPECT_FALSE(ergebnis) << text;
  }
  auto fremd = entschuetzen(fremdGeschuetzt());
  ASSERT_FALSE(fremd);
  // Another user's value gets its own error text, not just any failure.
  EXPECT_TRUE(fremd.error().Text().starts_with("der Schlüssel gehört einem anderen Benutzer"));
}

}  // namespace
}  // namespace einstellungen
