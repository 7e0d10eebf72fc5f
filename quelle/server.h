// The client of the guild site (and, through its second HTTP client, of the ClassCodex download
// server): the catalogue, the package download, the four deliveries and the six uploads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basis/fehler.h"
#include "basis/frist.h"
#include "basis/zeit.h"
#include "quelle/classcodex.h"
#include "quelle/http.h"

namespace quelle {

inline constexpr std::string_view StandardAdresse = "https://krumfelden.de/addons";
inline constexpr std::string_view StandardClassCodexAdresse = "https://dl.classcodex.gg";

// The release note of a package's current version.
struct Neuerung {
  std::string Version;
  std::string Html;  // an HTML fragment
};

// One entry of the guild's package catalogue; `Ordner` identifies it everywhere.
struct Paket {
  std::string Ordner;
  std::string Name;
  std::string Satz;
  std::string Aktuell;  // compared as exact text with the installed version
  std::int64_t Groesse = 0;
  basis::Zeitpunkt Stand{};
  std::string Laden;  // absolute address of the zip file
  std::string Seite;
  bool Pflicht = false;
  std::optional<Neuerung> Neu;
  std::vector<std::string> Spiele;  // "retail", "classic", "forever"; empty: retail only

  // Whether the package runs in the game branch `spiel` (exact text).
  bool Passt(std::string_view spiel) const;
};

// Deliveries. A raw member is the JSON text of its value exactly as the site sent it (null
// included), empty when the key was missing.
struct Lieferung {
  std::string Stand;
  std::int64_t Anzahl = 0;
  std::string Sequenzen;  // raw
  std::string Fehler;
};

struct QuenvarLieferung {
  std::int64_t Anzahl = 0;
  std::string Pakete;  // raw
  std::string Fehler;
};

struct NotizenLieferung {
  std::int64_t Anzahl = 0;
  std::string Notizen;  // raw
  std::string Fehler;
};

struct RaidLieferung {
  std::string Raids;  // raw
  bool DarfMelden = false;
  std::string Fehler;
};

// Answers to the uploads.
struct SendeAntwort {
  std::int64_t Neu = 0;
  std::int64_t Aufgefrischt = 0;
  std::int64_t Uebersprungen = 0;
  std::int64_t Unlesbar = 0;
  std::string Fehler;
};

struct MesswertAntwort {
  std::int64_t Angenommen = 0;
  std::int64_t Unlesbar = 0;
  std::string Fehler;
};

struct TalentAntwort {
  std::int64_t Uebernommen = 0;
  std::string Fehler;
};

struct BuchAntwort {
  std::string Spezialisierung;
  std::int64_t Neu = 0;
  std::int64_t Bekannt = 0;
  std::int64_t Nachgeschlagen = 0;
  std::string Fehler;
};

// The site's verdict on one raid evening.
struct AbendErgebnis {
  bool OK = false;
  std::string Schluessel;
  std::int64_t Ende = 0;
  std::int64_t Zugeordnet = 0;
  std::vector<std::string> Unbekannt;
  std::string Fehler;
};

// Made once at start-up by Neu and shared by every request task and the watcher; only the
// ClassCodex cache changes after that, under its own lock.
struct Client {
  Client(std::string adresse, std::string classCodexAdresse);

  const std::string Adresse;  // the guild site's base address
  Http http;                  // follows redirects
  const std::string ClassCodexAdresse;
  Http classCodexHttp;  // hands a redirect back as the answer
  mutable classCodexMerk classCodex;

  // Each call takes the caller's deadline and ends when it runs out or is cancelled.

  // The catalogue; a site without one (404) offers an empty list.
  basis::Ergebnis<std::vector<quelle::Paket>> Pakete(const basis::Frist& frist) const;
  // The zip file at `laden`, at most 64 MiB of it.
  basis::Ergebnis<std::string> Paket(const basis::Frist& frist, std::string_view laden) const;

  basis::Ergebnis<Lieferung> Sequenzen(const basis::Frist& frist,
                                       std::string_view schluessel) const;
  basis::Ergebnis<QuenvarLieferung> QuenvarPakete(const basis::Frist& frist,
                                                  std::string_view schluessel) const;
  basis::Ergebnis<NotizenLieferung> Notizen(const basis::Frist& frist,
                                            std::string_view schluessel) const;
  basis::Ergebnis<RaidLieferung> Raid(const basis::Frist& frist, std::string_view schluessel) const;

  basis::Ergebnis<SendeAntwort> SequenzenSenden(const basis::Frist& frist,
                                                std::string_view schluessel,
                                                const std::vector<std::string>& texte) const;
  basis::Ergebnis<SendeAntwort> NotizenSenden(const basis::Frist& frist,
                                              std::string_view schluessel,
                                              const std::vector<std::string>& texte) const;
  basis::Ergebnis<MesswertAntwort> MesswerteSenden(const basis::Frist& frist,
                                                   std::string_view schluessel,
                                                   const std::vector<std::string>& texte) const;
  basis::Ergebnis<TalentAntwort> TalenteSenden(const basis::Frist& frist,
                                               std::string_view schluessel,
                                               const std::vector<std::string>& texte) const;
  basis::Ergebnis<std::vector<AbendErgebnis>> AbendeSenden(
      const basis::Frist& frist, std::string_view schluessel,
      const std::vector<std::string>& abende) const;
  // Goes out without a key.
  basis::Ergebnis<BuchAntwort> BuchSenden(const basis::Frist& frist, std::string_view text) const;
};

// The client for the guild site at `adresse`, or at StandardAdresse when it is empty. The
// environment variable KRUMFELDEN_CLASSCODEX_ADRESSE, when set and not empty, replaces the
// ClassCodex download server's address (tests, demo). Call it before other threads use curl.
std::shared_ptr<Client> Neu(std::string_view adresse);

}  // namespace quelle
