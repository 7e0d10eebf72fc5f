// Addon packages in an AddOns folder: which version is installed, installing or updating one
// from the bytes of a zip package in one swap, and removing one. The three operations are
// methods of `Installation` (finden.h); what they share lives here.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "basis/fehler.h"
#include "wow/finden.h"

namespace wow {

// What `Installation::LesenPaket` finds for one addon folder.
struct PaketStand {
  bool installiert = false;      // the table-of-contents file can be opened
  std::string fassung;           // its "## Version:", empty when absent or not installed
  std::filesystem::path ordner;  // AddOns + the addon's folder name
};

// Refuses with "%q ist kein Addon-Ordner" a name that is not one plain folder name: empty,
// beginning with ".", or holding a separator, a drive colon or a NUL. Install and removal both
// check with it, before anything on disk is touched, since the name comes from outside.
basis::Ergebnis<void> pruefeAddonOrdner(std::string_view ordner);

// Unpacks the entries of `zip` under the top folder `top` (exact case; backslashes count as
// separators) into `basis`, renaming the top folder to `neuerTop` on the way (unless empty).
// Refuses entries that would land outside that folder, links and other special entries, and
// files over 64 MiB. Files written before an error stay; the caller removes the folder.
basis::Ergebnis<void> entpackenAus(std::string_view zip, const std::filesystem::path& basis,
                                   std::string_view top, std::string_view neuerTop);

// Whether `pfad` lies inside `ordner` or is `ordner` itself, decided lexically.
bool unterhalb(const std::filesystem::path& ordner, const std::filesystem::path& pfad);

// Creates `pfad` and its missing parents with permissions 0755.
basis::Ergebnis<void> ordnerAnlegen(const std::filesystem::path& pfad);

// The addon folder and its two siblings of an install: the new version is built in ".neu",
// the old one parked in ".alt".
struct AddonWege {
  std::filesystem::path ziel, neu, alt;
};
AddonWege addonWege(const std::filesystem::path& addOns, std::string_view ordner);

// An install cut off between parking the old version and moving the new one in (a crash, a
// killed process, a power cut) leaves the addon only under ".alt". This moves it back, so the
// old version is never lost; with the addon folder present it does nothing. Call under the
// folder's lock.
basis::Ergebnis<void> liegengebliebeneFassungZurueckholen(const AddonWege& wege);

// The lock that keeps installs and removals in one AddOns folder from interleaving (a page
// action and a watcher look). One per folder for the life of the process.
std::mutex& addOnsSperre(std::string_view addOns);

// Largest file a package may hold.
inline constexpr std::uint64_t kGroessteDatei = 64ull << 20;

// Test-only: when set, the installer calls it with the name of each step it has finished
// ("entpackt", "geparkt", "eingesetzt"), so a test can stop the process or break the next step
// there. Never set outside tests.
inline std::atomic<void (*)(std::string_view schritt)> testSchrittHaken{nullptr};

}  // namespace wow
