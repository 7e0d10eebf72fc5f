/*
 * Writes files delivered to addons, and resets them, one writer per file at a time. A process-wide
 * table maps each file to its own mutex. lieferungAblegen and lieferungLeeren both hold that mutex
 * around their write. inAddonAblegen first checks the addon folder and creates any subfolders,
 * then goes through lieferungAblegen.
 */
#include "wow/ablegen.h"

#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "basis/datei.h"
#include "wow/addon.h"

namespace wow {

namespace {

constexpr auto dateiRechte = std::filesystem::perms(0644);

// The key is the absolute, lexically normalised path, so "x/../a.lua" and "a.lua" from the same
// working directory share a lock. If absolute() fails, the path as given is normalised instead.
// Entries are never erased, so the returned reference stays valid.
std::mutex& sperreFuer(const std::filesystem::path& datei) {
  static std::mutex tabelleSperre;
  static std::map<std::string, std::mutex> sperren;  // a handful of files, never shrinks
  std::lock_guard<std::mutex> halten(tabelleSperre);
  std::error_code ec;
  auto absolut = std::filesystem::absolute(datei, ec);
  return sperren[basis::Utf8((ec ? datei : absolut).lexically_normal())];
}

}  // namespace

basis::Ergebnis<void> lieferungAblegen(const std::filesystem::path& ziel, std::string_view text) {
  std::lock_guard<std::mutex> halten(sperreFuer(ziel));
  return basis::DateiErsetzen(ziel, text, dateiRechte);
}

basis::Ergebnis<void> inAddonAblegen(const std::filesystem::path& addon,
                                     const std::filesystem::path& datei, std::string_view text,
                                     std::string nichtInstalliert) {
  std::error_code ec;
  if (!std::filesystem::is_directory(addon, ec))
    return basis::Fehlschlag(std::move(nichtInstalliert));
  auto ziel = addon / datei;
  // A parent equal to the addon means `datei` is a plain file name. For "Data/App.lua" the Data
  // folder is created first.
  if (ziel.parent_path() != addon) {
    if (auto angelegt = ordnerAnlegen(ziel.parent_path()); !angelegt) return angelegt;
  }
  return lieferungAblegen(ziel, text);
}

basis::Ergebnis<bool> lieferungLeeren(const std::filesystem::path& datei, std::string_view marke,
                                      std::string_view leer) {
  std::lock_guard<std::mutex> halten(sperreFuer(datei));
  auto inhalt = basis::DateiLesen(datei);
  // An unreadable file, or one without the mark, counts as "not overwritten", and nothing is
  // written.
  if (!inhalt || inhalt->find(marke) == std::string::npos) return false;
  if (auto geschrieben = basis::NeuSchreiben(datei, leer, dateiRechte); !geschrieben) {
    return std::unexpected(geschrieben.error());
  }
  return true;
}

}  // namespace wow
