#pragma once
// Test files made elsewhere (image suites), read in place from the shared
// folder beside the source tree (ZARNIP_TESTDATA, ../shared/testdata) or
// from the folder named by the environment variable ZARNIP_TESTDATA. A
// fresh clone may come without it: tests that need it skip with a message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace testing_support {

// The folder sub of the test files.
inline std::filesystem::path TestData(const char* sub) {
  const char* dir = std::getenv("ZARNIP_TESTDATA");
#ifdef ZARNIP_TESTDATA
  if (!dir || !*dir) dir = ZARNIP_TESTDATA;
#endif
  return std::filesystem::path(dir ? dir : "") / sub;
}

inline bool TestDataPresent(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder, error);
}

}  // namespace testing_support

// In a test body: skips with a message when the folder is absent.
#define ZARNIP_NEED_TEST_DATA(folder)                                                     \
  do {                                                                                    \
    if (!testing_support::TestDataPresent(folder))                                        \
      GTEST_SKIP() << (folder).string() << " is absent: test files made elsewhere"; \
  } while (0)
