// The layered document reader on hand-written files: defaults, tolerance,
// hostile values and the repair of the layer tree.
#include "engine/files/zri_reader.h"

#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/chunk_container.h"
#include "engine/base/file_access.h"
#include "engine/document/manga_engine.h"
#include "engine/image/bit_stream.h"
#include "engine/files/packed_tile.h"
#include "tests/files/zri_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/process_locale.h"
#include "tests/image/tiled_test_support.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_support::TempDir;
using testing_zri::Doc;
using testing_zri::Files;
using testing_zri::Layer;
using testing_zri::Layers;
using testing_zri::W;

TEST(ZRIReader, CanvasDefaultsAndTheBackgroundLowByte) {
  Files f(Doc("width=\"40\" height=\"30\" bgColorR=\"300\"", ""));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(f.Open(doc));
  EXPECT_EQ(doc.Width(), 40);
  EXPECT_EQ(doc.Dpi(), 600);  // absent: 0, which the document stores as 600
  EXPECT_TRUE(doc.CheckerBG());
  EXPECT_EQ(doc.BGColor().r, 44);
  EXPECT_EQ(doc.BGColor().g, 255);  // absent channel keeps white
  ASSERT_EQ(doc.LayerNum(), 1);  // no "Layers": one empty 32-bit layer
  EXPECT_EQ(doc.LayerAt(0)->Type(), layerType32);
  EXPECT_EQ(doc.LayerAt(0)->Width(), 40);
}

TEST(ZRIReader, RulersStopAtTenAndVanishingPointsAtFour) {
  std::string snaps;
  for (int i = 0; i < 11; ++i) snaps += "<Snap type=\"para\" rad=\"0.5\"/>";
  std::string points;
  for (int i = 0; i < 6; ++i) points += "<point x=\"" + std::to_string(i) + "\" y=\"1\"/>";
  Files f(Doc("width=\"16\" height=\"16\"",
              "<Snaps><Snap type=\"vanish\">" + points + "</Snap>" + snaps + "</Snaps>"));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(f.Open(doc));
  ASSERT_EQ(doc.Snaps().size(), 10u);
  EXPECT_EQ(doc.Snaps()[0].kind, CSnapData::kindVanish);
  EXPECT_EQ(doc.Snaps()[0].vanishCount, 4);
  EXPECT_EQ(doc.Snaps()[0].vanish[3].x, 3);
}

TEST(ZRIReader, LayerAttributeDefaults) {
  struct Case {
    const char* layer;
    int layers;            // layers the document ends with
    int halftoneLine;      // of the first layer, −1 to skip the check
  };
  const Case cases[] = {
      {"width=\"16\" height=\"16\" type=\"8bpp\" halftoneType=\"circle\" halftoneLine=\"x\"", 1, 60},
      {"width=\"16\" height=\"16\" type=\"8bpp\" halftoneType=\"circle\" halftoneLine=\"\"", 1, 5},
      {"width=\"0\" height=\"16\" type=\"8bpp\"", 1, -1},  // skipped: the empty document's own layer
      {"width=\"16\" height=\"16\" type=\"32bpp \"", 1, -1},  // not a type word
      {"width=\"2147483648\" height=\"16\" type=\"8bpp\"", 1, -1},
      {"width=\"-5\" height=\"16\" type=\"8bpp\"", 1, -1},
      {"width=\"16\" height=\"100001\" type=\"8bpp\"", 1, -1},
      {"width=\"16\" height=\"16\" type=\"8bpp\" ofsx=\"-3000000\"", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    const std::string layer = std::string("<Layer ") + c.layer + "/>";
    Files f(Doc("width=\"16\" height=\"16\"", Layers(layer)));
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(f.Open(doc));
    EXPECT_EQ(doc.LayerNum(), c.layers);
    EXPECT_EQ(doc.LayerAt(0)->Type(), c.halftoneLine >= 0 ? layerType8 : layerType32);
    if (c.halftoneLine >= 0) {
      EXPECT_EQ(doc.LayerAt(0)->HalftoneLine(), c.halftoneLine);
    }
  }
}

TEST(ZRIReader, ActiveDefaultsToTheBottomAndIgnoresNonNumbers) {
  const std::string three = Layer("type=\"32bpp\" id=\"1\"") + Layer("type=\"32bpp\" id=\"2\"") +
                            Layer("type=\"32bpp\" id=\"3\"");
  for (const char* attrs : {"", "active=\"x\""}) {
    Files f(Doc("width=\"16\" height=\"16\"", Layers(three, attrs)));
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(f.Open(doc));
    EXPECT_EQ(doc.ActiveIndex(), 0) << attrs;
  }
  Files f(Doc("width=\"16\" height=\"16\"", Layers(three, "active=\"1\"")));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(f.Open(doc));
  EXPECT_EQ(doc.ActiveIndex(), 1);
}

TEST(ZRIReader, ImportShiftsIDsPastTheDocument) {
  Files f(Doc("width=\"16\" height=\"16\"",
              Layers(Layer("type=\"32bpp\" id=\"1\" parentId=\"2\"") + Layer("type=\"folder\" id=\"2\"") +
                     Layer("type=\"32bpp\" id=\"3\""))));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(16, 16, layerType32));
  doc.LayerAt(0)->SetID(7);
  ASSERT_TRUE(f.Open(doc, 0, true));
  ASSERT_EQ(doc.LayerNum(), 4);
  EXPECT_EQ(doc.LayerAt(1)->ID(), 9);
  EXPECT_EQ(doc.LayerAt(1)->ParentID(), 10);
  EXPECT_EQ(doc.LayerAt(2)->ID(), 10);
  EXPECT_EQ(doc.LayerAt(3)->ID(), 11);
  EXPECT_EQ(doc.LayerAt(3)->ParentID(), -1);
}

