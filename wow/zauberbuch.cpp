/*
 * Turns the filed spellbook texts into Zauberbuch records, keeping the order texteAus gives and
 * dropping the hero. It also reports what the account folder holds: Konten lists its sub-folders
 * except SavedVariables in any letter case, and HatGespeicherteDaten says whether any account has
 * a non-empty DIDODa.lua.
 */
#include "wow/zauberbuch.h"

#include <algorithm>
#include <system_error>

#include "basis/datei.h"
#include "wow/spielstand.h"
#include "wow/talente.h"

namespace wow {

namespace {

bool istSavedVariables(std::string_view name) {
  constexpr std::string_view vorbild = "savedvariables";
  // The two-range std::equal also demands equal length; only name's upper-case letters are
  // lowered, since the model is already lower case.
  return std::equal(name.begin(), name.end(), vorbild.begin(), vorbild.end(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
  });
}

}  // namespace

std::vector<Zauberbuch> Installation::Zauberbuecher() const {
  std::vector<Zauberbuch> buecher;
  for (auto& t : texteAus("spellbooks")) {
    buecher.push_back(
        {std::move(t.Text), std::move(t.Konto), std::move(t.Klasse), t.Spec, t.Zeichen});
  }
  return buecher;
}

std::vector<std::string> Installation::Konten() const {
  auto namen = unterordner(kontenOrdner());
  std::erase_if(namen, istSavedVariables);
  return namen;
}

bool Installation::HatGespeicherteDaten() const {
  auto ordner = kontenOrdner();
  for (const auto& name : unterordner(ordner)) {
    std::error_code ec;
    auto datei = ordner / basis::PfadAusUtf8(name) / "SavedVariables" / "DIDODa.lua";
    auto groesse = std::filesystem::file_size(datei, ec);
    if (!ec && groesse > 0) return true;
  }
  return false;
}

}  // namespace wow
