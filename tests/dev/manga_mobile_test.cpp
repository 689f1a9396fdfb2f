// The compact document facade on a 64 × 48 document: canvas turns and new
// canvases, filters and their previews, the layer property table, merging
// and the selection transform.
#include "app/dev/manga_mobile.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <climits>
#include <memory>

#include <string>
#include <tuple>
#include <vector>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "tests/shell/recording_services.h"
#include "tests/support/allocation_probe.h"
#include "tests/view/view_fixture.h"

namespace neet {
namespace {

constexpr int W = 64, H = 48;

// The pixels of a tiled image over w × h, row by row.
std::vector<uint32_t> Pixels(const CImageTile32& image, int w, int h) {
  std::vector<uint32_t> v;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v.push_back(image.PixelGet(x, y).Value());
  return v;
}

struct Mobile : ::testing::Test {
  Mobile() {
    m.CanvasNew(W, H, 300);
    m.OnResize(W, H);
  }
  CMangaLayer& Active() { return *m.engine->ActiveLayer(); }
  // Opaque colours whose red is x and green y over the active 32-bit layer.
  void Paint() {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) Active().Image32().PixelSet(x, y, Bpp32(0xff000000u | x << 18 | y << 10));
    Active().OnUpdate();
  }
  uint32_t At(int x, int y) { return Active().Image32().PixelGet(x, y).Value(); }
  int UndoCount() {
    int n = 0;
    while (m.CanUndo() && m.Undo(nullptr) >= 0) ++n;
    for (int i = 0; i < n; ++i) m.Redo(nullptr);
    return n;
  }

