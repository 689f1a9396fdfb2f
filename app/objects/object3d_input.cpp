// The 3D scene editor's mouse, wheel and keys, and what it shows of them:
// the status line, the title and the pointer's cursor.
#include "engine/base/system_services.h"
#include "engine/edit/edit_scopes.h"

#include "app/objects/form_object3d.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>

#include "app/objects/scene_editor_model.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/key_map.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/screen_cursors.h"
#include "platform/qt/track_bar.h"

using namespace scene_editor;

namespace {

// The main window's zoom-in cursor.
constexpr int kZoomInCursor = 15;
constexpr uint16_t kNumpad1 = platform::VK_NUMPAD0 + 1;

}  // namespace

void TFormObject3D::FormMouseDown(int x, int y, neet::TButtonType button) {
  pointerX_ = x;
  pointerY_ = y;
  pressedButton_ = button;
  pressed_ = true;
  const int before = list_.current();
  if (x < viewWidth_) {
    view_->OnMouseDown(formSurface_, x, y, button);
    if (list_.current() != before) {
      UpdateControl();
      UpdateDisplay();
    }
  } else {
    if (y >= kPageTop) {
      listView_.OnMouseDown(x, y, button);
      // A camera's row takes the view to that camera even when it is the
      // current row already; its page then shows that view again, not the
      // angle and roll the bars were moved to since.
      const int picked = listView_.DragFrom();
      const bool camera = picked >= 0 && list_.at(picked) && list_.at(picked)->kind == neet::prim3DCamera;
      if (list_.current() != before || camera) UpdateControl();
    } else if (const int mode = ToolAt(x, y, viewWidth_); mode >= 0) {
      view_->mode = mode;
      statusBar_->setText(neet::ToQString(Str(mode)));
    }
    neet::CWaitCursorScope wait;
    UpdateView();
  }
  UpdateCaption();
}

void TFormObject3D::FormMouseMove(int x, int y) {
  if (x == -1 && y == -1 && !pressed_) {
    // The pointer left the surface, onto a control or out of the window: no
    // row lies under it any more, and the status line and the cursor keep
    // what its last place gave (it is not a point of the view).
    listView_.OnMouseMove(x, y);
    UpdateDisplay();
    return;
  }
  pointerX_ = x;
  pointerY_ = y;
  UpdateCursor();
  const int answer = view_->OnMouseMove(formSurface_, x, y);
  statusKind_ = answer == neet::CScene3DView::kRefused  ? statusRefused
                : answer == neet::CScene3DView::kTurned ? statusRotation
                                                        : statusNormal;
  UpdateStatus();
  if (x >= viewWidth_) {
    listView_.OnMouseMove(x, y);
    UpdateDisplay();
  }
}

void TFormObject3D::FormMouseUp(int x, int y, neet::TButtonType button) {
  neet::CWaitCursorScope wait;
  pressed_ = false;
  view_->OnMouseUp(formSurface_, x, y, button);
  if (x >= viewWidth_) {
    const int before = list_.current();
    listView_.OnMouseUp(x, y, button);
    if (list_.current() != before) UpdateControl();
    UpdateView();
  } else if (listView_.DragFrom() != -1) {
    // A row dragged out over the view is dropped nowhere; left pending, it
    // would follow the pointer and land at the next release over the list.
    listView_.CancelDrag();
    UpdateDisplay();
  }
  UpdateCameraButton();
  if (view_->mode == 2) {
    statusKind_ = statusRotation;
    UpdateStatus();
  }
}

void TFormObject3D::FormMouseWheel(int steps) {
  if (steps == 0) return;
  for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
    // Turning the wheel towards the user brings the camera closer.
    if (steps < 0)
      view_->OnWheelDown(formSurface_);
    else
      view_->OnWheelUp(formSurface_);
  }
  UpdateDisplay();
  UpdateStatus();
  UpdateCameraButton();
}

void TFormObject3D::FormDblClick() {
  if (pointerX_ < viewWidth_) return;
  const int index = listView_.OnDoubleClick();
  if (index >= 0) Prop(index);
}

