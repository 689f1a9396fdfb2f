#include "engine/3d/model_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/3d/mesh_faces.h"

namespace neet {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

std::wstring Wide(const std::string& path) { return std::filesystem::path(path).wstring(); }

// Writes text to a file of the folder and returns its wide path.
std::wstring Fixture(const TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = dir.file(name);
  EXPECT_TRUE(WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end())));
  return Wide(path);
}

using testing_support::Faces;

std::string Cube(const std::string& name, double offset) {
  std::string s = "Object \"" + name + "\" {\n\tvisible 15\n\tvertex 8 {\n";
  for (int i = 0; i < 8; ++i) {
    s += "\t\t" + std::to_string(offset + (i & 1)) + " " + std::to_string((i >> 1) & 1) + " " +
         std::to_string((i >> 2) & 1) + "\n";
  }
  s += "\t}\n\tface 3 {\n";
  s += "\t\t3 V(0 1 2) M(0) UV(0 0 1 0 1 1)\n";
  s += "\t\t4 V(4 5 7 6)\n";
  s += "\t\t5 V(0 1 2 3 4)\n";  // five corners: a fan of three triangles
  s += "\t}\n}\n";
  return s;
}

TEST(ModelFiles, MqoMergesObjectsAndReversesEveryFace) {
  TempDir dir;
  const std::string text = "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\nScene {\r\n\tpos 0 0 1500\r\n}\r\n" +
                           Cube("a", 0) + Cube("b", 10) + "Eof\r\n";
  CVertices3D v;
  CMesh3D m;
  m.Add(0, 1, 2);  // a face already there is reversed too
  ASSERT_TRUE(OpenMqo(Fixture(dir, "two.mqo", text), &v, &m));
  ASSERT_EQ(v.Count(), 16);
  EXPECT_EQ(v.Vertex(9)->pos.x, 11.0);
  EXPECT_EQ(v.Vertex(9)->color, Bpp32(0xff808080));
  EXPECT_EQ(Faces(m), (std::vector<std::vector<int>>{
                          {2, 1, 0},
                          {2, 1, 0}, {4, 6, 7, 5}, {2, 1, 0}, {3, 2, 0}, {4, 3, 0},
                          {10, 9, 8}, {12, 14, 15, 13}, {10, 9, 8}, {11, 10, 8}, {12, 11, 8}}));
  EXPECT_EQ(v.longAxis, -1);  // the readers leave AddClose to the object
}

TEST(ModelFiles, MqoRefusesBadFacesAndNumbers) {
  TempDir dir;
  const std::string head = "Object \"x\" {\n vertex 3 {\n  0 0 0\n  1 0 0\n  0 1 0\n }\n face 1 {\n";
  const struct {
    const char* faceLine;
    bool ok;
    int faces;
  } cases[] = {
      {"  3 V(0 1 2)\n", true, 1},
      {"  3 V(0 1 9)\n", false, 0},       // outside the vertex list
      {"  4 V(0 1 2)\n", false, 0},       // fewer corners than its count
      {"  3 V(0 1 2) 0 0 0 0\n", true, 1},
      {"  x V(0 1 2)\n", false, 0},       // a count that is no number
      {"  3 V(0 1 99999999999)\n", false, 0},
      {"  5 V(0 1 2 0 1)\n", true, 3},
      {"  5 V(0 1 2 0)\n", false, 0},    // a polygon short of its corners
      {"  2 V(0 1) 0 0\n", true, 0},     // an edge is no face
      {"  3 V( 0 1 2)\n", true, 1},       // "V(" reads as 0 (no digits)
  };
  for (const auto& c : cases) {
    CVertices3D v;
    CMesh3D m;
    const bool ok = OpenMqo(Fixture(dir, "f.mqo", head + c.faceLine + " }\n}\n"), &v, &m);
    EXPECT_EQ(ok, c.ok) << c.faceLine;
    if (ok) {
      EXPECT_EQ(m.Count(), c.faces) << c.faceLine;
    }
  }
  // Vertex lines: four numbers are ignored, a bad number fails the file.
  CVertices3D v;
  CMesh3D m;
  EXPECT_TRUE(OpenMqo(Fixture(dir, "v.mqo", "vertex 2 {\n1 2 3 4\n1 2 3\n}\n"), &v, &m));
  EXPECT_EQ(v.Count(), 1);
  EXPECT_FALSE(OpenMqo(Fixture(dir, "v.mqo", "vertex 1 {\n1 2 3e\n}\n"), &v, &m));
  EXPECT_FALSE(OpenMqo(Fixture(dir, "e.mqo", ""), &v, &m));
  EXPECT_FALSE(OpenMqo(Wide(dir.file("missing.mqo")), &v, &m));
  // A section merely beginning with "vertex" is not one.
  CVertices3D w;
  EXPECT_TRUE(OpenMqo(Fixture(dir, "a.mqo", "vertexattr {\n1 2 3\n}\n"), &w, &m));
  EXPECT_EQ(w.Count(), 0);
}

