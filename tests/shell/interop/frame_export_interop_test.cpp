// Exported frames as ImageMagick reads them: one RGBA picture of the
// canvas size per frame. Skipped without ImageMagick.
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "tests/document/flatten_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "app/shell/frame_export.h"
#include "tests/shell/recording_services.h"
#include "tests/support/outside_tool.h"

namespace {

TEST(FrameExportInterop, EveryFrameIsAnRgbaPictureOfTheCanvas) {
  ZARNIP_NEED_TOOL(testing_support::CommandSucceeds("identify -version"), "ImageMagick identify");
  RecordingServices services;
  QTemporaryDir dir;
  neet::CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(150, 90, neet::layerType32));
  // A grey layer, a layer in a folder, and an opaque background: every
  // frame still goes out as RGBA.
  neet::testing_flatten::Append(doc, neet::layerType8, 11)->Image8().PixelSet(3, 3, neet::TBpp8(200));
  neet::testing_flatten::Append(doc, neet::layerType1, 12, 13)->Image1().PixelSet(140, 80, neet::TBpp1(1));
  neet::testing_flatten::Append(doc, neet::layerTypeFolder, 13);
  doc.SetCheckerBG(false);
  const std::wstring folder = (dir.path() + "/").toStdWString();
  ASSERT_TRUE(ExportFrames(doc, folder));
  EXPECT_TRUE(services.messages.empty());
  for (const char* name : {"000.png", "001.png", "002.png"}) {
    std::string out;
    ASSERT_TRUE(testing_support::RunCommand(
        "identify -format '%w %h %[channels]' '" + dir.path().toStdString() + "/" + name + "'", out))
        << name;
    EXPECT_EQ(out, "150 90 srgba") << name;
  }
}

}  // namespace
