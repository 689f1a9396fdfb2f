#pragma once
// CMangaViewObject: the panel of the object window. For a vector layer it
// lists the layer's objects (object_list_view.cpp: drawing; pointer
// handling in object_list_pointer.cpp); for the other layer kinds it shows
// the layer's histograms, screen tone and binarization (raster_info_view.cpp).
//
// Rows. Rows are 40 pixels high and as wide as the panel. With n objects,
// row r (0 at the top) shows object n − 1 − r: the object drawn in front on
// the canvas comes first. Row r covers list pixels 40r .. 40r + 39; list
// pixel y is shown at panel row y − scroll position (the bar's position, 0
// without a bar). Each vector layer keeps its own list position
// (CMangaLayer::ListScroll), which OnResize restores.
//
// Indexes taken at a press (the drag source, the sweep's bit vectors) are
// used later only while the same layer of the same document is active with
// the same number of objects: shortcuts, undo and the window's own timer
// can change the layer between a press and its release.
//
// The kind icons are the owner's (kept by pointer, must outlive the panel).
// UI thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/3d/pointer_button.h"
#include "engine/base/class_array.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/image_view.h"
#include "platform/os/image_display.h"
#include "platform/os/scroll_bar.h"

namespace neet {

class CDither;
class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaVector;
class CMangaView;

// Update words of the pointer handlers, for the main window's broadcast.
constexpr int32_t kObjectListVisibilityPress = 0x110;  // visibility column
constexpr int32_t kObjectListSelect = 0x100;           // Ctrl or Shift press on a row
constexpr int32_t kObjectListPress = 0x8100;           // plain press on a row
constexpr int32_t kObjectListSweepStep = 0x120;        // the sweep switched an object
constexpr int32_t kObjectListMoved = 0x9A0;            // a drag moved an object

class CMangaViewObject {
 public:
  using Objects = class_array_sel<CMangaVector, 1024>;

  static constexpr int kRowHeight = 40;
  static constexpr int kVisibilityWidth = 20;
  static constexpr int kIconSlots = 11;
  // Height of an information box of a raster layer.
  static constexpr int kBoxHeight = 70;
  // The drag must leave the press by this much before it drops anywhere.
  static constexpr int kDragThreshold = 20;

  // What the last UpdateView drew.
  enum : int { shownNothing = -1, shownRaster = 0, shownObjects = 1 };

  CMangaViewObject() = default;
  CMangaViewObject(const CMangaViewObject&) = delete;
  CMangaViewObject& operator=(const CMangaViewObject&) = delete;

  // The owner's vertical bar (not owned; null scrolls nothing).
  void Initialize(platform::ScrollBar* bar) { bar_ = bar; }
  int BarPos() const { return bar_ ? bar_->Position() : 0; }
  // Kind icon of a slot (0..10, object_list_text.h); others are ignored.
  void SetLayerIcon(const CImage32* icon, int slot);

  // Draws the panel for the active layer of the view's document (grey
  // ground only without a view) and shows it at (0, 0) of the window (null:
  // nothing is shown).
  void UpdateView(platform::ImageDisplay* window, CMangaView* view);
  // Draws the panel into Image() without showing it.
  void Draw(CMangaView* view);
  // The panel becomes width × height, the bar is fitted to the object list
  // and moved to the list position the active layer keeps; then redraws.
  void OnResize(platform::ImageDisplay* window, CMangaView* view, int width, int height);

  // ---- Pointer handling (object_list_pointer.cpp); panel pixels ----

  // Hit-tests at the last move's position (the host sends a move before
  // every press). Update word of the press.
  int32_t OnMouseDown(platform::ImageDisplay* window, CMangaView* view, int x, int y, TButtonType button);
  // Records the pointer ((−1, −1) when it left the panel) and redraws;
  // during a visibility sweep switches the object under it once.
  int32_t OnMouseMove(platform::ImageDisplay* window, CMangaView* view, int x, int y);
  // Ends the press; a drag drops at the last move's position, with one undo
  // step "Vector (Insert)" for a move that happens. Position and button are
  // not read.
  int32_t OnMouseUp(platform::ImageDisplay* window, CMangaView* view, CMangaUndo* undo, int x, int y,
                    TButtonType button);
  // Index of the object whose row is under the pointer (the window opens
  // its properties), else −1. The press that follows is swallowed, except
  // in the visibility column, where it switches the visibility again.
  int OnDoubleClick(platform::ImageDisplay* window, CMangaView* view);

