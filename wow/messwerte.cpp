/*
 * Collects an installation's measurement reports from its named "reports" elements.
 */
#include "wow/messwerte.h"

#include "wow/spielstand.h"

namespace wow {

std::vector<Messwert> Installation::Messwerte() const {
  return benannteLesen<Messwert>(*this, "reports");
}

}  // namespace wow
