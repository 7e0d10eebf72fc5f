/*
 * Reads saved-variables files per account and picks fields out of table text. tabelleLesen streams
 * one file through Tabellenschnitt, and tabellenLesen runs it over each account folder in sorted
 * order. feldWert, nutzlast and elementName extract quoted values from a block, and texteSammeln
 * gathers distinct quoted strings across accounts.
 */
#include "wow/spielstand.h"

#include <fstream>
#include <memory>
#include <system_error>
#include <utility>

#include "basis/datei.h"
#include "wow/schnitt.h"

namespace wow {

// Errors while listing end the list quietly, and entries whose type cannot be read are left out.
// The byte-wise sort puts "B2" before "b".
std::vector<std::string> unterordner(const std::filesystem::path& ordner) {
  std::vector<std::string> namen;
  std::error_code ec;
  std::filesystem::directory_iterator it(ordner, ec), ende;
  for (; !ec && it != ende; it.increment(ec)) {
    std::error_code egal;
    if (it->is_directory(egal)) namen.push_back(basis::Utf8(it->path().filename()));
  }
  std::sort(namen.begin(), namen.end());
  return namen;
}

std::optional<std::string> tabelleLesen(const std::filesystem::path& datei, std::string_view name,
                                        std::size_t stueckGroesse) {
  std::ifstream ein(datei, std::ios::binary);
  if (!ein) return std::nullopt;
  std::error_code ec;
  std::uintmax_t groesse = std::filesystem::file_size(datei, ec);
  if (ec) groesse = 0;
  // A small file needs no piece of full size.
  auto laenge = std::size_t(std::min<std::uintmax_t>(std::max<std::uintmax_t>(groesse, 64),
                                                     std::max<std::size_t>(stueckGroesse, 1)));
  auto puffer = std::make_unique_for_overwrite<char[]>(laenge);
  Tabellenschnitt schnitt(name, groesse);
  // A short last read sets failbit, but gcount still holds its bytes, so they are passed on before
  // the loop ends.
  while (ein.read(puffer.get(), std::streamsize(laenge)) || ein.gcount() > 0) {
    if (schnitt.weiter(std::string_view(puffer.get(), std::size_t(ein.gcount())))) break;
  }
  // Only a read error yields nothing; at end of file, a missing or unclosed table yields an empty
  // string.
  if (ein.bad()) return std::nullopt;
  return std::move(schnitt).Ergebnis();
}

void tabellenLesen(const Installation& inst, std::string_view datei, std::string_view tabelle,
                   const std::function<void(const std::string&, std::string_view)>& fn) {
  auto ordner = inst.kontenOrdner();
  for (const auto& konto : unterordner(ordner)) {
    auto pfad = ordner / basis::PfadAusUtf8(konto) / "SavedVariables" / basis::PfadAusUtf8(datei);
    if (auto text = tabelleLesen(pfad, tabelle)) fn(konto, *text);
  }
}

Feldmuster::Feldmuster(std::string_view muster) : re(muster) {
  // The key is the pattern's literal prefix up to and including "\]", with backslashes dropped:
  // `\["text"\]` becomes `["text"]`.
  for (char c : muster.substr(0, muster.find("\\]") + 2)) {
    if (c != '\\') schluessel += c;
  }
}

std::optional<std::string_view> feldWert(std::string_view text, const Feldmuster& muster) {
  re2::StringPiece ganz(text.data(), text.size());
  re2::StringPiece treffer;
  // The plain find narrows where the anchored pattern is tried. An occurrence the pattern rejects,
  // such as a payload with "+", moves the search one byte on.
  for (auto ab = text.find(muster.schluessel); ab != std::string_view::npos;
       ab = text.find(muster.schluessel, ab + 1)) {
    if (!muster.re.Match(ganz, ab, text.size(), RE2::ANCHOR_START, &treffer, 1)) continue;
    std::string_view wert(treffer.data(), treffer.size());
    // The key holds no "=", and \s (tab, line feed, form feed, carriage return, blank) no
    // double quote.
    wert.remove_prefix(wert.find('=') + 1);
    while (!wert.empty() &&
           (wert[0] == ' ' || (wert[0] >= '\t' && wert[0] <= '\r' && wert[0] != '\v'))) {
      wert.remove_prefix(1);
    }
    // The match ends with the closing quote, so both quotes go: `"Plus"` gives `Plus`.
    if (wert.size() >= 2 && wert.front() == '"') wert = wert.substr(1, wert.size() - 2);
    return wert;
  }
  return std::nullopt;
}

std::optional<std::string_view> nutzlast(std::string_view block) {
  static const Feldmuster muster(R"re(\["text"\]\s*=\s*"(DIDODA1:[A-Za-z0-9()]+)")re");
  return feldWert(block, muster);
}

std::string elementName(std::string_view block) {
  static const Feldmuster muster(R"re(\["name"\]\s*=\s*"((?:[^"\\]|\\.)*)")re");
  auto roh = feldWert(block, muster);
  std::string name;
  if (!roh) return name;
  name.reserve(roh->size());
  for (std::size_t i = 0; i < roh->size(); ++i) {
    // Each backslash is dropped and the next byte kept as it is: `\n` gives "n", `\"` gives a
    // quote and `\\` gives one backslash.
    if ((*roh)[i] == '\\' && i + 1 < roh->size()) ++i;
    name += (*roh)[i];
  }
  return name;
}

std::vector<std::string> texteSammeln(const Installation& inst, std::string_view datei,
                                      std::string_view tabelle, std::string_view innen,
                                      const RE2& muster) {
  // The set points into the deque, which never moves its elements: each text is kept once.
  std::deque<std::string> liste;
  std::unordered_set<std::string_view> gesehen;
  tabellenLesen(inst, datei, tabelle, [&](const std::string&, std::string_view text) {
    re2::StringPiece teil(innen.empty() ? text : abschnitt(text, innen));
    re2::StringPiece treffer;
    // A match is the string with its quotes; the entry is what lies between them.
    for (std::size_t ab = 0; muster.Match(teil, ab, teil.size(), RE2::UNANCHORED, &treffer, 1);
         ab = std::size_t(treffer.data() - teil.data()) + treffer.size()) {
      std::string_view eintrag(treffer.data() + 1, treffer.size() - 2);
      if (gesehen.contains(eintrag)) continue;
      gesehen.insert(liste.emplace_back(eintrag));
    }
  });
  // The views are dropped before the strings move out of the deque, since after the move they
  // would point at moved-from strings.
  gesehen.clear();
  std::vector<std::string> sortiert(std::make_move_iterator(liste.begin()),
                                    std::make_move_iterator(liste.end()));
  std::sort(sortiert.begin(), sortiert.end());
  return sortiert;
}

}  // namespace wow
