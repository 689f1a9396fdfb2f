// The layered document writer and reader together: round trips, the file
// layout other readers rely on, and failed saves.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "engine/base/chunk_container.h"
#include "engine/base/file_access.h"
#include "engine/base/xml_helpers.h"
#include "engine/image/bit_stream.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/files/packed_tile.h"
#include "engine/files/zri_reader.h"
#include "engine/base/arith.h"
#include "engine/files/zri_save_token.h"
#include "engine/files/packed_tile.h"
#include "engine/files/zri_writer.h"
#include "engine/image/mipmap.h"
#include "tests/files/tile_test_support.h"
#include "tests/files/zri_test_support.h"
#include "tests/image/tiled_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_zri::W;

struct Saved {
  TempDir dir;
  std::string xml = dir.file("page.zri");
  std::string bin = dir.file("page.zribin");
};

bool Open(CMangaEngine& doc, const Saved& s, bool import = false) {
  CZRIOpenInfo info;
  info.import = import;
  return OpenZRIProject(&doc, W(s.xml), W(s.bin), 0, int64_t(GetFileSize(W(s.bin))), nullptr, &info, nullptr);
}

// Every level of the mipmap equal to that of a complete rebuild from its
// source.
template <class Mipmap>
::testing::AssertionResult LevelsAsRebuilt(Mipmap& mip) {
  Mipmap fresh;
  fresh.SetSource(mip.Source());
  UpdateMipmapFast(fresh);
  for (int k = 1; k <= Mipmap::kLevels; ++k) {
    const auto* level = mip.Level(k);
    if (!level) return ::testing::AssertionFailure() << "level " << k << " missing";
    if (auto same = testing_tiles::SameTiles(*level, *fresh.Level(k)); !same) return same << " at level " << k;
  }
  return ::testing::AssertionSuccess();
}

TEST(ZRIDocument, ReadLayersHaveTheLevelsOfACompleteRebuild) {
  // The levels are built on another thread while later layers decode:
  // enough layers of each kind, with content in varied places, that
  // several are under way at once.
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(700, 500));
  for (int i = 0; i < 12; ++i) {
    int at = -1;
    CMangaLayer* layer = i % 3 == 0 ? doc.AddLayer32(&at, false) : i % 3 == 1 ? doc.AddLayer8(&at, false)
                                                                              : doc.AddLayer1(&at, false);
    ASSERT_NE(layer, nullptr);
    for (int y = 40 * i; y < 40 * i + 150 && y < 500; ++y)
      for (int x = (37 * i) % 300; x < 700; x += 1 + i % 4) {
        const uint8_t v = uint8_t(x * 7 + y * 3 + i);
        if (layer->Type() == layerType32) layer->Image32().PixelSet(x, y, TBpp32{v, uint8_t(v / 2), 9, uint8_t(v | 1)});
        else if (layer->Type() == layerType8) layer->Image8().PixelSet(x, y, TBpp8(v));
        else layer->Image1().PixelSet(x, y, TBpp1(v & 1));
      }
    layer->OnUpdate();
  }
  Saved s;
  ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), false, nullptr));
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(Open(back, s));
  ASSERT_EQ(back.LayerNum(), 12);
  for (int i = 0; i < back.LayerNum(); ++i) {
    SCOPED_TRACE("layer " + std::to_string(i));
    CMangaLayer& layer = *back.LayerAt(i);
    if (layer.Type() == layerType32) EXPECT_TRUE(LevelsAsRebuilt(layer.Mip32()));
    else if (layer.Type() == layerType8) EXPECT_TRUE(LevelsAsRebuilt(layer.Mip8()));
    else EXPECT_TRUE(LevelsAsRebuilt(layer.Mip1()));
  }
}

// A 700 x 500 image painted in a pattern of its seed, one tile left out.
template <class Image>
void PaintTestImage(Image& image, int seed) {
  using P = typename Image::PixelType;
  ASSERT_TRUE(image.Resize(700, 500));
  for (int y = 0; y < 500; y += 1 + seed % 3)
    for (int x = (y * seed) % 7; x < 700; x += 3) {
      if (x / 128 == 2 && y / 128 == 1) continue;  // a tile left out
      const uint8_t v = uint8_t(x * 5 + y * 3 + seed);
      if constexpr (std::is_same_v<P, TBpp32>) image.PixelSet(x, y, TBpp32{v, uint8_t(v / 3), 7, uint8_t(v | 3)});
      else if constexpr (std::is_same_v<P, TBpp8>) image.PixelSet(x, y, TBpp8(v));
      else image.PixelSet(x, y, TBpp1(v & 1));
    }
}

// One painted image of each kind, as three layers of a test document.
struct TPaintedImages {
  CImageTile32 colour;
  CImageTile8 grey;
  CImageTile1 mono;
  TPaintedImages() {
    PaintTestImage(colour, 1);
    PaintTestImage(grey, 2);
    PaintTestImage(mono, 4);
  }
};

