/*
 * Runs BefehlszeileLesen over a table of cases and checks each result against the expected kind. A
 * code of -1 expects Optionen with the given seite and keinBrowser. Any other code expects an
 * Abbruch with that code, whose first line equals problem and whose text contains both usage
 * entries with the default address filled in. The rows cover both dash styles, inline and separate
 * values, the stops at "--" and at a plain argument, and each error message.
 */
#include "befehlszeile.h"

#include <gtest/gtest.h>

namespace {

// One table row. When code is 0 or 2, the seite and keinBrowser columns are not checked.
struct Fall {
  std::vector<std::string> argumente;
  int code;  // -1: a start with the options below
  std::string seite;
  bool keinBrowser;
  std::string problem;  // first line of the text on failure
};

TEST(Befehlszeile, Tabelle) {
  const Fall faelle[] = {
      {{}, -1, "", false, ""},
      {{"-kein-browser"}, -1, "", true, ""},
      {{"--kein-browser"}, -1, "", true, ""},
      {{"-kein-browser=false"}, -1, "", false, ""},
      {{"-kein-browser=true"}, -1, "", true, ""},
      {{"-kein-browser=1"}, -1, "", true, ""},
      {{"-seite=https://a.example/x"}, -1, "https://a.example/x", false, ""},
      {{"-seite", "https://b.example"}, -1, "https://b.example", false, ""},
      {{"--seite", "https://c.example", "-kein-browser"}, -1, "https://c.example", true, ""},
      {{"-seite="}, -1, "", false, ""},
      {{"-seite", "-kein-browser"}, -1, "-kein-browser", false, ""},
      {{"rest", "-kein-browser"}, -1, "", false, ""},
      {{"--", "-unbekannt"}, -1, "", false, ""},
      {{"-h"}, 0, "", false, "Aufruf von krumfelden-addons:"},
      {{"--help"}, 0, "", false, "Aufruf von krumfelden-addons:"},
      {{"-unbekannt"}, 2, "", false, "unbekannte Option: -unbekannt"},
      {{"-seite"}, 2, "", false, "die Option braucht einen Wert: -seite"},
      {{"-kein-browser=vielleicht"},
       2,
       "",
       false,
       "ungültiger Wahrheitswert \"vielleicht\" für -kein-browser"},
      {{"---seite"}, 2, "", false, "falsche Schreibweise einer Option: ---seite"},
      {{"-=x"}, 2, "", false, "falsche Schreibweise einer Option: -=x"},
  };
  for (const auto& fall : faelle) {
    auto ergebnis = BefehlszeileLesen(fall.argumente, "krumfelden-addons", "https://vorgabe");
    // The first argument labels failing assertions, since rows have no names of their own.
    std::string name = fall.argumente.empty() ? "(leer)" : fall.argumente[0];
    if (fall.code < 0) {
      // ASSERT ends the whole test on the wrong alternative, so the std::get calls below cannot
      // throw.
      ASSERT_TRUE(std::holds_alternative<Optionen>(ergebnis)) << name;
      EXPECT_EQ(std::get<Optionen>(ergebnis).seite, fall.seite) << name;
      EXPECT_EQ(std::get<Optionen>(ergebnis).keinBrowser, fall.keinBrowser) << name;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<Abbruch>(ergebnis)) << name;
    const auto& abbruch = std::get<Abbruch>(ergebnis);
    EXPECT_EQ(abbruch.code, fall.code) << name;
    // Compares only up to the first newline. For help, that line is the usage header itself,
    // because aufruf's text starts with it.
    EXPECT_EQ(abbruch.text.substr(0, abbruch.text.find('\n')), fall.problem) << name;
    // Every failure and the help list both flags with their help texts and the default.
    EXPECT_NE(abbruch.text.find("  -kein-browser\n    \tdie Bedienung nicht selbst öffnen, nur "
                                "die Adresse ausgeben\n"),
              std::string::npos);
    // The default inside the quotes must match the third argument passed to BefehlszeileLesen
    // above.
    EXPECT_NE(abbruch.text.find("  -seite Text\n    \tAdresse der Gildenseite, falls die Gilde "
                                "einmal umzieht (Vorgabe \"https://vorgabe\")\n"),
              std::string::npos);
  }
}

}  // namespace
