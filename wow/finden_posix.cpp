// Discovery on Linux: the game runs under Wine, so the registry, the launcher's database and the
// usual folders are looked up inside every Wine prefix, and their Windows paths mapped to ours.
#include "basis/datei.h"
#include "wow/finden_intern.h"
#include "wow/pfad.h"
#include "wow/wine.h"

namespace wow {

namespace {

// A missing or unreadable file becomes empty text, which the registry and product.db parsers treat
// as holding nothing.
std::string lesenOderLeer(const std::filesystem::path& datei) {
  auto inhalt = basis::DateiLesen(datei);
  return inhalt ? std::move(*inhalt) : std::string();
}

void anhaengenImPraefix(std::vector<std::string>& aus, const std::filesystem::path& praefix,
                        std::string_view windowsPfad) {
  // A Windows path that does not map into the prefix is dropped.
  if (auto pfad = wineLinuxPfad(praefix, windowsPfad)) aus.push_back(basis::Utf8(*pfad));
}

}  // namespace

PfadStil eigenerStil() {
  return PfadStil::Posix;
}

std::vector<std::string> ausRegistry() {
  std::vector<std::string> aus;
  for (const auto& praefix : winePraefixe()) {
    // Both registry files are read once per prefix. HKEY_LOCAL_MACHINE sources use system.reg and
    // HKEY_CURRENT_USER ones use user.reg. Results come prefix by prefix, each prefix in
    // registryQuellen order.
    const auto maschine = lesenOderLeer(praefix / "system.reg");
    const auto benutzer = lesenOderLeer(praefix / "user.reg");
    for (const auto& quelle : registryQuellen) {
      const auto& datei = quelle.wurzel == RegistryWurzel::Maschine ? maschine : benutzer;
      auto wert = wineRegistryWert(datei, quelle.schluessel, "InstallPath");
      // Missing values are skipped, and so are empty ones, for which registryOrdner would give no
      // folder anyway.
      if (!wert || wert->empty()) continue;
      anhaengenImPraefix(aus, praefix, registryOrdner(*wert));
    }
  }
  return aus;
}

std::vector<std::string> ausBattleNet() {
  std::vector<std::string> aus;
  for (const auto& praefix : winePraefixe()) {
    // Without a mapping for the launcher database path, this prefix contributes nothing.
    auto datei = wineLinuxPfad(praefix, "C:\\ProgramData\\Battle.net\\Agent\\product.db");
    if (!datei) continue;
    for (const auto& ordner : produktDbOrdner(lesenOderLeer(*datei))) {
      anhaengenImPraefix(aus, praefix, ordner);
    }
  }
  return aus;
}

std::vector<std::string> ueblicheOrdner() {
  std::vector<std::string> aus;
  for (const auto& praefix : winePraefixe()) {
    // Every usual folder is tried in every prefix, and only those that map are kept.
    for (auto ordner : ueblicheWindowsOrdner) anhaengenImPraefix(aus, praefix, ordner);
  }
  return aus;
}

}  // namespace wow
