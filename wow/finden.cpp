#include "wow/finden.h"

#include "basis/datei.h"

namespace wow {

namespace {

std::string kleinAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::string Installation::Spiel() const {
  auto name = kleinAscii(basis::Utf8(basis::PfadAusUtf8(Wurzel).lexically_normal().filename()));
  if (name.empty()) {
    name = kleinAscii(
        basis::Utf8(basis::PfadAusUtf8(Wurzel).lexically_normal().parent_path().filename()));
  }
  if (name.starts_with("_forever")) return "forever";
  if (name.starts_with("_classic") || name.starts_with("_anniversary")) return "classic";
  return "retail";
}

std::filesystem::path Installation::kontenOrdner() const {
  return (basis::PfadAusUtf8(Wurzel) / "WTF" / "Account").lexically_normal();
}

}  // namespace wow
