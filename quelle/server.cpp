/*
 * Decodes catalogue entries and performs the catalogue and package download calls. Neu builds the
 * shared Client with two HTTP clients: the guild one follows redirects, and the ClassCodex one
 * hands them back. Both calls ask for the body only at status 200 and judge the status before any
 * abort, so an error page never counts as an unreadable answer.
 */
#include "quelle/server.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "quelle/regeln.h"

namespace quelle {

bool JsonLesen(const basis::json::Felder& f, Neuerung& n) {
  return f.Feld("version", n.Version) && f.Feld("html", n.Html);
}

// Every field must read, or the whole entry fails, and with it the catalogue.
bool JsonLesen(const basis::json::Felder& f, Paket& p) {
  return f.Feld("ordner", p.Ordner) && f.Feld("name", p.Name) && f.Feld("satz", p.Satz) &&
         f.Feld("aktuell", p.Aktuell) && f.Feld("groesse", p.Groesse) && f.Feld("stand", p.Stand) &&
         f.Feld("laden", p.Laden) && f.Feld("seite", p.Seite) && f.Feld("pflicht", p.Pflicht) &&
         f.Feld("neu", p.Neu) && f.Feld("spiele", p.Spiele);
}

namespace {

struct Katalog {
  std::vector<quelle::Paket> pakete;
};

bool JsonLesen(const basis::json::Felder& f, Katalog& k) {
  return f.Feld("pakete", k.pakete);
}

// The catalogue is capped at 1 MiB and a package at 64 MiB; a package body under 100 bytes is
// refused.
constexpr std::size_t KatalogGrenze = MiB;
constexpr std::size_t PaketGrenze = 64 * MiB;
constexpr std::size_t KleinstesPaket = 100;

std::string classCodexAdresse() {
  const char* umgebung = std::getenv("KRUMFELDEN_CLASSCODEX_ADRESSE");
  // An empty variable counts as unset.
  if (umgebung && *umgebung) return umgebung;
  return std::string(StandardClassCodexAdresse);
}

}  // namespace

bool Paket::Passt(std::string_view spiel) const {
  // An empty list means retail only: Passt("classic") is false for it.
  if (Spiele.empty()) return spiel == "retail";
  return std::find(Spiele.begin(), Spiele.end(), spiel) != Spiele.end();
}

Client::Client(std::string adresse, std::string classCodexAdresse)
    : Adresse(std::move(adresse)),
      http(Umleitungen::Folgen),
      ClassCodexAdresse(std::move(classCodexAdresse)),
      classCodexHttp(Umleitungen::Zurueckgeben) {}

std::shared_ptr<Client> Neu(std::string_view adresse) {
  return std::make_shared<Client>(
      adresse.empty() ? std::string(StandardAdresse) : std::string(adresse), classCodexAdresse());
}

basis::Ergebnis<std::vector<quelle::Paket>> Client::Pakete(const basis::Frist& frist) const {
  // The catalogue request goes out without a key.
  auto anfrage = gildenAnfrage("GET", Adresse, "/api/pakete", std::nullopt, KatalogGrenze);
  anfrage.lesen = KoerperLesen::NurBei200;
  auto antwort = http.Senden(frist, anfrage);
  if (!antwort) return std::unexpected(ausfallFehler(antwort.error(), NichtErreichbar));
  // A missing catalogue is checked first and gives an empty list, not an error.
  if (antwort->status == 404) return std::vector<quelle::Paket>{};
  if (antwort->status != 200) return std::unexpected(antworteteMit(antwort->status));
  if (antwort->abbruch) return basis::Fehlschlag(NichtLesbar, *antwort->abbruch);
  auto katalog = basis::json::LesenAls<Katalog>(antwort->koerper);
  if (!katalog) return basis::Fehlschlag(NichtLesbar, katalog.error());
  return std::move(katalog->pakete);
}

basis::Ergebnis<std::string> Client::Paket(const basis::Frist& frist,
                                           std::string_view laden) const {
  Anfrage anfrage;
  // `laden` is used as it is, not joined to Adresse.
  anfrage.adresse = laden;
  anfrage.grenze = PaketGrenze;
  anfrage.lesen = KoerperLesen::NurBei200;
  auto antwort = http.Senden(frist, anfrage);
  if (!antwort) {
    return std::unexpected(ausfallFehler(antwort.error(), "das Paket ließ sich nicht laden: "));
  }
  if (antwort->status != 200) return std::unexpected(antworteteMit(antwort->status));
  // The abort reason goes back without the unreadable prefix that Pakete adds.
  if (antwort->abbruch) return std::unexpected(*antwort->abbruch);
  // For example, a 99-byte body fails with "(99 Bytes)".
  if (antwort->koerper.size() < KleinstesPaket) {
    return basis::Fehlschlag(
        fmt::format("das Paket ist zu klein, um echt zu sein ({} Bytes)", antwort->koerper.size()));
  }
  return std::move(antwort->koerper);
}

}  // namespace quelle
