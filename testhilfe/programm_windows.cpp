#include <windows.h>

#include <thread>

#include "testhilfe/programm.h"

namespace testhilfe {

namespace {

std::wstring breit(std::string_view text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring ergebnis(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), ergebnis.data(), n);
  return ergebnis;
}

// One argument in the quoting that CommandLineToArgvW (and Wine, for a Linux program) undoes.
std::wstring zitiert(const std::wstring& argument) {
  std::wstring aus = L"\"";
  std::size_t schraeg = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++schraeg;
      continue;
    }
    aus.append(c == L'"' ? 2 * schraeg + 1 : schraeg, L'\\');
    schraeg = 0;
    aus += c;
  }
  aus.append(2 * schraeg, L'\\');
  return aus + L"\"";
}

// Under Wine a host path such as "/usr/bin/lua5.1" is reached through drive Z:.
std::wstring programmPfad(const std::filesystem::path& programm) {
  auto text = programm.generic_wstring();
  if (text.starts_with(L"/")) text = L"Z:" + text;
  for (auto& c : text) {
    if (c == L'/') c = L'\\';
  }
  return text;
}

void schreibenAlles(HANDLE h, std::string_view text) {
  while (!text.empty()) {
    DWORD n = 0;
    auto stueck = DWORD(std::min<std::size_t>(text.size(), 1 << 20));
    if (!WriteFile(h, text.data(), stueck, &n, nullptr) || n == 0) break;
    text.remove_prefix(n);
  }
  CloseHandle(h);
}

}  // namespace

std::optional<Ausgang> Ausfuehren(const std::filesystem::path& programm,
                                  const std::vector<std::string>& argumente,
                                  std::string_view eingabe) {
  SECURITY_ATTRIBUTES erben{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE hineinLesen, hineinSchreiben, herausLesen, herausSchreiben;
  if (!CreatePipe(&hineinLesen, &hineinSchreiben, &erben, 0)) return std::nullopt;
  if (!CreatePipe(&herausLesen, &herausSchreiben, &erben, 0)) {
    CloseHandle(hineinLesen), CloseHandle(hineinSchreiben);
    return std::nullopt;
  }
  SetHandleInformation(hineinSchreiben, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(herausLesen, HANDLE_FLAG_INHERIT, 0);
  auto pfad = programmPfad(programm);
  std::wstring zeile = zitiert(pfad);
  for (const auto& a : argumente) zeile += L" " + zitiert(breit(a));
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = hineinLesen;
  start.hStdOutput = herausSchreiben;
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION prozess{};
  BOOL gestartet = CreateProcessW(pfad.c_str(), zeile.data(), nullptr, nullptr, TRUE,
                                  CREATE_NO_WINDOW, nullptr, nullptr, &start, &prozess);
  CloseHandle(hineinLesen);
  CloseHandle(herausSchreiben);
  if (!gestartet) {
    CloseHandle(hineinSchreiben);
    CloseHandle(herausLesen);
    return std::nullopt;
  }
  std::thread schreiber(schreibenAlles, hineinSchreiben, eingabe);
  Ausgang ausgang;
  char puffer[65536];
  DWORD n = 0;
  while (ReadFile(herausLesen, puffer, sizeof puffer, &n, nullptr) && n > 0) {
    ausgang.Ausgabe.append(puffer, n);
  }
  CloseHandle(herausLesen);
  schreiber.join();
  WaitForSingleObject(prozess.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(prozess.hProcess, &code);
  ausgang.Code = int(code);
  CloseHandle(prozess.hProcess);
  CloseHandle(prozess.hThread);
  return ausgang;
}

}  // namespace testhilfe
