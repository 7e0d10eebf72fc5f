// krumfelden-daten: the saved-data readers and the notes builder from the command line, for
// looking into a game folder and for the benchmarks in bench/.
//
//   krumfelden-daten lesen WURZEL [sequenzen|messwerte|talente|zauberbuecher|notizen|abende]...
//     prints how many entries each reader finds below the game branch folder WURZEL
//   krumfelden-daten notizen-bauen EINGABE AUSGABE
//     builds the notes file from the JSON array in EINGABE and writes it to AUSGABE
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "basis/datei.h"
#include "wow/messwerte.h"
#include "wow/notizen.h"
#include "wow/sequenzen.h"
#include "wow/talente.h"
#include "wow/zauberbuch.h"

namespace {

int lesen(const std::string& wurzel, std::vector<std::string> namen) {
  const wow::Installation inst{wurzel, wurzel + "/Interface/AddOns", "selbst gewählt"};
  const std::map<std::string, std::function<std::size_t()>> leser = {
      {"sequenzen", [&] { return inst.Sequenzen().size(); }},
      {"messwerte", [&] { return inst.Messwerte().size(); }},
      {"talente", [&] { return inst.texteAus("talente").size(); }},
      {"zauberbuecher", [&] { return inst.Zauberbuecher().size(); }},
      {"notizen", [&] { return inst.Notizen().size(); }},
      {"abende", [&] { return inst.Abende().size(); }},
  };
  if (namen.empty()) {
    for (const auto& [name, _] : leser) namen.push_back(name);
  }
  for (const auto& name : namen) {
    auto it = leser.find(name);
    if (it == leser.end()) {
      fmt::print(stderr, "unbekannter Leser: {}\n", name);
      return 2;
    }
    fmt::print("{} {}\n", name, it->second());
  }
  return 0;
}

int notizenBauen(const std::string& eingabe, const std::string& ausgabe) {
  auto json = basis::DateiLesen(basis::PfadAusUtf8(eingabe));
  if (!json) {
    fmt::print(stderr, "{}\n", json.error().Text());
    return 1;
  }
  auto datei = wow::NotizenBauen(*json);
  if (!datei) {
    fmt::print(stderr, "{}\n", datei.error().Text());
    return 1;
  }
  std::ofstream aus(basis::PfadAusUtf8(ausgabe), std::ios::binary | std::ios::trunc);
  if (!aus.write(datei->Text.data(), std::streamsize(datei->Text.size())).flush()) {
    fmt::print(stderr, "{} ließ sich nicht schreiben\n", ausgabe);
    return 1;
  }
  fmt::print("{} Notizen\n", datei->Anzahl);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> argumente(argv + 1, argv + argc);
  if (argumente.size() >= 2 && argumente[0] == "lesen") {
    return lesen(argumente[1], {argumente.begin() + 2, argumente.end()});
  }
  if (argumente.size() == 3 && argumente[0] == "notizen-bauen") {
    return notizenBauen(argumente[1], argumente[2]);
  }
  fmt::print(stderr,
             "Aufruf: krumfelden-daten lesen WURZEL [LESER...]\n"
             "        krumfelden-daten notizen-bauen EINGABE AUSGABE\n");
  return 2;
}
