#include <cstdlib>
#include <ctime>

#include "testhilfe/zeitzone.h"

namespace testhilfe {

Zeitzone::Zeitzone(const std::string& tz) {
  if (const char* alt = std::getenv("TZ")) vorher_ = alt;
  _putenv_s("TZ", tz.c_str());
  _tzset();
}

Zeitzone::~Zeitzone() {
  _putenv_s("TZ", vorher_ ? vorher_->c_str() : "");  // an empty value removes it
  _tzset();
}

}  // namespace testhilfe
