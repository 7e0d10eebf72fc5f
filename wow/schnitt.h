// Cutting one table out of a saved-variables text while it is read, so that only that table,
// not the whole file, is held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "wow/klammern.h"

namespace wow {

// `["name"] = {`, the bytes that introduce a table.
std::string tabellenSchluessel(std::string_view name);

// The position of the first `muster` in `text`, or text.size().
std::size_t suchen(std::string_view text, std::string_view muster);

// Finds the first occurrence of `muster` in a text that comes piece by piece.
class Suche {
 public:
  explicit Suche(std::string muster);
  Suche(const Suche&) = delete;  // the searcher points into muster_
  Suche& operator=(const Suche&) = delete;

  // The position in `stueck` of the last byte of the first occurrence, or nothing yet.
  std::optional<std::size_t> weiter(std::string_view stueck);

 private:
  std::string muster_;
  std::boyer_moore_horspool_searcher<std::string::const_iterator> sucher_;
  std::string vorher_;  // the last bytes taken, too few to hold an occurrence
};

// abschnitt(text, name) over a text that comes piece by piece.
class Tabellenschnitt {
 public:
  // `laenge`: the length of the whole text when it is known, so the table's room is claimed
  // once (and filled from the system only as it is written).
  explicit Tabellenschnitt(std::string_view name, std::uintmax_t laenge = 0);

  // Takes the next piece; true once the table is complete and no further piece is needed.
  bool weiter(std::string_view stueck);
  // The table's text once it is complete; empty when it was missing or never closed.
  std::string Ergebnis() &&;

 private:
  Suche suche_;
  std::optional<Klammerzaehler> zaehler_;  // set once the table's "{" came
  std::string tabelle_;
  std::uintmax_t laenge_;
  std::uintmax_t genommen_ = 0;
  bool fertig_ = false;
};

}  // namespace wow
