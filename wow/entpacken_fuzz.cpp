// libFuzzer target: any bytes as a package. Unpacking may fail, but must never crash, never
// write outside the new top folder and never write a file over 64 MiB.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "wow/addon.h"

namespace fs = std::filesystem;

namespace {

const fs::path& spielwiese() {
  static const fs::path pfad = [] {
    auto p = fs::temp_directory_path() /
             ("krumfelden-entpacken-fuzz-" + std::to_string(std::uintmax_t(::getpid())));
    fs::remove_all(p);
    fs::create_directories(p);
    std::atexit([] {
      std::error_code egal;
      fs::remove_all(spielwiese(), egal);
    });
    return p;
  }();
  return pfad;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const auto& basis = spielwiese();
  std::string_view zip(reinterpret_cast<const char*>(daten), groesse);
  (void)wow::entpackenAus(zip, basis, "DIDODa", "DIDODa.neu");
  for (const auto& eintrag : fs::recursive_directory_iterator(basis)) {
    auto relativ = eintrag.path().lexically_relative(basis);
    if (*relativ.begin() != "DIDODa.neu") std::abort();
    if (eintrag.is_symlink()) std::abort();
    if (eintrag.is_regular_file() && eintrag.file_size() > wow::kGroessteDatei) std::abort();
  }
  fs::remove_all(basis / "DIDODa.neu");
  return 0;
}
