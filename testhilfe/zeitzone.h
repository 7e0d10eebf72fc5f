// Fixing the local time zone for the duration of a test.
#pragma once

#include <optional>
#include <string>

namespace testhilfe {

class Zeitzone {
 public:
  // `tz` in the form both C libraries read, e.g. "XYZ-3" for three hours east of UTC.
  explicit Zeitzone(const std::string& tz);
  ~Zeitzone();
  Zeitzone(const Zeitzone&) = delete;
  Zeitzone& operator=(const Zeitzone&) = delete;

 private:
  std::optional<std::string> vorher_;
};

}  // namespace testhilfe
