/*
 * Cuts one table out of a text that arrives in pieces: Suche finds `["name"] = {` even across
 * piece borders, then Tabellenschnitt feeds the rest to a Klammerzaehler and keeps the bytes up to
 * the matching "}".
 */
#include "wow/schnitt.h"

#include <algorithm>
#include <utility>

#include "basis/speicher.h"

namespace wow {

std::string tabellenSchluessel(std::string_view name) {
  return "[\"" + std::string(name) + "\"] = {";
}

std::size_t suchen(std::string_view text, std::string_view muster) {
  // Every field of the file begins with "[\"", so a plain find stops at each; this one skips.
  return std::size_t(std::search(text.begin(), text.end(),
                                 std::boyer_moore_horspool_searcher(muster.begin(), muster.end())) -
                     text.begin());
}

// muster_ is declared first, so it is already moved in when the searcher takes its iterators.
Suche::Suche(std::string muster)
    : muster_(std::move(muster)), sucher_(muster_.begin(), muster_.end()) {}

std::optional<std::size_t> Suche::weiter(std::string_view stueck) {
  // An occurrence that began in the previous pieces ends within the first bytes of this one.
  auto ueber = vorher_ + std::string(stueck.substr(0, muster_.size() - 1));
  auto fund = std::size_t(std::search(ueber.begin(), ueber.end(), sucher_) - ueber.begin());
  // Example with muster "abcd": vorher_ holds "abc" and the piece starts "d", so ueber is "abcd",
  // fund is 0 and the result is 0 + 3 - 3 = 0, the "d".
  if (fund < vorher_.size()) return fund + muster_.size() - 1 - vorher_.size();
  fund = std::size_t(std::search(stueck.begin(), stueck.end(), sucher_) - stueck.begin());
  if (fund < stueck.size()) return fund + muster_.size() - 1;
  // vorher_ keeps the last muster size minus one bytes, which is enough to finish an occurrence in
  // a later piece but never enough to hold a whole one.
  vorher_ += stueck.substr(stueck.size() - std::min(stueck.size(), muster_.size() - 1));
  vorher_.erase(0, vorher_.size() - std::min(vorher_.size(), muster_.size() - 1));
  return std::nullopt;
}

Tabellenschnitt::Tabellenschnitt(std::string_view name, std::uintmax_t laenge)
    : suche_(tabellenSchluessel(name)), laenge_(laenge) {}

bool Tabellenschnitt::weiter(std::string_view stueck) {
  if (fertig_) return true;
  genommen_ += stueck.size();
  if (!zaehler_) {
    auto auf = suche_.weiter(stueck);  // the table's "{"
    if (!auf) return false;
    zaehler_.emplace();
    // The key's "{" is cut away below, so the counter is given it alone and then reports the
    // closing brace's position within this piece.
    zaehler_->weiter("{");
    stueck.remove_prefix(*auf + 1);
    if (laenge_ > genommen_) {
      tabelle_.reserve(std::size_t(laenge_ - genommen_) + stueck.size());
      basis::GrosseSeitenErbitten(tabelle_.data(), tabelle_.capacity());
    }
  }
  if (auto zu = zaehler_->weiter(stueck)) {
    tabelle_.append(stueck.substr(0, *zu));
    fertig_ = true;
    return true;
  }
  tabelle_.append(stueck);
  return false;
}

std::string Tabellenschnitt::Ergebnis() && {
  if (!fertig_) return {};
  return std::move(tabelle_);
}

}  // namespace wow
