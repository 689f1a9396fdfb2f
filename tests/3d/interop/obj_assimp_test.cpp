// A written .obj file as another program's importer reads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "engine/3d/mesh3d.h"
#include "engine/3d/model_files.h"
#include "engine/3d/vertices3d.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

// The tool's standard output, or false when it could not run.
bool RunTool(const std::string& command, std::string& out) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  return ::pclose(pipe) == 0;
}

int Field(const std::string& info, const std::string& name) {
  std::smatch m;
  const std::regex re("\\n" + name + ":\\s+(\\d+)");
  return std::regex_search(info, m, re) ? std::stoi(m[1]) : -1;
}

TEST(ObjInterop, AssimpReadsTheWrittenBox) {
  std::string probe;
  if (!RunTool("command -v assimp", probe)) GTEST_SKIP() << "assimp (assimp-utils) is not installed";
  testing_support::TempDir dir;
  CVertices3D v;
  CMesh3D m;
  v.SetBox(30, 20, 10, Bpp32(0xff000000));
  m.SetBox4();
  m.Add(0, 2, 5);  // one triangle besides the six quads
  const std::string path = dir.file("box.obj");
  ASSERT_TRUE(SaveMayaObj(std::filesystem::path(path).wstring(), &v, &m));
  std::string info;
  ASSERT_TRUE(RunTool("assimp info '" + path + "' 2>&1", info)) << info;
  EXPECT_EQ(Field(info, "Meshes"), 1) << info;
  EXPECT_EQ(Field(info, "Faces"), 13) << info;  // each quad as two triangles
  EXPECT_EQ(Field(info, "Vertices"), 8) << info;
  EXPECT_NE(info.find("Minimum point      (-15.000000 0.000000 -5.000000)"), std::string::npos) << info;
  EXPECT_NE(info.find("Maximum point      (15.000000 20.000000 5.000000)"), std::string::npos) << info;
}

}  // namespace
}  // namespace neet
