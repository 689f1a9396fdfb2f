#pragma once
// CMangaViewLayer: the layer list of the layer window, drawn into a surface
// that the window shows, and its pointer handling (layer_list_pointer.cpp).
//
// Rows. The list shows the document's interface list (CMangaEngine::
// UILayerList: every layer not hidden inside a closed folder, bottom
// first) upside down: with n entries, row r (0 at the top) shows entry
// n − 1 − r, so the top of the stack is the first row. Row r covers list
// pixels r·H .. r·H + H − 1; list pixel y is shown at surface row
// y − scroll position (the bar's position, 0 without a bar).
//
// Lengths are pixels at magnification 1 scaled by UIMag(), each term
// truncated on its own before terms are added (Mag(20) + Mag(16), never
// Mag(36)): at 1.5 a row is 60 high, the visibility column 30 wide, the
// link column 24 and the folder toggle 61, and rows do not drift.
//
// A row's content starts at its edge L = depth · Mag(20), plus Mag(10) when
// the layer clips or masks (depth = folders above it); everything but the
// clip mark is drawn from L. Left to right from L: visibility column
// (Mag(20)), link column (Mag(16)), the thumbnail or folder icon, the texts.
//
// Indexes: "entry" is a position in the interface list, "absolute" a
// position in the document's layer table (0 the bottom layer).
//
// The panel keeps no document state between calls: every call takes the
// active document's view (null without a document) and rebuilds the list.
// Icons the owner hands in by pointer (kind and pin icons) must outlive the
// panel; the draft, lock, clip and folder icons are copied and scaled to the
// magnification. UI thread only.
#include <cstdint>
#include <vector>

#include "engine/3d/pointer_button.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "platform/os/image_display.h"
#include "platform/os/scroll_bar.h"

namespace neet {

class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaView;

// What OnMouseDown asks of the layer window: it needs the undo history for
// these, so the panel does not do them itself.
struct CMangaViewLayerEvent {
  // Absolute index of the layer concerned, −1 when nothing is asked.
  int layer = -1;
  // −1 nothing; 0 switch clipping; 1 switch the mask; 2 link with the
  // active layer.
  int action = -1;
};

// Update words of the pointer handlers, for the main window's broadcast.
constexpr int32_t kLayerListLinkPress = 0xA1;          // link column
constexpr int32_t kLayerListVisibilityPress = 0x40120;  // visibility column
constexpr int32_t kLayerListSweepStep = 0x220;          // the sweep switched a layer

class CMangaViewLayer {
 public:
  static constexpr int kLayerIconCount = 7;
  static constexpr int kPinIconCount = 2;
  // Kind icon slots.
  enum : int {
    iconColour = 0,
    iconGrey = 1,
    iconMono = 2,
    iconVector = 3,
    iconMask = 4,
    iconMaskInverted = 5,
    iconText = 6,
  };
  // Row regions of CurrentRegion.
  enum : int {
    regionNone = -1,
    regionVisibility = 0,
    regionLink = 1,
    regionFolder = 2,
    regionBody = 3,
    regionIndent = 4,
  };

  CMangaViewLayer();
  CMangaViewLayer(const CMangaViewLayer&) = delete;
  CMangaViewLayer& operator=(const CMangaViewLayer&) = delete;

  // The owner's vertical bar (not owned; null scrolls nothing) and the
  // window row at which the list is shown (below the window's top panel).
  void Initialize(platform::ScrollBar* bar, int top);

  // Kind icons (slots above) and pin icons (0: the active layer and its
  // link group, 1: the others), kept by pointer and drawn at their own size.
  // Slots outside the tables are ignored; null empties a slot.
  void SetLayerIcon(const CImage32* icon, int slot);
  void SetPinIcon(const CImage32* icon, int slot);
  // Copied and scaled to the magnification. Folder slot 0 open, 1 closed;
  // other slots are ignored.
  void SetDraftIcon(const CImage32& icon);
  void SetLockIcon(const CImage32& icon);
  void SetClipIcon(const CImage32& icon);
  void SetFolderIcon(const CImage32& icon, int slot);
  // At a magnification other than exactly 1: the icon resized to
  // trunc(w · UIMag()) × trunc(h · UIMag()) by area averaging. An empty
  // icon stays empty.
  static void ResizeIcon(CImage32& icon);

  // Draws the list and shows it at (0, top) of the window (nothing is shown
  // for a null window).
  void UpdateView(platform::ImageDisplay* window, CMangaView* view);
  // Draws the list into Image().
  void Draw(CMangaView* view);
  // The surface becomes width × height and the bar is fitted to the list.
  void OnResize(CMangaView* view, int width, int height);

  // The interface list: layers and their absolute indexes; untouched for a
  // null view or a view without a document.
  static void LayerList(CMangaView* view, std::vector<CMangaLayer*>& layers, std::vector<int>& indices);

  // Layout: row height, indentation per folder level, extra indentation of
  // clipping and masking layers, visibility, link and folder-toggle widths.
  static int H() { return Mag(40); }
  static int INDENT_X() { return Mag(20); }
  static int CLIP_W() { return Mag(10); }
  static int VISIBLE_W() { return Mag(20); }
  static int LINK_W() { return Mag(16); }
  static int FOLDER_W() { return Mag(41); }
  // trunc(n · UIMag()).
  static int Mag(int n);

  // The entry under the pointer (the last OnMouseMove position), −1 when
  // there is none; *rowOffset receives the pointer's offset in its row.
  int CurrentPos(CMangaView* view, int* rowOffset) const;
  int CurrentPos(CMangaView* view) const { return CurrentPos(view, nullptr); }
  // Absolute index of entry i: 0 without a view or for i < 0, the layer
  // count for i ≥ n.
  int AbsIndex(CMangaView* view, int i) const;
  // Position of an absolute index among indices: −1 for an empty list or a
  // negative index, the list's size when it is absent.
  static int UIIndex(const std::vector<int>& indices, int absolute);