  CMangaMobile m;
};

TEST_F(Mobile, ConstructorState) {
  CMangaMobile fresh;
  EXPECT_EQ(fresh.engine->Width(), 500);
  EXPECT_EQ(fresh.engine->Height(), 700);
  EXPECT_EQ(fresh.GetLayerBpp(0), 32);
  EXPECT_FALSE(fresh.system->grid.visible);
  EXPECT_FALSE(fresh.system->rulerShow);
  EXPECT_EQ(fresh.control->brushBezier, 0);
  EXPECT_FALSE(fresh.control->stroke.bezier);
  EXPECT_EQ(fresh.event->view, fresh.view.get());
  EXPECT_FALSE(fresh.CanUndo());
}

TEST_F(Mobile, CanvasRotateKinds) {
  Paint();
  const uint32_t corner = At(W - 1, 0);
  struct Case {
    int kind, w, h, undos;
    int x, y;  // where the top-right pixel goes
  } cases[] = {
      {0, H, W, 1, 0, 0},          // left: top-right to top-left
      {1, H, W, 1, H - 1, W - 1},  // right: to bottom-right
      {4, W, H, 0, W - 1, 0},      // no such kind
  };
  for (const Case& c : cases) {
    m.CanvasRotate(c.kind);
    EXPECT_EQ(m.engine->Width(), c.w) << c.kind;
    EXPECT_EQ(m.engine->Height(), c.h);
    EXPECT_EQ(At(c.x, c.y), corner) << c.kind;
    EXPECT_EQ(UndoCount(), c.undos);
    if (c.undos) {
      m.Undo(nullptr);
      EXPECT_EQ(m.engine->Width(), W);
      EXPECT_EQ(At(W - 1, 0), corner);
      EXPECT_FALSE(m.CanUndo());
    }
  }
}

TEST_F(Mobile, RotateKeepsViewCentre) {
  m.view->SetViewCenter(10, 20);
  m.CanvasRotate(4);
  double x, y;
  m.view->GetViewCenter(x, y);
  EXPECT_NEAR(x, 10, 1e-9);
  EXPECT_NEAR(y, 20, 1e-9);
}

TEST_F(Mobile, NewCanvasResolution) {
  m.CanvasNew(W, H, 350);
  m.CanvasNew1(W, H);
  EXPECT_EQ(m.engine->Dpi(), 350);
  EXPECT_EQ(m.GetLayerBpp(0), 1);
  m.CanvasNew8(W, H);
  EXPECT_EQ(m.engine->Dpi(), 350);
  EXPECT_EQ(m.GetLayerBpp(0), 8);
  m.CanvasNew(W, H, 0);
  EXPECT_EQ(m.engine->Dpi(), 600);
}

// A new image size scales a placed picture with the page, with the
// resolution changed too (its shown size already follows the resolution),
// and undo gives it back.
TEST_F(Mobile, ResolutionScalesPlacedPicturesWithThePage) {
  int index = -1;
  CMangaLayer* layer = m.engine->AddLayerVector(&index, false);
  ASSERT_NE(layer, nullptr);
  CMangaVector* picture = m.engine->AddVector(layer, -1);
  ASSERT_NE(picture, nullptr);
  CImageTile32 pixels;
  ASSERT_TRUE(pixels.Resize(20, 10));
  pixels.PixelSet(3, 3, Bpp32(0xff336699u));
  ASSERT_TRUE(picture->SetImg32(pixels, vectorTypeImage));
  picture->prop.dpi = 300;
  picture->rect.x = 20;
  picture->rect.y = 10;
  auto shown = [&] {
    // Undo puts back a copy of the document: the layer is found anew.
    const NRECT r = m.engine->LayerAt(index)->Vectors()[0]->RegionRect();
    return std::tuple{r.x, r.y, r.w, r.h};
  };
  ASSERT_EQ(shown(), std::tuple(20, 10, 20, 10));
  for (const int dpi : {300, 150, 600}) {
    SCOPED_TRACE(dpi);
    ASSERT_TRUE(m.CanvasResolution(W / 2, H / 2, dpi));
    EXPECT_EQ(m.engine->Dpi(), dpi);
    EXPECT_EQ(shown(), std::tuple(10, 5, 10, 5));
    m.Undo(nullptr);
    EXPECT_EQ(m.engine->Dpi(), 300);
    EXPECT_EQ(shown(), std::tuple(20, 10, 20, 10));
  }
}

// A canvas operation that does nothing leaves the history as it was: no
// step to undo that changes nothing, no earlier steps lost.
TEST_F(Mobile, RefusedCanvasOperationsKeepTheHistory) {
  struct Case {
    const char* name;
    void (*run)(CMangaMobile&);
  } cases[] = {
      {"crop to tiles without a selected pixel",
       [](CMangaMobile& mm) {
         mm.engine->ActiveSelect()->Mask().TileAlloc(0, 0);
         ASSERT_TRUE(mm.SelectExists());
         mm.CanvasCrop();
       }},
      {"crop while another edit holds the lock",
       [](CMangaMobile& mm) {
         mm.engine->ActiveSelect()->Mask().PixelSet(5, 5, TBpp8(255));
         const CEventLockScope other;
         mm.CanvasCrop();
       }},
      {"turn, mirror, resize or resample while another edit holds the lock",
       [](CMangaMobile& mm) {
         const CEventLockScope other;
         mm.CanvasRotate(1);
         mm.CanvasRotate(2);
         EXPECT_FALSE(mm.CanvasResize(W * 2, H * 2, 4));
         EXPECT_FALSE(mm.CanvasResolution(W * 2, H * 2, 600));
         EXPECT_EQ(mm.engine->Dpi(), 300);
         EXPECT_TRUE(EventLocked());
       }},
      {"resize to an anchor outside 0..8",
       [](CMangaMobile& mm) {
         EXPECT_FALSE(mm.CanvasResize(10, 10, 9));
         EXPECT_FALSE(mm.CanvasResize(10, 10, -1));
       }},
      {"resize or resample to a side below one pixel",
       [](CMangaMobile& mm) {
         EXPECT_FALSE(mm.CanvasResize(0, 10, 4));
         EXPECT_FALSE(mm.CanvasResize(10, -5, 0));
         EXPECT_FALSE(mm.CanvasResolution(0, 0, 300));
         EXPECT_FALSE(mm.CanvasResolution(-20, 10, 150));
       }},
  };
  for (const Case& c : cases) {
    m.CanvasNew(W, H, 300);
    m.SetLayerName(0, L"kept");  // one step to keep
    c.run(m);
    EXPECT_EQ(m.engine->Width(), W) << c.name;
    EXPECT_EQ(m.engine->Height(), H) << c.name;
    EXPECT_EQ(UndoCount(), 1) << c.name;
  }
  // A selected pixel is cropped to, one step.
  m.CanvasNew(W, H, 300);
  m.engine->ActiveSelect()->Mask().PixelSet(5, 7, TBpp8(255));
  m.CanvasCrop();
  EXPECT_EQ(m.engine->Width(), 1);
  EXPECT_EQ(UndoCount(), 1);
}

// A canvas change that runs out of memory changes nothing: no canvas of
// the new size around a layer left at its old one, no step whose undo
// would make it worse, the earlier steps kept.
TEST_F(Mobile, FailedCanvasChangesLeaveTheDocumentAsItWas) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  struct Case {
    const char* name;
    void (*run)(CMangaMobile&);
  } cases[] = {
      {"resolution", [](CMangaMobile& mm) { EXPECT_FALSE(mm.CanvasResolution(W * 8, H * 8, 150)); }},
      {"resize", [](CMangaMobile& mm) { EXPECT_FALSE(mm.CanvasResize(W * 8, H * 8, 0)); }},
      {"quarter turn", [](CMangaMobile& mm) { mm.CanvasRotate(1); }},
      {"crop",
       [](CMangaMobile& mm) {
         mm.engine->ActiveSelect()->Mask().PixelSet(5, 7, TBpp8(255));
         mm.engine->ActiveSelect()->Mask().PixelSet(50, 40, TBpp8(255));
         mm.CanvasCrop();
       }},
  };
  for (const Case& c : cases) {
    m.CanvasNew(W, H, 300);
    Paint();
    m.SetLayerName(0, L"kept");  // one step to keep
    const std::vector<uint32_t> before = Pixels(Active().Image32(), W, H);
    {
      // A colour tile takes 64 KiB: no layer can be made anew.
      testing_support::AllocationProbe probe(size_t(32) << 10);
      c.run(m);
    }
    EXPECT_EQ(m.engine->Width(), W) << c.name;
    EXPECT_EQ(m.engine->Height(), H) << c.name;
    EXPECT_EQ(Active().Image32().Width(), W) << c.name;
    EXPECT_EQ(Active().Image32().Height(), H) << c.name;
    EXPECT_EQ(m.engine->Dpi(), 300) << c.name;
    EXPECT_EQ(Pixels(Active().Image32(), W, H), before) << c.name;
    EXPECT_EQ(UndoCount(), 1) << c.name;
    EXPECT_EQ(m.GetLayerName(0), L"kept") << c.name;
  }
}

