// Writing a project's pages with the program's own writers, read back with
// its own readers: which files appear, their size, depth and kind, the trim
// box, the page number's place, and pages that cannot be written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/project/manga_page.h"
#include "app/project/manga_project_view.h"
#include "app/project/page_numbers.h"
#include "app/project/project_export.h"
#include "engine/base/units.h"
#include "engine/document/manga_engine.h"
#include "engine/document/text/font_list.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/psd_read.h"
#include "engine/files/psd_write.h"
#include "engine/files/zri_single_file.h"
#include "engine/image/png_decode.h"
#include "engine/image/png_decoder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace neet {
namespace project_export_write_test {

namespace fs = std::filesystem;

using testing_support::W;

const CFontList& Fonts() {
  static const CFontList fonts = [] {
    CFontList list;
    list.ListUpFonts(true);
    return list;
  }();
  return fonts;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The header fields of a PSD file: channels, height, width, depth, mode.
struct PsdHead {
  int channels, height, width, depth, mode;
};
PsdHead ReadPsdHead(const fs::path& path) {
  const std::string b = ReadBytes(path);
  auto u16 = [&](size_t at) { return (uint8_t(b[at]) << 8) | uint8_t(b[at + 1]); };
  auto u32 = [&](size_t at) { return (u16(at) << 16) | u16(at + 2); };
  if (b.size() < 26 || b.compare(0, 4, "8BPS") != 0) return {-1, -1, -1, -1, -1};
  return {u16(12), u32(14), u32(18), u16(22), u16(24)};
}

// The quantisation tables (DQT segments) of a JPEG stream.
std::string QuantTables(const std::string& jpeg) {
  std::string out;
  for (size_t at = 2; at + 4 <= jpeg.size() && uint8_t(jpeg[at]) == 0xFF;) {
    const int marker = uint8_t(jpeg[at + 1]);
    const size_t length = (size_t(uint8_t(jpeg[at + 2])) << 8) | uint8_t(jpeg[at + 3]);
    if (marker == 0xDB) out += jpeg.substr(at, length + 2);
    if (marker == 0xDA) break;
    at += length + 2;
  }
  return out;
}

struct Png {
  int width = 0, height = 0, colourType = -1;
};
Png ReadPngHead(const fs::path& path) {
  CPngDecoder decoder;
  if (!decoder.OpenFile(path.wstring())) return {};
  return {decoder.Width(), decoder.Height(), decoder.ColorType()};
}

// Writes a one-layer page document of the size into the folder.
void MakePage(const fs::path& folder, const std::string& name, int w, int h, int dpi = 150) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(w, h, layerType1));
  doc.SetDpi(dpi);
  ASSERT_TRUE(SaveZRPProject(&doc, (folder / name).wstring(), true, nullptr));
}

std::set<std::string> Files(const fs::path& folder, const std::string& ext) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ext) out.insert(e.path().filename().string());
  return out;
}

// Five pages from 1: page 2 holds the spread of pages 2 and 3 (page 3 has
// no document of its own), page 4 is blank; the project's page setup is
// 400 × 500 pixels.
class ProjectWrite : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::create_directory(out));
    project.SetPath((dir.path() / "book.zpj").wstring());
    ASSERT_TRUE(project.SetPageNum(5));
    project.SetPageBegin(1);
    project.width = 400;
    project.height = 500;
    project.dpi = 150;
    for (int i : {0, 4}) MakePage(dir.path(), "p" + std::to_string(i) + ".zrp", 300, 200);
    MakePage(dir.path(), "p1.zrp", 600, 200);
    for (int i : {0, 1, 4}) project.Page(i)->filename = W("p" + std::to_string(i) + ".zrp");
    project.Page(1)->spread = true;
    project.UpdateSpreadPage();
    options.folder = out.wstring() + L"/";
    options.first = 1;
    options.last = 5;
  }

  testing_support::TempDir dir;
  fs::path out = dir.path() / "out";
  CMangaProjectView project;
  TProjectExportOptions options;
  ProjectExportSink sink;
};

