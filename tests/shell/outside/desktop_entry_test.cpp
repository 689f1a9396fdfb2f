// The desktop entry, checked by the freedesktop.org validator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(DesktopEntry, PassesTheValidator) {
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "desktop-file-validate is not installed";
  EXPECT_EQ(std::system((std::string("desktop-file-validate '") + ZARNIP_DESKTOP_ENTRY + "'").c_str()), 0);
}

}  // namespace
