// The package list of a large guild: "/api/pakete" with a catalogue of 200 packages, all 200
// installed, against a plain GET of the page "/" from the same server in the same run. Both go
// through a kept-alive connection; the list includes its catalogue fetch from a local fake
// guild site.
//
//   krumfelden-bench-paketliste [runden]
#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "basis/datei.h"
#include "oberflaeche/app.h"
#include "testhilfe/gildenseite.h"
#include "testhilfe/katalog.h"
#include "testhilfe/ordner.h"
#include "wow/addon.h"

namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;

constexpr int kPakete = 200;

// The median time of one request to `pfad`, in microseconds.
double median(httplib::Client& client, const std::string& pfad, int runden) {
  std::vector<double> zeiten;
  for (int i = 0; i < runden; ++i) {
    auto anfang = Uhr::now();
    auto antwort = client.Get(pfad);
    auto dauer = std::chrono::duration<double, std::micro>(Uhr::now() - anfang).count();
    if (!antwort || antwort->status != 200) {
      fmt::print(stderr, "{}: keine Antwort\n", pfad);
      std::exit(2);
    }
    if (pfad != "/" && antwort->body.find("\"fehler\"") != std::string::npos) {
      fmt::print(stderr, "{}: {}\n", pfad, antwort->body.substr(0, 200));
      std::exit(2);
    }
    zeiten.push_back(dauer);
  }
  std::ranges::nth_element(zeiten, zeiten.begin() + runden / 2);
  return zeiten[runden / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runden = argc > 1 ? std::max(3, std::atoi(argv[1])) : 200;

  testhilfe::Ordner ordner;
  auto addOns = ordner.Pfad() / "_retail_" / "Interface" / "AddOns";
  std::vector<testhilfe::KatalogEintrag> katalog;
  for (int i = 0; i < kPakete; ++i) {
    auto name = fmt::format("Gilde{:03}", i);
    katalog.push_back({.ordner = name, .aktuell = "2.0", .spiele = {"retail", "classic"}});
    auto toc = addOns / name / (name + ".toc");
    fs::create_directories(toc.parent_path());
    std::string kopf = fmt::format("## Interface: 110005\n## Title: {}\n## Notes: {}\n", name,
                                   std::string(300, 'n'));
    if (!basis::DateiErsetzen(toc, kopf + "## Version: 1.9\n", fs::perms(0644))) return 2;
  }
  testhilfe::Gildenseite seite;
  testhilfe::KatalogAnbieten(seite, katalog);

  oberflaeche::App app("0.22.1", quelle::Neu(seite.Adresse()), {});
  app.installationen = std::vector<wow::Installation>{
      {basis::Utf8(ordner.Pfad() / "_retail_"), basis::Utf8(addOns), "selbst gewählt"}};
  auto adresse = app.Starten();
  if (!adresse) return 2;
  httplib::Client client(*adresse);

  median(client, "/api/pakete?installation=0", 5);  // warm up both sides
  median(client, "/", 5);
  double liste = median(client, "/api/pakete?installation=0", runden);
  double seitenAbruf = median(client, "/", runden);
  // Its parts: the catalogue fetch alone, and reading the 200 installed versions alone.
  std::vector<double> holen, lesen;
  auto installation = app.installationen->front();
  for (int i = 0; i < runden; ++i) {
    auto anfang = Uhr::now();
    if (!app.Quelle->Pakete(basis::Frist())) return 2;
    auto mitte = Uhr::now();
    for (const auto& eintrag : katalog) (void)installation.LesenPaket(eintrag.ordner);
    auto ende = Uhr::now();
    holen.push_back(std::chrono::duration<double, std::micro>(mitte - anfang).count());
    lesen.push_back(std::chrono::duration<double, std::micro>(ende - mitte).count());
  }
  std::ranges::sort(holen);
  std::ranges::sort(lesen);
  fmt::print("Paketliste, {} Pakete, alle installiert, Median aus {} Runden:\n", kPakete, runden);
  fmt::print("  /api/pakete  {:9.0f} µs\n", liste);
  fmt::print("  GET /        {:9.0f} µs\n", seitenAbruf);
  fmt::print("    davon Katalog holen {:9.0f} µs, 200 Fassungen lesen {:9.0f} µs\n",
             holen[holen.size() / 2], lesen[lesen.size() / 2]);
  fmt::print("  Verhältnis   {:9.2f}x (Ziel: höchstens 10x)\n", liste / seitenAbruf);
}
