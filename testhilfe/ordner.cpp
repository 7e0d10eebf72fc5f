#include "testhilfe/ordner.h"

#include <atomic>
#include <chrono>
#include <string>

#include "basis/datei.h"

namespace testhilfe {

Ordner::Ordner() {
  static std::atomic<int> zaehler = 0;
  auto stempel = std::chrono::steady_clock::now().time_since_epoch().count();
  // A blank and umlauts in every test folder: each file operation under test meets a path
  // like "C:\Users\Jürgen\Spiele für Jürgen" and must pass it on unmangled.
  pfad_ = std::filesystem::temp_directory_path() /
          basis::PfadAusUtf8("krumfelden-test für Jürgen-" + std::to_string(stempel) + "-" +
                             std::to_string(zaehler++));
  std::filesystem::create_directories(pfad_);
}

Ordner::~Ordner() {
  std::error_code egal;
  std::filesystem::remove_all(pfad_, egal);
}

}  // namespace testhilfe
