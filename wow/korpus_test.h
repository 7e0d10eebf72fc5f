// The packages of wow/entpacken_fuzz_korpus/, embedded into the test binary (made by
// scripts/entpacken-korpus.py from Python's zipfile and Info-ZIP's zip).
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// clang-format off
#define KRUMFELDEN_KORPUS(X) \
  X(abgeschnitten) \
  X(absolut) \
  X(beschaedigt) \
  X(bombe) \
  X(datenstrom) \
  X(fifo) \
  X(fremdes_addon) \
  X(grenze) \
  X(grossklein) \
  X(gut_gespeichert) \
  X(gut_infozip) \
  X(gut_python) \
  X(html) \
  X(kletternd) \
  X(kletternd_rueckstrich) \
  X(kletternd_tief) \
  X(laufwerk) \
  X(laufwerk_rueckstrich) \
  X(leer) \
  X(luegner) \
  X(ohne_ende) \
  X(ohne_ordner) \
  X(pruefsumme) \
  X(rueckstrich) \
  X(verfahren) \
  X(verknuepfung)
// clang-format on

namespace eingebettet {
#define KRUMFELDEN_KORPUS_EXTERN(name) extern const std::span<const unsigned char> korpus_##name;
KRUMFELDEN_KORPUS(KRUMFELDEN_KORPUS_EXTERN)
#undef KRUMFELDEN_KORPUS_EXTERN
}  // namespace eingebettet

namespace wow {

// The bytes of the package "<name>.zip".
inline std::string korpus(std::string_view name) {
#define KRUMFELDEN_KORPUS_FALL(n)                                                       \
  if (name == #n) {                                                                     \
    return std::string(eingebettet::korpus_##n.begin(), eingebettet::korpus_##n.end()); \
  }
  KRUMFELDEN_KORPUS(KRUMFELDEN_KORPUS_FALL)
#undef KRUMFELDEN_KORPUS_FALL
  throw std::invalid_argument("kein Testpaket " + std::string(name));
}

}  // namespace wow
