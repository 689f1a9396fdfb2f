#include "engine/base/file_protection.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace neet {
namespace file_protection_test {

using testing_support::W;

// A writer renames its new file over the old one, which the folder's
// permission alone allows: only this tells a protected file from another.
TEST(FileProtection, MayReplaceOnlyFilesThatMayBeWritten) {
  testing_support::TempDir dir;
  struct Case {
    const char* name;
    int mode;  // -1: no such file
    bool may;
  } cases[] = {
      {"missing", -1, true}, {"plain", 0644, true}, {"read-only", 0444, false}, {"no access", 0, false},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(c.name);
    if (c.mode >= 0) {
      std::ofstream(path) << "x";
      ASSERT_EQ(::chmod(path.c_str(), mode_t(c.mode)), 0);
    }
    EXPECT_EQ(MayReplaceFile(W(path)), c.may) << c.name;
  }
  // A folder is no file a writer would replace (it refuses it itself); a
  // name under a missing folder is free.
  EXPECT_TRUE(MayReplaceFile(W(dir.path().string())));
  EXPECT_TRUE(MayReplaceFile(W(dir.file("gone/f.txt"))));
}

}  // namespace file_protection_test
}  // namespace neet