TEST(ZRIReader, RefusedFilesLeaveTheDocumentUntouched) {
  struct Case {
    const char* what;
    std::string xml;
    int64_t lengthDelta;
  };
  const std::string good = Doc("width=\"16\" height=\"16\"", Layers(Layer("type=\"32bpp\"")));
  const Case cases[] = {
      {"companion grown", good, -1},
      {"companion shrunk", good, 1},
      {"cut XML", good.substr(0, good.size() - 9), 0},
      {"not XML", "garbage", 0},
      {"width not a number", Doc("width=\"1e3\" height=\"16\"", ""), 0},
      {"dpi not a number", Doc("width=\"16\" height=\"16\" dpi=\"x\"", ""), 0},
      {"ruler not a number", Doc("width=\"16\" height=\"16\"", "<Snaps><Snap type=\"para\" rad=\"?\"/></Snaps>"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files f(c.xml);
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.Initialize(77, 55, layerType8));
    EXPECT_FALSE(f.Open(doc, c.lengthDelta));
    EXPECT_EQ(doc.Width(), 77);
    ASSERT_EQ(doc.LayerNum(), 1);
    EXPECT_EQ(doc.LayerAt(0)->Type(), layerType8);
  }
}

// Whatever the reader's locale: a Turkish one keeps the capital I of
// "-Infinity" (or makes it a dotless i) where others lower it.
TEST(ZRIReader, NonFiniteRealsTakeTheirDefaults) {
  Files f(Doc("width=\"16\" height=\"16\"",
              "<Snaps><Snap type=\"para\" rad=\"nan\"/></Snaps>"
              "<ComicGuide outerWidth=\"INF\" innerHeight=\"-Infinity\" nuritashi=\"NaN\"/>"));
  for (const char* name : {"C", "tr_TR.UTF-8", "tr_TR", "az_AZ.UTF-8"}) {
    testing_support::ProcessLocale locale(LC_ALL, name);
    if (!locale.Installed()) continue;
    SCOPED_TRACE(name);
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(f.Open(doc));
    ASSERT_EQ(doc.Snaps().size(), 1u);
    EXPECT_TRUE(std::isfinite(doc.Snaps()[0].angle));
    EXPECT_EQ(doc.ComicGuide().outerWidth, 2.0);
    EXPECT_EQ(doc.ComicGuide().innerHeight, 1.0);
    EXPECT_EQ(doc.ComicGuide().nuritashi, 0.3);
  }
}

// A material or vector object whose number does not read ends the reading
// there: the document is refused, as for a layer whose pixels do not read,
// rather than opened without that item and every later one of its layer (a
// save would then drop them from the file for good). What was read stays.
TEST(ZRIReader, BadMaterialOrObjectValueStopsReadingAndKeepsWhatWasRead) {
  const struct {
    const char* name;
    const char* layer;
    int items;  // what the second layer holds
  } cases[] = {
      {"material",
       "<Layer width=\"16\" height=\"16\" type=\"32bpp\"><Material type=\"frameRect\" x0=\"1\"/>"
       "<Material type=\"frameRect\" fw=\"thick\"/></Layer>",
       1},
      {"vector object",
       "<Layer width=\"16\" height=\"16\" type=\"vector\"><S type=\"rect\" x=\"1\" y=\"1\" w=\"4\" h=\"4\"/>"
       "<S type=\"rect\" x=\"abc\"/><S type=\"rect\" x=\"1\" y=\"1\" w=\"4\" h=\"4\"/></Layer>",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Files f(Doc("width=\"16\" height=\"16\"",
                Layers(Layer("type=\"32bpp\" id=\"4\"") + c.layer + Layer("type=\"32bpp\""))));
    CMangaEngine doc(nullptr, nullptr);
    EXPECT_FALSE(f.Open(doc));
    ASSERT_EQ(doc.LayerNum(), 2);
    const CMangaLayer& second = *doc.LayerAt(1);
    EXPECT_EQ(second.Type() == layerTypeVector ? second.Vectors().count() : second.Materials().Materials().count(),
              c.items);
    EXPECT_EQ(doc.LayerAt(0)->ID(), 4);
  }
}

// A file holding more than a document can hold is refused and says why:
// opened without the rest, it would pass for the file, and a save would
// write the file over without them.
TEST(ZRIReader, MoreLayersOrObjectsThanFitFailAndSaySo) {
  const auto folders = [](int n) {
    std::string layers;
    for (int i = 0; i < n; ++i) layers += Layer("type=\"folder\" name=\"f" + std::to_string(i) + "\"");
    return layers;
  };
  const auto objects = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "<S type=\"rect\" x=\"" + std::to_string(i) + "\" y=\"1\" w=\"2\" h=\"2\"/>";
    return "<Layer width=\"16\" height=\"16\" type=\"vector\">" + s + "</Layer>";
  };
  const auto materials = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "<Material type=\"frameRect\"/>";
    return "<Layer width=\"16\" height=\"16\" type=\"8bpp\">" + s + "</Layer>";
  };
  const struct {
    const char* what;
    int before;  // layers the document holds; 0: a new document
    std::string layers;
    bool ok, overLimit;
  } cases[] = {
      {"1024 layers", 0, folders(1024), true, false},
      {"1025 layers", 0, folders(1025), false, true},
      {"import that fits", 1014, folders(10), true, false},
      {"import one too many", 1015, folders(10), false, true},
      {"1024 objects", 0, objects(1024), true, false},
      {"1025 objects", 0, objects(1025), false, true},
      {"1024 materials", 0, materials(1024), true, false},
      {"1025 materials", 0, materials(1025), false, true},
      {"a value that does not read", 0,
       "<Layer width=\"16\" height=\"16\" type=\"32bpp\"><Material type=\"frameRect\" fw=\"thick\"/></Layer>", false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Files f(Doc("width=\"16\" height=\"16\"", Layers(c.layers)));
    CMangaEngine doc(nullptr, nullptr);
    if (c.before > 0) {
      ASSERT_TRUE(doc.Initialize(16, 16, layerType32));
      for (int at = -1; doc.LayerNum() < c.before;) ASSERT_TRUE(doc.AddLayerFolder(&at, false));
    }
    bool overLimit = !c.overLimit;
    EXPECT_EQ(f.Open(doc, 0, c.before > 0, &overLimit), c.ok);
    EXPECT_EQ(overLimit, c.overLimit);
  }
}

TEST(ZRIReader, LayerTreeIsRepaired) {
  // 0 claims folder 5 (which lies below it), 1 and 2 share ID 3 and form a
  // cycle of parents, 3 has a negative ID, 4 a huge one and is a folder.
  Files f(Doc("width=\"16\" height=\"16\"",
              Layers(Layer("type=\"32bpp\" id=\"1\" parentId=\"9\"") +
                     Layer("type=\"folder\" id=\"3\" parentId=\"3\"") +
                     Layer("type=\"folder\" id=\"3\" parentId=\"3\"") + Layer("type=\"32bpp\" id=\"-4\"") +
                     Layer("type=\"folder\" id=\"99999999\" parentId=\"1\""))));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(f.Open(doc));
  ASSERT_EQ(doc.LayerNum(), 5);
  std::set<int> ids;
  for (int i = 0; i < doc.LayerNum(); ++i) {
    const CMangaLayer* l = doc.LayerAt(i);
    EXPECT_GE(l->ID(), 0);
    EXPECT_LE(l->ID(), kZRIMaxLayerID);
    ids.insert(l->ID());
    if (l->ParentID() != -1) {
      const CMangaLayer* p = doc.FindLayerByID(l->ParentID());
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->Type(), layerTypeFolder);
      int at = -1;
      for (int j = 0; j < doc.LayerNum(); ++j)
        if (doc.LayerAt(j) == p) at = j;
      EXPECT_GT(at, i);
    }
  }
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_GE(doc.GetLevel(0), 0);  // every walk ends
}