TEST_F(ProjectWrite, PsdFilesOfTheFilteredPagesWithTheirSizeDepthAndOneLayer) {
  EXPECT_TRUE(ExportProjectPSD(project, options, sink).empty());
  EXPECT_EQ(Files(out, ".psd"), (std::set<std::string>{"0001.psd", "0002.psd", "0005.psd"}));

  const PsdHead grey = ReadPsdHead(out / "0002.psd");
  EXPECT_EQ(grey.width, 600);  // the spread document
  EXPECT_EQ(grey.height, 200);
  EXPECT_EQ(grey.depth, 8);
  EXPECT_EQ(grey.mode, 1);  // greyscale
  EXPECT_EQ(grey.channels, 1);
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD((out / "0001.psd").wstring(), &back, false, false, nullptr));
  EXPECT_EQ(back.LayerNum(), 1);
  EXPECT_EQ(back.Width(), 300);
  EXPECT_EQ(back.Dpi(), 150);

  // Blank pages too, in colour: the blank page is the project's page setup.
  options.exportEmpty = true;
  options.grey = false;
  EXPECT_TRUE(ExportProjectPSD(project, options, sink).empty());
  EXPECT_EQ(Files(out, ".psd").size(), 4u);
  const PsdHead blank = ReadPsdHead(out / "0004.psd");
  EXPECT_EQ(blank.width, 400);
  EXPECT_EQ(blank.height, 500);
  EXPECT_EQ(blank.mode, 3);  // RGB
}

TEST_F(ProjectWrite, PagesThatCannotBeReadOrWrittenAreNamedAndTheRestStillGo) {
  // Page 1's document is gone, page 5 names a file of another kind.
  fs::remove(dir.path() / "p0.zrp");
  project.Page(4)->filename = L"p4.png";
  EXPECT_EQ(ExportProjectPSD(project, options, sink), (std::vector<int64_t>{1, 5}));
  EXPECT_EQ(Files(out, ".psd"), (std::set<std::string>{"0002.psd"}));
  EXPECT_EQ(PageNumberList({1, 5}), L"0001, 0005");

  // A folder that cannot take files: every page is named, for every writer.
  std::ofstream(dir.path() / "plain").put('x');
  options.folder = (dir.path() / "plain").wstring() + L"/";
  EXPECT_EQ(ExportProjectPSD(project, options, sink), (std::vector<int64_t>{1, 2, 5}));
  for (bool jpeg : {false, true}) {
    options.jpeg = jpeg;
    EXPECT_EQ(ExportProjectWeb(project, options, sink), (std::vector<int64_t>{1, 2, 5})) << jpeg;
  }
}

// The overwrite question names no file: a picture the user write-protected
// keeps its bytes, as a save keeps it, and is named to the user; the other
// pages are still written.
TEST_F(ProjectWrite, WriteProtectedPicturesAreKeptAndNamed) {
  struct Case {
    const char* protectedName;
    bool web, jpeg;
    std::set<std::string> written;
  } cases[] = {
      {"0002.psd", false, false, {"0001.psd", "0005.psd"}},
      {"0001.png", true, false, {"0002.png", "0005.png"}},
      {"0005.jpg", true, true, {"0001.jpg", "0002.jpg"}},
  };
  for (const Case& c : cases) {
    const fs::path folder = out / fs::path(c.protectedName).stem().concat(c.jpeg ? "j" : c.web ? "w" : "p");
    ASSERT_TRUE(fs::create_directory(folder));
    const fs::path kept = folder / c.protectedName;
    std::ofstream(kept) << "mine";
    fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    options.folder = folder.wstring() + L"/";
    options.jpeg = c.jpeg;
    std::vector<std::wstring> protectedFiles;
    const std::vector<int64_t> failed = c.web ? ExportProjectWeb(project, options, sink, &protectedFiles)
                                              : ExportProjectPSD(project, options, sink, &protectedFiles);
    EXPECT_TRUE(failed.empty()) << c.protectedName;
    EXPECT_EQ(protectedFiles, (std::vector<std::wstring>{kept.wstring()})) << c.protectedName;
    EXPECT_EQ(ReadBytes(kept), "mine") << c.protectedName;
    std::set<std::string> written = Files(folder, fs::path(c.protectedName).extension().string());
    written.erase(c.protectedName);
    EXPECT_EQ(written, c.written) << c.protectedName;
  }
}

