/*
 * Adds picture files to an open document through AddImage and checks what changed: the layer
 * count, the active layer's type, the undo history, the edited mark and the messages shown. The
 * fixture opens one document per test, and loops within a test keep adding to it, so counts are
 * compared with values read just before each call. Hand-picked suite files pin down depth,
 * placement, refusals and drops onto the window. The last test makes its files with ImageMagick,
 * has the same tool decode them to raw RGBA, and compares that with the layer pixel by pixel.
 */
#include "app/shell/mdi_child.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/undo_types.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/png_decoder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMdiArea>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/brushlayer/form_layer.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "tests/shell/big_png_fixture.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/language_scope.h"
#include "tests/support/outside_tool.h"
#include "tests/support/rgba_difference.h"
#include "tests/support/unread_tiff.h"

namespace {

namespace fs = std::filesystem;

// Both suites are only read from. Files the tests make or alter go under tmp_ instead.
const fs::path kPng = fs::path(ZARNIP_TESTDATA) / "pngsuite";
const fs::path kBmp = fs::path(ZARNIP_TESTDATA) / "bmpsuite";

class AddImageTest : public MainWindowFixture {
 protected:
  // The base fixture is built first, so form is ready to create the document here. The 200 × 150
  // size matters later: one interop picture is made larger than it on purpose.
  AddImageTest() { child = form.CreateDocument(200, 150, 600, neet::layerType32, false, neet::Bpp32(0), -1); }
  // Reads the step that the next undo would take back. With an empty history it gives an empty
  // string, so a comparison fails cleanly instead of following a null pointer.
  std::string LastUndoName() const {
    const neet::TUndoData* data = child->Undo()->NextUndo();
    return data ? data->name : std::string();
  }

