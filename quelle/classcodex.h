// ClassCodex builds as the download server describes them, and the client's cache of them.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "basis/zeit.h"

namespace quelle {

// One guide source of a build.
struct ClassCodexQuelle {
  std::string Name;
  basis::Zeitpunkt Stand{};
};

// One file of a build, as its manifest lists it.
struct classCodexEintrag {
  std::string pfad;  // exactly as in the manifest
  std::int64_t groesse = 0;
  std::string sha256;  // lower case
};

// A checked ClassCodex build; a plain value.
struct ClassCodexBuild {
  std::string Spielversion;  // "retail", "classic" or "classic_era"
  std::string ID;
  std::int64_t Sequenz = 0;
  basis::Zeitpunkt Erschienen{};
  std::string Fassung;
  std::vector<ClassCodexQuelle> Quellen;
  std::int64_t Groesse = 0;
  std::vector<classCodexEintrag> dateien;
};

struct classCodexGemerkt {
  ClassCodexBuild build;
  std::chrono::steady_clock::time_point zeit;
};

// The builds fetched lately, per game version; `mu` is held only for the map access.
struct classCodexMerk {
  std::mutex mu;
  std::map<std::string, classCodexGemerkt> builds;
};

}  // namespace quelle