// What changes the document marks it edited, as the same command in a
// document window does; what changes nothing leaves the mark alone.
TEST_F(Mobile, ChangesMarkTheDocumentEdited) {
  struct Case {
    const char* name;
    void (*run)(CMangaMobile&);
    bool edited;
  } cases[] = {
      {"turn", [](CMangaMobile& mm) { mm.CanvasRotate(1); }, true},
      {"mirror", [](CMangaMobile& mm) { mm.CanvasRotate(2); }, true},
      {"resize", [](CMangaMobile& mm) { mm.CanvasResize(32, 20, 4); }, true},
      {"resolution", [](CMangaMobile& mm) { mm.CanvasResolution(32, 24, 150); }, true},
      {"crop",
       [](CMangaMobile& mm) {
         mm.engine->ActiveSelect()->Mask().PixelSet(5, 7, TBpp8(255));
         mm.CanvasCrop();
       },
       true},
      {"visible", [](CMangaMobile& mm) { mm.SetLayerVisible(0, false); }, true},
      {"alpha", [](CMangaMobile& mm) { mm.SetLayerAlpha(0, 40); }, true},
      {"blend", [](CMangaMobile& mm) { mm.SetLayerBlend(0, 2); }, true},
      {"colour", [](CMangaMobile& mm) { mm.SetLayerColor(0, Bpp32(0xff00ff00u)); }, true},
      {"name", [](CMangaMobile& mm) { mm.SetLayerName(0, L"x"); }, true},
      {"clipping", [](CMangaMobile& mm) { mm.SetLayerClipping(0, true); }, true},
      {"lock", [](CMangaMobile& mm) { mm.SetLayerLockAlpha(0, true); }, true},
      {"effect", [](CMangaMobile& mm) { mm.SetLayerEffect(0, 1, 4); }, true},
      {"no such turn", [](CMangaMobile& mm) { mm.CanvasRotate(4); }, false},
      {"no such anchor", [](CMangaMobile& mm) { mm.CanvasResize(10, 10, 9); }, false},
      {"crop without selection", [](CMangaMobile& mm) { mm.CanvasCrop(); }, false},
      {"no such layer", [](CMangaMobile& mm) { mm.SetLayerAlpha(3, 40); }, false},
      {"folder shown open", [](CMangaMobile& mm) { mm.SetFolderOpen(0, true); }, false},
  };
  for (const Case& c : cases) {
    m.CanvasNew(W, H, 300);
    m.engine->SetEdited(false);
    c.run(m);
    EXPECT_EQ(m.engine->Edited(), c.edited) << c.name;
  }
}

TEST(MobileGamma, Table) {
  struct Case {
    int low, middle, high;
    double gamma;
  } cases[] = {
      {0, 127, 255, 1.0}, {0, 64, 255, 0.5}, {0, 192, 255, 3.0},
      {10, 0, 9, 1.0},     // high + 1 = low: no division by zero
      {100, 50, 255, 0.0}, // middle below low: ratio clamped to 0
      {200, 5, 10, 1.0},   // high below low
      {INT_MIN, 1 << 30, INT_MAX, 3.0},  // the widest table: r is three quarters
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CMangaMobile::Gamma(c.low, c.middle, c.high), c.gamma) << c.low << " " << c.middle << " " << c.high;
}

TEST_F(Mobile, MosaicZeroIsOnePixelCells) {
  Paint();
  const std::vector<uint32_t> before = Pixels(Active().Image32(), W, H);
  m.FilterMosaic(0);
  EXPECT_EQ(Pixels(Active().Image32(), W, H), before);
  EXPECT_EQ(UndoCount(), 1);
}

// A cell at least as large as the layer is one cell over the whole of it,
// however large the number asked for.
TEST_F(Mobile, MosaicCellsLargerThanTheLayerAreOneCell) {
  Paint();
  m.FilterMosaic(std::max(W, H));
  const std::vector<uint32_t> whole = Pixels(Active().Image32(), W, H);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), whole[0]), W * H);
  for (int size : {100000, INT_MAX}) {
    m.Undo(nullptr);
    m.FilterMosaic(size);
    EXPECT_EQ(Pixels(Active().Image32(), W, H), whole) << size;
  }
}

