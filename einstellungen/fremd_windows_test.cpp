#include <windows.h>
// windows.h first: the others build on its types.
#include <dpapi.h>
#include <gtest/gtest.h>
#include <wincrypt.h>

#include "einstellungen/fremd_test.h"

namespace einstellungen {

// A real DPAPI blob that this user cannot open without the extra entropy it was made with:
// to CryptUnprotectData it looks like one made by another user.
std::string fremdGeschuetzt() {
  std::string geheim = "fremder Schlüssel", salz = "anderer Benutzer";
  DATA_BLOB ein{DWORD(geheim.size()), reinterpret_cast<BYTE*>(geheim.data())};
  DATA_BLOB entropie{DWORD(salz.size()), reinterpret_cast<BYTE*>(salz.data())}, aus{};
  EXPECT_TRUE(CryptProtectData(&ein, nullptr, &entropie, nullptr, nullptr,
                               CRYPTPROTECT_UI_FORBIDDEN, &aus));
  DWORD laenge = 0;
  CryptBinaryToStringA(aus.pbData, aus.cbData, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF, nullptr,
                       &laenge);
  std::string text(laenge, '\0');
  CryptBinaryToStringA(aus.pbData, aus.cbData, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF,
                       text.data(), &laenge);
  text.resize(laenge);
  LocalFree(aus.pbData);
  return "dpapi:" + text;
}

}  // namespace einstellungen
