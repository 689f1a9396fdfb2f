/*
 * Shows where a document will land on the printed page, scaled down to a fixed surface.
 * ComputeLayout fits the paper into the surface and derives the document's size at the same scale;
 * DocumentOrigin and VisiblePart then place it and cut it to the paper. DocumentParts::Render
 * prepares one picture per position, and Compose paints the chosen one. Compose has to get the
 * layout and metrics that Render was given, because the pictures were cut for them.
 */
#include "app/windows/print_preview.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/image/pixel.h"

namespace print_preview {

namespace {

// Below this many pixels the whole document image is rendered at once, as
// cheap as a part of it.
constexpr int64_t kWholeImagePixels = int64_t(kSurfaceWidth) * kSurfaceHeight * 4;

// The negated test also turns NaN into 0. The upper bound comes before the cast, since converting
// a double beyond int's range is undefined.
int ToSide(double v) {
  if (!(v > 0)) return 0;
  return v >= INT_MAX ? INT_MAX : int(v);
}

// A 1-pixel frame on the rectangle's border pixels, each pixel blended once.
void Frame(neet::CImage32* image, int x, int y, int w, int h, neet::TBpp32 colour, uint8_t alpha) {
  if (w < 1 || h < 1) return;
  const int right = int(std::min<int64_t>(int64_t(x) + w - 1, INT_MAX));
  const int bottom = int(std::min<int64_t>(int64_t(y) + h - 1, INT_MAX));
  image->DrawXLine(x, right, y, colour, alpha);
  if (bottom != y) image->DrawXLine(x, right, bottom, colour, alpha);
  // The horizontal lines already own the corners, so the vertical ones run between them; an
  // overlap would blend a translucent corner twice.
  if (bottom - y >= 2) {
    image->DrawYLine(x, y + 1, bottom - 1, colour, alpha);
    if (right != x) image->DrawYLine(right, y + 1, bottom - 1, colour, alpha);
  }
}

}  // namespace

bool ComputeLayout(const Metrics& m, int docWidth, int docHeight, int docDpi, Layout& out) {
  out = Layout();
  if (m.dpiX < 1 || m.dpiY < 1 || m.pageWidth < 1 || m.pageHeight < 1 || docDpi < 1) return false;
  neet::NRECT fit;
  neet::FitRect(kSurfaceWidth, kSurfaceHeight, m.pageWidth, m.pageHeight, fit);
  // A very long, narrow page may fit to a side of 0, so each side is held to at least 1 pixel.
  out.paperWidth = std::clamp(fit.w, 1, kSurfaceWidth);
  out.paperHeight = std::clamp(fit.h, 1, kSurfaceHeight);
  out.paperX = kSurfaceWidth / 2 - out.paperWidth / 2;
  out.paperY = kSurfaceHeight / 2 - out.paperHeight / 2;
  out.scaleX = double(out.paperWidth) / m.pageWidth;
  out.scaleY = double(out.paperHeight) / m.pageHeight;
  // One document pixel covers printer dpi / document dpi device pixels.
  out.docWidth = ToSide(out.paperWidth * (double(m.dpiX) / docDpi) * (double(std::max(docWidth, 0)) / m.pageWidth));
  // The same rule as for the width: 600 pixels at 300 dpi on a 600 dpi printer cover 1200 device
  // pixels, so on a page 4800 long that is drawn 200 high the document gets 200 * 2 * 600 / 4800 =
  // 50.
  out.docHeight =
      ToSide(out.paperHeight * (double(m.dpiY) / docDpi) * (double(std::max(docHeight, 0)) / m.pageHeight));
  return true;
}

void DocumentOrigin(const Layout& layout, const Metrics& metrics, int position, int& x, int& y) {
  if (position == kCenter) {
    // Negative when the document is larger than the paper: 100 / 2 - 300 / 2 = -100. The offset
    // branch never goes below 0.
    x = layout.paperWidth / 2 - layout.docWidth / 2;
    y = layout.paperHeight / 2 - layout.docHeight / 2;
  } else {
    x = ToSide(metrics.offsetX * layout.scaleX);
    y = ToSide(metrics.offsetY * layout.scaleY);
  }
}

neet::NRECT VisiblePart(const Layout& layout, const Metrics& metrics, int position) {
  int ox = 0, oy = 0;
  DocumentOrigin(layout, metrics, position, ox, oy);
  // In document-image pixels: the paper spans -origin .. paper size - origin.
  const int64_t left = std::max<int64_t>(0, -int64_t(ox));
  const int64_t top = std::max<int64_t>(0, -int64_t(oy));
  // With paper 100 wide, a document of 300 and origin -100, left is 100 and right is min(300, 200)
  // = 200: the middle 100 columns show.
  const int64_t right = std::min<int64_t>(layout.docWidth, int64_t(layout.paperWidth) - ox);
  const int64_t bottom = std::min<int64_t>(layout.docHeight, int64_t(layout.paperHeight) - oy);
  // Nothing on the paper: width and height are 0, which is what callers test.
  if (right <= left || bottom <= top) return neet::NRECT(int(std::min<int64_t>(left, INT_MAX)), 0, 0, 0);
  return neet::NRECT(int(left), int(top), int(right - left), int(bottom - top));
}

bool DocumentParts::Render(neet::CMangaEngine& document, const Layout& layout, const Metrics& metrics) {
  // Reset first, so that a document without area, which still counts as success, leaves no earlier
  // picture for Compose to draw.
  for (int p = 0; p < kPositions; ++p) {
    parts_[p] = neet::NRECT();
    images_[p].Resize(1, 1);
  }
  if (layout.paperWidth < 1 || layout.paperHeight < 1) return false;
  if (layout.docWidth < 1 || layout.docHeight < 1) return true;
  if (int64_t(layout.docWidth) * layout.docHeight <= kWholeImagePixels) {
    // Small enough to render whole; each position shows its part of it.
    neet::CImage32 whole;
    if (!whole.Resize(layout.docWidth, layout.docHeight)) return false;
    neet::DrawThumbnail(document, &whole);
    for (int p = 0; p < kPositions; ++p) {
      parts_[p] = VisiblePart(layout, metrics, p);
      if (parts_[p].w < 1 || parts_[p].h < 1) continue;
      if (!images_[p].Resize(parts_[p].w, parts_[p].h)) return false;
      images_[p].Blt(0, 0, &whole, parts_[p].x, parts_[p].y, parts_[p].w, parts_[p].h);
    }
    return true;
  }
  for (int p = 0; p < kPositions; ++p) {
    parts_[p] = VisiblePart(layout, metrics, p);
    if (parts_[p].w < 1 || parts_[p].h < 1) continue;
    if (!images_[p].Resize(parts_[p].w, parts_[p].h)) return false;
    // The full document size sets the scale and the part's corner picks the window, so the image
    // never outgrows the paper, however large the document is.
    neet::DrawThumbnailWindow(document, &images_[p], layout.docWidth, layout.docHeight, parts_[p].x, parts_[p].y);
  }
  return true;
}

void Compose(neet::CImage32* surface, const Layout& layout, const Metrics& metrics, const DocumentParts& parts,
             int position) {
  if (surface == nullptr) return;
  const neet::TBpp32 white = neet::Bpp32(0xffffffffu);
  surface->FillChecker(white, neet::Bpp32(0xffe8e8e8u), 8);
  if (layout.paperWidth < 1 || layout.paperHeight < 1) return;
  // Painted on its own image, so that no part of a document overhanging the paper reaches the
  // checkerboard around it.
  neet::CImage32 paper;
  if (!paper.Resize(layout.paperWidth, layout.paperHeight)) return;
  paper.Fill(white);
  int ox = 0, oy = 0;
  DocumentOrigin(layout, metrics, position, ox, oy);
  const neet::NRECT& part = parts.Part(position);
  // The part's offset cancels a negative origin: -100 + 100 puts the cut picture at the paper's
  // edge.
  if (part.w > 0 && part.h > 0) paper.Blt(ox + part.x, oy + part.y, &parts.Image(position));
  Frame(&paper, ox, oy, layout.docWidth, layout.docHeight, neet::Bpp32(0xff0000ffu), 128);
  surface->Blt(layout.paperX, layout.paperY, &paper);
  Frame(surface, layout.paperX, layout.paperY, layout.paperWidth, layout.paperHeight, neet::Bpp32(0xff000000u), 128);
}

}  // namespace print_preview
