// The automatic backup: pass steps, timing, change detection and failures.
#include "engine/files/zri_auto_save.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/chunk_container.h"
#include "engine/document/manga_engine.h"
#include "tests/files/zri_test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_support::FakeClock;
using testing_support::TempDir;
using testing_zri::W;

// Lets a test move the undo position by hand, without making real edits.
struct FakeUndo : IUndoPosition {
  int32_t position = 0;
  int32_t UndoPosition() const override { return position; }
};

class AutoSave : public ::testing::Test {
 protected:
  // Layer 0 is 32-bit, layer 1 vector and layer 2 8-bit. The edited flag and undo position 1 make
  // the first pass due at once.
  void SetUp() override {
    ASSERT_TRUE(doc.Initialize(64, 64));
    int at = -1;
    ASSERT_NE(doc.AddLayer32(&at, false), nullptr);
    ASSERT_NE(doc.AddLayerVector(&at, false), nullptr);
    ASSERT_NE(doc.AddLayer8(&at, false), nullptr);
    doc.LayerAt(0)->Image32().PixelSet(1, 1, TBpp32{1, 2, 3, 4});
    doc.SetEdited(true);
    undo.position = 1;
  }
  // Collects the code of each call: 0 starts a pass, 1 is a layer's step, 2 ends the pass and 3
  // means nothing was done. Three layers thus take five calls.
  std::vector<int> Run(int calls) {
    std::vector<int> results;
    for (int i = 0; i < calls; ++i) results.push_back(backup.Process(&doc, &undo, W(path), L"", false));
    return results;
  }
  // Declared before backup, so the clock is in place when backup is constructed and outlives it.
  FakeClock clock{100000};
  CMangaEngine doc{nullptr, nullptr};
  FakeUndo undo;
  CMangaAutoSave backup;
  TempDir dir;
  std::string path = dir.file("backup.bin");
};

TEST_F(AutoSave, OnePassPacksEveryLayerButVectorOnes) {
  EXPECT_TRUE(backup.NeedProcess(&doc, &undo));
  // The vector layer takes a step like the others, although no chunk is stored for it.
  EXPECT_EQ(Run(6), (std::vector<int>{0, 1, 1, 1, 2, 3}));
  EXPECT_FALSE(backup.NeedProcess(&doc, &undo));
  CPackerDecode chunks;
  ASSERT_TRUE(chunks.Open(W(path)));
  TPackerHeader h{};
  std::unique_ptr<uint8_t[]> payload;
  EXPECT_TRUE(chunks.Get("layer0img", h, payload));
  EXPECT_FALSE(chunks.Get("layer1img", h, payload));  // the vector layer
  EXPECT_TRUE(chunks.Get("layer2img", h, payload));
}

TEST_F(AutoSave, WaitsForTheIntervalAndTheEditedFlag) {
  Run(5);
  undo.position = 2;
  // One tick short of the interval of 5000.
  clock.Advance(4999);
  EXPECT_FALSE(backup.NeedProcess(&doc, &undo));
  EXPECT_EQ(Run(1), (std::vector<int>{3}));
  clock.Advance(1);
  // The interval has now passed, so the edited flag alone holds the pass back.
  doc.SetEdited(false);
  EXPECT_FALSE(backup.NeedProcess(&doc, &undo));
  EXPECT_EQ(Run(1), (std::vector<int>{3}));
  doc.SetEdited(true);
  EXPECT_TRUE(backup.NeedProcess(&doc, &undo));
  // Ticks wrap: the interval counts by unsigned difference.
  Run(5);
  // The last pass ran at 105000. The unsigned difference is 4294862280, well past the interval;
  // read as signed it would be -105016 and never due.
  clock.Set(0xFFFFFFF0u);
  undo.position = 3;
  EXPECT_TRUE(backup.NeedProcess(&doc, &undo));
}

TEST_F(AutoSave, ChangeDuringAPassStartsItOver) {
  EXPECT_EQ(Run(2), (std::vector<int>{0, 1}));
  undo.position = 2;
  // The clock has not moved: a restart does not wait for the interval, and the layer already
  // packed is packed again.
  EXPECT_EQ(Run(5), (std::vector<int>{0, 1, 1, 1, 2}));
}

TEST_F(AutoSave, AnEditThatBringsTheUndoPositionBackIsStillAChange) {
  Run(5);
  clock.Advance(6000);
  // The undo position stays at 1, so the layer's edit is the only sign of change.
  doc.LayerAt(2)->Edit();  // 128 edits later, or an undo and a new edit
  EXPECT_TRUE(backup.NeedProcess(&doc, &undo));
  EXPECT_EQ(Run(1), (std::vector<int>{0}));
}

TEST_F(AutoSave, FailedPassKeepsTheLastGoodBackupAndIsNotRecorded) {
  Run(5);
  const auto good = testing_support::ReadFileBytes(path);
  ASSERT_FALSE(good.empty());
  // A running pass leaves the last good backup whole.
  clock.Advance(6000);
  undo.position = 2;
  EXPECT_EQ(Run(2), (std::vector<int>{0, 1}));
  EXPECT_EQ(testing_support::ReadFileBytes(path), good);
  // A pass that cannot create its file is dropped and tried again later.
  undo.position = 3;
  // The new position restarts the pass, and the folder "missing" does not exist, so the start
  // itself fails with 3.
  EXPECT_EQ(backup.Process(&doc, &undo, W(dir.file("missing/backup.bin")), L"", false), 3);
  // A failed start also begins a new wait, so it is not retried on each call.
  EXPECT_FALSE(backup.NeedProcess(&doc, &undo));
  clock.Advance(5000);
  EXPECT_TRUE(backup.NeedProcess(&doc, &undo));
  // A pass whose file cannot be put in place at the end is not recorded.
  const std::string later = dir.file("later.bin");
  std::vector<int> results;
  for (int i = 0; i < 4; ++i) results.push_back(backup.Process(&doc, &undo, W(later), L"", false));
  // Placed between the last layer's step and the end, so just the final move into place can fail.
  // That call still returns 2; the failure shows in NeedProcess below.
  std::filesystem::create_directory(later);
  results.push_back(backup.Process(&doc, &undo, W(later), L"", false));
  EXPECT_EQ(results, (std::vector<int>{0, 1, 1, 1, 2}));
  clock.Advance(5000);
  EXPECT_TRUE(backup.NeedProcess(&doc, &undo));
}

TEST_F(AutoSave, EmptyDocumentFinishesAtOnce) {
  // Initialising again drops the fixture's layers, so the end follows the start with no layer step
  // between.
  ASSERT_TRUE(doc.Initialize(8, 8));
  doc.SetEdited(true);
  EXPECT_EQ(Run(3), (std::vector<int>{0, 2, 3}));
}

}  // namespace
}  // namespace neet
