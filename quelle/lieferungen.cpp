// The four deliveries: what the guild site holds for the player's account.
#include "quelle/regeln.h"

namespace quelle {

// Each overload reads only a record's small members, chained by &&, so the first missing or
// mistyped one fails the record. The raw member is filled afterwards by lesenMitRoh.
bool JsonLesen(const basis::json::Felder& f, Lieferung& l) {
  return f.Feld("stand", l.Stand) && f.Feld("anzahl", l.Anzahl) && f.Feld("fehler", l.Fehler);
}

bool JsonLesen(const basis::json::Felder& f, QuenvarLieferung& l) {
  return f.Feld("anzahl", l.Anzahl) && f.Feld("fehler", l.Fehler);
}

bool JsonLesen(const basis::json::Felder& f, NotizenLieferung& l) {
  return f.Feld("anzahl", l.Anzahl) && f.Feld("fehler", l.Fehler);
}

bool JsonLesen(const basis::json::Felder& f, RaidLieferung& l) {
  return f.Feld("darfMelden", l.DarfMelden) && f.Feld("fehler", l.Fehler);
}

basis::Ergebnis<Lieferung> Client::Sequenzen(const basis::Frist& frist,
                                             std::string_view schluessel) const {
  // Each delivery is a keyed GET through holen. It names the JSON member to keep raw and the
  // record field that gets it; the caps are 16 MiB here, 64 MiB for Quenvar and Notizen, 8 MiB for
  // Raid.
  return holen(*this, frist, "/api/app/sequenzen", schluessel, 16 * MiB, "sequenzen",
               &Lieferung::Sequenzen);
}

basis::Ergebnis<QuenvarLieferung> Client::QuenvarPakete(const basis::Frist& frist,
                                                        std::string_view schluessel) const {
  return holen(*this, frist, "/api/app/quenvar", schluessel, 64 * MiB, "pakete",
               &QuenvarLieferung::Pakete);
}

basis::Ergebnis<NotizenLieferung> Client::Notizen(const basis::Frist& frist,
                                                  std::string_view schluessel) const {
  return holen(*this, frist, "/api/app/notizen", schluessel, 64 * MiB, "notizen",
               &NotizenLieferung::Notizen);
}

basis::Ergebnis<RaidLieferung> Client::Raid(const basis::Frist& frist,
                                            std::string_view schluessel) const {
  return holen(*this, frist, "/api/app/raid", schluessel, 8 * MiB, "raids", &RaidLieferung::Raids);
}

}  // namespace quelle
