#pragma once
// CMangaEngineRaster: flattens a document's layer stack into one 32-bit
// image, by horizontal slices. RasterizeSlice composites one slice into a
// plain image whose height is the slice height (256 rows for the
// whole-document variants, 128 for a tile); the variants copy the slices
// into their destination. Memory is bounded by the slice: the scratch image
// and, per folder that is not pass-through and per clipping group, the
// layers' slot-0 folder and clip buffers of the same size.
//
// The compositor owns its document pointer and one scratch image that
// vector layers are rendered into, sized to the slice on first use and kept
// from slice to slice and call to call (at most one slice of memory). It
// uses worker slot 0 of the layers' buffers, which the canvas view's first
// worker also uses; both run on the UI thread and never overlap.
#include <cstdint>

#include "engine/base/progress.h"
#include "engine/image/image32.h"
#include "engine/image/pixel.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaEngine;
class CMangaLayer;

// What a flattening draws.
struct CRasterizeOption {
  // Every slice is filled with it before the layers are drawn; 0 gives a
  // transparent result.
  TBpp32 background{};
  // The colour of 1-bit and 8-bit layers becomes opaque black or white by
  // its luminance (IgnoredColor).
  bool contrastColor = false;
  // 8-bit layers with a screen tone are drawn from their grey pixels.
  bool ignoreHalftone = false;
  // The layer colour becomes opaque black (after contrastColor).
  bool blackColor = false;
  // Draft layers, and layers inside draft folders, are drawn.
  bool drawDraft = false;
  // Vector objects in screen mode (template guide lines show); else output.
  bool showGuides = false;
  // Text layers and the text objects of vector layers are left out.
  bool skipText = false;
  // −1 the whole document; else the ID of a folder: only layers inside it
  // (at any depth) are drawn, while enclosing folders still apply.
  int32_t folderId = -1;
  // With a folderId: vector and text layers left out, drafts drawn.
  bool forTransform = false;
};

// Opaque black when the luminance of c is below 128, else opaque white.
TBpp32 IgnoredColor(TBpp32 c);
// The pixel as it shows over opaque white (normal blend at full opacity).
TBpp32 OverWhite(TBpp32 c);

class CMangaEngineRaster {
 public:
  // Rows per slice of the whole-document variants.
  static constexpr int kSliceHeight = 256;

  explicit CMangaEngineRaster(CMangaEngine* document) : m_document(document) {}
  CMangaEngineRaster(const CMangaEngineRaster&) = delete;
  CMangaEngineRaster& operator=(const CMangaEngineRaster&) = delete;

  CMangaEngine* Document() const noexcept { return m_document; }

  // Composites document rows slice × H .. (slice + 1) × H − 1 (H the image's
  // height) into the image, whose column 0 shows document column −x (x is 0
  // or negative).
  void RasterizeSlice(CImage32* image, const CRasterizeOption* option, int slice, int x);
  // The 128-pixel tile (col, row) into a 128 × 128 image; nothing for an
  // image of another size.
  void RasterizeTile(CImage32* image, const CRasterizeOption* option, int col, int row);
  // The whole document into a plain image the caller sized to it. False,
  // with the image untouched, while the edit lock is held elsewhere; the
  // lock is held while it runs.
  bool Rasterize(CImage32* image, const CRasterizeOption* option, ProgressCallback callback);
  // Rows y .. y + h − 1 into a tiled image the caller sized and emptied
  // (bands outside the rows are not drawn); locked as above.
  bool Rasterize(CImageTile32* tiles, const CRasterizeOption* option, int y, int h, ProgressCallback callback);
  // The same into an 8-bit image: each value alpha × (255 − luminance) / 255.
  bool Rasterize(CImageTile8* tiles, const CRasterizeOption* option, int y, int h, ProgressCallback callback);
  // The whole document into a tiled image the caller sized and emptied; no
  // lock, no progress. False when memory ran out (the image then has holes).
  bool Rasterize(CImageTile32* tiles, const CRasterizeOption* option);
  // Slice n of 256 rows into tiles sized (document width, 256); true while
  // the document reaches row 256 × n.
  bool RasterizePrint(CImageTile32* tiles, int slice, const CRasterizeOption* option);
  // One layer at document size: a folder flattened with its contents (the
  // folders around it left out, its own hidden and draft flags too), a
  // bitmap layer's pixels at its offset (1-bit as opaque black, 8-bit as
  // black ink of its grey), a vector layer's visible objects, a text
  // layer's picture. False when memory ran out: the image is then not the
  // layer's and must not be kept.
  bool RasterizeFolder(CImageTile32* tiles, CMangaLayer* layer);
  // A folder's bitmap content at document size, for the free transform.
  void RasterizeFolderForTransform(CImageTile32* tiles, CMangaLayer* layer);

 private:
  // Slices of the tiled variants: kind-2 (bitwise OR) or kind-20 blit of
  // each band, empty tiles of the band freed.
  template <class Tiles>
  bool RasterizeBands(Tiles* tiles, const CRasterizeOption* option, int y, int h, ProgressCallback callback,
                      bool locked);

  CMangaEngine* m_document;
  CImage32 m_vectorScratch;
};

}  // namespace neet
