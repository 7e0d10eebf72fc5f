/*
 * Builds the sorted list of filed texts from one element table of the accounts' DIDODa.lua files.
 * elementeLesen skips payloads it has already met and hands each new element to abgelegt, which
 * reads class, spec and hero from the block with field patterns. texteAus then orders the records
 * by account, class, spec and payload.
 */
#include "wow/talente.h"

#include <limits>

#include "wow/spielstand.h"

namespace wow {

namespace {

// Decimal digits, saturating at the largest signed 64-bit value.
std::int64_t zahlAus(std::string_view ziffern) {
  constexpr auto grenze = std::numeric_limits<std::int64_t>::max();
  std::int64_t wert = 0;
  for (char c : ziffern) {
    int ziffer = c - '0';
    // Stops before wert * 10 + ziffer passes the limit. At wert 922337203685477580, digit 8 gives
    // a bound of 922337203685477579, so the value saturates; digit 7 gives a bound of
    // 922337203685477580 and lands exactly on the maximum.
    if (wert > (grenze - ziffer) / 10) return grenze;
    wert = wert * 10 + ziffer;
  }
  return wert;
}

AbgelegterText abgelegt(const std::string& konto, std::string_view block, std::string_view text) {
  static const Feldmuster klasse(R"re(\["class"\]\s*=\s*"([A-Z]+)")re");
  static const Feldmuster spec(R"re(\["spec"\]\s*=\s*(\d+))re");
  static const Feldmuster held(R"re(\["held"\]\s*=\s*"([^"]*)")re");
  AbgelegterText eintrag;
  eintrag.Text = std::string(text);
  eintrag.Konto = konto;
  eintrag.Klasse = std::string(feldWert(block, klasse).value_or(""));
  eintrag.Spec = zahlAus(feldWert(block, spec).value_or(""));
  eintrag.Held = std::string(feldWert(block, held).value_or(""));
  eintrag.Zeichen = std::int64_t(text.size());
  return eintrag;
}

}  // namespace

std::vector<AbgelegterText> Installation::texteAus(std::string_view name) const {
  auto liste = elementeLesen<AbgelegterText>(*this, name, abgelegt);
  std::sort(liste.begin(), liste.end(), [](const AbgelegterText& a, const AbgelegterText& b) {
    return std::tie(a.Konto, a.Klasse, a.Spec, a.Text) <
           std::tie(b.Konto, b.Klasse, b.Spec, b.Text);
  });
  return liste;
}

}  // namespace wow
