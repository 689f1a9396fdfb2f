#pragma once
// CMangaEnginePacked: a document held for the undo history: its document
// properties (title, canvas size, resolution, background, guide …) in a
// private CMangaCore with the sizes of its layer and selection tables, one
// packed layer per layer, the
// active layer and the active selection's mask packed with its size and
// shape state. The range form holds only a run of consecutive layers (with
// the document properties) and restores them in place.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/edit/manga_layer_packed.h"
#include "engine/edit/tile_packer.h"

namespace neet {

class CMangaCore;
class CMangaEngine;

class CMangaEnginePacked {
 public:
  CMangaEnginePacked();
  ~CMangaEnginePacked();
  CMangaEnginePacked(const CMangaEnginePacked&) = delete;
  CMangaEnginePacked& operator=(const CMangaEnginePacked&) = delete;

  // The whole document. False, with the snapshot empty, when memory ran
  // out.
  bool Inflate(const CMangaEngine& engine);
  // Restores the whole document: properties and canvas size, the layer
  // table, every layer, the active layer and the active selection with its
  // levels, thumbnail, outline and shape state. False, changing nothing,
  // when the snapshot is not a whole-document one; false also when some
  // pixels could not be written back.
  bool Deflate(CMangaEngine& engine) const;
  // Layers first to last (inclusive), which must exist, and the document
  // properties. False (snapshot empty) for a bad range or out of memory.
  bool InflateRange(const CMangaEngine& engine, int first, int last);
  // Restores the run into the layers from `first` on. False, changing
  // nothing, when those layers do not all exist.
  bool DeflateRange(CMangaEngine& engine, int first) const;
  void Clear();

  // Bytes held, the range form included.
  uint64_t Size() const;

  int LayerCount() const noexcept { return int(m_layers.size()); }
  int ActiveIndex() const noexcept { return m_active; }

 private:
  bool CaptureProp(const CMangaEngine& engine);
  bool CaptureLayers(const CMangaEngine& engine, int first, int count);

  // Only the properties: a whole document would also keep canvas-sized
  // buffers alive in every record of the history.
  std::unique_ptr<CMangaCore> m_prop;
  int m_selectCount = 0;
  bool m_whole = false;
  int m_activeSelect = -1;
  std::vector<std::unique_ptr<CMangaLayerPacked>> m_layers;
  int32_t m_method = CTilePacker<CImageTile8>::kMethodSnappy;
  int m_active = -1;
  std::unique_ptr<CTilePacker<CImageTile8>> m_select;
  int m_selectWidth = 0;
  int m_selectHeight = 0;
  int m_selectType = 0;
};

}  // namespace neet
