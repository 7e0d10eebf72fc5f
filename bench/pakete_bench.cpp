// Installing a large package over an older version, against `unzip -q` of the same zip into an
// empty folder, in the same run: wall time (median of several rounds) and peak memory.
//
//   krumfelden-bench-pakete [runden]
//
// The install runs in a child process (this program again, "einspielen ZIP ADDONS ORDNER
// BERICHT"),
// so its peak memory is its own and both sides pay for starting a process.
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "basis/datei.h"
#include "wow/addon.h"
#include "wow/zip_eintrag.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;

constexpr int kDateien = 2000;
constexpr std::size_t kGesamt = 64u << 20;

// 2,000 files, 64 MiB in all: part noise, part Lua-like text, so the zip comes out at about
// 28 MB as real addon data with embedded media would.
std::string paketBauen(const std::string& fassung, std::uint64_t saat) {
  std::mt19937_64 zufall(saat);
  wow::ZipSchreiber schreiber;
  std::string inhalt;
  const std::size_t jeDatei = kGesamt / kDateien;
  for (int i = 0; i < kDateien; ++i) {
    inhalt.clear();
    std::size_t rauschen = jeDatei * 26 / 100;
    while (inhalt.size() < rauschen) {
      auto wert = zufall();
      inhalt.append(reinterpret_cast<const char*>(&wert), sizeof wert);
    }
    while (inhalt.size() < jeDatei) {
      inhalt += fmt::format("Werte[{}] = {{ name = \"Zauber{}\", stufe = {} }}\n", zufall() % 5000,
                            zufall() % 900, zufall() % 80);
    }
    inhalt.resize(jeDatei);
    auto name = fmt::format("DIDODa/Daten/{:02}/Teil{:04}.lua", i % 40, i);
    if (!wow::zipEintrag(schreiber, name, inhalt)) std::exit(2);
  }
  if (!wow::zipEintrag(schreiber, "DIDODa/DIDODa.toc", "## Version: " + fassung + "\n")) {
    std::exit(2);
  }
  auto bytes = schreiber.Fertig();
  if (!bytes) std::exit(2);
  return *bytes;
}

struct Lauf {
  double sekunden;
};

Lauf starten(const std::vector<std::string>& argumente) {
  std::vector<char*> argv;
  for (const auto& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto anfang = Uhr::now();
  pid_t kind;
  if (posix_spawnp(&kind, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "%s ließ sich nicht starten\n", argv[0]);
    std::exit(2);
  }
  int status = 0;
  waitpid(kind, &status, 0);
  double sekunden = std::chrono::duration<double>(Uhr::now() - anfang).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ist gescheitert\n", argv[0]);
    std::exit(2);
  }
  return {sekunden};
}

double median(std::vector<double> werte) {
  std::sort(werte.begin(), werte.end());
  return werte[werte.size() / 2];
}

Uhr::time_point gStart;
std::string gSchritte;
void schrittMerken(std::string_view schritt) {
  gSchritte += fmt::format(" {} {:.3f}", schritt,
                           std::chrono::duration<double>(Uhr::now() - gStart).count());
}

// The child: one install, then its own peak memory (VmHWM, which exec resets, unlike the
// rusage maximum that a spawned child inherits from its parent) and when each step ended.
int einspielen(const char* zip, const char* addOns, const char* ordner, const char* bericht) {
  gStart = Uhr::now();
  auto bytes = basis::DateiLesen(zip);
  if (!bytes) return 1;
  schrittMerken("gelesen");
  wow::testSchrittHaken = schrittMerken;
  wow::Installation installation{"", addOns, "bench"};
  auto ok = installation.EinspielenPaket(ordner, *bytes);
  if (!ok) std::fprintf(stderr, "%s\n", ok.error().Text().c_str());
  schrittMerken("fertig");
  auto status = basis::DateiLesen("/proc/self/status").value_or("");
  auto stelle = status.find("VmHWM:");
  long spitze = stelle == std::string::npos ? 0 : std::atol(status.c_str() + stelle + 6);
  (void)basis::NeuSchreiben(bericht, fmt::format("{}{}", spitze, gSchritte), fs::perms(0644));
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string_view(argv[1]) == "einspielen") {
    return einspielen(argv[2], argv[3], argv[4], argv[5]);
  }
  int runden = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  auto wurzel = fs::temp_directory_path() / fmt::format("krumfelden-bench-{}", getpid());
  fs::create_directories(wurzel);
  auto addOns = wurzel / "AddOns";
  auto leer = wurzel / "leer";
  auto zip = wurzel / "neu.zip";
  auto bericht = wurzel / "bericht.txt";

  std::printf("Pakete bauen (%d Dateien, %zu MiB) ...\n", kDateien, kGesamt >> 20);
  auto alt = paketBauen("1", 1);
  auto neu = paketBauen("2", 2);
  if (!basis::NeuSchreiben(zip, neu, fs::perms(0644))) return 2;
  wow::Installation installation{"", basis::Utf8(addOns), "bench"};

  std::vector<double> wir, entpacker;
  long spitze = 0;
  for (int runde = 0; runde < runden; ++runde) {
    if (!installation.EinspielenPaket("DIDODa", alt)) return 2;
    auto lauf = starten({"/proc/self/exe", "einspielen", zip.string(), addOns.string(), "DIDODa",
                         bericht.string()});
    wir.push_back(lauf.sekunden);
    auto zeilen = basis::DateiLesen(bericht).value_or("0");
    spitze = std::max(spitze, std::atol(zeilen.c_str()));
    std::printf("  Runde %d: %.3f s, Schritte:%s\n", runde + 1, lauf.sekunden,
                zeilen.substr(zeilen.find(' ')).c_str());
    if (installation.LesenPaket("DIDODa").fassung != "2") return 2;

    fs::remove_all(leer);
    fs::create_directories(leer);
    entpacker.push_back(starten({"unzip", "-q", zip.string(), "-d", leer.string()}).sekunden);
  }
  fs::remove_all(wurzel);

  double zipMiB = double(neu.size()) / (1 << 20);
  double spitzeMiB = double(spitze) / 1024;
  std::printf("Zip: %.1f MiB, %d Runden\n", zipMiB, runden);
  std::printf("Einspielen über die alte Fassung: %.3f s (Median)\n", median(wir));
  std::printf("unzip -q in einen leeren Ordner:  %.3f s (Median)\n", median(entpacker));
  std::printf("Verhältnis Zeit: %.2f (Ziel höchstens 1,30)\n", median(wir) / median(entpacker));
  std::printf("Spitzenspeicher: %.1f MiB = Zip + %.1f MiB (Ziel höchstens Zip + 32 MiB)\n",
              spitzeMiB, spitzeMiB - zipMiB);
  return 0;
}
