#pragma once
// A script brush whose script file the test writes, on a layer rig.
#include <fstream>
#include <string>

#include "engine/brush/brush_script.h"
#include "tests/brush/brush_test_support.h"
#include "tests/support/temp_dir.h"

namespace neet::testing_brush {

inline std::wstring WriteScript(const testing_support::TempDir& dir, const std::string& text,
                                const std::string& name = "test.bs") {
  const std::filesystem::path path = dir.path() / name;
  std::ofstream(path, std::ios::binary) << text;
  return path.wstring();
}

struct ScriptRig {
  ScriptRig(int depth, const std::string& text, int size = 32) : rig(depth, size) {
    rig.brush.SetProgram();
    SetScript(text);
  }
  void SetScript(const std::string& text) { rig.brush.scriptFile = WriteScript(dir, text); }
  // The whole stroke through the engine; the script's closing call is left
  // to the test.
  bool Draw() { return rig.Draw(brushProgram); }

  testing_support::TempDir dir;
  StrokeRig rig;
};

}  // namespace neet::testing_brush
