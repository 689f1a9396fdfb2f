#pragma once
// CMangaEventMouse: the pointer side of the input hub. It takes every press,
// move, release and double click on the canvas (client pixels of the
// document window), decides from the tool, the hub's key mode and its own
// drag state which tool family handles it, hands free-hand brush samples to
// the hub, and returns the update flags the window passes to the main
// window's update broadcast.
//
// The four handlers visit the tool families in a fixed order; each family
// has one step function per place in that order (declared below by family,
// defined in the family's own file), so the order stays readable here.
//
// Image coordinates are document pixels; "snapped" positions are snapped to
// the grid and the rulers of the document. Press and release come in pairs
// from the window; moves arrive with the button held or hovering; while a
// drag runs, moves and the release outside the window arrive with
// out-of-range client points.
#include <cstdint>
#include <string>

#include "engine/brush/manga_tool.h"
#include "platform/os/image_display.h"

namespace neet {

class CMangaEvent;
class CBrushInfo;
class CMangaVector;
class CMangaLayer;
enum TButtonType : int32_t;

class CMangaEventMouse {
 public:
  explicit CMangaEventMouse(CMangaEvent* hub) : m_hub(hub) {}
  CMangaEventMouse(const CMangaEventMouse&) = delete;
  CMangaEventMouse& operator=(const CMangaEventMouse&) = delete;

