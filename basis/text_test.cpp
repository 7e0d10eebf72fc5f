#include "basis/text.h"

#include <gtest/gtest.h>

namespace basis {
namespace {

TEST(Quote, Tabelle) {
  struct Fall {
    std::string eingabe, erwartet;
  };
  // The trailing "\xC3" lacks its continuation byte, so it is reported as a single invalid byte.
  const Fall faelle[] = {
      {"", R"("")"},
      {"DIDODa", R"("DIDODa")"},
      {"../Fremd", R"("../Fremd")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
      {std::string("\x00\x1f\x7f", 3), R"("\x00\x1f\x7f")"},
      {"Jürgen ✓ 😀", "\"Jürgen ✓ 😀\""},
      {"a\xFF"
       "b\xC3",
       R"("a\xffb\xc3")"},
      {"\xC2\xA0\xC2\xAD\xE2\x80\x8B\xEF\xBB\xBF", R"("\u00a0\u00ad\u200b\ufeff")"},
      {"\xF3\xB0\x80\x80", R"("\U000f0000")"},
  };
  for (const auto& fall : faelle) EXPECT_EQ(Quote(fall.eingabe), fall.erwartet) << fall.eingabe;
}

}  // namespace
}  // namespace basis
