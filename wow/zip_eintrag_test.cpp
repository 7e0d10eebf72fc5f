/*
 * Builds archives with `zipEintrag` and `Fertig`, then checks the raw header fields, the unpacked
 * contents, and the errors for a duplicate name and for adding after closing.
 */
#include "wow/zip_eintrag.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basis/datei.h"
#include "testhilfe/ordner.h"
#include "wow/addon.h"

namespace wow {
namespace {

namespace fs = std::filesystem;

// Reads a little-endian 16-bit header field: bytes 0x21 0x00 give 33.
std::uint16_t zahl16(const std::string& bytes, std::size_t stelle) {
  return std::uint16_t(std::uint8_t(bytes[stelle]) | std::uint8_t(bytes[stelle + 1]) << 8);
}

// Failures are only EXPECTed; a failed `Fertig` returns an empty string, which the caller's
// emptiness check catches.
std::string archiv(const std::vector<std::pair<std::string, std::string>>& eintraege) {
  ZipSchreiber schreiber;
  for (const auto& [name, inhalt] : eintraege) {
    auto ok = zipEintrag(schreiber, name, inhalt);
    EXPECT_TRUE(ok) << ok.error().Text();
  }
  auto bytes = schreiber.Fertig();
  EXPECT_TRUE(bytes) << bytes.error().Text();
  return bytes.value_or("");
}

TEST(ZipEintrag, DeflateOhneZeitUndImmerGleich) {
  const std::vector<std::pair<std::string, std::string>> eintraege = {
      {"ClassCodex/ClassCodex.toc", "## Version: 1\n"},
      {"ClassCodex/Daten/Jürgen.lua", std::string(10000, 'x')},
  };
  auto bytes = archiv(eintraege);
  ASSERT_FALSE(bytes.empty());
  // Identical input must give byte-identical archives, which a stored modification time would
  // break.
  EXPECT_EQ(bytes, archiv(eintraege));
  // Every local header and every central directory header: method 8, and instead of a
  // modification time the earliest the format has, 1980-01-01 00:00.
  int lokal = 0, zentral = 0;
  for (auto stelle = bytes.find("PK\3\4"); stelle != std::string::npos;
       stelle = bytes.find("PK\3\4", stelle + 4), ++lokal) {
    // Local header: method at offset 8, time at 10, date at 12; date 33 means day 1, month 1, year
    // 1980+0.
    EXPECT_EQ(zahl16(bytes, stelle + 8), 8);
    EXPECT_EQ(zahl16(bytes, stelle + 10), 0);
    EXPECT_EQ(zahl16(bytes, stelle + 12), 33);
  }
  for (auto stelle = bytes.find("PK\1\2"); stelle != std::string::npos;
       stelle = bytes.find("PK\1\2", stelle + 4), ++zentral) {
    // A 'version made by' field comes first here, so each field sits two bytes later than in the
    // local header.
    EXPECT_EQ(zahl16(bytes, stelle + 10), 8);
    EXPECT_EQ(zahl16(bytes, stelle + 12), 0);
    EXPECT_EQ(zahl16(bytes, stelle + 14), 33);
  }
  EXPECT_EQ(lokal, 2);
  EXPECT_EQ(zentral, 2);
  EXPECT_LT(bytes.size(), 1000u);  // the 10,000 x are really compressed

  testhilfe::Ordner ordner;
  ASSERT_TRUE(entpackenAus(bytes, ordner.Pfad(), "ClassCodex", ""));
  // The name has a non-ASCII letter, so the path goes through `basis::PfadAusUtf8`.
  auto datei = ordner.Pfad() / "ClassCodex" / basis::PfadAusUtf8("Daten/Jürgen.lua");
  EXPECT_EQ(basis::DateiLesen(datei).value(), std::string(10000, 'x'));
}

TEST(ZipEintrag, DieBytesDuerfenVorDemSchliessenVergehen) {
  ZipSchreiber schreiber;
  {
    std::string vergaenglich = "-- nur kurz da\n";
    ASSERT_TRUE(zipEintrag(schreiber, "A/a.lua", vergaenglich));
    // Overwriting the buffer before it leaves scope: a kept view instead of a copy would unpack as
    // '#' characters.
    std::memset(vergaenglich.data(), '#', vergaenglich.size());
  }
  ASSERT_TRUE(zipEintrag(schreiber, "A/leer.lua", ""));
  auto bytes = schreiber.Fertig();
  ASSERT_TRUE(bytes);
  testhilfe::Ordner ordner;
  ASSERT_TRUE(entpackenAus(*bytes, ordner.Pfad(), "A", ""));
  EXPECT_EQ(basis::DateiLesen(ordner.Pfad() / "A" / "a.lua").value(), "-- nur kurz da\n");
  EXPECT_EQ(basis::DateiLesen(ordner.Pfad() / "A" / "leer.lua").value(), "");
}

TEST(ZipEintrag, FehlerWerdenGemeldet) {
  ZipSchreiber schreiber;
  ASSERT_TRUE(zipEintrag(schreiber, "A/a.lua", "1"));
  // The same name twice is refused, with the entry name leading the error text.
  auto doppelt = zipEintrag(schreiber, "A/a.lua", "2");
  ASSERT_FALSE(doppelt);
  EXPECT_TRUE(doppelt.error().Text().starts_with("A/a.lua ließ sich nicht ins Archiv legen: "));
  ASSERT_TRUE(schreiber.Fertig());
  auto danach = zipEintrag(schreiber, "A/b.lua", "3");
  ASSERT_FALSE(danach);
  EXPECT_EQ(danach.error().Text(), "das Archiv ist nicht offen: es ist schon geschlossen");
}

}  // namespace
}  // namespace wow
