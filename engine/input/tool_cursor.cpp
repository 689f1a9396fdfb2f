// CMangaEvent::Cursor: the pointer picture for the current tool. The steps
// run in a fixed order and each one that applies replaces the value chosen
// so far, so a later step wins (the edit lock last of all).
#include <cmath>

#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_system.h"
#include "engine/image/colour_convert.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/tablet.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"

namespace neet {
namespace {

constexpr int kKeyModeStraight = 10;

bool NotPixels(const CMangaLayer& layer) {
  return layer.TypeVector() || layer.Type() == layerTypeText || layer.Type() == layerTypeFolder;
}

int Pick(int none, int add, int sub, bool adding, bool subtracting) {
  return subtracting ? sub : adding ? add : none;
}

}  // namespace

TToolCursor CMangaEvent::Cursor() {
  CMangaEngine* doc = Doc();
  const CMangaLayer* layer = doc ? doc->ActiveLayer() : nullptr;
  if (!layer || !tool || !control) return cursorDefault;

  bool brushFamily = false, textFound = false;
  int value = CursorBrush(*layer, cursorDefault, &brushFamily);
  value = CursorTools(*layer, value, &textFound);
  value = CursorPath(*layer, value);
  value = CursorSelect(value);

  // The measuring line is drawn only where the layer takes edits, so its
  // cursor says "cannot" with theirs.
  if (!textFound && (tool->TypeEdit() || tool->IsViewRuler()) && !Editable()) value = cursorNo;
  if (view->floating->TransformMode()) {
    switch (transformInfo.result) {
      case CTransformInfo::resultNone: value = cursorNo; break;
      case CTransformInfo::resultHandle:
        // With Ctrl the hit test numbers the handles as the free transform
        // does, and a press there turns the rectangle into a free one.
        value = view->floating->TransformFree() || IsKeydown(platform::VK_CONTROL) ? cursorPathMove
                : transformInfo.AnchorIndexX()  ? cursorPathLR
                : transformInfo.AnchorIndexY()  ? cursorPathUD
                                                : cursorPathMove;
        break;
      case CTransformInfo::resultInside: value = cursorMove; break;
      case CTransformInfo::resultOutside: value = cursorRot; break;
      default: break;
    }
  }
  if (keyState->OnPenSize() && !tool->IsPath()) value = cursorCross;
  if (keyState->OnActive()) value = cursorLayerActive;
  // Alt's pick, like the right button's, reads nothing off the canvas.
  if (!tool->IsBrushStamp() && keys.JustKeydown(platform::VK_MENU))
    value = CursorIsInsideCanvas() ? cursorSpoit : cursorNo;
  value = CursorSnapCurve(value, brushFamily);
  if (keyState->OnHandMove()) value = cursorHandMove;
  if (keyState->OnHandRot()) value = cursorHandRot;
  if (keyState->OnZoomIn()) value = cursorZoomIn;
  if (keyState->OnZoomOut()) value = cursorZoomOut;
  // The material buttons act only on a layer that takes edits.
  if (!view->aux->iconBar.IsNull() &&
      view->aux->iconBar.Inside(static_cast<int>(mouseEvent->lastX), static_cast<int>(mouseEvent->lastY)))
    value = Editable() ? cursorDefault : cursorNo;
  const CMangaSystem* system = doc->System();
  // Off the canvas the right button picks nothing.
  if (PressedWith(buttonRight) && system && system->rightSpoit && pressPoints.empty())
    value = CursorIsInsideCanvas() ? cursorSpoit : cursorNo;
  if (EventLocked()) value = cursorBusy;
  return static_cast<TToolCursor>(value);
}

// Brush, eraser, stamp and selection pen, with what the keys, the pointer
// and the brush's target add.
int CMangaEvent::CursorBrush(const CMangaLayer& layer, int value, bool* family) {
  const bool selectPen = SelectPenMode();
  const bool eraserEnd = tablet && tablet->Opened() && tablet->Altitude() < 0;
  if (tool->IsBrushBrush() || tool->IsBrushDot()) {
    value = eraserEnd ? cursorEraser : cursorBrush;
    *family = true;
  } else if (tool->IsBrushErase()) {
    value = cursorEraser;
    *family = true;
  } else if (tool->IsBrushStamp()) {
    value = control->stampMode == 1                   ? cursorStampTexture
            : keys.JustKeydown(platform::VK_MENU)     ? cursorStampGet
                                                      : cursorStamp;
    *family = true;
  }
  if (selectPen) {
    value = Doc()->System()->quickMaskPaint == 1 || eraserEnd ? cursorEraser : cursorBrush;
    *family = true;
  }
  if (tool->IsBrush() || selectPen) {
    if (keys.JustKeydown('Z')) value = cursorBrushStraight;
    if (!selectPen && NotPixels(layer)) value = cursorNo;
  }
  const CMangaAlign* align = Doc()->Align();
  if (!*family || (align && align->editing)) return value;

  if (PressedWith(buttonRight) && value != cursorNo) value = cursorEraser;
  if (align && align->Brush() != alignBrushNone && value != cursorNo) value = cursorBrushRuler;
  if (!selectPen) {
    // A figure paints pixels too: a layer without them refuses it.
    if ((keyMode == kKeyModeStraight && value != cursorNo) || control->brushMode != 0)
      value = NotPixels(layer) ? cursorNo : cursorBrushStraight;
    if (SelectPixelGet() == 0) value = cursorBrushDisabled;
    if (layer.Type() == layerType32 && layer.ProtectAlpha()) {
      const int x = static_cast<int>(std::floor(mouseEvent->pointerImageX)) - layer.OffsetX();
      const int y = static_cast<int>(std::floor(mouseEvent->pointerImageY)) - layer.OffsetY();
      if (layer.Image32().PixelGet(x, y).a == 0) value = cursorBrushDisabled;
    }
  }
  if (!brushEvent->BrushIsOK()) value = cursorNo;
  return value;
}

// View, move, fill, gradient and text tools, and Alt's colour pick.
int CMangaEvent::CursorTools(const CMangaLayer& layer, int value, bool* textFound) {
  CMangaEventMouse& m = *mouseEvent;
  if (tool->IsViewMove() || m.handMoveKey) value = cursorHandMove;
  if (tool->IsViewRot() || m.handRotKey) value = cursorHandRot;
  if (tool->IsViewZoomIn()) value = cursorZoomIn;
  if (tool->IsViewZoomOut()) value = cursorZoomOut;
  if (tool->IsViewRuler()) value = cursorRuler;
  if (tool->IsViewSpoit()) value = CursorIsInsideCanvas() ? cursorSpoit : cursorNo;

  if (tool->IsMoveMove()) {
    if (layer.Movable())
      value = layer.Group() >= 0 || layer.Type() == layerTypeFolder ? cursorMoveLink : cursorMove;
    else
      value = cursorNo;
    // The lifted pixels follow the drag wherever the pointer goes, and a
    // drag moving the whole layer stays one over selected pixels.
    if (!layer.TypeVector() && ((SelectPixelExists() && !m.movingLayer) || m.movingPart))
      value = IsKeydown(platform::VK_CONTROL) ? cursorMoveSelectCopy : cursorMoveSelect;
  } else if (tool->IsMoveRot()) {
    value = layer.Rotable() ? cursorRot : cursorNo;
  }

  if (tool->IsFill()) {
    if (tool->IsFillBucket()) {
      // Off the canvas a press fills nothing, as with the wand.
      value = CursorIsInsideCanvas() ? cursorBucket : cursorNo;
      if (control->bucketProtect && !IsKeydown(platform::VK_CONTROL) &&
          IsBlack(Doc()->PixelGetBucketProtect(static_cast<int>(std::floor(m.pointerImageX)),
                                               static_cast<int>(std::floor(m.pointerImageY)))))
        value = cursorNo;
      if (layer.TypeVector()) value = cursorNo;
    } else {
      value = cursorCross;
    }
    if (!RectEllipseEnabled() || layer.Type() == layerTypeText || layer.Type() == layerTypeFolder) value = cursorNo;
  }

  if (tool->IsGrad()) value = NotPixels(layer) ? cursorNo : cursorGradation;

  if (tool->IsText()) {
    value = layer.TypeVector() ? cursorText : cursorNo;
    int index = -1;
    const int onText = view->info->UseRM() ? cursorNo : cursorMove;
    if (CanEditTextVector(&index, false)) {
      value = onText;
      *textFound = true;
    }
    if (CanEditTextLayer(&index)) {
      value = onText;
      *textFound = true;
    }
    // A text being dragged is drawn away from where it lies until the
    // release: the drag goes on moving it wherever the pointer is.
    if (m.pressed && anchorInfo.movingObject) {
      value = onText;
      *textFound = true;
    }
  }
  if (!tool->IsBrushStamp() && (tool->IsBrush() || tool->IsFill()) && keys.JustKeydown(platform::VK_MENU))
    value = cursorSpoit;
  return value;
}

// Path tool (vector anchors or materials) and frame division.
int CMangaEvent::CursorPath(const CMangaLayer& layer, int value) {
  const bool shift = keys.JustKeydown(platform::VK_SHIFT), ctrl = keys.JustKeydown(platform::VK_CONTROL);
  if (tool->IsPath() && layer.TypeVector()) {
    const auto& objects = layer.Vectors();
    const CMangaVector* object = objects.at(objects.current());
    value = cursorPath;
    const CAnchorInfo& a = anchorInfo;
    if (object) {
      const TMangaVectorProp& p = object->prop;
      if (a.onEdge) {
        value = tool->IsPathAdd() || shift ? cursorPathPlus2 : cursorPath;
        if (p.TypeRect()) value = cursorNo;
      }
      if (a.onVertex) {
        value = cursorPathMove2;
        if (tool->IsPathDelete()) value = p.TypeVertex() ? cursorPathMinus2 : cursorNo;
        if (tool->IsPathPick())
          value = p.type == vectorTypeStroke || p.type == vectorTypeLine ? cursorPathMove2 : cursorNo;
        if (ctrl) value = p.TypeRect() ? cursorNo : cursorPathMinus2;
        if (keyState->OnPenSize() && p.type == vectorTypeStroke) value = cursorPathWidth;
        if ((tool->IsPathAdd() || tool->IsPathDelete() || tool->IsPathPick()) && p.TypeRect()) value = cursorNo;
        if (p.type == vectorTypeImage || p.type == vectorTypeText) value = cursorNo;
      }
      if (a.onObject) value = cursorMove;
    }
    if (!object || (!a.onEdge && !a.onVertex && !a.onObject)) {
      if (shift) value = cursorPathPlus;
      if (ctrl) value = cursorPathMinus;
    }
    if (view->info->UseRM()) value = cursorNo;
  } else if (tool->IsPath()) {
    value = cursorNo;
    const CMangaLayerOverlay& overlay = layer.Materials();
    if (layer.TypeBitmap() && overlay.Exists()) {
      value = InsideMaterial() >= 0 ? cursorMove : cursorDefault;
      const auto& materials = overlay.Materials();
      const CMangaLayerOverlayData* material = materials.at(materials.current());
      const bool polygon = material && material->kind == CMangaLayerOverlayData::kindFramePoly;
      const int handle =
          OnAnchorMaterial(this, static_cast<int>(mouseEvent->lastX), static_cast<int>(mouseEvent->lastY));
      if (handle >= 0) {
        if (CAnchorInfo::MaterialAnchorX(handle)) value = cursorPathLR;
        if (CAnchorInfo::MaterialAnchorY(handle)) value = cursorPathUD;
        if (CAnchorInfo::MaterialAnchorXY(handle) || polygon) value = cursorPathMove;
      }
      if (anchorInfo.MaterialAnchorX()) value = cursorPathLR;
      if (anchorInfo.MaterialAnchorY()) value = cursorPathUD;
      if (anchorInfo.MaterialAnchorXY() || (polygon && anchorInfo.materialDrag)) value = cursorPathMove;
    }
  }

  if (tool->IsDiv()) {
    if (layer.TypeVector()) {
      const auto& objects = layer.Vectors();
      const CMangaVector* object = objects.at(objects.current());
      const bool frame =
          object && (object->prop.type == vectorTypeFrame || object->prop.type == vectorTypeFrameRect);
      value = frame ? cursorDivide : cursorNo;
    } else {
      value = layer.Materials().ExistsFrame() ? cursorDivide : cursorNo;
    }
    // The knife cuts nothing on a hidden or locked layer.
    if (!Editable()) value = cursorNo;
  }
  return value;
}

// Selection tools: new, add (exactly Shift), subtract (exactly Ctrl), and
// the move-selection picture over selected pixels.
int CMangaEvent::CursorSelect(int value) {
  const bool sub = keys.JustKeydown(platform::VK_CONTROL), add = keys.JustKeydown(platform::VK_SHIFT);
  if (tool->IsSelectRect()) value = Pick(cursorSelect, cursorSelectPlus, cursorSelectMinus, add, sub);
  if (tool->IsSelectEllipse()) value = Pick(cursorEllipse, cursorEllipsePlus, cursorEllipseMinus, add, sub);
  if (tool->IsSelectPolygon()) value = Pick(cursorPolygon, cursorPolygonPlus, cursorPolygonMinus, add, sub);
  if (tool->IsSelectRope()) value = Pick(cursorRope, cursorRopePlus, cursorRopeMinus, add, sub);
  if (tool->IsSelectWand())
    value = CursorIsInsideCanvas() ? Pick(cursorWand, cursorWandPlus, cursorWandMinus, add, sub) : cursorNo;
  // Once polygon or lasso points are placed, a press adds a point there and
  // moves no selection, whatever lies under it; nor does a drag making a
  // new selection turn into a move where it crosses selected pixels.
  if (tool->IsSelect() && !SelectPenMode() && keyState->OnSelectNew() && SelectPixelExists() && pressPoints.empty() &&
      !mouseEvent->pressed)
    value = cursorSelectMove;
  // A drag moving the outline goes on moving it off the selected pixels.
  if (tool->IsSelect() && mouseEvent->movingSelection) value = cursorSelectMove;
  return value;
}

// The curve ruler: its panel and vertices, and brushes away from the curve.
int CMangaEvent::CursorSnapCurve(int value, bool brushFamily) {
  const CMangaAlign* align = Doc()->Align();
  if (!align || align->editing || align->Brush() != alignBrushCurve) return value;
  double distance = 0;
  if (brushFamily && brushEvent->NearestSnapCurveSubdiv(&distance) < 0) value = cursorBrushDisabled;
  // The panel is laid out by the view only while a curve of two or more
  // points is shown; older rectangles mean nothing.
  if (align->curve.size() >= 2) {
    const int x = static_cast<int>(mouseEvent->lastX), y = static_cast<int>(mouseEvent->lastY);
    if (align->boxTitle.Inside(x, y)) {
      const NRECT& third = align->boxButtons[2];
      if (x >= third.x + third.w) value = cursorMove;
      for (int i = 0; i < 3; ++i)
        if (align->boxButtons[i].Inside(x, y)) value = cursorDefault;
      if (align->boxButtons[3].Inside(x, y)) value = cursorRot;
    }
    for (const NRECT& handle : align->boxHandles)
      if (handle.Inside(x, y)) value = cursorDefault;
  }
  if (OnSnapCurveVertex() >= 0) value = cursorPathMove2;
  return value;
}

}  // namespace neet
