/*
 * Draws small pictures into images the caller passes in: a colour swatch, a scaled page with a
 * centimetre grid, and document thumbnails. Swatch and page share one fill helper, so both show
 * the same colour or checker. A stored thumbnail is read, fitted to a box, and can then be centred
 * on a grey or checkered ground.
 */
#include "app/project/new_canvas_preview.h"

#include <algorithm>
#include <cmath>

#include "engine/files/zri_single_file.h"
#include "engine/image/rect.h"
#include "engine/image/stretch.h"

namespace neet {
namespace {

constexpr TBpp32 kWhite{255, 255, 255, 255};
constexpr TBpp32 kCheckerGrey{224, 224, 224, 255};
constexpr TBpp32 kBlack{0, 0, 0, 255};
constexpr TBpp32 kBackdrop{112, 112, 112, 255};
constexpr TBpp32 kGridBlue{255, 0, 0, 255};  // B, G, R, A
constexpr uint8_t kFrameOpacity = 128;
constexpr uint8_t kGridOpacity = 64;
// FillChecker's period: squares of half of it.
constexpr int kCheckerPeriod = 8;
constexpr double kCmPerInch = 2.54;

// The area coloured or checkered; the checker counted from the image's
// corner, not the area's.
void FillPage(CImage32& image, int x, int y, int w, int h, bool coloured, TBpp32 colour) {
  if (coloured) {
    colour.a = 255;
    image.Fill(x, y, w, h, colour);
  } else {
    image.FillChecker(x, y, w, h, kWhite, kCheckerGrey, kCheckerPeriod, 0, 0);
  }
}

}  // namespace

void DrawColorSwatch(CImage32& image, bool coloured, TBpp32 colour) {
  const int w = image.Width(), h = image.Height();
  if (w < 1 || h < 1) return;
  FillPage(image, 0, 0, w, h, coloured, colour);
  image.DrawXLine(0, w - 1, 0, kBlack, kFrameOpacity);
  if (h > 1) image.DrawXLine(0, w - 1, h - 1, kBlack, kFrameOpacity);
  // The side columns leave out the top and bottom rows, because blending the half-opaque black
  // twice would darken the corners. The size tests likewise keep one-pixel images from being
  // blended twice.
  if (h > 2) {
    image.DrawYLine(0, 1, h - 2, kBlack, kFrameOpacity);
    if (w > 1) image.DrawYLine(w - 1, 1, h - 2, kBlack, kFrameOpacity);
  }
}

void DrawPagePreview(CImage32& buffer, int docWidth, int docHeight, int dpi, bool coloured, TBpp32 colour) {
  const int bw = buffer.Width(), bh = buffer.Height();
  // Filled before the size check, so a size that draws no page still clears the previous picture.
  buffer.Fill(kBackdrop);
  if (docWidth < 1 || docHeight < 1 || bw < 1 || bh < 1) return;
  NRECT page;
  FitRect(bw, bh, docWidth, docHeight, page);
  page.x = bw / 2 - page.w / 2;
  page.y = bh / 2 - page.h / 2;
  if (page.w < 1 || page.h < 1) return;
  FillPage(buffer, page.x, page.y, page.w, page.h, coloured, colour);
  if (dpi <= 0) return;

  const double pixelsPerCm = dpi / kCmPerInch;
  // Buffer pixels per centimetre, taken from the width and used on both axes because the fit keeps
  // the aspect. A document 1050 pixels wide at 254 dpi has 100 pixels per centimetre; shown 210
  // wide, its step is 20 and its columns run from 0 to 10.
  const double step = pixelsPerCm * (double(page.w) / docWidth);
  if (!(step >= kMinGridStep)) return;
  // With step >= 2 there are at most about page.w / 2 + 1 columns and
  // page.h / 2 + 1 rows: the loops are bounded by the buffer.
  const int columns = int(std::floor(docWidth / pixelsPerCm));
  const int rows = int(std::floor(docHeight / pixelsPerCm));
  for (int i = 0; i <= columns; ++i) {
    // A side of exactly whole centimetres puts its last line one pixel past the page, so it is
    // pulled back onto the last column.
    const int x = std::min(int(page.x + i * step), page.x + page.w - 1);
    buffer.DrawYLine(x, page.y, page.y + page.h - 1, kGridBlue, kGridOpacity);
  }
  for (int j = 0; j <= rows; ++j) {
    const int y = std::min(int(page.y + j * step), page.y + page.h - 1);
    buffer.DrawXLine(page.x, page.x + page.w - 1, y, kGridBlue, kGridOpacity);
  }
}

bool FitThumbnail(const CImage32& source, int boxWidth, int boxHeight, CImage32& out) {
  if (source.Width() < 1 || source.Height() < 1 || boxWidth < 1 || boxHeight < 1) return false;
  NRECT fit;
  FitRect(boxWidth, boxHeight, source.Width(), source.Height(), fit);
  // A very long source can scale below one pixel: 1000 × 1 in a 100 × 100 box has height 0.1, held
  // at 1.
  const int w = std::clamp(fit.w, 1, boxWidth), h = std::clamp(fit.h, 1, boxHeight);
  CImage32 scaled;
  if (!scaled.Resize(w, h)) return false;
  if (!Stretch32(&scaled, &source, 0, 0, w, h, stretchAverage, nullptr)) return false;
  // out is touched only here, once scaling has succeeded.
  return out.Copy(scaled);
}

bool ReadFittedThumbnail(const std::wstring& path, int boxWidth, int boxHeight, CImage32& thumbnail, int* width,
                         int* height) {
  CImage32 stored;
  int w = 1, h = 1;
  if (!OpenZRPThumb(&stored, path, &w, &h) || !FitThumbnail(stored, boxWidth, boxHeight, thumbnail)) return false;
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

void DrawCentred(CImage32& buffer, const CImage32* image) {
  if (!image || image->Width() < 1 || image->Height() < 1) return;
  // An image larger than the buffer gets a negative offset: 140 pixels in 100 start at 50 - 70 =
  // -20.
  buffer.Blt(buffer.Width() / 2 - image->Width() / 2, buffer.Height() / 2 - image->Height() / 2, image);
}

void DrawTemplatePreview(CImage32& buffer, const CImage32* thumbnail) {
  buffer.Fill(kBackdrop);
  DrawCentred(buffer, thumbnail);
}

void DrawCheckerPreview(CImage32& buffer, const CImage32* thumbnail) {
  buffer.FillChecker(kWhite, kCheckerGrey, kCheckerPeriod);
  DrawCentred(buffer, thumbnail);
}

}  // namespace neet
