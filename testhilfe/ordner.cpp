#include "testhilfe/ordner.h"

#include <atomic>
#include <chrono>
#include <string>

namespace testhilfe {

Ordner::Ordner() {
  static std::atomic<int> zaehler = 0;
  auto stempel = std::chrono::steady_clock::now().time_since_epoch().count();
  pfad_ = std::filesystem::temp_directory_path() /
          ("krumfelden-test-" + std::to_string(stempel) + "-" + std::to_string(zaehler++));
  std::filesystem::create_directories(pfad_);
}

Ordner::~Ordner() {
  std::error_code egal;
  std::filesystem::remove_all(pfad_, egal);
}

}  // namespace testhilfe
