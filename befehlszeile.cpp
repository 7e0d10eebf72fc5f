/*
 * Turns the argument list into either the options for a normal start or an Abbruch that carries an
 * exit code and the text to show. BefehlszeileLesen walks the arguments left to right and splits
 * each flag into a name and an optional inline value. Boolean values go through wahrheitswert.
 * Problems and the help request both build their text from aufruf. Flag reading stops at "--" or
 * at the first argument that is not a dash followed by at least one more character.
 */
#include "befehlszeile.h"

#include <fmt/format.h>

#include <optional>

namespace {

std::string aufruf(const std::string& programm, const std::string& standardSeite) {
  return fmt::format(
      "Aufruf von {}:\n"
      "  -kein-browser\n"
      "    \tdie Bedienung nicht selbst öffnen, nur die Adresse ausgeben\n"
      "  -seite Text\n"
      "    \tAdresse der Gildenseite, falls die Gilde einmal umzieht (Vorgabe \"{}\")\n",
      programm, standardSeite);
}

// Accepts exactly the twelve spellings listed, case-sensitively. Anything else, including an empty
// value from "-kein-browser=", gives nullopt so the caller can report it.
std::optional<bool> wahrheitswert(const std::string& text) {
  for (const char* ja : {"1", "t", "T", "true", "TRUE", "True"}) {
    if (text == ja) return true;
  }
  for (const char* nein : {"0", "f", "F", "false", "FALSE", "False"}) {
    if (text == nein) return false;
  }
  return std::nullopt;
}

}  // namespace

std::variant<Optionen, Abbruch> BefehlszeileLesen(const std::vector<std::string>& argumente,
                                                  const std::string& programm,
                                                  const std::string& standardSeite) {
  Optionen optionen;
  auto problem = [&](const std::string& satz) {
    // Code 2 marks a usage error. The problem sentence becomes the first line, ahead of the usage
    // text.
    return Abbruch{2, satz + "\n" + aufruf(programm, standardSeite)};
  };
  for (std::size_t i = 0; i < argumente.size(); ++i) {
    const std::string& argument = argumente[i];
    if (argument == "--") break;
    if (argument.size() < 2 || argument[0] != '-') break;  // the first plain argument ends flags
    // Strips one or two dashes, so "---seite" leaves "-seite" and is rejected below, as is "-=x",
    // whose name starts with '='.
    std::string name = argument.substr(argument.starts_with("--") ? 2 : 1);
    if (name.empty() || name[0] == '-' || name[0] == '=') {
      return problem("falsche Schreibweise einer Option: " + argument);
    }
    std::optional<std::string> wert;
    // Splits at the first '=', so "-seite=a=b" gives value "a=b", and "-seite=" gives an empty
    // value that is accepted.
    if (auto gleich = name.find('='); gleich != std::string::npos) {
      wert = name.substr(gleich + 1);
      name.resize(gleich);
    }
    if (name == "kein-browser") {
      // A bare flag means true. An inline value must parse, so "=vielleicht" ends with code 2.
      auto an = wert ? wahrheitswert(*wert) : std::optional<bool>(true);
      if (!an) {
        return problem(fmt::format("ungültiger Wahrheitswert \"{}\" für -{}", *wert, name));
      }
      optionen.keinBrowser = *an;
    } else if (name == "seite") {
      // Without '=', the next argument is taken whatever it looks like, so "-seite -kein-browser"
      // sets seite to "-kein-browser", and ++i skips it.
      if (!wert) {
        if (i + 1 == argumente.size()) return problem("die Option braucht einen Wert: -seite");
        wert = argumente[++i];
      }
      optionen.seite = *wert;
    } else if (name == "h" || name == "help") {
      // Help is not an error: code 0 and only the usage text.
      return Abbruch{0, aufruf(programm, standardSeite)};
    } else {
      return problem("unbekannte Option: -" + name);
    }
  }
  return optionen;
}
