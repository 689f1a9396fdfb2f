// The desktop entry, checked by the freedesktop.org validator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/outside_tool.h"

namespace {

TEST(DesktopEntry, PassesTheValidator) {
  ZARNIP_NEED_TOOL(testing_support::CommandSucceeds("command -v desktop-file-validate"), "desktop-file-validate");
  EXPECT_EQ(std::system((std::string("desktop-file-validate '") + ZARNIP_DESKTOP_ENTRY + "'").c_str()), 0);
}

// The program takes one file per start, a later start handing it to the
// running one: several files opened together from a file manager must
// start it once each, or all but the first are never opened.
TEST(DesktopEntry, StartsOncePerFile) {
  std::ifstream entry(ZARNIP_DESKTOP_ENTRY);
  std::string line, exec;
  while (std::getline(entry, line))
    if (line.rfind("Exec=", 0) == 0) exec = line;
  ASSERT_FALSE(exec.empty());
  EXPECT_NE(exec.find(" %f"), std::string::npos) << exec;
  for (const char* many : {"%F", "%U", "%u"}) EXPECT_EQ(exec.find(many), std::string::npos) << exec;
}

}  // namespace
