/*
 * Supplies both ends of the document file tests. For round trips, BuildRichDocument fills an empty
 * engine, the test saves it and opens it into a second one, and ExpectSameLayer compares the two
 * layer by layer. For reader tests, Layer, Layers and Doc nest XML text from the inside out, and
 * Files writes that text and a companion of named chunks to a temporary folder, then opens the
 * pair. A layer's bin attribute refers to a chunk by the name given to Files.
 */
#pragma once
// A document holding every layer kind and every stored property, for the
// tests of the layered document files, and a layer-by-layer comparison;
// hand-written files for the readers' tests.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/chunk_container.h"
#include "engine/base/file_access.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/files/zri_reader.h"
#include "tests/files/tile_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace neet::testing_zri {

using testing_support::W;

// 300 × 200 at 350 dpi; bottom to top:
//   0 32-bit, noisy tile, water-colour edge, a placed image and two frames
//   1 8-bit circle tone, member of 3     2 1-bit mask, member of 3
//   3 folder (closed)                    4 vector               5 text
// three rulers and a comic guide; layer 2 active.
inline void BuildRichDocument(CMangaEngine& doc) {
  // A failed ASSERT returns from this helper only; the calling test goes on with a document that
  // is partly built.
  ASSERT_TRUE(doc.Initialize(300, 200));
  doc.SetDpi(350);
  doc.SetCheckerBG(false);
  doc.SetBGColor(TBpp32{30, 20, 10, 255});
  // The same position variable goes through every AddLayer call, and the calls stand in the order
  // of the layers from bottom to top.
  int at = -1;
  CMangaLayer* l32 = doc.AddLayer32(&at, false);
  ASSERT_NE(l32, nullptr);
  testing_tiles::NoiseTile(l32->Image32(), 1, 0, 7);
  l32->SetEffectType(layerEffectWcEdge2);
  l32->SetEffectWcPixel(5);
  l32->SetEffectWcAlpha(99);
  l32->SetMode(layerModeMul);
  l32->SetAlpha(200);
  // A character outside ASCII makes the name comparison cover text encoding too.
  l32->SetName(L"Colour \u8272");
  l32->SetGroup(3);
  l32->SetProtectAlpha(true);
  l32->OnUpdate();
  CImage32 picture;
  ASSERT_TRUE(picture.Resize(130, 3));
  picture.Fill(TBpp32{});  // new pixels are not cleared
  // Only the middle of the three rows is painted. x ends at 129, so the cast to uint8_t loses
  // nothing and each column keeps its own red value.
  for (int x = 0; x < 130; ++x) *picture.PixelAddress(x, 1) = TBpp32{uint8_t(x), 2, 3, 255};
  CMangaLayerOverlayProp placed;
  placed.x = 10.9;
  placed.y = -3.7;
  placed.mulx = 1.5;
  placed.rot = 0.123456789;
  ASSERT_NE(l32->Materials().AddImg(picture, placed, false), nullptr);
  CMangaLayerOverlayProp rect;
  rect.x0 = 5;
  rect.y0 = 6;
  rect.x1 = 50.5;
  rect.y1 = 60;
  rect.fw = 3;
  rect.color = TBpp32{1, 2, 3, 255};
  ASSERT_NE(l32->Materials().AddFrame(rect, true, false), nullptr);
  CMangaLayerOverlayProp poly;
  poly.points = {{1, 2}, {30, 4}, {20, 40}};
  ASSERT_NE(l32->Materials().AddFrame(poly, false, true), nullptr);

  CMangaLayer* l8 = doc.AddLayer8(&at, false);
  ASSERT_NE(l8, nullptr);
  testing_tiles::ByteTile(l8->Image8(), 0, 1, 77);
  l8->SetColor(TBpp32{0, 0, 255, 255});
  l8->SetHalftone(halftoneCircle, 85, true);
  l8->OnUpdate();
  CMangaLayer* l1 = doc.AddLayer1(&at, false);
  ASSERT_NE(l1, nullptr);
  l1->Image1().PixelSet(9, 0, TBpp1{1});
  l1->SetMasking(true);
  l1->SetMaskingType(1);
  l1->SetClipping(true);
  l1->OnUpdate();
  CMangaLayer* folder = doc.AddLayerFolder(&at, false);
  ASSERT_NE(folder, nullptr);
  folder->SetOpenFolder(false);
  folder->SetMode(layerModeThrough);
  // A folder lies above its members, so it is added after them, and only now is there an ID for
  // them to refer to.
  l8->SetParentID(folder->ID());
  l1->SetParentID(folder->ID());
  CMangaLayer* vec = doc.AddLayerVector(&at, false);
  ASSERT_NE(vec, nullptr);
  vec->SetAA(layerAAOff);
  vec->SetVectorCount(12);
  vec->SetVisible(false);
  CMangaLayer* text = doc.AddLayerText(&at, false);
  ASSERT_NE(text, nullptr);
  text->SetTextOffset(4, -2);
  text->Text().aa = false;
  text->Text().color = TBpp32{9, 8, 7, 255};
  text->Text().size = 23;
  text->Text().AddLine(L"ふきだし");
  text->Text().AddLine(L"two");
  // A text layer carries pixels beside its lines of text; ExpectSameLayer compares both.
  testing_tiles::ByteTile(text->Image32(), 0, 0, 200);
  text->SetLocked(true);
  text->SetDraft(true);

  CSnapData para;
  para.name = L"para";
  para.kind = CSnapData::kindParallel;
  para.angle = 0.25;
  CSnapData curve;
  curve.name = L"curve";
  curve.kind = CSnapData::kindCurve;
  curve.ellipse = true;
  curve.curve = {{1.5, 2.5}, {3, 4}};
  CSnapData vanish;
  vanish.name = L"v";
  vanish.kind = CSnapData::kindVanish;
  // Only the first and last points are set, but the count of 4 covers the two between them, which
  // keep their defaults. Four is also the most the reader keeps for one ruler.
  vanish.vanish[0] = {1, 1};
  vanish.vanish[3] = {4, 4};
  vanish.vanishCount = 4;
  // This ruler is left without a name, unlike the other three.
  CSnapData radial;
  radial.kind = CSnapData::kindRadial;
  radial.centerX = 12;
  radial.centerY = -3;
  doc.Snaps() = {para, curve, vanish, radial};
  doc.ComicGuide().present = true;
  doc.ComicGuide().spread = true;
  doc.ComicGuide().outerWidth = 18.2;
  doc.ComicGuide().nuritashi = 0.5;
  doc.SetActive(2);
}

