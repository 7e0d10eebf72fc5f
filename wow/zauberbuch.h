// Spellbooks that the addon DIDODa filed, and what the account folder holds at all.
#pragma once

#include <cstdint>
#include <string>

#include "wow/finden.h"

namespace wow {

// A filed spellbook: the fields of AbgelegterText (talente.h) without the hero.
struct Zauberbuch {
  std::string Text;
  std::string Konto;
  std::string Klasse;
  std::int64_t Spec = 0;
  std::int64_t Zeichen = 0;

  bool operator==(const Zauberbuch&) const = default;
};

}  // namespace wow