TEST_F(Mobile, FiltersByLayerDepth) {
  m.CanvasNew8(W, H);
  m.FilterHue(30, 100, 100);
  EXPECT_EQ(UndoCount(), 0);  // hue takes 32-bit layers only
  m.FilterSimple(0);
  EXPECT_EQ(UndoCount(), 1);  // grey is 32-bit only, but the step is kept
  m.engine->AddLayerVector(nullptr, false);
  m.FilterGauss(2);
  EXPECT_EQ(UndoCount(), 1);  // a vector layer is left alone
}

// A locked layer, or one in a locked folder, keeps its pixels under every
// filter, with no step, as in a document window; so does any layer while
// another edit holds the lock.
TEST_F(Mobile, FiltersLeaveLockedLayersAlone) {
  const std::pair<const char*, void (*)(CMangaMobile&)> filters[] = {
      {"gauss", [](CMangaMobile& mm) { mm.FilterGauss(3); }},
      {"mosaic", [](CMangaMobile& mm) { mm.FilterMosaic(4); }},
      {"hue", [](CMangaMobile& mm) { mm.FilterHue(90, 100, 50); }},
      {"lines", [](CMangaMobile& mm) { mm.FilterLines(10, 64, 200); }},
      {"grey", [](CMangaMobile& mm) { mm.FilterSimple(0); }},
      {"clouds", [](CMangaMobile& mm) { mm.FilterSimple(1); }},
  };
  enum Case { kLockedLayer, kLockedFolder, kEditLock };
  for (Case c : {kLockedLayer, kLockedFolder, kEditLock}) {
    m.CanvasNew(W, H, 300);
    Paint();
    CMangaLayer* lock = &Active();
    if (c == kLockedFolder) {
      m.AddLayerFolder();
      lock = &Active();
      m.engine->LayerAt(0)->SetParentID(lock->ID());
      m.engine->SetActive(0);
    }
    std::unique_ptr<CEventLockScope> other;
    if (c == kEditLock) {
      other = std::make_unique<CEventLockScope>();
    } else {
      lock->SetLocked(true);
      ASSERT_TRUE(m.engine->LayerLocked(0));
    }
    m.undo->Clear();
    const std::vector<uint32_t> before = Pixels(Active().Image32(), W, H);
    for (const auto& [name, run] : filters) {
      run(m);
      EXPECT_EQ(Pixels(Active().Image32(), W, H), before) << name << int(c);
    }
    other.reset();
    EXPECT_EQ(UndoCount(), 0) << int(c);
  }
}

// A 2 × 2 selection at canvas (200, 10) on a 300 × 200 canvas whose layer
// is moved right by 130: only the layer pixels under it, at layer (70, 10),
// change. The selection's tile lies at canvas x 128, so a filter rectangle
// left in canvas coordinates would miss them.
TEST_F(Mobile, FilterOnOffsetLayerChangesSelectedPixels) {
  constexpr int CW = 300, CH = 200;
  struct Filter {
    const char* name;
    void (*run)(CMangaMobile&);
  } filters[] = {
      {"hue", [](CMangaMobile& mm) { mm.FilterHue(120, 100, 100); }},
      {"simple", [](CMangaMobile& mm) { mm.FilterSimple(0); }},
      {"lines", [](CMangaMobile& mm) { mm.FilterLines(0, 64, 255); }},
      {"gauss", [](CMangaMobile& mm) { mm.FilterGauss(3); }},
  };
  for (const Filter& f : filters) {
    m.CanvasNew(CW, CH, 300);
    for (int y = 0; y < CH; ++y)
      for (int x = 0; x < CW; ++x)
        Active().Image32().PixelSet(x, y, Bpp32(0xff000040u | uint32_t(x * 7 & 0xff) << 16 | uint32_t(y * 5 & 0xff) << 8));
    Active().SetOffset(130, 0);
    Active().OnUpdate();
    CMangaSelect& select = *m.engine->ActiveSelect();
    for (int y = 10; y < 12; ++y)
      for (int x = 200; x < 202; ++x) select.Mask().PixelSet(x, y, TBpp8(255));
    const std::vector<uint32_t> before = Pixels(Active().Image32(), CW, CH);
    f.run(m);
    const std::vector<uint32_t> after = Pixels(Active().Image32(), CW, CH);
    int changed = 0, outside = 0;
    for (int y = 0; y < CH; ++y)
      for (int x = 0; x < CW; ++x) {
        if (after[y * CW + x] == before[y * CW + x]) continue;
        ++changed;
        if (!(x >= 70 && x < 72 && y >= 10 && y < 12)) ++outside;
      }
    EXPECT_GT(changed, 0) << f.name;
    EXPECT_EQ(outside, 0) << f.name;
  }
}

