#include <gtest/gtest.h>

#include "oberflaeche/oeffnen.h"

namespace oberflaeche {
namespace {

TEST(OeffnenWindows, NulWirdVorDemAufrufAbgelehnt) {
  auto ergebnis = Oeffnen(std::string_view("http://127.0.0.1:1\0/", 20));
  ASSERT_FALSE(ergebnis);
  EXPECT_NE(ergebnis.error().Text().find("NUL"), std::string::npos);
  EXPECT_EQ(ergebnis.error().Text().find("Browser"), std::string::npos);
}

TEST(OeffnenWindows, AbgelehntMitDemCodeDerShell) {
  // Something the shell cannot find: it answers 2 (SE_ERR_FNF) and opens nothing.
  auto ergebnis = Oeffnen("C:\\krumfelden-gibt-es-nicht\\für Jürgen.krumfelden");
  ASSERT_FALSE(ergebnis);
  EXPECT_EQ(ergebnis.error().Text(), "der Browser ließ sich nicht öffnen (Code 2)");
}

}  // namespace
}  // namespace oberflaeche
