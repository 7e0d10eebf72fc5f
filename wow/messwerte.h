// Measurement reports that the addon DIDODa filed for the guild site.
#pragma once

#include <string>

#include "wow/finden.h"

namespace wow {

struct Messwert {
  std::string Text;   // the payload, "DIDODA1:" included
  std::string Name;   // the element's ["name"], unescaped; empty when it has none
  std::string Konto;  // the account folder the file was found in

  bool operator==(const Messwert&) const = default;
};

}  // namespace wow
