/*
 * Gives a vector object its content, copies it from another object, and moves, turns and snaps it.
 * The kind in prop.type decides whether the place lives in rect, points or strokePoints, and the
 * position methods branch on it. The image setters end in one shared tail that rebuilds the mipmap
 * and thumbnails. A pending layer turn is undone from the coordinates in turnStart, or by turning
 * back when they no longer fit.
 */
#include "engine/document/manga_vector.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/base/arith.h"
#include "engine/document/manga_snap.h"
#include "engine/draw/point_list.h"

namespace neet {

namespace {

// a + b kept within int32 (offsets of objects read from files are
// unbounded).
int SatAdd(int a, int b) {
  // The sum is formed in 64 bits, where two int32 values cannot overflow, and only then limited:
  // 2147483647 + 1 stays 2147483647.
  const int64_t s = int64_t(a) + b;
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int(s);
}

// Position and size are truncated separately, not edge by edge: x 0.6 with w 1.6 becomes 0 and 1.
NRECT TruncRect(double x, double y, double w, double h) {
  return NRECT(TruncToInt32(x), TruncToInt32(y), TruncToInt32(w), TruncToInt32(h));
}

// Atomic, so that no thread rule is needed for making objects.
uint64_t NextSerial() {
  // Relaxed order is enough, since only the uniqueness of the number matters and no other data is
  // published through it.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

CMangaVector::CMangaVector() : serial(NextSerial()) {}

CMangaVector::~CMangaVector() = default;

bool CMangaVector::Copy(const CMangaVector* src, CMangaDocumentBase* document) {
  // Set before the early return, so a null src or the object itself still changes the parent and
  // counts as success.
  parent = document;
  if (!src || src == this) return true;
  prop = src->prop;
  rotation = src->rotation;
  accumulatedRotation = src->accumulatedRotation;
  turnStart = src->turnStart;
  rect = src->rect;
  bool copied = true;
  auto copyImage = [&] {
    bpp = src->bpp;
    if (bpp == 32)
      copied = image32.Copy(src->image32);
    else if (bpp == 8)
      copied = image8.Copy(src->image8);
    else if (bpp == 1)
      copied = image1.Copy(src->image1);
    // Runs even after a failed copy: the mipmap has to point at this object's own image, never at
    // src's.
    UpdateMipmap();
  };
  switch (prop.type) {
    case vectorTypeText:
      balloon.Copy(src->balloon);
      copyImage();
      break;
    case vectorType3D:
      // The scene is detached before the next line destroys the old list it was bound to. It is
      // bound again only after the camera has been copied, and then to this object's own list.
      scene.Initialize(nullptr);
      objects3D = std::make_unique<CObjects3DList>();
      objects3D->Copy(src->objects3D.get());
      scene.Copy(&src->scene);
      scene.Initialize(objects3D.get());
      break;
    case vectorTypeImage:
      copyImage();
      if (!src->imageData.empty()) {
        imageData = src->imageData;
        imageDataName = src->imageDataName;
      }
      break;
    default:
      break;
  }
  points = src->points;
  if (prop.type == vectorTypeStroke) strokePoints = src->strokePoints;
  // The call stands left of &&, so the thumbnails are copied even when an earlier image failed,
  // while that failure still reaches the result.
  copied = thumb32.Copy(src->thumb32) && copied;
  copied = thumb8.Copy(src->thumb8) && copied;
  return copied;
}

void CMangaVector::SetOffset(int x, int y) {
  if (!prop.TypeRect()) return;
  rect.x = x;
  rect.y = y;
}

void CMangaVector::MoveOffset(int dx, int dy) {
  // Only the integer rect needs saturation; points and stroke points are doubles and are simply
  // added to.
  if (prop.TypeRect()) {
    rect.x = SatAdd(rect.x, dx);
    rect.y = SatAdd(rect.y, dy);
  } else if (prop.TypePolygon()) {
    for (auto& p : points) {
      p.x += dx;
      p.y += dy;
    }
  } else if (prop.TypeStroke()) {
    for (auto& p : strokePoints) {
      p.x += dx;
      p.y += dy;
    }
  }
}

void CMangaVector::AddRoting(double angle, double cx, double cy) {
  if (prop.TypePolygon())
    Rotate(points, cx, cy, angle);
  else if (prop.TypeStroke())
    Rotate(strokePoints, cx, cy, angle);
}

void CMangaVector::AppendTurnable(std::vector<CVector2<double>>& out) const {
  if (prop.TypePolygon()) {
    out.insert(out.end(), points.begin(), points.end());
  } else if (prop.TypeStroke()) {
    for (const CStrokePoint& p : strokePoints) out.emplace_back(p.x, p.y);
  }
}

bool CMangaVector::TakeTurnable(const std::vector<CVector2<double>>& from, size_t& at) {
  // Kinds without turnable coordinates need 0 entries, so they succeed and leave `at` where it
  // was.
  const size_t n = prop.TypePolygon() ? points.size() : prop.TypeStroke() ? strokePoints.size() : 0;
  // `at` is checked against the size first because the unsigned subtraction would otherwise wrap
  // to a huge count. A list can thus be shared by several objects, each taking its part: with 10
  // entries and `at` 8, an object of 4 points is refused.
  if (at > from.size() || from.size() - at < n) return false;
  if (prop.TypePolygon()) {
    std::copy(from.begin() + std::ptrdiff_t(at), from.begin() + std::ptrdiff_t(at + n), points.begin());
  } else if (prop.TypeStroke()) {
    for (size_t i = 0; i < n; ++i) {
      strokePoints[i].x = from[at + i].x;
      strokePoints[i].y = from[at + i].y;
    }
  }
  at += n;
  return true;
}

void CMangaVector::TurnToStart(double cx, double cy) {
  // With no turn pending, turnStart has no meaning and must not be read.
  if (accumulatedRotation == 0) return;
  std::vector<CVector2<double>> now;
  AppendTurnable(now);
  size_t at = 0;
  // The sizes are compared here because TakeTurnable only refuses a list that is too short and
  // would accept the front of a longer one. If 4 coordinates were kept and the object now has 5
  // points, or 3, it is turned back by the sum instead.
  if (now.size() != turnStart.size() || !TakeTurnable(turnStart, at)) AddRoting(-accumulatedRotation, cx, cy);
}

void CMangaVector::SnapOffset(const CMangaAlign* align, const CMangaGrid* grid, int dpi) {
  if (prop.TypeRect()) {
    // Preset with the present corner, because MangaSnapImage leaves its outputs untouched when a
    // pointer is null; the rect then keeps its place.
    double x = rect.x, y = rect.y;
    MangaSnapImage(align, grid, dpi, rect.x, rect.y, &x, &y);
    rect.x = TruncToInt32(x);
    rect.y = TruncToInt32(y);
  } else if (prop.TypePolygon()) {
    // The coordinates are passed by value, so writing p.x does not disturb the snapping of p.y.
    // Strokes match neither branch and are not snapped.
    for (auto& p : points) MangaSnapImage(align, grid, dpi, p.x, p.y, &p.x, &p.y);
  }
}

void CMangaVector::SetRect(double x, double y, double w, double h) {
  prop.type = vectorTypeRect;
  rect = TruncRect(x, y, w, h);
}

void CMangaVector::SetEllipse(double x, double y, double w, double h) {
  prop.type = vectorTypeEllipse;
  rect = TruncRect(x, y, w, h);
}

void CMangaVector::SetFrameRect(double x, double y, double w, double h, double width) {
  prop.type = vectorTypeFrameRect;
  // Done on the doubles before truncation, so that rect gets a size that is not negative: x 10
  // with w -4 becomes x 6 with w 4.
  NormaliseBox(x, y, w, h);
  rect = TruncRect(x, y, w, h);
  prop.lineWidth = TruncToInt32(width);
}

void CMangaVector::SetPolygon(const std::vector<CVector2<double>>& pts, bool round, double roundRate) {
  prop.type = vectorTypePolygon;
  prop.round = round;
  prop.roundRate = roundRate;
  points = pts;
}

void CMangaVector::SetLine(const std::vector<CVector2<double>>& pts, bool round, double roundRate, double width) {
  prop.type = vectorTypeLine;
  prop.lineWidth = TruncToInt32(width);
  prop.round = round;
  prop.roundRate = roundRate;
  points = pts;
}

void CMangaVector::SetFrame(const std::vector<CVector2<double>>& pts, double width) {
  prop.type = vectorTypeFrame;
  prop.lineWidth = TruncToInt32(width);
  points = pts;
}

void CMangaVector::SetStroke(const std::vector<CStrokePoint>& pts, double width, double minWidth, bool usePressure) {
  prop.type = vectorTypeStroke;
  prop.lineWidth = TruncToInt32(width);
  prop.minWidth = minWidth;
  prop.usePressure = usePressure;
  strokePoints = pts;
}

namespace {

// Shared tail of the image setters.
template <class Image>
bool TakeImage(CMangaVector& v, int bpp, Image& target, bool copied, TVectorType kind) {
  // The copy was made while the caller's arguments were evaluated, so target already has its new
  // size here. Kind, bpp and rect are set before OnImageUpdate, which picks the mipmap by bpp.
  // After a failed copy all this still runs, with whatever size target then has, and the caller
  // learns of it from the result.
  v.prop.type = kind;
  v.bpp = bpp;
  v.rect.Set(0, 0, target.Width(), target.Height());
  v.OnImageUpdate();
  return copied;
}

}  // namespace

bool CMangaVector::SetImg32(const CImageTile32& image, TVectorType kind) {
  return TakeImage(*this, 32, image32, image32.Copy(image), kind);
}

bool CMangaVector::SetImg8(const CImageTile8& image, TVectorType kind) {
  return TakeImage(*this, 8, image8, image8.Copy(image), kind);
}

bool CMangaVector::SetImg1(const CImageTile1& image, TVectorType kind) {
  return TakeImage(*this, 1, image1, image1.Copy(image), kind);
}

bool CMangaVector::SetImg32(const CImage32* image, TVectorType kind) {
  return TakeImage(*this, 32, image32, image32.Copy(image), kind);
}

bool CMangaVector::SetImg8(const CImage8* image, TVectorType kind) {
  return TakeImage(*this, 8, image8, image8.Copy(image), kind);
}

bool CMangaVector::SetImg1(const CImage1* image, TVectorType kind) {
  return TakeImage(*this, 1, image1, image1.Copy(image), kind);
}

void CMangaVector::SetImg32Data(const uint8_t* bytes, int length, const std::wstring& label) {
  // Null bytes or a length of 0 or less drop the bytes held so far; the label is replaced either
  // way.
  if (bytes && length > 0)
    imageData.assign(bytes, bytes + length);
  else
    imageData.clear();
  imageDataName = label;
}

void CMangaVector::SetText(const std::wstring& name) {
  prop.type = vectorTypeText;
  prop.name = name;
  // Names image32 as the content without touching it or rebuilding anything, so ContentWidth and
  // ContentHeight report that image until a new one is set.
  bpp = 32;
}

void CMangaVector::SetComic(const std::wstring& name) {
  prop.type = vectorTypeComic;
  prop.name = name;
  OnImageUpdate();
}

void CMangaVector::Set3D(const std::wstring& name) {
  prop.type = vectorType3D;
  prop.name = name;
  rect.Set(0, 0, k3DWidth, k3DHeight);
  // Same order as in Copy: detach the scene, replace the list, bind the new one. Otherwise the
  // scene would be left bound to a destroyed list.
  scene.Initialize(nullptr);
  objects3D = std::make_unique<CObjects3DList>();
  scene.Initialize(objects3D.get());
}

void CMangaVector::OnImageUpdate() {
  UpdateMipmap();
  // Resizing clears the thumbnails, so the drawing has to come after it.
  ResizeThumb();
  UpdateThumb();
}

void CMangaVector::UpdateMipmap() {
  if (bpp == 32) {
    // The source is set again on each rebuild, since bpp may have changed and another mipmap may
    // now be the one in use. The mipmaps of the other depths are left as they were.
    mip32.SetSource(&image32);
    UpdateMipmapFast(mip32);
  } else if (bpp == 8) {
    mip8.SetSource(&image8);
    UpdateMipmapFast(mip8);
  } else if (bpp == 1) {
    mip1.SetSource(&image1);
    UpdateMipmapFast(mip1);
  }
}

int CMangaVector::ContentWidth() const noexcept {
  // Read from the image itself, not from rect, so the result stays the pixel size of the content
  // whatever rect holds.
  return bpp == 32 ? image32.Width() : bpp == 8 ? image8.Width() : bpp == 1 ? image1.Width() : 0;
}

int CMangaVector::ContentHeight() const noexcept {
  return bpp == 32 ? image32.Height() : bpp == 8 ? image8.Height() : bpp == 1 ? image1.Height() : 0;
}

}  // namespace neet
