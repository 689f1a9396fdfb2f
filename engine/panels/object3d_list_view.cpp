/*
 * Shows the objects of a 3D scene as a scrolling column of rows and turns pointer input into
 * visibility switches, selection and reordering. Rows run from the end of the table down, so hit
 * test, drop position and painting share the conversion count − 1 − row. A move stores the
 * pointer, a press looks up its object at that stored position and may arm a drag, painting
 * previews the drop, and a release carries it out and disarms it. The object and flags tables are
 * changed together, so that one index means the same object in both.
 */
#include "engine/panels/object3d_list_view.h"

#include <algorithm>
#include <cstdlib>

#include "engine/3d/objects3d_list.h"
#include "engine/3d/scene3d.h"
#include "engine/base/number_strings.h"
#include "engine/base/system_services.h"
#include "engine/base/ui_style.h"
#include "engine/document/text/text_render.h"
#include "engine/draw/circle_plain.h"
#include "engine/edit/edit_scopes.h"
#include "engine/panels/panel_frame.h"
#include "engine/panels/scroll_bar_fit.h"
#include "platform/os/virtual_keys.h"

namespace neet {

namespace {

constexpr TBpp32 kGrey = Bpp32(0xff808080);
constexpr TBpp32 kWhite = Bpp32(0xffffffff);
constexpr TBpp32 kBlack = Bpp32(0xff000000);
constexpr TBpp32 kRed = Bpp32(0xffff0000);
constexpr int kDragShift = 10;

std::wstring N(double v) { return DoubleToStringN(v, 2); }

std::wstring Size3(const wchar_t* word, double w, double h, double d) {
  return std::wstring(word) + L" [" + N(w) + L" x " + N(h) + L" x " + N(d) + L" cm]";
}

}  // namespace

int CMangaViewList3D::Count() const { return objects ? objects->count() : 0; }

std::wstring CMangaViewList3D::InfoText(const CObject3D& o) {
  switch (o.kind) {
    case prim3DCamera: return std::wstring(o.defaultCamera ? L"*" : L"") + L"Camera [" + N(o.camera.angle) + L" deg]";
    case prim3DBox: return Size3(L"Box", o.boxWidth, o.boxHeight, o.boxDepth);
    case prim3DPlane: return L"Plane [" + N(o.planeWidth) + L" x " + N(o.planeDepth) + L" cm]";
    case prim3DRoof: return Size3(L"Roof", o.roofWidth, o.roofHeight, o.roofDepth);
    // Height and depth are stored per step, so both are multiplied by the step count: 10 steps 18
    // cm high and 25 cm deep read as 180 and 250.
    case prim3DStairway: return Size3(L"Stairway", o.stairWidth, o.stepHeight * o.steps, o.stepDepth * o.steps);
    case prim3DMesh: return L"Obj [" + std::to_wstring(o.vertices.Count()) + L" vertices]";
    default: return {};
  }
}

std::wstring CMangaViewList3D::NameText(const CObject3D& o) {
  return o.kind == prim3DCamera && o.defaultCamera ? L"*" + o.name : o.name;
}

// Turns a list-relative y into a table index. With 6 objects, y = 50 and a scroll of 40, s is 90,
// the row is 2 and the result 6 − 1 − 2 = 3. The space below the last row gives −1.
int CMangaViewList3D::ObjectAt(int y) const {
  if (y < 0 || y >= image->Height()) return -1;
  const int s = y + BarPos();
  // Integer division truncates toward zero, so s from −39 to −1 still counts as row 0; only a full
  // row or more above the list is rejected here.
  if (s < -39) return -1;
  const int row = s / kRowHeight;
  const int n = Count();
  return row < n ? n - 1 - row : -1;
}

int CMangaViewList3D::CurrentPos() const { return ObjectAt(pointerY); }

bool CMangaViewList3D::SameAsPress() const {
  return objects && objects == pressObjects_ && objects->count() == pressCount_;
}

void CMangaViewList3D::OnResize(int width, int height) {
  image->Resize(width, height);
  if (!objects) return;
  FitScrollBar(scrollBar, objects->count(), kRowHeight, height);
  ForceScrollBar(scrollBar);
}

int CMangaViewList3D::OnMouseMove(int x, int y) {
  pointerX = x - left;
  pointerY = y - top;
  hover = CurrentPos();
  return 0;
}

int CMangaViewList3D::OnMouseDown(int x, int y, TButtonType button) {
  downX = x - left;
  downY = y - top;
  if (downX < 0) return 0;
  if (skipNextDown) {
    skipNextDown = false;
    return 0;
  }
  const int i = CurrentPos();
  if (i < 0 || button != btnLeft) return 0;
  CObject3D* o = objects->at(i);
  if (!o) return 0;
  if (downX < kVisibilityWidth) {
    if (IsKeydown(platform::VK_CONTROL)) {
      for (int k = 0; k < objects->count(); ++k) {
        CObject3D* other = objects->at(k);
        if (k != i && other->kind != prim3DCamera) other->visible = !other->visible;
      }
    } else if (o->kind != prim3DCamera) {
      o->visible = !o->visible;
    }
    return 0;
  }
  if (i != objects->current()) {
    CWaitCursorScope wait;
    objects->objects.set_current(i);
    objects->flags.set_current(i);
    objects->clear_selection();
    objects->set_selected(i, true);
    objects->select_adjust();
  }
  // Stands outside the check above, so pressing the camera that is already current applies its
  // view again.
  if (o->kind == prim3DCamera && scene) scene->Set(o->camera);
  dragFrom = i;
  pressObjects_ = objects;
  pressCount_ = objects->count();
  return 0;
}

int CMangaViewList3D::DragPos() const {
  if (dragFrom == -1 || !SameAsPress()) return -1;
  if (CurrentPos() == dragFrom) return -1;
  if (std::abs(pointerY - downY) < kDragThreshold) return -1;
  if (pointerY < 0 || pointerY >= image->Height()) return -1;
  // The pointer is pulled 20 pixels back toward the press, so the drop moves on to a row only once
  // the pointer reaches that row's middle. With 5 objects, no scroll, a press at y = 20 and the
  // pointer at 90, s is 70, which is row 1 and index 3, although the pointer is already over row
  // 2. The result can also be dragFrom itself, so a caller must rule that out.
  const int s = pointerY + BarPos() + (pointerY < downY ? kDragThreshold : -kDragThreshold);
  if (s < -39) return -1;
  const int row = s / kRowHeight;
  const int n = Count();
  return row < n ? n - 1 - row : -1;
}

int CMangaViewList3D::OnMouseUp(int, int, TButtonType) {
  const int d = DragPos();
  // Both indexes must name objects of the list the press was made on.
  if (d != -1 && dragFrom != -1 && d != dragFrom && objects->objects.valid(d) && objects->objects.valid(dragFrom) &&
      objects->flags.valid(d) && objects->flags.valid(dragFrom)) {
    CWaitCursorScope wait;
    // Both tables take the same move; moving only one would pair flags with the wrong objects.
    objects->flags.insert(d, dragFrom);
    objects->objects.insert(d, dragFrom);
  }
  CancelDrag();
  return 0;
}

void CMangaViewList3D::CancelDrag() {
  dragFrom = -1;
  pressObjects_ = nullptr;
  pressCount_ = -1;
}

int CMangaViewList3D::OnDoubleClick() {
  skipNextDown = true;
  if (pointerX <= kVisibilityWidth - 1) {
    // With the pointer inside the column this call only uses up skipNextDown, so the press that
    // follows is handled normally and toggles the row. Adding left and top cancels the subtraction
    // in OnMouseDown.
    OnMouseDown(pointerX + left, pointerY + top, btnLeft);
    return -1;
  }
  return CurrentPos();
}

void CMangaViewList3D::UpdateView(platform::ImageDisplay* window) {
  Draw();
  if (window) image->Display(window, left, top);
}

void CMangaViewList3D::Draw() {
  image->Fill(kGrey);
  const int n = Count();
  if (n == 0) return;
  const int W = image->Width(), H = image->Height();
  const int under = CurrentPos();
  const int d = DragPos();
  int mode = 0;
  // Mode 1 tints the row under the pointer, mode 2 (Ctrl held) the other rows, previewing where a
  // press in the column is aimed.
  if (pointerX >= 0 && pointerX < kVisibilityWidth) mode = IsKeydown(platform::VK_CONTROL) ? 2 : 1;
  const int current = objects->current();
  const bool dragShown = dragFrom != -1 && d != -1 && d != current;
  if (row_.Width() != W || row_.Height() != kRowHeight) row_.Resize(W, kRowHeight);
  const TBpp32 highlight = Bpp32(UIColorHighlight());
  const int scroll = BarPos();
  const int right = W <= 1 ? 1 : W - 1;

  for (int r = 0; r < n; ++r) {
    const int i = n - 1 - r;
    const int y = kRowHeight * r - scroll;
    if (y + kRowHeight <= 0 || y >= H) continue;
    const CObject3D* o = objects->at(i);
    if (!o) continue;
    const bool camera = o->kind == prim3DCamera;
    row_.Fill(kWhite);
    if (i == current) row_.Fill(kVisibilityWidth, 0, W - kVisibilityWidth, kRowHeight, highlight, 128);
    if (i == under && dragFrom == -1 && mode == 0)
      row_.Fill(kVisibilityWidth, 0, W - kVisibilityWidth, kRowHeight, highlight, 24);
    DrawPanelFrame(&row_, 0, 0, kVisibilityWidth - 1, kRowHeight - 1, kBlack, 128);
    if (o->visible) {
      // A camera's mark is faint: its visibility cannot be switched.
      CCircleInfo<TBpp32> disc;
      disc.color = kBlack;
      disc.alpha = camera ? 16 : 64;
      FillCircleAA(&row_, 10, 20, 5, &disc);
      disc.color = kWhite;
      disc.alpha = camera ? 24 : 96;
      FillCircleAA(&row_, 10, 20, 2.5, &disc);
    }
    if ((mode == 1 && i == under) || (mode == 2 && i != under))
      row_.Fill(0, 0, kVisibilityWidth, kRowHeight, kRed, 12);

    CTextSurface32 surface(&row_);
    CTextRender text;
    NRECT out;
    text.SetColor(kBlack);
    text.SetCharSize(12);
    text.DrawString(&surface, InfoText(*o), 28, 5, &out, true);
    text.SetCharSize(14);
    text.SetBold(i == current);
    text.DrawString(&surface, NameText(*o), 28, 21, &out, true);

    DrawPanelFrame(&row_, 0, 0, right, kRowHeight - 1, kBlack, 255);

    int offset = 0;
    const bool dragged = dragShown && i == dragFrom;
    if (dragShown) {
      // Copied before the colour swatch is drawn, so the floating row has none.
      if (dragged) dragImage_.Copy(row_);
      // Higher indexes sit higher up: with dragFrom 2 and d 4, objects 2 to 4 slide 10 pixels
      // down, and a drag the other way slides them up.
      if (d > dragFrom && i >= dragFrom && i <= d) offset = kDragShift;
      if (d < dragFrom && i >= d && i <= dragFrom) offset = -kDragShift;
    }
    if (!camera) {
      row_.Fill(W - 16, 24, 12, 12, kGrey);
      TBpp32 c = o->color;
      c.a = 255;
      row_.Fill(W - 15, 25, 10, 10, c);
    }
    if (dragged)
      image->Blt(0, y + offset, &row_, 64);
    else
      image->Blt(0, y + offset, &row_);
  }
  if (dragShown) image->Blt(pointerX + 50 - downX, pointerY - 20, &dragImage_);
}

}  // namespace neet