TEST_F(Mobile, PreviewAtHalfScaleMatchesAppliedReduced) {
  m.CanvasNew(256, 256, 300);
  m.OnResize(200, 200);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) Active().Image32().PixelSet(x, y, Bpp32((x / 8 + y / 8) & 1 ? 0xffffffffu : 0xff000000u));
  Active().OnUpdate();
  m.view->info->SetZoom(0.5);
  m.view->SetViewCenter(128, 128);
  m.FilterMosaicPreview(16);
  ASSERT_DOUBLE_EQ(m.view->filter->levelScale, 0.5);
  const std::vector<uint32_t> preview = Pixels(m.view->filter->Work32(), 128, 128);
  m.FilterMosaic(16);
  // Work pixel (x, y) shows layer pixel (2x, 2y) reduced; compare cell
  // centres, away from the level's rounding at cell edges.
  int compared = 0;
  for (int y = 4; y < 120; y += 8)
    for (int x = 4; x < 120; x += 8) {
      const TBpp32 b = Active().Image32().PixelGet(2 * x, 2 * y);
      EXPECT_NEAR(int(preview[y * 128 + x] >> 16 & 0xff), b.r, 1) << x << "," << y;
      ++compared;
    }
  EXPECT_GT(compared, 100);
}

TEST_F(Mobile, PropertyTableUndoAndDirty) {
  struct Case {
    const char* name;
    void (*set)(CMangaMobile&, int);
    bool undoable;
  } cases[] = {
      {"visible", [](CMangaMobile& mm, int i) { mm.SetLayerVisible(i, false); }, false},
      {"folder", [](CMangaMobile& mm, int i) { mm.SetFolderOpen(i, true); }, false},
      {"alpha", [](CMangaMobile& mm, int i) { mm.SetLayerAlpha(i, 300); }, true},
      {"blend", [](CMangaMobile& mm, int i) { mm.SetLayerBlend(i, 2); }, true},
      {"colour", [](CMangaMobile& mm, int i) { mm.SetLayerColor(i, Bpp32(0xff00ff00u)); }, true},
      {"name", [](CMangaMobile& mm, int i) { mm.SetLayerName(i, L"x"); }, true},
      {"clipping", [](CMangaMobile& mm, int i) { mm.SetLayerClipping(i, true); }, true},
      {"lock", [](CMangaMobile& mm, int i) { mm.SetLayerLockAlpha(i, true); }, true},
      {"effect", [](CMangaMobile& mm, int i) { mm.SetLayerEffect(i, 1, 40); }, true},
  };
  for (const Case& c : cases) {
    m.CanvasNew(W, H, 300);
    c.set(m, 0);
    EXPECT_EQ(m.CanUndo(), c.undoable) << c.name;
    // Out-of-range indices: nothing changes, nothing is recorded.
    m.CanvasNew(W, H, 300);
    c.set(m, -1);
    c.set(m, 1);
    EXPECT_FALSE(m.CanUndo()) << c.name;
  }
  m.SetLayerAlpha(0, 300);
  EXPECT_EQ(m.GetLayerAlpha(0), 255);
  m.SetLayerEffect(0, 1, 40);
  EXPECT_EQ(m.GetLayerEffectPx(0), 10);
  EXPECT_EQ(m.GetLayerAlpha(1), 0);
  EXPECT_EQ(m.GetLayerBpp(-1), -1);
  EXPECT_EQ(m.GetLayerName(5), L"");
  EXPECT_FALSE(m.GetLayerVisible(1));
  EXPECT_FALSE(m.LayerClippable(-1));
}

// Everything the undoable setters change, of one layer.
std::tuple<int, int, uint32_t, std::wstring, bool, bool, int, int> PropsOf(const CMangaMobile& mm, int i) {
  return {mm.GetLayerAlpha(i),       mm.GetLayerBlend(i),      mm.GetLayerColor(i).Value(),
          mm.GetLayerName(i),        mm.GetLayerClipping(i),   mm.GetLayerLockAlpha(i),
          mm.GetLayerEffectType(i),  mm.GetLayerEffectPx(i)};
}

// A setter aimed at a layer other than the active one: undo gives that
// layer its properties back and leaves the active one alone.
TEST_F(Mobile, PropertyUndoRestoresTheLayerThatChanged) {
  struct Case {
    const char* name;
    void (*set)(CMangaMobile&, int);
  } cases[] = {
      {"alpha", [](CMangaMobile& mm, int i) { mm.SetLayerAlpha(i, 40); }},
      {"blend", [](CMangaMobile& mm, int i) { mm.SetLayerBlend(i, 2); }},
      {"colour", [](CMangaMobile& mm, int i) { mm.SetLayerColor(i, Bpp32(0xff00ff00u)); }},
      {"name", [](CMangaMobile& mm, int i) { mm.SetLayerName(i, L"renamed"); }},
      {"clipping", [](CMangaMobile& mm, int i) { mm.SetLayerClipping(i, true); }},
      {"lock", [](CMangaMobile& mm, int i) { mm.SetLayerLockAlpha(i, true); }},
      {"effect", [](CMangaMobile& mm, int i) { mm.SetLayerEffect(i, 1, 4); }},
  };
  for (const Case& c : cases) {
    m.CanvasNew(W, H, 300);
    m.AddLayer32();
    m.AddLayer32();
    ASSERT_EQ(m.engine->ActiveIndex(), 2);
    const auto lower = PropsOf(m, 1), active = PropsOf(m, 2);
    m.undo->Clear();
    c.set(m, 1);
    EXPECT_NE(PropsOf(m, 1), lower) << c.name;
    EXPECT_GE(m.Undo(nullptr), 0) << c.name;
    EXPECT_EQ(PropsOf(m, 1), lower) << c.name;
    EXPECT_EQ(PropsOf(m, 2), active) << c.name;
  }
}

