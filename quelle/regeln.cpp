/*
 * Builds the request shape shared by guild-site calls and turns failures and statuses into errors.
 */
#include "quelle/regeln.h"

#include <fmt/format.h>

namespace quelle {

Anfrage gildenAnfrage(std::string methode, std::string adresse, std::string_view pfad,
                      std::optional<std::string_view> schluessel, std::size_t grenze) {
  Anfrage anfrage;
  anfrage.adresse = std::move(adresse);
  anfrage.adresse += pfad;
  // The Authorization header is added only when a key is given. Content-Type is added only for
  // POST, so a GET carries just the auth header at most.
  if (schluessel) anfrage.kopf.emplace_back("Authorization", "Bearer " + std::string(*schluessel));
  if (methode == "POST") anfrage.kopf.emplace_back("Content-Type", "application/json");
  anfrage.methode = std::move(methode);
  anfrage.grenze = grenze;
  return anfrage;
}

basis::Fehler ausfallFehler(const Ausfall& ausfall, std::string_view satz) {
  // A request that never went out keeps its own reason, without the `satz` prefix.
  if (ausfall.art == Ausfall::Art::NichtGebaut) return ausfall.grund;
  return basis::Fehler(satz, ausfall.grund);
}

basis::Fehler antworteteMit(int status) {
  return basis::Fehler(fmt::format("die Seite antwortete mit {}", status));
}

}  // namespace quelle
