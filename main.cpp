// Krumfelden Addons: starts the local control page and waits until the console is closed.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <variant>

#include "basis/datei.h"
#include "befehlszeile.h"
#include "einstellungen/speicher.h"
#include "konsole.h"
#include "oberflaeche/app.h"
#include "oberflaeche/oeffnen.h"
#include "quelle/server.h"

namespace {

constexpr const char* fassung = "0.22.1";

// Keeps the console window open after a failed start until the player has read it.
void warten() {
  std::cout << "\n  Zum Schließen die Eingabetaste drücken.\n" << std::flush;
  std::string zeile;
  std::getline(std::cin, zeile);
}

[[noreturn]] void beenden(int code) {
  std::cout.flush();
  std::cerr.flush();
  // Nothing is left to save; the server and watcher threads simply end with the process.
  std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
  KonsoleEinrichten();

  std::vector<std::string> argumente(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Through UTF-8 explicitly: a narrow path conversion would garble "Krumfelden für Jürgen.exe"
  // on Windows.
  std::string programm =
      argc > 0 ? basis::Utf8(basis::PfadAusUtf8(argv[0]).filename()) : "krumfelden-addons";
  auto gelesen = BefehlszeileLesen(argumente, programm, std::string(quelle::StandardAdresse));
  if (auto* abbruch = std::get_if<Abbruch>(&gelesen)) {
    (abbruch->code == 0 ? std::cout : std::cerr) << abbruch->text;
    beenden(abbruch->code);
  }
  const Optionen& optionen = std::get<Optionen>(gelesen);

  auto client = quelle::Neu(optionen.seite);
  oberflaeche::App app(fassung, client, einstellungen::Laden());
  auto adresse = app.Starten();
  if (!adresse) {
    std::cerr << "Start fehlgeschlagen: " << adresse.error().Text() << "\n";
    warten();
    beenden(1);
  }

  std::cout << "\n  Krumfelden Addons " << fassung << "\n\n"
            << "  Die Bedienung läuft in deinem Browser:\n"
            << "    " << *adresse << "\n\n"
            << "  Dieses Fenster offen lassen. Zum Beenden schließen.\n\n"
            << std::flush;
  if (!optionen.keinBrowser && !oberflaeche::Oeffnen(*adresse)) {
    std::cout << "  Der Browser ging nicht von selbst auf.\n"
              << "  Kopiere die Adresse oben und ruf sie von Hand auf.\n\n"
              << std::flush;
  }

  AufEndeWarten();
  std::cout << "  Beendet.\n";
  beenden(0);
}
