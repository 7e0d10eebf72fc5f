/*
 * Parses RFC 3339 date-times by fixed positions. zahl reads fixed-width digit runs, and zeichen
 * checks separators, folding lower-case letters when an upper-case one is expected. Rfc3339Lesen
 * checks the date and time ranges, reads an optional fraction padded or cut to microseconds, then
 * requires "Z" or "±HH:MM" at the very end. It subtracts the offset to give UTC.
 */
#include "basis/zeit.h"

namespace basis {

namespace {

// The decimal number of text[pos, pos+stellen), or -1 unless all are digits.
int zahl(std::string_view text, std::size_t pos, std::size_t stellen) {
  // Past the end counts as not a number, so short inputs fail here.
  if (pos + stellen > text.size()) return -1;
  int wert = 0;
  for (std::size_t i = pos; i < pos + stellen; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    wert = wert * 10 + (text[i] - '0');
  }
  return wert;
}

bool zeichen(std::string_view text, std::size_t pos, char erwartet) {
  if (pos >= text.size()) return false;
  char c = text[pos];
  // Only upper-case expected letters fold, so 't' and 'z' pass while '-', ':' and '.' must match
  // exactly.
  if (erwartet >= 'A' && erwartet <= 'Z' && c >= 'a' && c <= 'z') c -= 'a' - 'A';
  return c == erwartet;
}

}  // namespace

std::optional<Zeitpunkt> Rfc3339Lesen(std::string_view text) {
  using namespace std::chrono;
  // "YYYY-MM-DDTHH:MM:SS", then an optional fraction, then the zone.
  const int jahr = zahl(text, 0, 4), monat = zahl(text, 5, 2), tag = zahl(text, 8, 2);
  const int stunde = zahl(text, 11, 2), minute = zahl(text, 14, 2), sekunde = zahl(text, 17, 2);
  if (jahr < 0 || monat < 0 || tag < 0 || stunde < 0 || minute < 0 || sekunde < 0) {
    return std::nullopt;
  }
  if (!zeichen(text, 4, '-') || !zeichen(text, 7, '-') || !zeichen(text, 10, 'T') ||
      !zeichen(text, 13, ':') || !zeichen(text, 16, ':')) {
    return std::nullopt;
  }
  // ok() rejects impossible dates such as 2023-02-29 or month 13.
  const year_month_day datum{year(jahr), month(unsigned(monat)), day(unsigned(tag))};
  // A seconds value of 60 is refused.
  if (!datum.ok() || stunde > 23 || minute > 59 || sekunde > 59) return std::nullopt;

  // The fraction or the zone begins right after "YYYY-MM-DDTHH:MM:SS".
  std::size_t pos = 19;
  microseconds bruch{0};
  if (zeichen(text, pos, '.')) {
    std::size_t stellen = 0;
    long long mikro = 0;
    // Digits past the sixth are read but dropped: ".123456789" gives 123456.
    for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++stellen) {
      if (stellen < 6) mikro = mikro * 10 + (text[pos] - '0');
    }
    // A dot with no digits, as in "07.Z", fails.
    if (stellen == 0) return std::nullopt;
    // Pads to six digits: ".25" reads 25 and becomes 250000 µs.
    for (; stellen < 6; ++stellen) mikro *= 10;
    bruch = microseconds(mikro);
  }

  minutes versatz{0};
  // "Z" must be the last character, so trailing text fails.
  if (zeichen(text, pos, 'Z') && pos + 1 == text.size()) {
    // UTC
  } else if (pos + 6 == text.size() && (text[pos] == '+' || text[pos] == '-') &&
             zeichen(text, pos + 3, ':')) {
    const int h = zahl(text, pos + 1, 2), m = zahl(text, pos + 4, 2);
    if (h < 0 || m < 0 || h > 23 || m > 59) return std::nullopt;
    versatz = hours(h) + minutes(m);
    if (text[pos] == '-') versatz = -versatz;
  } else {
    return std::nullopt;
  }
  // Local time minus the offset gives UTC: "02:00:00+02:00" becomes 00:00 UTC.
  return Zeitpunkt(sys_days(datum)) + hours(stunde) + minutes(minute) + seconds(sekunde) + bruch -
         versatz;
}

}  // namespace basis
