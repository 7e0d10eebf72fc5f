// A guild catalogue and its zip packages for tests, served by the fake guild site.
#pragma once

#include <string>
#include <vector>

#include "testhilfe/gildenseite.h"

namespace testhilfe {

struct KatalogEintrag {
  std::string ordner{};
  std::string aktuell{};
  bool pflicht = false;
  std::vector<std::string> spiele{};  // empty: the key is left out
  std::string name{};                 // empty: "<ordner> Addon"
  std::string neuHtml{};              // not empty: a release note of `aktuell`
};

// A zip of the addon `ordner` in version `fassung`: its table-of-contents file, a shared file
// and one file of that version alone, plus `weitere` files of that version, so a mix of two
// versions, or of two runs, shows on disk.
std::string AddonZip(const std::string& ordner, const std::string& fassung, int weitere = 0);

// Sets "/api/pakete" to a catalogue of `eintraege` and, for each, "/z/<ordner>.zip" to its
// package in version `aktuell` (with `weitere` files). Download addresses point at `seite`.
void KatalogAnbieten(Gildenseite& seite, const std::vector<KatalogEintrag>& eintraege,
                     int weitere = 0);

// The path an entry's package is served from.
std::string ZipPfad(const std::string& ordner);

}  // namespace testhilfe
