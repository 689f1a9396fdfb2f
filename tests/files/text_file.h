#pragma once
// Small XML fixtures written and read as plain text.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/base/text_encoding.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/wide.h"

namespace neet::testing_text {

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using testing_support::W;

// `write` replaces the file at path with more than 64 bytes; while no file
// may grow that large it must report failure and leave the old file whole.
inline void ExpectFailedWriteKeepsFile(const std::string& path, const std::function<bool()>& write) {
  const std::string old = ReadText(path);
  ASSERT_FALSE(old.empty());
  testing_support::FileSizeLimit limit(64);
  ASSERT_TRUE(limit.active());
  EXPECT_FALSE(write());
  EXPECT_EQ(ReadText(path), old);
}

}  // namespace neet::testing_text
