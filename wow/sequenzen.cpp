/*
 * Finds a table's braces and the top-level blocks in saved-variables text by counting braces with
 * Klammerzaehler, and reads the exported sequences from the "exports" tables.
 */
#include "wow/sequenzen.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "wow/klammern.h"
#include "wow/schnitt.h"
#include "wow/spielstand.h"

namespace wow {

std::ptrdiff_t blockEnde(std::string_view text, std::size_t start) {
  if (start >= text.size()) return -1;
  auto zu = Klammerzaehler().weiter(text.substr(start));
  return zu ? std::ptrdiff_t(start + *zu) : -1;
}

std::string_view abschnitt(std::string_view text, std::string_view name) {
  auto schluessel = tabellenSchluessel(name);
  auto fund = suchen(text, schluessel);
  if (fund == text.size()) return {};
  // auf is the key's own "{". For `["t"] = {1}` the key has 9 bytes, so auf is 8, the closing
  // brace is at 10 and the result is "1".
  std::size_t auf = fund + schluessel.size() - 1;
  auto zu = blockEnde(text, auf);
  if (zu < 0) return {};
  return text.substr(auf + 1, std::size_t(zu) - auf - 1);
}

void bloeckeDurchlaufen(std::string_view text, const std::function<void(std::string_view)>& fn) {
  std::size_t p = 0;
  while (p < text.size()) {
    if (text[p] == '"') {
      // Quoted text is skipped whole, so braces inside strings start no block.
      p = hinterText(text, p + 1);
    } else if (text[p] == '{') {
      auto zu = blockEnde(text, p);
      if (zu < 0) break;
      fn(text.substr(p, std::size_t(zu) - p + 1));
      p = std::size_t(zu) + 1;
    } else {
      ++p;  // a stray "}" as well
    }
  }
}

std::vector<std::string_view> bloecke(std::string_view text) {
  std::vector<std::string_view> liste;
  bloeckeDurchlaufen(text, [&](std::string_view block) { liste.push_back(block); });
  return liste;
}

std::vector<Sequenz> Installation::Sequenzen() const {
  return benannteLesen<Sequenz>(*this, "exports");
}

}  // namespace wow