  // Pointer events in client coordinates (pressure 1.0 for the mouse); each
  // returns update flags.
  int OnMouseDown(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  int OnMouseMove(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  int OnMouseUp(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  int OnMouseDouble(platform::ImageDisplay* window);
  // Forgets the press (the argument is not used).
  void InitStates(bool keysToo);
  // Ends the drags of the move, material and pen-size tools; with keysToo
  // also forgets that a hand key started a gesture (while the key is held
  // that record must stay, or the gesture is lost until it is pressed again).
  void ClearStates(bool keysToo);
  // Ends a running anchor drag (vertex, line, objects or material handle)
  // where it is, as its release would: a tool chosen under the drag must not
  // leave what the drag already moved unfinished and the document unmarked.
  int EndAnchorDrag(platform::ImageDisplay* window);
  // Draws again the outline of the shape under way (a drag, or polygon
  // points placed) after something else redrew the window.
  void RedrawRubberBands(platform::ImageDisplay* window);

  // The image point under the pointer's last place taken again from the
  // view as it is now: a zoom, scroll or canvas change under a still pointer
  // moves the image beneath it.
  void RetakePointer() { TakeMovePosition(lastX, lastY); }

  // A press or release of a button other than the one holding the running
  // drag: the drag belongs to its own button and ends only with it.
  bool OtherButton(TButtonType b) const { return pressed && b != button; }
  // The move tool drags a layer or the anchors' objects.
  bool ObjectMoving() const;
  // No layer, part, rotation, selection, object or material drag runs, so a
  // hand gesture or a drag zoom may.
  bool HandEnabled() const;
  // 0 no hand gesture, 1 the view moves, 2 the view turns.
  int HandMode() const;
  // The view-move tool with Shift held (it turns the view).
  bool HandShift() const;
  // The rectangle of the brush figures (image pixels, w and h ≥ 0), from the
  // snapped press and pointer, as their outline shows them; upright on the
  // screen in a turned view.
  void GetBrushRect(double& x, double& y, double& w, double& h) const;
  // The shape of the fill and selection tools from the snapped press and
  // pointer: (x, y, w, h) in image pixels (w, h signed) and (rw, rh) its size
  // on the screen in image pixels; upright on the screen in a turned view.
  void GetFillSelectRect(double& x, double& y, double& w, double& h, double& rw, double& rh, bool fixAspect,
                         bool fromCenter) const;

  bool movingLayer = false;       // the move tool drags the layer (or its objects)
  bool rotating = false;          // the move tool's rotate mode turns the selected objects
  // The layer (its id) the running move or rotate drag, or the path or
  // text tool's object drag, started on: a key may make another layer
  // active under the drag.
  int moveLayerId = -1;
  bool movingPart = false;        // the selected pixels float and follow the drag
  bool doubleClickPending = false;  // set by a double click, eaten by the next press
  // Pen and mouse smoothing: the latest and the previous smoothed client points.
  double smoothX = 0, smoothY = 0;
  double smoothPrevX = 0, smoothPrevY = 0;
  bool pressEntered = false;      // from the start of a press to the start of its release
  bool pressed = false;           // a press passed the checks; until the end of the release
  int32_t button = 1;             // the button of the latest press (TButtonType); 1 when idle
  bool pointsPendingAtPress = false;  // the hub held press points when the press came
  uint64_t pressTick = 0;         // NTick of the press
  // NTick of the last rotation reset by double click, when there was one;
  // ticks wrap, so the time since is their 32-bit difference.
  bool rotationReset = false;
  uint32_t rotationResetTick = 0;
  bool dragZoomed = false;        // a drag zoom stepped since the press
  // The latest stroke sample or straight-line end (image pixels): where a
  // straight-line click continues from. Unset until a stroke or a click sets it.
  double straightX = 0, straightY = 0;
  bool straightSet = false;
  double rotationCenterX = 0, rotationCenterY = 0;  // of the selected objects (image)
  bool materialMoving = false;
  bool materialRotating = false;
  // The layer (its id) whose material the running drag edits: a key may
  // choose another layer under the drag.
  int materialLayerId = -1;
  // Drag-zoom reference (client): the press, the pointer when a zoom key
  // went down, the pointer after each zoom step.
  int32_t dragZoomX = 0, dragZoomY = 0;
  double lastX = 0, lastY = 0;                // the latest move (client)
  double prevMoveX = 0, prevMoveY = 0;        // the move before it (client): drag deltas start here
  double pointerImageX = 0, pointerImageY = 0;  // the latest move (image)
  double pressX = 0, pressY = 0;              // the press (client)
  double pressImageX = 0, pressImageY = 0;    // the press (image)
  double snapX = 0, snapY = 0;                // the latest move snapped (client)
  double snapImageX = 0, snapImageY = 0;      // the latest move snapped (image)
  double snapPressX = 0, snapPressY = 0;      // the press snapped (client)
  double snapPressImageX = 0, snapPressImageY = 0;  // the press snapped (image)
  bool brushResizing = false;     // a pen-size-key drag changes the brush size
  bool brushResized = false;      // the pointer moved sideways during it
  int32_t resizeLastX = 0;        // client x at the last size step
  bool movingSelection = false;   // the selection outline follows the drag
  bool handMoveKey = false;       // a key started a hand move (key mode 1)
  bool handRotKey = false;        // a key started a hand rotation (key mode 2)
  bool stampOriginTaken = false;
  int32_t stampOriginX = 0, stampOriginY = 0;  // image, truncated
  int32_t stampTargetX = 0, stampTargetY = 0;
  bool stampWaiting = false;      // an origin waits for its target
  bool rulerVertexDragged = false;  // this press drags a snap-curve vertex (no shape commits)
  bool lassoAbandoned = false;    // Esc gave up this press's lasso outline: it selects nothing
  // The press came with a key that makes the drag the view's or the key's
  // own (hand, view turn, zoom, colour pick, layer pick, pen size): letting
  // the key go before the button does not turn the rest of the drag into a
  // fill, a gradient or a selection from where it started.
  bool pressForKey = false;
  // No free-hand stroke starts in this drag: a key took it, or Shift's
  // straight line was its stroke.
  bool pressNoStroke = false;
  // The name of the undo step of a material or vector-vertex drag, pushed
  // before the drag's first change, so that a click that only picks pushes
  // none; empty once pushed or when no such drag runs.
  std::string pendingUndo;
  // The tool of the last press, the running drag's. A tool chosen by a key or
  // the tool window with the button still down takes effect at the next
  // press: until the release the drag's moves and release are handled as
  // this tool's, so the drag ends as it began and the new tool never acts
  // on a press it did not see.
  CMangaTool pressTool;

 private:
  // Steps common to every tool.
  bool PressInsideClient(double x, double y) const;
  void TakePressPosition(double x, double y);
  void TakeMovePosition(double x, double y);
  void PressScriptMark(platform::ImageDisplay* window);
  bool MoveScriptMark(platform::ImageDisplay* window);
  void PressHandRedraw(platform::ImageDisplay* window);
  void PressBrush(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  int PressStamp();
  void PressStraightBrush(platform::ImageDisplay* window);
  int PressEyedropper();
  void PressSelectionMove();
  bool MoveBrush(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  void MoveBrushCursor(platform::ImageDisplay* window);
  void MoveAnchorHover();
  int ReleaseStrokeClose(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  void ReleaseEpilogue(platform::ImageDisplay* window);
  // The brush the tool paints with, and the point pressed or moved to.
  CBrushInfo* ToolBrush() const;
  bool BrushInput() const;
  bool FreeHandBrush() const;
  bool SelectPenMode() const;
  bool TransformRunning() const;

  // ---- View navigation (mouse_view_tools.cpp) ----
  int MoveHand(platform::ImageDisplay* window, double x, double y, double lastX, double lastY);
  int MoveDragZoom(platform::ImageDisplay* window, double x, double y);
  void MoveEyedropperCaption();
  // The measuring line and its length while the view-ruler tool drags.
  void MoveMeasure(platform::ImageDisplay* window);
  int ReleaseHand(platform::ImageDisplay* window);
  int ReleaseMeasure(platform::ImageDisplay* window);
  int ReleaseZoom(platform::ImageDisplay* window, TButtonType button, double x, double y);
  // After every release: a smooth drag zoom redraws at full quality.
  void EndDragZoom(platform::ImageDisplay* window);
  int DoubleView(platform::ImageDisplay* window);

  // ---- Selection, fill and shape tools (mouse_shape_tools.cpp) ----
  int PressPolygonPoints(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  // Drops the hub's collected points when the tool no longer collects them.
  void DropStalePoints(platform::ImageDisplay* window);
  int MoveExtensionLine(platform::ImageDisplay* window);
  int MoveBrushResize(double x);
  // pointerMoved: a move of the pointer, which adds the lasso's next point.
  void MoveRubberBands(platform::ImageDisplay* window, bool pointerMoved);
  int ReleaseRectShapes(platform::ImageDisplay* window);
  int ReleaseFrameDivision(platform::ImageDisplay* window);
  int ReleaseEllipseShapes(platform::ImageDisplay* window);
  int ReleaseBrushFigures(platform::ImageDisplay* window);
  int ReleaseLasso(platform::ImageDisplay* window);
  int ReleaseWand(platform::ImageDisplay* window);
  int ReleaseSelectionMove(platform::ImageDisplay* window);
  int ReleasePolygonPoints(platform::ImageDisplay* window);
  int ReleaseGradient(platform::ImageDisplay* window);
  int ReleaseBucket(platform::ImageDisplay* window);
  int ReleaseBrushResize(platform::ImageDisplay* window);
  int DoubleShapes(platform::ImageDisplay* window);

  // ---- Move tool and floating transform (mouse_move_tools.cpp) ----
  int PressTransform(platform::ImageDisplay* window, bool* done);
  int PressMove(platform::ImageDisplay* window, bool* done);
  int MoveTransform(platform::ImageDisplay* window, double x, double y, bool* done);
  int MoveMoveTool(platform::ImageDisplay* window, double x, double y);
  int ReleaseMove(platform::ImageDisplay* window);
  CMangaLayer* MoveDragLayer() const;
  // Turns the objects of a refused rotate drag back.
  void TurnBack();
  // Pushes the pending undo step of a material or vector drag.
  void PushPendingMaterialUndo();
  void PushPendingVectorUndo(const CMangaVector& object);
  int ReleaseTransform(platform::ImageDisplay* window);

  // ---- Materials (mouse_material_tools.cpp) ----
  int PressMaterial(platform::ImageDisplay* window, bool* done);
  int MoveMaterial(platform::ImageDisplay* window, double x, double y);
  int ReleaseMaterial(platform::ImageDisplay* window);

  // ---- Vector paths and text (mouse_path_tools.cpp) ----
  int PressVector(platform::ImageDisplay* window, bool* done);
  int PressTextObject(platform::ImageDisplay* window, bool* done);
  int MoveVector(platform::ImageDisplay* window, double x, double y);
  int ReleaseVector(platform::ImageDisplay* window);

  // ---- Snap rulers (mouse_snap_ruler.cpp) ----
  int PressSnapRuler(platform::ImageDisplay* window, TButtonType button, bool* done);
  // previousX, previousY: the client point of the move before this one.
  int MoveSnapRuler(platform::ImageDisplay* window, double previousX, double previousY, bool* done);
  int ReleaseSnapRuler(platform::ImageDisplay* window);
  int DoubleSnapRuler(platform::ImageDisplay* window);

  CMangaEvent* m_hub;  // the owner
};

}  // namespace neet
