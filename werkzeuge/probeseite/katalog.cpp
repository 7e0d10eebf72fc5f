/*
 * Serves addons from a folder on disk as a catalogue. Laden reads each subfolder's "<name>.toc"
 * into a Probeaddon keyed by folder name, and Liste copies them out. Zip packs a folder's files on
 * demand, with its table of contents rewritten to the catalogue's current version. NeueFassung
 * raises that version and NotizSetzen attaches a release note, both without touching the files.
 * Every method after Laden locks mu_ around addons_, while wurzel_ is fixed once loaded.
 */
#include "werkzeuge/probeseite/katalog.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>

#include "basis/datei.h"
#include "wow/zip_eintrag.h"

namespace fs = std::filesystem;

namespace probeseite {

namespace {

std::string_view ohneRand(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A trailing '\r' is dropped too, so files with CRLF line ends read the same.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// UTC to the second, with a trailing Z.
std::string jetztRfc3339() {
  return fmt::format(
      "{:%Y-%m-%dT%H:%M:%SZ}",
      fmt::gmtime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())));
}

// The table of contents with its "## Version:" line set to `fassung`.
std::string tocMitFassung(std::string_view toc, std::string_view fassung) {
  std::string aus;
  bool gesetzt = false;
  while (!toc.empty()) {
    const auto ende = toc.find('\n');
    auto zeile = toc.substr(0, ende);
    // The last line needs no line feed; npos consumes the rest.
    toc.remove_prefix(ende == std::string_view::npos ? toc.size() : ende + 1);
    if (zeile.starts_with("## Version:")) {
      aus += fmt::format("## Version: {}\n", fassung);
      gesetzt = true;
    } else {
      aus += zeile;
      aus += '\n';
    }
  }
  // Every "## Version:" line is replaced; with none, one is put first. Each output line ends in a
  // line feed, e.g. "## Title: A\n## Version: 1.2" with "1.3" gives "## Title: A\n## Version:
  // 1.3\n".
  if (!gesetzt) aus = fmt::format("## Version: {}\n", fassung) + aus;
  return aus;
}

}  // namespace

Probeaddon tocLesen(std::string_view ordner, std::string_view toc) {
  Probeaddon addon;
  addon.ordner = std::string(ordner);
  // The title is the folder name until a Title line sets one.
  addon.name = addon.ordner;
  while (!toc.empty()) {
    const auto ende = toc.find('\n');
    const auto zeile = toc.substr(0, ende);
    toc.remove_prefix(ende == std::string_view::npos ? toc.size() : ende + 1);
    const auto doppelpunkt = zeile.find(':');
    if (!zeile.starts_with("##") || doppelpunkt == std::string_view::npos) continue;
    // The key is the text between "##" and the first colon, trimmed: "## Version: 1.2" gives
    // "Version" and "1.2". A repeated key keeps its last value; lines without "##" or a colon were
    // skipped above.
    const auto schluessel = ohneRand(zeile.substr(2, doppelpunkt - 2));
    const auto wert = std::string(ohneRand(zeile.substr(doppelpunkt + 1)));
    if (schluessel == "Title") addon.name = wert;
    if (schluessel == "Notes") addon.satz = wert;
    if (schluessel == "Version") addon.fassung = wert;
    // Only the exact value "ja" sets the flag.
    if (schluessel == "X-Pflicht") addon.pflicht = wert == "ja";
    if (schluessel == "X-Spiele") {
      std::string_view rest = wert;
      while (!rest.empty()) {
        const auto komma = rest.find(',');
        // Entries are trimmed and empty ones skipped, e.g. " Classic, ,Retail " gives "Classic"
        // and "Retail".
        if (auto spiel = ohneRand(rest.substr(0, komma)); !spiel.empty()) {
          addon.spiele.emplace_back(spiel);
        }
        rest.remove_prefix(komma == std::string_view::npos ? rest.size() : komma + 1);
      }
    }
  }
  return addon;
}

std::string hoeher(std::string_view fassung) {
  auto anfang = fassung.size();
  while (anfang > 0 && fassung[anfang - 1] >= '0' && fassung[anfang - 1] <= '9') --anfang;
  // Only trailing digits count: "1.2.9" becomes "1.2.10" and "v12" becomes "v13". With no trailing
  // digits, or more than nine so stol cannot overflow, ".1" is appended, e.g. "1.2b" gives
  // "1.2b.1".
  if (anfang == fassung.size() || fassung.size() - anfang > 9) {
    return std::string(fassung) + ".1";
  }
  const auto zahl = std::stol(std::string(fassung.substr(anfang)));
  return std::string(fassung.substr(0, anfang)) + std::to_string(zahl + 1);
}

