// Writing a zip archive into memory, one entry at a time.
#pragma once

#include <zip.h>

#include <string>
#include <string_view>

#include "basis/fehler.h"

namespace wow {

// A zip archive being built in memory. Entries are added with `zipEintrag`; `Fertig` closes
// the archive and hands back its bytes. Without `Fertig` everything is thrown away.
class ZipSchreiber {
 public:
  ZipSchreiber();
  ~ZipSchreiber();
  ZipSchreiber(const ZipSchreiber&) = delete;
  ZipSchreiber& operator=(const ZipSchreiber&) = delete;

  // The open archive, or nullptr when it could not be set up or is already closed.
  zip_t* Archiv() const { return archiv_; }
  // Why the archive is not open (could not be set up, or already closed).
  const std::string& Einrichtfehler() const { return einrichtfehler_; }

  // Compresses and closes the archive and returns its bytes (empty for an archive without
  // entries). A compression or write error is returned.
  basis::Ergebnis<std::string> Fertig();

 private:
  zip_source_t* puffer_ = nullptr;
  zip_t* archiv_ = nullptr;
  std::string einrichtfehler_;
};

// Adds the entry `name` (forward slashes as separators) holding `bytes`, compressed with
// Deflate and without a modification time, so the same files always give the same archive.
// The bytes are copied: the caller's buffer may go away before `Fertig`.
basis::Ergebnis<void> zipEintrag(ZipSchreiber& schreiber, std::string_view name,
                                 std::string_view bytes);

}  // namespace wow
