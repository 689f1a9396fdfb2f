// The desktop entry, checked by the freedesktop.org validator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/outside_tool.h"

namespace {

TEST(DesktopEntry, PassesTheValidator) {
  ZARNIP_NEED_TOOL(testing_support::CommandSucceeds("command -v desktop-file-validate"), "desktop-file-validate");
  EXPECT_EQ(std::system((std::string("desktop-file-validate '") + ZARNIP_DESKTOP_ENTRY + "'").c_str()), 0);
}

}  // namespace
