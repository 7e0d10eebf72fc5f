#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The manifest makes UTF-8 the code page of every narrow Windows call the libraries make.
TEST(ProgrammWindows, Utf8IstDieCodeseite) {
  EXPECT_EQ(GetACP(), UINT(CP_UTF8));
}

}  // namespace
