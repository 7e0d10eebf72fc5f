// Discovery on Windows: the registry's "InstallPath" values and the launcher's product.db.
#include <windows.h>

#include <cstring>
#include <optional>
#include <vector>

#include "basis/datei.h"
#include "basis/system_windows.h"
#include "wow/finden_intern.h"
#include "wow/pfad.h"

namespace wow {

namespace {

std::wstring breit(std::string_view ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

// A string value of an open key, plain or expandable, not expanded; it ends at its first NUL
// (the registry does not promise one, nor an even number of bytes).
std::optional<std::string> stringWert(HKEY schluessel, const wchar_t* name) {
  DWORD typ = 0, groesse = 0;
  std::vector<BYTE> daten;
  LSTATUS status = ERROR_MORE_DATA;
  // The value may grow between asking for its size and reading it.
  for (int versuch = 0; versuch < 4 && status == ERROR_MORE_DATA; ++versuch) {
    if (RegQueryValueExW(schluessel, name, nullptr, &typ, nullptr, &groesse) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    daten.assign(groesse, 0);
    status = RegQueryValueExW(schluessel, name, nullptr, &typ, daten.data(), &groesse);
  }
  if (status != ERROR_SUCCESS || (typ != REG_SZ && typ != REG_EXPAND_SZ)) return std::nullopt;
  std::wstring text(groesse / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), daten.data(), text.size() * sizeof(wchar_t));
  return basis::Utf8AusUtf16(std::wstring_view(text).substr(0, text.find(L'\0')));
}

std::optional<std::string> installPath(const RegistryQuelle& quelle) {
  HKEY wurzel = quelle.wurzel == RegistryWurzel::Maschine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  HKEY schluessel = nullptr;
  const auto pfad = breit(quelle.schluessel);
  if (RegOpenKeyExW(wurzel, pfad.c_str(), 0, KEY_QUERY_VALUE, &schluessel) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  auto wert = stringWert(schluessel, L"InstallPath");
  RegCloseKey(schluessel);
  return wert;
}

std::wstring umgebung(const wchar_t* name) {
  std::wstring wert(MAX_PATH, L'\0');
  while (true) {
    const DWORD laenge = GetEnvironmentVariableW(name, wert.data(), DWORD(wert.size()));
    if (laenge == 0) return {};
    if (laenge < wert.size()) {
      wert.resize(laenge);
      return wert;
    }
    wert.resize(laenge);  // too small: laenge is the size needed, with the NUL
  }
}

}  // namespace

PfadStil eigenerStil() {
  return PfadStil::Windows;
}

std::vector<std::string> ausRegistry() {
  std::vector<std::string> aus;
  for (const auto& quelle : registryQuellen) {
    auto wert = installPath(quelle);
    if (wert && !wert->empty()) aus.push_back(registryOrdner(*wert));
  }
  return aus;
}

std::vector<std::string> ausBattleNet() {
  const auto programmDaten = basis::Utf8AusUtf16(umgebung(L"ProgramData"));
  if (programmDaten.empty()) return {};
  const auto datei = verbinden(programmDaten, {"Battle.net", "Agent", "product.db"});
  auto inhalt = basis::DateiLesen(basis::PfadAusUtf8(datei));
  if (!inhalt) return {};
  return produktDbOrdner(*inhalt);
}

std::vector<std::string> ueblicheOrdner() {
  return {ueblicheWindowsOrdner.begin(), ueblicheWindowsOrdner.end()};
}

}  // namespace wow
