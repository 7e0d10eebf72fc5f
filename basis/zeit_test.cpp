/*
 * Tests Rfc3339Lesen against expected UTC instants for accepted texts and nullopt for rejected
 * ones.
 */
#include "basis/zeit.h"

#include <gtest/gtest.h>

namespace basis {
namespace {

using namespace std::chrono;

TEST(Rfc3339Lesen, Gueltig) {
  // All expected values are built from this midnight UTC.
  const Zeitpunkt mitternacht = Zeitpunkt(sys_days(2024y / 5 / 1));
  const struct {
    const char* text;
    Zeitpunkt erwartet;
  } faelle[] = {
      {"2024-05-01T00:00:00Z", mitternacht},
      {"2024-05-01T20:15:07Z", mitternacht + 20h + 15min + 7s},
      {"2024-05-01t20:15:07z", mitternacht + 20h + 15min + 7s},
      {"2024-05-01T20:15:07.25Z", mitternacht + 20h + 15min + 7s + 250ms},
      {"2024-05-01T20:15:07.123456789Z", mitternacht + 20h + 15min + 7s + 123456us},
      {"2024-05-01T02:00:00+02:00", mitternacht},
      {"2024-04-30T23:30:00-00:30", mitternacht},
      {"2024-02-29T12:00:00Z", Zeitpunkt(sys_days(2024y / 2 / 29)) + 12h},
      {"9999-12-31T23:59:59Z", Zeitpunkt(sys_days(9999y / 12 / 31)) + 23h + 59min + 59s},
  };
  for (const auto& fall : faelle) {
    auto zeit = Rfc3339Lesen(fall.text);
    ASSERT_TRUE(zeit) << fall.text;
    EXPECT_EQ(*zeit, fall.erwartet) << fall.text;
  }
}

TEST(Rfc3339Lesen, Ungueltig) {
  // Rejected: a missing zone or seconds, a space instead of T, a comma fraction, offsets without
  // colon or minutes, surrounding blanks, impossible dates, hour 24, minute or second 60, offset
  // hour 24, a short year or month, and zone names.
  for (const char* text : {
           "",
           "2024-05-01",
           "2024-05-01T20:15:07",
           "2024-05-01 20:15:07Z",
           "2024-05-01T20:15Z",
           "2024-05-01T20:15:07.Z",
           "2024-05-01T20:15:07,5Z",
           "2024-05-01T20:15:07+0200",
           "2024-05-01T20:15:07+02",
           "2024-05-01T20:15:07Z ",
           " 2024-05-01T20:15:07Z",
           "2023-02-29T00:00:00Z",
           "2024-13-01T00:00:00Z",
           "2024-05-01T24:00:00Z",
           "2024-05-01T20:60:00Z",
           "2024-05-01T20:15:60Z",
           "2024-05-01T20:15:07+24:00",
           "24-05-01T20:15:07Z",
           "2024-5-01T20:15:07Z",
           "2024-05-01T20:15:07UTC",
           "heute",
       }) {
    EXPECT_FALSE(Rfc3339Lesen(text)) << text;
  }
}

}  // namespace
}  // namespace basis
