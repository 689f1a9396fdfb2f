#pragma once
// CMangaEngineAnimation: a document seen as animation frames. Every
// top-level layer (parent −1, usually a folder holding one drawing) is one
// frame, numbered by its position among the top-level layers, bottom first;
// a layer inside a folder has the frame of its top-level folder. With the
// mode on only the current frame is flattened, and the frames just before
// and after it are kept as onion skins: 8-bit darkness images of the
// document's size (255 − luminance under the pixel's alpha) with 7-level
// mipmaps, which the view tints with ColorPrev / ColorNext at opacity Alpha.
#include <vector>

#include "engine/image/mipmap.h"
#include "engine/image/pixel.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaEngine;
class CMangaLayer;

class CMangaEngineAnimation {
 public:
  using Mipmap = CMipmapTile<CImageTile8, 7>;

  // Mode off, current frame 0, both onion images empty (0 × 0).
  explicit CMangaEngineAnimation(CMangaEngine* document);
  CMangaEngineAnimation(const CMangaEngineAnimation&) = delete;
  CMangaEngineAnimation& operator=(const CMangaEngineAnimation&) = delete;

  CMangaEngine* Document() const noexcept { return m_document; }
  // Animation mode with onion skin; off at construction.
  bool On() const noexcept { return m_on; }
  void SetOn(bool on) noexcept { m_on = on; }
  // The shown frame; −1 when the active layer was not found.
  int CurrentFrame() const noexcept { return m_frame; }

  // Frame of layer i: the number of top-level layers below it; −1 for an
  // invalid index.
  int FrameIndex(int i) const;
  // Table index of the top-level layer of that frame; −1 when none.
  int LayerIndex(int frame) const;
  // The shown frame becomes the frame of layer i.
  void SetActiveFromLayer(int i) { m_frame = FrameIndex(i); }
  // Layer i belongs to the shown frame.
  bool LayerVisible(int i) const { return FrameIndex(i) == m_frame; }
  // Re-renders both onion skins around the frame of layer i.
  void UpdateOnion(int i);
  // With the mode on: the frame of layer i's top-level layer is shown and
  // its neighbours rendered again. Activation calls it, and so does any
  // change that may have redrawn a neighbouring frame without activating
  // a layer (an undone stroke, move or property on another frame, a member
  // of its folder hidden or shown).
  void Follow(int i);
  // The frame's top-level layer flattened into the image, or the image
  // emptied when the frame does not exist.
  void Update(int frame, CImageTile8& image, Mipmap& mip);
  // The layer at document size as darkness into the image, levels rebuilt.
  void Rasterize(CMangaLayer* layer, CImageTile8& image, Mipmap& mip);
  // Empties the image (its size stays) and its levels.
  void Clear(CImageTile8& image, Mipmap& mip);

  static constexpr TBpp32 ColorPrev() noexcept { return Bpp32(0xffff0000u); }
  static constexpr TBpp32 ColorNext() noexcept { return Bpp32(0xff00ff00u); }
  static constexpr int Alpha() noexcept { return 64; }

  // For every layer in table order the index of its top-level layer, each
  // appended only when it differs from the last: one entry per frame.
  std::vector<int> GetExportLayerIndex() const;
  // The entry after (before) the active layer's top-level layer in that
  // list; −1 with fewer than two entries, when it is not listed, or at the
  // last (first) entry.
  int NextIndex() const;
  int PrevIndex() const;

  CImageTile8& PrevImage() noexcept { return m_prev; }
  CImageTile8& NextImage() noexcept { return m_next; }
  Mipmap& PrevMip() noexcept { return m_prevMip; }
  Mipmap& NextMip() noexcept { return m_nextMip; }

 private:
  // The neighbour of the active layer's frame in the export list.
  int Neighbour(int step) const;
  static void RebuildLevels(Mipmap& mip);

  CMangaEngine* m_document;
  bool m_on = false;
  int m_frame = 0;
  CImageTile8 m_prev;
  CImageTile8 m_next;
  Mipmap m_prevMip;
  Mipmap m_nextMip;
};

}  // namespace neet
