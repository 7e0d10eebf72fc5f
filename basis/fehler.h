// Errors as values: a German sentence with an optional cause.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace basis {

class Fehler {
 public:
  // A plain error whose text is `text`.
  explicit Fehler(std::string text);
  // The "%w" form: the text is `satz` followed by the cause's text, and the cause stays
  // attached, so Ist() still finds it.
  Fehler(std::string_view satz, const Fehler& ursache);

  const std::string& Text() const { return kern_->text; }
  // The wrapped cause, or nullptr.
  const Fehler* Ursache() const { return kern_->ursache ? &*kern_->ursache : nullptr; }
  // True when this error or any cause in its chain is `vorbild` itself (a copy of it), not just
  // an error with the same text. That is how sentinel errors are recognised when wrapped.
  bool Ist(const Fehler& vorbild) const;

 private:
  struct Kern {
    std::string text;
    std::shared_ptr<const Fehler> ursache;
  };
  std::shared_ptr<const Kern> kern_;
};

template <class T>
using Ergebnis = std::expected<T, Fehler>;

inline std::unexpected<Fehler> Fehlschlag(std::string text) {
  return std::unexpected(Fehler(std::move(text)));
}
inline std::unexpected<Fehler> Fehlschlag(std::string_view satz, const Fehler& ursache) {
  return std::unexpected(Fehler(satz, ursache));
}

// An operating-system error in the usual form "operation path: reason".
Fehler SystemFehler(std::string_view operation, const std::filesystem::path& pfad,
                    std::error_code code);
Fehler SystemFehler(std::string_view operation, std::error_code code);

}  // namespace basis
