// Windows: UTF-8 on the console, and the console's control events as the end of the program.
#include <windows.h>

#include <iostream>
#include <streambuf>
#include <string>

#include "basis/system_windows.h"
#include "konsole.h"

namespace {

// Writes std::cout and std::cerr past the C library: its text mode turns the UTF-8 bytes into
// characters of its own locale first ("lÃ¤uft" instead of "läuft" under some runtimes) and adds
// a carriage return to every line feed. A console gets the text as UTF-16, which every Windows
// console shows right whatever its code page; a pipe or file gets the UTF-8 bytes as they are.
class KonsolenPuffer : public std::streambuf {
 public:
  explicit KonsolenPuffer(DWORD welcher) : griff_(GetStdHandle(welcher)) {
    DWORD modus = 0;
    konsole_ =
        griff_ != nullptr && griff_ != INVALID_HANDLE_VALUE && GetConsoleMode(griff_, &modus);
  }

 protected:
  int_type overflow(int_type zeichen) override {
    if (traits_type::eq_int_type(zeichen, traits_type::eof())) return traits_type::not_eof(zeichen);
    text_.push_back(traits_type::to_char_type(zeichen));
    if (text_.size() >= 4096) schreiben(false);
    return zeichen;
  }

  std::streamsize xsputn(const char* daten, std::streamsize anzahl) override {
    text_.append(daten, std::size_t(anzahl));
    if (text_.size() >= 4096) schreiben(false);
    return anzahl;
  }

  int sync() override {
    schreiben(true);
    return 0;
  }

 private:
  // Writes what is gathered; without `alles` a character cut at the end waits for its rest.
  void schreiben(bool alles) {
    std::size_t ende = alles ? text_.size() : ganzeZeichen();
    std::string_view stueck(text_.data(), ende);
    if (konsole_) {
      std::wstring breit = basis::Utf16(stueck).value_or(L"");
      DWORD geschrieben = 0;
      for (std::size_t von = 0; von < breit.size(); von += geschrieben) {
        DWORD anzahl = DWORD(std::min<std::size_t>(breit.size() - von, 8192));
        if (!WriteConsoleW(griff_, breit.data() + von, anzahl, &geschrieben, nullptr) ||
            geschrieben == 0) {
          break;
        }
      }
    } else if (griff_ != nullptr && griff_ != INVALID_HANDLE_VALUE) {
      DWORD geschrieben = 0;
      for (std::size_t von = 0; von < stueck.size(); von += geschrieben) {
        DWORD anzahl = DWORD(std::min<std::size_t>(stueck.size() - von, 1 << 20));
        if (!WriteFile(griff_, stueck.data() + von, anzahl, &geschrieben, nullptr) ||
            geschrieben == 0) {
          break;
        }
      }
    }
    text_.erase(0, ende);
  }

  // The length of the gathered text up to its last complete UTF-8 character.
  std::size_t ganzeZeichen() const {
    std::size_t ende = text_.size();
    for (std::size_t zurueck = 1; zurueck <= 3 && zurueck <= text_.size(); ++zurueck) {
      unsigned char byte = static_cast<unsigned char>(text_[text_.size() - zurueck]);
      if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
      std::size_t noetig = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      if (noetig > zurueck) ende = text_.size() - zurueck;
      break;
    }
    return ende;
  }

  HANDLE griff_;
  bool konsole_ = false;
  std::string text_;
};

HANDLE ende = nullptr;

BOOL WINAPI steuerung(DWORD ereignis) {
  switch (ereignis) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      SetEvent(ende);
      // Windows ends the process as soon as the handler returns from a close, log-off or
      // shutdown event, before the main thread could print its last line. So the handler never
      // returns: the main thread prints and ends the process, which ends this thread too.
      // A second event lands here as well and changes nothing.
      Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void KonsoleEinrichten() {
  // For anything that still writes through the C library: a console then reads its bytes as
  // UTF-8 ("läuft", "schließen") instead of as cp850.
  SetConsoleOutputCP(CP_UTF8);
  static KonsolenPuffer aus(STD_OUTPUT_HANDLE), fehler(STD_ERROR_HANDLE);
  std::cout.rdbuf(&aus);
  std::cerr.rdbuf(&fehler);
  ende = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(steuerung, TRUE);
}

void AufEndeWarten() {
  WaitForSingleObject(ende, INFINITE);
}
