/*
 * Table-driven checks of the path functions. Each case names its style, so both styles are checked
 * on any platform. Only IstOrdner uses a real temporary folder.
 */
#include "wow/pfad.h"

#include <gtest/gtest.h>

#include <fstream>

#include "basis/datei.h"
#include "testhilfe/ordner.h"

namespace wow {
namespace {

// Short aliases keep the case rows on one line.
constexpr auto W = PfadStil::Windows;
constexpr auto P = PfadStil::Posix;

struct Fall {
  std::string_view eingabe;
  PfadStil stil;
  std::string_view erwartet;
};

TEST(Pfad, SaeubernIstReinLexikalisch) {
  // Notable rows: POSIX reads backslashes as separators but keeps "C:" as an ordinary element.
  // "\\server\..\x" stays as it is because ".." is read as the share name inside the volume. Three
  // leading backslashes lose the server prefix.
  const Fall faelle[] = {
      {"", P, "."},
      {"/", P, "/"},
      {"/a/b/", P, "/a/b"},
      {"//a//b", P, "/a/b"},
      {"/a/./b/../c", P, "/a/c"},
      {"/../../x", P, "/x"},
      {"a/../../b", P, "../b"},
      {"./", P, "."},
      {"C:\\Games\\WoW\\", P, "C:/Games/WoW"},
      {"/home/jörg/World of Warcraft/_retail_/", P, "/home/jörg/World of Warcraft/_retail_"},
      {"", W, "."},
      {"C:/Program Files/World of Warcraft/", W, "C:\\Program Files\\World of Warcraft"},
      {"C:\\a\\..\\..\\b", W, "C:\\b"},
      {"c:\\\\a\\.\\b\\\\", W, "c:\\a\\b"},
      {"C:", W, "C:"},
      {"C:\\", W, "C:\\"},
      {"C:a\\..\\..", W, "C:.."},
      {"\\\\server\\share\\WoW\\..\\x", W, "\\\\server\\share\\x"},
      {"//server/share/", W, "\\\\server\\share\\"},
      {"\\\\server\\..\\x", W, "\\\\server\\..\\x"},
      {"\\\\\\a", W, "\\a"},
      {"..\\a", W, "..\\a"},
  };
  for (const auto& [eingabe, stil, erwartet] : faelle) {
    EXPECT_EQ(saeubern(eingabe, stil), erwartet) << eingabe;
  }
}

TEST(Pfad, VerbindenSaeubert) {
  // The trailing backslash of the base would double the separator; cleaning folds it.
  EXPECT_EQ(verbinden("C:\\WoW\\", {"_retail_", "Interface", "AddOns"}, W),
            "C:\\WoW\\_retail_\\Interface\\AddOns");
  // A ".." inside a part climbs over the base's last element, so "/spiel/../x/y/" becomes "/x/y".
  EXPECT_EQ(verbinden("/spiel/", {"../x", "y/"}, P), "/x/y");
}

TEST(Pfad, LetzterTeilUndElternOrdner) {
  const struct {
    std::string_view pfad;
    PfadStil stil;
    std::string_view letzter, eltern;
  } faelle[] = {
      {"C:\\WoW\\_retail_\\", W, "_retail_", "C:\\WoW"},
      {"C:\\WoW", W, "WoW", "C:\\"},
      {"C:\\", W, "", "C:\\"},
      {"\\\\srv\\share\\a", W, "a", "\\\\srv\\share\\"},
      {"/a/b/", P, "b", "/a"},
      {"/a", P, "a", "/"},
      {"/", P, "", "/"},
      {"a", P, "a", "."},
  };
  for (const auto& [pfad, stil, letzter, eltern] : faelle) {
    EXPECT_EQ(letzterTeil(pfad, stil), letzter) << pfad;
    EXPECT_EQ(elternOrdner(pfad, stil), eltern) << pfad;
  }
}

TEST(Pfad, IstAbsolut) {
  const struct {
    std::string_view pfad;
    PfadStil stil;
    bool absolut;
  } faelle[] = {
      {"/x", P, true},
      {"x", P, false},
      {"", P, false},
      {"C:\\x", P, false},
      {"C:\\x", W, true},
      {"C:/x", W, true},
      {"C:x", W, false},
      {"C:", W, false},
      {"\\x", W, false},
      {"\\\\srv\\share", W, true},
      {"//srv/share/x", W, true},
      {"", W, false},
  };
  for (const auto& [pfad, stil, absolut] : faelle) {
    EXPECT_EQ(istAbsolut(pfad, stil), absolut) << pfad;
  }
}

TEST(Pfad, NormalisiertFaltetNurAsciiBuchstaben) {
  // Separators become backslashes and only A to Z are lowered.
  EXPECT_EQ(normalisiert("C:/Program Files/World Of Warcraft/", W),
            "c:\\program files\\world of warcraft");
  EXPECT_EQ(normalisiert("/Spiele/ÄÖ/WoW/", P), "/spiele/ÄÖ/wow");
  // "ä" and "Ä" stay apart because non-ASCII letters are not folded.
  EXPECT_NE(normalisiert("/spiele/ä", P), normalisiert("/spiele/Ä", P));
}

TEST(Pfad, IstOrdner) {
  testhilfe::Ordner tmp;
  const auto basis = basis::Utf8(tmp.Pfad());
  std::filesystem::create_directories(tmp.Pfad() / "echt");
  std::ofstream(tmp.Pfad() / "datei") << "x";
  // Links need rights on Windows and do not exist under Wine; where they work, they count.
  std::error_code ohneVerweis;
  std::filesystem::create_directory_symlink(tmp.Pfad() / "echt", tmp.Pfad() / "verweis",
                                            ohneVerweis);
  const struct {
    std::string pfad;
    bool ordner;
  } faelle[] = {
      {basis + "/echt", true},
      {basis + "/verweis", !ohneVerweis},
      {basis + "/datei", false},
      {basis + "/fehlt", false},
      {basis + "/datei/unter", false},
      {"", false},
      {basis + "/echt" + std::string(1, '\0') + "/fehlt", false},
      {"/" + std::string(70000, 'a'), false},
  };
  // Reports the size instead of the path, since the path may hold a NUL or tens of thousands of
  // characters.
  for (const auto& [pfad, ordner] : faelle) EXPECT_EQ(istOrdner(pfad), ordner) << pfad.size();
}

}  // namespace
}  // namespace wow
