/*
 * Unpacks one top folder of a zip archive held in memory into a folder below basis, optionally
 * under a new name. It stops at the first entry that would leave that folder, is a link or special
 * file, or exceeds kGroessteDatei. entpackenAus walks the entries, artVon classifies each,
 * ordnerAnlegen creates folders and dateiAuspacken writes files through one shared buffer.
 * unterhalb is the lexical containment check used here and by DatenLoeschen. On failure, files
 * already written stay, and EinspielenPaket removes the .neu folder.
 */
#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "basis/datei.h"
#include "wow/addon.h"
#include "wow/zip_fehler.h"

namespace wow {

namespace fs = std::filesystem;

namespace {

struct ArchivSchliessen {
  void operator()(zip_t* archiv) const { zip_discard(archiv); }
};
struct EintragSchliessen {
  void operator()(zip_file_t* eintrag) const { zip_fclose(eintrag); }
};
using Archiv = std::unique_ptr<zip_t, ArchivSchliessen>;
using Eintrag = std::unique_ptr<zip_file_t, EintragSchliessen>;

enum class Art { Datei, Ordner, Verknuepfung, Sonderdatei };

// What an entry is: its name says folder by a trailing slash, its attributes say the rest in
// the form of the system that packed it.
Art artVon(zip_t* archiv, zip_uint64_t index, bool nameIstOrdner) {
  // If reading the attributes fails, attribute stays 0, so only the trailing slash decides.
  zip_uint8_t system = 0;
  zip_uint32_t attribute = 0;
  if (zip_file_get_external_attributes(archiv, index, 0, &system, &attribute) == 0 &&
      (system == ZIP_OPSYS_UNIX || system == ZIP_OPSYS_MACINTOSH)) {
    // The upper 16 bits of a Unix entry's attributes hold st_mode, and masking with 0170000 keeps
    // the file type. Example: 0x81A40000 gives 0100644, a regular file; 0 means no type was
    // stored.
    switch ((attribute >> 16) & 0170000) {
      case 0120000:
        return Art::Verknuepfung;
      case 0040000:
        return Art::Ordner;
      case 0100000:
      case 0:
        break;
      default:
        return Art::Sonderdatei;
    }
  } else if (system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS ||
             system == ZIP_OPSYS_VFAT) {
    // 0x10 is the DOS directory attribute.
    if ((attribute & 0x10) != 0) return Art::Ordner;
  }
  return nameIstOrdner ? Art::Ordner : Art::Datei;
}

basis::Ergebnis<void> dateiAuspacken(zip_t* archiv, zip_uint64_t index, const std::string& name,
                                     const fs::path& ziel, std::vector<char>& puffer) {
  auto zuGross = [&] {
    return basis::Fehlschlag(fmt::format("die Datei {} im Paket ist größer als 64 MiB", name));
  };
  zip_stat_t stat;
  zip_stat_init(&stat);
  // A declared size over the limit is refused before anything is written. A missing or failed stat
  // leaves the decision to the read loop.
  if (zip_stat_index(archiv, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0 &&
      stat.size > kGroessteDatei) {
    return zuGross();
  }
  Eintrag eintrag(zip_fopen_index(archiv, index, 0));
  if (!eintrag) {
    return basis::Fehlschlag(fmt::format("{} ließ sich nicht auspacken: {}", name,
                                         zipFehlerText(zip_get_error(archiv))));
  }
  std::ofstream aus(ziel, std::ios::binary | std::ios::trunc);
  if (!aus)
    return std::unexpected(basis::SystemFehler("open", ziel, {errno, std::generic_category()}));
  // The declared size may lie; count what really comes out.
  std::uint64_t geschrieben = 0;
  for (;;) {
    auto n = zip_fread(eintrag.get(), puffer.data(), puffer.size());
    if (n < 0) {
      return basis::Fehlschlag(fmt::format("{} ließ sich nicht auspacken: {}", name,
                                           zipFehlerText(zip_file_get_error(eintrag.get()))));
    }
    if (n == 0) break;
    geschrieben += std::uint64_t(n);
    // The check comes before the write, so no more than the limit ever reaches disk.
    if (geschrieben > kGroessteDatei) return zuGross();
    aus.write(puffer.data(), n);
  }
  // close flushes the stream, so a write error surfaces here.
  aus.close();
  if (!aus)
    return std::unexpected(
        basis::SystemFehler("write", ziel, std::make_error_code(std::errc::io_error)));
  std::error_code egal;
  fs::permissions(ziel, fs::perms(0644), egal);
  return {};
}

}  // namespace

basis::Ergebnis<void> ordnerAnlegen(const fs::path& pfad) {
  std::error_code ec;
  // An empty path or an existing folder counts as success. Parents are created first, and the
  // root, whose parent is itself, ends the recursion.
  if (pfad.empty() || fs::is_directory(pfad, ec)) return {};
  if (auto eltern = pfad.parent_path(); eltern != pfad) {
    if (auto angelegt = ordnerAnlegen(eltern); !angelegt) return angelegt;
  }
  // An existing file of that name makes create_directory fail, which is reported as mkdir.
  fs::create_directory(pfad, ec);
  if (ec) return std::unexpected(basis::SystemFehler("mkdir", pfad, ec));
  fs::permissions(pfad, fs::perms(0755), ec);
  return {};
}

// A lexical check that pfad lies at or below ordner, without touching the disk. Example: ordner
// /a/b and pfad /a/b/../c give the relative path ../c, so false; pfad /a/b itself gives ".", so
// true.
bool unterhalb(const fs::path& ordner, const fs::path& pfad) {
  // On Windows "/a" is neither absolute nor relative to "a": lexically_relative then does not
  // refuse it by itself, so a differing root is checked first.
  if (ordner.root_name() != pfad.root_name() ||
      ordner.has_root_directory() != pfad.has_root_directory()) {
    return false;
  }
  auto relativ = pfad.lexically_normal().lexically_relative(ordner.lexically_normal());
  if (relativ.empty()) return false;
  return *relativ.begin() != "..";
}

basis::Ergebnis<void> entpackenAus(std::string_view zip, const fs::path& basis,
                                   std::string_view top, std::string_view neuerTop) {
  auto nichtOffen = [](const std::string& grund) {
    return basis::Fehlschlag("das Paket ließ sich nicht öffnen: " + grund);
  };
  // libzip takes an empty buffer for an empty archive; for us it is no package at all.
  if (zip.empty()) return nichtOffen("es ist leer");
  zip_error_t fehler;
  zip_error_init(&fehler);
  // With freep 0, libzip does not own the bytes, which stay valid only during this call.
  zip_source_t* quelle = zip_source_buffer_create(zip.data(), zip.size(), 0, &fehler);
  Archiv archiv(quelle ? zip_open_from_source(quelle, ZIP_RDONLY, &fehler) : nullptr);
  if (!archiv) {
    // A source whose archive failed to open is still ours to free.
    if (quelle) zip_source_free(quelle);
    auto grund = zipFehlerText(&fehler);
    zip_error_fini(&fehler);
    return nichtOffen(grund);
  }
  zip_error_fini(&fehler);

  std::string neu(neuerTop.empty() ? top : neuerTop);
  const fs::path neuerOrdner = (basis / basis::PfadAusUtf8(neu)).lexically_normal();
  // One 256 KiB buffer is reused for every file.
  std::vector<char> puffer(256 * 1024);
  // Holds the last parent created, so ordnerAnlegen runs only when the folder changes.
  fs::path letzterOrdner;
  zip_int64_t anzahl = zip_get_num_entries(archiv.get(), 0);
  for (zip_int64_t i = 0; i < anzahl; ++i) {
    auto index = zip_uint64_t(i);
    const char* roh = zip_get_name(archiv.get(), index, ZIP_FL_ENC_GUESS);
    if (roh == nullptr) {
      return basis::Fehlschlag("das Paket ist beschädigt: " +
                               zipFehlerText(zip_get_error(archiv.get())));
    }
    const std::string name = roh;
    std::string pfad = name;
    std::replace(pfad.begin(), pfad.end(), '\\', '/');
    auto schnitt = pfad.find('/');
    // The first component must equal top exactly, case included, and other entries are skipped.
    // Example: with top DIDODa, DIDODa/Data/Werte.lua gives rest Data/Werte.lua, while didoda/x is
    // skipped.
    if (pfad.substr(0, schnitt) != top) continue;
    std::string rest = schnitt == std::string::npos ? "" : pfad.substr(schnitt + 1);
    bool nameIstOrdner = pfad.ends_with('/');
    // A colon would name a drive or an alternate data stream on Windows; no addon file has one.
    auto ziel = (basis / basis::PfadAusUtf8(neu + "/" + rest)).lexically_normal();
    // A trailing slash leaves no filename, so the folder itself is the target. For the top folder
    // entry that equals neuerOrdner, which unterhalb accepts.
    if (!ziel.has_filename()) ziel = ziel.parent_path();
    if (rest.find(':') != std::string::npos || !unterhalb(neuerOrdner, ziel)) {
      return basis::Fehlschlag(
          fmt::format("das Paket enthält einen Pfad außerhalb des Zielordners: {}", name));
    }
    switch (artVon(archiv.get(), index, nameIstOrdner)) {
      case Art::Verknuepfung:
        return basis::Fehlschlag(fmt::format("das Paket enthält eine Verknüpfung: {}", name));
      case Art::Sonderdatei:
        return basis::Fehlschlag(fmt::format(
            "das Paket enthält einen Eintrag, der weder Datei noch Ordner ist: {}", name));
      case Art::Ordner:
        if (auto angelegt = ordnerAnlegen(ziel); !angelegt) return angelegt;
        break;
      case Art::Datei:
        if (ziel.parent_path() != letzterOrdner) {
          if (auto angelegt = ordnerAnlegen(ziel.parent_path()); !angelegt) return angelegt;
          letzterOrdner = ziel.parent_path();
        }
        if (auto ok = dateiAuspacken(archiv.get(), index, name, ziel, puffer); !ok) return ok;
        break;
    }
  }
  return {};
}

}  // namespace wow
