// The window-free decisions of saving: names, sizes and limits.
#include "app/shell/export_rules.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ExportRules, DayTimeFilenamePadsEveryPartButTheYear) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so month 11 is printed as 12 and month 0 as
  // 01.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 10;
  t.tm_hour = 9;
  t.tm_min = 10;
  t.tm_sec = 7;
  EXPECT_EQ(export_rules::DayTimeFilename(t), L"20261210-0910-07");
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_hour = 23;
  t.tm_min = 0;
  t.tm_sec = 59;
  EXPECT_EQ(export_rules::DayTimeFilename(t), L"20260101-2300-59");
}

TEST(ExportRules, ThumbnailFitsTheSideAndNeverVanishes) {
  struct Case {
    int cw, ch, limit, w, h;
  };
  // The longer side is scaled down to the limit: 1000x500 at 256 gives 256x128, while 100x50
  // already fits and is not enlarged. A side that would round to 0 becomes 1, as with 1x32760.
  // Limits of 0 and below give 1x1, and a limit of 100000 is cut to 2048.
  const Case cases[] = {
      {1000, 500, 256, 256, 128}, {100, 50, 256, 100, 50},   {1, 32760, 256, 1, 256},
      {32760, 1, 256, 256, 1},    {500, 500, 0, 1, 1},       {500, 500, -5, 1, 1},
      {5000, 2500, 100000, 2048, 1024}, {0, 0, 256, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cw << "x" << c.ch << " limit " << c.limit);
    int w = 0, h = 0;
    export_rules::ThumbnailSize(c.cw, c.ch, c.limit, w, h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

TEST(ExportRules, FolderNamesThatLeaveTheFolderFallBack) {
  // Dot names, the empty name and any name with a slash give the fallback; a space inside a name
  // is allowed.
  for (const wchar_t* bad : {L"..", L".", L"", L"../x", L"a/b", L"/abs"})
    EXPECT_EQ(export_rules::SafeFolderName(bad, L"_backup_"), L"_backup_") << bad;
  EXPECT_EQ(export_rules::SafeFolderName(L"_old versions", L"_backup_"), L"_old versions");
}

TEST(ExportRules, FlatImageSizeIsComputedWithoutOverflow) {
  // The product is 4292870400 bytes, too large for a 32-bit int, so the first factor is widened
  // before multiplying.
  EXPECT_EQ(export_rules::FlatImageBytes(32760, 32760), uint64_t(32760) * 32760 * 4);
  EXPECT_EQ(export_rules::FlatImageMegabytes(32760, 32760), uint64_t(32760) * 32760 * 4 / 1048576);
  EXPECT_TRUE(export_rules::FitsMemory(100, 1000));
  EXPECT_FALSE(export_rules::FitsMemory(export_rules::FlatImageBytes(32760, 32760), uint64_t(2) << 30));
  // Unknown memory still allows ordinary pictures.
  EXPECT_TRUE(export_rules::FitsMemory(export_rules::FlatImageBytes(4000, 4000), 0));
  // With 0 for unknown memory a size limit still applies: 64000000 bytes pass above, but the
  // largest page is refused.
  EXPECT_FALSE(export_rules::FitsMemory(export_rules::FlatImageBytes(32760, 32760), 0));
  EXPECT_GT(export_rules::AvailableMemory(), 0u);
}

TEST(ExportRules, QualityAndDialogDecisions) {
  EXPECT_EQ(export_rules::ClampJpegQuality(0), 5);
  EXPECT_EQ(export_rules::ClampJpegQuality(80), 80);
  EXPECT_EQ(export_rules::ClampJpegQuality(1000), 95);
  // Either argument alone is enough to need the dialog: a true flag or a number other than 0.
  EXPECT_FALSE(export_rules::ExportDialogNeeded(false, 0));
  EXPECT_TRUE(export_rules::ExportDialogNeeded(true, 0));
  EXPECT_TRUE(export_rules::ExportDialogNeeded(false, 80));
  for (const wchar_t* ext : {L".jpg", L".jpeg", L".png", L".tif", L".tiff", L".bmp", L".zrp", L".zri", L".psd"})
    EXPECT_TRUE(export_rules::IsSavableExt(ext)) << ext;
  // The match is exact, so capitals fail and .zribin does not pass for starting with .zri.
  for (const wchar_t* ext : {L".gif", L".PNG", L"", L".zribin", L".rvl"})
    EXPECT_FALSE(export_rules::IsSavableExt(ext)) << ext;
}

}  // namespace
