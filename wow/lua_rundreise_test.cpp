// Every delivered file is loaded by the game's Lua dialect (lua5.1) and the table it defines is
// compared with the JSON that went in.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "basis/utf8.h"
#include "testhilfe/programm.h"
#include "wow/lua.h"
#include "wow/notizen.h"
#include "wow/raid.h"

namespace wow {
namespace {

using basis::json::Wert;

const Zeitpunkt zeitpunkt = Zeitpunkt(std::chrono::seconds(1772708850));

// Loads the chunk from standard input and lists the global NAME as sorted lines "path type
// value", with every text in hex so no byte is lost on the way.
constexpr std::string_view pruefer = R"lua(
local quelle = io.read('*a')
local chunk, fehler = loadstring(quelle, '=geliefert')
if not chunk then io.stderr:write(fehler, '\n') os.exit(2) end
chunk()
local zeilen = {}
local function hex(s)
  return (s:gsub('.', function(c) return string.format('%02x', c:byte()) end))
end
local function zahl(n) return string.format('%.17g', n) end
local function ablegen(pfad, wert)
  local art = type(wert)
  if art == 'table' then
    zeilen[#zeilen + 1] = pfad .. ' table'
    for k, v in pairs(wert) do
      ablegen(pfad .. '/' .. (type(k) == 'string' and 's' .. hex(k) or 'n' .. zahl(k)), v)
    end
  elseif art == 'string' then
    zeilen[#zeilen + 1] = pfad .. ' string ' .. hex(wert)
  elseif art == 'number' then
    zeilen[#zeilen + 1] = pfad .. ' number ' .. zahl(wert)
  else
    zeilen[#zeilen + 1] = pfad .. ' ' .. art .. ' ' .. tostring(wert)
  end
end
ablegen('', NAME)
table.sort(zeilen)
io.write(table.concat(zeilen, '\n'), '\n')
)lua";

std::string hex(std::string_view text) {
  std::string aus;
  for (unsigned char c : text) aus += fmt::format("{:02x}", c);
  return aus;
}

std::string zahl(double wert) {
  return fmt::format("{:.17g}", wert == 0 ? 0.0 : wert);
}

// The same listing for what Lua should hold: null members and elements are absent, lists count
// from 1, every number is a double, texts are valid UTF-8.
void ablegen(std::vector<std::string>& zeilen, const std::string& pfad, const Wert& wert) {
  if (wert.is_object() || wert.is_array()) {
    zeilen.push_back(pfad + " table");
    std::size_t stelle = 0;
    for (const auto& [schluessel, inhalt] : wert.items()) {
      ++stelle;
      if (inhalt.is_null()) continue;
      auto name = wert.is_object() ? "s" + hex(basis::json::Utf8Heilen(schluessel))
                                   : "n" + zahl(double(stelle));
      ablegen(zeilen, pfad + "/" + name, inhalt);
    }
  } else if (wert.is_string()) {
    zeilen.push_back(pfad + " string " + hex(basis::json::Utf8Heilen(wert.get<std::string>())));
  } else if (wert.is_number()) {
    zeilen.push_back(pfad + " number " + zahl(wert.get<double>()));
  } else if (wert.is_boolean()) {
    zeilen.push_back(pfad + " boolean " + (wert.get<bool>() ? "true" : "false"));
  } else {
    zeilen.push_back(pfad + " nil nil");
  }
}

std::string erwartet(const Wert& wert) {
  std::vector<std::string> zeilen;
  ablegen(zeilen, "", wert);
  std::sort(zeilen.begin(), zeilen.end());
  std::string text;
  for (const auto& z : zeilen) text += z + "\n";
  return text;
}

// What lua5.1 makes of `datei`; skips the test when lua5.1 cannot be started at all.
std::optional<std::string> geladen(const std::string& datei, std::string_view global) {
  std::string skript(pruefer);
  skript.replace(skript.find("NAME"), 4, global);
  auto ausgang = testhilfe::Ausfuehren("/usr/bin/lua5.1", {"-e", skript}, datei);
  if (!ausgang) return std::nullopt;
  EXPECT_EQ(ausgang->Code, 0) << datei.substr(0, 4000);
  return ausgang->Ausgabe;
}

#define LADEN(ergebnis, datei, global)                                       \
  auto ergebnis = geladen(datei, global);                                    \
  if (!ergebnis)                                                             \
    GTEST_SKIP() << "lua5.1 ließ sich unter /usr/bin/lua5.1 nicht starten " \
                    "(Debian-Paket lua5.1)";

std::string verschachtelt(std::size_t tiefe) {
  std::string text;
  for (std::size_t i = 0; i < tiefe; ++i) text += i % 2 ? "[" : "{\"e\":";
  text += "\"innen\"";
  for (std::size_t i = tiefe; i-- > 0;) text += i % 2 ? "]" : "}";
  return text;
}

// Values for the guild site to send, each placed where every builder passes it on whole. The
// deepest one brings each delivery to the deepest nesting that is still written.
const std::vector<std::pair<std::string, std::string>> werte = {
    {"tief", verschachtelt(lieferungTiefe - 2)},
    {"unicode", R"({"über": 1, "ключ": "значение", "😀": "emoji", "a b": 2, "": "leer",
                   "\u00e9\u0301": "kombiniert", "日本": ["語"]})"},
    {"reserviert", R"({"end": 1, "nil": 2, "true": 3, "function": 4, "goto": 5,
                      "and": {"or": "not"}, "End": 6, "_": 7, "_1": 8, "1": "eins"})"},
    {"zahlen", R"([1e308, -1e308, 5e-324, 2.2250738585072014e-308, 9223372036854775807,
                  -9223372036854775808, 9007199254740993, 18446744073709551615, 0.1, 1e-5,
                  123456.5, 1234567.5, -0.0, 0, 1e21, 3.0, -7, 0.30000000000000004,
                  123456789012345678901234567890])"},
    {"steuerzeichen",
     R"("\u0000\u0001\t\n\r\u001b\u007f\u0085 \"q\" \\b\\ 'e' ]] [[ -- \\065 \\x41 \\z\u2028")"},
    {"ungueltig", "{\"k\xFF\": \"a\xC0\xAF\", \"s\": \"\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82\"}"},
    {"leer", R"({"a": {}, "b": [], "c": [null, 1, null], "d": null, "e": [[], {}]})"},
    {"lang", "[" +
                 [] {
                   std::string liste;
                   for (int i = 0; i < 3000; ++i) liste += (i ? "," : "") + std::to_string(i * 7);
                   return liste;
                 }() +
                 "]"},
    {"einfach", R"(true)"},
};

Wert lesen(std::string_view text) {
  return basis::json::Lesen(text).value();
}

TEST(LuaRundreise, Library) {
  for (const auto& [name, wert] : werte) {
    auto eingabe = R"([{"name": "x", "wert": )" + wert + "}, null]";
    auto datei = LibraryBauen(eingabe, "https://x.de/\"]]\n", zeitpunkt);
    ASSERT_TRUE(datei) << name << ": " << datei.error().Text();
    auto sequenzen = lesen(eingabe);
    sequenzen[1] = Wert::object();
    Wert soll = {{"format", "didoda-library/1"},
                 {"written", 1772708850},
                 {"source", "https://x.de/\"]]\n"},
                 {"sequences", sequenzen}};
    LADEN(ist, *datei, "DIDODaLibrary");
    EXPECT_EQ(*ist, erwartet(soll)) << name;
  }
}

TEST(LuaRundreise, QuenvarPakete) {
  for (const auto& [name, wert] : werte) {
    auto eingabe = R"([null, {"name": "p", "wert": )" + wert + "}]";
    auto datei = QuenvarPaketeBauen(eingabe, zeitpunkt);
    ASSERT_TRUE(datei) << name << ": " << datei.error().Text();
    auto soll = lesen(eingabe);
    soll[0] = Wert::object();
    LADEN(ist, datei->Text, "QuenvarAppPakete");
    EXPECT_EQ(*ist, erwartet(soll)) << name;
  }
}

TEST(LuaRundreise, Notizen) {
  for (const auto& [name, wert] : werte) {
    auto eingabe = R"([{"id": "n1", "ziel": null, "text": )" + wert + "}]";
    auto datei = NotizenBauen(eingabe, zeitpunkt);
    ASSERT_TRUE(datei) << name << ": " << datei.error().Text();
    Wert soll = {
        {"format", "rovuruvo-notizen/1"}, {"written", 1772708850}, {"notizen", lesen(eingabe)}};
    LADEN(ist, datei->Text, "ROVuruvoNotizenLieferung");
    EXPECT_EQ(*ist, erwartet(soll)) << name;
  }
}

TEST(LuaRundreise, Raid) {
  for (const auto& [name, wert] : werte) {
    auto eingabe = R"([{"id": 1.5, "anmeldungen": [{"user": 1, "char": {"name": "A"},
                      "chars": [{"name": "B", "main": true}]}], "titel": )" +
                   wert + "}]";
    auto datei = RaidBauen(eingabe, true, {{"a1", 5}, {"end", -9223372036854775807}}, zeitpunkt);
    ASSERT_TRUE(datei) << name << ": " << datei.error().Text();
    Wert soll = {{"format", "rovuruvo-raid/1"},
                 {"written", 1772708850},
                 {"darfMelden", true},
                 {"raids", lesen(eingabe)},
                 {"angenommen", {{"a1", 5}, {"end", -9223372036854775807}}}};
    LADEN(ist, datei->Text, "ROVuruvoRaidLieferung");
    EXPECT_EQ(*ist, erwartet(soll)) << name;
  }
}

// Straight from the writer, with bytes that are not UTF-8 in keys and texts (a delivery is
// mended by the JSON reader before it gets here).
TEST(LuaRundreise, UngueltigesUtf8ImSchreiber) {
  Wert wert = Wert::object();
  wert["k\xFF"] = "a\xC0\xAF";
  wert["\xE2\x82"] = Wert::array({"\xED\xA0\x80", "\x80\x80x", 1});
  wert["g\xC3\xBCltig"] = "\xF0\x9F\x98\x80";
  std::string datei = "X = ";
  schreibeWert(datei, wert, 0);
  datei += "\n";
  EXPECT_TRUE(basis::utf8::Gueltig(datei));
  LADEN(ist, datei, "X");
  EXPECT_EQ(*ist, erwartet(wert));
}

}  // namespace
}  // namespace wow
