// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>

namespace testhilfe {

class Ordner {
 public:
  Ordner();
  ~Ordner();
  Ordner(const Ordner&) = delete;
  Ordner& operator=(const Ordner&) = delete;
  const std::filesystem::path& Pfad() const { return pfad_; }

 private:
  std::filesystem::path pfad_;
};

}  // namespace testhilfe
