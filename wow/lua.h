// Lua source for the files the guild's addons load: a decoded JSON value written as a Lua
// table constructor, and the two files of the sequence and package addons.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basis/fehler.h"
#include "basis/json.h"

namespace wow {

// The writer appends to `puffer` and never fails. Entries of a container at depth d stand at
// d + 3 units of four blanks, its closing brace at d + 2; the caller writes what precedes the
// value and what follows it. Keys come in byte order, every entry ends with a comma, an empty
// container is "{}", null (and any unexpected kind) is nil. Nesting depth is unbounded.
void schreibeWert(std::string& puffer, const basis::json::Wert& wert, int tiefe);
void schreibeTabelle(std::string& puffer, const basis::json::Wert& tabelle, int tiefe);
void schreibeListe(std::string& puffer, const basis::json::Wert& liste, int tiefe);

// A key as it stands left of " = ": bare when it is a name and not a reserved word, else
// ["..."].
std::string luaSchluessel(std::string_view schluessel);
// A double-quoted Lua string: \t \n \r \" \\, other controls and DEL as \ddd, every byte that
// is not valid UTF-8 as U+FFFD, everything else unchanged.
std::string luaText(std::string_view text);
// A number: integral values in the signed 64-bit range as plain integers, others as the
// shortest text that reads back as the same double, in "%g" style.
std::string luaZahl(double zahl);

using Zeitpunkt = std::chrono::system_clock::time_point;

std::int64_t sekundenSeit1970(Zeitpunkt jetzt);

// What a file built from a delivery of `eingabe` is likely to take: Lua with its indentation
// runs to about twice the JSON. Reserved at once, the text is never copied while it grows.
inline std::size_t platzFuer(std::string_view eingabe) {
  return 2 * eingabe.size() + 1024;
}

// The seven lines every delivered file begins with; the sixth gives `jetzt` in local time.
std::string dateiKopf(std::string_view ersteZeile, Zeitpunkt jetzt);

// "Library.lua" of DIDODa from the guild's sequences (a JSON array of objects) and the guild
// site's address.
basis::Ergebnis<std::string> LibraryBauen(std::string_view sequenzen, std::string_view quelle,
                                          Zeitpunkt jetzt = std::chrono::system_clock::now());

struct QuenvarPaketeDatei {
  std::string Text;
  std::vector<std::string> Namen;  // the packages' "name" texts, in list order
};

// "Data/App.lua" of Quenvar from the player's picked packages (a JSON array of objects).
basis::Ergebnis<QuenvarPaketeDatei> QuenvarPaketeBauen(
    std::string_view pakete, Zeitpunkt jetzt = std::chrono::system_clock::now());

// The deepest nesting of a delivery, the list itself counting as 1. The game's Lua refuses a
// file nested about 200 levels deep, and every level indents each line inside it by four more
// blanks, so a deeper delivery is refused rather than written.
inline constexpr std::size_t lieferungTiefe = 100;

enum class LeereEingabe { Unlesbar, LeereListe };
enum class Elemente { Beliebig, ObjekteOderNull };

// The decoded JSON array of a delivery; JSON null is an empty list.
basis::Ergebnis<basis::json::Wert> lieferungLesen(std::string_view text, LeereEingabe leer,
                                                  Elemente elemente);

}  // namespace wow
