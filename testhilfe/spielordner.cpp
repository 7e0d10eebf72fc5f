/*
 * Lays out game folder trees and addon table-of-contents files on disk for tests.
 */
#include "testhilfe/spielordner.h"

#include <gtest/gtest.h>

#include <string>

#include "basis/datei.h"

namespace testhilfe {

std::filesystem::path SpielAnlegen(const std::filesystem::path& spiel,
                                   std::initializer_list<std::string_view> zweige) {
  // With an empty list the AddOns folder goes directly below `spiel`, giving a layout without
  // branch folders.
  if (zweige.size() == 0) std::filesystem::create_directories(spiel / "Interface" / "AddOns");
  for (auto zweig : zweige) {
    std::filesystem::create_directories(spiel / std::string(zweig) / "Interface" / "AddOns");
  }
  return spiel;
}

wow::Installation GetippteInstallation(const std::filesystem::path& spiel, std::string_view zweig) {
  const auto wurzel = spiel / std::string(zweig);
  // Only builds the description; nothing is created on disk.
  return {basis::Utf8(wurzel), basis::Utf8(wurzel / "Interface" / "AddOns"), "selbst gewählt"};
}

void TocSchreiben(const std::filesystem::path& toc, const std::string& fassung) {
  std::filesystem::create_directories(toc.parent_path());
  // ASSERT_TRUE in a void function fails the test and returns from this helper only; the caller
  // keeps running. 0644 is octal: owner reads and writes, others read.
  ASSERT_TRUE(
      basis::DateiErsetzen(toc, "## Version: " + fassung + "\n", std::filesystem::perms(0644)));
}

}  // namespace testhilfe
