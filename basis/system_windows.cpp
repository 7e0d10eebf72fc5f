/*
 * Bridges the program to the wide Windows APIs. Texts are converted between UTF-8 and UTF-16 with
 * the two-pass MultiByteToWideChar and WideCharToMultiByte pattern: the first call measures the
 * length and the second fills the buffer. WindowsFehler wraps a code in an error_code whose
 * category asks FormatMessageW for the system's text and returns it, trimmed, in UTF-8.
 * LetzterWindowsFehler does the same for the calling thread's GetLastError.
 */
#include "basis/system_windows.h"

#include <windows.h>

namespace basis {

namespace {

// The error_category behind WindowsFehler: its message() returns the system's text for the code.
class WindowsKategorie : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }

  std::string message(int code) const override {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the buffer and stores its pointer in text, hence
    // the cast of &text and the LocalFree below.
    DWORD laenge = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // On failure text stays null and laenge is 0, so the view is empty and the fallback text
    // applies.
    std::wstring_view ansicht(text ? text : L"", laenge);
    // The system's texts end with a full stop and a line break; our messages go on after them.
    while (!ansicht.empty() && (ansicht.back() == L'\n' || ansicht.back() == L'\r' ||
                                ansicht.back() == L' ' || ansicht.back() == L'.')) {
      ansicht.remove_suffix(1);
    }
    std::string ergebnis = Utf8AusUtf16(ansicht);
    if (text) LocalFree(text);
    // Used when the system has no text for the code, e.g. "Windows-Fehler 12345".
    if (ergebnis.empty()) ergebnis = "Windows-Fehler " + std::to_string(unsigned(code));
    return ergebnis;
  }
};

}  // namespace

Ergebnis<std::wstring> Utf16(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) {
    return Fehlschlag("der Text enthält ein NUL-Zeichen und lässt sich nicht nach UTF-16 wandeln");
  }
  // An empty input returns early, without calling the conversion with a length of zero.
  if (text.empty()) return std::wstring();
  // The first call with a null buffer returns the needed number of UTF-16 units, and the second
  // call fills a string of exactly that size.
  int laenge = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring breit(std::size_t(laenge), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), breit.data(), laenge);
  return breit;
}

std::string Utf8AusUtf16(std::wstring_view text) {
  if (text.empty()) return {};
  int laenge =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string schmal(std::size_t(laenge), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), schmal.data(), laenge, nullptr,
                      nullptr);
  return schmal;
}

std::error_code WindowsFehler(unsigned long code) {
  // One static category instance, so every code from here compares equal by category identity.
  static const WindowsKategorie kategorie;
  return {int(code), kategorie};
}

std::error_code LetzterWindowsFehler() {
  return WindowsFehler(GetLastError());
}

}  // namespace basis
