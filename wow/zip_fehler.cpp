/*
 * Turns a libzip error into player-facing text: codes caused by damaged, encrypted or unsupported
 * packages get German sentences, and everything else falls back to libzip's message. The integer
 * overload wraps a bare code in a temporary error and reuses that mapping.
 */
#include "wow/zip_fehler.h"

namespace wow {

std::string zipFehlerText(zip_error_t* fehler) {
  if (fehler == nullptr) return "unbekannter Fehler";
  switch (zip_error_code_zip(fehler)) {
    case ZIP_ER_NOZIP:
      return "das ist keine ZIP-Datei";
    case ZIP_ER_INCONS:
      return "das Inhaltsverzeichnis der ZIP-Datei ist beschädigt oder unvollständig";
    case ZIP_ER_CRC:
      return "die Prüfsumme stimmt nicht, die Daten sind beschädigt";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
      return "die gepackten Daten sind beschädigt";
    case ZIP_ER_EOF:
      return "die ZIP-Datei ist abgeschnitten";
    case ZIP_ER_COMPNOTSUPP:
      return "das Packverfahren wird nicht unterstützt";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return "die Datei ist verschlüsselt";
    case ZIP_ER_MULTIDISK:
      return "mehrteilige ZIP-Archive werden nicht unterstützt";
    case ZIP_ER_MEMORY:
      return "zu wenig Speicher";
    default:
      return zip_error_strerror(fehler);
  }
}

std::string zipFehlerText(int code) {
  zip_error_t fehler;
  zip_error_init_with_code(&fehler, code);
  auto text = zipFehlerText(&fehler);
  // The text is already copied into a std::string, so freeing the error here leaves it intact.
  zip_error_fini(&fehler);
  return text;
}

}  // namespace wow
