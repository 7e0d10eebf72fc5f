/*
 * Builds fake addon zips and a matching JSON catalogue for tests and registers both on a
 * Gildenseite. AddonZip makes the package bytes and ZipPfad maps a folder name to the path the
 * package is served from. KatalogAnbieten ties them together: for each entry it builds the zip,
 * describes it in the catalogue with its size and download address, and serves it, then publishes
 * the whole list at "/api/pakete".
 */
#include "testhilfe/katalog.h"

#include <fmt/format.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "wow/zip_eintrag.h"

namespace testhilfe {

std::string AddonZip(const std::string& ordner, const std::string& fassung, int weitere) {
  wow::ZipSchreiber schreiber;
  std::vector<std::pair<std::string, std::string>> dateien = {
      {ordner + "/" + ordner + ".toc", "## Version: " + fassung + "\n"},
      {ordner + "/Kern.lua", "-- Kern " + fassung + "\n"},
      {ordner + "/Nur" + fassung + ".lua", fassung},
  };
  for (int i = 0; i < weitere; ++i) {
    // Each extra file is 4096 'x' followed by the version, named with four digits, e.g. weitere 2
    // adds "<ordner>/Teil/0000.lua" and "<ordner>/Teil/0001.lua".
    dateien.emplace_back(fmt::format("{}/Teil/{:04}.lua", ordner, i),
                         std::string(4096, 'x') + fassung);
  }
  for (const auto& [name, inhalt] : dateien) {
    if (!wow::zipEintrag(schreiber, name, inhalt)) throw std::runtime_error("zip: " + name);
  }
  // value() unwraps the finished archive; the entries were already checked one by one above.
  return schreiber.Fertig().value();
}

std::string ZipPfad(const std::string& ordner) {
  std::string name = ordner;
  for (char& c : name) {
    // Every byte that is not a letter or digit becomes '_', so "Mein-Addon" is served at
    // "/z/Mein_Addon.zip".
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return "/z/" + name + ".zip";
}

void KatalogAnbieten(Gildenseite& seite, const std::vector<KatalogEintrag>& eintraege,
                     int weitere) {
  nlohmann::json pakete = nlohmann::json::array();
  for (const auto& e : eintraege) {
    auto zip = AddonZip(e.ordner, e.aktuell, weitere);
    // groesse is read from the zip here, before the same string is moved into the answer below, so
    // the advertised size equals the served body.
    nlohmann::json paket = {
        {"ordner", e.ordner},
        {"name", e.name.empty() ? e.ordner + " Addon" : e.name},
        {"satz", "Macht " + e.ordner + "."},
        {"aktuell", e.aktuell},
        {"groesse", zip.size()},
        {"stand", "2026-12-01T20:15:00+01:00"},
        {"laden", seite.Adresse() + ZipPfad(e.ordner)},
        {"seite", "https://gilde.example/" + e.ordner},
        {"pflicht", e.pflicht},
    };
    if (!e.spiele.empty()) paket["spiele"] = e.spiele;
    if (!e.neuHtml.empty()) paket["neu"] = {{"version", e.aktuell}, {"html", e.neuHtml}};
    pakete.push_back(std::move(paket));
    SeitenAntwort antwort;
    antwort.koerper = std::move(zip);
    antwort.art = "application/zip";
    seite.Setzen(ZipPfad(e.ordner), std::move(antwort));
  }
  seite.Setzen("/api/pakete", SeitenAntwort::Json(200, nlohmann::json{{"pakete", pakete}}.dump()));
}

}  // namespace testhilfe
