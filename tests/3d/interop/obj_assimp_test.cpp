// A written .obj file as another program's importer reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine/3d/mesh3d.h"
#include "engine/3d/model_files.h"
#include "engine/3d/vertices3d.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

// Reads the number after "name:" in assimp's report, or -1, which no real count equals. The
// leading newline in the pattern ties the name to the start of a line.
int Field(const std::string& info, const std::string& name) {
  std::smatch m;
  const std::regex re("\\n" + name + ":\\s+(\\d+)");
  return std::regex_search(info, m, re) ? std::stoi(m[1]) : -1;
}

TEST(ObjInterop, AssimpReadsTheWrittenBox) {
  ZARNIP_NEED_TOOL(testing_support::CommandSucceeds("command -v assimp"), "assimp (assimp-utils)");
  testing_support::TempDir dir;
  CVertices3D v;
  CMesh3D m;
  v.SetBox(30, 20, 10, Bpp32(0xff000000));
  m.SetBox4();
  m.Add(0, 2, 5);  // one triangle besides the six quads
  const std::string path = dir.file("box.obj");
  ASSERT_TRUE(SaveMayaObj(std::filesystem::path(path).wstring(), &v, &m));
  std::string info;
  // Error output is merged into info, so a failing run shows its reason in the test message.
  ASSERT_TRUE(testing_support::RunCommand("assimp info '" + path + "' 2>&1", info)) << info;
  EXPECT_EQ(Field(info, "Meshes"), 1) << info;
  // Six quads make 12 triangles, and the added one makes 13.
  EXPECT_EQ(Field(info, "Faces"), 13) << info;  // each quad as two triangles
  EXPECT_EQ(Field(info, "Vertices"), 8) << info;
  // The box is centred in x and z but stands on y = 0: 30 wide gives ±15, 10 deep gives ±5, and
  // the height runs from 0 to 20.
  EXPECT_NE(info.find("Minimum point      (-15.000000 0.000000 -5.000000)"), std::string::npos) << info;
  EXPECT_NE(info.find("Maximum point      (15.000000 20.000000 5.000000)"), std::string::npos) << info;
}

}  // namespace
}  // namespace neet
