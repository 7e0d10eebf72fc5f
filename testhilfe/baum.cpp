/*
 * Takes a snapshot of a folder tree as a map from forward-slash relative paths to file contents,
 * or to a marker for folders and other entries, so a test can compare before and after.
 */
#include "testhilfe/baum.h"

#include <fstream>
#include <iterator>

namespace testhilfe {

namespace fs = std::filesystem;

std::map<std::string, std::string> Baum(const fs::path& wurzel) {
  std::map<std::string, std::string> baum;
  std::error_code ec;
  if (!fs::exists(wurzel, ec)) return baum;
  // The loop stops quietly at the first iteration error and returns what it gathered so far.
  for (auto it = fs::recursive_directory_iterator(wurzel, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    auto u8 = it->path().lexically_relative(wurzel).generic_u8string();
    // generic_u8string yields char8_t, so its bytes are copied into a plain std::string key.
    std::string name(u8.begin(), u8.end());
    // Symlinks are tested first, so a link to a folder is marked "<Sonstiges>" rather than
    // "<Ordner>".
    if (it->is_symlink()) {
      baum[name] = "<Sonstiges>";
    } else if (it->is_directory()) {
      baum[name] = "<Ordner>";
    } else if (it->is_regular_file()) {
      std::ifstream ein(it->path(), std::ios::binary);
      baum[name].assign(std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>());
    } else {
      baum[name] = "<Sonstiges>";
    }
  }
  return baum;
}

}  // namespace testhilfe
