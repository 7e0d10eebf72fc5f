// Raid evenings: read from the saved data of ROVuruvo; the guild's raids delivered back as
// "ROVuruvo/Data/Raid.lua".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "basis/fehler.h"
#include "basis/json.h"
#include "wow/finden.h"
#include "wow/lua.h"
#include "wow/notizen.h"

namespace wow {

// The raid file from the "raids" of the raid delivery, whether the player may sign up, and the
// evenings the site accepted (key to end). Only the members the addon knows are kept; a raid
// without a numeric "id" is left out.
basis::Ergebnis<GebauteLieferung> RaidBauen(std::string_view raids, bool darfMelden,
                                            const std::map<std::string, std::int64_t>& angenommen,
                                            Zeitpunkt jetzt = std::chrono::system_clock::now());

// A sign-up's "chars" cleaned: each object reduced to its known non-null members, everything
// else dropped; anything but a list gives an empty list.
basis::json::Wert charsSauber(const basis::json::Wert& chars);

extern const std::string_view RaidLeer;

}  // namespace wow
