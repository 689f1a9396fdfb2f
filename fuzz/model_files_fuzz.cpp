// Model files of other modelling programs (".mqo" and ".obj"): every input
// through both readers. Faces the readers keep must name vertices in the
// list, since the 3D scene indexes the vertex list by them unchecked.
#include "engine/3d/model_files.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  return {
      "Metasequoia Document\r\nObject \"box\" {\r\n\tvertex 4 {\r\n\t\t0 0 0\r\n\t\t1 0 0\r\n"
      "\t\t1 1 0\r\n\t\t0 1 0\r\n\t}\r\n\tface 2 {\r\n\t\t3 V(0 1 2)\r\n\t\t4 V(0 1 2 3)\r\n"
      "\t}\r\n}\r\nObject \"b\" {\r\n\tvertex 3 {\r\n\t\t0 0 1\r\n\t\t1 0 1\r\n\t\t0 1 1\r\n"
      "\t}\r\n\tface 1 {\r\n\t\t3 V(0 1 2)\r\n\t}\r\n}\r\n",
      "# cube corner\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1.5 -2\nvn 0 0 1\n"
      "f 1/1/1 2/2/1 3/3/1\nf 1 2 3 4\nf 1 2\nf 9 1 2\n",
      // A byte-order mark, relative indices, a polygon and comments.
      "\xEF\xBB\xBFv 0 0 0 # a\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 2 0\nf -5 -4 -3 # b\nf 1 2 3 4 5\nf -1 -2 -9\n",
      "Metasequoia Document\nObject \"p\" {\n vertex 5 {\n  0 0 0\n  1 0 0\n  1 1 0\n  0 1 0\n  0 2 0\n }\n"
      " face 1 {\n  5 V(0 1 2 3 4) M(0)\n }\n}\n",
  };
}

}  // namespace neet::fuzz

namespace {

void CheckFaces(const neet::CVertices3D& vertices, const neet::CMesh3D& mesh) {
  for (int f = 0; f < mesh.Count(); ++f)
    if (!neet::FaceValid(*mesh.Face(f), vertices)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::wstring path = fuzz::InputFile(data, size);
  if (path.empty()) return 0;
  {
    CVertices3D vertices;
    CMesh3D mesh;
    if (OpenMqo(path, &vertices, &mesh)) CheckFaces(vertices, mesh);
  }
  {
    CVertices3D vertices;
    CMesh3D mesh;
    if (OpenMayaObj(path, &vertices, &mesh)) CheckFaces(vertices, mesh);
  }
  return 0;
}