  // ---- Pointer handling (layer_list_pointer.cpp); positions are surface
  // pixels (window row minus the top offset). ----

  // Update word of the press; *event receives what the window should do.
  int32_t OnMouseDown(platform::ImageDisplay* window, CMangaView* view, int x, int y, TButtonType button,
                      CMangaViewLayerEvent* event);
  // Records the pointer (x = y = −1 when it leaves the list); during a
  // visibility sweep switches the layer under it once: kLayerListSweepStep,
  // else 0.
  int32_t OnMouseMove(CMangaView* view, int x, int y);
  // Ends the press; a reorder drag drops at the last move's position. The
  // drop's update word, or 0. Position and button are not read.
  int32_t OnMouseUp(platform::ImageDisplay* window, CMangaView* view, CMangaUndo* undo, int x, int y,
                    TButtonType button);
  // Absolute index of the layer whose body was double-clicked (the window
  // opens its properties), else −1. The press that follows is swallowed.
  int OnDoubleClick(platform::ImageDisplay* window, CMangaView* view);
  // The region of the row under the pointer (region codes above).
  int CurrentRegion(CMangaView* view) const;
  // Drop position of the drag: the dragged layer goes directly below entry
  // p (p = n: to the top), −1 for no drop; *into is set when it drops into
  // the folder of entry p instead.
  int InsertPos(CMangaView* view, bool* into) const;
  // Whether the source may go directly below the target (absolute indexes);
  // *blocked is left true when it may not go there at all (onto itself, a
  // short drag, a folder into itself), false when only a drop into a folder
  // is left.
  bool CanInsert(CMangaView* view, int target, int source, bool* blocked) const;

  // Alt alone: clipping; Alt + Shift: mask; Shift alone: link; no
  // modifier: make active. Read live from the key state.
  static bool KeyClipping();
  static bool KeyMasking();
  static bool KeyLinking();
  static bool KeyActiving();

  // ---- State the window reads ----

  bool DetailView() const { return detailView_; }
  void SetDetailView(bool on) { detailView_ = on; }
  int Top() const { return top_; }
  const CImageViewWin32& Image() const { return image_; }
  bool Pressed() const { return pressed_; }
  int PointerX() const { return pointerX_; }
  int PointerY() const { return pointerY_; }
  int DragSource() const { return dragSource_; }
  int HoveredEntry() const { return hovered_; }
  bool Sweeping() const { return sweep_; }
  const CImage32& DraftIcon() const { return draftIcon_; }
  const CImage32& LockIcon() const { return lockIcon_; }
  const CImage32& ClipIcon() const { return clipIcon_; }
  const CImage32& FolderIcon(int slot) const { return folderIcon_[slot == 1 ? 1 : 0]; }

 private:
  struct TRowContext;
  // The interface list of one call, built once per call: the list is
  // linear in the layer count to build and every helper needs it.
  struct TEntries {
    CMangaEngine* doc = nullptr;
    std::vector<CMangaLayer*> layers;
    std::vector<int> indices;
    int Count() const { return int(indices.size()); }
    // AbsIndex of entry i.
    int Abs(int i) const;
  };
  static TEntries Entries(CMangaView* view);
  int EntryAtPointer(const TEntries& list, int* rowOffset) const;
  int InsertPosIn(CMangaView* view, const TEntries& list, bool* into) const;
  // The absolute index a drop at position p goes below (the layer count at
  // the top); *parent is the folder's ID for a drop into it, else −1.
  static int DropTarget(const TEntries& list, int p, bool into, int* parent);

  int ScrollPos() const;
  // Content edge of absolute index i; *depth and *clipOrMask as found.
  static int ContentEdge(const CMangaEngine& doc, int i, int* depth = nullptr, bool* clipOrMask = nullptr);
  // Hover mark of the hovered entry: 1 visibility column (2 with Shift),
  // 3 folder toggle, 4 link column, 0 none.
  int HoverMark(const TEntries& list) const;
  void DrawRow(const TRowContext& c, const CMangaLayer& layer, int entry, int absolute, int edge);
  void DrawThumbnail(const TRowContext& c, const CMangaLayer& layer, bool hoverFolder);
  void DrawTexts(const TRowContext& c, const CMangaLayer& layer, bool active);
  void DrawDropMarker(CMangaView* view, const TEntries& list, int scroll);

  // The layers of the document at the press, as IDs in table order, and the
  // document: indexes taken at the press are used later only while the
  // view shows that same document with those same layers.
  void RememberPress(CMangaView* view);
  bool SameAsPress(CMangaView* view) const;
  void EndPress();

  platform::ScrollBar* bar_ = nullptr;
  bool detailView_ = true;
  int top_ = 0;
  CImageViewWin32 image_;
  CImage32 row_;

  bool pressed_ = false;
  int pointerX_ = -1;
  int pointerY_ = -1;
  int pressX_ = 0;
  int pressY_ = 0;
  int pressScroll_ = 0;  // the bar's position at the press
  int dragSource_ = -1;
  bool doubleClickPending_ = false;
  int hovered_ = -1;
  bool sweep_ = false;
  std::vector<bool> savedVisibility_;
  std::vector<bool> swept_;
  const CMangaEngine* pressDocument_ = nullptr;
  std::vector<int> pressLayerIds_;

  const CImage32* layerIcon_[kLayerIconCount] = {};
  const CImage32* pinIcon_[kPinIconCount] = {};
  CImage32 draftIcon_;
  CImage32 lockIcon_;
  CImage32 clipIcon_;
  CImage32 folderIcon_[2];
};

}  // namespace neet
