#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/copy_paste.h"
#include "engine/edit/fill_bucket.h"
#include "engine/edit/fill_gradient.h"
#include "engine/edit/filter_bracket.h"
#include "engine/edit/fill_brush.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/layer_mirror.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/select_fill.h"
#include "engine/edit/undo_redo_act.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/shell/recording_services.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace select_no_memory_test {

const TBpp32 kInk{0, 0, 255, 255};
const TBpp32 kBand{255, 0, 0, 255};

// A page of several mask tiles across and down: a square of the
// foreground colour on the layer, an ellipse selected over its corner.
std::unique_ptr<FakeEditHub> Page() {
  auto hub = std::make_unique<FakeEditHub>();
  if (!hub->doc.Initialize(600, 400, layerType32)) return nullptr;
  hub->control.SetColor(kInk);
  CImageTile32& image = hub->doc.ActiveLayer()->Image32();
  for (int y = 80; y < 240; ++y)
    for (int x = 100; x < 300; ++x) image.PixelSet(x, y, kInk);
  EventSelectEllipse(hub.get(), 150, 100, 250, 200, 250, 200, selectOpNew);
  return hub;
}

// What a command run under the probe left: either the page as the command
// leaves it with memory, with its one step (which takes it back) and nothing
// said, or the page and the history as they were with the out-of-memory
// message.
void ExpectWholeOrNothing(FakeEditHub& hub, uint64_t before, uint64_t after, int steps,
                          const RecordingServices& messages) {
  const uint64_t now = testing_fingerprint::DocumentFingerprint(hub.doc);
  if (now == after) {
    EXPECT_EQ(hub.undo.Count(), steps + 1);
    EXPECT_TRUE(messages.messages.empty());
    int kind = 0;
    UndoRedoAct(undoModeUndo, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
    EXPECT_EQ(testing_fingerprint::DocumentFingerprint(hub.doc), before) << "undo takes it back";
  } else {
    EXPECT_EQ(now, before) << "changed in part";
    EXPECT_EQ(hub.undo.Count(), steps);
    EXPECT_EQ(messages.messages.size(), 1u) << "nothing changed, nothing said";
    if (!messages.messages.empty()) {
      EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
    }
  }
  EXPECT_FALSE(EventLocked());
}

using PageMaker = std::unique_ptr<FakeEditHub> (*)();

struct Command {
  const char* name;
  std::function<void(FakeEditHub&)> run;
  PageMaker page = nullptr;  // the table's page when null
};

// The page as the command leaves it with memory.
uint64_t PageAfter(const Command& c, uint64_t& before, PageMaker page = Page) {
  std::unique_ptr<FakeEditHub> hub = page();
  if (!hub) return 0;
  before = testing_fingerprint::DocumentFingerprint(hub->doc);
  c.run(*hub);
  return testing_fingerprint::DocumentFingerprint(hub->doc);
}

// A mask tile takes 16 KiB; smaller blocks are always granted.
constexpr size_t kRefuseAbove = size_t(8) << 10;

// Runs each command on a fresh page with memory refused at each of its
// allocations in turn, until one run is refused nothing.
template <size_t N>
void EachAllocationRefused(const Command (&cases)[N], PageMaker tablePage) {
  const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
  for (const Command& c : cases) {
    SCOPED_TRACE(c.name);
    const PageMaker page = c.page ? c.page : tablePage;
    uint64_t before = 0;
    const uint64_t after = PageAfter(c, before, page);
    ASSERT_NE(after, before) << "the command changes the page";
    const int reports = result.total_part_count();
    bool refused = true;
    for (int spared = 0; refused && result.total_part_count() == reports; ++spared) {
      ASSERT_LT(spared, 400);
      SCOPED_TRACE("blocks granted " + std::to_string(spared));
      std::unique_ptr<FakeEditHub> hub = page();
      ASSERT_TRUE(hub);
      const int steps = hub->undo.Count();
      RecordingServices messages;
      {
        testing_support::AllocationProbe probe(kRefuseAbove, spared);
        c.run(*hub);
        refused = probe.Refused();
      }
      ExpectWholeOrNothing(*hub, before, after, steps, messages);
    }
  }
}

// A lasso drawn across several tiles: a zigzag of many corners.
void Lasso(FakeEditHub& h, TSelectOp op) {
  std::vector<CVector2<double>> points;
  for (int i = 0; i <= 40; ++i) points.push_back({60.0 + 12 * i, i % 2 ? 60.0 : 90.0});
  points.push_back({540, 330});
  points.push_back({60, 330});
  EventSelectPolygon(&h, points, op);
}

// Every selection command, refused memory at each of its allocations in
// turn, either takes whole or leaves the document and the history as they
// were and says it ran out of memory: never a selection with holes or
// half grown, or nothing changed unsaid.
TEST(SelectionWithoutMemory, EachAllocationRefusedTakesWholeOrSaysWhy) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the heap cannot refuse here";
  const Command cases[] = {
      {"from layer", [](FakeEditHub& h) { EventSelectImportLayer(&h, h.doc.ActiveIndex(), 0, false, nullptr); }},
      {"foreground colour", [](FakeEditHub& h) { EventSelectForeColor(&h); }},
      {"bounding rectangle", [](FakeEditHub& h) { EventSelectRectize(&h, nullptr); }},
      {"clear", [](FakeEditHub& h) { EventSelectClear(&h); }},
      {"all", [](FakeEditHub& h) { EventSelectAll(&h); }},
      {"inverse", [](FakeEditHub& h) { EventSelectInverse(&h); }},
      {"new rectangle", [](FakeEditHub& h) { EventSelectRect(&h, 40, 30, 500, 300, 500, 300, selectOpNew); }},
      {"added rectangle", [](FakeEditHub& h) { EventSelectRect(&h, 40, 30, 500, 300, 500, 300, selectOpAdd); }},
      {"new ellipse", [](FakeEditHub& h) { EventSelectEllipse(&h, 20, 20, 560, 360, 560, 360, selectOpNew); }},
      {"added ellipse", [](FakeEditHub& h) { EventSelectEllipse(&h, 20, 20, 560, 360, 560, 360, selectOpAdd); }},
      {"new lasso", [](FakeEditHub& h) { Lasso(h, selectOpNew); }},
      {"added lasso", [](FakeEditHub& h) { Lasso(h, selectOpAdd); }},
      {"move", [](FakeEditHub& h) { EventSelectMove(&h, 70, 90); }},
      {"wand", [](FakeEditHub& h) { EventSelectWand(&h, 20, 20, selectOpNew, 0, nullptr); }},
      {"wand added", [](FakeEditHub& h) { EventSelectWand(&h, 20, 20, selectOpAdd, 0, nullptr); }},
      {"wand grown", [](FakeEditHub& h) { EventSelectWand(&h, 20, 20, selectOpNew, 20, nullptr); }},
      {"wand anti-aliased",
       [](FakeEditHub& h) {
         h.control.wandAA = true;
         EventSelectWand(&h, 20, 20, selectOpNew, 0, nullptr);
       }},
      {"expand", [](FakeEditHub& h) { EventSelectExtend(&h, 40, nullptr); }},
      {"contract", [](FakeEditHub& h) { EventSelectShrink(&h, 6, nullptr); }},
      {"blur", [](FakeEditHub& h) { EventSelectGauss(&h, 5, nullptr); }},
      {"fill selected", [](FakeEditHub& h) { EventFillSelect(&h, kBand); }},
      {"clear selected", [](FakeEditHub& h) { EventClearSelect(&h); }},
      {"draw border", [](FakeEditHub& h) { EventFillSelectBorder(&h, kBand, borderLine, 8, nullptr); }},
      {"cut", [](FakeEditHub& h) { EventCut(&h); }},
  };
  EachAllocationRefused(cases, Page);
}