TEST(ZRIReader, ScatteredFolderMembersBecomeOneBlock) {
  // Bottom to top: member a, stranger, member b, folder.
  Files f(Doc("width=\"16\" height=\"16\"",
              Layers(Layer("type=\"32bpp\" id=\"1\" parentId=\"4\" name=\"a\"") +
                     Layer("type=\"32bpp\" id=\"2\" name=\"s\"") +
                     Layer("type=\"32bpp\" id=\"3\" parentId=\"4\" name=\"b\"") +
                     Layer("type=\"folder\" id=\"4\" name=\"f\""))));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(f.Open(doc));
  std::wstring order;
  for (int i = 0; i < doc.LayerNum(); ++i) order += doc.LayerAt(i)->Name();
  EXPECT_EQ(order, L"sabf");
}

// A chunk that is not there leaves its layer empty; one that is there but
// does not decode is damage the reader reports: it stops there, false.
TEST(ZRIReader, LegacyRowStreamAndDamagedTileStreams) {
  // Row stream of a 16-pixel-wide 32-bit layer: 64 pixels a record.
  std::vector<uint8_t> rows;
  auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) rows.push_back(uint8_t(v >> (8 * k)));
  };
  u32(3);
  for (int x = 0; x < 64; ++x) u32(x < 16 ? 0xff0000ffu : 0);
  u32(99);  // a row outside the layer is skipped
  for (int x = 0; x < 64; ++x) u32(0xffffffffu);
  std::vector<uint8_t> cut = {2, 0, 0, 0, 128, 0, 0, 0, 0, 0};  // tile stream cut in a record
  Files f(Doc("width=\"16\" height=\"16\"",
              Layers(Layer("type=\"32bpp\" bin=\"rows\"") + Layer("type=\"8bpp\" binType=\"2\" bin=\"missing\"") +
                     Layer("type=\"32bpp\" binType=\"2\" bin=\"cut\"") + Layer("type=\"32bpp\" name=\"after\""))),
          {{"rows", rows}, {"cut", cut}});
  CMangaEngine doc(nullptr, nullptr);
  EXPECT_FALSE(f.Open(doc));
  ASSERT_EQ(doc.LayerNum(), 3);
  EXPECT_EQ(doc.LayerAt(0)->Image32().PixelGet(5, 3).Value(), 0xff0000ffu);
  EXPECT_EQ(doc.LayerAt(0)->Image32().PixelGet(5, 4).Value(), 0u);
  EXPECT_EQ(doc.LayerAt(1)->Type(), layerType8);
  EXPECT_EQ(testing_tiles::CountTiles(doc.LayerAt(2)->Image32()), 0);
}

