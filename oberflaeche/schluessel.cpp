// Connecting to the guild site with the player's key, and forgetting it again.
#include <fmt/format.h>

#include "oberflaeche/antwort.h"
#include "oberflaeche/app.h"
#include "quelle/server.h"

namespace oberflaeche {

namespace {

using namespace std::chrono_literals;

struct SchluesselAnfrage {
  std::string Schluessel;
  bool Loeschen = false;
};

bool JsonLesen(const basis::json::Felder& f, SchluesselAnfrage& a) {
  return f.Feld("schluessel", a.Schluessel) && f.Feld("loeschen", a.Loeschen);
}

}  // namespace

// The key is never written into an answer: the status only tells whether one is stored.
void App::schluessel(const Anfrage& anfrage, Antwort& antwort) {
  auto gelesen = anfrageLesen<SchluesselAnfrage>(anfrage, antwort);
  if (!gelesen) return;
  if (gelesen->Loeschen) {
    werteAendern([](einstellungen::Werte& w) { w.Schluessel.clear(); });
    meldungAntworten(antwort, "Der Schlüssel ist gelöscht.");
    return;
  }
  // Checked as it stands, blanks and all: the key is the site's to judge. No lock is held.
  auto geprueft = Quelle->Sequenzen(basis::Frist().Kind(30s), gelesen->Schluessel);
  if (!geprueft) {
    fehlerAntworten(antwort, geprueft.error().Text());
    return;
  }
  // A refusal in words with status 200 is a refusal all the same.
  if (!geprueft->Fehler.empty()) {
    fehlerAntworten(antwort, geprueft->Fehler);
    return;
  }
  auto geaendert =
      werteAendern([&](einstellungen::Werte& w) { w.Schluessel = gelesen->Schluessel; });
  if (!geaendert.gesichert) {
    fehlerAntworten(antwort, "Der Schlüssel gilt, ließ sich aber nicht speichern: " +
                                 geaendert.gesichert.error().Text());
    return;
  }
  meldungAntworten(
      antwort, fmt::format("Verbunden. {} Sequenz(en) liegen für dich bereit.", geprueft->Anzahl));
}

}  // namespace oberflaeche