TEST(ModelFiles, ObjFacesAndLineEnds) {
  TempDir dir;
  const std::string vertices = "# comment\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\n";
  const struct {
    std::string body;
    std::vector<std::vector<int>> faces;
  } cases[] = {
      {"f 1/1/1 2/2/2 3/3/3\n", {{0, 1, 2}}},
      {"f 1 2 3\n", {{0, 1, 2}}},
      {"f 1//1 2//1 3//1 4//1\n", {{0, 1, 2, 3}}},
      {"f 1 2 3 4 1\n", {{0, 1, 2}, {0, 2, 3}, {0, 3, 0}}},  // five corners: a fan
      {"f 1 2 9\nf 4 3 2\n", {{3, 2, 1}}},  // a missing vertex skips the line only
      {"f 0 1 2\n", {}},                  // indices count from 1
      {"f /1 2 3\n", {}},                 // empty index reads 0
  };
  for (const auto& c : cases) {
    CVertices3D v;
    CMesh3D m;
    ASSERT_TRUE(OpenMayaObj(Fixture(dir, "m.obj", vertices + c.body), &v, &m)) << c.body;
    EXPECT_EQ(v.Count(), 4);
    EXPECT_EQ(Faces(m), c.faces) << c.body;
  }
  // Written on Windows: CR LF and tabs separate like LF and spaces.
  CVertices3D v;
  CMesh3D m;
  ASSERT_TRUE(OpenMayaObj(Fixture(dir, "crlf.obj", "v 1.5 2 3\r\nv\t4 5 6\r\nv 7 8 9\r\nf 1 2 3\r\n"), &v, &m));
  ASSERT_EQ(v.Count(), 3);
  EXPECT_EQ(v.Vertex(0)->pos.z, 3.0);
  EXPECT_EQ(v.Vertex(1)->pos.x, 4.0);
  EXPECT_EQ(m.Count(), 1);
}

// Files as other programs write them: relative indices, polygons, comments
// after data and a byte-order mark all keep their faces.
TEST(ModelFiles, ObjAndMqoAsOtherProgramsWriteThem) {
  TempDir dir;
  const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
  const std::string pentagon = square + "v 0.5 1.5 0\n";
  const struct {
    const char* name;
    std::string text;
    int vertices;
    std::vector<std::vector<int>> faces;
  } cases[] = {
      {"relative.obj", square + "f -4 -3 -2\nf -4/-4/-4 -2//-2 -1\n", 4, {{0, 1, 2}, {0, 2, 3}}},
      {"relative_grows.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf -3 -2 -1\nv 0 1 0\nf -4 -2 -1\n", 4,
       {{0, 1, 2}, {0, 2, 3}}},
      {"relative_outside.obj", square + "f -5 -2 -1\nf 1 2 3\n", 4, {{0, 1, 2}}},
      {"pentagon.obj", pentagon + "f 1 2 3 5 4\n", 5, {{0, 1, 2}, {0, 2, 4}, {0, 4, 3}}},
      {"comments.obj", "v 0 0 0 # origin\nv 1 0 0\nv 1 1 0#tight\nf 1 2 3 # one\n#f 3 2 1\n", 3, {{0, 1, 2}}},
      {"bom.obj", "\xEF\xBB\xBFv 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n", 3, {{0, 1, 2}}},
      {"bom.mqo", "\xEF\xBB\xBFMetasequoia Document\nvertex 5 {\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 2 0\n}\n"
                  "face 1 {\n5 V(0 1 2 3 4) M(0)\n}\n",
       5, {{2, 1, 0}, {3, 2, 0}, {4, 3, 0}}},
  };
  for (const auto& c : cases) {
    CVertices3D v;
    CMesh3D m;
    const std::wstring path = Fixture(dir, c.name, c.text);
    const bool mqo = std::string(c.name).ends_with(".mqo");
    ASSERT_TRUE(mqo ? OpenMqo(path, &v, &m) : OpenMayaObj(path, &v, &m)) << c.name;
    EXPECT_EQ(v.Count(), c.vertices) << c.name;
    EXPECT_EQ(Faces(m), c.faces) << c.name;
  }
}

