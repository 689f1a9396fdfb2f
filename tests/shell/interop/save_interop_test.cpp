// Exported pictures as ImageMagick reads them: colour type, depth,
// resolution, size and JPEG quality. Skipped without ImageMagick.
#include "tests/shell/save_fixture.h"

#include <string>

#include "tests/support/outside_tool.h"

namespace {

bool HaveIdentify() { return testing_support::CommandSucceeds("identify -version"); }

// identify's answer for the format string, e.g. "%[type] %w %h".
std::string Identify(const std::string& path, const std::string& format) {
  std::string out;
  testing_support::RunCommand("identify -units PixelsPerInch -format '" + format + "' '" + path + "'", out);
  return out;
}

class SaveInterop : public SaveFixture {
 protected:
  void SetUp() override { ZARNIP_NEED_TOOL(HaveIdentify(), "ImageMagick identify"); }
};

TEST_F(SaveInterop, SingleLayersKeepTheirDepthAndPlace) {
  // An 8-bit layer goes out as grey, without a question.
  TMDIChild* grey = NewDocument(300, 200, neet::layerType8);
  grey->Core()->ActiveLayer()->Image8().PixelSet(5, 5, neet::TBpp8{200});
  ASSERT_TRUE(grey->SaveProject(Temp("grey.png").c_str(), true));
  EXPECT_EQ(Identify(TempUtf8("grey.png"), "%[type] %[png:IHDR.color-type-orig] %w %h"), "Grayscale 0 300 200");
  // Offset by a tile: a canvas-sized picture with the layer at its place.
  grey->Core()->ActiveLayer()->SetOffset(128, 0);
  ASSERT_TRUE(grey->SaveProject(Temp("moved.png").c_str(), true));
  EXPECT_EQ(Identify(TempUtf8("moved.png"), "%w %h"), "300 200");
  EXPECT_EQ(Identify(TempUtf8("moved.png"), "%[fx:int(255*p{133,5}.intensity+0.5)]"),
            Identify(TempUtf8("grey.png"), "%[fx:int(255*p{5,5}.intensity+0.5)]"));
  EXPECT_EQ(exportShown, 0);

  // An opaque colour layer: RGB without asking.
  TMDIChild* opaque = NewDocument(130, 70, neet::layerType32);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 130; ++x) opaque->Core()->ActiveLayer()->Image32().PixelSet(x, y, neet::Bpp32(0xff3070a0u));
  ASSERT_TRUE(opaque->SaveProject(Temp("opaque.png").c_str(), true));
  EXPECT_EQ(exportShown, 0);
  // The colour type as stored (2 RGB, 6 RGBA); identify's own type looks
  // at the few colours and says "Palette".
  EXPECT_EQ(Identify(TempUtf8("opaque.png"), "%[png:IHDR.color-type-orig]"), "2");

  // A missing tile: the question, and RGBA when transparency stays.
  opaque->Core()->ActiveLayer()->Image32().TileFree(1, 0);
  ASSERT_TRUE(opaque->SaveProject(Temp("holes.png").c_str(), true));
  EXPECT_EQ(exportShown, 1);
  EXPECT_TRUE(alphaOffered);
  EXPECT_TRUE(alphaTicked);
  EXPECT_EQ(Identify(TempUtf8("holes.png"), "%[png:IHDR.color-type-orig]"), "6");
}

TEST_F(SaveInterop, BmpAndTiffKeepTheResolution) {
  const std::pair<neet::TLayerType, const char*> layers[] = {
      {neet::layerType1, "1"}, {neet::layerType8, "8"}, {neet::layerType32, "24"}};
  for (const auto& [type, name] : layers) {
    TMDIChild* child = NewDocument(40, 30, type);
    child->Core()->SetDpi(350);
    for (const char* ext : {".bmp", ".tif"}) {
      const std::string file = std::string("dpi") + name + ext;
      SCOPED_TRACE(file);
      ASSERT_TRUE(child->SaveProject(Temp(file).c_str(), true));
      const double dpi = std::stod(Identify(TempUtf8(file), "%[fx:int(resolution.x+0.5)]"));
      EXPECT_NEAR(dpi, 350, 1);
    }
  }
}

TEST_F(SaveInterop, JpegIsWrittenAtTheChosenQuality) {
  form.MainConfig.jpegQuality = 62;
  TMDIChild* child = NewDocument(64, 64, neet::layerType32);
  ASSERT_TRUE(child->SaveProject(Temp("q.jpg").c_str(), true));
  EXPECT_EQ(Identify(TempUtf8("q.jpg"), "%Q"), "62");
}

}  // namespace
