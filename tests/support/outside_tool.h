#pragma once
// Running programs that are not part of the build (ImageMagick, psd-tools,
// assimp, xmllint, hb-shape), for the tests that check our files against
// them. Such a test skips when its program is missing, except in runs that
// set ZARNIP_REQUIRE_TOOLS (make interop), where a missing program fails it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testing_support {

// Runs the shell command; its standard output into out (appended). False
// when it could not start or did not exit with 0.
inline bool RunCommand(const std::string& command, std::string& out) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return ::pclose(pipe) == 0;
}

// Whether the shell command succeeds, its output discarded.
inline bool CommandSucceeds(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// ImageMagick's convert (not a stand-in of the same name).
inline bool HaveImageMagick() {
  std::string version;
  return RunCommand("convert -version 2>/dev/null", version) &&
         version.find("Version: ImageMagick") != std::string::npos;
}

inline bool ToolsRequired() {
  const char* value = std::getenv("ZARNIP_REQUIRE_TOOLS");
  return value && *value && std::string(value) != "0";
}

}  // namespace testing_support

// In a test body: skips (or fails, when tools are required) unless present.
#define ZARNIP_NEED_TOOL(present, what)                                  \
  do {                                                                   \
    if (!(present)) {                                                    \
      if (testing_support::ToolsRequired()) FAIL() << what << " is missing"; \
      GTEST_SKIP() << what << " is not installed";                       \
    }                                                                    \
  } while (0)