template <class Image>
std::vector<uint8_t> TileStreamOf(const Image& image, bool zlib) {
  CBitStream out(1 << 16);
  EXPECT_TRUE(GetPackedTile2(image, &out, zlib));
  return std::vector<uint8_t>(out.Buffer(), out.Buffer() + out.Position());
}

// The compressed bytes of the record-th record spoilt: records are 16
// bytes of head and their length rounded up to 4, after 8 bytes of count
// and edge.
void SpoilRecord(std::vector<uint8_t>& stream, int record) {
  size_t at = 8;
  for (int k = 0; k < record; ++k) {
    const uint32_t length = uint32_t(stream[at + 12]) | uint32_t(stream[at + 13]) << 8 |
                            uint32_t(stream[at + 14]) << 16 | uint32_t(stream[at + 15]) << 24;
    at += 16 + ((length + 3) & ~3u);
  }
  ASSERT_LT(at + 20, stream.size());
  std::fill(stream.begin() + ptrdiff_t(at + 16), stream.begin() + ptrdiff_t(at + 20), uint8_t(0xff));
}

// The levels are reduced from the tiles as they decode: a layer then moved
// onto the tile grid, a layer of zlib tiles and a layer whose stream breaks
// off at a tile that does not decode (the read stops there, the layer keeps
// the tiles before it) all end with the levels of a complete rebuild.
TEST(ZRIDocument, LevelsOfLayersMovedOrCutShortAreThoseOfARebuild) {
  const TPaintedImages painted;
  const auto& [colour, grey, mono] = painted;
  std::vector<uint8_t> cut = TileStreamOf(mono, true);
  SpoilRecord(cut, 3);  // the fourth record's zlib bytes
  const std::string size = "width=\"700\" height=\"500\" ";
  testing_zri::Files f(
      testing_zri::Doc("width=\"700\" height=\"500\"",
                       "<Layers><Layer " + size + "type=\"32bpp\" ofsx=\"5\" ofsy=\"-3\" binType=\"2\" bin=\"c\"/>" +
                           "<Layer " + size + "type=\"8bpp\" binType=\"2\" bin=\"g\"/>" + "<Layer " + size +
                           "type=\"1bpp\" binType=\"2\" bin=\"m\"/><Layer " + size + "type=\"32bpp\"/></Layers>"),
      {{"c", TileStreamOf(colour, false)}, {"g", TileStreamOf(grey, true)}, {"m", cut}});
  CMangaEngine doc(nullptr, nullptr);
  EXPECT_FALSE(f.Open(doc));
  ASSERT_EQ(doc.LayerNum(), 3);
  CMangaLayer& moved = *doc.LayerAt(0);
  EXPECT_TRUE(moved.IsOffsetAligned());
  EXPECT_EQ(moved.Image32().PixelGet(1 + 5 - moved.OffsetX(), 0 - 3 - moved.OffsetY()), colour.PixelGet(1, 0));
  EXPECT_TRUE(LevelsAsRebuilt(moved.Mip32()));
  EXPECT_TRUE(testing_tiles::SameTiles(doc.LayerAt(1)->Image8(), grey));
  EXPECT_TRUE(LevelsAsRebuilt(doc.LayerAt(1)->Mip8()));
  EXPECT_EQ(testing_tiles::CountTiles(doc.LayerAt(2)->Image1()), 3);
  EXPECT_TRUE(LevelsAsRebuilt(doc.LayerAt(2)->Mip1()));
}

// The layers' tile streams are all decoded in one pass before the layers
// are made: the read still stops at the first stream that breaks off,
// keeping that layer's tiles before the damage and nothing of the sound
// layers after it, whichever kind breaks.
TEST(ZRIDocument, AStreamThatBreaksOffStopsTheReadBeforeLaterSoundLayers) {
  const TPaintedImages painted;
  const auto& [colour, grey, mono] = painted;
  const std::vector<std::vector<uint8_t>> sound = {TileStreamOf(colour, true), TileStreamOf(grey, true),
                                                   TileStreamOf(mono, true)};
  const char* const kinds[] = {"32bpp", "8bpp", "1bpp"};
  for (int broken = 0; broken < 3; ++broken) {
    SCOPED_TRACE("broken layer " + std::to_string(broken));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
    std::string layers;
    for (int i = 0; i < 6; ++i) {
      std::vector<uint8_t> bytes = sound[size_t(i % 3)];
      if (i == broken + 1) SpoilRecord(bytes, 2 + broken);
      chunks.emplace_back("p" + std::to_string(i), bytes);
      layers += "<Layer width=\"700\" height=\"500\" type=\"" + std::string(kinds[i % 3]) +
                "\" binType=\"2\" bin=\"p" + std::to_string(i) + "\"/>";
    }
    testing_zri::Files f(testing_zri::Doc("width=\"700\" height=\"500\"", "<Layers>" + layers + "</Layers>"),
                         chunks);
    CMangaEngine doc(nullptr, nullptr);
    EXPECT_FALSE(f.Open(doc));
    ASSERT_EQ(doc.LayerNum(), broken + 2);
    for (int i = 0; i < doc.LayerNum(); ++i) {
      SCOPED_TRACE("layer " + std::to_string(i));
      CMangaLayer& layer = *doc.LayerAt(i);
      const bool cut = i == broken + 1;
      const auto check = [&](auto& image, auto& source, auto& mip) {
        if (cut) {
          EXPECT_EQ(testing_tiles::CountTiles(image), 2 + broken);
          for (int c = 0; c < 2 + broken; ++c)
            EXPECT_EQ(std::memcmp(testing_tiles::TileBytesOf(image, c, 0), testing_tiles::TileBytesOf(source, c, 0),
                                  std::remove_reference_t<decltype(image)>::kTileBytes),
                      0)
                << "tile " << c;
        } else {
          EXPECT_TRUE(testing_tiles::SameTiles(image, source));
        }
        EXPECT_TRUE(LevelsAsRebuilt(mip));
      };
      if (i % 3 == 0) check(layer.Image32(), colour, layer.Mip32());
      else if (i % 3 == 1) check(layer.Image8(), grey, layer.Mip8());
      else check(layer.Image1(), mono, layer.Mip1());
    }
  }
}

