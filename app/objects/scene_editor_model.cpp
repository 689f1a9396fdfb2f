/*
 * Turns editor state and typed numbers into what the 3D scene editor shows, keeping nothing
 * between calls. StatusLine picks one of three line builders, which take their words from
 * Object3DStr; the camera and rotation lines get their numbers from Degrees and Whole. For models,
 * ModelSize and SizeFromAxis derive proportional sizes from the same six bounds that MeshSizeFits
 * checks a size against.
 */
#include "app/objects/scene_editor_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"

#include "app/objects/shown_whole.h"

namespace scene_editor {

namespace {

// Whole degrees as the status line shows them: truncated towards zero; a
// turn set from whole degrees (a bar, an arrow key) reads as those degrees.
std::wstring Degrees(double radians) {
  const double d = TruncShown(neet::Deg(radians));
  // Written as a negated comparison so that NaN, which fails it, also gives "0"; the cast below is
  // undefined outside the int32_t range.
  if (!(std::fabs(d) < 2147483647.0)) return L"0";
  return std::to_wstring(static_cast<int32_t>(d));
}

// Bare truncation without the allowance Degrees has: 599.9999999999 shows as 599.
std::wstring Whole(double value) {
  const double d = std::trunc(value);
  if (!(std::fabs(d) < 2147483647.0)) return L"0";
  return std::to_wstring(static_cast<int32_t>(d));
}

const PlaneTemplate kTemplates[kPlaneTemplateCount] = {
    {"四畳半", 273, 273, 3, 3}, {"六畳", 364, 273, 4, 3}, {"八畳", 364, 364, 4, 4},
    {"4x4m", 400, 400, 4, 4},   {"16x16m", 1600, 1600, 16, 16},
};

}  // namespace

int ToolAt(int x, int y, int viewWidth) {
  if (y < 0 || y >= kToolHeight) return -1;
  const int dx = x - viewWidth;
  // A negative dx must leave here: -5 / 24 is 0 and would pass for the first icon. With viewWidth
  // 500, x = 547 gives dx 47 and mode 1.
  if (dx < 0 || dx >= kToolStripSpan) return -1;
  return dx / kToolWidth;
}

std::wstring CameraLine(const neet::CCamera3D& camera) {
  return ::Object3DStr(10) + Whole(camera.distance) + L" cm / " + ::Object3DStr(11) +
         Degrees(camera.rotY) + L" deg ";
}

std::wstring RotationLine(const neet::CObject3D& object) {
  return ::Object3DStr(4) + Degrees(object.ry) + L" deg / " + ::Object3DStr(5) + Degrees(object.rx) +
         L" deg / " + ::Object3DStr(6) + Degrees(object.rz) + L" deg " + ::Object3DStr(7);
}

std::wstring RefusedLine(const neet::CObject3D& object) {
  return ::Object3DStr(object.IsStage() ? 9 : 8);
}

bool StatusLine(int kind, int mode, bool alt, const neet::CObject3D& active, const neet::CCamera3D& camera,
                std::wstring& out) {
  // Tested first, so holding Alt shows the camera even while a rotation or a refusal is reported.
  if (alt || (kind == statusNormal && mode == 0)) {
    out = CameraLine(camera);
    return true;
  }
  if (kind == statusRotation) {
    out = RotationLine(active);
    return true;
  }
  if (kind == statusRefused) {
    out = RefusedLine(active);
    return true;
  }
  return false;
}

std::wstring CaptionText(int mode) { return ::Object3DStr(mode == 1 ? 21 : 20); }

// Later tests override earlier ones: a held camera key replaces the mode's cursor, even the
// refusal.
CursorKind CursorFor(int mode, bool canMove, bool alt, bool space, bool ctrl, bool inView) {
  if (!inView) return cursorDefault;
  CursorKind kind = cursorDefault;
  if (mode == 1 || mode == 2) {
    if (canMove)
      kind = mode == 1 ? cursorSizeAll : cursorDefault;
    else
      kind = alt ? cursorDefault : cursorNo;
  }
  // The view's own key tests: the camera keys orbit and pan, with Ctrl they zoom.
  if ((space || alt) && !ctrl) kind = cursorHand;
  if ((space || alt) && ctrl) kind = cursorZoomIn;
  return kind;
}

bool UpDownValue(const std::string& text, int delta, int& out) {
  int32_t value = 0;
  if (!neet::ParseTypedInt32(text, value)) return false;
  // Summed in 64 bits so that a typed 2147483647 plus 1 reaches the clamp and gives 1024 instead
  // of overflowing.
  const int64_t sum = int64_t(value) + delta;
  out = int(std::clamp<int64_t>(sum, kUpDownMin, kUpDownMax));
  return true;
}

// An index outside the table gives the nearest end entry, so the reference is valid for any int.
const PlaneTemplate& PlaneTemplateAt(int index) {
  return kTemplates[std::clamp(index, 0, kPlaneTemplateCount - 1)];
}

void ModelSize(const double bound[6], double& sx, double& sy, double& sz) {
  const double ex = bound[1] - bound[0];
  const double ey = bound[3] - bound[2];
  const double ez = bound[5] - bound[4];
  // Extents of 50, 100 and 20 give sizes 15, 30 and 6.
  if (ey > 0) {
    sx = ex / ey * 30.0;
    sy = 30.0;
    sz = ez / ey * 30.0;
    return;
  }
  // Flat: the wider ground side stands for the 30 cm; the height axis has no
  // extent and keeps the mesh's factor 1 whatever size it is given.
  const double wide = std::max(ex, ez);
  if (!(wide > 0)) return;
  sx = ex / wide * 30.0;
  sy = 0.0;
  sz = ez / wide * 30.0;
}

void SizeFromAxis(const double bound[6], int axis, double value, double size[3]) {
  axis = std::clamp(axis, 0, 2);
  const double extent[3] = {bound[1] - bound[0], bound[3] - bound[2], bound[5] - bound[4]};
  size[axis] = value;
  // The typed value is already stored; leaving here avoids dividing by a zero extent. Otherwise,
  // with extents 50, 100 and 20, typing 25 for x gives y 50 and z 10.
  if (!(extent[axis] != 0)) return;
  for (int k = 0; k < 3; ++k)
    if (k != axis) size[k] = extent[k] / extent[axis] * value;
}

bool ReadBack(const std::string& text, const std::string& shown, double& value) {
  // The text comparison comes first, so unchanged text is not parsed and its rounded number cannot
  // replace value.
  return text == shown || neet::ParseTypedDouble(text, value);
}

bool MeshSizeFits(const double bound[6], const double size[3]) {
  for (int a = 0; a < 3; ++a) {
    const double low = bound[2 * a], high = bound[2 * a + 1];
    const double extent = high - low;
    if (!std::isfinite(size[a]) || !std::isfinite(extent)) return false;
    // The mesh's own rule: an axis without extent keeps the factor 1.
    const double scale = extent != 0.0 ? size[a] / extent : 1.0;
    // Finite inputs are not enough: 1e300 over an extent of 1e-10 overflows the scale, and a
    // finite scale can still overflow at a corner far from the origin.
    if (!std::isfinite(scale) || !std::isfinite(scale * std::max(std::fabs(low), std::fabs(high)))) return false;
  }
  return true;
}

std::wstring CellLabel(double length, int division) {
  if (division < 1) return {};
  const std::string text = neet::DoubleToString(length / division, 2);
  return std::wstring(text.begin(), text.end()) + L" cm";
}

neet::NRECT AspectRect(const neet::NRECT& objectRect) {
  if (objectRect.w <= 0 || objectRect.h <= 0) return neet::NRECT(0, 0, 640, 480);
  return neet::NRECT(0, 0, objectRect.w, objectRect.h);
}

Layout ClientLayout(int clientWidth, int clientHeight, int pageWidth, int pageHeight) {
  Layout l;
  l.viewWidth = std::max(0, clientWidth - pageWidth);
  l.viewHeight = std::max(0, clientHeight - kStatusHeight);
  l.listWidth = std::max(0, pageWidth - kScrollWidth);
  // Starts from the view height already held at 0 or more. A 1000 × 700 client with the default
  // page gives a view of 804 × 681 and a list of 179 × 494.
  l.listHeight = std::max(0, l.viewHeight - pageHeight - kPanelHeight - kPageTop);
  return l;
}

}  // namespace scene_editor
