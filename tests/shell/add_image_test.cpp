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
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/brushlayer/form_layer.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "tests/shell/big_png_fixture.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/support/language_scope.h"
#include "tests/support/unread_tiff.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPng = fs::path(ZARNIP_TESTDATA) / "pngsuite";
const fs::path kBmp = fs::path(ZARNIP_TESTDATA) / "bmpsuite";

class AddImageTest : public MainWindowFixture {
 protected:
  AddImageTest() { child = form.CreateDocument(200, 150, 600, neet::layerType32, false, neet::Bpp32(0), -1); }
  std::string LastUndoName() const {
    const neet::TUndoData* data = child->Undo()->NextUndo();
    return data ? data->name : std::string();
  }

  TMDIChild* child = nullptr;
};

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
    child->Core()->SetEdited(false);
    child->AddImage(c.path.wstring().c_str());
    // Closing asks to save the new layer.
    EXPECT_TRUE(child->Core()->Edited());
    EXPECT_EQ(child->Core()->LayerNum(), layers + 1);
    EXPECT_EQ(child->Core()->ActiveLayer()->Type(), c.type);
    EXPECT_EQ(child->Undo()->Count(), undo + 1);
    EXPECT_EQ(LastUndoName(), c.undoName);
  }
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(AddImageTest, VectorLayerTakesAnImageObject) {
  int index = 0;
  ASSERT_NE(child->Core()->AddLayerVector(&index, false), nullptr);
  child->Core()->SetActive(index);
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
  EXPECT_EQ(services.messages, std::vector<std::wstring>{L"Cannot edit because the layer is locked"});
}

// A file's picture came from no place on the canvas: it goes to the canvas
// corner, as in any other document, not where this document's last copy
// lay.
TEST_F(AddImageTest, APictureFromAFileGoesToTheCornerNotToTheLastCopy) {
  neet::CMangaEngine& engine = *child->Engine();
  engine.ActiveLayer()->Image32().PixelSet(120, 60, neet::TBpp32{1, 2, 3, 255});
  for (int y = 50; y < 80; ++y)
    for (int x = 100; x < 140; ++x) engine.ActiveSelect()->Mask().PixelSet(x, y, neet::TBpp8(255));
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
      const neet::NRECT drawn = layer.Image32().AllocatedRectDetail();
      EXPECT_EQ(drawn.x + layer.OffsetX(), 0);
      EXPECT_EQ(drawn.y + layer.OffsetY(), 0);
      EXPECT_EQ(drawn.w, 32);
    }
  }
}

TEST_F(AddImageTest, UnreadableFilesChangeNothing) {
  const fs::path big = fs::path(tmp_.path().toStdString()) / "big.png";
  // 30000 × 30000 RGBA would take 3.6 GB as a plain picture.
  test_fixture::WriteBigPngHeader(big, 30000, 30000, 3600000);
  {
    neet::CPngDecoder header;  // the header itself is acceptable
    ASSERT_TRUE(header.OpenFile(big.wstring()));
  }
  const fs::path psd = fs::path(tmp_.path().toStdString()) / "x.psd";
  std::ofstream(psd) << "8BPS";
  const std::vector<fs::path> files = {kPng / "xs1n0g01.png", kPng / "xcrn0g04.png", kBmp / "b/badbitcount.bmp",
                                       big, psd, fs::path(tmp_.path().toStdString()) / "missing.png"};
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.string());
    const int layers = child->Core()->LayerNum();
    const int undo = child->Undo()->Count();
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
  EXPECT_EQ(services.messages[0].rfind(L"This kind of TIFF file is not supported", 0), 0u) << services.messages[0];
  EXPECT_EQ(child->Core()->LayerNum(), layersBefore);
  // OpenImage reports the depth it read.
  neet::CImage32 colour;
  neet::CImage8 grey;
  neet::CImage1 mono;
  int depth = -1;
  EXPECT_FALSE(child->OpenImage(big.wstring().c_str(), colour, grey, mono, &depth));
  EXPECT_EQ(depth, 0);
  EXPECT_TRUE(child->OpenImage((kBmp / "g/pal1.bmp").wstring().c_str(), colour, grey, mono, &depth));
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(mono.Width(), 127);
}

}  // namespace

namespace {

TEST_F(AddImageTest, FilesDroppedOnTheDocumentBecomeLayersInOrder) {
  TFormLayer layerWindow(&form);
  FormLayer = &layerWindow;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdWString((kPng / "basn0g04.png").wstring())),
                QUrl::fromLocalFile(QString::fromStdWString((kBmp / "g/rgb24.bmp").wstring()))});
  const int layers = child->Core()->LayerNum();
  const int undo = child->Undo()->Count();
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(child, &enter);
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(child, &drop);
  FormLayer = nullptr;
  EXPECT_EQ(child->Core()->LayerNum(), layers + 2);
  EXPECT_EQ(child->Undo()->Count(), undo + 2);
  EXPECT_EQ(child->Core()->ActiveLayer()->Type(), neet::layerType32);
  EXPECT_EQ(LastUndoName(), "Add 32bpp Image");
}

}  // namespace
