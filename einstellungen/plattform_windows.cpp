// Windows: %APPDATA% as the configuration folder, and the key protected with DPAPI, bound to the
// user: a settings file copied to another user or computer cannot be turned back there.
#include <windows.h>
// windows.h first: the others build on its types.
#include <dpapi.h>
#include <wincrypt.h>

#include <cstdlib>
#include <optional>

#include "basis/system_windows.h"
#include "einstellungen/plattform.h"

namespace einstellungen {

namespace {

namespace fs = std::filesystem;
// Differs from the POSIX prefix, so a value sealed on the other platform is rejected here as
// damaged.
constexpr std::string_view kennung = "dpapi:";

// The first call gets the length, the second fills the buffer. Any failure returns an empty
// string, which schuetzen turns into an error.
std::string base64(const DATA_BLOB& roh) {
  DWORD laenge = 0;
  DWORD art = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  if (!CryptBinaryToStringA(roh.pbData, roh.cbData, art, nullptr, &laenge)) return "";
  std::string text(laenge, '\0');
  if (!CryptBinaryToStringA(roh.pbData, roh.cbData, art, text.data(), &laenge)) return "";
  text.resize(laenge);  // without the NUL the first call counted
  return text;
}

// Any character outside the base64 alphabet, whitespace included, is rejected before the API sees
// it. The length is then asked for first and the bytes filled second.
std::optional<std::string> ausBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  if (text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") !=
      std::string_view::npos) {
    return std::nullopt;
  }
  DWORD laenge = 0;
  if (!CryptStringToBinaryA(text.data(), DWORD(text.size()), CRYPT_STRING_BASE64, nullptr, &laenge,
                            nullptr, nullptr)) {
    return std::nullopt;
  }
  std::string roh(laenge, '\0');
  if (!CryptStringToBinaryA(text.data(), DWORD(text.size()), CRYPT_STRING_BASE64,
                            reinterpret_cast<BYTE*>(roh.data()), &laenge, nullptr, nullptr)) {
    return std::nullopt;
  }
  roh.resize(laenge);
  return roh;
}

// Points into the caller's bytes without copying, so the blob must not outlive them.
DATA_BLOB blob(std::string_view daten) {
  return {DWORD(daten.size()), reinterpret_cast<BYTE*>(const_cast<char*>(daten.data()))};
}

}  // namespace

basis::Ergebnis<fs::path> konfigurationsOrdner() {
  // Read wide, so "C:\Users\Jürgen\AppData\Roaming" stays whole whatever the code page.
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  // An empty variable is treated like a missing one.
  if (!appdata || !*appdata) return basis::Fehlschlag("%AppData% ist nicht gesetzt");
  return fs::path(appdata);
}

bool istGeschuetzt(std::string_view gespeichert) {
  return gespeichert.starts_with(kennung);
}

basis::Ergebnis<std::string> schuetzen(std::string_view schluessel) {
  DATA_BLOB ein = blob(schluessel), aus{};
  // Passes no extra entropy, matching entschuetzen, which passes none either. The test helper
  // builds an unreadable blob exactly by adding entropy. CRYPTPROTECT_UI_FORBIDDEN keeps DPAPI
  // from prompting.
  if (!CryptProtectData(&ein, L"Krumfelden Addons", nullptr, nullptr, nullptr,
                        CRYPTPROTECT_UI_FORBIDDEN, &aus)) {
    return basis::Fehlschlag(
        "der Schlüssel ließ sich nicht schützen: ",
        basis::SystemFehler("CryptProtectData", basis::LetzterWindowsFehler()));
  }
  std::string text = base64(aus);
  // Frees the DPAPI-owned output buffer once it has been encoded.
  LocalFree(aus.pbData);
  if (text.empty()) return basis::Fehlschlag("der geschützte Schlüssel ließ sich nicht schreiben");
  return std::string(kennung) + text;
}

basis::Ergebnis<std::string> entschuetzen(std::string_view gespeichert) {
  if (!istGeschuetzt(gespeichert)) {
    return basis::Fehlschlag("der gespeicherte Schlüssel ist beschädigt");
  }
  auto roh = ausBase64(gespeichert.substr(kennung.size()));
  if (!roh) return basis::Fehlschlag("der gespeicherte Schlüssel ist beschädigt");
  DATA_BLOB ein = blob(*roh), aus{};
  if (!CryptUnprotectData(&ein, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &aus)) {
    return basis::Fehlschlag(
        "der Schlüssel gehört einem anderen Benutzer oder Rechner: ",
        basis::SystemFehler("CryptUnprotectData", basis::LetzterWindowsFehler()));
  }
  std::string schluessel(reinterpret_cast<const char*>(aus.pbData), aus.cbData);
  // Wipes the plaintext from the DPAPI buffer before that buffer is freed.
  SecureZeroMemory(aus.pbData, aus.cbData);
  LocalFree(aus.pbData);
  return schluessel;
}

}  // namespace einstellungen