TEST_F(Mobile, MergeDownOnlyMergeablePairs) {
  m.AddLayer32();
  ASSERT_EQ(m.engine->LayerNum(), 2);
  Active().SetLocked(true);
  m.LayerMergeDown();
  EXPECT_EQ(m.engine->LayerNum(), 2);
  Active().SetLocked(false);
  m.engine->AddLayerVector(nullptr, false);
  const int layers = m.engine->LayerNum();
  m.LayerMergeDown();
  EXPECT_EQ(m.engine->LayerNum(), layers);
  m.DeleteLayer();
  m.engine->SetActive(1);
  m.LayerMergeDown();
  EXPECT_EQ(m.engine->LayerNum(), 1);
  m.Undo(nullptr);
  EXPECT_EQ(m.engine->LayerNum(), 2);
}

// While another edit holds the lock the folder is not flattened under it;
// once the lock is free the merge takes as one step.
TEST_F(Mobile, MergeFolderWaitsForTheEditLock) {
  Paint();
  m.AddLayerFolder();
  const int folder = m.engine->ActiveIndex();
  m.engine->LayerAt(0)->SetParentID(Active().ID());
  m.engine->SetActive(folder);
  ASSERT_TRUE(m.engine->CanCombineFolder());
  m.undo->Clear();
  {
    const CEventLockScope other;
    m.LayerMergeFolder();
  }
  EXPECT_EQ(m.engine->LayerNum(), 2);
  EXPECT_EQ(UndoCount(), 0);
  m.LayerMergeFolder();
  EXPECT_EQ(m.engine->LayerNum(), 1);
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_FALSE(EventLocked());
}

// Merge Down likewise: nothing under another edit, one step once it is free.
TEST_F(Mobile, MergeDownWaitsForTheEditLock) {
  m.AddLayer32();
  Paint();
  m.undo->Clear();
  {
    const CEventLockScope other;
    m.LayerMergeDown();
    EXPECT_TRUE(EventLocked());
  }
  EXPECT_EQ(m.engine->LayerNum(), 2);
  EXPECT_EQ(UndoCount(), 0);
  m.LayerMergeDown();
  EXPECT_EQ(m.engine->LayerNum(), 1);
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_FALSE(EventLocked());
}

// A merge short of memory for painting the upper layer in its colour leaves
// both layers as they were, with no step and the out-of-memory text: never
// the upper layer gone with its ink lost, nor a step whose undo adds a
// second copy of it. Given the memory, the merge takes with one step that
// brings both layers back.
TEST_F(Mobile, MergeDownShortOfMemoryChangesNothingAndSaysSo) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  m.AddLayer8();
  ASSERT_EQ(m.engine->LayerNum(), 2);
  for (int y = 4; y < 20; ++y)
    for (int x = 4; x < 30; ++x) Active().Image8().PixelSet(x, y, TBpp8(255));
  Active().OnUpdate();
  m.undo->Clear();
  {
    RecordingServices messages;
    {
      // A colour tile takes 64 KiB: the upper layer cannot be painted in its
      // colour for the colour layer below.
      testing_support::AllocationProbe probe(size_t(32) << 10);
      m.LayerMergeDown();
    }
    ASSERT_EQ(m.engine->LayerNum(), 2);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(m.engine->LayerAt(1)->Image8().PixelGet(10, 10).v, 255);
    EXPECT_EQ(m.engine->LayerAt(0)->Image32().PixelGet(10, 10).a, 0);
    EXPECT_EQ(messages.messages.size(), 1u) << "the out-of-memory text";
    EXPECT_FALSE(EventLocked());
  }
  m.LayerMergeDown();
  ASSERT_EQ(m.engine->LayerNum(), 1);
  EXPECT_NE(m.engine->LayerAt(0)->Image32().PixelGet(10, 10).a, 0) << "the upper layer's ink is kept";
  ASSERT_EQ(UndoCount(), 1);
  m.Undo(nullptr);
  ASSERT_EQ(m.engine->LayerNum(), 2);
  EXPECT_EQ(m.engine->LayerAt(1)->Image8().PixelGet(10, 10).v, 255);
  EXPECT_EQ(m.engine->LayerAt(0)->Image32().PixelGet(10, 10).a, 0);
}