// A companion cut short (a copy or a sync that stopped) is measured at its
// new length, so only its chunks tell: the layers after the cut must not
// open as empty layers that a save would then write over the file's own.
TEST(ZRIDocument, ACompanionCutShortIsRefused) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(300, 200));
  for (int i = 0; i < 3; ++i) {
    int at = -1;
    CMangaLayer* layer = doc.AddLayer32(&at, false);
    ASSERT_NE(layer, nullptr);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; x += 2) layer->Image32().PixelSet(x, y, TBpp32{uint8_t(x + i), uint8_t(y), 9, 255});
    layer->OnUpdate();
  }
  Saved s;
  ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), false, nullptr));
  const std::vector<uint8_t> whole = ReadFileBytes(s.bin);
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(Open(back, s));
  for (const size_t keep : {whole.size() / 2, whole.size() - 1, whole.size() - 140}) {
    SCOPED_TRACE(keep);
    testing_support::WriteFileBytes(s.bin, std::vector<uint8_t>(whole.begin(), whole.begin() + ptrdiff_t(keep)));
    CMangaEngine cut(nullptr, nullptr);
    EXPECT_FALSE(Open(cut, s));
  }
}

TEST(ZRIDocument, RoundTripKeepsEveryLayerKindPropertyAndPixel) {
  CMangaEngine doc(nullptr, nullptr);
  testing_zri::BuildRichDocument(doc);
  Saved s;
  for (bool zlib : {true, false}) {
    SCOPED_TRACE(zlib ? "zlib" : "snappy");
    ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), zlib, nullptr));
    CMangaEngine back(nullptr, nullptr);
    ASSERT_TRUE(Open(back, s));
    EXPECT_EQ(back.Width(), 300);
    EXPECT_EQ(back.Height(), 200);
    EXPECT_EQ(back.Dpi(), 350);
    EXPECT_FALSE(back.CheckerBG());
    EXPECT_EQ(back.BGColor(), doc.BGColor());
    EXPECT_EQ(back.CreateTime(), doc.CreateTime());
    EXPECT_EQ(back.Revision(), doc.Revision());
    ASSERT_EQ(back.LayerNum(), doc.LayerNum());
    for (int i = 0; i < doc.LayerNum(); ++i) testing_zri::ExpectSameLayer(*doc.LayerAt(i), *back.LayerAt(i), i);
    EXPECT_EQ(back.ActiveIndex(), 2);

    ASSERT_EQ(back.Snaps().size(), 4u);
    EXPECT_EQ(back.Snaps()[0].angle, 0.25);
    EXPECT_EQ(back.Snaps()[1].curve.size(), 2u);
    EXPECT_TRUE(back.Snaps()[1].ellipse);
    EXPECT_EQ(back.Snaps()[2].vanish[3].x, 4);
    EXPECT_EQ(back.Snaps()[3].centerY, -3);
    EXPECT_TRUE(back.ComicGuide().present);
    EXPECT_TRUE(back.ComicGuide().spread);
    EXPECT_DOUBLE_EQ(back.ComicGuide().outerWidth, 18.2);

    auto& m = back.LayerAt(0)->Materials().Materials();
    ASSERT_EQ(m.count(), 3);
    EXPECT_EQ(m[0]->kind, CMangaLayerOverlayData::kindImage);
    EXPECT_EQ(m[0]->x, 10);  // the centre is stored truncated toward zero
    EXPECT_EQ(m[0]->y, -3);
    EXPECT_DOUBLE_EQ(m[0]->rot, 0.123457);
    EXPECT_TRUE(testing_tiles::SameTiles(m[0]->image, doc.LayerAt(0)->Materials().Materials()[0]->image));
    EXPECT_EQ(m[1]->fw, 3);
    EXPECT_EQ(m[1]->x1, 50.5);
    EXPECT_EQ(m[1]->color, (TBpp32{1, 2, 3, 255}));
    EXPECT_EQ(m[2]->points.size(), 3u);
  }
}

