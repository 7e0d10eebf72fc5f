// Test helpers around the process environment.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "testhilfe/ordner.h"

namespace testhilfe {

// Sets (or, with an empty value, removes) an environment variable of this process.
void UmgebungSetzen(const std::string& name, const std::string& wert);

// Sets (or, with an empty value, removes) an environment variable for as long as it lives, then
// puts back what was there before.
class UmgebungWert {
 public:
  UmgebungWert(std::string name, const std::string& wert);
  ~UmgebungWert();
  UmgebungWert(const UmgebungWert&) = delete;
  UmgebungWert& operator=(const UmgebungWert&) = delete;

 private:
  std::string name_;
  std::optional<std::string> vorher_;
};

// Points the user's configuration folder (XDG_CONFIG_HOME, APPDATA) at a fresh temporary folder
// for as long as it lives, so tests never touch the real settings.
class KonfigOrdner {
 public:
  KonfigOrdner();
  ~KonfigOrdner();
  const std::filesystem::path& Pfad() const { return ordner_.Pfad(); }

 private:
  Ordner ordner_;
};

}  // namespace testhilfe
