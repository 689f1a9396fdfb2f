#pragma once
// The frame every filter dialog runs in, without Qt:
//
//   entry:   guard → FilterSession (work images filled from the active
//            layer) → Prepare() with the dialog's suppression flag set →
//            ShowModal() → on OK Filter() and the update word 33; the
//            session's end clears the work images and redraws, on every
//            path;
//   preview: the work images refilled from the layer (so previews never
//            accumulate), the filter run on them at the work level, the
//            canvas redrawn; the layer itself is never touched;
//   apply:   one undo step over the very area the filter then processes
//            (and whatever it writes past that area's edge), inside the
//            progress scope, for the layer kinds the filter handles only.
//
// Every entry and every Filter() asks CanEditActiveLayer first, so shortcuts
// and the repeat action are held to the same rules as the menu.
#include <functional>
#include <string>

#include "engine/image/tiled_image.h"

class DocumentWindow;

namespace neet {
class CMangaView;
class CMangaLayer;
struct CFilterInfo;
}  // namespace neet

// Layer kinds a filter handles, as a set of bits.
enum FilterKind : unsigned {
  kFilterMono = 1u << 0,    // 1-bit layers
  kFilterGrey = 1u << 1,    // 8-bit layers
  kFilterColour = 1u << 2,  // 32-bit layers
};
// The bit of a layer kind (0 for kinds without own pixels).
unsigned FilterKindOf(const neet::CMangaLayer* layer);

// The image a filter runs on: exactly one of the three is set.
struct FilterTarget {
  neet::CImageTile32* image32 = nullptr;
  neet::CImageTile8* image8 = nullptr;
  neet::CImageTile1* image1 = nullptr;
};

// Runs a filter with the given block on the target; lengths in pixels are
// multiplied by scale (the work level's scale in previews, 1 when applied).
using FilterRun = std::function<void(const neet::CFilterInfo& info, const FilterTarget& target, double scale)>;
// The same for a filter that can run short of memory part way: false then.
using CheckedFilterRun = std::function<bool(const neet::CFilterInfo& info, const FilterTarget& target, double scale)>;

// The document window may take a filter now: it has an active pixel or
// other layer that is not locked (hidden layers are fine), no free
// transform is pending, the document is not busy, and no long operation
// (whose progress window pumps events) is running.
bool CanEditActiveLayer(DocumentWindow* child);

// The work images filled from the active layer for the life of the
// session; afterwards they are cleared and the canvas redrawn.
class FilterSession {
 public:
  explicit FilterSession(DocumentWindow& child);
  ~FilterSession();
  FilterSession(const FilterSession&) = delete;
  FilterSession& operator=(const FilterSession&) = delete;

 private:
  DocumentWindow& child_;
};

// What the frame needs of a filter dialog.
class FilterDialog {
 public:
  virtual ~FilterDialog() = default;
  // Layer kinds the dialog filters; the entry refuses the others.
  virtual unsigned Kinds() const = 0;
  // Resets or recomputes the controls before showing (suppression set).
  virtual void Prepare() {}
  // 1 for OK, 2 for Cancel.
  virtual int RunModal() = 0;
  // Applies the filter to the active layer.
  virtual void Filter() = 0;

  // Set while code writes the controls: their change events then do nothing.
  bool suppress = false;
};

// Sets the dialog's suppression flag for the life of the scope.
class SuppressScope {
 public:
  explicit SuppressScope(FilterDialog& dialog) : dialog_(dialog), was_(dialog.suppress) { dialog.suppress = true; }
  ~SuppressScope() { dialog_.suppress = was_; }
  SuppressScope(const SuppressScope&) = delete;
  SuppressScope& operator=(const SuppressScope&) = delete;

 private:
  FilterDialog& dialog_;
  bool was_;
};

// The entry sequence above for the active document window; nothing happens
// when the guard refuses or the active layer is of a kind the dialog does
// not handle.
void RunFilterEntry(FilterDialog& dialog);

// The rectangle (layer pixels) a run may change, given the area it is
// handed; for filters that write past the area's edge.
using FilterReach = std::function<neet::NRECT(const neet::NRECT& area)>;

// Applies run to the active layer within the selection as one undo step
// named undoName, recorded and redrawn over the area or, with reach, over
// what reach gives. False, with nothing recorded, when the guard refuses,
// the layer's kind is not in kinds or the run changed no pixel.
bool ApplyLayerFilter(DocumentWindow* child, const std::string& undoName, unsigned kinds, const FilterRun& run,
                      const FilterReach& reach = nullptr);
// The same for a run that can fail: one that does leaves the layer and
// the history as they were, and the out-of-memory message says why.
bool ApplyCheckedLayerFilter(DocumentWindow* child, const std::string& undoName, unsigned kinds,
                             const CheckedFilterRun& run, const FilterReach& reach = nullptr);

// The filter block of a colour preview: the shown part of the layer at the
// work level, the work-level mask when the selection holds a tile, and the
// layer's offset at that level. Returns the level scale.
double ColourPreviewInfo(neet::CMangaView* view, neet::CFilterInfo* info);
// The same for blurs: the rectangle is the shown part clipped to the
// selection's tiles.
double BlurPreviewInfo(neet::CMangaView* view, neet::CFilterInfo* info);

// A canvas preview: the work images refilled from the layer, run on the
// work image of the layer's kind with the block of ColourPreviewInfo (or
// BlurPreviewInfo when blur), then the canvas redrawn. Kinds outside kinds
// leave the work image unfiltered. False when nothing could be previewed.
bool RunCanvasPreview(DocumentWindow* child, unsigned kinds, bool blur, const FilterRun& run);

// The work image the work area filled for the active layer's kind (for
// 1-bit layers the 8-bit one when a reduced level was shown); all null
// without one.
FilterTarget WorkTarget(neet::CMangaView* view);
