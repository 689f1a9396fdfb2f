#pragma once
// CMangaSelect: one selection of a document: an 8-bit tiled mask of the
// canvas size (0 not selected, 255 fully selected, values between for soft
// edges) with 7 reduced levels for the view, a thumbnail fitted into
// 50 × 50, the marching-ants outline, a shape state and edit stamps. The
// selection edits change the mask and then call the OnUpdate family here;
// canvas resamples and trims call Resample and Trim, which rebuild
// everything derived from the mask.
//
// Owner: the document the selection belongs to. Copies never take the
// source's owner: the copying document passes itself, so a selection copied
// from a document that is later destroyed never points into it.
#include <cstdint>

#include "engine/base/progress.h"
#include "engine/draw/ants.h"
#include "engine/image/image8.h"
#include "engine/image/mipmap.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaDocumentBase;

class CMangaSelect {
 public:
  using Mipmap = CMipmapTile<CImageTile8, 7>;
  using Outline = CAnts<CImageTile8>;

  static constexpr int kThumbSide = 50;
  static constexpr int kMipLevels = 7;

  // Shape states.
  static constexpr int kShapeNone = 0;
  static constexpr int kShapeRect = 1;   // a rectangle, outline built as one
  static constexpr int kShapeOther = 2;  // any other shape
  static constexpr int kShapeAll = 3;    // the whole canvas

  // Empty 0 × 0 mask, levels 1 × 1.
  CMangaSelect();
  ~CMangaSelect();
  CMangaSelect(const CMangaSelect&) = delete;
  CMangaSelect& operator=(const CMangaSelect&) = delete;

  CMangaDocumentBase* Owner() const noexcept { return m_owner; }
  void SetOwner(CMangaDocumentBase* document) noexcept { m_owner = document; }

  // Becomes a copy of the source (mask, levels, outline, thumbnail, shape
  // state) owned by the given document; edit stamps are not copied. False
  // when the mask could not be copied whole.
  bool Copy(const CMangaSelect& source, CMangaDocumentBase* document);
  // Scales the mask to width × height and rebuilds levels, thumbnail and
  // outline. False, nothing changed, when memory ran out for the scaled
  // mask: a mask left at the old size would no longer match the canvas.
  bool Resample(int width, int height, ProgressCallback callback);
  // Crops the mask to the canvas rectangle and rebuilds levels, thumbnail
  // and outline. False, nothing changed, when memory ran out for the
  // cropped mask.
  bool Trim(const NRECT& rect);
  // Empties mask, levels and outline; shape state 0. The thumbnail is left
  // for OnUpdateClear.
  void Clear();

  // The whole mask: every level from the one above, the whole thumbnail.
  void OnUpdate();
  // A changed rectangle, widened to the 128-pixel grid: levels and the
  // part of the thumbnail that shows it.
  void OnUpdate(int x, int y, int w, int h);
  // After a new selection replaced the old one within the rectangle:
  // levels and thumbnail cleared, then refreshed over it.
  void OnUpdateNew(int x, int y, int w, int h);
  // After Clear: levels and thumbnail emptied.
  void OnUpdateClear();
  // After select-all: levels and thumbnail filled with 255 (the mask
  // itself is the caller's).
  void OnUpdateFill();

  // Fits the thumbnail to the mask within 50 × 50.
  void ResizeThumb();
  void UpdateThumb();
  void UpdateThumb(int x, int y, int w, int h);
  void ClearThumb();

  // Marks the selection changed at the current millisecond tick; the main
  // window's watch timer polls the flag and resets it.
  void Edit();
  bool IsEdited() const noexcept { return m_edited; }
  void SetEdited(bool edited) noexcept { m_edited = edited; }
  // Ticks wrap: compare by 32-bit unsigned difference.
  uint32_t EditTime() const noexcept { return m_editTime; }

  // Estimate in bytes: 16384 per allocated tile of the mask and its levels.
  uint64_t Size() const;

  // The canvas area the selection covers: the bounding rectangle of the
  // mask's non-zero pixels on the canvas, widened to the 128-pixel tile
  // grid; the null rectangle when nothing is selected. Unlike the rectangle
  // of the mask's tiles it does not depend on which empty tiles the mask
  // holds (a selection erased away, an undo or a file leave them), so a
  // selection that selects nothing counts as none.
  NRECT SelectedArea() const;
  // True when some canvas pixel is selected (SelectedArea not null), found
  // without measuring the area.
  bool Selects() const;

  int ShapeState() const noexcept { return m_shape; }
  void SetShapeState(int state) noexcept { m_shape = state; }

  CImageTile8& Mask() noexcept { return m_mask; }
  const CImageTile8& Mask() const noexcept { return m_mask; }
  Mipmap& Mip() noexcept { return m_mip; }
  const Mipmap& Mip() const noexcept { return m_mip; }
  const CImage8& Thumb() const noexcept { return m_thumb; }
  // The marching-ants edge list with its drawing state.
  Outline& Ants() noexcept { return m_outline; }
  const Outline& Ants() const noexcept { return m_outline; }

 private:
  // Levels resized and rebuilt, thumbnail redrawn, outline rebuilt: what
  // follows a new mask size.
  void AfterMaskResize();
  // The outline: emptied, rebuilt from the mask, copied.
  void ClearOutline();
  void RebuildOutline();
  void CopyOutline(const CMangaSelect& source);

  CMangaDocumentBase* m_owner = nullptr;
  CImageTile8 m_mask;
  Mipmap m_mip;
  CImage8 m_thumb;
  Outline m_outline;
  int32_t m_shape = kShapeNone;
  bool m_edited = false;
  uint32_t m_editTime = 0;
};

}  // namespace neet