// A ruler kept as a preset and saved comes back as the same ruler: each kind
// set into the shared snap state, stored, written, read and brought back
// gives the ruler that was set (values the file's six digits hold exactly).
TEST(ZRIDocument, EveryRulerKindReadsBackAsItWasSet) {
  const struct {
    const char* name;
    TMangaAlignBrush brush;
    std::function<void(CMangaAlign&)> set;
  } rulers[] = {
      {"parallel", alignBrushParallel, [](CMangaAlign& a) { a.angle = -1.25; }},
      {"radial", alignBrushRadial, [](CMangaAlign& a) { a.centerX = -40, a.centerY = 123456; }},
      {"circle", alignBrushCircle, [](CMangaAlign& a) { a.centerX = 7, a.centerY = 0; }},
      {"curve", alignBrushCurve,
       [](CMangaAlign& a) {
         a.curve = {{0.5, -3}, {120.25, 40}, {99999, 1e-3}};
         a.ellipse = false;
       }},
      {"ellipse", alignBrushCurve, [](CMangaAlign& a) { a.SetEllipse(64, 64, 0); }},
      {"vanishing point", alignBrushVanish,
       [](CMangaAlign& a) {
         a.vanish[0] = {1, 2};
         a.vanish[1] = {3.5, -4};
         a.vanish[2] = {5, 60000};
         a.vanish[3] = {-7, 8};
         a.vanishCount = 4;
       }},
  };
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(32, 32, layerType32));
  for (const auto& r : rulers) {
    CMangaAlign set;
    set.SetBrush(r.brush);
    r.set(set);
    CSnapData snap;
    snap.Get(&set);
    snap.name = std::wstring(L"\u5b9a\u898f \"<&>' ") + W(r.name);
    doc.Snaps().push_back(snap);
  }
  Saved s;
  ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), true, nullptr));
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(Open(back, s));
  ASSERT_EQ(back.Snaps().size(), std::size(rulers));
  for (size_t i = 0; i < std::size(rulers); ++i) {
    const auto& r = rulers[i];
    SCOPED_TRACE(r.name);
    CMangaAlign want;
    want.SetBrush(r.brush);
    r.set(want);
    const CSnapData& snap = back.Snaps()[i];
    EXPECT_EQ(snap.name, doc.Snaps()[i].name);
    CMangaAlign got;
    got.SetShape(alignShapeGrid);
    snap.Set(&got);
    EXPECT_EQ(got.Brush(), r.brush);
    EXPECT_EQ(got.Shape(), alignShapeGrid);
    EXPECT_DOUBLE_EQ(got.angle, want.angle);
    EXPECT_EQ(got.centerX, want.centerX);
    EXPECT_EQ(got.centerY, want.centerY);
    ASSERT_EQ(got.curve.size(), want.curve.size());
    for (size_t k = 0; k < want.curve.size(); ++k) {
      EXPECT_NEAR(got.curve[k].x, want.curve[k].x, 1e-9 + std::fabs(want.curve[k].x) * 1e-6) << k;
      EXPECT_NEAR(got.curve[k].y, want.curve[k].y, 1e-9 + std::fabs(want.curve[k].y) * 1e-6) << k;
    }
    EXPECT_EQ(got.curveCopy, got.curve);
    EXPECT_EQ(got.ellipse, want.ellipse);
    EXPECT_EQ(got.vanishCount, want.vanishCount);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got.vanish[k], want.vanish[k]) << k;
  }
}

TEST(ZRIDocument, SavingCountsRevisionsAndKeepsTheCreationTime) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(20, 20, layerType32));
  Saved s;
  ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), true, nullptr));
  const int64_t created = doc.CreateTime();
  EXPECT_NE(created, 0);
  ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), true, nullptr));
  EXPECT_EQ(doc.Revision(), 2u);
  EXPECT_EQ(doc.CreateTime(), created);
  tinyxml2::XMLDocument xml;
  ASSERT_TRUE(LoadXmlFile(xml, W(s.xml)));
  EXPECT_STREQ(xml.RootElement()->FirstChildElement("UpdateTime")->Attribute("rev"), "2");
}

