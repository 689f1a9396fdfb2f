#pragma once
// CMangaLayerPacked: one layer held for the undo history: its properties in
// a private layer object that carries no pixels, its pixels packed with the
// tile packer of its depth over their allocated tiles, and a copy of its
// materials. Inflate captures, Deflate restores (the names read backwards,
// as with the tile packer).
#include <cstdint>
#include <memory>

#include "engine/edit/tile_packer.h"

namespace neet {

class CMangaDocumentBase;
class CMangaLayer;
class CMangaLayerOverlay;

class CMangaLayerPacked {
 public:
  CMangaLayerPacked();
  ~CMangaLayerPacked();
  CMangaLayerPacked(const CMangaLayerPacked&) = delete;
  CMangaLayerPacked& operator=(const CMangaLayerPacked&) = delete;

  // Replaces any earlier content by the layer's state; the property copy is
  // owned by `core`. False, with the snapshot empty, when memory ran out.
  bool Inflate(const CMangaLayer& layer, CMangaDocumentBase* core);
  // Restores the captured state into `layer` of document `core`: its
  // properties, its size (the images emptied first), the pixels tile for
  // tile and the materials. False (the layer untouched) for an empty
  // snapshot; false also when the pixels could not be written back whole.
  bool Deflate(CMangaLayer& layer, CMangaDocumentBase* core) const;
  void Clear();

  // Bytes held: packed stream capacities, the property layer and the
  // materials.
  uint64_t Size() const;

 private:
  std::unique_ptr<CMangaLayer> m_prop;
  int32_t m_method = CTilePacker<CImageTile32>::kMethodSnappy;
  int m_width = 0;
  int m_height = 0;
  std::unique_ptr<CTilePacker<CImageTile32>> m_packed32;
  std::unique_ptr<CTilePacker<CImageTile8>> m_packed8;
  std::unique_ptr<CTilePacker<CImageTile1>> m_packed1;
  std::unique_ptr<CMangaLayerOverlay> m_materials;
};

}  // namespace neet