  // Object index of the row under the pointer, −1 when none (null objects:
  // no rows).
  int CurrentPos(const Objects* objects) const;
  // Drop index of the drag, −1 for no drop.
  int DragPos(const Objects* objects) const;

  // Draws the rows of the list into the panel image.
  void UpdateViewVector(const Objects* objects);

  // ---- Raster information (raster_info_view.cpp) ----

  // Draws the information of a 1-, 8- or 32-bit layer into the panel image;
  // other kinds draw nothing.
  void UpdateViewBitmap(const CMangaLayer* layer, const CDither* dither);
  // A white-to-black ramp in (x, y, w, h) of image, dithered through the
  // layer's screen-tone cells when the layer has a screen tone.
  static void DrawHalftonePreview(CImage32* image, int x, int y, int w, int h, const CMangaLayer* layer);
  // A checkerboard of the image's size at (0, y + 5) of the panel with the
  // image blended over it (8-bit: black with its values as coverage).
  void DrawLayerThumb(const CImage32* image, int y);
  void DrawLayerThumb(const CImage8* image, int y);
  // The reduced-image level for a layer of w0 × h0 in a panel W wide and at
  // most L high: the level before the first level k (1..7) whose size
  // (w0 · 0.5^k × h0 · 0.5^k) fits, −1 when none fits.
  static int ReducedLevel(int w0, int h0, int W, int L);
  // Title of the 1-bit box: "Binarization Setting", with " (60L)" for the
  // halftone-screen dither of 60 lines.
  static std::wstring BinarizationTitle(const CDither* dither);
  // Caption of the 8-bit screen-tone box: "Halftone / None", "Halftone /
  // Circle (60L)", "Halftone / XLine (…L)", "Halftone / YLine (…L)".
  static std::wstring HalftoneCaption(int type, int lines);

  // ---- State the window reads ----

  const CImageViewWin32& Image() const { return image_; }
  int ShownKind() const { return shownKind_; }
  bool Pressed() const { return pressed_; }
  int PointerX() const { return pointerX_; }
  int PointerY() const { return pointerY_; }
  bool Dragging() const { return dragging_; }
  int DragSource() const { return dragSource_; }
  int HoveredObject() const { return hoveredObject_; }
  // Hovered information box of a layer kind (0 1-bit, 1 8-bit, 2 32-bit):
  // 0 or 1, −1 for none.
  int HoveredBox(int kind) const { return kind >= 0 && kind < 3 ? hoveredBox_[kind] : -1; }
  bool Sweeping() const { return sweep_; }

 private:
  // The active layer's objects, null without a vector layer.
  static Objects* ActiveObjects(CMangaView* view);
  int ScrollPos() const { return BarPos(); }
  // The row of the list pixel ly (panel y + scroll), as an object index.
  static int ObjectAtListY(const Objects* objects, int ly);
  void DrawRow(const Objects& objects, int i, int W, int hovered, int column);
  // Remembering the press: see the class comment.
  void RememberPress(CMangaView* view);
  bool SameAsPress(CMangaView* view) const;
  void EndDrag();
  // Hovered box from the pointer for the active layer's kind.
  void SetHoveredBox(const CMangaLayer* layer);
  void DrawReducedImage(const CMangaLayer* layer, int y0);
  void DrawBoxFrame(int top, bool hover);

  platform::ScrollBar* bar_ = nullptr;
  CImageViewWin32 image_;
  CImage32 row_;
  CImage32 dragImage_;
  const CImage32* icons_[kIconSlots] = {};

  bool pressed_ = false;
  int pointerX_ = -1;
  int pointerY_ = -1;
  int pressX_ = 0;
  int pressY_ = 0;
  // The list's scroll position at the press: a drag compares list places,
  // as the owner scrolls the list under a held drag.
  int pressScroll_ = 0;
  int shownKind_ = shownNothing;
  bool dragging_ = false;
  int dragSource_ = -1;
  bool swallowNextPress_ = false;
  int hoveredObject_ = -1;
  int hoveredBox_[3] = {-1, -1, -1};
  bool sweep_ = false;
  std::vector<bool> savedVisibility_;
  std::vector<bool> swept_;

  // The press: document, layer (and its ID: a layer deleted and another
  // made at the same address is not the same) and object count.
  const CMangaEngine* pressDocument_ = nullptr;
  const CMangaLayer* pressLayer_ = nullptr;
  int pressLayerId_ = -1;
  int pressCount_ = -1;
};

}  // namespace neet