// The XML as other readers take it: attribute order and value forms.
TEST(ZRIDocument, XmlCarriesAttributesInTheFileOrder) {
  CMangaEngine doc(nullptr, nullptr);
  testing_zri::BuildRichDocument(doc);
  Saved s;
  ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), true, nullptr));
  const auto bytes = ReadFileBytes(s.xml);
  ASSERT_GE(bytes.size(), 5u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "<?xml");  // no byte-order mark
  tinyxml2::XMLDocument xml;
  ASSERT_TRUE(LoadXmlFile(xml, W(s.xml)));
  const auto names = [](const tinyxml2::XMLElement* e) {
    std::string all;
    for (const auto* a = e->FirstAttribute(); a; a = a->Next()) all += std::string(a->Name()) + " ";
    return all;
  };
  const auto* root = xml.FirstChildElement("Zarnip");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(names(root), "width height dpi checkerBG bgColorR bgColorG bgColorB saveToken ");
  const auto* layers = root->FirstChildElement("Layers");
  EXPECT_STREQ(layers->Attribute("active"), "2");
  const auto* l8 = TiChildElement(layers, "Layer", 1);
  EXPECT_EQ(names(l8),
            "ofsx ofsy width height mode alpha visible protectAlpha locked clipping masking maskingType group id "
            "draft parentId name binType bin color halftoneType halftoneLine type ");
  EXPECT_STREQ(l8->Attribute("color"), "FFFF0000");
  EXPECT_STREQ(l8->Attribute("halftoneType"), "circle");
  EXPECT_STREQ(l8->Attribute("bin"), "layer1img");
  const auto* l32 = TiChildElement(layers, "Layer", 0);
  EXPECT_STREQ(l32->Attribute("mode"), "mul");
  EXPECT_STREQ(l32->Attribute("effect"), "wcEdge2");
  const auto* material = l32->FirstChildElement("Material");
  EXPECT_EQ(names(material), "type width height bpp x y mulx muly rot bin ");
  EXPECT_STREQ(material->Attribute("x"), "10");
  EXPECT_STREQ(material->Attribute("y"), "-3");
  EXPECT_STREQ(material->Attribute("rot"), "0.123457");
  EXPECT_STREQ(material->Attribute("bin"), "layer0overlay0");
  EXPECT_EQ(names(material->NextSiblingElement()), "type x0 y0 x1 y1 fw red green blue ");
  EXPECT_EQ(names(material->NextSiblingElement()->NextSiblingElement()),
            "type num x0 y0 x1 y1 x2 y2 fw red green blue ");
  const auto* vec = TiChildElement(layers, "Layer", 4);
  EXPECT_STREQ(vec->Attribute("aa"), "off");
  EXPECT_STREQ(vec->Attribute("type"), "vector");
  const auto* folder = TiChildElement(layers, "Layer", 3);
  EXPECT_STREQ(folder->Attribute("mode"), "through");
  EXPECT_STREQ(folder->Attribute("folderOpen"), "false");
  const auto* thumb = root->FirstChildElement("Thumb");
  EXPECT_STREQ(thumb->Attribute("width"), "256");
  EXPECT_STREQ(thumb->Attribute("height"), "170");
}

TEST(ZRIDocument, CompanionHoldsTheChunksInOrder) {
  CMangaEngine doc(nullptr, nullptr);
  testing_zri::BuildRichDocument(doc);
  Saved s;
  ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), false, nullptr));
  const auto bytes = ReadFileBytes(s.bin);
  std::vector<std::string> names;
  std::vector<uint32_t> modes;
  for (size_t at = 0; at + 132 <= bytes.size();) {
    TPackerHeader h;
    std::memcpy(&h, bytes.data() + at, sizeof h);
    names.emplace_back(h.name);
    modes.push_back(h.mode);
    at += h.chunkSize;
  }
  const std::vector<std::string> expected = {"saveToken", "thumb",     "layer0img", "layer0overlay0",
                                             "layer1img", "layer2img", "layer5img"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(modes, (std::vector<uint32_t>{0, 1, 0, 1, 0, 0, 0}));
}

// A companion of many MiB, as a painted page makes: written while the disk
// takes its first parts, each layer's chunk still holds exactly the tile
// stream written to memory, for both codecs, and saving over it again
// gives the same chunks.
TEST(ZRIDocument, LargeCompanionChunksAreTheTileStreamsByteForByte) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(2048, 1536, layerType32));
  int at = -1;
  doc.AddLayer8(&at, false);
  doc.AddLayer1(&at, false);
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 16; ++c) {
      if ((c + r) % 5 == 4) continue;  // some tiles left out
      testing_tiles::NoiseTile(doc.LayerAt(0)->Image32(), c, r, uint32_t(c + 16 * r));
      testing_tiles::NoiseTile(doc.LayerAt(1)->Image8(), c, r, uint32_t(c * r + 7));
      testing_tiles::NoiseTile(doc.LayerAt(2)->Image1(), c, r, uint32_t(c + r + 99));
    }
  std::vector<std::vector<uint8_t>> expected;
  Saved s;
  for (bool zlib : {false, true}) {
    SCOPED_TRACE(zlib);
    for (int i = 0; i < 3; ++i) {
      CBitStream stream(1 << 20);
      const CMangaLayer& layer = *doc.LayerAt(i);
      const bool packed = i == 0   ? GetPackedTile2(layer.Image32(), &stream, zlib)
                          : i == 1 ? GetPackedTile2(layer.Image8(), &stream, zlib)
                                   : GetPackedTile2(layer.Image1(), &stream, zlib);
      ASSERT_TRUE(packed);
      expected.emplace_back(stream.Buffer(), stream.Buffer() + stream.Position());
    }
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), zlib, nullptr));
      const auto bytes = ReadFileBytes(s.bin);
      ASSERT_GT(bytes.size(), size_t(8) << 20);  // past the first hand-over to the disk
      CPackerDecode chunks;
      ASSERT_TRUE(chunks.OpenMem(bytes.data(), bytes.size()));
      for (int i = 0; i < 3; ++i) {
        TPackerHeader header;
        const uint8_t* stored = nullptr;
        ASSERT_TRUE(chunks.View(("layer" + std::to_string(i) + "img").c_str(), header, &stored));
        EXPECT_TRUE(std::vector<uint8_t>(stored, stored + header.decodedSize) == expected[size_t(i)]) << i;
      }
    }
    expected.clear();
  }
}