TEST(ModelFiles, ObjRefusesTokensThatAreNotNumbers) {
  TempDir dir;
  const struct {
    std::string text;
    bool ok;
    int vertices;
  } cases[] = {
      {"v 1.5abc 2 3\n", false, 0},
      {"v 1 2 3\nf 1 2 x\n", false, 1},
      {"v 1 2\nv 1 2 3 1.0\n", true, 1},  // too few numbers: skipped; w ignored
      {"v 1 2 nan\n", false, 0},
      {"v 1 2 3", true, 1},               // no final line end
  };
  for (const auto& c : cases) {
    CVertices3D v;
    CMesh3D m;
    EXPECT_EQ(OpenMayaObj(Fixture(dir, "b.obj", c.text), &v, &m), c.ok) << c.text;
    EXPECT_EQ(v.Count(), c.vertices) << c.text;
  }
  // The text ends at a zero byte; the reader never looks past the file.
  std::vector<uint8_t> bytes = {'v', ' ', '1', ' ', '2', ' ', '3', '\n', 0, 'v', ' ', 'x'};
  ASSERT_TRUE(WriteFileBytes(dir.file("z.obj"), bytes));
  CVertices3D v;
  CMesh3D m;
  EXPECT_TRUE(OpenMayaObj(Wide(dir.file("z.obj")), &v, &m));
  EXPECT_EQ(v.Count(), 1);
  bytes = {'v', ' ', '1', ' ', '2', ' ', '3'};  // no terminator at all
  ASSERT_TRUE(WriteFileBytes(dir.file("n.obj"), bytes));
  EXPECT_TRUE(OpenMayaObj(Wide(dir.file("n.obj")), &v, &m));
  EXPECT_EQ(v.Count(), 2);
  EXPECT_FALSE(OpenMayaObj(Wide(dir.file("missing.obj")), &v, &m));
}

TEST(ModelFiles, ObjWriterBytesAndRoundTrip) {
  TempDir dir;
  CVertices3D v;
  v.Add(0, 0, 0, 0, 0, 1, Bpp32(0xff000000), 0, 0);
  v.Add(1.5, 0, 0, 0, 0, 1, Bpp32(0xff000000), 0, 0);
  v.Add(1.5, 2, -0.25, 0, 0, 1, Bpp32(0xff000000), 0, 0);
  v.Add(0, 2, 1234567, 0, 0, 1, Bpp32(0xff000000), 0, 0);
  CMesh3D m;
  m.Add(0, 1, 2);
  m.Add(0, 1, 2, 3);
  m.Add(0, 1, 7);  // names a missing vertex: left out
  const std::string path = dir.file("out.obj");
  ASSERT_TRUE(SaveMayaObj(Wide(path), &v, &m));
  const std::string want =
      "# exported by open_obj\r\no \r\n"
      "v 0 0 0\r\nv 1.5 0 0\r\nv 1.5 2 -0.25\r\nv 0 2 1.23457e+06\r\n"
      "vn 0 0 1\r\nvn 0 0 1\r\nvn 0 0 1\r\nvn 0 0 1\r\n"
      "g Mesh-0\r\n"
      "f 1//1 2//2 3//3\r\n"
      "f 1//1 2//2 3//3\r\nf 1//1 3//3 4//4\r\n";
  const auto bytes = ReadFileBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), want);

  CVertices3D back;
  CMesh3D faces;
  ASSERT_TRUE(OpenMayaObj(Wide(path), &back, &faces));
  EXPECT_EQ(back.Count(), 4);
  EXPECT_EQ(Faces(faces), (std::vector<std::vector<int>>{{0, 1, 2}, {0, 1, 2}, {0, 2, 3}}));
}

TEST(ModelFiles, ObjWriterReportsFailure) {
  TempDir dir;
  CVertices3D v;
  v.Add(1, 2, 3);
  CMesh3D m;
  EXPECT_FALSE(SaveMayaObj(Wide(dir.file("no/such/folder/x.obj")), &v, &m));
  // The target is a folder: the final rename fails and the folder stays.
  std::filesystem::create_directory(dir.file("taken.obj"));
  EXPECT_FALSE(SaveMayaObj(Wide(dir.file("taken.obj")), &v, &m));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken.obj")));
}

TEST(ModelFiles, ObjWriterRefusesAReadOnlyFolder) {
  TempDir dir;
  CVertices3D v;
  v.Add(1, 2, 3);
  CMesh3D m;
  // Not enforced for a privileged user.
  const std::string locked = dir.file("locked");
  std::filesystem::create_directory(locked);
  ::chmod(locked.c_str(), 0500);
  if (::access(locked.c_str(), W_OK) == 0) {
    ::chmod(locked.c_str(), 0700);
    GTEST_SKIP() << "the folder stays writable for this user";
  }
  EXPECT_FALSE(SaveMayaObj(Wide(locked + "/x.obj"), &v, &m));
  ::chmod(locked.c_str(), 0700);
}

TEST(ModelFiles, NumberPartAndTabRemoval) {
  const struct {
    const char* in;
    const char* digits;
    const char* noTabs;
  } cases[] = {
      {"V(12", "12", "V(12"}, {"-3", "3", "-3"}, {"a\tb\r\nc", "", "abc"}, {"", "", ""}, {"1.5e3)", "153", "1.5e3)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getNumberPart(c.in), c.digits) << c.in;
    EXPECT_EQ(removeTab(c.in), c.noTabs) << c.in;
  }
}

}  // namespace
}  // namespace neet
