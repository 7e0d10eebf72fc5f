// libFuzzer: any bytes through the cutting helpers and the field patterns, in memory. The first
// byte also sets the piece size with which the table is cut as if it were read from a file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "wow/klammern.h"
#include "wow/schnitt.h"
#include "wow/sequenzen.h"
#include "wow/spielstand.h"

namespace {

void pruefen(bool bedingung) {
  if (!bedingung) __builtin_trap();
}

bool liegtIn(std::string_view teil, std::string_view ganz) {
  return teil.empty() ||
         (teil.data() >= ganz.data() && teil.data() + teil.size() <= ganz.data() + ganz.size());
}

void blockPruefen(std::string_view block) {
  pruefen(block.size() >= 2 && block.front() == '{' && block.back() == '}');
  pruefen(wow::blockEnde(block, 0) == std::ptrdiff_t(block.size()) - 1);
  if (auto text = wow::nutzlast(block)) {
    pruefen(liegtIn(*text, block) && text->starts_with("DIDODA1:") && text->size() > 8);
  }
  auto name = wow::elementName(block);
  pruefen(name.size() <= block.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  std::string_view text(reinterpret_cast<const char*>(daten), groesse);
  std::size_t stueck = groesse == 0 ? 1 : std::size_t(daten[0] % 32) + 1;
  for (std::string_view name : {"exports", "talente", "notizbuch", "abgabe", "raidAbgabe"}) {
    auto tabelle = wow::abschnitt(text, name);
    pruefen(liegtIn(tabelle, text));
    wow::Tabellenschnitt schnitt(name, groesse);
    for (std::size_t ab = 0; ab < groesse && !schnitt.weiter(text.substr(ab, stueck));
         ab += stueck) {
    }
    pruefen(std::move(schnitt).Ergebnis() == tabelle);
    const char* vorher = tabelle.data();
    for (auto block : wow::bloecke(tabelle)) {
      pruefen(liegtIn(block, tabelle) && block.data() >= vorher);
      blockPruefen(block);
      vorher = block.data() + block.size();
    }
  }
  // Fed piece by piece, the brace scanner ends where blockEnde does.
  for (std::size_t start = 0; start < groesse && start < 16; ++start) {
    auto ende = wow::blockEnde(text, start);
    pruefen(ende == -1 || (ende >= std::ptrdiff_t(start) && text[std::size_t(ende)] == '}'));
    wow::Klammerzaehler zaehler;
    std::ptrdiff_t stueckweise = -1;
    for (std::size_t ab = start; ab < groesse; ab += stueck) {
      if (auto zu = zaehler.weiter(text.substr(ab, stueck))) {
        stueckweise = std::ptrdiff_t(ab + *zu);
        break;
      }
    }
    pruefen(stueckweise == ende);
  }
  return 0;
}
