/* Reading one string value from a registry file in Wine's text format:

     [Software\\Wow6432Node\\Blizzard Entertainment\\World of Warcraft] 1700000000
     #time=1d9a0c3e5f7b2a0
     "InstallPath"="C:\\Program Files (x86)\\World of Warcraft\\"
     "Pfad"=str(2):"%ProgramFiles%\\World of Warcraft"
     "Lang"=hex(2):43,00,3a,00,5c,00,\
       00,00

   Quoted texts use C escapes, \xNNNN for UTF-16 code units and octal for other controls. Wine
   writes a string that is not properly terminated in the hex form. */
#include <optional>
#include <string>

#include "basis/utf8.h"
#include "wow/pfad.h"
#include "wow/wine.h"

namespace wow {

namespace {

class Zeilen {
 public:
  explicit Zeilen(std::string_view text) : rest_(text) {}
  std::optional<std::string_view> naechste() {
    if (fertig_) return std::nullopt;
    const auto ende = rest_.find('\n');
    auto zeile = rest_.substr(0, ende);
    if (ende == std::string_view::npos) {
      fertig_ = true;
    } else {
      rest_.remove_prefix(ende + 1);
    }
    if (zeile.ends_with('\r')) zeile.remove_suffix(1);
    return zeile;
  }