TEST_F(ProjectWrite, WebPicturesAreFittedIntoTheBoxInTheirFormat) {
  MakePage(dir.path(), "p0.zrp", 2000, 3000);
  MakePage(dir.path(), "p2.zrp", 1, 5000);
  project.Page(1)->spread = false;
  project.Page(2)->filename = L"p2.zrp";
  options.first = options.last = 1;
  EXPECT_TRUE(ExportProjectWeb(project, options, sink).empty());
  Png png = ReadPngHead(out / "0001.png");
  EXPECT_EQ(png.width, 341);
  EXPECT_EQ(png.height, 512);
  EXPECT_EQ(png.colourType, 0);  // grey

  options.grey = false;
  EXPECT_TRUE(ExportProjectWeb(project, options, sink).empty());
  EXPECT_EQ(ReadPngHead(out / "0001.png").colourType, 6);  // RGBA

  // JPEG at quality 95: its tables are those of the encoder at 95.
  options.jpeg = true;
  EXPECT_TRUE(ExportProjectWeb(project, options, sink).empty());
  CImage32 picture;
  ASSERT_TRUE(LoadJpeg(&picture, (out / "0001.jpg").wstring()));
  EXPECT_EQ(picture.Width(), 341);
  EXPECT_EQ(picture.Height(), 512);
  unsigned char* data = nullptr;
  int size = 0;
  ASSERT_TRUE(SaveJpegStream(&picture, 95, &data, &size));
  const std::string reference(reinterpret_cast<char*>(data), size_t(size));
  std::free(data);
  EXPECT_EQ(QuantTables(ReadBytes(out / "0001.jpg")), QuantTables(reference));

  // A needle of a page keeps one pixel of width.
  options.jpeg = false;
  options.first = options.last = 3;
  EXPECT_TRUE(ExportProjectWeb(project, options, sink).empty());
  png = ReadPngHead(out / "0003.png");
  EXPECT_EQ(png.width, 1);
  EXPECT_EQ(png.height, 512);
}

TEST_F(ProjectWrite, TrimBoxLargerThanThePageKeepsAnEmptyMargin) {
  // A 22 × 31 cm trim box at 150 dpi is 1299 × 1830 pixels; the page is
  // 300 × 200.
  CMangaPage& page = *project.Page(0);
  page.hasTemplate = true;
  InitComicTemplatePro(&page.comicTemplate);
  options.first = options.last = 1;
  options.cut = true;
  options.grey = false;
  // The box is asked for at its own size (fitting may lose a row).
  options.maxWidth = int(Cm2Pixel(22, 150));
  options.maxHeight = int(Cm2Pixel(31, 150));
  EXPECT_TRUE(ExportProjectWeb(project, options, sink).empty());
  CPngDecoder decoder;
  ASSERT_TRUE(decoder.OpenFile((out / "0001.png").wstring()));
  CImage32 image;
  ASSERT_TRUE(DecodePng32(&decoder, &image, nullptr));
  ASSERT_NEAR(image.Width(), int(Cm2Pixel(22, 150)), 1);
  ASSERT_NEAR(image.Height(), int(Cm2Pixel(31, 150)), 1);
  EXPECT_EQ(image.PixelGet(0, 0).a, 0);  // margin: nothing
  EXPECT_EQ(image.PixelGet(image.Width() / 2, image.Height() / 2).a, 255);  // the page's white
  const int left = image.Width() / 2 - 150;
  EXPECT_EQ(image.PixelGet(left - 2, image.Height() / 2).a, 0);
  EXPECT_EQ(image.PixelGet(left + 2, image.Height() / 2).a, 255);

  // A JPEG cannot leave the margin empty: it is white like the page, not
  // black.
  options.jpeg = true;
  EXPECT_TRUE(ExportProjectWeb(project, options, sink).empty());
  CImage32 jpeg;
  ASSERT_TRUE(LoadJpeg(&jpeg, (out / "0001.jpg").wstring()));
  ASSERT_EQ(jpeg.Width(), image.Width());
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{left - 8, jpeg.Height() / 2},
                             std::pair{jpeg.Width() - 1, jpeg.Height() - 1}}) {
    const TBpp32 c = jpeg.PixelGet(x, y);
    EXPECT_GE(std::min({c.r, c.g, c.b}), 250) << x << "," << y;
  }
}

