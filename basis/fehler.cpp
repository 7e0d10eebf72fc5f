/*
 * Builds Fehler values: each holds a shared Kern, so copies keep one identity, and a wrapped error
 * stores its cause for Ist() to walk.
 */
#include "basis/fehler.h"

#include <fmt/format.h>

namespace basis {

Fehler::Fehler(std::string text) : kern_(std::make_shared<Kern>(Kern{std::move(text), nullptr})) {}

Fehler::Fehler(std::string_view satz, const Fehler& ursache)
    : kern_(std::make_shared<Kern>(
          Kern{std::string(satz) + ursache.Text(), std::make_shared<const Fehler>(ursache)})) {}

bool Fehler::Ist(const Fehler& vorbild) const {
  // Walks the chain through Ursache() and compares Kern pointers, so only this very error or a
  // copy of it matches.
  for (const Fehler* f = this; f != nullptr; f = f->Ursache()) {
    if (f->kern_ == vorbild.kern_) return true;
  }
  return false;
}

Fehler SystemFehler(std::string_view operation, const std::filesystem::path& pfad,
                    std::error_code code) {
  auto utf8 = pfad.u8string();
  return Fehler(fmt::format(
      "{} {}: {}", operation,
      std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), code.message()));
}

Fehler SystemFehler(std::string_view operation, std::error_code code) {
  return Fehler(fmt::format("{}: {}", operation, code.message()));
}

}  // namespace basis
