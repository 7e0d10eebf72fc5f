// libFuzzer: any bytes as the saved variables of DIDODa and ROVuruvo, read from disk by every
// reader (the cutting itself is fuzzed in memory, and much faster, by schnitt_fuzz).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "wow/messwerte.h"
#include "wow/sequenzen.h"
#include "wow/talente.h"
#include "wow/zauberbuch.h"

namespace {

// __builtin_trap crashes even in builds without assert, so libFuzzer records the input.
void pruefen(bool bedingung) {
  if (!bedingung) __builtin_trap();
}

// Each Text a reader returns must occur verbatim in the input, and no two may be equal.
template <class T>
void eindeutig(const std::vector<T>& liste, std::string_view text) {
  for (std::size_t i = 0; i < liste.size(); ++i) {
    pruefen(text.find(liste[i].Text) != std::string_view::npos);
    for (std::size_t j = 0; j < i; ++j) pruefen(liste[j].Text != liste[i].Text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  std::string_view text(reinterpret_cast<const char*>(daten), groesse);

  // One game folder per process, removed when the process ends.
  static const struct Spiel {
    // The process id in the name keeps parallel fuzzing processes out of each other's folders.
    // Because the object is static, the folder is made once and removed at exit.
    std::filesystem::path ordner = std::filesystem::temp_directory_path() /
                                   ("krumfelden-lesen-fuzz-" + std::to_string(::getpid()));
    Spiel() { std::filesystem::create_directories(ordner); }
    ~Spiel() {
      std::error_code egal;
      std::filesystem::remove_all(ordner, egal);
    }
  } spiel;
  const auto wurzel = spiel.ordner / "_retail_";
  std::filesystem::create_directories(wurzel / "WTF" / "Account" / "KONTO" / "SavedVariables");
  auto ablage = wurzel / "WTF" / "Account" / "KONTO" / "SavedVariables";
  for (const char* datei : {"DIDODa.lua", "ROVuruvo.lua"}) {
    // trunc keeps a shorter input from leaving bytes of the previous run behind.
    std::ofstream(ablage / datei, std::ios::binary | std::ios::trunc)
        .write(text.data(), std::streamsize(text.size()));
  }
  // Both files hold the same bytes, so every reader sees this input.
  wow::Installation inst{wurzel.string(), (wurzel / "Interface" / "AddOns").string(), "fuzz"};
  eindeutig(inst.Sequenzen(), text);
  eindeutig(inst.Messwerte(), text);
  eindeutig(inst.texteAus("talente"), text);
  eindeutig(inst.Zauberbuecher(), text);
  for (const auto& liste : {inst.Notizen(), inst.Abende()}) {
    // Notizen and Abende must be strictly ascending, which means sorted and free of duplicates.
    // Each entry must also appear in the input.
    for (std::size_t i = 1; i < liste.size(); ++i) pruefen(liste[i - 1] < liste[i]);
    for (const auto& eintrag : liste) pruefen(text.find(eintrag) != std::string_view::npos);
  }
  return 0;
}
