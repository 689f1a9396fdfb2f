// Exported pages as outside programs read them: ImageMagick's identify
// (size, channels, JPEG quality) and pngcheck. Skipped without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/project/manga_project_view.h"
#include "app/project/project_export.h"
#include "engine/document/manga_engine.h"
#include "engine/files/zri_single_file.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The result reads "width height channels quality". Error output is discarded and the exit status
// ignored, so a failed run shows up as a text mismatch in the caller.
std::string Identify(const fs::path& file) {
  std::string out;
  testing_support::RunCommand("identify -format '%w %h %[channels] %Q' '" + file.string() + "' 2>/dev/null", out);
  return out;
}

class ExportInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    // pngcheck counts as present with any exit status up to 2, while a shell reports a missing
    // command as 127.
    ZARNIP_NEED_TOOL(testing_support::CommandSucceeds("identify -version") &&
                         testing_support::CommandSucceeds("pngcheck -h || test $? -le 2"),
                     "identify (imagemagick) and pngcheck");
    neet::CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.Initialize(2000, 3000, neet::layerType1));
    ASSERT_TRUE(neet::SaveZRPProject(&doc, (dir.path() / "p.zrp").wstring(), true, nullptr));
    // The page names its document relative to the project's folder, so book.zrps has to sit beside
    // p.zrp.
    project.SetPath((dir.path() / "book.zrps").wstring());
    ASSERT_TRUE(project.SetPageNum(1));
    project.Page(0)->filename = L"p.zrp";
    options.folder = dir.path().wstring() + L"/";
    options.first = options.last = 1;
  }
  // Each call overwrites the file of the same format, so a check of 0001.png must run before the
  // next PNG export.
  std::string Export(bool grey, bool jpeg) {
    options.grey = grey;
    options.jpeg = jpeg;
    EXPECT_TRUE(neet::ExportProjectWeb(project, options, sink).empty());
    return Identify(dir.path() / (jpeg ? "0001.jpg" : "0001.png"));
  }

  testing_support::TempDir dir;
  neet::CMangaProjectView project;
  neet::TProjectExportOptions options;
  neet::ProjectExportSink sink;
};

TEST_F(ExportInterop, WebPicturesReadAsWritten) {
  // The 2000 x 3000 page is reduced to 512 high: 2000 * 512 / 3000 = 341.3, so 341 wide. The
  // trailing space in the compared 13 characters rules out "graya".
  EXPECT_EQ(Export(true, false).substr(0, 13), "341 512 gray ");
  EXPECT_TRUE(testing_support::CommandSucceeds("pngcheck -q '" + (dir.path() / "0001.png").string() + "'"));
  EXPECT_EQ(Export(false, false).substr(0, 13), "341 512 srgba");
  EXPECT_TRUE(testing_support::CommandSucceeds("pngcheck -q '" + (dir.path() / "0001.png").string() + "'"));
  const std::string jpeg = Export(false, true);
  EXPECT_EQ(jpeg.substr(0, 8), "341 512 ") << jpeg;
  // The last field is the JPEG quality; the space before it keeps a longer number ending in 95
  // from passing.
  EXPECT_EQ(jpeg.substr(jpeg.size() - 3), " 95") << jpeg;
}

TEST_F(ExportInterop, PsdReadsAsOneGreyPicture) {
  // Unlike the web pictures, the PSD keeps the document's full 2000 x 3000 pixels.
  EXPECT_TRUE(neet::ExportProjectPSD(project, options, sink).empty());
  const std::string psd = Identify(dir.path() / "0001.psd");
  EXPECT_EQ(psd.substr(0, 15), "2000 3000 gray ") << psd;
}

}  // namespace
