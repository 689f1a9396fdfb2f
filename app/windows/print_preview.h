#pragma once
// The print options dialog's preview without Qt: the paper fitted into the
// 200 × 256 surface, the document at the size it will have on the paper, its
// place for each position choice, and the picture of it all.
//
// The document image can be far larger than the paper (a large canvas at a
// low resolution on a fine printer), while only its part on the paper ever
// shows; so only that part is rendered, for each position.
#include <cstdint>

#include "engine/image/image32.h"
#include "engine/image/rect.h"

namespace neet {
class CMangaEngine;
}

namespace print_preview {

constexpr int kSurfaceWidth = 200;
constexpr int kSurfaceHeight = 256;
enum Position { kUpperLeft = 0, kCenter = 1, kPositions = 2 };

// The printer's page in device pixels: resolution, page size and the offset
// of the printable area.
struct Metrics {
  int dpiX = 0, dpiY = 0;
  int pageWidth = 0, pageHeight = 0;
  int offsetX = 0, offsetY = 0;
};

struct Layout {
  int paperWidth = 0, paperHeight = 0;  // the page fitted into the surface
  int paperX = 0, paperY = 0;           // the paper's place in the surface
  double scaleX = 0, scaleY = 0;        // paper pixels per device pixel
  int docWidth = 0, docHeight = 0;      // the document at its printed size
};

// False for a resolution or page side below 1, or a document resolution
// below 1: there is nothing sound to show then.
bool ComputeLayout(const Metrics& metrics, int docWidth, int docHeight, int docDpi, Layout& out);
// The document image's top-left on the paper.
void DocumentOrigin(const Layout& layout, const Metrics& metrics, int position, int& x, int& y);
// The part of the document image that lies on the paper at the position, in
// document-image pixels; empty (w or h 0) when none does.
neet::NRECT VisiblePart(const Layout& layout, const Metrics& metrics, int position);

// The document's rendering for the preview: the visible part per position.
class DocumentParts {
 public:
  // Renders what shows at each position. False when the layout is unusable.
  bool Render(neet::CMangaEngine& document, const Layout& layout, const Metrics& metrics);
  const neet::CImage32& Image(int position) const { return images_[Clamp(position)]; }
  const neet::NRECT& Part(int position) const { return parts_[Clamp(position)]; }

 private:
  static int Clamp(int position) { return position == kCenter ? kCenter : kUpperLeft; }
  neet::CImage32 images_[kPositions];
  neet::NRECT parts_[kPositions];
};

// Draws the preview into the surface (kSurfaceWidth × kSurfaceHeight): a
// checkerboard of 4-pixel squares, the white paper centred with a black
// half-opaque frame, on it the document's part at the position framed in
// half-opaque blue (the frame drawn where it crosses the paper).
void Compose(neet::CImage32* surface, const Layout& layout, const Metrics& metrics, const DocumentParts& parts,
             int position);

}  // namespace print_preview
