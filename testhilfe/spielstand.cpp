/*
 * Gives a test one retail branch in its own temporary folder and writes files below it by paths
 * relative to the branch.
 */
#include "testhilfe/spielstand.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "basis/datei.h"

namespace testhilfe {

// ordner_ is declared before installation_, so the temporary folder exists when this body runs.
Spielstand::Spielstand() {
  auto wurzel = ordner_.Pfad() / "World of Warcraft" / "_retail_";
  std::filesystem::create_directories(wurzel / "Interface" / "AddOns");
  installation_.Wurzel = basis::Utf8(wurzel);
  installation_.AddOns = basis::Utf8(wurzel / "Interface" / "AddOns");
  installation_.Woher = "selbst gewählt";
}

std::filesystem::path Spielstand::Pfad(std::string_view relativ) const {
  // lexically_normal tidies the joined path, e.g. "Interface/AddOns/../WTF" becomes
  // "<Wurzel>/Interface/WTF".
  return (basis::PfadAusUtf8(installation_.Wurzel) / basis::PfadAusUtf8(relativ))
      .lexically_normal();
}

std::filesystem::path Spielstand::Ablegen(std::string_view relativ, std::string_view inhalt) const {
  auto pfad = Pfad(relativ);
  std::filesystem::create_directories(pfad.parent_path());
  std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
  aus.write(inhalt.data(), std::streamsize(inhalt.size()));
  // Earlier content is truncated; a failed open or write shows up as a failed flush and throws.
  if (!aus.flush()) {
    throw std::runtime_error("Testdatei ließ sich nicht schreiben: " + basis::Utf8(pfad));
  }
  return pfad;
}

void Spielstand::Gespeichert(std::string_view konto, std::string_view addon,
                             std::string_view inhalt) const {
  // E.g. konto "KONTO" and addon "DIDODa" give "WTF/Account/KONTO/SavedVariables/DIDODa.lua".
  Ablegen("WTF/Account/" + std::string(konto) + "/SavedVariables/" + std::string(addon) + ".lua",
          inhalt);
}

}  // namespace testhilfe
