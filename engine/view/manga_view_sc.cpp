/*
 * Keeps composited tiles of the picture in a set of slots and assembles the shown image from them,
 * so that a scroll composites only tiles not yet held. DrawShown decides whether tiles may be
 * used, asks GetScrollCache for a slot per grid cell and blits the results. Without threads each
 * tile is finished before the next is requested. With threads, BeginStage opens a stage, the
 * requests are recorded on the stack, the misses are composited in parallel, and the blits follow.
 * InitScrollCache must have made slots before anything can be kept; without them the cells are
 * drawn directly.
 */
#include "engine/view/manga_view_sc.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"
#include "platform/os/workers.h"

namespace neet {

namespace {

// Tile side in image pixels at reduction g.
int TileSpan(double g) { return g > 0 ? std::max(1, int(CMangaViewSC::kTileSize / g)) : CMangaViewSC::kTileSize; }

// Largest multiple of t not above v, and smallest not below it.
int64_t FloorTo(int64_t v, int64_t t) { return (v >= 0 ? v / t : -((-v + t - 1) / t)) * t; }
// Rounds up by flooring the negated value: for v = 130 and t = 128, FloorTo(-130) is -256, so the
// result is 256.
int64_t CeilTo(int64_t v, int64_t t) { return -FloorTo(-v, t); }

}  // namespace

void CMangaViewSC::InitScrollCache(int n) {
  if (n < 0) n = 0;
  if (size_t(n) == slots.size()) {
    ClearScrollCache();
    return;
  }
  slots.clear();
  slots.resize(size_t(n));
  for (int i = 0; i < n; ++i) slots[size_t(i)].index = i;
  // Stack records hold pointers into slots, which the resize has just invalidated.
  stack.clear();
  clock = 0;
}

void CMangaViewSC::FreeCache(TScrollCache* slot) {
  if (slot == nullptr) return;
  // The missing image is what marks a slot as empty: lookup, clearing and Size test it first. The
  // generation can stay, since an empty slot is chosen before generations are compared.
  slot->image.reset();
  slot->stamp = 0;
  slot->hits = 0;
  slot->tileX = TScrollCache::kEmpty;
  slot->tileY = TScrollCache::kEmpty;
  slot->zoom = TScrollCache::kNoZoom;
  slot->used = false;
}

void CMangaViewSC::ClearScrollCache() {
  for (TScrollCache& slot : slots) FreeCache(&slot);
  stack.clear();
  clock = 0;
}

void CMangaViewSC::ClearScrollCache(int x, int y, int w, int h) {
  for (TScrollCache& slot : slots) {
    if (!slot.image) continue;
    // Slots of different reductions can be held together, so the dirty rectangle is widened to
    // each slot's own grid. With t = 256, x = 300 and w = 10 the range is 256 to 512, which frees
    // the tile at 256.
    const int64_t t = TileSpan(slot.zoom);
    const int64_t x0 = FloorTo(x, t);
    const int64_t y0 = FloorTo(y, t);
    const int64_t x1 = CeilTo(int64_t(x) + std::max(w, 1), t);
    const int64_t y1 = CeilTo(int64_t(y) + std::max(h, 1), t);
    if (slot.tileX >= x0 && slot.tileX < x1 && slot.tileY >= y0 && slot.tileY < y1) FreeCache(&slot);
  }
}

void CMangaViewSC::SetScrollCacheUsedFlag(bool used) {
  for (TScrollCache& slot : slots) slot.used = used;
}

// Must precede the deferred requests of a stage, or records of the previous one would be drawn
// again. The stamps survive, so the order of last use carries over.
void CMangaViewSC::BeginStage() {
  stack.clear();
  SetScrollCacheUsedFlag(false);
  // Tiles filled in earlier stages become candidates again; those filled in
  // this stage are still being composited and are not.
  ++generation;
}

// Prepares the slot but composites nothing: the caller must draw the image before showing it. The
// slot must be an element of slots, because its index comes from pointer subtraction.
TScrollCache* CMangaViewSC::Fill(TScrollCache* slot, const NRECT& key, double g) {
  slot->image.reset();
  auto image = std::make_unique<CImage32>();
  if (!image->Resize(kTileSize, kTileSize) || image->Width() != kTileSize || image->Height() != kTileSize) {
    FreeCache(slot);
    return nullptr;
  }
  slot->image = std::move(image);
  slot->tileX = key.x;
  slot->tileY = key.y;
  slot->zoom = g;
  slot->stamp = ++clock;
  slot->generation = generation;
  slot->hits = 0;
  slot->index = int32_t(slot - slots.data());
  return slot;
}

// Returns the slot for a tile, or null when none can be had. On a miss the image is allocated but
// not drawn, which hit tells the caller. A deferred request is also recorded when it gets no slot,
// so that DrawShown can draw that cell directly.
TScrollCache* CMangaViewSC::GetScrollCache(const NRECT& key, int level, double g, bool* hit, bool deferred, int col,
                                           int row) {
  if (hit != nullptr) *hit = false;
  TScrollCacheStack record;
  record.rect = key;
  record.level = level;
  record.g = g;
  record.col = col;
  record.row = row;
  if (slots.empty()) {
    if (deferred) {
      record.noSlot = true;
      stack.push_back(record);
    }
    return nullptr;
  }

  for (TScrollCache& slot : slots) {
    // The reduction is compared exactly, so even a tiny difference in g is a miss.
    if (slot.image && slot.tileX == key.x && slot.tileY == key.y && slot.zoom == g) {
      if (hit != nullptr) *hit = true;
      slot.used = true;
      slot.stamp = ++clock;
      ++slot.hits;
      if (deferred) {
        record.slot = &slot;
        record.hit = true;
        stack.push_back(record);
      }
      return &slot;
    }
  }

  TScrollCache* chosen = nullptr;
  // Empty slots go first, so no tile is evicted while there is room.
  for (TScrollCache& slot : slots) {
    if (!slot.image) {
      chosen = &slot;
      break;
    }
  }
  if (chosen == nullptr) {
    for (TScrollCache& slot : slots) {
      // Earlier records of this stage still point at slots that were hit or filled, and reusing
      // one would replace its picture before the blit. With four empty slots and six cells, the
      // last two cells get none. A request that is not deferred may evict any slot, its
      // predecessors being blitted already.
      if (deferred && (slot.used || slot.generation == generation)) continue;
      if (chosen == nullptr || slot.stamp < chosen->stamp) chosen = &slot;
    }
  }
  if (chosen != nullptr) chosen = Fill(chosen, key, g);
  if (deferred) {
    record.slot = chosen;
    record.noSlot = chosen == nullptr;
    if (chosen != nullptr) chosen->used = true;
    stack.push_back(record);
  }
  return chosen;
}

uint64_t CMangaViewSC::Size(int* filled, int* count) const {
  uint64_t bytes = 0;
  int n = 0;
  for (const TScrollCache& slot : slots) {
    if (!slot.image) continue;
    ++n;
    bytes += 4ull * uint64_t(slot.image->Width()) * uint64_t(slot.image->Height());
  }
  if (filled != nullptr) *filled = n;
  if (count != nullptr) *count = int(slots.size());
  return bytes;
}

// The division drops the fraction: 3.9 MB reads as 3.
int CMangaViewSC::ScrollCacheMB(int* filled, int* count) const { return int(Size(filled, count) / 1048576ull); }

void CMangaViewSC::DrawShown(CMangaView& view, CImage32* shown, const NRECT& S, int level, double g,
                             bool multiThread) {
  if (shown == nullptr || view.engine == nullptr || g <= 0) return;
  CMangaViewDraw& draw = *view.draw;
  // Tiles are composited whole and keep what they show: while a move,
  // transform or filter preview changes the picture without dirtying it,
  // the cache is passed by.
  if (view.floating->MoveActive() || view.floating->TransformMode() || view.filter->Active()) {
    if (multiThread)
      draw.DrawCanvasMT(shown, S, level, g, true);
    else
      draw.DrawCanvas(shown, true, S, level, g, true, -1, 0);
    return;
  }
  // The selection tint, quick-mask mode and background are baked into the
  // tiles too: a change of any of them empties the cache.
  const CMangaEngine& doc = *view.engine;
  TLook look;
  if (const CMangaSystem* system = doc.System()) {
    look.quickMask = system->quickMask;
    look.selectDisplay = system->selectDisplay;
    look.quickMaskColor = system->quickMaskColor.Value();
    look.quickMaskAlpha = system->quickMaskAlpha;
    look.selectColor = system->selectColor.Value();
    look.selectAlpha = system->selectAlpha;
  }
  if (const CMangaSelect* select = doc.ActiveSelect()) {
    // The pointer is compared along with edit time and tile count, so switching to another
    // selection empties the cache even if both numbers agree.
    look.select = select;
    look.selectTime = select->EditTime();
    look.selectTiles = select->Mask().TileCount();
  }
  look.checker = doc.CheckerBG();
  look.background = doc.BGColor().Value();
  if (!(look == m_look)) {
    ClearScrollCache();
    m_look = look;
  }

  const int t = TileSpan(g);
  // One extra column covers the division's remainder, the other the part of the first tile cut off
  // at the left. If tiles were 256 wide, a width of 1000 would need 3 + 2: shifted by 255 pixels,
  // four reach only 769.
  const int cols = shown->Width() / kTileSize + 2;
  const int rows = shown->Height() / kTileSize + 2;
  // Tiles start at multiples of t rather than at S, so the same keys recur after a scroll. For S.x
  // = 700 and t = 512 at g = 0.5, ax is 512 and the first column is blitted at ox = -94.
  const int ax = S.x - S.x % t;
  const int ay = S.y - S.y % t;
  const int ox = int(-(S.x % t) * g);
  const int oy = int(-(S.y % t) * g);
  auto keyOf = [&](int col, int row) { return NRECT(ax + col * t, ay + row * t, t, t); };
  int hits = 0;
  // One scratch image serves every direct draw, so each result must be blitted before the next
  // call overwrites it.
  CImage32 local;
  auto drawDirect = [&](const NRECT& key, int slot) -> const CImage32* {
    if (!local.Resize(kTileSize, kTileSize)) return nullptr;
    draw.DrawCanvas(&local, true, key, level, g, true, slot, 0);
    return &local;
  };

  if (!multiThread) {
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < cols; ++col) {
        const NRECT key = keyOf(col, row);
        bool hit = false;
        TScrollCache* slot = GetScrollCache(key, level, g, &hit, false, col, row);
        const CImage32* tile = nullptr;
        if (slot != nullptr) {
          // Composited at once, because the next request may evict this slot.
          if (!hit) draw.DrawCanvas(slot->image.get(), true, key, level, g, true, -1, 0);
          tile = slot->image.get();
          hits += hit;
        } else {
          tile = drawDirect(key, -1);
        }
        if (tile != nullptr) shown->Blt(col * kTileSize + ox, row * kTileSize + oy, tile);
      }
    }
  } else {
    BeginStage();
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < cols; ++col) {
        bool hit = false;
        GetScrollCache(keyOf(col, row), level, g, &hit, true, col, row);
        hits += hit;
      }
    // Misses are composited by the band threads, each through its own
    // worker slot, every thread taking the next miss as soon as it is done
    // with one: none waits for the slowest tile of a batch. Hits need no
    // thread.
    std::vector<const TScrollCacheStack*> misses;
    // These pointers into the stack hold only because all requests are done; another push could
    // move the records.
    for (const TScrollCacheStack& record : stack)
      if (record.slot != nullptr && !record.hit) misses.push_back(&record);
    std::atomic<size_t> next{0};
    const int workers = int(std::min<size_t>(misses.size(), CMangaViewDraw::kBandCount));
    if (workers > 0)
      platform::RunBands(workers, [&](int band) {
        // The atomic increment hands each index to one thread only, so no two composite into the
        // same image.
        for (size_t k = next++; k < misses.size(); k = next++) {
          const TScrollCacheStack& record = *misses[k];
          TDrawCanvasThread job;
          job.band = band;
          job.count = CMangaViewDraw::kBandCount;
          job.view = &view;
          job.image = record.slot->image.get();
          job.rect = record.rect;
          job.level = record.level;
          job.g = record.g;
          job.skipVector = true;
          job.noOffset = true;
          DrawCanvasThreadProc(&job);
        }
      });
    // Relies on RunBands returning only after its bands have ended, since the images they write
    // are read here.
    for (const TScrollCacheStack& record : stack)
      if (record.slot != nullptr)
        shown->Blt(record.col * kTileSize + ox, record.row * kTileSize + oy, record.slot->image.get());
    // Cells left without a slot, by a full cache or a failed allocation, are drawn one after
    // another through the scratch image.
    for (const TScrollCacheStack& record : stack) {
      if (!record.noSlot && record.slot != nullptr) continue;
      if (const CImage32* tile = drawDirect(record.rect, 0))
        shown->Blt(record.col * kTileSize + ox, record.row * kTileSize + oy, tile);
    }
  }
  // The percentage of cells served from the cache: 15 hits on a 5 by 4 grid give 75. The divisor
  // cannot be 0, as cols and rows are at least 2. Direct drawing returns earlier and leaves the
  // old value.
  hitRate = hits * 100 / (cols * rows);
}

void CMangaView::UVDrawShownSC(const NRECT& S, int level, double g, CUpdateViewState& /*state*/) {
  const CMangaSystem* system = engine != nullptr ? engine->System() : nullptr;
  // Without an engine the thread flag is false and DrawShown returns at once, leaving the shown
  // image as it was.
  sc.DrawShown(*this, &shownImage, S, level, g, system != nullptr && system->multiThread);
}

}  // namespace neet
