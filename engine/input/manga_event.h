#pragma once
// CMangaEvent: the input hub of one document window. Every canvas event of
// the window passes through it: pointer presses, moves and releases (handed
// to the mouse handler), pen samples from the tablet reader and mouse samples
// of a free-hand stroke (handed to the brush handler), key presses and
// releases (the held keys and the key mode they select), wheel and zoom
// steps, view rotation, the navigator's drags, and the layer and colour picks.
//
// Every event entry point returns a word of update flags (update_flags.h)
// that the window passes unchanged to the main window's update broadcast.
//
// Windows are the view's platform::ImageDisplay (null: the view's images are
// still rendered, nothing is shown). Client coordinates are pixels of the
// canvas, image coordinates pixels of the document. The hub runs on the UI
// thread only. It owns its handlers and key state; the view, tool, undo
// history, drawing state and tablet reader are borrowed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/3d/pointer_button.h"
#include "engine/brush/stroke.h"
#include "engine/edit/edit_hub.h"
#include "engine/input/anchor_info.h"
#include "engine/input/key_sequence.h"
#include "engine/input/tool_cursor.h"
#include "platform/os/image_display.h"
#include "platform/os/tablet_message.h"

class CTablet;

namespace neet {

class CMangaEventBrush;
class CMangaEventDisplay;
class CMangaEventMouse;
class CMangaKeyState;
class CMangaLayer;
class CMangaSelect;

// The hub's names for the buttons of a pointer event; the one button type
// of every view and panel (pointer_button.h), so that a panel can hand its
// events to the hub.
inline constexpr TButtonType buttonLeft = btnLeft;
inline constexpr TButtonType buttonRight = btnRight;
inline constexpr TButtonType buttonMiddle = btnMiddle;

// The selection commands of OnEvent.
enum TMangaEvent : int32_t {
  eventSelectAll = 0,
  eventSelectInverse = 1,
  eventSelectClear = 2,
  eventClearSelect = 3,  // clears the pixels inside the selection
  eventFillSelect = 4,
  eventCut = 5,
  eventCopy = 6,
};

class CMangaEvent : public EditHub {
 public:
  CMangaEvent();
  ~CMangaEvent();
  CMangaEvent(const CMangaEvent&) = delete;
  CMangaEvent& operator=(const CMangaEvent&) = delete;

  // Binds the hub; nothing else.
  void Initialize(CMangaView* view, CMangaTool* tool, CMangaUndo* undo, CMangaControl* control, CTablet* tablet);
  // Resets the pointer state, ends a running stroke, empties the collected
  // points; with keysToo also forgets the held keys (key mode 0).
  void InitStates(bool keysToo);
  void ClearStates(bool keysToo);

