#pragma once
// Documents with a given layer table, built through the document's own
// AddLayer so that files' odd structures (cycles, scattered folders, huge
// IDs) can be made exactly.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"

namespace neet::testing_document {

constexpr int kCanvas = 16;

constexpr TLayerType k1 = layerType1;
constexpr TLayerType k8 = layerType8;
constexpr TLayerType k32 = layerType32;
constexpr TLayerType kFolder = layerTypeFolder;

struct Row {
  TLayerType type;
  int id;
  int parent;  // −1 at the top level
};

// The document becomes a kCanvas square whose layers are exactly the rows,
// bottom first, each named "L<id>"; the bottom layer is active.
inline void BuildTable(CMangaEngine& doc, std::initializer_list<Row> rows) {
  ASSERT_TRUE(doc.Initialize(kCanvas, kCanvas));
  for (const Row& row : rows) {
    CMangaLayer proto;
    proto.SetType(row.type);
    proto.SetID(row.id);
    proto.SetParentID(row.parent);
    proto.SetName(L"L" + std::to_wstring(row.id));
    ASSERT_NE(doc.AddLayer(doc.LayerNum() - 1, &proto), nullptr);
  }
  doc.SetActive(0);
}

// Appends plain 32-bit layers until the table holds n.
inline void FillTo(CMangaEngine& doc, int n) {
  CMangaLayer proto;
  proto.SetID(100000);
  while (doc.LayerNum() < n) ASSERT_NE(doc.AddLayer(doc.LayerNum() - 1, &proto), nullptr);
}

// The IDs of the table, bottom first.
inline std::vector<int> IDs(const CMangaEngine& doc) {
  std::vector<int> ids;
  for (int i = 0; i < doc.LayerNum(); ++i) ids.push_back(doc.LayerAt(i)->ID());
  return ids;
}

inline std::vector<int> Parents(const CMangaEngine& doc) {
  std::vector<int> parents;
  for (int i = 0; i < doc.LayerNum(); ++i) parents.push_back(doc.LayerAt(i)->ParentID());
  return parents;
}

}  // namespace neet::testing_document
