/*
 * Sets the page's sync switches and the watcher from JSON bodies whose fields are all optional,
 * applies only the named fields to the shared settings and saves them. Every change goes through
 * werteAendern, which changes and copies the settings under mu and saves that copy while holding
 * sichernMu_, so saves run one at a time and in the order of the changes.
 */
#include "oberflaeche/schalter.h"

#include "oberflaeche/antwort.h"
#include "oberflaeche/app.h"

namespace oberflaeche {

namespace {

struct MitgebenAnfrage {
  std::optional<bool> Messwerte, Talente, Zauberbuch, Quenvar, Notizen, Raid;
};

// The && chain stops at the first field of the wrong type, so the whole read fails and nothing is
// applied; the tests show that a null value counts as absent.
bool JsonLesen(const basis::json::Felder& f, MitgebenAnfrage& a) {
  return f.Feld("messwerte", a.Messwerte) && f.Feld("talente", a.Talente) &&
         f.Feld("zauberbuch", a.Zauberbuch) && f.Feld("quenvar", a.Quenvar) &&
         f.Feld("notizen", a.Notizen) && f.Feld("raid", a.Raid);
}

struct WacheAnfrage {
  std::optional<bool> An;
  std::optional<std::int64_t> Minuten;
};

bool JsonLesen(const basis::json::Felder& f, WacheAnfrage& a) {
  return f.Feld("an", a.An) && f.Feld("minuten", a.Minuten);
}

// A switch the body names becomes an explicit true or false; the others stay as they are.
void uebernehmen(std::optional<bool>& setting, const std::optional<bool>& gesendet) {
  if (gesendet) setting = *gesendet;
}

}  // namespace

basis::json::Karte mitgebenAnsicht(const einstellungen::Werte& werte) {
  return {
      {"messwerte", werte.Messwerte.value_or(true)},   {"talente", werte.Talente.value_or(true)},
      {"zauberbuch", werte.Zauberbuch.value_or(true)}, {"quenvar", werte.Quenvar.value_or(true)},
      {"notizen", werte.Notizen.value_or(true)},       {"raid", werte.Raid.value_or(true)}};
}

// sichernMu_ is taken before mu and held across the save, so two concurrent changes cannot write
// their snapshots in the reverse order of their changes, and the file ends as memory does.
App::Geaendert App::werteAendern(const std::function<void(einstellungen::Werte&)>& aendern) {
  std::lock_guard sichern(sichernMu_);
  einstellungen::Werte kopie;
  {
    std::lock_guard sperre(mu);
    aendern(werte);
    kopie = werte;
  }
  // Saved outside mu, so readers of the settings are not held up while the file is written.
  auto gesichert = einstellungen::Sichern(kopie);
  return {std::move(kopie), std::move(gesichert)};
}

void App::mitgebenSchalten(const Anfrage& anfrage, Antwort& antwort) {
  auto gelesen = anfrageLesen<MitgebenAnfrage>(anfrage, antwort);
  if (!gelesen) return;
  // Saved even when the body changed nothing; a failed save leaves the change in memory.
  auto geaendert = werteAendern([&](einstellungen::Werte& w) {
    uebernehmen(w.Messwerte, gelesen->Messwerte);
    uebernehmen(w.Talente, gelesen->Talente);
    uebernehmen(w.Zauberbuch, gelesen->Zauberbuch);
    uebernehmen(w.Quenvar, gelesen->Quenvar);
    uebernehmen(w.Notizen, gelesen->Notizen);
    uebernehmen(w.Raid, gelesen->Raid);
  });
  // Answers from the snapshot taken under the lock, so the page sees exactly what was saved.
  antworten(antwort, {{"mitgeben", mitgebenAnsicht(geaendert.werte)}});
}

void App::wacheSchalten(const Anfrage& anfrage, Antwort& antwort) {
  auto gelesen = anfrageLesen<WacheAnfrage>(anfrage, antwort);
  if (!gelesen) return;
  {
    // Held across switching the watcher and saving the switch, so concurrent on and off requests
    // leave the running watcher and the saved setting in agreement.
    std::lock_guard schalten(wacheSchaltenMu_);
    if (gelesen->An) {
      if (*gelesen->An) {
        wache->Starten();
      } else {
        wache->Anhalten();
      }
    }
    werteAendern([&](einstellungen::Werte& w) {
      if (gelesen->An) w.SelbstAktualisieren = *gelesen->An;
      if (gelesen->Minuten) w.WachMinuten = wachMinuten(*gelesen->Minuten);
    });
    // Umstellen runs only after the new minutes are stored in the settings.
    if (gelesen->Minuten) wache->Umstellen();
  }
  antworten(antwort, {{"wache", alsJson(wache->Stand())}});
}

}  // namespace oberflaeche
