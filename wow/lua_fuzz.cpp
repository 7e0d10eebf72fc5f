// libFuzzer: any bytes as a delivery of the guild site, through every file builder, and as a
// text and a key for the Lua writer. With KRUMFELDEN_LUA_AUSGABE set to a folder, each input's
// Lua is also stored there, so scripts/fuzz.sh can load the whole corpus in lua5.1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "basis/utf8.h"
#include "wow/lua.h"
#include "wow/notizen.h"
#include "wow/raid.h"
#include "wow/sequenzen.h"

namespace {

void pruefen(bool bedingung) {
  if (!bedingung) __builtin_trap();
}

// What every piece of delivered Lua must be: valid UTF-8 without raw control characters but the
// line feed, and with its braces balanced.
void sauber(std::string_view lua) {
  pruefen(basis::utf8::Gueltig(lua));
  for (unsigned char c : lua) pruefen(c >= 0x20 || c == '\n');
  std::string umschlossen = "{" + std::string(lua) + "}";
  pruefen(wow::blockEnde(umschlossen, 0) == std::ptrdiff_t(umschlossen.size()) - 1);
}

void ablegen(std::string_view lua) {
  const char* ordner = std::getenv("KRUMFELDEN_LUA_AUSGABE");
  if (ordner == nullptr) return;
  static int nummer = 0;
  std::ofstream(std::filesystem::path(ordner) / (std::to_string(nummer++) + ".lua"),
                std::ios::binary)
      .write(lua.data(), std::streamsize(lua.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  std::string_view eingabe(reinterpret_cast<const char*>(daten), groesse);
  const auto jetzt = wow::Zeitpunkt(std::chrono::seconds(1772708850));

  auto text = wow::luaText(eingabe);
  pruefen(text.size() >= 2 && text.front() == '"' && text.back() == '"');
  sauber(text);
  sauber(wow::luaSchluessel(eingabe));

  std::string alles = "X = {\n    " + wow::luaSchluessel(eingabe) + " = " + text + ",\n";
  // Wrapped in a list, the input passes the builders' depth limit or is left out: deeper
  // values would only make the output grow with the square of the depth.
  auto liste = wow::lieferungLesen("[" + std::string(eingabe) + "]", wow::LeereEingabe::Unlesbar,
                                   wow::Elemente::Beliebig);
  if (liste && !liste->empty()) {
    std::string lua;
    wow::schreibeWert(lua, (*liste)[0], 1);
    sauber(lua);
    alles += "    wert = " + lua + ",\n";
  }
  alles += "}\n";
  sauber(alles);
  ablegen(alles);

  auto gebaut = [](const std::string& lua) {
    sauber(lua);
    ablegen(lua);
  };
  if (auto library = wow::LibraryBauen(eingabe, eingabe, jetzt)) gebaut(*library);
  if (auto pakete = wow::QuenvarPaketeBauen(eingabe, jetzt)) gebaut(pakete->Text);
  if (auto notizen = wow::NotizenBauen(eingabe, jetzt)) gebaut(notizen->Text);
  std::map<std::string, std::int64_t> angenommen = {{std::string(eingabe), -1}};
  if (auto raid = wow::RaidBauen(eingabe, true, angenommen, jetzt)) gebaut(raid->Text);
  return 0;
}
