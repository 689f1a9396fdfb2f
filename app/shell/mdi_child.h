#pragma once
// TMDIChild: the window of one open document, a widget inside a
// QMdiSubWindow of the main window's frame. It owns the document, its undo
// history, the input hub and the canvas view, and shows the document in
// CanvasWidget with two scroll bars, a status bar of five panels and a
// hidden transform panel.
//
// Lifecycle: Create builds the window in the frame (an empty document
// exists), the main window then attaches the real document with SetCore and
// applies its view settings (ViewApplied). Closing asks the close question
// (FormCloseQuery); a refused close keeps the window, an accepted one frees
// it with its document.
//
// manga_view_sc.h has a member named like Qt's `slots` macro; the macro is
// set aside while the engine headers are read, so this header may follow Qt
// headers (as it does in the moc files).
#pragma push_macro("slots")
#undef slots
#include "engine/view/manga_view_vcl.h"
#include "engine/edit/manga_undo.h"
#include "engine/files/zri_auto_save.h"
#include "engine/input/manga_event.h"
#include "engine/base/stopwatch.h"
#pragma pop_macro("slots")

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/registry/document_window.h"
#include "platform/qt/child_event_forwarder.h"
#include "platform/qt/form_input.h"
#include "platform/qt/mouse_order.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QToolButton;
class TMainForm;
namespace neet {
struct CFilterInfo;
class CImage1;
class CImage32;
class CImage8;
class CMangaEngine;
}
namespace platform {
class ImageDisplayWidget;
class QtScrollBar;
}  // namespace platform

class TMDIChild : public QWidget, public DocumentWindow, public neet::IUndoPosition {
  Q_OBJECT
 public:
  static constexpr int kScrollBarXHeight = 18;
  static constexpr int kScrollBarYWidth = 19;
  static constexpr int kPanelTransformHeight = 64;
  static constexpr int kStatusPanels = 5;
  static constexpr int kCascadeStep = 25;
  static constexpr int kMaterialIconSize = 30;
  // The pressure every mouse event carries.
  static constexpr double MousePressure = 1.0;

  // Builds the window, runs FormCreate, puts it into the main window's
  // frame at its cascaded place, shows it and makes it the active document
  // window. Never null.
  static TMDIChild* Create(TMainForm& main);

  ~TMDIChild() override;

  // Takes ownership of document (not null), replacing the current one, and
  // binds the view to it.
  void SetCore(neet::CMangaEngine* document);
  neet::CMangaEngine* Core() const { return core_.get(); }
  neet::CMangaEvent* Hub() override { return &event_; }
  neet::CMangaViewVcl& ViewVcl() { return view_; }
  neet::CMangaAutoSave& AutoSave() { return autoSave_; }
  // The canvas as the view's window handle.
  platform::ImageDisplay* Handle() override;

  // ---- DocumentWindow ----
  neet::CMangaEngine* Engine() override { return core_.get(); }
  neet::CMangaView* View() override { return &view_; }
  neet::CMangaUndo* Undo() override { return &undo_; }
  bool ViewApplied() const override { return viewApplied_; }
  // Redraws the canvas and the caption (nothing while busy).
  void UpdateView() override;
  // Hands the canvas size to the view, redraws, refreshes the navigator.
  void FormResize() override;
  void ResizeScrollBars() override;
  void ShowLayerPreview(int index) override;

  void SetViewApplied(bool applied) { viewApplied_ = applied; }

  // The dirty-area redraw, after filters and panel edits.
  void UpdateViewDirty() override;
  // The filter block of a colour filter's canvas preview (filter_frame.h);
  // returns the work level's scale.
  double SetFilterInfo(neet::CFilterInfo* info);
  // Copies the last picture to the canvas again.
  void FormPaint();
  // Window caption and status texts, each written only when it changed.
  void UpdateCaption() override;
  // Shows the pointer picture for the hub's cursor value.
  void UpdateCursor(neet::TToolCursor value);
  void UpdateToolCursor() override { UpdateCursor(event_.Cursor()); }
  // The screen cursor number of a hub cursor value: 5..66 for the
  // program's cursors, kCursorWait/IBeam/Forbidden for the system's, 0 for
  // the arrow.
  static constexpr int kCursorWait = -1;
  static constexpr int kCursorIBeam = -2;
  static constexpr int kCursorForbidden = -3;
  static int ScreenCursorOf(int value);

