// The six uploads: what the game's saved data holds for the guild site.
#include "quelle/regeln.h"

namespace quelle {

// Each JsonLesen overload reads one reply object through Feld. The && chain stops at the first
// field that fails and returns false. The tests show that missing keys keep their defaults, while
// a wrongly typed "fehler" makes the reply unreadable.
bool JsonLesen(const basis::json::Felder& f, SendeAntwort& a) {
  return f.Feld("neu", a.Neu) && f.Feld("aufgefrischt", a.Aufgefrischt) &&
         f.Feld("uebersprungen", a.Uebersprungen) && f.Feld("unlesbar", a.Unlesbar) &&
         f.Feld("fehler", a.Fehler);
}

bool JsonLesen(const basis::json::Felder& f, MesswertAntwort& a) {
  return f.Feld("angenommen", a.Angenommen) && f.Feld("unlesbar", a.Unlesbar) &&
         f.Feld("fehler", a.Fehler);
}

bool JsonLesen(const basis::json::Felder& f, TalentAntwort& a) {
  return f.Feld("uebernommen", a.Uebernommen) && f.Feld("fehler", a.Fehler);
}

bool JsonLesen(const basis::json::Felder& f, BuchAntwort& a) {
  return f.Feld("spezialisierung", a.Spezialisierung) && f.Feld("neu", a.Neu) &&
         f.Feld("bekannt", a.Bekannt) && f.Feld("nachgeschlagen", a.Nachgeschlagen) &&
         f.Feld("fehler", a.Fehler);
}

bool JsonLesen(const basis::json::Felder& f, AbendErgebnis& a) {
  return f.Feld("ok", a.OK) && f.Feld("schluessel", a.Schluessel) && f.Feld("ende", a.Ende) &&
         f.Feld("zugeordnet", a.Zugeordnet) && f.Feld("unbekannt", a.Unbekannt) &&
         f.Feld("fehler", a.Fehler);
}

namespace {

// Holds the raid reply, whose per-evening results sit in an "ergebnisse" list next to a top-level
// "fehler". AbendeSenden unwraps it to the list alone.
struct AbendAntwort {
  std::vector<AbendErgebnis> ergebnisse;
  std::string Fehler;
};

bool JsonLesen(const basis::json::Felder& f, AbendAntwort& a) {
  return f.Feld("ergebnisse", a.ergebnisse) && f.Feld("fehler", a.Fehler);
}

// Builds an object with the single key `schluessel` holding the texts as a string array, for
// example {"texte":[...]}. The upload test checks that nothing else is in the body.
basis::json::Wert mitListe(const char* schluessel, const std::vector<std::string>& texte) {
  basis::json::Wert koerper = basis::json::Wert::object();
  koerper[schluessel] = texte;
  return koerper;
}

}  // namespace

// The four list uploads differ only in path and reply type. Each posts {"texte":[...]} and hands
// the key to senden, which the tests show sent as a Bearer authorization header.
basis::Ergebnis<SendeAntwort> Client::SequenzenSenden(const basis::Frist& frist,
                                                      std::string_view schluessel,
                                                      const std::vector<std::string>& texte) const {
  return senden<SendeAntwort>(*this, frist, "/api/app/sequenzen", schluessel,
                              mitListe("texte", texte));
}

basis::Ergebnis<SendeAntwort> Client::NotizenSenden(const basis::Frist& frist,
                                                    std::string_view schluessel,
                                                    const std::vector<std::string>& texte) const {
  return senden<SendeAntwort>(*this, frist, "/api/app/notizen", schluessel,
                              mitListe("texte", texte));
}

basis::Ergebnis<MesswertAntwort> Client::MesswerteSenden(
    const basis::Frist& frist, std::string_view schluessel,
    const std::vector<std::string>& texte) const {
  return senden<MesswertAntwort>(*this, frist, "/api/app/messwerte", schluessel,
                                 mitListe("texte", texte));
}

basis::Ergebnis<TalentAntwort> Client::TalenteSenden(const basis::Frist& frist,
                                                     std::string_view schluessel,
                                                     const std::vector<std::string>& texte) const {
  return senden<TalentAntwort>(*this, frist, "/api/app/talente", schluessel,
                               mitListe("texte", texte));
}

basis::Ergebnis<std::vector<AbendErgebnis>> Client::AbendeSenden(
    const basis::Frist& frist, std::string_view schluessel,
    const std::vector<std::string>& abende) const {
  auto antwort =
      senden<AbendAntwort>(*this, frist, "/api/app/raid", schluessel, mitListe("abende", abende));
  // An error passes through unchanged. On success only the results list is moved out, and the
  // reply's top-level "fehler" is not returned.
  if (!antwort) return std::unexpected(antwort.error());
  return std::move(antwort->ergebnisse);
}

basis::Ergebnis<BuchAntwort> Client::BuchSenden(const basis::Frist& frist,
                                                std::string_view text) const {
  basis::json::Wert koerper = basis::json::Wert::object();
  koerper["text"] = std::string(text);
  // std::nullopt instead of a key means no authorization header is sent. The body carries one
  // string under "text" rather than a list.
  return senden<BuchAntwort>(*this, frist, "/api/buch", std::nullopt, koerper);
}

}  // namespace quelle