// The page with nothing selected.
std::unique_ptr<FakeEditHub> WholePage() {
  std::unique_ptr<FakeEditHub> hub = Page();
  if (hub) hub->doc.ActiveSelect()->Mask().Clear();
  return hub;
}

// The page with a rectangle selected over the square's corner.
std::unique_ptr<FakeEditHub> RectanglePage() {
  std::unique_ptr<FakeEditHub> hub = Page();
  if (hub) {
    hub->doc.ActiveSelect()->Mask().Clear();
    EventSelectRect(hub.get(), 150, 100, 250, 200, 250, 200, selectOpNew);
  }
  return hub;
}

// The whole page with a grey layer on top, active, holding a square.
std::unique_ptr<FakeEditHub> GreyPage() {
  std::unique_ptr<FakeEditHub> hub = WholePage();
  if (!hub) return nullptr;
  int index = 0;
  CMangaLayer* grey = hub->doc.AddLayer8(&index, false);
  if (!grey) return nullptr;
  for (int y = 120; y < 300; ++y) grey->Image8().DrawXLine(140, 420, y, TBpp8(200), 255);
  hub->doc.SetActive(index);
  hub->doc.UpdateCopy();
  return hub;
}

// The page with the lasso selected over the square.
std::unique_ptr<FakeEditHub> LassoPage() {
  std::unique_ptr<FakeEditHub> hub = Page();
  if (hub) Lasso(*hub, selectOpNew);
  return hub;
}

// A vector page with one selected object of many points, whose copy takes
// a block the probe can refuse.
std::unique_ptr<FakeEditHub> VectorPage() {
  auto hub = std::make_unique<FakeEditHub>();
  if (!hub->doc.Initialize(600, 400, layerTypeVector)) return nullptr;
  CMangaLayer& layer = *hub->doc.ActiveLayer();
  CMangaVector* object = hub->doc.AddVector(&layer, 0);
  if (!object) return nullptr;
  std::vector<CVector2<double>> points;
  for (int i = 0; i < 1000; ++i) points.push_back({20.0 + i % 500, 30.0 + i % 7 * 40});
  object->SetPolygon(points, false, 0);
  layer.Vectors().set_selected(0, true);
  return hub;
}