  TMDIChild* child = nullptr;
};

// The expected type follows what the file holds, not its format: 4-bit grey widens to an 8-bit
// layer, while grey with alpha needs a 32-bit one.
TEST_F(AddImageTest, EachDepthBecomesALayerOfItsOwnWithOneUndoStep) {
  struct Case {
    fs::path path;
    neet::TLayerType type;
    const char* undoName;
  };
  const Case cases[] = {
      {kBmp / "g/pal1.bmp", neet::layerType1, "Add 1bpp Image"},
      {kPng / "basn0g04.png", neet::layerType8, "Add 8bpp Image"},
      {kBmp / "g/pal8gs.bmp", neet::layerType8, "Add 8bpp Image"},
      {kBmp / "g/rgb24.bmp", neet::layerType32, "Add 32bpp Image"},
      {kPng / "basn4a08.png", neet::layerType32, "Add 32bpp Image"},
      {kBmp / "g/rgb16.bmp", neet::layerType32, "Add 32bpp Image"},  // through the general loader
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const int layers = child->Core()->LayerNum();
    const int undo = child->Undo()->Count();
    // Cleared in every round, otherwise the mark left by the previous case would satisfy the check
    // below.
    child->Core()->SetEdited(false);
    child->AddImage(c.path.wstring().c_str());
    // Closing asks to save the new layer.
    EXPECT_TRUE(child->Core()->Edited());
    EXPECT_EQ(child->Core()->LayerNum(), layers + 1);
    // Relies on the added layer becoming the active one. The interop test finds its layer the same
    // way.
    EXPECT_EQ(child->Core()->ActiveLayer()->Type(), c.type);
    EXPECT_EQ(child->Undo()->Count(), undo + 1);
    EXPECT_EQ(LastUndoName(), c.undoName);
  }
  // Messages pile up over the whole loop, so this one check covers all the cases.
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(AddImageTest, VectorLayerTakesAnImageObject) {
  int index = 0;
  ASSERT_NE(child->Core()->AddLayerVector(&index, false), nullptr);
  // AddImage goes by the active layer, so the vector layer has to be active before the call.
  child->Core()->SetActive(index);
  // Counted after the vector layer was added, so an unchanged count means the picture went inside
  // that layer and got none of its own.
  const int layers = child->Core()->LayerNum();
  child->Core()->SetEdited(false);
  child->AddImage((kPng / "basn2c08.png").wstring().c_str());
  EXPECT_TRUE(child->Core()->Edited());
  EXPECT_EQ(child->Core()->LayerNum(), layers);
  EXPECT_EQ(child->Core()->ActiveLayer()->Vectors().count(), 1);
  EXPECT_EQ(LastUndoName(), "Add 32bpp Image");
}

// A locked vector layer takes no picture object from a file, as it takes
// no pasted one: the user is told, and the layer and history stay.
TEST_F(AddImageTest, ALockedVectorLayerTakesNoPicture) {
  neet::CMangaEngine& engine = *child->Engine();
  int index = 0;
  neet::CMangaLayer* layer = engine.AddLayerVector(&index, false);
  ASSERT_NE(layer, nullptr);
  engine.SetActive(index);
  layer->SetLocked(true);
  const int steps = child->Undo()->Count();
  child->AddImage((kPng / "basn2c08.png").wstring().c_str());
  EXPECT_EQ(layer->Vectors().count(), 0);
  EXPECT_EQ(child->Undo()->Count(), steps);
  // Comparing the whole list also proves that the refusal is reported once and nothing else is
  // said.
  EXPECT_EQ(services.messages, std::vector<std::wstring>{L"Cannot edit because the layer is locked"});
}

// A file's picture came from no place on the canvas: it goes to the canvas
// corner, as in any other document, not where this document's last copy
// lay.
TEST_F(AddImageTest, APictureFromAFileGoesToTheCornerNotToTheLastCopy) {
  neet::CMangaEngine& engine = *child->Engine();
  // One opaque pixel inside the area selected next, x 100 to 139 and y 50 to 79, so that the copy
  // has something to take.
  engine.ActiveLayer()->Image32().PixelSet(120, 60, neet::TBpp32{1, 2, 3, 255});
  for (int y = 50; y < 80; ++y)
    for (int x = 100; x < 140; ++x) engine.ActiveSelect()->Mask().PixelSet(x, y, neet::TBpp8(255));
  // Leaves a last copy that lay well away from the corner. If AddImage reused that place, the
  // position checks below would not give 0.
  form.MenuItem("EditCopyItem")->trigger();
  int vectorIndex = 0;
  ASSERT_NE(engine.AddLayerVector(&vectorIndex, false), nullptr);
  // The vector layer first: the colour layer's paste goes in above layer 0.
  for (const bool vector : {true, false}) {
    SCOPED_TRACE(vector ? "vector layer" : "colour layer");
    engine.SetActive(vector ? vectorIndex : 0);
    child->AddImage((kPng / "basn2c08.png").wstring().c_str());
    const neet::CMangaLayer& layer = *engine.ActiveLayer();
    if (vector) {
      ASSERT_EQ(layer.Vectors().count(), 1);
      EXPECT_EQ(layer.Vectors()[0]->rect.x, 0);
      EXPECT_EQ(layer.Vectors()[0]->rect.y, 0);
    } else {
      // This rectangle is in the layer's own coordinates. Adding the layer's offset turns it into
      // canvas coordinates, so the checks hold however the position is split between the two.
      const neet::NRECT drawn = layer.Image32().AllocatedRectDetail();
      EXPECT_EQ(drawn.x + layer.OffsetX(), 0);
      EXPECT_EQ(drawn.y + layer.OffsetY(), 0);
      // The source picture is 32 pixels wide, so the full width shows that nothing was cut off at
      // the left edge.
      EXPECT_EQ(drawn.w, 32);
    }
  }
}

TEST_F(AddImageTest, UnreadableFilesChangeNothing) {
  const fs::path big = fs::path(tmp_.path().toStdString()) / "big.png";
  // 30000 × 30000 RGBA would take 3.6 GB as a plain picture.
  test_fixture::WriteBigPngHeader(big, 30000, 30000, 3600000);
  {
    // Shows that the later refusal is not due to a malformed header. The block ends the decoder's
    // life before AddImage opens the same file.
    neet::CPngDecoder header;  // the header itself is acceptable
    ASSERT_TRUE(header.OpenFile(big.wstring()));
  }
  const fs::path psd = fs::path(tmp_.path().toStdString()) / "x.psd";
  // Only the four signature bytes, with no header after them. The temporary stream closes at the
  // end of the statement, so the bytes are on disk before the file is read.
  std::ofstream(psd) << "8BPS";
  const std::vector<fs::path> files = {kPng / "xs1n0g01.png", kPng / "xcrn0g04.png", kBmp / "b/badbitcount.bmp",
                                       big, psd, fs::path(tmp_.path().toStdString()) / "missing.png"};
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.string());
    const int layers = child->Core()->LayerNum();
    const int undo = child->Undo()->Count();
    // Compared with its earlier value, not with false: a failed read must leave the mark as it
    // was, whichever way it stood.
    const bool edited = child->Core()->Edited();
    services.messages.clear();
    child->AddImage(p.wstring().c_str());
    EXPECT_EQ(child->Core()->LayerNum(), layers);
    EXPECT_EQ(child->Undo()->Count(), undo);
    EXPECT_EQ(child->Core()->Edited(), edited);
    // The user is told which file added nothing.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], L"Failed to read the file\n\n" + p.wstring());
  }
  // A TIFF of a kind not read is named as such.
  const fs::path lzw = fs::path(tmp_.path().toStdString()) / "lzw.tif";
  ASSERT_TRUE(testing_support::WriteCompressedTiff(lzw.wstring()));
  const int layersBefore = child->Core()->LayerNum();
  services.messages.clear();
  child->AddImage(lzw.wstring().c_str());
  ASSERT_EQ(services.messages.size(), 1u);
  // rfind with position 0 matches only at the start, so this is a prefix test and the message may
  // go on after it.
  EXPECT_EQ(services.messages[0].rfind(L"This kind of TIFF file is not supported", 0), 0u) << services.messages[0];
  EXPECT_EQ(child->Core()->LayerNum(), layersBefore);
  // OpenImage reports the depth it read.
  neet::CImage32 colour;
  neet::CImage8 grey;
  neet::CImage1 mono;
  // Starts at a value that is no depth, so the 0 expected after the failed call proves that
  // OpenImage wrote it.
  int depth = -1;
  EXPECT_FALSE(child->OpenImage(big.wstring().c_str(), colour, grey, mono, &depth));
  EXPECT_EQ(depth, 0);
  // The same three images are passed again after the failure. A 1-bit file must land in mono,
  // which the width check confirms.
  EXPECT_TRUE(child->OpenImage((kBmp / "g/pal1.bmp").wstring().c_str(), colour, grey, mono, &depth));
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(mono.Width(), 127);
}

}  // namespace