// The outline follows a selection being dragged: the ants are drawn moved
// by the drag, in whole pixels rounded down.
TEST_F(Mobile, AntsFollowTheSelectionBeingDragged) {
  CMangaSelect& select = *m.engine->ActiveSelect();
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 40; ++x) select.Mask().PixelSet(x, y, TBpp8(255));
  ASSERT_TRUE(select.Ants().GetRegionRect(select.Mask(), 10, 10, 30, 20));
  RecordingDisplay display;
  m.view->UpdateView(&display);
  display.areas.clear();
  m.OnAnts(&display);
  CMangaEventMouse& mouse = m.event->MouseEvent();
  mouse.movingSelection = true;
  mouse.pressImageX = 20;
  mouse.pressImageY = 20;
  mouse.pointerImageX = 27.6;  // 7.6 right: 7 pixels
  mouse.pointerImageY = 16.8;  // 3.2 up: 4 pixels
  m.OnAnts(&display);
  mouse.movingSelection = false;
  ASSERT_EQ(display.areas.size(), 2u);
  EXPECT_EQ(display.areas[1].x - display.areas[0].x, 7);
  EXPECT_EQ(display.areas[1].y - display.areas[0].y, -4);
  EXPECT_EQ(display.areas[1].w, display.areas[0].w);
}

TEST_F(Mobile, TransformNeedsPixelsAndBitmapLayer) {
  m.BeginSelectTransform(0);
  EXPECT_FALSE(m.view->floating->TransformMode());  // empty layer
  m.engine->AddLayerVector(nullptr, false);
  m.BeginSelectTransform(0);
  EXPECT_FALSE(m.view->floating->TransformMode());
  m.engine->SetActive(0);
  Paint();
  m.BeginSelectTransform(2);
  ASSERT_TRUE(m.view->floating->TransformMode());
  EXPECT_TRUE(m.view->floating->perspective);
  m.BeginSelectTransform(1);  // a transform runs: unchanged
  EXPECT_TRUE(m.view->floating->perspective);
  EXPECT_TRUE(m.CancelSelectTransform());
  EXPECT_FALSE(m.CancelSelectTransform());
  EXPECT_EQ(At(5, 5), 0xff000000u | 5 << 18 | 5 << 10);
}

// While another edit holds the lock, undo and redo step nothing and no
// transform lifts the layer's pixels, as in a document window; once the
// lock is free they work.
TEST_F(Mobile, UndoRedoAndTransformWaitForTheEditLock) {
  Paint();
  m.SetLayerName(0, L"new");
  {
    const CEventLockScope other;
    EXPECT_EQ(m.Undo(nullptr), -1);
    m.BeginSelectTransform(0);
  }
  EXPECT_EQ(m.GetLayerName(0), L"new");
  EXPECT_FALSE(m.view->floating->TransformMode());
  EXPECT_GE(m.Undo(nullptr), 0);
  EXPECT_NE(m.GetLayerName(0), L"new");
  {
    const CEventLockScope other;
    EXPECT_EQ(m.Redo(nullptr), -1);
  }
  EXPECT_NE(m.GetLayerName(0), L"new");
  EXPECT_GE(m.Redo(nullptr), 0);
  EXPECT_EQ(m.GetLayerName(0), L"new");
  m.BeginSelectTransform(0);
  EXPECT_TRUE(m.CancelSelectTransform());
}

// A locked or hidden layer cannot take a transform back (applying it is
// refused), so its pixels are never lifted: the document would be left
// waiting on a transform that can only be cancelled.
TEST_F(Mobile, TransformLeavesLockedAndHiddenLayersAlone) {
  struct Case {
    const char* name;
    void (*set)(CMangaLayer&, bool);
  } cases[] = {
      {"locked", [](CMangaLayer& l, bool on) { l.SetLocked(on); }},
      {"hidden", [](CMangaLayer& l, bool on) { l.SetVisible(!on); }},
  };
  for (const Case& c : cases) {
    m.CanvasNew(W, H, 300);
    Paint();
    const std::vector<uint32_t> before = Pixels(Active().Image32(), W, H);
    c.set(Active(), true);
    m.BeginSelectTransform(0);
    EXPECT_FALSE(m.view->floating->TransformMode()) << c.name;
    EXPECT_EQ(Pixels(Active().Image32(), W, H), before) << c.name;
    c.set(Active(), false);
    m.BeginSelectTransform(0);
    EXPECT_TRUE(m.view->floating->TransformMode()) << c.name;
    m.CancelSelectTransform();
  }
}

