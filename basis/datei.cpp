#include "basis/datei.h"

#include <fstream>

namespace basis {

std::filesystem::path PfadAusUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8(const std::filesystem::path& pfad) {
  auto u8 = pfad.u8string();
  return std::string(u8.begin(), u8.end());
}

Ergebnis<std::string> DateiLesen(const std::filesystem::path& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  if (!ein) {
    return std::unexpected(
        SystemFehler("open", pfad, std::error_code(errno, std::generic_category())));
  }
  // Read in large blocks: through stream iterators a package of some 30 MB took most of a
  // second and twice its size in memory.
  std::string inhalt;
  std::error_code ec;
  auto groesse = std::filesystem::file_size(pfad, ec);
  if (!ec && groesse > 0) {
    inhalt.resize(groesse);
    ein.read(inhalt.data(), std::streamsize(groesse));
    inhalt.resize(std::size_t(ein.gcount()));
  }
  // Whatever the size did not tell: a file that grew meanwhile, or one without a known size.
  char puffer[64 * 1024];
  while (ein.read(puffer, sizeof puffer) || ein.gcount() > 0) {
    inhalt.append(puffer, std::size_t(ein.gcount()));
  }
  if (ein.bad()) {
    return std::unexpected(SystemFehler("read", pfad, std::make_error_code(std::errc::io_error)));
  }
  return inhalt;
}

Ergebnis<void> DateiErsetzen(const std::filesystem::path& ziel, std::string_view inhalt,
                             std::filesystem::perms rechte) {
  auto neu = ziel;
  neu += ".neu";
  if (auto geschrieben = NeuSchreiben(neu, inhalt, rechte); !geschrieben) return geschrieben;
  if (auto umbenannt = Umbenennen(neu, ziel); !umbenannt) {
    std::error_code egal;
    std::filesystem::remove(neu, egal);
    return umbenannt;
  }
  return {};
}

}  // namespace basis