 private:
  std::string_view rest_;
  bool fertig_ = false;
};

void anhaengen(std::u16string& ziel, char32_t zeichen) {
  if (zeichen < 0x10000) {
    ziel += char16_t(zeichen);
    return;
  }
  zeichen -= 0x10000;
  ziel += char16_t(0xD800 + (zeichen >> 10));
  ziel += char16_t(0xDC00 + (zeichen & 0x3FF));
}

int ziffer(char c, int basis) {
  int wert = -1;
  if (c >= '0' && c <= '9') wert = c - '0';
  if (c >= 'a' && c <= 'f') wert = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') wert = c - 'A' + 10;
  return wert < basis ? wert : -1;
}

// Up to `hoechstens` digits of `basis` from zeile[pos]; advances pos past them.
char16_t zahlLesen(std::string_view zeile, std::size_t& pos, int basis, int hoechstens) {
  unsigned wert = 0;
  for (int i = 0; i < hoechstens && pos < zeile.size() && ziffer(zeile[pos], basis) >= 0; ++i) {
    wert = wert * unsigned(basis) + unsigned(ziffer(zeile[pos++], basis));
  }
  return char16_t(wert);
}

char16_t einfacheFolge(char c) {
  switch (c) {
    case 'a':
      return 7;
    case 'b':
      return 8;
    case 'e':
      return 27;
    case 'f':
      return 12;
    case 'n':
      return 10;
    case 'r':
      return 13;
    case 't':
      return 9;
    case 'v':
      return 11;
  }
  return 0;
}

// The quoted text that starts at zeile[pos] and ends before the first unescaped `ende`; pos then
// stands after `ende`. Nothing when the line ends first.
std::optional<std::u16string> entschluesseln(std::string_view zeile, std::size_t& pos, char ende) {
  std::u16string aus;
  while (pos < zeile.size()) {
    const char c = zeile[pos];
    if (c == ende) {
      ++pos;
      return aus;
    }
    if (c == '\\' && pos + 1 < zeile.size()) {
      const char folge = zeile[++pos];
      if (folge == 'x' && pos + 1 < zeile.size() && ziffer(zeile[pos + 1], 16) >= 0) {
        ++pos;
        aus += zahlLesen(zeile, pos, 16, 4);
        continue;
      }
      if (ziffer(folge, 8) >= 0) {
        aus += zahlLesen(zeile, pos, 8, 3);
        continue;
      }
      if (auto steuer = einfacheFolge(folge)) {
        ++pos;
        aus += steuer;
        continue;
      }
      // Any other escaped character stands for itself; it is read below like unescaped text.
    }
    auto [zeichen, laenge] = basis::utf8::Lesen(zeile.substr(pos));
    anhaengen(aus, zeichen == basis::utf8::Ungueltig ? 0xFFFD : zeichen);
    pos += laenge;
  }
  return std::nullopt;
}

// UTF-8 of the UTF-16 text up to its first NUL; a lone surrogate becomes U+FFFD.
std::string alsUtf8(std::u16string_view text) {
  text = text.substr(0, text.find(u'\0'));
  std::string aus;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t zeichen = text[i];
    const bool hoch = zeichen >= 0xD800 && zeichen <= 0xDBFF;
    if (hoch && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      zeichen = 0x10000 + ((zeichen - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (zeichen >= 0xD800 && zeichen <= 0xDFFF) {
      zeichen = 0xFFFD;
    }
    basis::utf8::Anhaengen(aus, zeichen);
  }
  return aus;
}

bool schluesselPasst(std::string_view kopf, std::string_view gesucht) {
  std::size_t pos = 1;
  auto schluessel = entschluesseln(kopf, pos, ']');
  return schluessel && kleinAscii(alsUtf8(*schluessel)) == gesucht;
}

// The bytes of "hex(N):" data, continued over lines that end in a backslash, as UTF-16.
std::optional<std::u16string> hexLesen(std::string_view daten, Zeilen& zeilen) {
  std::string text(daten);
  while (text.ends_with('\\')) {
    text.pop_back();
    auto weiter = zeilen.naechste();
    if (!weiter) break;
    text += weiter->substr(std::min(weiter->find_first_not_of(" \t"), weiter->size()));
  }
  std::string bytes;
  for (std::size_t pos = 0; pos < text.size();) {
    if (pos + 2 > text.size() || ziffer(text[pos], 16) < 0 || ziffer(text[pos + 1], 16) < 0) {
      return std::nullopt;
    }
    bytes += char(ziffer(text[pos], 16) * 16 + ziffer(text[pos + 1], 16));
    pos += 2;
    if (pos == text.size()) break;
    if (text[pos++] != ',' || pos == text.size()) return std::nullopt;
  }
  std::u16string aus;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    aus += char16_t(static_cast<unsigned char>(bytes[i]) |
                    (static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return aus;
}

// The text of a value (what follows "name="), when it is a plain or an expandable string.
std::optional<std::string> stringWert(std::string_view wert, Zeilen& zeilen) {
  for (std::string_view form : {"str(1):", "str(2):"}) {
    if (wert.starts_with(form)) wert.remove_prefix(form.size());
  }
  if (wert.starts_with('"')) {
    std::size_t pos = 1;
    auto text = entschluesseln(wert, pos, '"');
    if (!text) return std::nullopt;
    return alsUtf8(*text);
  }
  for (std::string_view form : {"hex(1):", "hex(2):"}) {
    if (!wert.starts_with(form)) continue;
    auto text = hexLesen(wert.substr(form.size()), zeilen);
    if (!text) return std::nullopt;
    return alsUtf8(*text);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> wineRegistryWert(std::string_view datei, std::string_view schluessel,
                                            std::string_view name) {
  const auto gesuchterSchluessel = kleinAscii(schluessel);
  const auto gesuchterName = kleinAscii(name);
  Zeilen zeilen(datei);
  bool imSchluessel = false;
  while (auto zeile = zeilen.naechste()) {
    if (zeile->starts_with('[')) {
      imSchluessel = schluesselPasst(*zeile, gesuchterSchluessel);
      continue;
    }
    if (!imSchluessel || !zeile->starts_with('"')) continue;
    std::size_t pos = 1;
    auto wertName = entschluesseln(*zeile, pos, '"');
    if (!wertName || kleinAscii(alsUtf8(*wertName)) != gesuchterName) continue;
    if (pos >= zeile->size() || (*zeile)[pos] != '=') continue;
    return stringWert(zeile->substr(pos + 1), zeilen);
  }
  return std::nullopt;
}

}  // namespace wow
