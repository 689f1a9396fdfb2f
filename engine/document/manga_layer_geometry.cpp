// Geometry of a layer: moving its pixels with the image origin on the tile
// grid, sizing its buffers, resampling, trimming and rotating.
//
// Every operation that replaces an image builds the new one beside the old
// and swaps it in only when it is complete, so a refused or failed step
// leaves the layer as it was.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/base/arith.h"
#include "engine/base/vector2.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_detail.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/draw/tile_flip.h"
#include "engine/image/rotate.h"
#include "engine/image/stretch.h"

namespace neet {

using layer_detail::AddClamped;
using layer_detail::CopyRequest;

namespace {

constexpr int64_t kGrid = 128;

// Sizes and positions of a move along one axis (see Move).
struct TMoveAxis {
  int64_t offset;  // new image origin in the document: 0 or a negative multiple of 128
  int64_t size;    // new image size
  int64_t at;      // image position of the content rectangle
};

// content: document position of the content rectangle after the move;
// extent: its size; doc: the document's size along the axis.
TMoveAxis MoveAxis(int64_t content, int64_t extent, int64_t doc) {
  int64_t origin = std::min<int64_t>(content, 0);
  int64_t pad = 0;
  if (origin % kGrid != 0) {
    pad = kGrid - (-origin) % kGrid;
    origin -= pad;
  }
  int64_t size = content + extent + pad < doc ? doc - origin : extent + pad + (content < 0 ? -content : content);
  size = std::max(size, doc - origin);
  return {origin, size, pad + std::max<int64_t>(content, 0)};
}

// Rounded to the nearest integer, halves away from zero, within 1..limit.
int ScaledSize(int size, double factor, int limit) {
  const double v = std::round(double(size) * factor);
  return int(std::clamp(v, 1.0, double(limit)));
}

template <class Tile>
struct TStretcher;
template <>
struct TStretcher<CImageTile32> {
  static bool Run(CImageTile32* dst, const CImageTile32* src, const NRECT& r, ProgressCallback callback) {
    return Stretch32(dst, src, r.x, r.y, r.w, r.h, stretchAverage, callback);
  }
};
template <>
struct TStretcher<CImageTile8> {
  static bool Run(CImageTile8* dst, const CImageTile8* src, const NRECT& r, ProgressCallback callback) {
    return Stretch8(dst, src, r.x, r.y, r.w, r.h, stretchAverage, callback);
  }
};
template <>
struct TStretcher<CImageTile1> {
  static bool Run(CImageTile1* dst, const CImageTile1* src, const NRECT& r, ProgressCallback callback) {
    return Stretch1(dst, src, r.x, r.y, r.w, r.h, callback);
  }
};

}  // namespace

// ---- Moving ----

template <class Tile, class Mip>
bool CMangaLayer::MoveImage(Tile& image, Mip& mip, int dx, int dy) {
  const int docW = DocWidth(), docH = DocHeight();
  const NRECT r = image.AllocatedRectDetail();
  if (r.IsNull() || r.w <= 0 || r.h <= 0) {
    // Nothing to keep: an empty image of the document's size at (0, 0).
    const bool sized = image.Resize(docW, docH);
    mip.Resize();
    m_offsetX = 0;
    m_offsetY = 0;
    return sized;
  }
  const TMoveAxis ax = MoveAxis(int64_t(r.x) + dx + m_offsetX, r.w, docW);
  const TMoveAxis ay = MoveAxis(int64_t(r.y) + dy + m_offsetY, r.h, docH);
  if (ax.size > kMaxImageSide || ay.size > kMaxImageSide) return false;

  // The content goes straight into the new image; everything outside it
  // is zero in the old one.
  Tile moved;
  if (!moved.Resize(int(ax.size), int(ay.size))) return false;
  const auto copy = CopyRequest<typename Tile::PixelType>();
  moved.Blt(&copy, int(ax.at), int(ay.at), image, r.x, r.y, r.w, r.h);
  const bool sized = InitializeOnMove(int(ax.size), int(ay.size));
  image = std::move(moved);
  image.Optimize();
  m_offsetX = int(ax.offset);
  m_offsetY = int(ay.offset);
  OnUpdate();
  return sized;
}

// CImageTile's move assignment does not touch the address the mipmaps
// point at, so they stay attached.
bool CMangaLayer::Move(int dx, int dy) {
  switch (m_type) {
    case layerType1: return MoveImage(m_image1, m_mip1, dx, dy);
    case layerType8: return MoveImage(m_image8, m_mip8, dx, dy);
    case layerType32: return MoveImage(m_image32, m_mip32, dx, dy);
    case layerTypeText:
      m_textOffsetX = AddClamped(m_textOffsetX, dx);
      m_textOffsetY = AddClamped(m_textOffsetY, dy);
      return true;
    default:
      return true;
  }
}

template <class Tile>
bool CMangaLayer::PlaceImage(Tile& image, int offsetX, int offsetY, int width, int height) {
  Tile placed;
  if (!placed.Resize(width, height)) return false;
  const NRECT r = image.AllocatedRectDetail();
  if (!r.IsNull() && r.w > 0 && r.h > 0) {
    const auto copy = CopyRequest<typename Tile::PixelType>();
    placed.Blt(&copy, int(AddClamped(r.x, int64_t(m_offsetX) - offsetX)),
               int(AddClamped(r.y, int64_t(m_offsetY) - offsetY)), image, r.x, r.y, r.w, r.h);
  }
  const bool sized = InitializeOnMove(width, height);
  image = std::move(placed);
  image.Optimize();
  m_offsetX = offsetX;
  m_offsetY = offsetY;
  OnUpdate();
  return sized;
}

bool CMangaLayer::Place(int offsetX, int offsetY, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  if (offsetX == m_offsetX && offsetY == m_offsetY && width == Width() && height == Height()) return true;
  switch (m_type) {
    case layerType1: return PlaceImage(m_image1, offsetX, offsetY, width, height);
    case layerType8: return PlaceImage(m_image8, offsetX, offsetY, width, height);
    case layerType32: return PlaceImage(m_image32, offsetX, offsetY, width, height);
    default: return true;
  }
}

bool CMangaLayer::InitializeOnMove(int width, int height) {
  m_width = width;
  m_height = height;
  bool sized = m_image32.Resize(width, height);
  sized = m_image8.Resize(width, height) && sized;
  sized = m_image1.Resize(width, height) && sized;
  sized = m_mip32.Resize() && sized;
  sized = m_mip8.Resize() && sized;
  sized = m_mip1.Resize() && sized;
  ResizeWcBuffer();
  return sized;
}

void CMangaLayer::AdjustSize(int width, int height) {
  if (Width() == width && Height() == height && m_offsetX == 0 && m_offsetY == 0) return;
  Move(0, 0);
  OnUpdate();
}

double CMangaLayer::MovingX() const {
  if (m_owner && m_owner->IsShiftKeyDown() && std::abs(m_movingY) > std::abs(m_movingX)) return 0.0;
  return m_movingX;
}

double CMangaLayer::MovingY() const {
  if (m_owner && m_owner->IsShiftKeyDown() && std::abs(m_movingX) > std::abs(m_movingY)) return 0.0;
  return m_movingY;
}

// ---- Sizing after canvas changes ----

void CMangaLayer::AfterResize(int width, int height) {
  if (m_type == layerTypeFolder) {
    width = DocWidth();
    height = DocHeight();
  }
  m_width = width;
  m_height = height;
  ResizeWcBuffer();
  switch (m_type) {
    case layerType32:
      m_mip32.Resize();
      break;
    case layerType8:
      m_mip8.Resize();
      SetHalftone(m_prop.halftoneType, m_prop.halftoneLine, true);
      break;
    case layerType1:
      m_mip1.Resize();
      break;
    default:
      break;
  }
  ResizeThumb();
  OnUpdate();
}

void CMangaLayer::SwapWidthHeight() noexcept { std::swap(m_width, m_height); }

template <class Tile>
bool CMangaLayer::ResampleImage(Tile& image, double fx, double fy, bool canvasResized, ProgressCallback callback,
                                int& newWidth, int& newHeight) {
  const int w = image.Width(), h = image.Height();
  const int nw = ScaledSize(w, fx, kMaxImageSide), nh = ScaledSize(h, fy, kMaxImageSide);
  // Only the destination pixels that come from the source's tiles.
  const NRECT a = image.AllocatedRect();
  const double rx = w > 0 ? double(nw) / w : 1.0, ry = h > 0 ? double(nh) / h : 1.0;
  const NRECT part = layer_detail::StretchedRect(a.x, a.y, a.w, a.h, rx, ry);
  Tile scaled;
  if (!scaled.Resize(nw, nh)) return false;
  if (!a.IsNull() && !TStretcher<Tile>::Run(&scaled, &image, part, callback)) return false;
  if (canvasResized) {
    image = std::move(scaled);
  } else {
    // The image never shrinks: the scaled content sits at its origin.
    Tile enlarged;
    if (!enlarged.Resize(std::max(nw, w), std::max(nh, h))) return false;
    enlarged.Copy(0, 0, scaled);
    image = std::move(enlarged);
  }
  image.Optimize();
  newWidth = image.Width();
  newHeight = image.Height();
  return true;
}

bool CMangaLayer::Resample(double fx, double fy, bool canvasResized, ProgressCallback callback) {
  if (!(std::isfinite(fx) && std::isfinite(fy) && fx > 0 && fy > 0)) return false;
  int nw = 1, nh = 1;
  bool raster = true, done = true;
  switch (m_type) {
    case layerType1: done = ResampleImage(m_image1, fx, fy, canvasResized, callback, nw, nh); break;
    case layerType8: done = ResampleImage(m_image8, fx, fy, canvasResized, callback, nw, nh); break;
    case layerType32: done = ResampleImage(m_image32, fx, fy, canvasResized, callback, nw, nh); break;
    default: raster = false; break;
  }
  if (!done) return false;
  if (raster) {
    m_offsetX = TruncToInt32(fx * m_offsetX);
    m_offsetY = TruncToInt32(fy * m_offsetY);
  }
  FinishResample(fx, fy, raster, nw, nh);
  return true;
}

// A layer's image is scaled through frames fixed to the canvas, not
// through its own size: an image of its own size and offset would be
// stepped at its own ratio from its own corner (both rounded), and two
// layers showing one picture at one place would show it up to a pixel or
// two apart. Per axis the frame runs from a multiple of the old canvas side
// at or before the image's start to one at or after its end, and maps onto
// the same multiples of the new side: every frame then has the ratio of the
// canvas itself (one double, as the quotient of the same two integers is
// rounded alike), and the part at and after the canvas's origin is stepped
// from the origin exactly as a canvas-sized layer is. The part before the
// origin is stepped from the origin too, outward: it is mirrored (flipped)
// into a frame of its own, scaled there and mirrored back.
template <class Tile>
bool CMangaLayer::ResampleOnCanvas(Tile& image, int oldWidth, int oldHeight, ProgressCallback callback,
                                   int& newWidth, int& newHeight) {
  struct Axis {
    int64_t lo, hi;      // old frame: lo ≤ 0 ≤ side ≤ hi, multiples of the side
    int64_t newLo, newHi;  // the same multiples of the new side
  };
  const auto axis = [](int64_t offset, int64_t extent, int64_t side, int64_t newSide) {
    const auto floorTo = [side](int64_t v) { return (v >= 0 ? v / side : -((-v + side - 1) / side)) * side; };
    const int64_t lo = std::min<int64_t>(0, floorTo(offset));
    const int64_t hi = std::max<int64_t>(side, -floorTo(-(offset + extent)));
    return Axis{lo, hi, lo / side * newSide, hi / side * newSide};
  };
  const int newW = DocWidth(), newH = DocHeight();
  const Axis ax = axis(m_offsetX, image.Width(), oldWidth, newW);
  const Axis ay = axis(m_offsetY, image.Height(), oldHeight, newH);
  if (ax.newHi - ax.newLo > kMaxImageSide || ay.newHi - ay.newLo > kMaxImageSide) {
    // Too far off the page for frames: scaled by its own size.
    const double fx = double(newW) / oldWidth, fy = double(newH) / oldHeight;
    if (!ResampleImage(image, fx, fy, true, callback, newWidth, newHeight)) return false;
    m_offsetX = TruncToInt32(fx * m_offsetX);
    m_offsetY = TruncToInt32(fy * m_offsetY);
    return true;
  }
  const double rx = double(newW) / oldWidth, ry = double(newH) / oldHeight;
  const auto copy = CopyRequest<typename Tile::PixelType>();
  const NRECT content = image.AllocatedRect();
  Tile result;
  if (!result.Resize(int(ax.newHi - ax.newLo), int(ay.newHi - ay.newLo))) return false;
  // Quarter (before, before) ... (after, after) of the origin.
  for (int quarter = 0; quarter < 4; ++quarter) {
    const bool afterX = quarter & 1, afterY = quarter & 2;
    const int64_t x0 = afterX ? 0 : ax.lo, x1 = afterX ? ax.hi : 0;
    const int64_t y0 = afterY ? 0 : ay.lo, y1 = afterY ? ay.hi : 0;
    if (content.IsNull() || x1 <= x0 || y1 <= y0) continue;
    // The content's tiles, in canvas coordinates, against the quarter.
    const int64_t cx = int64_t(m_offsetX) + content.x, cy = int64_t(m_offsetY) + content.y;
    if (cx >= x1 || cx + content.w <= x0 || cy >= y1 || cy + content.h <= y0) continue;
    const bool whole = afterX && afterY && m_offsetX == 0 && m_offsetY == 0 && image.Width() == ax.hi &&
                       image.Height() == ay.hi;
    Tile cut;
    if (!whole) {
      bool lost = false;
      if (!cut.Resize(int(x1 - x0), int(y1 - y0))) return false;
      cut.Blt(&copy, int(m_offsetX - x0), int(m_offsetY - y0), image, 0, 0, image.Width(), image.Height(), &lost);
      if (!afterX) Mirror(&cut, nullptr, nullptr, &lost);
      if (!afterY) UpsideDown(&cut, nullptr, nullptr, &lost);
      if (lost) return false;
    }
    const Tile& source = whole ? image : cut;
    const int64_t nx0 = afterX ? 0 : ax.newLo, nx1 = afterX ? ax.newHi : 0;
    const int64_t ny0 = afterY ? 0 : ay.newLo, ny1 = afterY ? ay.newHi : 0;
    Tile scaled;
    if (!scaled.Resize(int(nx1 - nx0), int(ny1 - ny0))) return false;
    const NRECT a = source.AllocatedRect();
    const NRECT part = layer_detail::StretchedRect(a.x, a.y, a.w, a.h, rx, ry);
    if (!TStretcher<Tile>::Run(&scaled, &source, part, callback)) return false;
    bool lost = false;
    if (!afterX) Mirror(&scaled, nullptr, nullptr, &lost);
    if (!afterY) UpsideDown(&scaled, nullptr, nullptr, &lost);
    result.Blt(&copy, int(nx0 - ax.newLo), int(ny0 - ay.newLo), scaled, 0, 0, scaled.Width(), scaled.Height(), &lost);
    if (lost) return false;
  }
  result.Optimize();
  image = std::move(result);
  m_offsetX = int(ax.newLo);
  m_offsetY = int(ay.newLo);
  newWidth = image.Width();
  newHeight = image.Height();
  return true;
}

bool CMangaLayer::ResampleWithCanvas(int oldWidth, int oldHeight, ProgressCallback callback) {
  if (oldWidth < 1 || oldHeight < 1) return false;
  int nw = 1, nh = 1;
  bool raster = true, done = true;
  switch (m_type) {
    case layerType1: done = ResampleOnCanvas(m_image1, oldWidth, oldHeight, callback, nw, nh); break;
    case layerType8: done = ResampleOnCanvas(m_image8, oldWidth, oldHeight, callback, nw, nh); break;
    case layerType32: done = ResampleOnCanvas(m_image32, oldWidth, oldHeight, callback, nw, nh); break;
    default: raster = false; break;
  }
  if (!done) return false;
  FinishResample(double(DocWidth()) / oldWidth, double(DocHeight()) / oldHeight, raster, nw, nh);
  return true;
}

void CMangaLayer::FinishResample(double fx, double fy, bool raster, int nw, int nh) {
  if (m_type == layerTypeText) {
    m_textOffsetX = TruncToInt32(fx * m_textOffsetX);
    m_textOffsetY = TruncToInt32(fy * m_textOffsetY);
  }
  ResampleObjects(fx, fy);
  m_materials->Resolution(fx, fy);
  if (!raster) {
    nw = 1;
    nh = 1;
    // A vector layer holding objects is drawn over the whole canvas, and
    // its size frames its thumbnail: it follows the canvas, or after a
    // resample of other proportions the thumbnail would show the old ones.
    if (m_type == layerTypeVector && VectorObjectCount() > 0) {
      nw = m_owner ? DocWidth() : m_width;
      nh = m_owner ? DocHeight() : m_height;
    }
  }
  AfterResize(nw, nh);
}

template <class Tile>
bool CMangaLayer::TrimImage(Tile& image, const NRECT& rect) {
  Tile trimmed;
  if (!trimmed.Resize(std::max(rect.w, 0), std::max(rect.h, 0))) return false;
  const auto copy = CopyRequest<typename Tile::PixelType>();
  bool lost = false;
  trimmed.Blt(&copy, AddClamped(m_offsetX, -int64_t(rect.x)), AddClamped(m_offsetY, -int64_t(rect.y)), image, 0, 0,
              image.Width(), image.Height(), &lost);
  if (lost) return false;
  trimmed.Optimize();
  image = std::move(trimmed);
  m_offsetX = 0;
  m_offsetY = 0;
  return true;
}

bool CMangaLayer::Trim(const NRECT& rect) {
  bool trimmed = true;
  switch (m_type) {
    case layerType1: trimmed = TrimImage(m_image1, rect); break;
    case layerType8: trimmed = TrimImage(m_image8, rect); break;
    case layerType32: trimmed = TrimImage(m_image32, rect); break;
    case layerTypeText:
      m_textOffsetX = AddClamped(m_textOffsetX, -int64_t(rect.x));
      m_textOffsetY = AddClamped(m_textOffsetY, -int64_t(rect.y));
      break;
    default: break;
  }
  if (!trimmed) return false;
  TrimObjects(rect);
  m_materials->Trim(-rect.x, -rect.y, rect.w, rect.h);
  AfterResize(rect.w, rect.h);
  return true;
}

// ---- Rotation ----

template <class Tile>
bool CMangaLayer::RotateImage(Tile& image, double angle, bool antialias, double width, double height,
                              ProgressCallback callback) {
  const int w = image.Width(), h = image.Height();
  Tile turned;
  if (!turned.Resize(TruncToInt32(width), TruncToInt32(height))) return false;
  const CVector2<double> unit(1.0, 1.0);
  bool lost = false;
  BltRotSlow(&turned, &image, angle, 1.0, antialias, &unit, 0, 0, turned.Width(), turned.Height(), w / 2, h / 2,
             callback, &lost);
  if (lost) return false;
  turned.Optimize();
  image = std::move(turned);
  return true;
}

void CMangaLayer::RotatedSize(double angle, double& width, double& height) const {
  MinRotRect(NRECT(0, 0, Width(), Height()), angle, width, height);
  width += 4.0;
  height += 4.0;
}

bool CMangaLayer::RotateFits(double angle) const {
  double rw = 0, rh = 0;
  RotatedSize(angle, rw, rh);
  return rw <= kMaxImageSide && rh <= kMaxImageSide;
}

bool CMangaLayer::Rotate(double angle, bool antialias, ProgressCallback callback) {
  if (m_type == layerTypeVector || !RotateFits(angle)) return false;
  const int w = Width(), h = Height();
  double rw = 0, rh = 0;
  RotatedSize(angle, rw, rh);
  // Quarter and half turns map pixels onto pixels: nothing to smooth.
  constexpr double pi = std::numbers::pi;
  const bool exactTurn = angle == pi / 2 || angle == -pi / 2 || angle == pi || angle == -pi;
  const bool aa = antialias && !exactTurn;
  bool turned = true;
  switch (m_type) {
    case layerType1: turned = RotateImage(m_image1, angle, aa, rw, rh, callback); break;
    case layerType8: turned = RotateImage(m_image8, angle, aa, rw, rh, callback); break;
    case layerType32: turned = RotateImage(m_image32, angle, aa, rw, rh, callback); break;
    default: break;
  }
  // The image as it was: its place stays too.
  if (!turned) return false;
  m_offsetX = AddClamped(m_offsetX, -int64_t(TruncToInt32((rw - w) * 0.5)));
  m_offsetY = AddClamped(m_offsetY, -int64_t(TruncToInt32((rh - h) * 0.5)));
  m_materials->Resize(TruncToInt32(rw), TruncToInt32(rh));
  m_materials->Update();
  Move(0, 0);
  AfterResize(TruncToInt32(rw), TruncToInt32(rh));
  return true;
}

}  // namespace neet