TEST(ZRIDocument, EmptyDocumentWritesNoLayers) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(1000, 200));
  Saved s;
  ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), true, nullptr));
  tinyxml2::XMLDocument xml;
  ASSERT_TRUE(LoadXmlFile(xml, W(s.xml)));
  const auto* root = xml.FirstChildElement("Zarnip");
  EXPECT_STREQ(root->FirstChildElement("Layers")->Attribute("active"), "-1");
  EXPECT_EQ(root->FirstChildElement("Layers")->FirstChildElement(), nullptr);
  EXPECT_STREQ(root->FirstChildElement("Thumb")->Attribute("height"), "51");
  EXPECT_EQ(root->FirstChildElement("ComicGuide"), nullptr);
}

TEST(ZRIDocument, FailedSaveLeavesTheOldPairWhole) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(64, 64, layerType32));
  Saved s;
  ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), true, nullptr));
  const auto oldXml = ReadFileBytes(s.xml);
  const auto oldBin = ReadFileBytes(s.bin);
  const uint64_t revision = doc.Revision();

  // Companion not creatable: a folder stands where it goes.
  {
    Saved blocked;
    std::filesystem::create_directory(blocked.bin);
    EXPECT_FALSE(SaveZRIProject(&doc, W(blocked.xml), true, nullptr));
    EXPECT_FALSE(std::filesystem::exists(blocked.xml));
  }
  // The XML file cannot be replaced (a folder stands at its name) after the
  // companion was: the old companion comes back.
  for (bool hadCompanion : {false, true}) {
    Saved blocked;
    std::filesystem::create_directory(blocked.xml);
    if (hadCompanion) testing_support::WriteFileBytes(blocked.bin, oldBin);
    EXPECT_FALSE(SaveZRIProject(&doc, W(blocked.xml), true, nullptr));
    if (hadCompanion) {
      EXPECT_EQ(ReadFileBytes(blocked.bin), oldBin);
    } else {
      EXPECT_FALSE(std::filesystem::exists(blocked.bin));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(blocked.dir.path()), {}), hadCompanion ? 2 : 1);
  }
  // A read-only folder: nothing can be created beside the pair.
  if (geteuid() != 0) {
    chmod(s.dir.path().c_str(), 0500);
    doc.LayerAt(0)->Image32().PixelSet(1, 1, TBpp32{1, 1, 1, 1});
    EXPECT_FALSE(SaveZRIProject(&doc, W(s.xml), true, nullptr));
    chmod(s.dir.path().c_str(), 0700);
    EXPECT_EQ(ReadFileBytes(s.xml), oldXml);
    EXPECT_EQ(ReadFileBytes(s.bin), oldBin);
  }
  EXPECT_EQ(doc.Revision(), revision);
  for (const auto& entry : std::filesystem::directory_iterator(s.dir.path()))
    EXPECT_TRUE(entry.path() == s.xml || entry.path() == s.bin) << entry.path();
}

// Files of two saves never open as one document. A save killed between
// its two renames leaves the old XML, the new companion and the old one
// kept as ".previous": the old pair comes back on the next open or save.
TEST(ZRIDocument, MixedPairsAreRefusedAndAKilledSaveIsUndone) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(64, 64, layerType32));
  Saved s;
  std::vector<std::vector<uint8_t>> xml, bin;  // [0] old save, [1] new save
  for (uint8_t v : {10, 20}) {
    doc.LayerAt(0)->Image32().PixelSet(1, 1, TBpp32{v, v, v, 255});
    ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), false, nullptr));
    xml.push_back(ReadFileBytes(s.xml));
    bin.push_back(ReadFileBytes(s.bin));
  }
  const std::string previous = s.bin + ".previous";
  const struct {
    const char* what;
    int xmlOf, binOf, previousOf;  // -1: no ".previous"
    bool opens;
    uint8_t pixel;
  } cases[] = {
      {"one save", 1, 1, -1, true, 20},
      {"old XML, new companion", 0, 1, -1, false, 0},
      {"new XML, old companion", 1, 0, -1, false, 0},
      {"killed between the renames", 0, 1, 0, true, 10},
      {"a previous of another save", 0, 1, 1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::WriteFileBytes(s.xml, xml[size_t(c.xmlOf)]);
    testing_support::WriteFileBytes(s.bin, bin[size_t(c.binOf)]);
    std::filesystem::remove(previous);
    if (c.previousOf >= 0) testing_support::WriteFileBytes(previous, bin[size_t(c.previousOf)]);
    CMangaEngine read(nullptr, nullptr);
    ASSERT_TRUE(read.Initialize(5, 5, layerType8));
    ASSERT_EQ(Open(read, s), c.opens);
    if (!c.opens) {
      EXPECT_EQ(read.Width(), 5);
      continue;
    }
    EXPECT_EQ(read.LayerAt(0)->Image32().PixelGet(1, 1).r, c.pixel);
    EXPECT_FALSE(std::filesystem::exists(previous));
  }
  // A save over a killed one's files leaves one whole pair.
  testing_support::WriteFileBytes(s.xml, xml[0]);
  testing_support::WriteFileBytes(s.bin, bin[1]);
  testing_support::WriteFileBytes(previous, bin[0]);
  doc.LayerAt(0)->Image32().PixelSet(1, 1, TBpp32{30, 30, 30, 255});
  ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), false, nullptr));
  EXPECT_FALSE(std::filesystem::exists(previous));
  CMangaEngine read(nullptr, nullptr);
  ASSERT_TRUE(Open(read, s));
  EXPECT_EQ(read.LayerAt(0)->Image32().PixelGet(1, 1).r, 30);
}

