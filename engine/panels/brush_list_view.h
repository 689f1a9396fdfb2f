#pragma once
// CMangaBrushListView: the brush list of the brush window, drawn into a
// surface that the window shows below its preview box, the preview stroke of
// the active brush, and the pointer handling that selects brushes, opens and
// closes groups and moves brushes by dragging.
//
// The list is the window's BrushList (shared entries): a move reorders the
// pointers, so the entry the drawing state draws with stays the same object.
// The groups belong to the panel; a brush's `group` is an index into them,
// −1 for none.
//
// Display order: for each group in order its header row and, while the group
// is open, one row per brush of the group in list order; then the brushes of
// no group in list order. A brush whose group names no group has no row.
// Row k covers list pixels k·R .. k·R + R − 1 (R = HL() = trunc(20 · UIMag()))
// and is drawn at surface row k·R − scroll position; the surface is shown at
// window row `top`. Pointer positions are window pixels.
//
// Selection order (previous / next brush): every brush of group 0, of group 1
// and so on, open or closed, then the brushes of no group.
//
// Everything is recomputed from the list on every call (groups × brushes
// work); nothing is cached, so the owner may edit the list and the groups
// directly between calls. UI thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/3d/pointer_button.h"
#include "engine/files/brush_list_file.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/panels/text_stamp_cache.h"
#include "platform/os/image_display.h"
#include "platform/os/scroll_bar.h"

namespace neet {

class CMangaBrushListView {
 public:
  // (changed, index): changed 1 when the call made brush `index` active.
  using TResult = std::pair<int, int>;

  CMangaBrushListView();
  CMangaBrushListView(const CMangaBrushListView&) = delete;
  CMangaBrushListView& operator=(const CMangaBrushListView&) = delete;

  // The owner's vertical bar (not owned; null scrolls nothing), the window
  // row of the list and the owner's brush list (not owned).
  void Initialize(platform::ScrollBar* bar, int top, BrushList* brushes);
  // A new random stroke for the next preview.
  void UpdateSeed();

  void UpdateView(platform::ImageDisplay* window, bool dim) { UpdateViewList(window, dim); }
  // Draws the list (washed out with white at 192 when dim) and shows it at
  // (0, top) of the window; a null window only draws.
  void UpdateViewList(platform::ImageDisplay* window, bool dim);
  // The active brush's sample stroke into the preview image, framed; nothing
  // while the preview is off.
  void UpdateBrushPreview();
  // Fits the bar to ListNum() rows in the list image's height.
  void UpdateScrollbar();
  // List image w × h, preview image pw × ph, then UpdateScrollbar. 0.
  int OnResize(int w, int h, int pw, int ph);

  static int HL();
  int ListNum() const;
  // Indices of the brushes of group g, in list order.
  std::vector<int> GetGroup(int g) const;
  // The selection order and the active brush's place in it (the active index
  // itself when it is not in the order, −1 without an active brush).
  void GetIndexOrder(std::vector<int>& order, int* position) const;
  // The brush before / after the active one in the selection order, −1 at
  // the ends and with fewer than two brushes; without an active brush
  // NextIndex gives the first of the order.
  int PrevIndex() const;
  int NextIndex() const;
  // Display row of brush i (of group header i while onGroup is set), −1 when
  // it has none.
  int IndexToOrder(int i) const;
  // The item at window row y: a group with *isGroup true, a brush, or −1.
  int GetIndex(int y, bool* isGroup) const;
  int OnIndex(int x, int y, bool* isGroup) const;
  // Active and pointed brush = i and the preview redrawn, for a valid index;
  // otherwise both −1 and no preview.
  void SetActiveIndex(int i);
  // Pointed brush −1 for −1, i for a valid brush; otherwise unchanged.
  void SetOnIndex(int i);
  // Pointed item −1 for −1, g for a valid group; otherwise unchanged.
  void SetOnIndexGroup(int g);

  // The rows of group's brushes (−1: the brushes of no group) from surface
  // row y, advancing y by R per row.
  void DrawList(CImageViewWin32* image, int group, int& y);
  // One brush row at (x, y); false when it lies wholly outside the image.
  bool DrawList(CImageViewWin32* image, int x, int y, const CBrushInfo* brush, bool active, bool pointed);
  // Black equilateral triangle in the circle (cx, cy, r), one corner toward
  // angle (0 up, π/2 right), at the opacity.
  static void DrawTriangle(CImage32* image, double cx, double cy, double r, double angle, int opacity);
  // The chip colour of a brush kind, 0xAARRGGBB.
  static TBpp32 ThumbColor(TBrushType type);
  // A row's size: one decimal at most, the whole number above 99.
  static std::wstring SizeText(double size);
  // A row's name: the brush's name, then " [script]" for a script brush and
  // " [image]" for a kind with a tip image (the bare file names).
  static std::wstring NameText(const CBrushInfo& brush);

  TResult OnMouseDown(int x, int y, TButtonType button);
  int OnMouseMove(int x, int y, TButtonType button);
  TResult OnMouseUp(int x, int y, TButtonType button);
  // The press that follows a double click is swallowed.
  void OnDoubleClick() { doubleClick = true; }

  // Fields the owner reads or sets.
  platform::ScrollBar* bar = nullptr;
  int top = 0;
  bool previewOn = true;
  uint32_t seed = 0;
  BrushList* brushes = nullptr;
  std::vector<CBrushListGroup> groups;
  CImageViewWin32 listImage;
  CImageViewWin32 previewImage;
  int pointerX = -1;
  int pointerY = -1;
  bool dragging = false;
  int dragIndex = -1;
  bool doubleClick = false;
  int dragDistance = 0;
  int onIndex = -1;   // pointed brush, −1 on a header or no row
  int onItem = -1;    // GetIndex under the pointer
  bool onGroup = false;
  int activeIndex = -1;

 private:
  int Count() const;
  const CBrushInfo* Brush(int i) const;
  bool ValidGroup(int g) const { return g >= 0 && size_t(g) < groups.size(); }
  int ScrollPos() const;
  // The travel that turns a press into a drag: int(R × 0.65).
  static int DragThreshold();
  bool DragStillValid() const;

  // The list and the dragged entry as they were at the press: a release acts
  // only on the same list with the same count and entry.
  const BrushList* dragList_ = nullptr;
  size_t dragCount_ = 0;
  std::weak_ptr<CBrushInfo> dragEntry_;
  // The list redraws on every pointer move: its texts are laid from here.
  TextStampCache texts_;
};

}  // namespace neet
