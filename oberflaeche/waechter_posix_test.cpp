/*
 * Checks that uhrzeit formats a time in the zone that TZ names. The zones lie east and west of
 * UTC, and one has a half-hour offset. Some cases wrap across midnight.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "oberflaeche/waechter.h"
#include "testhilfe/umgebung.h"

namespace oberflaeche {
namespace {

TEST(Uhrzeit, OrtszeitDerMaschine) {
  struct Fall {
    const char* zone;
    std::time_t zeit;
    const char* erwartet;
  };
  constexpr std::time_t neunUhrFuenf = 9 * 3600 + 5 * 60;
  // POSIX TZ strings give the offset that, added to local time, gives UTC. So CET-1 is one hour
  // ahead and EST5 five hours behind: 03:00 UTC becomes 22:00.
  const Fall faelle[] = {
      {"UTC0", neunUhrFuenf, "09:05"},
      {"UTC0", 0, "00:00"},
      {"CET-1", neunUhrFuenf, "10:05"},
      {"EST5", 3 * 3600, "22:00"},
      {"<+0530>-5:30", 23 * 3600 + 59 * 60, "05:29"},
  };
  for (const auto& fall : faelle) {
    {
      testhilfe::UmgebungWert zone("TZ", fall.zone);
      tzset();
      EXPECT_EQ(uhrzeit(fall.zeit), fall.erwartet) << fall.zone;
    }
    // tzset runs again once the guard's scope has ended, so later cases start from the process's
    // own zone.
    tzset();
  }
}

}  // namespace
}  // namespace oberflaeche
