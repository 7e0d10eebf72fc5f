/*
 * Windows-only checks that names reach the file system as the intended UTF-16 characters, that
 * renaming replaces, that rewriting truncates and that error texts end in the system's own reason;
 * the UTF-8 and UTF-16 conversions come last.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "basis/datei.h"
#include "basis/system_windows.h"
#include "testhilfe/ordner.h"

namespace basis {
namespace {

namespace fs = std::filesystem;

// The names as Windows sees them, written as wide literals: no code page in between.
bool gibtEs(const fs::path& ordner, const wchar_t* name) {
  // The wide path is joined by hand and asked of GetFileAttributesW, so no narrow conversion of
  // the library takes part in the check.
  return GetFileAttributesW((ordner.wstring() + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(DateiWindows, UmlautNamenKommenUnverfaelschtAn) {
  testhilfe::Ordner ordner;
  auto spiel = ordner.Pfad() / PfadAusUtf8("Spiele für Jürgen");
  fs::create_directories(spiel);
  ASSERT_TRUE(gibtEs(ordner.Pfad(), L"Spiele f\u00fcr J\u00fcrgen"));
  ASSERT_TRUE(DateiErsetzen(spiel / PfadAusUtf8("Größe.lua"), "x = 1", fs::perms(0644)));
  EXPECT_TRUE(gibtEs(spiel, L"Gr\u00f6\u00dfe.lua"));
  EXPECT_EQ(DateiLesen(spiel / PfadAusUtf8("Größe.lua")).value(), "x = 1");
}

TEST(DateiWindows, UmbenennenErsetztEineVorhandeneDatei) {
  testhilfe::Ordner ordner;
  auto von = ordner.Pfad() / PfadAusUtf8("Jürgen.neu"),
       nach = ordner.Pfad() / PfadAusUtf8("Jürgen");
  // The existing target is longer than the new content, so leftover bytes would show in the read.
  ASSERT_TRUE(NeuSchreiben(nach, "alt und lang", fs::perms(0600)));
  ASSERT_TRUE(NeuSchreiben(von, "neu", fs::perms(0600)));
  ASSERT_TRUE(Umbenennen(von, nach));
  EXPECT_EQ(DateiLesen(nach).value(), "neu");
  EXPECT_FALSE(fs::exists(von));
}

TEST(DateiWindows, NeuSchreibenKuerztEineAlteDatei) {
  testhilfe::Ordner ordner;
  auto pfad = ordner.Pfad() / "datei";
  // 10000 bytes, then four: the file must shrink to exactly "kurz".
  ASSERT_TRUE(NeuSchreiben(pfad, std::string(10000, 'a'), fs::perms(0600)));
  ASSERT_TRUE(NeuSchreiben(pfad, "kurz", fs::perms(0600)));
  EXPECT_EQ(DateiLesen(pfad).value(), "kurz");
}

TEST(DateiWindows, FehlerNennenDenGrundDesSystems) {
  testhilfe::Ordner ordner;
  // The missing folder makes the open fail; the text must name the operation and the UTF-8 path
  // and end in the system's message.
  auto fehlt = ordner.Pfad() / PfadAusUtf8("fehlt für Jürgen") / "datei";
  auto geschrieben = NeuSchreiben(fehlt, "x", fs::perms(0600));
  ASSERT_FALSE(geschrieben);
  EXPECT_NE(geschrieben.error().Text().find("open "), std::string::npos);
  EXPECT_NE(geschrieben.error().Text().find("fehlt für Jürgen"), std::string::npos);
  // The system's own text, not a number or the C library's "Input/output error".
  std::string grund = WindowsFehler(ERROR_PATH_NOT_FOUND).message();
  EXPECT_TRUE(geschrieben.error().Text().ends_with(": " + grund));
  EXPECT_EQ(grund.find("Windows-Fehler"), std::string::npos);
  // The message used must be the system's text without a generic prefix and must not end in a
  // period.
  EXPECT_FALSE(grund.ends_with("."));

  auto umbenannt = Umbenennen(ordner.Pfad() / "gibt-es-nicht", ordner.Pfad() / "ziel");
  ASSERT_FALSE(umbenannt);
  EXPECT_TRUE(umbenannt.error().Text().ends_with(WindowsFehler(ERROR_FILE_NOT_FOUND).message()));
}

TEST(DateiWindows, Utf16) {
  EXPECT_EQ(Utf16("Jürgen").value(), L"J\u00fcrgen");
  EXPECT_EQ(Utf16("").value(), L"");
  // An invalid byte becomes U+FFFD, while an embedded NUL is an error that names NUL instead of a
  // string cut short.
  EXPECT_EQ(Utf16("\xff").value(), L"\ufffd");
  auto mitNul = Utf16(std::string_view("http://127.0.0.1\0x", 18));
  ASSERT_FALSE(mitNul);
  EXPECT_NE(mitNul.error().Text().find("NUL"), std::string::npos);
  EXPECT_EQ(Utf8AusUtf16(L"Spiele f\u00fcr J\u00fcrgen \U0001F600"), "Spiele für Jürgen 😀");
  // A lone high surrogate must come out as the replacement character.
  EXPECT_EQ(Utf8AusUtf16(std::wstring(1, wchar_t(0xD800))), "\xef\xbf\xbd");
}

}  // namespace
}  // namespace basis
