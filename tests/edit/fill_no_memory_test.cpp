#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/fill_bucket.h"
#include "engine/edit/fill_gradient.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/select_fill.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/shell/recording_services.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace fill_no_memory_test {

const TBpp32 kInk{0, 0, 255, 255};

// A whole-page fill that runs out of memory part way: the layer and the
// history stay as they were, the out-of-memory message says why, and with
// the memory back the same fill takes as one step.
TEST(FillWithoutMemory, LeavesTheLayerAndHistoryAsTheyWere) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the heap cannot refuse here";
  const struct {
    const char* name;
    bool selectAll;
    std::function<void(FakeEditHub&)> fill;
  } cases[] = {
      {"fill, no selection", false, [](FakeEditHub& h) { EventFillSelect(&h, kInk); }},
      {"fill, all selected", true, [](FakeEditHub& h) { EventFillSelect(&h, kInk); }},
      {"bucket", false, [](FakeEditHub& h) { EventFillBucket(&h, 5, 5, kInk, 255, 0, nullptr); }},
      {"bucket, all selected", true, [](FakeEditHub& h) { EventFillBucket(&h, 5, 5, kInk, 255, 0, nullptr); }},
      {"gradient", false, [](FakeEditHub& h) { EventFillGrad(&h, 0, 0, 1024, 1024, nullptr); }},
      {"gradient, all selected", true, [](FakeEditHub& h) { EventFillGrad(&h, 0, 0, 1024, 1024, nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 64 colour tiles of 64 KiB each.
    FakeEditHub hub;
    ASSERT_TRUE(hub.doc.Initialize(1024, 1024, layerType32));
    hub.control.SetColor(kInk);
    hub.control.SetColorBG(kInk);
    CImageTile32& picture = hub.doc.ActiveLayer()->Image32();
    picture.PixelSet(700, 700, TBpp32{1, 2, 3, 255});
    if (c.selectAll) EventSelectAll(&hub);
    hub.doc.SetEdited(false);
    const uint64_t before = testing_fingerprint::DocumentFingerprint(hub.doc);
    const size_t steps = hub.undo.Count();
    RecordingServices messages;
    {
      // The search and twenty tiles find memory, the rest of the page none.
      testing_support::AllocationProbe probe(size_t(32) << 10, 20);
      c.fill(hub);
    }
    EXPECT_EQ(testing_fingerprint::DocumentFingerprint(hub.doc), before);
    EXPECT_EQ(hub.undo.Count(), steps);
    EXPECT_FALSE(hub.doc.Edited());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";

    c.fill(hub);
    EXPECT_NE(picture.PixelGet(1000, 20).a, 0);
    EXPECT_EQ(hub.undo.Count(), steps + 1);
  }
}

}  // namespace fill_no_memory_test
}  // namespace neet
