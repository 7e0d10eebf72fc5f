/*
 * Sets TZ for the object's lifetime, then restores the old value or removes it.
 */
#include <cstdlib>
#include <ctime>

#include "testhilfe/zeitzone.h"

namespace testhilfe {

Zeitzone::Zeitzone(const std::string& tz) {
  // tzset after each change makes the C library reread TZ; without it, local time conversions keep
  // the old zone.
  if (const char* alt = std::getenv("TZ")) vorher_ = alt;
  ::setenv("TZ", tz.c_str(), 1);
  ::tzset();
}

Zeitzone::~Zeitzone() {
  if (vorher_) {
    ::setenv("TZ", vorher_->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace testhilfe
