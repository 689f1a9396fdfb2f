// The cloud and sand patterns: the large-work question, the edit lock, the
// tick seed, the selection and the layer kinds.
#include "engine/document/manga_core.h"
#include "tests/windows/filters/filter_fixture.h"

#include <gtest/gtest.h>

#include "app/windows/filters/filter_cloud.h"
#include "app/windows/filters/filter_entries.h"

namespace {

using filter_test::FilterDocument;
using filter_test::Pixels;

// Puts window services that record each question and answer Cancel in place of the fixture's own.
// The destructor body runs before the member is destroyed, so the fixture's services are back
// before the answering ones go away.
class CloudTest : public filter_test::FilterTest {
 protected:
  CloudTest() {
    answering.answer = platform::MessageResult::Cancel;
    platform::InstallWindowServices(&answering);
  }
  ~CloudTest() override { platform::InstallWindowServices(&services); }
  window_test::AnsweringServices answering;
};

// The question starts at 2048 * 2048 = 4194304 pixels, and one row less runs without it. The
// recorded messages add up over the three blocks, so a count that stays at 1 means that no further
// question was asked.
TEST_F(CloudTest, AsksFromTheThresholdOnAndDeclinedChangesNothing) {
  {
    FilterDocument d(2048, 2048, neet::layerType8);
    Open(d);
    FilterCloudExecute(kPatternCloud);
    ASSERT_EQ(answering.messages.size(), 1u);
    EXPECT_NE(answering.messages[0].find(L"2048 * 2048 pixel"), std::wstring::npos) << answering.messages[0];
    EXPECT_EQ(d.undo.Count(), 0);
    // An allocated width of 0 shows that the declined command did not even create tiles.
    EXPECT_EQ(d.Layer().Image8().AllocatedRect().w, 0);
  }
  {
    FilterDocument d(2048, 2047, neet::layerType8);
    Open(d);
    RunFilterByNumber(19);
    EXPECT_EQ(answering.messages.size(), 1u) << "no question below the threshold";
    EXPECT_EQ(d.undo.Count(), 1);
    EXPECT_EQ(d.LastStep(), "Filter (Cloud)");
    EXPECT_GT(d.Layer().Image8().AllocatedRect().w, 0);
  }
  {
    // A small selection on the large layer: the work is its bounding box.
    FilterDocument d(2048, 2048, neet::layerType32);
    Open(d);
    // 40 by 30 is 1200 pixels, far below the threshold although the layer is as large as in the
    // first block.
    d.Select(300, 200, 40, 30);
    FilterCloudExecute(kPatternCloud);
    EXPECT_EQ(answering.messages.size(), 1u);
    EXPECT_EQ(d.undo.Count(), 1);
    // Column 299 lies just left of the selection and stays empty, while column 310 is inside and
    // becomes opaque.
    EXPECT_EQ(d.Layer().Image32().PixelGet(299, 210).Value(), 0u);
    EXPECT_EQ(d.Layer().Image32().PixelGet(310, 210).a, 255);
  }
}

// Each run is undone before the next, so all of them start from the same empty layer with the same
// two colours, and only the tick or the pattern can make the results differ.
TEST_F(CloudTest, TheTickSeedsThePattern) {
  FilterDocument d(300, 200, neet::layerType32);
  Open(d);
  d.control.SetColor(neet::TBpp32{0, 0, 0, 255});
  d.control.SetColorBG(neet::TBpp32{255, 255, 255, 255});
  clock.Set(5000);
  FilterCloudExecute(kPatternCloud);
  const auto first = Pixels(d.Layer().Image32());
  d.UndoOnce();
  FilterCloudExecute(kPatternCloud);
  EXPECT_EQ(Pixels(d.Layer().Image32()), first) << "same tick, same clouds";
  d.UndoOnce();
  clock.Advance(1);
  FilterCloudExecute(kPatternCloud);
  EXPECT_NE(Pixels(d.Layer().Image32()), first);
  d.UndoOnce();
  // Back at the first tick, the seed is the same as for the first clouds, so a difference can only
  // come from the pattern.
  clock.Set(5000);
  RunFilterByNumber(19);
  EXPECT_NE(Pixels(d.Layer().Image32()), first) << "sand is not clouds";
}

// Another operation holding the edit lock keeps the command out and keeps
// its lock; mono layers and locked layers receive nothing.
TEST_F(CloudTest, LockHeldLockedOrMonoLayerLeavesEverything) {
  enum Case { kEditLock, kLockedLayer, kMono };
  for (Case c : {kEditLock, kLockedLayer, kMono}) {
    FilterDocument d(300, 200, c == kMono ? neet::layerType1 : neet::layerType32);
    Open(d);
    if (c == kLockedLayer) d.Layer().SetLocked(true);
    // Declared after the document and held by pointer, so the lock is taken in one case only and
    // is released at the end of that round, before the document goes.
    std::unique_ptr<neet::CEventLockScope> lock;
    if (c == kEditLock) lock = std::make_unique<neet::CEventLockScope>();
    FilterCloudExecute(kPatternCloud);
    EXPECT_EQ(d.undo.Count(), 0) << int(c);
    EXPECT_EQ(d.Layer().Image32().AllocatedRect().w, 0);
    // In the other two cases this also shows that the command leaves no lock of its own behind
    // when it gives up.
    EXPECT_EQ(neet::EventLocked(), c == kEditLock);
  }
  EXPECT_FALSE(neet::EventLocked());
}

}  // namespace
