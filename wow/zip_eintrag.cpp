#include "wow/zip_eintrag.h"

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>

#include "wow/zip_fehler.h"

namespace wow {

ZipSchreiber::ZipSchreiber() {
  zip_error_t fehler;
  zip_error_init(&fehler);
  puffer_ = zip_source_buffer_create(nullptr, 0, 0, &fehler);
  if (puffer_ != nullptr) {
    // The buffer outlives the archive: after zip_close it holds the finished bytes.
    zip_source_keep(puffer_);
    archiv_ = zip_open_from_source(puffer_, ZIP_TRUNCATE, &fehler);
  }
  if (archiv_ == nullptr) einrichtfehler_ = zipFehlerText(&fehler);
  zip_error_fini(&fehler);
}

ZipSchreiber::~ZipSchreiber() {
  if (archiv_ != nullptr) zip_discard(archiv_);
  if (puffer_ != nullptr) zip_source_free(puffer_);
}

basis::Ergebnis<std::string> ZipSchreiber::Fertig() {
  if (archiv_ == nullptr) {
    return basis::Fehlschlag("das Archiv ist nicht offen: " + einrichtfehler_);
  }
  einrichtfehler_ = "es ist schon geschlossen";
  if (zip_close(archiv_) != 0) {
    auto text = zipFehlerText(zip_get_error(archiv_));
    zip_discard(archiv_);
    archiv_ = nullptr;
    return basis::Fehlschlag("das Archiv ließ sich nicht schreiben: " + text);
  }
  archiv_ = nullptr;
  // An archive without entries leaves no bytes at all.
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(puffer_, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || stat.size == 0) {
    return std::string();
  }
  std::string bytes(stat.size, '\0');
  if (zip_source_open(puffer_) != 0) {
    return basis::Fehlschlag("das Archiv ließ sich nicht lesen: " +
                             zipFehlerText(zip_source_error(puffer_)));
  }
  auto gelesen = zip_source_read(puffer_, bytes.data(), bytes.size());
  zip_source_close(puffer_);
  if (gelesen < 0 || std::uint64_t(gelesen) != bytes.size()) {
    return basis::Fehlschlag("das Archiv ließ sich nicht lesen: " +
                             zipFehlerText(zip_source_error(puffer_)));
  }
  return bytes;
}

basis::Ergebnis<void> zipEintrag(ZipSchreiber& schreiber, std::string_view name,
                                 std::string_view bytes) {
  zip_t* archiv = schreiber.Archiv();
  if (archiv == nullptr) {
    return basis::Fehlschlag("das Archiv ist nicht offen: " + schreiber.Einrichtfehler());
  }
  auto scheitern = [&]() {
    return basis::Fehlschlag(fmt::format("{} ließ sich nicht ins Archiv legen: {}", name,
                                         zipFehlerText(zip_get_error(archiv))));
  };
  // libzip reads the bytes only when the archive is closed; it gets a copy it frees itself.
  void* kopie = nullptr;
  if (!bytes.empty()) {
    kopie = std::malloc(bytes.size());
    if (kopie == nullptr) {
      return basis::Fehlschlag(fmt::format("{}: zu wenig Speicher", name));
    }
    std::memcpy(kopie, bytes.data(), bytes.size());
  }
  zip_source_t* quelle = zip_source_buffer(archiv, kopie, bytes.size(), 1);
  if (quelle == nullptr) {
    std::free(kopie);
    return scheitern();
  }
  std::string name_(name);
  zip_int64_t index = zip_file_add(archiv, name_.c_str(), quelle, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(quelle);
    return scheitern();
  }
  auto nummer = zip_uint64_t(index);
  // libzip always stores a time, and takes the zero date as 30 November 1979; the earliest
  // date the format has (1 January 1980, 00:00) is the nearest to none.
  constexpr zip_uint16_t kDosZeit = 0, kDosDatum = (0 << 9) | (1 << 5) | 1;
  if (zip_set_file_compression(archiv, nummer, ZIP_CM_DEFLATE, 0) != 0 ||
      zip_file_set_dostime(archiv, nummer, kDosZeit, kDosDatum, 0) != 0) {
    return scheitern();
  }
  return {};
}

}  // namespace wow
