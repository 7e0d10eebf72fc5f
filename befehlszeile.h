// The two command-line flags, read the way players and scripts expect: one or two dashes,
// "-seite=x" or "-seite x", "-kein-browser" alone or "=true"/"=false".
#pragma once

#include <string>
#include <variant>
#include <vector>

struct Optionen {
  std::string seite;
  bool keinBrowser = false;
};

// What the entry does when the command line is not a plain start: print `text` (the usage, and
// the problem before it) to stdout for help or stderr otherwise, then end with `code`.
struct Abbruch {
  int code;
  std::string text;
};

// `argumente` without the program name; `programm` names the program in the usage text.
std::variant<Optionen, Abbruch> BefehlszeileLesen(const std::vector<std::string>& argumente,
                                                  const std::string& programm,
                                                  const std::string& standardSeite);