// A name close to the file system's limit leaves no room to keep the old
// companion as "<companion>.previous": its aside name is shortened, stays
// apart from that of another long name that begins alike, and is found
// again after a killed save.
TEST(ZRIDocument, LongNamesSaveAgainAndAKilledSaveIsUndone) {
  const std::string stem(240, 'n');  // + ".zribin" + ".previous" passes 255
  Saved s;
  s.xml = s.dir.file(stem + "a.zri");
  s.bin = s.dir.file(stem + "a.zribin");
  const std::wstring previous = ZRIPreviousPath(W(s.bin));
  const std::string previousName = std::filesystem::path(FileSystemPath(previous)).filename().string();
  EXPECT_LE(previousName.size(), 255u);
  EXPECT_NE(previous, ZRIPreviousPath(W(s.dir.file(stem + "b.zribin"))));
  EXPECT_EQ(ZRIPreviousPath(L"/a/b.zribin"), L"/a/b.zribin.previous");

  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(64, 64, layerType32));
  std::vector<std::vector<uint8_t>> xml, bin;  // [0] first save, [1] second
  for (uint8_t v : {10, 20}) {
    doc.LayerAt(0)->Image32().PixelSet(1, 1, TBpp32{v, v, v, 255});
    ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), false, nullptr)) << int(v);
    xml.push_back(ReadFileBytes(s.xml));
    bin.push_back(ReadFileBytes(s.bin));
  }
  // Killed between the renames: old XML, new companion, old one aside.
  testing_support::WriteFileBytes(s.xml, xml[0]);
  testing_support::WriteFileBytes(s.bin, bin[1]);
  testing_support::WriteFileBytes(FileSystemPath(previous), bin[0]);
  CMangaEngine read(nullptr, nullptr);
  ASSERT_TRUE(read.Initialize(5, 5, layerType8));
  ASSERT_TRUE(Open(read, s));
  EXPECT_EQ(read.LayerAt(0)->Image32().PixelGet(1, 1).r, 10);
  EXPECT_FALSE(std::filesystem::exists(FileSystemPath(previous)));
}

TEST(ZRIDocument, SavingThroughALinkWritesThePairWhereTheLinkPoints) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(64, 64, layerType32));
  Saved real;
  ASSERT_TRUE(SaveZRIProject(&doc, W(real.xml), true, nullptr));
  TempDir other;
  const std::string link = other.file("shortcut.zri");
  std::filesystem::create_symlink(real.xml, link);
  doc.LayerAt(0)->Image32().PixelSet(3, 3, TBpp32{1, 2, 3, 255});
  ASSERT_TRUE(SaveZRIProject(&doc, W(link), true, nullptr));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_FALSE(std::filesystem::exists(other.file("shortcut.zribin")));
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(Open(back, real));
  EXPECT_EQ(back.LayerAt(0)->Image32().PixelGet(3, 3).a, 255) << "new XML over new pixels";

  // A link naming no file yet: the pair is made where it points, and the
  // link stays.
  Saved fresh;
  const std::string dangling = other.file("new.zri");
  std::filesystem::create_symlink(fresh.xml, dangling);
  ASSERT_TRUE(SaveZRIProject(&doc, W(dangling), true, nullptr));
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_TRUE(std::filesystem::is_regular_file(fresh.xml));
  EXPECT_TRUE(std::filesystem::is_regular_file(fresh.bin));
}

TEST(ZRIDocument, CompanionPathReplacesOrAddsTheExtension) {
  EXPECT_EQ(ZRICompanionPath(L"/a/b.zri"), L"/a/b.zribin");
  EXPECT_EQ(ZRICompanionPath(L"/a/b"), L"/a/b.zribin");
}

