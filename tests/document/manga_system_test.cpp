/*
 * Checks the shared settings object: its zoom ladder, its defaults, the limits its setters put on
 * input, the copy position it holds for a document and the background colour it takes from the
 * window system. A setter is called and the value read back; documents are built on the system so
 * that the copy position can belong to one of them. The installed window services outlive a
 * CMangaSystem, so the test that installs a stub removes it again. A last test covers the limits
 * of a document made without a system.
 */
#include "engine/document/manga_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/document/manga_document_base.h"
#include "platform/os/window_services.h"

namespace neet {
namespace {

TEST(MangaSystem, ZoomLadder) {
  CMangaSystem system;
  const std::vector<double>& z = system.ZoomLadder();
  ASSERT_EQ(z.size(), 25u);
  EXPECT_EQ(z[0], 0.015625);
  EXPECT_EQ(z[1], 0.02078125);
  EXPECT_EQ(z[11], 0.665);  // 0.665, not two thirds
  EXPECT_EQ(z[12], 1.0);
  EXPECT_EQ(z[13], 1.5);
  EXPECT_EQ(z[23], 48.0);
  EXPECT_EQ(z[24], 64.0);
  for (size_t i = 1; i < z.size(); ++i) EXPECT_LT(z[i - 1], z[i]) << i;

  // z is still the reference taken above, so switching ladders must refill the same vector. 1.0
  // moves from index 12 to 36 and 64.0 from 24 to 72, room for two more steps per old gap, such as
  // 1.1 and 1.25 after 1.0.
  system.SetZoomConstant2();
  ASSERT_EQ(z.size(), 73u);
  EXPECT_EQ(z[36], 1.0);
  EXPECT_DOUBLE_EQ(z[37], 1.1);
  EXPECT_DOUBLE_EQ(z[38], 1.25);
  EXPECT_EQ(z[72], 64.0);
  system.SetZoomConstant();
  EXPECT_EQ(z.size(), 25u);
}

TEST(MangaSystem, Defaults) {
  CMangaSystem system;
  EXPECT_EQ(system.CopyDpi(), 600);
  EXPECT_EQ(system.LayerThumb(), 36);
  EXPECT_EQ(system.quickMaskColor, Bpp32(0xffff0000));
  EXPECT_EQ(system.selectColor, Bpp32(0xff0000ff));
  EXPECT_EQ(system.selectDisplay, 1u);
  EXPECT_EQ(system.gridZoom, 8);
  EXPECT_EQ(system.viewRotDeg, 30);
  EXPECT_EQ(system.frameMarginY, 6);
  EXPECT_EQ(system.grid.unit, 1);
  EXPECT_EQ(system.grid.pixelX, 100);
  EXPECT_EQ(system.Dither().Type(), ditherHalftone);
  EXPECT_EQ(system.Dither().ScreenLines(), 60);
}

TEST(MangaSystem, CopyResolution) {
  CMangaSystem system;
  // Pairs of value set and value read back: zero and negative resolutions fall back to 600.
  const int cases[][2] = {{350, 350}, {0, 600}, {-72, 600}, {72, 72}};
  for (const auto& c : cases) {
    system.SetCopyDpi(c[0]);
    EXPECT_EQ(system.CopyDpi(), c[1]) << c[0];
  }
}

TEST(MangaSystem, CopyPositionBelongsToItsDocumentOnly) {
  CMangaSystem system;
  auto source = std::make_unique<CMangaDocumentBase>(&system);
  CMangaDocumentBase other(&system);
  system.SetCopyPos(120, 45, source.get());
  int x = -1, y = -1;
  system.GetCopyPos(x, y, source.get());
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 45);
  system.GetCopyPos(x, y, &other);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  system.GetCopyPos(x, y, nullptr);
  EXPECT_EQ(x, 0);
  // A document opened after the source closed is another document, even
  // where it is allocated in the freed memory.
  const uint64_t closed = source->Serial();
  source.reset();
  auto next = std::make_unique<CMangaDocumentBase>(&system);
  EXPECT_NE(next->Serial(), closed);
  system.GetCopyPos(x, y, next.get());
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(MangaSystem, BackgroundColourComesFromTheWindowSystem) {
  CMangaSystem system;
  EXPECT_EQ(system.BGColor(), Bpp32(0xfff0f0f0));

  struct Dark : platform::WindowServices {
    void ProcessMessages() override {}
    int BeginWaitCursor() override { return 0; }
    void EndWaitCursor(int) override {}
    platform::MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring&, const std::wstring&,
                                           platform::MessageIcon, platform::MessageButtons) override {
      return platform::MessageResult::None;
    }
    std::wstring ClipboardText() override { return {}; }
    void SetClipboardText(const std::wstring&) override {}
    uint32_t WindowBackgroundColor() override { return 0x00203040; }
  } dark;
  // The stub is a local object, so it is uninstalled before the test ends, and the colour is
  // fetched in between. Its alpha byte is 0, which BGColor has to replace with 0xff.
  platform::InstallWindowServices(&dark);
  const TBpp32 c = system.BGColor();
  platform::InstallWindowServices(nullptr);
  EXPECT_EQ(c, Bpp32(0xff203040));  // always opaque
}

TEST(MangaSystem, GridSpacingsAreClampedAndSetTheUnit) {
  CMangaSystem system;
  // Pixel spacings are held to 5..1000, so 2 becomes 5 and 5000 becomes 1000.
  system.SetGridPixel(2, 5000);
  EXPECT_EQ(system.grid.pixelX, 5);
  EXPECT_EQ(system.grid.pixelY, 1000);
  EXPECT_EQ(system.grid.unit, 0);
  system.SetGridCm(0.01, 2.5);
  EXPECT_EQ(system.grid.cmX, 0.1);
  EXPECT_EQ(system.grid.cmY, 2.5);
  EXPECT_EQ(system.grid.unit, 1);
  // Centimetre spacings are held to 0.1..100. NaN compares false against both limits, so it needs
  // its own answer, 1.0.
  system.SetGridCm(1e9, std::nan(""));
  EXPECT_EQ(system.grid.cmX, 100.0);
  EXPECT_EQ(system.grid.cmY, 1.0);
}

TEST(MangaDocumentBase, ResolutionAndCanvasSize) {
  CMangaDocumentBase document;
  EXPECT_EQ(document.Dpi(), 600);
  EXPECT_EQ(document.Width(), 10);
  // SetDpi returns the resolution in force afterwards, which for a negative request is 600.
  EXPECT_EQ(document.SetDpi(-72), 600);
  EXPECT_EQ(document.SetDpi(350), 350);
  document.SetCanvasSize(0, 50000);
  EXPECT_EQ(document.Width(), 1);
  EXPECT_EQ(document.Height(), 32760);
}

}  // namespace
}  // namespace neet