// mu_ is not moved; the new object gets its own, and no lock is taken on anderer, so it must not
// be in use by another thread meanwhile.
Katalog::Katalog(Katalog&& anderer) noexcept
    : wurzel_(std::move(anderer.wurzel_)), addons_(std::move(anderer.addons_)) {}

basis::Ergebnis<Katalog> Katalog::Laden(const fs::path& wurzel) {
  Katalog katalog;
  katalog.wurzel_ = wurzel;
  std::error_code fehler;
  for (fs::directory_iterator it(wurzel, fehler), ende; !fehler && it != ende;
       it.increment(fehler)) {
    const auto ordner = basis::Utf8(it->path().filename());
    auto toc = basis::DateiLesen(it->path() / (ordner + ".toc"));
    // Entries without a readable "<name>.toc", such as plain files, are skipped.
    if (!toc) continue;
    auto addon = tocLesen(ordner, *toc);
    // stand starts as the load time.
    addon.stand = jetztRfc3339();
    katalog.addons_.emplace(ordner, std::move(addon));
  }
  // An error while iterating discards everything read so far.
  if (fehler) return std::unexpected(basis::SystemFehler("open", wurzel, fehler));
  return katalog;
}

std::vector<Probeaddon> Katalog::Liste() const {
  std::lock_guard sperre(mu_);
  std::vector<Probeaddon> aus;
  for (const auto& [_, addon] : addons_) aus.push_back(addon);
  return aus;
}

basis::Ergebnis<std::string> Katalog::Zip(std::string_view ordner) const {
  std::string fassung;
  {
    std::lock_guard sperre(mu_);
    auto treffer = addons_.find(ordner);
    if (treffer == addons_.end()) return basis::Fehlschlag("kein solches Addon");
    fassung = treffer->second.fassung;
  }
  const auto quelle = wurzel_ / basis::PfadAusUtf8(ordner);
  wow::ZipSchreiber schreiber;
  std::error_code fehler;
  std::vector<fs::path> dateien;
  for (fs::recursive_directory_iterator it(quelle, fehler), ende; !fehler && it != ende;
       it.increment(fehler)) {
    if (it->is_regular_file()) dateien.push_back(it->path());
  }
  if (fehler) return std::unexpected(basis::SystemFehler("open", quelle, fehler));
  // Sorted paths make the entry order, and so the zip bytes, repeatable.
  std::sort(dateien.begin(), dateien.end());
  for (const auto& datei : dateien) {
    auto inhalt = basis::DateiLesen(datei);
    if (!inhalt) return std::unexpected(inhalt.error());
    const auto name = std::string(ordner) + "/" + basis::Utf8(datei.lexically_relative(quelle));
    // Any file named "<ordner>.toc", at whatever depth, gets the current version; the other files
    // go in unchanged.
    if (datei.filename() == basis::PfadAusUtf8(std::string(ordner) + ".toc")) {
      *inhalt = tocMitFassung(*inhalt, fassung);
    }
    if (auto eingetragen = wow::zipEintrag(schreiber, name, *inhalt); !eingetragen) {
      return std::unexpected(eingetragen.error());
    }
  }
  return schreiber.Fertig();
}

basis::Ergebnis<std::string> Katalog::NeueFassung(std::string_view ordner) {
  std::lock_guard sperre(mu_);
  auto treffer = addons_.find(ordner);
  if (treffer == addons_.end()) return basis::Fehlschlag("kein solches Addon");
  // E.g. "1.4" becomes "1.5", and stand moves to now so the catalogue shows the change.
  treffer->second.fassung = hoeher(treffer->second.fassung);
  treffer->second.stand = jetztRfc3339();
  return treffer->second.fassung;
}

basis::Ergebnis<void> Katalog::NotizSetzen(std::string_view ordner, std::string html) {
  std::lock_guard sperre(mu_);
  auto treffer = addons_.find(ordner);
  if (treffer == addons_.end()) return basis::Fehlschlag("kein solches Addon");
  treffer->second.notiz = std::move(html);
  return {};
}

}  // namespace probeseite
