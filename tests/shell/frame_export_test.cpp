// Exporting the frames as numbered PNG files: one file per top-level layer
// or folder, the background under opaque documents, no file overwritten,
// and failed writes reported with the first path that failed.
#include "tests/shell/main_window_fixture.h"

#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/image/png_writer.h"
#include "engine/image/tiled_image.h"
#include "platform/os/progress_window.h"
#include "tests/document/flatten_support.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/pressing_progress.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QTimer>

#include "app/shell/frame_export.h"

namespace {

using neet::testing_flatten::Append;

constexpr int kW = 140;
constexpr int kH = 40;

// Layer k's mark: a 4 × 4 block at (8k, 2) in a colour of its own.
void Mark(neet::CMangaLayer& layer, int k) {
  for (int y = 2; y < 6; ++y)
    for (int x = 8 * k; x < 8 * k + 4; ++x)
      layer.Image32().PixelSet(x, y, neet::TBpp32{uint8_t(20 * k), 40, 200, 255});
  layer.OnUpdate();
}

bool FailFrame1(const std::wstring& path, neet::CImageTile32* image, neet::ProgressCallback progress) {
  if (path.ends_with(L"001.png")) return false;
  return neet::SavePng32(path, image, progress);
}

// Half way through its rows, the writer reports as SavePng32 does and, when
// that answers false, stops and leaves no file.
bool WriteReportingHalfWay(const std::wstring& path, neet::CImageTile32* image, neet::ProgressCallback progress) {
  neet::CProgressCallbackInfo half;
  half.percent = 50;
  if (!progress(half)) return false;
  return neet::SavePng32(path, image, nullptr);
}

class FrameExportTest : public MainWindowFixture {
 protected:
  // Three top-level layers (the document's own and two more) and a folder
  // of five layers on top: four frames. Layer k carries mark k.
  neet::CMangaEngine& Frames() {
    TMDIChild* child = form.CreateDocument(kW, kH, 72, neet::layerType32, false, neet::Bpp32(0), -1);
    neet::CMangaEngine& doc = *child->Engine();
    Mark(*doc.LayerAt(0), 0);
    Mark(*Append(doc, neet::layerType32, 101), 1);
    Mark(*Append(doc, neet::layerType32, 102), 2);
    for (int k = 3; k < 8; ++k) Mark(*Append(doc, neet::layerType32, 200 + k, 300), k);
    Append(doc, neet::layerTypeFolder, 300);
    return doc;
  }
  std::wstring Folder() const { return (tmp_.path() + "/").toStdWString(); }
  QImage Png(const char* name) const { return QImage(tmp_.path() + "/" + name); }
  QStringList Files() const { return QDir(tmp_.path()).entryList(QDir::Files, QDir::Name); }
  // Which layers' marks the picture shows.
  static std::string Marks(const QImage& image) {
    std::string out;
    for (int k = 0; k < 8; ++k)
      if (qAlpha(image.pixel(8 * k + 1, 3)) == 255) out += char('0' + k);
    return out;
  }
};

TEST_F(FrameExportTest, FileNamesHaveAtLeastThreeDigits) {
  const std::pair<int, const wchar_t*> cases[] = {
      {0, L"/f/000.png"}, {7, L"/f/007.png"}, {42, L"/f/042.png"}, {100, L"/f/100.png"}, {1234, L"/f/1234.png"}};
  for (const auto& [frame, name] : cases) EXPECT_EQ(FrameFileName(L"/f/", frame), name);
}

TEST_F(FrameExportTest, OneFilePerFrameAndASecondRunWritesNothing) {
  neet::CMangaEngine& doc = Frames();
  ASSERT_TRUE(ExportFrames(doc, Folder()));
  EXPECT_EQ(Files(), QStringList({"000.png", "001.png", "002.png", "003.png"}));
  EXPECT_TRUE(services.messages.empty());
  const char* names[] = {"000.png", "001.png", "002.png", "003.png"};
  const char* marks[] = {"0", "1", "2", "34567"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(names[k]);
    const QImage png = Png(names[k]);
    ASSERT_EQ(png.size(), QSize(kW, kH));
    EXPECT_EQ(Marks(png), marks[k]);
    // The checkerboard background: empty areas stay transparent.
    EXPECT_EQ(qAlpha(png.pixel(kW - 1, kH - 1)), 0);
  }

  // Again into the same folder, with one file gone: the first existing name
  // stops the run before anything is written, the missing file included.
  ASSERT_TRUE(QFile::remove(tmp_.path() + "/003.png"));
  EXPECT_FALSE(ExportFrames(doc, Folder()));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"File is already exists\n\n" + Folder() + L"000.png");
  EXPECT_EQ(Files(), QStringList({"000.png", "001.png", "002.png"}));
}

TEST_F(FrameExportTest, AnOpaqueBackgroundFillsEveryFile) {
  neet::CMangaEngine& doc = Frames();
  doc.SetCheckerBG(false);
  doc.SetBGColor(neet::Bpp32(0xff10e020u));
  // Half-covered pixel of frame 1: blended onto the background.
  doc.LayerAt(1)->Image32().PixelSet(100, 30, neet::Bpp32(0x80ff0000u));
  ASSERT_TRUE(ExportFrames(doc, Folder()));
  for (const char* name : {"000.png", "003.png"}) {
    const QImage png = Png(name);
    // Corners in tiles no layer drew into, and the last tile column.
    EXPECT_EQ(png.pixel(kW - 1, kH - 1), 0xff10e020u) << name;
    EXPECT_EQ(png.pixel(0, kH - 1), 0xff10e020u) << name;
  }
  const QRgb mixed = Png("001.png").pixel(100, 30);
  EXPECT_EQ(qAlpha(mixed), 255);
  EXPECT_NEAR(qRed(mixed), 0x88, 2);
  EXPECT_NEAR(qGreen(mixed), 0x70, 2);
}

