// The player's notes: read from the saved data of ROVuruvo, delivered back as
// "ROVuruvo/Data/Notizen.lua".
#pragma once

#include <string>
#include <string_view>

#include "basis/fehler.h"
#include "wow/finden.h"
#include "wow/lua.h"

namespace wow {

struct GebauteLieferung {
  std::string Text;
  int Anzahl = 0;  // notes that are not deleted, respectively raids written
};

// The notes file from the "notizen" of the guild site's delivery (a JSON array of objects).
// Only the note members the addon knows are kept; a note without a text "id" is left out.
basis::Ergebnis<GebauteLieferung> NotizenBauen(std::string_view notizen,
                                               Zeitpunkt jetzt = std::chrono::system_clock::now());

// The text a reset leaves in "Notizen.lua": comments only, so the global stays undefined.
extern const std::string_view NotizenLeer;

}  // namespace wow
