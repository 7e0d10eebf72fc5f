// The demo site's catalogue: sample addons read from folders on disk, their versions kept in
// memory so that a request can raise one, and each package zipped on the fly.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "basis/fehler.h"

namespace probeseite {

struct Probeaddon {
  std::string ordner, name, satz, fassung;
  std::vector<std::string> spiele;  // empty: retail only
  bool pflicht = false;
  std::string notiz;  // release note HTML; empty: one is made up from the version
  std::string stand;  // RFC 3339 time of the current version
};

// Reads "## Title:", "## Notes:", "## Version:", "## X-Spiele:" (comma-separated) and
// "## X-Pflicht:" from the table-of-contents text of the addon `ordner`.
Probeaddon tocLesen(std::string_view ordner, std::string_view toc);

// "1.2.9" gives "1.2.10"; a version without a trailing number gets ".1".
std::string hoeher(std::string_view fassung);

class Katalog {
 public:
  // Every folder below `wurzel` that holds "<folder>.toc" is one addon.
  static basis::Ergebnis<Katalog> Laden(const std::filesystem::path& wurzel);

  std::vector<Probeaddon> Liste() const;
  // The package of `ordner` as zip bytes, its table of contents carrying the current version;
  // an error for an unknown folder.
  basis::Ergebnis<std::string> Zip(std::string_view ordner) const;
  // Raises the version of `ordner`; returns the new one, or an error for an unknown folder.
  basis::Ergebnis<std::string> NeueFassung(std::string_view ordner);
  basis::Ergebnis<void> NotizSetzen(std::string_view ordner, std::string html);

  Katalog(Katalog&& anderer) noexcept;

 private:
  Katalog() = default;
  std::filesystem::path wurzel_;
  mutable std::mutex mu_;
  std::map<std::string, Probeaddon, std::less<>> addons_;
};

}  // namespace probeseite