TEST_F(ProjectWrite, ThePageNumberLandsWhereThePageNumberRuleSaysInThePicture) {
  if (Fonts().FontNum() == 0) GTEST_SKIP() << "no fonts installed";
  struct FontSink : ProjectExportSink {
    CFontList* Fonts() override { return const_cast<CFontList*>(&project_export_write_test::Fonts()); }
  } fonts;
  MakePage(dir.path(), "p0.zrp", 2000, 2600);
  CMangaPage& page = *project.Page(0);
  page.hasTemplate = true;
  InitComicTemplatePro(&page.comicTemplate);
  project.SetNombre(true);
  options.first = options.last = 1;
  options.nombre = true;
  options.maxWidth = 2000;
  options.maxHeight = 2600;
  EXPECT_TRUE(ExportProjectWeb(project, options, fonts).empty());

  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(2000, 2600, layerType1));
  doc.SetDpi(150);
  CImage32 number;
  int x = 0, y = 0;
  ASSERT_TRUE(GetNombreImage(project, page, doc, Fonts(), &number, &x, &y, 0));
  // The ink of the number image, moved to its place about the centre.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (int j = 0; j < number.Height(); ++j)
    for (int i = 0; i < number.Width(); ++i)
      if (number.PixelGet(i, j).a != 0) {
        x0 = std::min(x0, i), y0 = std::min(y0, j), x1 = std::max(x1, i), y1 = std::max(y1, j);
      }
  ASSERT_GE(x1, 0);

  CPngDecoder decoder;
  ASSERT_TRUE(decoder.OpenFile((out / "0001.png").wstring()));
  CImage8 ink;
  ASSERT_TRUE(DecodePng8(&decoder, &ink, nullptr));
  int px0 = 1 << 30, py0 = 1 << 30, px1 = -1, py1 = -1;
  for (int j = 0; j < ink.Height(); ++j)
    for (int i = 0; i < ink.Width(); ++i)
      if (ink.PixelGet(i, j) != 0) {
        px0 = std::min(px0, i), py0 = std::min(py0, j), px1 = std::max(px1, i), py1 = std::max(py1, j);
      }
  EXPECT_EQ(px0, 1000 + x + x0);
  EXPECT_EQ(py0, 1300 + y + y0);
  EXPECT_EQ(px1, 1000 + x + x1);
  EXPECT_EQ(py1, 1300 + y + y1);

  // Numbers not asked for: a blank picture.
  options.nombre = false;
  EXPECT_TRUE(ExportProjectWeb(project, options, fonts).empty());
  CPngDecoder again;
  ASSERT_TRUE(again.OpenFile((out / "0001.png").wstring()));
  ASSERT_TRUE(DecodePng8(&again, &ink, nullptr));
  EXPECT_EQ(ink.PixelGet(1000 + x + (x0 + x1) / 2, 1300 + y + (y0 + y1) / 2), 0);
}

TEST_F(ProjectWrite, PrintingSendsEveryPageFlatAndStopsAtAFailedJob) {
  struct PrintSink : ProjectExportSink {
    bool Print(CMangaEngine& page) override {
      widths.push_back(page.Width());
      layerTypes.push_back(page.LayerNum() == 1 ? int(page.LayerAt(0)->Type()) : -1);
      dpis.push_back(page.Dpi());
      return int(widths.size()) != failAt;
    }
    std::vector<int> widths, layerTypes, dpis;
    int failAt = -1;
  } printer;
  options.first = options.last = 2;  // no range for printing
  EXPECT_TRUE(ExportProjectPrint(project, options, printer).empty());
  EXPECT_EQ(printer.widths, (std::vector<int>{300, 600, 300}));
  EXPECT_EQ(printer.layerTypes, (std::vector<int>{int(layerType8), int(layerType8), int(layerType8)}));
  EXPECT_EQ(printer.dpis, (std::vector<int>{150, 150, 150}));

  printer.widths.clear();
  printer.failAt = 2;
  EXPECT_EQ(ExportProjectPrint(project, options, printer), (std::vector<int64_t>{2, 5}));
  EXPECT_EQ(printer.widths.size(), 2u);
}

