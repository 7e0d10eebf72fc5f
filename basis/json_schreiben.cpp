#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "basis/json.h"
#include "basis/utf8.h"

namespace basis::json {

namespace {

// Writes one quoted JSON string. Valid characters that need no escape keep their original bytes,
// so non-ASCII text stays UTF-8.
void textSchreiben(std::string& aus, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  aus += '"';
  utf8::Durchlaufen(text, [&](char32_t z, std::string_view roh) {
    switch (z) {
      case '"':
        aus += "\\\"";
        return;
      case '\\':
        aus += "\\\\";
        return;
      case '\n':
        aus += "\\n";
        return;
      case '\r':
        aus += "\\r";
        return;
      case '\t':
        aus += "\\t";
        return;
      case '\b':
        aus += "\\b";
        return;
      case '\f':
        aus += "\\f";
        return;
      case utf8::Ungueltig:
        aus += "\\ufffd";
        return;
      // JSON allows these raw, but they are line terminators in JavaScript, so they are escaped as
      // well.
      case U'\u2028':
        aus += "\\u2028";
        return;
      case U'\u2029':
        aus += "\\u2029";
        return;
    }
    if (z < 0x20 || z == '<' || z == '>' || z == '&') {
      aus += "\\u00";
      aus += hex[z >> 4];
      aus += hex[z & 0xF];
      return;
    }
    aus += roh;
  });
  aus += '"';
}

// Shortest text that reads back as the same double; exponent form only for very small or very
// large magnitudes, with the exponent's leading zero dropped ("1e-7", "1e+21").
void zahlSchreiben(std::string& aus, double wert) {
  // NaN and the infinities have no JSON form, so they are written as null.
  if (!std::isfinite(wert)) {
    aus += "null";
    return;
  }
  double betrag = std::fabs(wert);
  // Zero never takes the exponent form. 0.000001 stays fixed, 0.0000001 is below 1e-6 and goes
  // scientific, 1e20 is fixed and 1e21 is scientific.
  bool exponent = betrag != 0 && (betrag < 1e-6 || betrag >= 1e21);
  char puffer[64];
  // to_chars without a precision gives the shortest text that reads back as the same double.
  auto [ende, fehler] =
      std::to_chars(puffer, puffer + sizeof puffer, wert,
                    exponent ? std::chars_format::scientific : std::chars_format::fixed);
  std::string text(puffer, ende);
  auto n = text.size();
  // Scientific output has at least two exponent digits ("1e-07"), so the zero after the '-' is
  // erased to give "1e-7". Positive exponents only occur from 21 upwards and so need no change.
  // Three-digit exponents such as "5e-324" have no 'e' at n-4 and are left as they are.
  if (exponent && n >= 4 && text[n - 4] == 'e' && text[n - 3] == '-' && text[n - 2] == '0') {
    text.erase(n - 2, 1);
  }
  aus += text;
}

// A template so that both tree types, Wert and Karte, share one writer. Members come out in the
// order the container's items() yields them.
template <class J>
void wertSchreiben(std::string& aus, const J& wert, int einrueckung, int tiefe) {
  // Starts a new line indented to the given level, or does nothing in compact mode. Example:
  // einrueckung 2 at stufe 2 appends a newline and four spaces.
  auto zeile = [&](int stufe) {
    if (einrueckung == 0) return;
    aus += '\n';
    aus.append(std::size_t(einrueckung * stufe), ' ');
  };
  switch (wert.type()) {
    case nlohmann::json::value_t::object: {
      if (wert.empty()) {
        aus += "{}";
        return;
      }
      aus += '{';
      bool erstes = true;
      for (const auto& [schluessel, element] : wert.items()) {
        if (!erstes) aus += ',';
        erstes = false;
        zeile(tiefe + 1);
        textSchreiben(aus, schluessel);
        // The colon gets a trailing space only when indenting.
        aus += einrueckung ? ": " : ":";
        wertSchreiben(aus, element, einrueckung, tiefe + 1);
      }
      // The closing brace goes on its own line at the parent's depth, which is why it uses tiefe
      // and not tiefe + 1.
      zeile(tiefe);
      aus += '}';
      return;
    }
    case nlohmann::json::value_t::array: {
      if (wert.empty()) {
        aus += "[]";
        return;
      }
      aus += '[';
      bool erstes = true;
      for (const auto& element : wert) {
        if (!erstes) aus += ',';
        erstes = false;
        zeile(tiefe + 1);
        wertSchreiben(aus, element, einrueckung, tiefe + 1);
      }
      zeile(tiefe);
      aus += ']';
      return;
    }
    case nlohmann::json::value_t::string:
      textSchreiben(aus, wert.template get_ref<const std::string&>());
      return;
    case nlohmann::json::value_t::boolean:
      aus += wert.template get<bool>() ? "true" : "false";
      return;
    case nlohmann::json::value_t::number_integer:
      aus += std::to_string(wert.template get<std::int64_t>());
      return;
    case nlohmann::json::value_t::number_unsigned:
      aus += std::to_string(wert.template get<std::uint64_t>());
      return;
    case nlohmann::json::value_t::number_float:
      zahlSchreiben(aus, wert.template get<double>());
      return;
    // Null and any other value type fall through to "null".
    default:
      aus += "null";
      return;
  }
}

}  // namespace

// Entry for Wert trees; members are written in the order the tree holds them.
std::string Schreiben(const Wert& wert, int einrueckung) {
  std::string aus;
  wertSchreiben(aus, wert, einrueckung, 0);
  return aus;
}

// The same writer for Karte; the test shows its members sorted by key bytes.
std::string Schreiben(const Karte& wert, int einrueckung) {
  std::string aus;
  wertSchreiben(aus, wert, einrueckung, 0);
  return aus;
}

}  // namespace basis::json