  // Zoom steps about the pointer, or about the view centre.
  void ZoomIn(bool center) override;
  void ZoomOut(bool center) override;
  // An absolute zoom factor.
  void Zoom(double factor) override;
  // Fits the whole document into the canvas (less the rulers).
  void FitWindow() override;
  // The user moved a scroll bar.
  void ScrollBarXScroll();
  void ScrollBarYScroll();
  // Notes whether the pointer is over the canvas (less a 2-pixel border).
  void CheckCursorInside();

  // Both false while a press or polygon points or a free transform are
  // pending (see HistoryFree).
  bool CanUndo() override;
  bool CanRedo() override;
  // A free transform of the floating selection waits to be applied or
  // cancelled.
  bool TransformPending() const;
  // A document made from a picture that is in no file (the clipboard, a
  // flattened copy): its history holds no step, yet closing must ask, or
  // the picture is lost.
  void MarkHeldOnlyHere();

  // Developer output of the stroke timers (as lines) and the scroll cache
  // (as the status line) to the debug log while it is shown and show is
  // set. The stroke timers are cleared in every case.
  void StrokeDebugLog(bool show);
  void ScrollDebugLog(bool show);
  // The stroke timers' lines from the milliseconds of the benchmark's
  // timers (waterColour: the active layer has a water-colour edge).
  static std::vector<std::wstring> StrokeDebugLines(const uint32_t (&ms)[neet::CMangaBench::kCount],
                                                    bool waterColour);
  // The scroll cache's hit rate, megabytes and slots in use.
  std::wstring ScrollDebugText() const;

  // The close question; canClose keeps its value when nothing is asked. A
  // press still held (a close by key) is ended first, as its release would.
  void FormCloseQuery(bool& canClose);
  // After an accepted close: releases the document's lock.
  void FormClose();

