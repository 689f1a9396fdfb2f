#pragma once
// CMangaViewSC: the scroll cache of one view: composited 256 × 256 tiles of
// render space kept so that scrolling back over an area does not composite
// its layers again.
//
// A tile composited at reduction g covers t = int(256 / g) image pixels each
// way, its top-left corner on a multiple of t, and is keyed by that corner
// and g. Vector layers are never part of a cached tile.
//
// All lookups, slot assignments and changes happen on the UI thread before a
// threaded stage starts; a worker writes only the image of its own slot.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image/image32.h"
#include "engine/image/rect.h"

namespace neet {

class CMangaView;

// One slot of the cache.
struct TScrollCache {
  static constexpr int32_t kEmpty = -999;
  static constexpr double kNoZoom = 0.99;

  int32_t stamp = 0;        // access clock of the last hit or fill
  int32_t hits = 0;         // hits since the fill
  int32_t generation = 0;   // the cache's generation at fill time
  int32_t index = 0;        // the slot's own index
  int32_t tileX = kEmpty;   // image position of the tile's corner; kEmpty: no tile
  int32_t tileY = kEmpty;
  double zoom = kNoZoom;    // the reduction g of the tile
  std::unique_ptr<CImage32> image;  // 256 × 256, null when empty
  bool used = false;        // hit in the current stage
};

// One lookup of a threaded stage.
struct TScrollCacheStack {
  TScrollCache* slot = nullptr;  // null: no slot, composite directly
  NRECT rect;                    // the tile's image rectangle
  int level = 0;
  double g = 1.0;
  int col = 0;
  int row = 0;
  bool hit = false;
  bool noSlot = false;
};

class CMangaViewSC {
 public:
  static constexpr int kTileSize = 256;

  CMangaViewSC() = default;
  CMangaViewSC(const CMangaViewSC&) = delete;
  CMangaViewSC& operator=(const CMangaViewSC&) = delete;

  // n slots, all empty (the same count keeps the array); the clock restarts.
  void InitScrollCache(int n);
  // Empties every slot; the clock restarts.
  void ClearScrollCache();
  // Empties every slot whose tile corner lies in the image rectangle
  // aligned outward to the slot's own tile size.
  void ClearScrollCache(int x, int y, int w, int h);
  void FreeCache(TScrollCache* slot);
  void SetScrollCacheUsedFlag(bool used);
  // Looks up the tile key.x, key.y at reduction g. A hit sets *hit and
  // refreshes the slot; a miss assigns a slot with a fresh 256 × 256 image
  // for the caller to composite into: an empty one, or outside deferred mode
  // the least recently used. In deferred mode (a threaded stage) each lookup
  // is also recorded on the stack, a miss takes an empty slot or one filled
  // in an earlier stage and not used in this one, and with none left the
  // lookup is recorded as no-slot. Null without a slot.
  TScrollCache* GetScrollCache(const NRECT& key, int level, double g, bool* hit, bool deferred, int col, int row);
  // Starts a threaded stage: empty stack, used flags clear, and slots filled
  // before now may be taken again.
  void BeginStage();

  // Bytes held by the filled slots; their number and the slot count.
  uint64_t Size(int* filled, int* count) const;
  // The same in whole mebibytes.
  int ScrollCacheMB(int* filled, int* count) const;

  int32_t Count() const { return int32_t(slots.size()); }

  // Composites the shown rectangle S at (level, g) into `shown` through the
  // cache, single-threaded or in batches of 12 tiles.
  void DrawShown(CMangaView& view, CImage32* shown, const NRECT& S, int level, double g, bool multiThread);

  std::vector<TScrollCache> slots;
  int32_t clock = 0;
  int32_t generation = 0;
  int32_t hitRate = 0;
  std::vector<TScrollCacheStack> stack;

 private:
  // What tiles show besides the layers: the selection tint and its mode,
  // and the background.
  struct TLook {
    bool quickMask = false;
    uint32_t selectDisplay = 0;
    uint32_t quickMaskColor = 0;
    uint32_t quickMaskAlpha = 0;
    uint32_t selectColor = 0;
    uint32_t selectAlpha = 0;
    const void* select = nullptr;
    uint32_t selectTime = 0;
    int selectTiles = 0;
    bool checker = false;
    uint32_t background = 0;
    bool operator==(const TLook&) const = default;
  };

  TScrollCache* Fill(TScrollCache* slot, const NRECT& key, double g);

  TLook m_look;
};

}  // namespace neet
