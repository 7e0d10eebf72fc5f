// The brace scanner behind blockEnde and bloecke, also fed piece by piece so that a
// saved-variables file can be scanned while it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wow {

// Only "{", "}" and double-quoted strings count: a backslash in a string skips the next byte,
// whatever it is; a string ends at the next quote not so skipped, or at the end of the text;
// braces in strings do not count. The depth starts at 0; "{" raises it, "}" ends the scan when
// it is 1 and lowers it otherwise.
class Klammerzaehler {
 public:
  // Scans `stueck`, going on where the previous piece ended: the position in `stueck` of the
  // brace that ends the scan, or nothing while it has not come.
  std::optional<std::size_t> weiter(std::string_view stueck);

 private:
  std::int64_t tiefe_ = 0;
  bool imText_ = false;
  bool ueberspringen_ = false;  // the piece ended on a backslash inside a string
};

// `ab` stands just behind the opening quote of a string in `text`: the position behind its
// closing quote, or text.size() when it is never closed.
std::size_t hinterText(std::string_view text, std::size_t ab);

}  // namespace wow