// The progress window as the loops see it: Cancel is pressed once the
// folder holds cancelAfter pictures, or while the picture named
// cancelDuring is being written. It stays pressed, as the window's does.
struct CancelButton {
  fs::path folder;
  std::string ext;
  size_t cancelAfter = SIZE_MAX;
  std::wstring cancelDuring;
  std::wstring writing;
  bool pressed = false;
};
CancelButton cancelButton;

bool ReportToCancelButton(CProgressCallbackInfo) {
  CancelButton& b = cancelButton;
  if (Files(b.folder, b.ext).size() >= b.cancelAfter) b.pressed = true;
  if (!b.writing.empty() && b.writing == b.cancelDuring) b.pressed = true;
  return !b.pressed;
}

// Writers that report half way through their rows, as the program's own
// do, and stop there, leaving no file, when that answers false.
class CancellableSink : public ProjectExportSink {
 public:
  ProgressCallback Progress() override { return &ReportToCancelButton; }
  bool WritePSD(const std::wstring& path, CMangaEngine& document, const CSavePSDInfo& info, CImage32& thumbnail,
                ProgressCallback progress) override {
    return HalfWay(path, progress) && ProjectExportSink::WritePSD(path, document, info, thumbnail, progress);
  }
  bool WritePng8(const std::wstring& path, CImageTile8& image, ProgressCallback progress) override {
    return HalfWay(path, progress) && ProjectExportSink::WritePng8(path, image, progress);
  }

 private:
  static bool HalfWay(const std::wstring& path, ProgressCallback progress) {
    cancelButton.writing = fs::path(path).filename().wstring();
    CProgressCallbackInfo half;
    half.percent = 50;
    const bool goOn = progress(half);
    cancelButton.writing.clear();
    return goOn;
  }
};

// Cancel stops a run of hundreds of pages: the pages written before stay,
// the page being written leaves no file, the cancel itself names no page,
// and a page that failed before it is still named.
TEST_F(ProjectWrite, CancelStopsTheRunAndKeepsThePagesWritten) {
  options.exportEmpty = true;  // pages 1, 2, 4 and 5
  struct Case {
    const char* name;
    size_t cancelAfter;
    const wchar_t* cancelDuring;
    bool firstPageGone;
    std::set<std::string> files;
    std::vector<int64_t> failed;
  } cases[] = {
      {"at once", 0, L"", false, {}, {}},
      {"after two pages", 2, L"", false, {"0001", "0002"}, {}},
      {"during the third page's write", SIZE_MAX, L"0004", false, {"0001", "0002"}, {}},
      {"after a page that failed", 1, L"", true, {"0002"}, {1}},
  };
  for (bool web : {false, true}) {
    const std::string ext = web ? ".png" : ".psd";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + ext);
      fs::remove_all(out);
      ASSERT_TRUE(fs::create_directory(out));
      if (c.firstPageGone)
        fs::remove(dir.path() / "p0.zrp");
      else
        MakePage(dir.path(), "p0.zrp", 300, 200);
      cancelButton = CancelButton{out, ext, c.cancelAfter, c.cancelDuring + W(ext), L"", false};
      CancellableSink cancellable;
      const std::vector<int64_t> failed = web ? ExportProjectWeb(project, options, cancellable)
                                              : ExportProjectPSD(project, options, cancellable);
      EXPECT_EQ(failed, c.failed);
      std::set<std::string> expected;
      for (const std::string& name : c.files) expected.insert(name + ext);
      EXPECT_EQ(Files(out, ext), expected);
      // Nothing half written is left under another name either.
      EXPECT_EQ(size_t(std::distance(fs::directory_iterator(out), fs::directory_iterator())), expected.size());
    }
  }
}

TEST(ProjectExportCore, FirstPageWithADocument) {
  CMangaProjectView project;
  ASSERT_TRUE(project.SetPageNum(3));
  EXPECT_EQ(FirstExistPage(project), 0);
  project.Page(2)->filename = L"c.zrp";
  EXPECT_EQ(FirstExistPage(project), 2);
}

}  // namespace
}  // namespace neet
