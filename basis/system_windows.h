// What the Windows units share: UTF-16 texts for the wide APIs and Windows error codes.
// Only Windows-only units include this header.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "basis/fehler.h"

namespace basis {

// UTF-8 to UTF-16 for the wide APIs. A NUL cannot be passed to them and is refused; bytes that
// are not UTF-8 become U+FFFD.
Ergebnis<std::wstring> Utf16(std::string_view text);
// UTF-16 from Windows back to UTF-8; lone surrogates become U+FFFD.
std::string Utf8AusUtf16(std::wstring_view text);

// A Windows error code (GetLastError, an HRESULT's code) whose message() is the system's own
// text, in UTF-8.
std::error_code WindowsFehler(unsigned long code);
// The thread's last Windows error.
std::error_code LetzterWindowsFehler();

}  // namespace basis