  // ---- Input (mdi_child_input.cpp) ----
  // The canvas's pointer, wheel and key events, in client pixels (the
  // screen's own pixels, not Qt's logical ones) and virtual-key codes. Presses, releases, double clicks, the wheel and keys
  // are dropped while the document is busy, previews a filter or a long
  // operation runs; moves then update only the cursor and the
  // pointer-inside state. Key presses also wait while the layer window
  // previews a layer over the canvas.
  void FormMouseDown(neet::TButtonType button, int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp(neet::TButtonType button, int x, int y);
  void FormDblClick();
  void FormMouseWheelDown();
  void FormMouseWheelUp();
  // A wheel turn handed over by a tool window: whole notches (touchpads
  // send less) zoom as FormMouseWheelDown/Up do.
  bool FormMouseWheel(int delta, int x, int y) override;
  // Whole notches, signed (positive away from the user: zoom out).
  void ZoomByNotches(int steps);
  // A brush stroke is running in the hub: colour swaps wait for its end.
  bool StrokeRunning() const override;
  // Ends a press still held on the canvas as its release at the pointer
  // would (a stroke records its step) and returns the hub's update word;
  // 0 without a press.
  int EndHeldPress();
  // The window stops being the active one while its button or pen is still
  // down: the press and the stroke end here, each as one step. The drawing
  // state is shared, and the next window's reset would otherwise take the
  // stroke from under this one.
  void EndInputLeftBehind();
  // A press made on this canvas whose release has not come yet: the click
  // that brought the window forward is the start of the user's drag.
  bool PressOpen() const { return pressOpen_; }
  void FormKeyDown(uint16_t key);
  void FormKeyUp(uint16_t key);
  // The tick of the last Alt press taken with no key mode, or of the last
  // key release: the main window's hook tells a held Alt from a tap by it.
  // Ticks wrap: compare by their 32-bit difference.
  uint32_t AltTime() const { return altTime_; }
  // True while events that would change the document are refused.
  bool InputRefused() const;
  // The button of the last press, which moves and releases report.
  int32_t PressButton() const { return pressButton_; }

  // ---- Pictures added to the document (mdi_child_image.cpp) ----

  // Reads a picture file into the image of its depth; *depth (may be null)
  // becomes 32, 8 or 1, 0 when nothing could read it. The file's
  // resolution is not used. ".psd" files are never read here.
  bool OpenImage(const wchar_t* path, neet::CImage32& colour, neet::CImage8& grey, neet::CImage1& mono,
                 int* depth);
  // Adds the picture as a new layer of its depth (an image object when a
  // vector layer is current), one undo step. A file that cannot be read
  // (unreadable, unknown kind, ".psd", too large) changes nothing and is
  // reported with its path.
  void AddImage(const wchar_t* path) override;

  // ---- Saving and export (mdi_child_save.cpp) ----
  // cancelled (may be null) tells a stop by the user from a failure, so
  // that callers show no failure message after a Cancel.

  // Saves under the path when its extension may be saved again (else a
  // message and false).
  bool SaveProject(const wchar_t* path, bool addToRecent, bool* cancelled = nullptr);
  // Save As: the save dialog in the folder of the document's path.
  bool SaveProject(bool* cancelled = nullptr);
  // The save dialog starting in folder (empty: the last saved file's);
  // a failure other than a stop is reported here.
  bool SaveProjectFolder(const std::wstring& folder, bool* cancelled = nullptr);
  // The document is a page of the project the project window shows.
  bool ProjectManaged() const;
  // Writes the document as ext (lower case, with its dot) says; after
  // success the path is the document's and the lists and lock follow it.
  bool ExportProject(const std::wstring& path, const std::wstring& ext, bool* cancelled, bool addToRecent);
  // The export settings (shown only when something is asked); width and
  // height become the canvas size within 1..32760. False when cancelled.
  bool ExportDialog(int* width, int* height, bool alphaEnabled, bool* alpha, int* quality);
  // The export settings, then the flattened document at the export size.
  // False when the user stopped or the flat image does not fit in memory
  // (reported); an image left empty means the flattening failed.
  bool RenderImage(neet::CImage32* image, bool alphaEnabled, bool* alpha, int* quality);
  bool RenderImage(neet::CImageTile32* image, bool alphaEnabled, bool* alpha, int* quality);
  // The current layer placed at its offset on a canvas-sized image.
  void TrimLayer32(neet::CImageTile32& image);
  void TrimLayer8(neet::CImageTile8& image);
  void TrimLayer1(neet::CImageTile1& image);

  // ---- Beside a saved document (mdi_child_save_extras.cpp) ----
  // True when the path's folder may be written (probed on network folders).
  bool CheckDriveAlive(const std::wstring& path);
  // A dated copy of the document (and its companion) about to be
  // overwritten; true when copies were made.
  bool BackupAuto(const std::wstring& path, const std::wstring& ext);
  static std::wstring DayTimeFilename();
  // The thumbnail; false only when thumbnails are switched off.
  bool SaveThumbAuto(const std::wstring& path);
  // The text of the text objects, when there is any.
  void SaveTextAuto(const std::wstring& path);
  // ---- The transform panel (mdi_child_transform.cpp) ----
  // Hides the panel and commits the pending transform of the floating
  // selection into the active layer as one undo step.
  void ApplyTransform();
  // Hides the panel, puts the lifted pixels back and ends the transform.
  void CancelTransform();
  // One 15-degree step of the pending transform (right: clockwise as seen).
  void TransformRot(bool right);
  // The perspective box: free transforms map the corners with or without
  // perspective correction.
  void CheckBoxPerspClick();

  // ---- Click-menu commands (mdi_child_commands.cpp) ----
  // The positions are those the hub kept from the click that opened the
  // menu: the press and the last snapped pointer position, in image
  // pixels (truncated toward zero where whole pixels are needed).

  // Brush snap kind 0..7 (neet::TMangaAlignBrush) and shape snap 0..3.
  void SnapItemClick(int kind);
  void ShapeItemClick(int kind);
  // The radial and circle snaps' centre to the press.
  void SnapCenterItemClick();
  // The curve snap's rotation centre to the press (kept fractional), or
  // back to none; the curve's length-fixed switch.
  void CurveSnapCenterItemClick();
  void CurveSnapCenterEndItemClick();
  void CurveSnapFixedItemClick();
  // The frame under the last snapped position cut in two rows or columns;
  // the document and the object, layer and navigator windows re-lay out.
  void DivItemClick(bool rows);
  // The parallel snap, with its direction to be picked by the next drag
  // from (x, y) (image pixels); also the main window's parallel command.
  void StartRulerDirection(int x, int y);
  // Snap off and no direction pick pending.
  void StartRulerNone();
  // The frame-division dialog; on OK the frame under the last snapped
  // position is cut into its rows and columns with its gaps.
  void DivFrameRectN();

  // ---- IUndoPosition ----
  int32_t UndoPosition() const override { return undo_.Position(); }

  // Components, as the window lays them out.
  platform::ImageDisplayWidget* CanvasWidget = nullptr;
  QScrollBar* ScrollBarX = nullptr;
  QScrollBar* ScrollBarY = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* StatusPanel[kStatusPanels] = {};
  QFrame* PanelTransform = nullptr;
  QLabel* LabelTransform = nullptr;
  QToolButton* SpeedButtonLeft = nullptr;
  QToolButton* SpeedButtonRight = nullptr;
  QCheckBox* CheckBoxPersp = nullptr;
  QComboBox* ComboBoxFilter = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QMenu* PopupMenuBrush = nullptr;
  QMenu* PopupMenuShape = nullptr;
  QMenu* PopupMenuDiv = nullptr;

  // Texts written by UpdateCaption since the window was made: an unchanged
  // caption writes none.
  int CaptionWrites() const { return captionWrites_; }
  // The screen cursor number last set on the canvas.
  int CursorNumber() const { return cursorNumber_; }
  bool CursorInside() const { return cursorInside_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Files dropped on the document are added to it as layers, each its own
  // step (mdi_child_image.cpp).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The canvas's events, before the canvas sees them.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  explicit TMDIChild(TMainForm& main);
  // No step may be taken or brought back now.
  bool HistoryFree() const;
  // The window, the other windows and the undo window's buttons after the
  // transform panel applied (flags: what the edit changed) or cancelled.
  void AfterTransformEnded(int flags);
  // The steps of the form's creation: document, hub, icons, captions.
  void FormCreate();
  void BuildTransformPanel();
  void BuildPopupMenus();
  // Runs each click-menu item's command when it is chosen.
  void ConnectPopupMenus();
  // Places the controls in the client area; the canvas takes the rest.
  void LayOut();
  // Lets the size panels give way while the measurements would be cut.
  void FitStatusPanels();
  // Lays the transform panel out for the width; returns its height.
  int LayOutTransformPanel(int width);
  // Saves before closing; false keeps the window open.
  bool SaveBeforeClose();
  // Routes the canvas's events to the Form* handlers.
  void InstallInput();
  // Steps 5 and 6 of a release: opens the click menu that the tool and
  // the snap settings choose, at the global point.
  void ClickMenu(int32_t button, int x, int y, QPoint global);
  // Writes the captions, checks and enabled states of the click menus.
  void PrepareClickMenus(bool canDivide);
  void RunMenu(QMenu* menu, QPoint global);
  // Where the click-menu commands act, in image pixels: the press and the
  // last snapped pointer position of the click that opened the menu.
  struct MenuPoint {
    double pressX = 0;
    double pressY = 0;
    double snapX = 0;
    double snapY = 0;
  };
  // Those kept for the command of the menu that runs, else the hub's now.
  MenuPoint MenuClickPoint();
  // The writing steps of ExportProject; flattened tells whether the
  // document went out as one picture.
  bool WriteDocument(const std::wstring& path, const std::wstring& ext, bool& stopped, bool& flattened);
  // What a successful write changes: path, save point, lock, lists.
  void AfterExport(const std::wstring& path, bool addToRecent, bool flattened);
  bool Busy() const;
  template <class Text>
  void SetIfChanged(QLabel* label, const Text& text);

  TMainForm& main_;
  // Members, in the order they are built (destroyed in reverse).
  std::unique_ptr<neet::CMangaEngine> core_;
  neet::CMangaUndo undo_;
  neet::CMangaEvent event_;
  neet::CMangaViewVcl view_;
  CHookMessage hookFilter_;
  CHookMessage hookPersp_;
  bool viewApplied_ = false;
  neet::CMangaAutoSave autoSave_;
  int32_t pressButton_ = 0;
  // A press taken on the canvas waits for its release. False again once
  // the press was ended before that (another window made active, or the
  // close question): the release that comes later is no click.
  bool pressOpen_ = false;
  // A double click opened a text's dialog: the press and release that end
  // that double click are no click (no new text where the text was before
  // the dialog made it smaller). Taken over by the next press.
  bool textPopupDoubleClick_ = false;
  bool pressEndsTextPopup_ = false;
  uint32_t middleTime_ = 0;
  uint32_t altTime_ = 0;
  int32_t pressX_ = 0;
  int32_t pressY_ = 0;
  bool cursorInside_ = false;
  platform::MouseOrder mouseOrder_;
  // Set while the command chosen in a click menu runs.
  std::optional<MenuPoint> menuPoint_;
  // The canvas's and the status bar's turn, and the turns the tool windows
  // hand over, each kept apart: the rest of a part-turn over the canvas
  // must not swallow or hasten a notch turned over a tool window.
  platform::WheelSteps wheelSteps_;
  platform::WheelSteps handedWheelSteps_;

  platform::QtScrollBar* barX_ = nullptr;  // owned by this widget
  platform::QtScrollBar* barY_ = nullptr;
  int captionWrites_ = 0;
  int cursorNumber_ = 0;
};