// Compares the properties common to all layers, then those that belong to the type of a. EXPECT
// lets the checks go on after a difference, so one run reports them all, and the trace names the
// layer index. Materials, rulers and the comic guide are not compared here.
inline void ExpectSameLayer(CMangaLayer& a, CMangaLayer& b, int i) {
  SCOPED_TRACE("layer " + std::to_string(i));
  EXPECT_EQ(a.Type(), b.Type());
  EXPECT_EQ(a.ID(), b.ID());
  EXPECT_EQ(a.ParentID(), b.ParentID());
  EXPECT_EQ(a.Name(), b.Name());
  EXPECT_EQ(a.Mode(), b.Mode());
  EXPECT_EQ(a.Alpha(), b.Alpha());
  EXPECT_EQ(a.Visible(), b.Visible());
  EXPECT_EQ(a.Locked(), b.Locked());
  EXPECT_EQ(a.Draft(), b.Draft());
  EXPECT_EQ(a.Clipping(), b.Clipping());
  EXPECT_EQ(a.Masking(), b.Masking());
  EXPECT_EQ(a.MaskingType(), b.MaskingType());
  EXPECT_EQ(a.ProtectAlpha(), b.ProtectAlpha());
  EXPECT_EQ(a.Group(), b.Group());
  EXPECT_EQ(a.OffsetX(), b.OffsetX());
  EXPECT_EQ(a.OffsetY(), b.OffsetY());
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(a.Height(), b.Height());
  switch (a.Type()) {
    case layerType32:
      EXPECT_EQ(a.EffectType(), b.EffectType());
      EXPECT_EQ(a.EffectWcPixel(), b.EffectWcPixel());
      EXPECT_EQ(a.EffectWcAlpha(), b.EffectWcAlpha());
      EXPECT_TRUE(testing_tiles::SameTiles(a.Image32(), b.Image32()));
      break;
    case layerType8:
      EXPECT_EQ(a.Color(), b.Color());
      EXPECT_EQ(a.HalftoneType(), b.HalftoneType());
      EXPECT_EQ(a.HalftoneLine(), b.HalftoneLine());
      EXPECT_TRUE(testing_tiles::SameTiles(a.Image8(), b.Image8()));
      break;
    case layerType1:
      EXPECT_EQ(a.Color(), b.Color());
      EXPECT_TRUE(testing_tiles::SameTiles(a.Image1(), b.Image1()));
      break;
    case layerTypeText:
      EXPECT_EQ(a.TextOffsetX(), b.TextOffsetX());
      EXPECT_EQ(a.TextOffsetY(), b.TextOffsetY());
      EXPECT_EQ(a.Text().aa, b.Text().aa);
      EXPECT_EQ(a.Text().color, b.Text().color);
      EXPECT_EQ(a.Text().size, b.Text().size);
      // The line counts must agree before the loop, which runs to the count of a and reads the
      // same index from b.
      ASSERT_EQ(a.Text().LineNum(), b.Text().LineNum());
      for (int k = 0; k < a.Text().LineNum(); ++k) EXPECT_EQ(a.Text().Line(k), b.Text().Line(k));
      EXPECT_TRUE(testing_tiles::SameTiles(a.Image32(), b.Image32()));
      break;
    case layerTypeVector:
      EXPECT_EQ(a.AA(), b.AA());
      EXPECT_EQ(a.VectorCount(), b.VectorCount());
      break;
    case layerTypeFolder:
      EXPECT_EQ(a.OpenFolder(), b.OpenFolder());
      break;
  }
}

