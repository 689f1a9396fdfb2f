#pragma once
// A mesh's faces as lists of vertex indices, to compare with whole lists.
#include <vector>

#include "engine/3d/mesh3d.h"

namespace testing_support {

inline std::vector<std::vector<int>> Faces(const neet::CMesh3D& m) {
  std::vector<std::vector<int>> out;
  for (int i = 0; i < m.Count(); ++i) {
    const neet::CFace3D* f = m.Face(i);
    out.emplace_back(f->idx, f->idx + f->num);
  }
  return out;
}

}  // namespace testing_support
