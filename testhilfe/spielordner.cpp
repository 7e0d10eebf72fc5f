#include "testhilfe/spielordner.h"

#include <string>

namespace testhilfe {

std::filesystem::path SpielAnlegen(const std::filesystem::path& spiel,
                                   std::initializer_list<std::string_view> zweige) {
  if (zweige.size() == 0) std::filesystem::create_directories(spiel / "Interface" / "AddOns");
  for (auto zweig : zweige) {
    std::filesystem::create_directories(spiel / std::string(zweig) / "Interface" / "AddOns");
  }
  return spiel;
}

}  // namespace testhilfe
