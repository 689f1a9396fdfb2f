#pragma once
// CMangaEngineOverlay: up to eight pictures laid over the whole canvas, above
// every layer (page numbers of project pages); not saved with the document
// and not part of undo. The flattening draws them last in every slice; the
// view draws them at its zoom's mipmap level.
//
// COverlayImage: one picture in 128-pixel tiles with a 7-level mipmap (level
// k of side s is trunc(s / 2^k) raised to even, at least 1, always from the
// picture's own size) and the canvas position of its top-left pixel.
#include <array>
#include <memory>

#include "engine/image/image32.h"
#include "engine/image/mipmap.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaEngine;

class COverlayImage {
 public:
  using Mipmap = CMipmapTile<CImageTile32, 7>;

  // An empty 0 × 0 picture at (0, 0), its levels 1 × 1 and empty.
  COverlayImage();
  COverlayImage(const COverlayImage&) = delete;
  COverlayImage& operator=(const COverlayImage&) = delete;

  void SetOfs(int x, int y) noexcept {
    m_x = x;
    m_y = y;
  }
  int X() const noexcept { return m_x; }
  int Y() const noexcept { return m_y; }
  // Takes the picture's size and pixels and rebuilds the levels; the
  // position stays. False when memory ran out (the picture is then partly
  // or wholly missing).
  bool Set(const CImage32* image);
  // Becomes a copy of the other picture with its position; nothing for null.
  void Copy(const COverlayImage* other);

  CImageTile32& Image() noexcept { return m_image; }
  // Level 0 is the picture, 1 .. 7 its halvings; null otherwise.
  CImageTile32* Level(int k) const noexcept { return m_mipmap.Level(k); }

 private:
  // Sizes every level from the picture and builds each from the one above.
  void RebuildLevels();

  CImageTile32 m_image;
  Mipmap m_mipmap;
  int m_x = 0;
  int m_y = 0;
};

class CMangaEngineOverlay {
 public:
  static constexpr int kMaxOverlays = 8;

  explicit CMangaEngineOverlay(CMangaEngine* document) : m_document(document) {}
  CMangaEngineOverlay(const CMangaEngineOverlay&) = delete;
  CMangaEngineOverlay& operator=(const CMangaEngineOverlay&) = delete;

  CMangaEngine* Document() const noexcept { return m_document; }
  // Deletes every overlay; returns how many there were.
  int ClearOverlay();
  // A new empty overlay at the end; null when eight exist.
  COverlayImage* AddOverlay();
  // A new overlay at the end holding the picture (Set); null when eight
  // exist.
  COverlayImage* AddOverlay(const CImage32* image);
  // Overlay i; null outside 0..OverlayNum() − 1.
  COverlayImage* Overlay(int i) const noexcept {
    return unsigned(i) < unsigned(m_count) ? m_overlays[size_t(i)].get() : nullptr;
  }
  int OverlayNum() const noexcept { return m_count; }

 private:
  CMangaEngine* m_document;
  std::array<std::unique_ptr<COverlayImage>, kMaxOverlays> m_overlays;
  int m_count = 0;
};

}  // namespace neet