// An XML file and a companion holding the given chunks (mode 1 for names
// starting "zlib", else mode 0).
class Files {
 public:
  explicit Files(const std::string& xml, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks = {}) {
    testing_support::WriteFileBytes(xmlPath, std::vector<uint8_t>(xml.begin(), xml.end()));
    CPackerEncode out;
    EXPECT_TRUE(out.Open(W(binPath)));
    // A one-byte chunk is written first, so the companion holds something even when the test
    // passes no chunks.
    const uint8_t pad = 0;
    EXPECT_TRUE(out.AddData(&pad, 1, "thumb", 1));
    for (const auto& [name, bytes] : chunks)
      EXPECT_TRUE(out.AddData(bytes.data(), int32_t(bytes.size()), name.c_str(), name.starts_with("zlib") ? 1 : 0));
    EXPECT_TRUE(out.Save());
  }
  // Opens the pair with the companion's stated end moved by lengthDelta: −1 makes the file one
  // byte longer than stated, as if it had grown, and 1 makes it one byte too short. overLimit is
  // filled in after failed opens as well, so a test can tell a file with too many items from one
  // that does not read. Nothing in Files changes, so one object can be opened repeatedly.
  bool Open(CMangaEngine& doc, int64_t lengthDelta = 0, bool import = false, bool* overLimit = nullptr) const {
    CZRIOpenInfo info;
    info.import = import;
    const bool ok = OpenZRIProject(&doc, W(xmlPath), W(binPath), 0, int64_t(GetFileSize(W(binPath))) + lengthDelta,
                                   nullptr, &info, nullptr);
    if (overLimit) *overLimit = info.overLimit;
    return ok;
  }
  // dir must stay declared before the two paths, since members are initialised in this order and
  // both paths are made from it.
  testing_support::TempDir dir;
  std::string xmlPath = dir.file("d.zri");
  std::string binPath = dir.file("d.zribin");
};

// The strings go in as they are, without escaping, so a test can also pass values or markup that
// the reader must refuse.
inline std::string Doc(const std::string& rootAttrs, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Zarnip " + rootAttrs + ">" + body + "</Zarnip>";
}
inline std::string Layers(const std::string& layers, const std::string& attrs = "") {
  return "<Layers " + attrs + ">" + layers + "</Layers>";
}
// The size is already written here. A test that needs another one spells out its own Layer
// element, because XML does not allow the same attribute twice.
inline std::string Layer(const std::string& attrs) { return "<Layer width=\"16\" height=\"16\" " + attrs + "/>"; }

}  // namespace neet::testing_zri