// Applying a transform that the layer no longer takes (hidden or locked
// since it began) ends it as the document window's OK does: the lifted
// pixels go back, and the document's history and edits are usable again
// instead of waiting on a transform that only a cancel could end.
TEST_F(Mobile, RefusedApplyEndsTheTransform) {
  struct Case {
    const char* name;
    void (*change)(CMangaMobile&);
    bool applied;
  } cases[] = {
      {"unchanged", [](CMangaMobile&) {}, true},
      {"hidden", [](CMangaMobile& mm) { mm.SetLayerVisible(mm.engine->ActiveIndex(), false); }, false},
      {"locked", [](CMangaMobile& mm) { mm.engine->ActiveLayer()->SetLocked(true); }, false},
  };
  for (const Case& c : cases) {
    m.CanvasNew(W, H, 300);
    Paint();
    m.SetLayerName(0, L"kept");
    const std::vector<uint32_t> painted = Pixels(Active().Image32(), W, H);
    m.BeginSelectTransform(0);
    ASSERT_TRUE(m.view->floating->TransformMode()) << c.name;
    m.view->floating->SetTransformRot(0.5);
    c.change(m);
    m.DoneSelectTransform(1);
    EXPECT_FALSE(m.view->floating->TransformMode()) << c.name;
    EXPECT_EQ(Pixels(Active().Image32(), W, H) != painted, c.applied) << c.name;
    EXPECT_EQ(UndoCount(), c.applied ? 2 : 1) << c.name;
  }
}

// While a transform holds pixels lifted out of the active layer, edits that
// would change that layer, the layer list or the canvas wait: cancelling
// then gives back the document exactly as it was, with its history.
TEST_F(Mobile, PendingTransformKeepsTheDocumentAsItWas) {
  struct Case {
    const char* name;
    void (*run)(CMangaMobile&);
  } cases[] = {
      {"rotate", [](CMangaMobile& mm) { mm.CanvasRotate(1); }},
      {"crop", [](CMangaMobile& mm) { mm.CanvasCrop(); }},
      {"resize", [](CMangaMobile& mm) { EXPECT_FALSE(mm.CanvasResize(32, 32, 0)); }},
      {"resolution", [](CMangaMobile& mm) { EXPECT_FALSE(mm.CanvasResolution(32, 32, 150)); }},
      {"add layer", [](CMangaMobile& mm) { mm.AddLayer32(); }},
      {"delete layer", [](CMangaMobile& mm) { mm.DeleteLayer(); }},
      {"duplicate", [](CMangaMobile& mm) { mm.LayerDuplicate(); }},
      {"lower", [](CMangaMobile& mm) { mm.LayerLower(); }},
      {"merge down", [](CMangaMobile& mm) { mm.LayerMergeDown(); }},
      {"filter", [](CMangaMobile& mm) { mm.FilterSimple(1); }},
      {"undo", [](CMangaMobile& mm) { EXPECT_EQ(mm.Undo(nullptr), -1); }},
  };
  for (const Case& c : cases) {
    m.CanvasNew(W, H, 300);
    m.AddLayer32();
    Paint();
    for (int y = 10; y < 30; ++y)
      for (int x = 10; x < 30; ++x) m.engine->ActiveSelect()->Mask().PixelSet(x, y, TBpp8(255));
    m.undo->Clear();
    m.SetLayerName(1, L"kept");
    const std::vector<uint32_t> painted = Pixels(Active().Image32(), W, H);
    m.BeginSelectTransform(0);
    ASSERT_TRUE(m.view->floating->TransformMode()) << c.name;
    EXPECT_FALSE(m.CanUndo()) << c.name;
    c.run(m);
    EXPECT_TRUE(m.CancelSelectTransform()) << c.name;
    EXPECT_EQ(m.engine->LayerNum(), 2) << c.name;
    EXPECT_EQ(m.engine->ActiveIndex(), 1) << c.name;
    EXPECT_EQ(m.engine->Width(), W) << c.name;
    EXPECT_EQ(Pixels(Active().Image32(), W, H), painted) << c.name;
    EXPECT_EQ(UndoCount(), 1) << c.name;
  }
  // A new canvas drops the transform: nothing of the old document comes
  // back into the new one.
  m.BeginSelectTransform(0);
  ASSERT_TRUE(m.view->floating->TransformMode());
  m.CanvasNew(W, H, 300);
  EXPECT_FALSE(m.CancelSelectTransform());
  EXPECT_TRUE(Active().Image32().AllocatedRect().IsNull());
}

// Each facade owns a document with its mipmaps, view images and undo
// history: all of it goes with the facade, so twenty in a row hold no more
// than the first few (the sanitizer build checks for leaks on its own).
TEST(MobileLifetime, ManyFacadesComeAndGo) {
  auto cycle = [] {
    auto m = std::make_unique<CMangaMobile>();
    m->CanvasNew(300, 300, 0);
    m->AddLayer32();
    m->FilterSimple(1);
  };
  for (int i = 0; i < 3; ++i) cycle();
  const size_t settled = mallinfo2().uordblks;
  for (int i = 0; i < 20; ++i) cycle();
  const size_t after = mallinfo2().uordblks;
  EXPECT_LT(after, settled + (1u << 20)) << settled << " -> " << after;
}

}  // namespace
}  // namespace neet