// Frames drawn as vector objects, as a text, or kept in a hidden folder
// are written with their drawing, never as blank pictures.
TEST_F(FrameExportTest, VectorTextAndHiddenFolderFramesKeepTheirDrawing) {
  TMDIChild* child = form.CreateDocument(kW, kH, 72, neet::layerType32, false, neet::Bpp32(0), -1);
  neet::CMangaEngine& doc = *child->Engine();
  Mark(*doc.LayerAt(0), 0);
  neet::CMangaLayer* vector = Append(doc, neet::layerTypeVector, 101);
  neet::CMangaVector* frame = doc.AddVector(vector, 0);
  ASSERT_NE(frame, nullptr);
  frame->SetFrameRect(10, 5, 40, 20, 3);
  neet::CMangaLayer* text = Append(doc, neet::layerTypeText, 102);
  Mark(*text, 1);
  text->SetTextOffset(20, 10);
  Mark(*Append(doc, neet::layerType32, 103, 104), 2);
  Append(doc, neet::layerTypeFolder, 104)->SetVisible(false);
  ASSERT_TRUE(ExportFrames(doc, Folder()));
  ASSERT_EQ(Files(), QStringList({"000.png", "001.png", "002.png", "003.png"}));
  // The frame's outline at its left edge.
  EXPECT_GT(qAlpha(Png("001.png").pixel(11, 15)), 200);
  EXPECT_EQ(qAlpha(Png("001.png").pixel(30, 15)), 0);
  // The text's mark, moved by its text offset.
  EXPECT_EQ(qAlpha(Png("002.png").pixel(8 + 1 + 20, 3 + 10)), 255);
  EXPECT_EQ(Marks(Png("003.png")), "2");
}

TEST_F(FrameExportTest, AFailedWriteIsReportedAndTheOthersStillWritten) {
  neet::CMangaEngine& doc = Frames();
  EXPECT_FALSE(ExportFrames(doc, Folder(), FailFrame1));
  EXPECT_EQ(Files(), QStringList({"000.png", "002.png", "003.png"}));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"Failed to save the file\n\n" + Folder() + L"001.png");

  // A folder that is not there: every write fails, the first is named.
  services.messages.clear();
  const std::wstring missing = Folder() + L"gone/";
  EXPECT_FALSE(ExportFrames(doc, missing));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"Failed to save the file\n\n" + missing + L"000.png");
}

// Four frames, a quarter of the run each: Cancel before the first frame,
// at the start of the third, and during the second frame's write. The
// frames written before stay; nothing more is written and no file is left
// half-written; a cancel is no failure to report.
TEST_F(FrameExportTest, CancelStopsTheRunAndKeepsTheFramesWritten) {
  neet::CMangaEngine& doc = Frames();
  struct Case {
    const char* name;
    double cancelAt;
    FrameWriter writer;
    QStringList files;
  } cases[] = {
      {"at once", 0, nullptr, {}},
      {"at the third frame", 50, nullptr, {"000.png", "001.png"}},
      {"during the second frame's write", 30, WriteReportingHalfWay, {"000.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& name : Files()) QFile::remove(tmp_.path() + "/" + name);
    // Cancel is pressed once the run has come to cancelAt percent.
    testing_support::PressingProgress window(
        [&](const platform::ProgressReport& report) { return report.percent >= c.cancelAt; });
    EXPECT_FALSE(ExportFrames(doc, Folder(), c.writer));
    EXPECT_TRUE(window.cancelable);
    EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.files);
    EXPECT_TRUE(services.messages.empty());
  }
}

int framesHandedToWriter = 0;
bool CountFrame(const std::wstring&, neet::CImageTile32*, neet::ProgressCallback) {
  ++framesHandedToWriter;
  return true;
}

// A frame that cannot be flattened for lack of memory is reported, not
// written as a blank picture and counted as done.
TEST_F(FrameExportTest, AFrameThatCannotBeFlattenedIsReportedNotWrittenBlank) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  neet::CMangaEngine& doc = Frames();
  framesHandedToWriter = 0;
  bool done = true;
  {
    // A colour tile takes 64 KiB: no frame can be flattened.
    testing_support::AllocationProbe probe(size_t(32) << 10);
    done = ExportFrames(doc, Folder(), CountFrame);
  }
  EXPECT_FALSE(done);
  EXPECT_EQ(framesHandedToWriter, 0);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"Failed to save the file\n\n" + Folder() + L"000.png");
}

TEST_F(FrameExportTest, TheMenuItemAsksForTheFolder) {
  neet::CMangaEngine& doc = Frames();
  QAction* item = form.MenuItem("FileSerialItem");
  ASSERT_NE(item, nullptr);
  form.FileItemClick();
  EXPECT_FALSE(item->isEnabled());
  doc.Animation().SetOn(true);
  form.FileItemClick();
  EXPECT_TRUE(item->isEnabled());

  // Cancelled: nothing written.
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) static_cast<QDialog*>(dialog)->reject();
  });
  item->trigger();
  EXPECT_TRUE(Files().isEmpty());

  const QString folder = tmp_.path();
  QTimer::singleShot(0, [folder] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialog->setDirectory(folder);
      dialog->selectFile(folder);
      static_cast<QDialog*>(dialog)->accept();
    }
  });
  item->trigger();
  EXPECT_EQ(Files(), QStringList({"000.png", "001.png", "002.png", "003.png"}));
  EXPECT_TRUE(services.messages.empty());
}

}  // namespace