// Where letter case counts, "Page.zri" and "PAGE.zri" are two documents: a
// new one saved beside another spelt otherwise gets its own companion and
// leaves the other's part alone, while a pair renamed apart in letter case
// (as where case is ignored) is still found as a pair.
TEST(ZRIDocument, ADocumentSpeltOtherwiseNeverTakesAnothersCompanion) {
  TempDir dir;
  CMangaEngine first(nullptr, nullptr);
  testing_zri::BuildRichDocument(first);
  const std::wstring other = W(dir.file("PAGE.zri"));
  ASSERT_TRUE(SaveZRIProject(&first, other, true, nullptr));
  const std::vector<uint8_t> otherBytes = ReadFileBytes(dir.file("PAGE.zribin"));

  const std::wstring mine = W(dir.file("page.zri"));
  EXPECT_EQ(ZRICompanionPath(mine), W(dir.file("page.zribin")));
  CMangaEngine second(nullptr, nullptr);
  ASSERT_TRUE(second.Initialize(40, 30, layerType32));
  ASSERT_TRUE(SaveZRIProject(&second, mine, true, nullptr));
  EXPECT_EQ(ReadFileBytes(dir.file("PAGE.zribin")), otherBytes);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("page.zribin")));
  EXPECT_EQ(ZRIDocumentPath(W(dir.file("PAGE.zribin"))), other);

  // Renamed apart: each part still names the other.
  std::filesystem::rename(dir.file("page.zri"), dir.file("Renamed.ZRI"));
  std::filesystem::rename(dir.file("page.zribin"), dir.file("renamed.zribin"));
  EXPECT_EQ(ZRICompanionPath(W(dir.file("Renamed.ZRI"))), W(dir.file("renamed.zribin")));
  EXPECT_EQ(ZRIDocumentPath(W(dir.file("renamed.zribin"))), W(dir.file("Renamed.ZRI")));
}

TEST(ZRIDocument, ImportAppendsLayersWithShiftedIDs) {
  CMangaEngine source(nullptr, nullptr);
  testing_zri::BuildRichDocument(source);
  Saved s;
  ASSERT_TRUE(SaveZRIProject(&source, W(s.xml), true, nullptr));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(100, 100, layerType32));
  doc.LayerAt(0)->SetID(7);
  const int base = doc.NextLayerID();
  ASSERT_TRUE(Open(doc, s, true));
  EXPECT_EQ(doc.Width(), 100);  // the canvas stays
  ASSERT_EQ(doc.LayerNum(), 1 + source.LayerNum());
  for (int i = 0; i < source.LayerNum(); ++i) {
    EXPECT_EQ(doc.LayerAt(i + 1)->ID(), source.LayerAt(i)->ID() + base);
    const int parent = source.LayerAt(i)->ParentID();
    EXPECT_EQ(doc.LayerAt(i + 1)->ParentID(), parent == -1 ? -1 : parent + base);
  }
  EXPECT_EQ(doc.ActiveIndex(), doc.LayerNum() - 1);
}

// Pictures a user can end up with: one read from a file that lost its
// pixels, one shrunk to nothing with a handle, one pulled far off the page
// and turned many times over. Each saves, and comes back as it was saved.
TEST(ZRIDocument, PicturesAtTheExtremesSaveAndComeBack) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(64, 48));
  int at = -1;
  CMangaLayer* layer = doc.AddLayer32(&at, false);
  ASSERT_NE(layer, nullptr);
  CImage32 picture(20, 10);
  picture.Fill(TBpp32{0, 0, 255, 255});
  const struct Case {
    const char* name;
    bool pixels;
    double x, y, mulx, muly, rot;
  } cases[] = {
      {"no pixels", false, 5, 6, 1, 1, 0},
      {"shrunk to nothing", true, 30, 20, 0, 0, 0},
      {"far off and turned", true, -2e9, 3e9, 4000, 1e-9, 1000.5},
  };
  for (const Case& c : cases) {
    CMangaLayerOverlayProp prop;
    prop.x = c.x;
    prop.y = c.y;
    prop.mulx = c.mulx;
    prop.muly = c.muly;
    prop.rot = c.rot;
    // Without pixels as the reader leaves one whose companion entry is gone.
    ASSERT_NE(c.pixels ? layer->Materials().AddImg(picture, prop, false)
                       : layer->Materials().AddImg(CImageTile32(), prop, false),
              nullptr)
        << c.name;
  }
  layer->Materials().Update();
  Saved s;
  ASSERT_TRUE(SaveZRIProject(&doc, W(s.xml), true, nullptr));
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(Open(back, s));
  auto& m = back.LayerAt(0)->Materials().Materials();
  ASSERT_EQ(m.count(), int(std::size(cases)));
  for (int i = 0; i < m.count(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const auto& saved = *doc.LayerAt(0)->Materials().Materials()[i];
    EXPECT_EQ(m[i]->image.Width(), saved.image.Width());
    EXPECT_EQ(m[i]->image.Height(), saved.image.Height());
    EXPECT_EQ(saved.image.Width(), c.pixels ? 20 : 0);
    EXPECT_EQ(m[i]->x, TruncToInt32(c.x));
    EXPECT_EQ(m[i]->y, TruncToInt32(c.y));
    EXPECT_DOUBLE_EQ(m[i]->mulx, c.mulx);
    EXPECT_DOUBLE_EQ(m[i]->muly, c.muly);
    EXPECT_NEAR(m[i]->rot, c.rot, 1e-3);
  }
}

}  // namespace
}  // namespace neet