// Pixels cost what the file holds: a chunk backs one layer only, and a
// tile stream is never expanded from a compressed chunk.
TEST(ZRIReader, ChunksAreDecodedOnceAndTileStreamsOnlyStored) {
  CImageTile32 painted;
  ASSERT_TRUE(painted.Resize(16, 16));
  painted.PixelSet(2, 3, TBpp32{1, 2, 3, 255});
  CBitStream stream(4096);
  ASSERT_TRUE(GetPackedTile2(painted, &stream, false));
  const std::vector<uint8_t> tiles(stream.Buffer(), stream.Buffer() + stream.Position());
  Files f(Doc("width=\"16\" height=\"16\"",
              Layers(Layer("type=\"32bpp\" binType=\"2\" bin=\"t\"") + Layer("type=\"32bpp\" binType=\"2\" bin=\"t\"") +
                     Layer("type=\"32bpp\" binType=\"2\" bin=\"zlibt\""))),
          {{"t", tiles}, {"zlibt", tiles}});
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(f.Open(doc));
  ASSERT_EQ(doc.LayerNum(), 3);
  EXPECT_EQ(doc.LayerAt(0)->Image32().PixelGet(2, 3).a, 255);
  EXPECT_EQ(testing_tiles::CountTiles(doc.LayerAt(1)->Image32()), 0);
  EXPECT_EQ(testing_tiles::CountTiles(doc.LayerAt(2)->Image32()), 0);
}

TEST(ZRIReader, UnalignedOffsetsAreMovedOntoTheTileGrid) {
  Files f(Doc("width=\"300\" height=\"300\"", Layers(Layer("type=\"32bpp\" ofsx=\"5\" ofsy=\"-130\""))));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(f.Open(doc));
  EXPECT_TRUE(doc.LayerAt(0)->IsOffsetAligned());
}

}  // namespace
}  // namespace neet