// The layer commands, refused memory at each allocation in turn, keep to
// the same rule: the layer changed whole behind one step that takes it
// back, or layer and history as they were and the out-of-memory message;
// never a change that undo cannot take back.
TEST(LayerWithoutMemory, EachAllocationRefusedTakesWholeOrSaysWhy) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the heap cannot refuse here";
  const Command cases[] = {
      {"fill", [](FakeEditHub& h) { EventFillSelect(&h, kBand); }},
      {"clear", [](FakeEditHub& h) { EventClearSelect(&h); }},
      {"bucket", [](FakeEditHub& h) { EventFillBucket(&h, 20, 20, kBand, 255, 0, nullptr); }},
      {"bucket grown", [](FakeEditHub& h) { EventFillBucket(&h, 20, 20, kBand, 255, 3, nullptr); }},
      {"gradient", [](FakeEditHub& h) { EventFillGrad(&h, 0, 0, 600, 400, nullptr); }},
      {"flip", [](FakeEditHub& h) { EventLayerMirror(&h); }},
      {"flip selected rectangle", [](FakeEditHub& h) { EventLayerMirror(&h); }, RectanglePage},
      {"flip selected lasso", [](FakeEditHub& h) { EventLayerMirror(&h); }, LassoPage},
      {"layer expand", [](FakeEditHub& h) { EventLayerExtend(&h, 3, nullptr); }, GreyPage},
      {"layer shrink", [](FakeEditHub& h) { EventLayerShrink(&h, 3, nullptr); }, GreyPage},
  };
  EachAllocationRefused(cases, WholePage);
}

// The mask filters and the border band work on copies of the selection,
// the flip of vector objects on a copy of them for its step: when not even
// those can be had, nothing changes and the user is told.
TEST(SelectionWithoutMemory, FiltersWithoutRoomForTheirCopySayWhy) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the heap cannot refuse here";
  const Command cases[] = {
      {"expand", [](FakeEditHub& h) { EventSelectExtend(&h, 6, nullptr); }},
      {"contract", [](FakeEditHub& h) { EventSelectShrink(&h, 6, nullptr); }},
      {"blur", [](FakeEditHub& h) { EventSelectGauss(&h, 5, nullptr); }},
      {"border", [](FakeEditHub& h) { EventFillSelectBorder(&h, kBand, borderLine, 8, nullptr); }},
      {"flip vector objects", [](FakeEditHub& h) { EventLayerMirror(&h); }, VectorPage},
  };
  for (const Command& c : cases) {
    SCOPED_TRACE(c.name);
    const PageMaker page = c.page ? c.page : Page;
    uint64_t before = 0;
    const uint64_t after = PageAfter(c, before, page);
    ASSERT_NE(after, before) << "the command changes the page";
    std::unique_ptr<FakeEditHub> hub = page();
    ASSERT_TRUE(hub);
    const int steps = hub->undo.Count();
    RecordingServices messages;
    {
      testing_support::AllocationProbe probe(kRefuseAbove);
      c.run(*hub);
    }
    ExpectWholeOrNothing(*hub, before, after, steps, messages);
    EXPECT_EQ(messages.messages.size(), 1u);
  }
}

// Edits whose own working memory runs out unsaid elsewhere, given room for
// their tiles but not for their packed undo record (which takes blocks of
// a megabyte): the layer and the history stay as they were and the
// out-of-memory message says why, never a change without its step.
TEST(LayerWithoutMemory, RecordRefusedLeavesTheLayerAndSaysWhy) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the heap cannot refuse here";
  const Command cases[] = {
      {"brush shape",
       [](FakeEditHub& h) { EventFillBrush(&h, {{10, 150}, {500, 120}, {280, 390}}, false, false); }, GreyPage},
      {"texture",
       [](FakeEditHub& h) {
         CImageTile32 t;
         t.Resize(5, 5);
         t.PixelSet(1, 1, kBand);
         CFilterTextureInfo info;
         EventFillTexture(&h, &t, nullptr, nullptr, info);
       },
       WholePage},
  };
  for (const Command& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t before = 0;
    const uint64_t after = PageAfter(c, before, c.page);
    ASSERT_NE(after, before) << "the command changes the page";
    std::unique_ptr<FakeEditHub> hub = c.page();
    ASSERT_TRUE(hub);
    const int steps = hub->undo.Count();
    RecordingServices messages;
    {
      testing_support::AllocationProbe probe(size_t(512) << 10);
      c.run(*hub);
    }
    EXPECT_EQ(testing_fingerprint::DocumentFingerprint(hub->doc), before);
    EXPECT_EQ(hub->undo.Count(), steps);
    EXPECT_EQ(messages.messages.size(), 1u);
  }
}

}  // namespace select_no_memory_test
}  // namespace neet
