/*
 * Tests that wrapping joins the texts and keeps the cause, that a sentinel is recognised by
 * identity through two wrappings, and that Ergebnis holds a value or an error.
 */
#include "basis/fehler.h"

#include <gtest/gtest.h>

namespace basis {
namespace {

const Fehler Waechter("es gibt nichts");

TEST(Fehler, UmhuellenHaengtUrsacheAnUndBehaeltSie) {
  Fehler innen("Verbindung verweigert");
  Fehler aussen("die Seite war nicht erreichbar: ", innen);
  EXPECT_EQ(aussen.Text(), "die Seite war nicht erreichbar: Verbindung verweigert");
  ASSERT_NE(aussen.Ursache(), nullptr);
  EXPECT_EQ(aussen.Ursache()->Text(), "Verbindung verweigert");
  EXPECT_TRUE(aussen.Ist(innen));
}

TEST(Fehler, WaechterWirdAnIdentitaetErkanntNichtAmText) {
  // The copy shares the sentinel's Kern, so it still matches after being wrapped twice.
  Fehler kopie = Waechter;
  Fehler zweifach("b: ", Fehler("a: ", kopie));
  EXPECT_TRUE(zweifach.Ist(Waechter));
  // Same text, separate Kern: no match in either direction.
  EXPECT_FALSE(Fehler("es gibt nichts").Ist(Waechter));
  EXPECT_FALSE(Waechter.Ist(Fehler("es gibt nichts")));
}

TEST(Fehler, ErgebnisTraegtFehlerOderWert) {
  auto gut = []() -> Ergebnis<int> { return 7; }();
  auto schlecht = []() -> Ergebnis<int> { return Fehlschlag("kaputt"); }();
  EXPECT_EQ(*gut, 7);
  ASSERT_FALSE(schlecht);
  EXPECT_EQ(schlecht.error().Text(), "kaputt");
}

}  // namespace
}  // namespace basis
