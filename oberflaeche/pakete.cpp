// The package endpoints: the guild's packages for one installation, installing or updating one,
// and removing one.
#include <fmt/format.h>

#include <chrono>

#include "oberflaeche/antwort.h"
#include "oberflaeche/app.h"
#include "wow/addon.h"

namespace oberflaeche {

namespace {

using namespace std::chrono_literals;
using basis::json::Karte;

constexpr auto kListenFrist = 30s;
constexpr auto kEinspielFrist = 300s;

struct PaketAnfrage {
  std::int64_t installation = 0;
  std::string ordner;
};

bool JsonLesen(const basis::json::Felder& f, PaketAnfrage& a) {
  return f.Feld("installation", a.installation) && f.Feld("ordner", a.ordner);
}

// The installation at a position of the list as the page last saw it; nothing outside it.
std::optional<wow::Installation> installationAn(App& app, std::int64_t stelle) {
  std::scoped_lock sperre(app.mu);
  if (!app.installationen || stelle < 0 ||
      stelle >= static_cast<std::int64_t>(app.installationen->size())) {
    return std::nullopt;
  }
  return (*app.installationen)[static_cast<std::size_t>(stelle)];
}

// What is installed of `ordner`. The folder name comes from the guild site, so one that is not
// a plain folder name is never looked up on disk: it counts as not installed.
wow::PaketStand stand(const wow::Installation& installation, const std::string& ordner) {
  if (!wow::pruefeAddonOrdner(ordner)) return {};
  return installation.LesenPaket(ordner);
}

Karte paketEintrag(const quelle::Paket& paket, const einstellungen::Werte& werte,
                   const std::optional<wow::Installation>& installation) {
  Karte eintrag = {
      {"ordner", paket.Ordner},
      {"name", paket.Name},
      {"satz", paket.Satz},
      {"aktuell", paket.Aktuell},
      {"groesse", paket.Groesse},
      {"pflicht", paket.Pflicht},
      {"seite", paket.Seite},
      {"neu", nullptr},
      {"entfernt", werte.IstEntfernt(paket.Ordner)},
  };
  if (paket.Neu) eintrag["neu"] = {{"version", paket.Neu->Version}, {"html", paket.Neu->Html}};
  if (installation) {
    auto vorhanden = stand(*installation, paket.Ordner);
    eintrag["installiert"] = vorhanden.installiert;
    eintrag["fassung"] = vorhanden.fassung;
  }
  return eintrag;
}

}  // namespace

void App::pakete(const Anfrage& anfrage, Antwort& antwort) {
  auto installation = installationAn(*this, installationsParameter(anfrage));
  einstellungen::Werte kopie;
  {
    std::scoped_lock sperre(mu);
    kopie = werte;
  }
  auto katalog = Quelle->Pakete(basis::Frist().Kind(kListenFrist));
  if (!katalog) {
    antworten(antwort, Karte{{"fehler", katalog.error().Text()}, {"pakete", Karte::array()}});
    return;
  }
  angebotMerken(*katalog);
  Karte liste = Karte::array();
  for (const auto& paket : *katalog) {
    if (installation && !paket.Passt(installation->Spiel())) continue;
    liste.push_back(paketEintrag(paket, kopie, installation));
  }
  antworten(antwort, Karte{{"pakete", std::move(liste)}});
}

void App::einspielen(const Anfrage& anfrage, Antwort& antwort) {
  auto gelesen = anfrageLesen<PaketAnfrage>(anfrage, antwort);
  if (!gelesen) return;
  auto installation = installationAn(*this, gelesen->installation);
  if (!installation) return fehlerAntworten(antwort, "Diese Installation gibt es nicht.");
  auto frist = basis::Frist().Kind(kEinspielFrist);
  // FIXME: "ClassCodex" goes to the ClassCodex install by hand, which does not exist yet; until
  // then it is looked up in the catalogue like any other folder.
  auto katalog = Quelle->Pakete(frist);
  if (!katalog) return fehlerAntworten(antwort, katalog.error().Text());
  angebotMerken(*katalog);
  auto paket = std::ranges::find(*katalog, gelesen->ordner, &quelle::Paket::Ordner);
  if (paket == katalog->end()) {
    return fehlerAntworten(antwort, "Dieses Addon bietet die Seite nicht an.");
  }
  if (!paket->Passt(installation->Spiel())) {
    return fehlerAntworten(antwort, paket->Name + " läuft in diesem Spiel nicht.");
  }
  // The name becomes a path below AddOns: refuse it before anything is downloaded or read.
  if (auto geprueft = wow::pruefeAddonOrdner(paket->Ordner); !geprueft) {
    return fehlerAntworten(antwort, geprueft.error().Text());
  }
  auto zip = Quelle->Paket(frist, paket->Laden);
  if (!zip) return fehlerAntworten(antwort, zip.error().Text());
  auto vorher = installation->LesenPaket(paket->Ordner);
  if (auto eingespielt = installation->EinspielenPaket(paket->Ordner, *zip); !eingespielt) {
    return fehlerAntworten(antwort, eingespielt.error().Text());
  }
  auto nachher = installation->LesenPaket(paket->Ordner);
  eingespieltMerken(*installation, paket->Ordner);
  std::string satz = vorher.installiert && vorher.fassung != nachher.fassung
                         ? fmt::format("{} von {} auf {} aktualisiert.", paket->Name,
                                       vorher.fassung, nachher.fassung)
                         : fmt::format("{} {} ist eingespielt.", paket->Name, nachher.fassung);
  meldungAntworten(antwort, satz + " Wenn WoW läuft, tippe /reload.");
}

void App::entfernen(const Anfrage& anfrage, Antwort& antwort) {
  auto gelesen = anfrageLesen<PaketAnfrage>(anfrage, antwort);
  if (!gelesen) return;
  const std::string& ordner = gelesen->ordner;
  auto angebotenAls = [&]() -> std::optional<std::string> {
    std::scoped_lock sperre(mu);
    auto treffer = angebot.find(ordner);
    if (treffer == angebot.end()) return std::nullopt;
    return treffer->second;
  };
  auto name = ordner == "ClassCodex" ? std::optional<std::string>("ClassCodex") : angebotenAls();
  auto installation = installationAn(*this, gelesen->installation);
  if (!installation) return fehlerAntworten(antwort, "Diese Installation gibt es nicht.");
  if (!name) {
    // Not offered in this run so far: perhaps the list was never opened. A site that cannot be
    // asked leaves the folder unknown.
    if (auto katalog = Quelle->Pakete(basis::Frist().Kind(kListenFrist))) {
      angebotMerken(*katalog);
      name = angebotenAls();
    }
  }
  if (!name) {
    return fehlerAntworten(
        antwort, "Dieses Addon bietet die Seite nicht an; entfernt wird nur, was von ihr kam.");
  }
  if (auto entfernt = installation->EntfernenPaket(ordner); !entfernt) {
    return fehlerAntworten(antwort, entfernt.error().Text());
  }
  werteAendern([&](einstellungen::Werte& w) { w.Entfernen(ordner); });
  meldungAntworten(antwort, fmt::format("{} ist aus {} entfernt. Was im Spielstand liegt, bleibt. "
                                        "Von selbst kommt es nicht zurück; einspielen geht "
                                        "jederzeit wieder. Wenn WoW läuft, tippe /reload.",
                                        *name, installation->AddOns));
}

}  // namespace oberflaeche
