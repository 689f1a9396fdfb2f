/*
 * Runs the Qt clipboard adapter against the application's real QClipboard, first through its own
 * Publish, Read, Has and AddToOwn, then through the engine's SetClipboard and GetClipImage, which
 * reach it because the fixture installs it. Content set past the adapter stands for another
 * program's copy.
 */
#include "platform/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "engine/edit/clipboard.h"
#include "tests/support/allocation_probe.h"

namespace {

struct QtClipboardTest : ::testing::Test {
  QtClipboardTest() { platform::InstallClipboard(&board); }
  // This body runs before board is destroyed, so the engine is never left with a pointer to a dead
  // clipboard.
  ~QtClipboardTest() override { platform::InstallClipboard(nullptr); }
  platform::QtClipboard board;
};

TEST_F(QtClipboardTest, PublishReadAndOwnership) {
  ASSERT_TRUE(board.Publish({{"text/plain", "hello"}, {"application/x-zarnip-record", "NEET"}}));
  std::string bytes;
  ASSERT_TRUE(board.Read("text/plain", 100, bytes));
  EXPECT_EQ(bytes, "hello");
  // "hello" has 5 bytes, so a limit of 2 makes the read fail rather than return a shortened text.
  EXPECT_FALSE(board.Read("text/plain", 2, bytes)) << "over the size limit";
  EXPECT_TRUE(board.AddToOwn({"image/png", "p"}));
  EXPECT_TRUE(board.Has("image/png"));
  // Another program takes the clipboard: nothing may be added to its content.
  auto* other = new QMimeData;
  // setMimeData takes ownership of this object, so the test must not delete it.
  other->setText("theirs");
  QGuiApplication::clipboard()->setMimeData(other);
  EXPECT_FALSE(board.AddToOwn({"image/png", "p"}));
  EXPECT_FALSE(board.Has("application/x-zarnip-record"));
}

// Memory running out while a large picture is handed to Qt fails the copy
// and keeps what the clipboard held, instead of ending the program.
TEST_F(QtClipboardTest, APictureWithoutMemoryIsRefused) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  ASSERT_TRUE(board.Publish({{"text/plain", "kept"}}));
  // Built before the probe starts, so that the 1 MiB string itself is not refused; only the
  // allocations inside Publish meet the 64 KiB limit.
  const std::vector<platform::ClipboardItem> picture{{"image/png", std::string(size_t(1) << 20, 'p')}};
  bool published = true;
  {
    // The inner scope ends the probe before the checks and the Read below allocate memory.
    testing_support::AllocationProbe probe(size_t(64) << 10);
    published = board.Publish(picture);
  }
  EXPECT_FALSE(published);
  std::string bytes;
  ASSERT_TRUE(board.Read("text/plain", 100, bytes));
  EXPECT_EQ(bytes, "kept");
  EXPECT_FALSE(board.Has("image/png"));
}

TEST_F(QtClipboardTest, PicturesOfEveryDepthRoundTrip) {
  neet::CImageTile32 colour;
  ASSERT_TRUE(colour.Resize(3, 2));
  colour.PixelSet(2, 1, neet::TBpp32{1, 2, 3, 99});
  ASSERT_TRUE(neet::SetClipboard(colour));
  EXPECT_TRUE(neet::IsLocalClippedBitmap());
  EXPECT_TRUE(board.Has("image/png")) << "other programs read the PNG";
  neet::CImage32 back;
  int depth = 0;
  // The caller passes a target only for the depth it expects and null for the others; depth then
  // tells which kind was found.
  ASSERT_TRUE(neet::GetClipImage(&back, nullptr, nullptr, &depth));
  EXPECT_EQ(depth, 32);
  EXPECT_EQ(back.PixelGet(2, 1).a, 99);

  neet::CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(2, 2));
  grey.PixelSet(1, 1, neet::TBpp8(180));
  ASSERT_TRUE(neet::SetClipboard(grey));
  neet::CImage8 back8;
  ASSERT_TRUE(neet::GetClipImage(nullptr, &back8, nullptr, &depth));
  EXPECT_EQ(depth, 8);
  EXPECT_EQ(back8.PixelGet(1, 1), 180);

  neet::CImageTile1 mono;
  ASSERT_TRUE(mono.Resize(10, 1));
  // Pixel 9 lies beyond the first eight, so a row cut off after 8 pixels would fail here.
  mono.PixelSet(9, 0, neet::TBpp1(1));
  ASSERT_TRUE(neet::SetClipboard(mono));
  neet::CImage1 back1;
  ASSERT_TRUE(neet::GetClipImage(nullptr, nullptr, &back1, &depth));
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(back1.PixelGet(9, 0) & 1, 1);
}

}  // namespace
