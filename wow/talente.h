// Texts that the addon DIDODa filed together with character data: talent choices ("talente")
// and spellbooks ("spellbooks").
#pragma once

#include <cstdint>
#include <string>

#include "wow/finden.h"

namespace wow {

struct AbgelegterText {
  std::string Text;          // the payload, "DIDODA1:" included
  std::string Konto;         // the account folder the file was found in
  std::string Klasse;        // ["class"], upper-case letters only; empty when absent
  std::int64_t Spec = 0;     // ["spec"]; 0 when absent, the largest value when too large
  std::string Held;          // ["held"] as it stands; empty when absent
  std::int64_t Zeichen = 0;  // length of Text in bytes

  bool operator==(const AbgelegterText&) const = default;
};

}  // namespace wow
