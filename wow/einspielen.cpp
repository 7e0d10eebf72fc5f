#include <fmt/format.h>

#include "basis/datei.h"
#include "wow/addon.h"

namespace wow {

namespace fs = std::filesystem;

namespace {

// Files the program delivers into addon folders itself; an update must not lose them.
struct Lieferung {
  std::string_view addon;
  std::string_view datei;
  std::string_view marke;  // text the old file must hold; empty: it must only not be empty
};
constexpr Lieferung kLieferungen[] = {
    {"DIDODa", "Library.lua", ""},
    {"Quenvar", "Data/App.lua", ""},
    {"ROVuruvo", "Data/Notizen.lua", "ROVuruvoNotizenLieferung = {"},
    {"ROVuruvo", "Data/Raid.lua", "ROVuruvoRaidLieferung = {"},
};

// Copies the delivered files of the old version into the new one, over the package's own.
// Failures are ignored: the next sync delivers them again.
void lieferungenMitnehmen(std::string_view ordner, const AddonWege& wege) {
  for (const auto& lieferung : kLieferungen) {
    if (lieferung.addon != ordner) continue;
    auto relativ = basis::PfadAusUtf8(lieferung.datei);
    auto alt = basis::DateiLesen(wege.ziel / relativ);
    if (!alt || alt->empty()) continue;
    if (!lieferung.marke.empty() && alt->find(lieferung.marke) == std::string::npos) continue;
    auto neu = wege.neu / relativ;
    if (!ordnerAnlegen(neu.parent_path())) continue;
    (void)basis::NeuSchreiben(neu, *alt, fs::perms(0644));
  }
}

void testSchritt(std::string_view schritt) {
  if (auto haken = testSchrittHaken.load()) haken(schritt);
}

// Parks the old version, moves the new one in, and puts the old one back when that fails.
basis::Ergebnis<void> tauschen(const AddonWege& wege) {
  std::error_code ec;
  bool geparkt = fs::is_directory(wege.ziel, ec);
  if (geparkt) {
    if (auto ok = basis::Umbenennen(wege.ziel, wege.alt); !ok) {
      fs::remove_all(wege.neu, ec);
      return basis::Fehlschlag("die bisherige Fassung ließ sich nicht beiseite legen: ",
                               ok.error());
    }
    testSchritt("geparkt");
  }
  if (auto ok = basis::Umbenennen(wege.neu, wege.ziel); !ok) {
    if (geparkt) (void)basis::Umbenennen(wege.alt, wege.ziel);
    fs::remove_all(wege.neu, ec);
    return basis::Fehlschlag("die neue Fassung ließ sich nicht einsetzen: ", ok.error());
  }
  testSchritt("eingesetzt");
  fs::remove_all(wege.alt, ec);
  return {};
}

}  // namespace

AddonWege addonWege(const fs::path& addOns, std::string_view ordner) {
  AddonWege wege;
  wege.ziel = addOns / basis::PfadAusUtf8(ordner);
  wege.neu = fs::path(wege.ziel) += ".neu";
  wege.alt = fs::path(wege.ziel) += ".alt";
  return wege;
}

basis::Ergebnis<void> liegengebliebeneFassungZurueckholen(const AddonWege& wege) {
  std::error_code ec;
  if (!fs::is_directory(wege.alt, ec) || fs::exists(fs::symlink_status(wege.ziel, ec))) return {};
  if (auto ok = basis::Umbenennen(wege.alt, wege.ziel); !ok) {
    return basis::Fehlschlag(
        "die bei einem abgebrochenen Einspielen beiseite gelegte Fassung ließ sich nicht "
        "zurückholen: ",
        ok.error());
  }
  return {};
}

basis::Ergebnis<void> Installation::EinspielenPaket(std::string_view ordner,
                                                    std::string_view zip) const {
  if (auto ok = pruefeAddonOrdner(ordner); !ok) return ok;
  std::scoped_lock sperre(addOnsSperre(AddOns));
  auto addOns = basis::PfadAusUtf8(AddOns);
  auto wege = addonWege(addOns, ordner);
  if (auto ok = liegengebliebeneFassungZurueckholen(wege); !ok) return ok;
  std::error_code ec;
  fs::remove_all(wege.neu, ec);
  fs::remove_all(wege.alt, ec);

  if (auto ok = entpackenAus(zip, addOns, ordner, std::string(ordner) + ".neu"); !ok) {
    fs::remove_all(wege.neu, ec);
    return ok;
  }
  if (!fs::is_directory(wege.neu, ec)) {
    fs::remove_all(wege.neu, ec);
    return basis::Fehlschlag(fmt::format("im Paket steckt kein Ordner namens {}", ordner));
  }
  lieferungenMitnehmen(ordner, wege);
  testSchritt("entpackt");
  return tauschen(wege);
}

}  // namespace wow