  // ---- Pointer ----
  int OnMouseDown(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  int OnMouseMove(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  int OnMouseUp(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  int OnMouseDouble(platform::ImageDisplay* window);
  void OnCancelBrush(platform::ImageDisplay* window);
  // A tool change ends an anchor drag as its release would; update flags.
  int EndAnchorDrag(platform::ImageDisplay* window);
  int OnBrushClose(platform::ImageDisplay* window, const TStrokePoint& point);
  // One mouse sample (client point) into the stroke. Dropped while the pen
  // drives the stroke, unless forced; the right button erases (altitude -1).
  void OnMouseBrushDraw(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure,
                        bool forced);

  // ---- Pen ----
  // Reads one tablet message into the reader (*handled: it was read) and
  // feeds the sample at its client point (x, y) into the stroke. 0, or the
  // flags of a stroke the pen closed.
  int OnAppMessage(platform::ImageDisplay* window, const platform::TabletMessage& message, double x, double y,
                   bool* handled);
  // One pen sample at the client point from the reader's readings; *closed
  // when it lifted the pen and closed the stroke.
  int OnTabletMove(platform::ImageDisplay* window, double x, double y, bool* closed);
  // Smooths a client point of a stroke: a point within 3 client pixels of
  // the latest one, below zoom 2 and once the stroke holds 2 points, becomes
  // the mean of itself and the latest two; the point then becomes the latest.
  void SmoothPoint(double& x, double& y);

  // ---- Keys (Windows virtual keys) ----
  // 0x40 when Esc gave up a snap-curve edit, else 0.
  int OnKeyDown(platform::ImageDisplay* window, uint16_t key);
  // 0x10 when a Muhenkan tap reset the view rotation, else 0.
  int OnKeyUp(platform::ImageDisplay* window, uint16_t key);
  // Forgets the held keys (their releases went elsewhere) and re-evaluates.
  void ClearKeyState(platform::ImageDisplay* window);
  // Brings the held keys in line with the key-state table and re-evaluates;
  // true when that changed them. A held key the table shows up was let go
  // while a dialog or another window had the keyboard, or while the document
  // refused input. A Shift, Ctrl or Alt the table shows down but never
  // pressed here was held since before the program had the focus: only the
  // modifiers of later events tell of it. `pressing` is the key about to be
  // recorded, left to its own press.
  bool FollowKeysHeldElsewhere(platform::ImageDisplay* window, uint16_t pressing = 0);
  // Recomputes the key mode from the held keys.
  void ChangeKeyState(platform::ImageDisplay* window);

  // ---- View ----
  int OnWheelDown(platform::ImageDisplay* window);
  int OnWheelUp(platform::ImageDisplay* window);
  int OnWheelDownCenter(platform::ImageDisplay* window);
  int OnWheelUpCenter(platform::ImageDisplay* window);
  int OnSetZoom(platform::ImageDisplay* window, double factor);
  int OnMulZoom(platform::ImageDisplay* window, double factor);
  // Turns the view to the next (or previous) multiple of step degrees; a
  // mirrored view turns the other way. A step of 0 or less uses 30.
  int OnViewRotate(platform::ImageDisplay* window, bool direction, int step);
  void OnNaviMouseMove(platform::ImageDisplay* window, int x, int y);
  void OnNaviMouseUp(platform::ImageDisplay* window);
  void EndHandUpdate(platform::ImageDisplay* window);
  void OnNaviZoom(platform::ImageDisplay* window, int x, int y, int delta);
  void OnDragZoom(platform::ImageDisplay* window, double x, double y, double a, double b, int delta);

  // ---- Picks and commands ----
  // Makes the topmost layer with a pixel at the image point active (drafts
  // only when no other has one), with the material or vector object there.
  int SetLayerActive(int x, int y);
  int SetLayerActive();
  // The colour under the pointer becomes the drawing colour.
  int DoSpoit(int x, int y);
  // Fills, selects or strokes the collected points.
  int FinishPolygon(platform::ImageDisplay* window);
  int OnEvent(platform::ImageDisplay* window, TMangaEvent event);
  bool ChangeActiveObject(platform::ImageDisplay* window, int a, int b);
  // Draws the script brush's crosshair through the pointer.
  void OnMark(platform::ImageDisplay* window);

  // ---- Status texts ----
  void SetCaptionDefault();
  void SetCaptionTemporary();
  void SetCaptionRect();
  void SetCaptionRuler();
  void SetCaptionColor();
  void SetCaptionOffset();
  // The view or the canvas changed under a pointer that has not moved: the
  // position readout shows the image point now under it. A drag's or a
  // stroke's texts, and any other message, are left as they are.
  void FollowStillPointer();
  // The layer-pick text for the layers listed top first.
  static std::wstring LayerPickText(const std::vector<std::wstring>& names);

  // ---- Cursor and edit questions (tool_cursor.cpp, edit_predicates.cpp) ----
  // The pointer picture for the current tool, held keys and pointer; the
  // steps run in a fixed order and a later one overrides an earlier one.
  TToolCursor Cursor();
  // False without an active layer, and for the rectangle, ellipse and frame
  // rectangle fills on a vector layer in a rotated or mirrored view.
  bool RectEllipseEnabled() const;
  // The active layer (or the selection, in selection-pen mode) may be
  // painted now.
  bool Editable() const;
  bool Selectable() const;
  // 2 subtract (exactly Ctrl), 1 add (exactly Shift), else 0 new.
  int SelectOp() const;
  bool NoKeydown() const { return keys.NoKeydown(); }
  bool SelectKeydown() const;
  bool EllipseKeyDown() const;
  // The pointer's image point lies on the canvas.
  bool CursorIsInsideCanvas() const;
  // The selection mask under the pointer: 255 when the mask has no tile at
  // all (nothing selected means everything is), else the mask value (0 off
  // the canvas or on a missing tile).
  int SelectPixelGet() const;
  // The mask has a tile and a non-zero value under the pointer.
  bool SelectPixelExists() const;
  // The material of the active layer under the pointer, or −1.
  int InsideMaterial() const;
  // A visible text object of a visible, unlocked vector layer under the
  // pointer (topmost layer first); activate makes its layer active.
  bool CanEditTextVector(int* index, bool activate);
  // A visible, unlocked text layer under the pointer, the active one first.
  bool CanEditTextLayer(int* layer) const;
  // A new text may be placed at the image point (x, y).
  bool CanAddText(int x, int y) const;
  // While the selection outline is dragged: pointer minus press point.
  double SelectMoveX() const;
  double SelectMoveY() const;
  void SetAfterTextPopup() { afterTextPopup = true; }
  void ResetAfterTextPopup() { afterTextPopup = false; }
  // Replaces the ruler's snap curve by the 33-point ellipse inscribed in the
  // box from the press point to the pointer (first point repeated last);
  // with checkSize false for a box of |rx · ry| ≤ 9 (the curve stays empty).
  bool SetSnapCurveEllipse(bool checkSize);
  // The open snap curve's vertex under the pointer while Ctrl is down (the
  // first nearest within 8 client pixels), or −1.
  int OnSnapCurveVertex() const;

  // ---- Pen and brush questions ----
  // The stroke takes mouse samples even with a pen near.
  bool UseMouseEvent() const;
  // A reader is open and the pen is near.
  bool UsingTablet() const;
  bool LowBrushLatency() const;
  // The current brush is a script brush that asks for a mark point.
  bool ScriptAsksMark();

  // ---- EditHub ----
  CMangaView* View() override { return view; }
  // An edit records its step through here: a stroke still being drawn (a
  // key's command under the pen) records its own first, so that undo takes
  // the two back in the order they were made.
  CMangaUndo* Undo() override;
  CMangaControl* Control() override { return control; }
  CMangaTool* Tool() override { return tool; }
  CMangaBrush* Brush() override;
  bool SetBrushMethod(const TStrokePoint& point) override;
  bool MousePressed() const override;
  void ClearDensityBegin() override;
  void ClearDensityClose() override;

  CMangaEventBrush& BrushEvent() { return *brushEvent; }
  CMangaEventMouse& MouseEvent() { return *mouseEvent; }
  CMangaEventDisplay& DisplayEvent() { return *displayEvent; }
  CMangaKeyState& KeyState() { return *keyState; }

  CMangaView* view = nullptr;
  CMangaTool* tool = nullptr;
  CMangaUndo* undo = nullptr;
  CMangaControl* control = nullptr;
  CTablet* tablet = nullptr;  // may be null
  std::unique_ptr<CMangaEventBrush> brushEvent;
  std::unique_ptr<CMangaEventDisplay> displayEvent;
  std::unique_ptr<CMangaEventMouse> mouseEvent;
  std::wstring statusText;   // pointer coordinates, or a temporary message
  std::wstring statusText2;  // written by the tools; emptied on every key release
  std::wstring hintText;     // the tool hint
  CKeySequence keys;
  std::unique_ptr<CMangaKeyState> keyState;  // reads keys
  int32_t keyMode = 0;       // values in manga_key_state.h
  bool keyDuringStroke = false;
  bool markShown = false;        // the crosshair is on the window
  bool handRedrawDone = false;   // the full redraw for a hand drag is made
  int32_t handStartX = 0;        // client point where key mode 1 or 2 began
  int32_t handStartY = 0;
  bool afterTextPopup = false;
  CAnchorInfo anchorInfo;
  CTransformInfo transformInfo;
  double hitRadius = 7.0;
  std::vector<CVector2<double>> pressPoints;  // polygon, lasso and figure points, image pixels
  std::vector<CVector2<double>> pointsB;      // emptied together with pressPoints
  int32_t activeObjectA = -1;
  int32_t activeObjectB = -1;

 private:
  CMangaEngine* Doc() const;
  // Selection-pen mode: the brush tools paint the selection mask.
  bool SelectPenMode() const;
  // The mouse handler is pressed with the button.
  bool PressedWith(int button) const;
  // The active selection when its mask has a tile, else null.
  const CMangaSelect* SelectWithTiles() const;
  // Steps of Cursor() by tool family; each returns the value so far or its own.
  int CursorBrush(const CMangaLayer& layer, int value, bool* brushFamily);
  int CursorTools(const CMangaLayer& layer, int value, bool* textFound);
  int CursorPath(const CMangaLayer& layer, int value);
  int CursorSelect(int value);
  int CursorSnapCurve(int value, bool brushFamily);
  // The stroke point of a client point with the reader's orientation.
  TStrokePoint StrokePoint(double x, double y, double pressure, double altitude) const;
  // Something being dragged needs the view redrawn after a key.
  bool DragNeedsRedraw() const;
  void RedrawWithWaitCursor(platform::ImageDisplay* window);
  void EndHandRedraw(platform::ImageDisplay* window);

  // The pen's touch that no press on this canvas has claimed yet. The pen's
  // sample comes before the button press the window makes of it, and a pen
  // touching a tool window or a dialog reaches this hub as well: only the
  // press on the canvas lets the touch start a stroke.
  std::optional<TStrokePoint> m_penTouch;
};

}  // namespace neet