void TFormObject3D::FormKeyDown(uint16_t key) {
  const double distance = scene_.distance;
  const neet::CObject3D* o = Active();
  const double rx = o ? o->rx : 0, ry = o ? o->ry : 0;
  view_->OnKeyDown(formSurface_, key);
  UpdateDisplay();
  // A zoom or turn key changes what the status line and the camera's Update
  // button show, as the wheel and the bars do.
  if (scene_.distance != distance || (o && (o->rx != rx || o->ry != ry))) {
    UpdateStatus();
    UpdateCameraButton();
  }
  auto held = [key](int digit) {
    const uint16_t main = uint16_t('0' + digit);
    const uint16_t pad = uint16_t(kNumpad1 + digit - 1);
    return key == main || key == pad || neet::IsKeydown(main) || neet::IsKeydown(pad);
  };
  for (int mode = 0; mode < 3; ++mode) {
    if (!held(mode + 1)) continue;
    view_->mode = mode;
    UpdateView();
    statusBar_->setText(neet::ToQString(Str(mode)));
    break;
  }
  UpdateCursor();
}

void TFormObject3D::UpdateStatus() {
  const neet::CObject3D* o = Active();
  if (!o || pointerX_ >= viewWidth_) return;
  std::wstring text;
  if (StatusLine(statusKind_, view_->mode, neet::IsKeydown(platform::VK_MENU), *o, scene_, text))
    statusBar_->setText(neet::ToQString(text));
}

void TFormObject3D::UpdateCaption() { setWindowTitle(neet::ToQString(CaptionText(view_->mode))); }

void TFormObject3D::UpdateCameraButton() {
  const neet::CObject3D* o = Active();
  if (!o || o->kind != neet::prim3DCamera) return;
  buttonCameraUpdate_->setEnabled(!scene_.IsSame(o->camera));
}

void TFormObject3D::UpdateCursor() {
  const neet::CObject3D* o = Active();
  if (!o) return;
  const CursorKind kind =
      CursorFor(view_->mode, o->CanMove(), neet::IsKeydown(platform::VK_MENU), neet::IsKeydown(platform::VK_SPACE),
                neet::IsKeydown(platform::VK_CONTROL), pointerX_ < viewWidth_);
  switch (kind) {
    case cursorSizeAll: SetCursorShape(Qt::SizeAllCursor, false); break;
    case cursorNo: SetCursorShape(Qt::ForbiddenCursor, false); break;
    case cursorHand: SetCursorShape(Qt::PointingHandCursor, false); break;
    case cursorZoomIn: SetCursorShape(Qt::BitmapCursor, true); break;
    case cursorDefault: SetCursorShape(Qt::ArrowCursor, false); break;
  }
}

void TFormObject3D::SetCursorShape(Qt::CursorShape shape, bool zoom) {
  if (shape == cursorShape_ && zoom == zoomCursor_) return;
  cursorShape_ = shape;
  zoomCursor_ = zoom;
  formSurface_->setCursor(zoom ? platform::ScreenCursor(kZoomInCursor) : QCursor(shape));
}

bool TFormObject3D::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Wheel: {
      // From the hooked controls: the wheel always zooms the view.
      FormMouseWheel(wheel_.Add(*static_cast<QWheelEvent*>(event)));
      return true;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() != Qt::Key_Escape && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        FormKeyDown(platform::VirtualKeyFromEvent(*key));
      break;
    }
    default:
      break;
  }
  return platform::ModalDialog::event(event);
}

bool TFormObject3D::eventFilter(QObject* watched, QEvent* event) {
  if (watched == formSurface_ && mouse_.Handle(event)) return true;
  // The caption fitting on show widens the page control where a page's
  // texts need it; laid out again at the designed width, the texts would be
  // cut once more.
  if (watched == pageControl_ && event->type() == QEvent::Resize && pageControl_->width() > pageWidth_) WidenColumn();
  if (watched == client_ && event->type() == QEvent::Resize) {
    PlaceControls();
    if (isVisible()) OnResize();
  }
  if (watched == bitBtnOk_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    // The window's keys while OK has the focus; Enter and Escape stay the
    // button's, Tab still moves the focus on, and Space never reaches it.
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Tab || k == Qt::Key_Backtab)
      return false;
    if (event->type() == QEvent::KeyPress) FormKeyDown(platform::VirtualKeyFromEvent(*key));
    return true;
  }
  if (event->type() == QEvent::KeyRelease) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat()) PageEditKeyUp(edit, *key);
    }
  }
  return platform::ModalDialog::eventFilter(watched, event);
}
