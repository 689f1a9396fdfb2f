#pragma once
// Rendering a text balloon into tiles with working memory kept between
// renderings. A caller that renders again and again (the text editor's
// preview) keeps one CTextScratch, so that every rendering after the first
// reuses mapped pages (the text section, the grown edge, the turned block)
// instead of faulting in some 100 MB of fresh memory; Free gives the memory
// back.
#include <memory>

#include "engine/image/pixel.h"

namespace neet {

class CImage32;
class CTextBalloon;
template <class TImage, int TileSize, class TPixel, class TMipPixel>
class CImageTile;
using CImageTile32 = CImageTile<CImage32, 128, TBpp32, TBpp32>;

class CTextScratch {
 public:
  CTextScratch();
  CTextScratch(const CTextScratch&) = delete;
  CTextScratch& operator=(const CTextScratch&) = delete;
  ~CTextScratch();
  void Free();

  struct Buffers;
  Buffers& Get() { return *m; }

 private:
  std::unique_ptr<Buffers> m;
};

// The balloon's 32-bit rendering (CTextBalloon::UpdateImage) as
// CImageTile32::Copy of that image would leave the tiles, written into the
// tiles they already have while their size stays (tiles left without ink
// go). False as UpdateImage, with an empty 1 × 1 image.
bool UpdateImage(const CTextBalloon& balloon, CImageTile32* tiles, int dpi, CTextScratch& scratch);

}  // namespace neet
