// A game branch in a temporary folder, for tests of saved data and delivered files.
#pragma once

#include <filesystem>
#include <string_view>

#include "testhilfe/ordner.h"
#include "wow/finden.h"

namespace testhilfe {

class Spielstand {
 public:
  // "<temp>/World of Warcraft/_retail_" with an empty "Interface/AddOns"; no WTF folder yet.
  Spielstand();
  const wow::Installation& Installation() const { return installation_; }
  // The path of `relativ` (forward slashes) below the branch folder.
  std::filesystem::path Pfad(std::string_view relativ) const;
  // Writes `inhalt` to `relativ` below the branch folder, creating the folders on the way.
  std::filesystem::path Ablegen(std::string_view relativ, std::string_view inhalt) const;
  // Writes the account-wide saved variables of `addon` ("DIDODa") for `konto`.
  void Gespeichert(std::string_view konto, std::string_view addon, std::string_view inhalt) const;

 private:
  Ordner ordner_;
  wow::Installation installation_;
};

}  // namespace testhilfe