namespace {

TEST_F(AddImageTest, FilesDroppedOnTheDocumentBecomeLayersInOrder) {
  TFormLayer layerWindow(&form);
  // The global points at a local window, so it must be reset before this test returns. That is
  // done right after the drop, ahead of the checks.
  FormLayer = &layerWindow;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdWString((kPng / "basn0g04.png").wstring())),
                QUrl::fromLocalFile(QString::fromStdWString((kBmp / "g/rgb24.bmp").wstring()))});
  const int layers = child->Core()->LayerNum();
  const int undo = child->Undo()->Count();
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers at once, so the layers exist when the drop call returns. The events only
  // point to the mime data, which has to outlive both calls.
  QCoreApplication::sendEvent(child, &enter);
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(child, &drop);
  FormLayer = nullptr;
  EXPECT_EQ(child->Core()->LayerNum(), layers + 2);
  EXPECT_EQ(child->Undo()->Count(), undo + 2);
  // The second file is the 32-bit one. Had the order been reversed, the 8-bit grey layer would be
  // active here.
  EXPECT_EQ(child->Core()->ActiveLayer()->Type(), neet::layerType32);
  EXPECT_EQ(LastUndoName(), "Add 32bpp Image");
}

}  // namespace

// Pictures of every kind a user brings from other programs, made by
// ImageMagick: each added picture becomes a layer of the expected depth
// whose pixels look as ImageMagick shows the file (a grey layer holds ink,
// 255 minus the grey; a 1-bit layer holds black), at the canvas origin,
// with one undo step; a file cut short or empty adds nothing and says so.
namespace {

class AddImageInterop : public AddImageTest {};

// The arguments go through the shell, so callers must quote file names and escape parentheses.
// Error output is dropped, and a nonzero exit status gives false.
bool MakePicture(const std::string& arguments) {
  return std::system(("convert " + arguments + " 2>/dev/null").c_str()) == 0;
}

// Rewrites an uncompressed BMP with its rows stored top-down (a negative
// height), as some programs write them.
bool StoreRowsTopDown(const std::string& file) {
  std::vector<uint8_t> bytes = testing_support::ReadFileBytes(file);
  // The furthest header byte read below is number 28, the low byte of the bit count, so 30 bytes
  // are enough for every field.
  if (bytes.size() < 30) return false;
  const auto u32 = [&](size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
  };
  // Standard BMP header positions, stored little-endian: pixel data offset, width, height and bit
  // count. The height must still be positive, that is, the rows stored bottom-up.
  const size_t offset = u32(10), w = u32(18), h = u32(22), bits = bytes[28];
  // Rows are padded to a multiple of four bytes. 13 pixels at 24 bits are 312 bits: (312 + 31) /
  // 32 gives 10 words, so 40 bytes for 39 bytes of colour.
  const size_t stride = (w * bits + 31) / 32 * 4;
  if (offset + stride * h > bytes.size()) return false;
  // Starts as a full copy so that header and palette carry over. Rows are then read from the
  // untouched original, so none is overwritten before it is used.
  std::vector<uint8_t> flipped(bytes.begin(), bytes.end());
  for (size_t y = 0; y < h; ++y)
    std::copy_n(bytes.begin() + long(offset + y * stride), stride, flipped.begin() + long(offset + (h - 1 - y) * stride));
  // The picture itself stays the same: the rows change places and the sign tells readers so. A
  // height of 7 becomes 0xFFFFFFF9, written low byte first as F9 FF FF FF.
  const uint32_t negative = uint32_t(-int32_t(h));
  for (int k = 0; k < 4; ++k) flipped[22 + k] = uint8_t(negative >> (8 * k));
  return testing_support::WriteFileBytes(file, flipped);
}

// "" when the layer shows the RGBA bytes from its canvas origin, else the
// first difference.
std::string LayerDifference(neet::CMangaLayer& layer, const std::vector<uint8_t>& rgba, int w, int h,
                            int tolerance) {
  const auto shown = [&layer](int x, int y) {
    // Takes canvas coordinates and shifts them into the layer's own, so a layer placed away from
    // the origin shows up as a difference.
    const int lx = x - layer.OffsetX(), ly = y - layer.OffsetY();
    if (layer.Type() == neet::layerType32) return layer.Image32().PixelGet(lx, ly);
    // A set pixel is black. This is worked out for grey layers too, where the next line replaces
    // it: ink 55 shows as grey 200.
    uint8_t v = layer.Image1().PixelGet(lx, ly).v ? 0 : 255;
    if (layer.Type() == neet::layerType8) v = uint8_t(255 - layer.Image8().PixelGet(lx, ly).v);
    return neet::TBpp32{v, v, v, 255};
  };
  return testing_support::RgbaDifference(shown, rgba, w, h, tolerance);
}

TEST_F(AddImageInterop, PicturesOfEveryKindLookAsImageMagickShowsThem) {
  ZARNIP_NEED_TOOL(testing_support::HaveImageMagick(), "ImageMagick (imagemagick)");
  // An odd size, colours in both directions and a varying alpha; the
  // large one overhangs the 200 × 150 canvas.
  const auto colourOf = [](const std::string& size) {
    // Multiplies a top-to-bottom colour gradient by a left-to-right grey one. For 13x7 the second
    // starts as 7x13 and is turned to 13x7; for 260x170 it turns to 260x7, and the "!" stretches
    // it to the exact size.
    return "-size " + size + " gradient:red-blue \\( -size 7x" + size.substr(0, size.find('x')) +
           " gradient:white-black -rotate 90 -resize " + size + "! \\) -compose Multiply -composite";
  };
  const std::string colour = colourOf("13x7");
  // Alpha grows with the column, i/w: 0 at the left edge and 12/13, about 235 of 255, at the
  // right.
  const std::string alpha = colour + " -alpha set -channel A -fx 'i/w' +channel";
  const std::string grey = "-size 13x7 gradient:white-black -colorspace Gray";
  const std::string bilevel = grey + " -threshold 50% -type Bilevel";
  struct Case {
    const char* name;
    // Options for convert without the output file, which the loop appends in quotes.
    std::string make;
    neet::TLayerType type;
    int tolerance;  // 16-bit and JPEG samples round either way
    const char* view = "";  // how the layer shows the file, as convert's options
  };
  // The same grey content may land in different layers: bilevel gives a 1-bit layer from BMP and
  // TIFF but an 8-bit one from PNG. Seven grey rows fit a 16-colour palette, so the 8-bit grey
  // BMPs use 40 rows to need more.
  const Case cases[] = {
      {"grey1.png", bilevel, neet::layerType8, 0},
      {"grey2.png", grey + " -depth 2", neet::layerType8, 0},
      {"grey4.png", grey + " -depth 4", neet::layerType8, 0},
      {"grey8.png", grey + " -depth 8", neet::layerType8, 0},
      {"grey16.png", grey + " -depth 16", neet::layerType8, 1},
      {"grey-interlaced.png", grey + " -depth 8 -interlace PNG", neet::layerType8, 0},
      {"grey-alpha.png", grey + " -alpha set -channel A -fx 'i/w' +channel -depth 8", neet::layerType32, 0},
      {"rgb8.png", colour + " -depth 8 -define png:color-type=2", neet::layerType32, 0},
      {"rgb16.png", colour + " -depth 16 -define png:color-type=2", neet::layerType32, 1},
      {"rgba8.png", alpha + " -depth 8", neet::layerType32, 0},
      {"rgba16-interlaced.png", alpha + " -depth 16 -interlace PNG", neet::layerType32, 1},
      {"palette.png", colour + " -colors 16 -define png:color-type=3", neet::layerType32, 0},
      {"palette-trns.png", alpha + " -channel A -threshold 50% +channel -colors 16 -define png:color-type=3",
       neet::layerType32, 0},
      {"large.png", colourOf("260x170") + " -depth 8", neet::layerType32, 0},
      {"mono.bmp", bilevel, neet::layerType1, 0},
      {"palette4.bmp", colour + " -colors 16 -type Palette -compress None", neet::layerType32, 0},
      {"grey4.bmp", grey + " -type Palette -compress None", neet::layerType32, 0},
      {"grey8.bmp", "-size 13x40 gradient:white-black -colorspace Gray -type Palette -compress None",
       neet::layerType8, 0},
      {"palette8.bmp", colour + " -colors 200 -type Palette -compress None", neet::layerType32, 0},
      {"rle8.bmp", colour + " -colors 200 -type Palette -compress RLE -define bmp:format=bmp3", neet::layerType32, 0},
      {"rgb24.bmp", colour + " -type TrueColor -define bmp:format=bmp3", neet::layerType32, 0},
      // BMP colours are read opaque, as the system's bitmap loader gives them.
      {"topdown-mono.bmp", bilevel + " -define bmp:format=bmp3", neet::layerType1, 0},
      {"topdown-grey8.bmp", "-size 13x40 gradient:white-black -colorspace Gray -type Palette -compress None "
       "-define bmp:format=bmp3", neet::layerType8, 0},
      {"topdown-rgb24.bmp", colour + " -type TrueColor -define bmp:format=bmp3", neet::layerType32, 0},
      {"rgba32.bmp", alpha + " -type TrueColorAlpha", neet::layerType32, 0, "-alpha off"},
      {"mono.tif", bilevel + " -depth 1 -compress None", neet::layerType1, 0},
      {"grey.tif", grey + " -depth 8 -compress None", neet::layerType8, 0},
      {"rgb.tif", colour + " -type TrueColor -depth 8 -compress None", neet::layerType32, 0},
      {"pages.tif", "\\( " + colour + " \\) \\( " + grey + " \\) -type TrueColor -depth 8 -compress None",
       neet::layerType32, 0},
      {"grey.jpg", grey + " -quality 95", neet::layerType32, 2},
      {"cmyk.jpg", colour + " -colorspace CMYK -quality 95", neet::layerType32, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (tmp_.path() + "/" + c.name).toStdString();
    ASSERT_TRUE(MakePicture(c.make + " '" + file + "'"));
    // The name prefix triggers the rewrite, so it is part of the case. It happens before the
    // reference is made, so ImageMagick decodes the rewritten file as well.
    if (std::string(c.name).rfind("topdown-", 0) == 0) { ASSERT_TRUE(StoreRowsTopDown(file)); }
    const std::string raw = (tmp_.path() + "/shown.rgba").toStdString();
    // "[0]" takes the first page only, which is what the layer must show for the two-page TIFF.
    // The raw file is overwritten in each round.
    ASSERT_TRUE(MakePicture("'" + file + "[0]' " + c.view + " -depth 8 rgba:'" + raw + "'"));
    std::string size;
    ASSERT_TRUE(testing_support::RunCommand("identify -format '%w %h' '" + file + "[0]'", size));
    // The output looks like "13 7". The second number is parsed from the space onwards, which stoi
    // skips.
    const int w = std::stoi(size), h = std::stoi(size.substr(size.find(' ')));
    const int layers = child->Core()->LayerNum();
    const int undo = child->Undo()->Count();
    child->AddImage(QString::fromStdString(file).toStdWString().c_str());
    EXPECT_TRUE(services.messages.empty());
    // Stops the test here, because without a new layer the active one would belong to an earlier
    // case.
    ASSERT_EQ(child->Core()->LayerNum(), layers + 1);
    EXPECT_EQ(child->Undo()->Count(), undo + 1);
    neet::CMangaLayer& layer = *child->Core()->ActiveLayer();
    EXPECT_EQ(layer.Type(), c.type);
    // Compares the file's full size, not the canvas, so the parts of the 260 × 170 picture beyond
    // the canvas edge must be kept too.
    EXPECT_EQ(LayerDifference(layer, testing_support::ReadFileBytes(raw), w, h, c.tolerance), "");
    services.messages.clear();
  }

  // Cut short anywhere, or empty: nothing is added and the user is told.
  for (const char* name : {"rgba8.png", "grey8.bmp", "mono.bmp", "rgb24.bmp", "grey.tif", "cmyk.jpg"}) {
    // Reuses files left by the loop above, so each name here must also be one of its cases.
    const std::vector<uint8_t> whole = testing_support::ReadFileBytes((tmp_.path() + "/" + name).toStdString());
    // Ten bytes end a BMP inside its 14-byte file header and a PNG just past its 8-byte signature.
    // Half the length leaves the start of the file intact and loses its end.
    for (const size_t length : {size_t{0}, size_t{10}, whole.size() / 2}) {
      SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(length));
      // The prefix goes in front, so the cut file keeps the extension of the whole one.
      const std::string cut = (tmp_.path() + "/cut-" + name).toStdString();
      ASSERT_TRUE(testing_support::WriteFileBytes(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + length)));
      const int layers = child->Core()->LayerNum();
      const int undo = child->Undo()->Count();
      services.messages.clear();
      child->AddImage(QString::fromStdString(cut).toStdWString().c_str());
      EXPECT_EQ(child->Core()->LayerNum(), layers);
      EXPECT_EQ(child->Undo()->Count(), undo);
      EXPECT_EQ(services.messages.size(), 1u);
    }
  }
}

}  // namespace
