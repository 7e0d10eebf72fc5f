// Walking the accounts' saved-variables files and their element tables; shared by the readers.
#pragma once

#include <re2/re2.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "wow/finden.h"
#include "wow/sequenzen.h"

namespace wow {

// The names of the folders directly in `ordner`, sorted bytewise; none when it can't be read.
std::vector<std::string> unterordner(const std::filesystem::path& ordner);

// What abschnitt(whole file, name) gives, read in pieces of `stueckGroesse` bytes so that only
// that table is ever held in memory. Nothing when the file cannot be read.
std::optional<std::string> tabelleLesen(const std::filesystem::path& datei, std::string_view name,
                                        std::size_t stueckGroesse = std::size_t(1) << 20);

// Calls fn(account, table text) for each sub-folder of the account folder, in byte order of the
// names, whose "SavedVariables/<datei>" can be read: the text of its table `tabelle`, possibly
// empty. The text lives only during the call.
void tabellenLesen(const Installation& inst, std::string_view datei, std::string_view tabelle,
                   const std::function<void(const std::string&, std::string_view)>& fn);

// A field pattern `\["key"\]\s*=\s*VALUE`, as the file format gives it, and the literal
// `["key"]` every match begins with.
struct Feldmuster {
  explicit Feldmuster(std::string_view muster);
  RE2 re;
  std::string schluessel;
};

// The value of the first match of `muster` in `text`: what the pattern's group 1 holds, that is
// VALUE without the surrounding double quotes when it has them. The match is tried only where
// the literal key stands, anchored there, and the group is cut from the whole match: RE2 then
// needs neither a search nor a second pass for the group.
std::optional<std::string_view> feldWert(std::string_view text, const Feldmuster& muster);

// The payload of an element: the "DIDODA1:" text of its first ["text"] field.
std::optional<std::string_view> nutzlast(std::string_view block);

// The element's ["name"], with each backslash escape reduced to the byte it escapes.
std::string elementName(std::string_view block);

// Every element of table `tabelle` in the accounts' DIDODa.lua files whose payload was not met
// before (accounts in name order, elements in file order): bauen(account, block, payload)
// makes the record, whose `Text` must be the payload.
template <class R, class Bauen>
std::vector<R> elementeLesen(const Installation& inst, std::string_view tabelle, Bauen bauen) {
  // A deque never moves its elements, so the set can point at the texts already taken.
  std::deque<R> liste;
  std::unordered_set<std::string_view> gesehen;
  tabellenLesen(inst, "DIDODa.lua", tabelle, [&](const std::string& konto, std::string_view text) {
    bloeckeDurchlaufen(text, [&](std::string_view block) {
      auto gefunden = nutzlast(block);
      if (!gefunden || gesehen.contains(*gefunden)) return;
      liste.push_back(bauen(konto, block, *gefunden));
      gesehen.insert(liste.back().Text);
    });
  });
  gesehen.clear();
  return std::vector<R>(std::make_move_iterator(liste.begin()),
                        std::make_move_iterator(liste.end()));
}

// Sequences and measurements: the same three fields, sorted by account, name, payload.
template <class R>
std::vector<R> benannteLesen(const Installation& inst, std::string_view tabelle) {
  auto liste = elementeLesen<R>(
      inst, tabelle, [](const std::string& konto, std::string_view block, std::string_view text) {
        return R{std::string(text), elementName(block), konto};
      });
  std::sort(liste.begin(), liste.end(), [](const R& a, const R& b) {
    return std::tie(a.Konto, a.Name, a.Text) < std::tie(b.Konto, b.Name, b.Text);
  });
  return liste;
}

// Every distinct match of `muster`, a pattern of the form "(TEXT)" with its quotes, in the
// table `tabelle` of each account's `datei`, or in its inner table `innen` when that is not
// empty. The first occurrence is kept; the list comes sorted bytewise, without the quotes.
std::vector<std::string> texteSammeln(const Installation& inst, std::string_view datei,
                                      std::string_view tabelle, std::string_view innen,
                                      const RE2& muster);

}  // namespace wow
