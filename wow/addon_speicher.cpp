/*
 * Stores delivered texts into two fixed addon folders under AddOns through inAddonAblegen, each
 * refusing with its own "nicht installiert" message. The Quenvar one also creates the Data
 * subfolder inside the addon.
 */
#include "wow/addon_speicher.h"

#include <fmt/format.h>

#include "basis/datei.h"
#include "wow/ablegen.h"

namespace wow {

basis::Ergebnis<void> Installation::LibrarySchreiben(std::string_view text) const {
  return inAddonAblegen(basis::PfadAusUtf8(AddOns) / "DIDODa", "Library.lua", text,
                        fmt::format("das Addon ist in {} nicht installiert", AddOns));
}

basis::Ergebnis<void> Installation::QuenvarPaketeSchreiben(std::string_view text) const {
  return inAddonAblegen(basis::PfadAusUtf8(AddOns) / "Quenvar",
                        std::filesystem::path("Data") / "App.lua", text,
                        fmt::format("Quenvar ist in {} nicht installiert", AddOns));
}

}  // namespace wow
