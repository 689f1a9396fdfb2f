// The layered PSD reader on files built byte by byte: folders from section
// records, offsets, the active layer, merged pictures as one layer, and
// refused files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/files/psd_read.h"
#include "tests/files/psd_test_support.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace {

using namespace psd_fixture;
using testing_support::TempDir;
using Vec = std::vector<uint8_t>;

// An RGB record of the bounds, every pixel (r, g, b, a); the colour varies
// along x so that the layer stays 32-bit.
Layer Painted(int32_t top, int32_t left, int32_t bottom, int32_t right, uint8_t a = 255) {
  Layer l;
  l.top = top;
  l.left = left;
  l.bottom = bottom;
  l.right = right;
  const int w = right - left, h = bottom - top;
  Vec red(size_t(w) * size_t(h));
  for (size_t i = 0; i < red.size(); ++i) red[i] = uint8_t(i % size_t(w) * 9);
  l.channels = {RawChannel(0xFFFF, Vec(red.size(), a)), PackedChannel(0, red, w), RawChannel(1, Vec(red.size(), 7)),
                RawChannel(2, Vec(red.size(), 9))};
  return l;
}

Layer Section(uint32_t type, const std::u16string& name) {
  Layer l;
  l.extras = Bytes().Raw(Luni(name)).Raw(Lsct(type));
  return l;
}

Vec LayeredFile(const std::vector<Layer>& layers, const Bytes& resources = {}, uint32_t mode = 3) {
  return File(Header(mode == 3 ? 3 : 1, 20, 30, 8, mode), {}, resources, LayerSection(layers),
              RawMerged({Vec(600, 1), Vec(600, 2), Vec(600, 3)}));
}

TEST(PsdOpenDocument, SectionRecordsBecomeFolders) {
  TempDir dir;
  Layer a = Painted(0, 0, 10, 10);
  a.extras = Luni(u"A");
  Layer offset = Painted(-5, -10, 15, 20, 200);
  offset.extras = Luni(u"offset");
  offset.key = "div ";
  offset.opacity = 90;
  offset.clipping = 1;
  offset.flags = 3;
  Layer closed = Section(2, u"closed");
  Layer lone = Section(1, u"lone");
  Bytes target;
  target.U16(0);
  // Bottom first: A, divider, offset, closed folder, lone folder (no
  // divider of its own: no members).
  const auto path = Save(dir, "f.psd",
                         LayeredFile({a, Section(3, u"</Layer group>"), offset, closed, lone}, Resource(1024, target)));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(path, &doc, true, false, nullptr));
  ASSERT_EQ(doc.LayerNum(), 4);
  const CMangaLayer* l0 = doc.LayerAt(0);
  const CMangaLayer* l1 = doc.LayerAt(1);
  const CMangaLayer* l2 = doc.LayerAt(2);
  const CMangaLayer* l3 = doc.LayerAt(3);
  EXPECT_EQ(l0->Name(), L"A");
  EXPECT_EQ(l0->ParentID(), -1);
  EXPECT_EQ(l1->Name(), L"offset");
  EXPECT_EQ(l1->Mode(), layerModeDodge);
  EXPECT_EQ(l1->Alpha(), 90);
  // Clipped in the file, but alone in its folder: nothing to clip to
  // (ClippedLayersWithoutABaseOpenUnclipped).
  EXPECT_FALSE(l1->Clipping());
  EXPECT_TRUE(l1->ProtectAlpha());
  EXPECT_FALSE(l1->Visible());
  EXPECT_EQ(l1->ParentID(), l2->ID());
  EXPECT_EQ(l2->Type(), layerTypeFolder);
  EXPECT_FALSE(l2->OpenFolder());
  EXPECT_EQ(l2->ParentID(), -1);
  EXPECT_EQ(l3->Type(), layerTypeFolder);
  EXPECT_TRUE(l3->OpenFolder());
  EXPECT_EQ(doc.BelongLayers(3).size(), 0u);
  // Bounds (−10, −5)-(20, 15) land at their canvas place.
  auto at = [&](int x, int y) {
    return l1->Image32().PixelGet(x - l1->OffsetX(), y - l1->OffsetY());
  };
  EXPECT_EQ(at(-10, -5).a, 200);
  EXPECT_EQ(at(19, 14).a, 200);
  EXPECT_EQ(at(20, 14).a, 0);
  EXPECT_EQ(at(19, 15).a, 0);
  EXPECT_EQ(doc.ActiveIndex(), 0);

  // Without a target resource the top layer is active.
  CMangaEngine top(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(Save(dir, "t.psd", LayeredFile({a, Painted(1, 1, 4, 4)})), &top, true, false, nullptr));
  EXPECT_EQ(top.ActiveIndex(), 1);
}

// Groups nested in groups may mark their section in an "lsdk" block
// instead of "lsct": they open as folders in their place, their dividers
// gone, and "lsdk" stands over an "lsct" of the same record.
TEST(PsdOpenDocument, NestedSectionBlocksMakeFoldersToo) {
  TempDir dir;
  auto nested = [](uint32_t type, const char* key) {
    Bytes d;
    d.U32(type);
    if (key) d.Tag("8BIM").Tag(key);
    return Extra("lsdk", d);
  };
  Layer a = Painted(0, 0, 2, 2);
  a.extras = Luni(u"a");
  Layer b = Painted(0, 0, 2, 2);
  b.extras = Luni(u"b");
  Layer innerEnd;
  innerEnd.extras = nested(3, nullptr);
  Layer inner;
  inner.extras = Bytes().Raw(Luni(u"inner")).Raw(Lsct(0)).Raw(nested(2, "pass"));
  Layer outer = Section(1, u"outer");
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(Save(dir, "n.psd", LayeredFile({Section(3, u""), a, innerEnd, b, inner, outer})), &doc, true,
                      false, nullptr));
  ASSERT_EQ(doc.LayerNum(), 4);
  const CMangaLayer* l[4] = {doc.LayerAt(0), doc.LayerAt(1), doc.LayerAt(2), doc.LayerAt(3)};
  EXPECT_EQ(l[0]->Name(), L"a");
  EXPECT_EQ(l[1]->Name(), L"b");
  EXPECT_EQ(l[2]->Name(), L"inner");
  EXPECT_EQ(l[2]->Type(), layerTypeFolder);
  EXPECT_FALSE(l[2]->OpenFolder());
  EXPECT_EQ(l[2]->Mode(), layerModeThrough);
  EXPECT_EQ(l[3]->Type(), layerTypeFolder);
  EXPECT_EQ(l[0]->ParentID(), l[3]->ID());
  EXPECT_EQ(l[1]->ParentID(), l[2]->ID());
  EXPECT_EQ(l[2]->ParentID(), l[3]->ID());
  EXPECT_EQ(l[3]->ParentID(), -1);
}

// A clipped layer with nothing below it in its group to clip to shows
// as an ordinary layer in the file; so it opens, and so do clipped layers
// stacked on it alone. Clipped layers with a base keep their clipping.
TEST(PsdOpenDocument, ClippedLayersWithoutABaseOpenUnclipped) {
  TempDir dir;
  auto layer = [](const char16_t* name, bool clipped) {
    Layer l = Painted(0, 0, 2, 2);
    l.extras = Luni(name);
    l.clipping = clipped ? 1 : 0;
    return l;
  };
  // Bottom first.
  const std::vector<Layer> records = {
      layer(u"c0", true),  layer(u"c1", true),  layer(u"B", false),  layer(u"c2", true),
      Section(3, u""),     layer(u"g0", true),  layer(u"g1", true),  layer(u"gb", false),
      layer(u"g2", true),  Section(1, u"F"),    layer(u"T", true),
  };
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(Save(dir, "c.psd", LayeredFile(records)), &doc, true, false, nullptr));
  const struct {
    const wchar_t* name;
    bool clipped;
  } expected[] = {{L"c0", false}, {L"c1", false}, {L"B", false}, {L"c2", true}, {L"g0", false},
                  {L"g1", false}, {L"gb", false}, {L"g2", true}, {L"F", false}, {L"T", true}};
  ASSERT_EQ(doc.LayerNum(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(doc.LayerAt(i)->Name(), expected[i].name);
    EXPECT_EQ(doc.LayerAt(i)->Clipping(), expected[i].clipped) << i;
  }
}

// Other programs let a layer name hold line breaks and tabs; the layer list
// draws one line and the rename field shows a break as a space, so the
// names open as one line, from either name field of a record.
TEST(PsdOpenDocument, LayerNamesOpenAsOneLine) {
  TempDir dir;
  Layer unicode = Painted(0, 0, 2, 2);
  unicode.extras = Luni(u"Ink\r\nwork\r");
  Layer plain = Painted(0, 0, 2, 2);
  plain.sjisName = "a\tb\n";
  const std::vector<Layer> records = {Section(3, u""), unicode, plain, Section(1, u"F\nG")};
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(Save(dir, "n.psd", LayeredFile(records)), &doc, true, false, nullptr));
  ASSERT_EQ(doc.LayerNum(), 3);
  EXPECT_EQ(doc.LayerAt(0)->Name(), L"Ink work");
  EXPECT_EQ(doc.LayerAt(1)->Name(), L"a b");
  EXPECT_EQ(doc.LayerAt(2)->Name(), L"F G");
}

// A folder's mode is read from its section block when that has a key (as
// most writers put it) and from its record otherwise (as older files of
// ours do).
TEST(PsdOpenDocument, FolderModesFromEitherPlace) {
  TempDir dir;
  const struct {
    const char* recordKey;
    const char* sectionKey;
    TLayerMode mode;
  } cases[] = {
      {"pass", nullptr, layerModeThrough}, {"norm", "pass", layerModeThrough}, {"pass", "norm", layerModeNormal},
      {"mul ", nullptr, layerModeMul},     {"norm", "mul ", layerModeMul},     {"norm", "hue ", layerModeNormal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.recordKey) + "/" + (c.sectionKey ? c.sectionKey : "-"));
    Layer folder;
    folder.key = c.recordKey;
    folder.extras = Lsct(1, c.sectionKey);
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(OpenPSD(Save(dir, "m.psd", LayeredFile({Section(3, u""), Painted(0, 0, 2, 2), folder})), &doc,
                        true, false, nullptr));
    ASSERT_EQ(doc.LayerNum(), 2);
    EXPECT_EQ(doc.LayerAt(1)->Type(), layerTypeFolder);
    EXPECT_EQ(doc.LayerAt(1)->Mode(), c.mode);
    EXPECT_EQ(doc.LayerAt(0)->ParentID(), doc.LayerAt(1)->ID());
  }
}

// Another program's layer at a lowered fill ("iOpa") shows that much less
// of its pixels: it opens at its opacity times its fill. A group has no
// fill of its own.
TEST(PsdOpenDocument, FillOpacityLowersAPixelLayersOpacity) {
  TempDir dir;
  const struct {
    uint8_t opacity;
    Bytes fill;
    uint8_t expected;
  } cases[] = {
      {255, Bytes().U8(128).Zeros(3), 128},
      {200, Bytes().U8(128).Zeros(3), 100},
      {200, Bytes().U8(0).Zeros(3), 0},
      {200, Bytes().U8(255).Zeros(3), 200},
      {200, Bytes(), 200},  // a block without its byte changes nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.opacity) * 1000 + int(c.expected));
    // One layer inside the canvas, one reaching past its corner: they are
    // placed in different ways.
    Layer inside = Painted(0, 0, 2, 2), past = Painted(-1, -1, 2, 2);
    for (Layer* l : {&inside, &past}) {
      l->opacity = c.opacity;
      l->extras = Extra("iOpa", c.fill);
    }
    Layer folder = Section(1, u"group");
    folder.opacity = c.opacity;
    folder.extras.Raw(Extra("iOpa", c.fill));
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(OpenPSD(Save(dir, "f.psd", LayeredFile({Section(3, u""), inside, past, folder})), &doc, true, false,
                        nullptr));
    ASSERT_EQ(doc.LayerNum(), 3);
    EXPECT_EQ(doc.LayerAt(0)->Alpha(), c.expected);
    EXPECT_EQ(doc.LayerAt(1)->Alpha(), c.expected);
    EXPECT_EQ(doc.LayerAt(2)->Alpha(), c.opacity);
  }
}

TEST(PsdOpenDocument, ContentFarOutsideTheCanvasIsDropped) {
  TempDir dir;
  // Canvas 30 × 20: layers may reach one canvas beyond each edge.
  // A layer far out, one near, one reaching from far out onto the canvas.
  const auto path = Save(dir, "far.psd", LayeredFile({Painted(-18, -29, -8, -9), Painted(0, 400, 10, 420),
                                                      Painted(0, -3000, 2, 10)}));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(path, &doc, true, false, nullptr));
  ASSERT_EQ(doc.LayerNum(), 3);
  const CMangaLayer* reaching = doc.LayerAt(2);
  EXPECT_EQ(reaching->Image32().PixelGet(5 - reaching->OffsetX(), 1 - reaching->OffsetY()).a, 255);
  EXPECT_LE(reaching->Width(), 3 * 30 + 256);
  const CMangaLayer* near = doc.LayerAt(0);
  EXPECT_EQ(near->Image32().PixelGet(-29 - near->OffsetX(), -18 - near->OffsetY()).a, 255);
  EXPECT_EQ(doc.LayerAt(1)->Image32().AllocatedRect().w, 0);
  EXPECT_LE(doc.LayerAt(1)->Width(), 3 * 30 + 256);
}

TEST(PsdOpenDocument, ManyRecordsAreDecodedSideBySideAndDamageEndsTheReadInOrder) {
  // More records than any batch of workers: every layer gets its own
  // record's pixels; a record whose packed rows do not decode ends the read
  // with the layers below it finished and none from it on, wherever it is.
  TempDir dir;
  constexpr int kRecords = 40, kW = 10, kH = 6;
  const auto record = [](int k, bool damaged) {
    Layer l;
    l.bottom = kH;
    l.right = kW;
    Vec red(size_t(kW * kH));
    for (size_t i = 0; i < red.size(); ++i) red[i] = uint8_t(i % kW * 9 + k);
    Channel packed = PackedChannel(0, red, kW);
    if (damaged) {
      // The last row is one literal packet (its bytes all differ): made one
      // byte longer, it claims more than the row's count holds.
      size_t at = 2 + 2 * kH;
      for (int y = 0; y + 1 < kH; ++y) at += size_t(packed.data.v[2 + 2 * y] << 8 | packed.data.v[3 + 2 * y]);
      EXPECT_EQ(packed.data.v[at], kW - 1);
      packed.data.v[at] = kW;
    }
    l.channels = {RawChannel(0xFFFF, Vec(red.size(), uint8_t(100 + k))), packed, RawChannel(1, Vec(red.size(), 7)),
                  RawChannel(2, Vec(red.size(), 9))};
    return l;
  };
  for (int bad : {-1, 0, 9, 39}) {
    std::vector<Layer> layers;
    for (int k = 0; k < kRecords; ++k) layers.push_back(record(k, k == bad));
    const auto path = Save(dir, "many" + std::to_string(bad) + ".psd",
                           File(Header(3, 20, 30, 8, 3), {}, {}, LayerSection(layers),
                                RawMerged({Vec(600, 1), Vec(600, 2), Vec(600, 3)})));
    CMangaEngine doc(nullptr, nullptr);
    EXPECT_EQ(OpenPSD(path, &doc, false, false, nullptr), bad < 0) << bad;
    ASSERT_EQ(doc.LayerNum(), kRecords) << bad;
    for (int k = 0; k < kRecords; ++k) {
      const CImageTile32& image = doc.LayerAt(k)->Image32();
      if (bad >= 0 && k >= bad) {
        EXPECT_EQ(image.AllocatedRect().w, 0) << bad << " " << k;
        continue;
      }
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const TBpp32 p = image.PixelGet(x, y);
          ASSERT_EQ(p, (TBpp32{9, 7, uint8_t(x * 9 + k), uint8_t(100 + k)})) << bad << " " << k << " " << x << "," << y;
        }
    }
  }
}

TEST(PsdOpenDocument, GreyRecordsAndLuminanceToAlpha) {
  TempDir dir;
  Layer grey;
  grey.bottom = 2;
  grey.right = 3;
  grey.channels = {RawChannel(0xFFFF, Vec(6, 255)), RawChannel(0, {0, 255, 100, 0, 255, 100})};
  const auto path = Save(dir, "g.psd",
                         File(Header(2, 20, 30, 8, 1), {}, {}, LayerSection({grey}), RawMerged({Vec(600), Vec(600)})));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(path, &doc, true, true, nullptr));
  ASSERT_EQ(doc.LayerNum(), 1);
  // Black stays as full ink, white vanishes, grey 100 keeps 155 / 255.
  const CMangaLayer* l = doc.LayerAt(0);
  EXPECT_EQ(l->Type(), layerType8);
  EXPECT_EQ(l->Image8().PixelGet(0, 0).v, 255);
  EXPECT_EQ(l->Image8().PixelGet(1, 0).v, 0);
  EXPECT_EQ(l->Image8().PixelGet(2, 1).v, 155);
}

TEST(PsdOpenDocument, FilesWithoutLayersGiveOneLayerOfTheirDepth) {
  TempDir dir;
  struct Case {
    uint32_t channels, mode, depth;
    std::vector<Vec> planes;
    TLayerType type;
  } cases[] = {
      {1, 1, 8, {Vec(600, 55)}, layerType8},
      {1, 0, 1, {Vec(80, 0x81)}, layerType1},
      // Bitmap with a further channel: a colour layer of the plane's bits
      // (the plane is 4 bytes a row, not 30).
      {2, 0, 1, {Vec(80, 0x81), Vec(80, 0)}, layerType32},
      {3, 3, 8, {Vec(600, 10), Vec(600, 20), Vec(600, 30)}, layerType32},
      {4, 4, 8, {Vec(600, 255), Vec(600, 255), Vec(600, 255), Vec(600, 0)}, layerType32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const int rowBytes = c.mode == 0 ? 4 : 30;
    const auto path = Save(dir, "m.psd",
                           File(Header(c.channels, 20, 30, c.depth, c.mode), {}, {}, {}, PackedMerged(c.planes, rowBytes)));
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(OpenPSD(path, &doc, true, false, nullptr));
    ASSERT_EQ(doc.LayerNum(), 1);
    const CMangaLayer* l = doc.LayerAt(0);
    EXPECT_EQ(l->Type(), c.type);
    if (c.type == layerType8) {
      EXPECT_EQ(l->Image8().PixelGet(29, 19).v, 200);
    }
    if (c.type == layerType1) {
      // 0x81: the first and the eighth pixel of every 8 are black.
      EXPECT_EQ(l->Image1().PixelGet(0, 5).v, 1);
      EXPECT_EQ(l->Image1().PixelGet(1, 5).v, 0);
      EXPECT_EQ(l->Image1().PixelGet(7, 5).v, 1);
    }
    if (c.mode == 3) {
      EXPECT_EQ(l->Image32().PixelGet(3, 3), (TBpp32{30, 20, 10, 255}));
    }
    if (c.mode == 0 && c.type == layerType32) {
      EXPECT_EQ(l->Image32().PixelGet(0, 5), (TBpp32{0, 0, 0, 255}));
      EXPECT_EQ(l->Image32().PixelGet(1, 5), (TBpp32{255, 255, 255, 255}));
      EXPECT_EQ(l->Image32().PixelGet(29, 19), (TBpp32{255, 255, 255, 255}));
    }
    // CMYK: no ink but full black.
    if (c.mode == 4) {
      EXPECT_EQ(l->Image32().PixelGet(3, 3), (TBpp32{0, 0, 0, 255}));
    }
  }
}

TEST(PsdOpenDocument, MergedPictureWithoutMemoryForItsTilesFailsTheOpen) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer owns the heap";
  TempDir dir;
  // 300 x 20: each plane (6000 bytes), row buffer and the new document's
  // own blocks fit under the limit; no grey (16 KB) or colour (64 KB) tile
  // does. (A 1-bit tile is smaller than blocks every document takes, so it
  // cannot be refused alone here.)
  struct Case {
    uint32_t channels, mode;
    std::vector<Vec> planes;
  } cases[] = {
      {1, 1, {Vec(6000, 55)}},
      {3, 3, {Vec(6000, 10), Vec(6000, 20), Vec(6000, 30)}},
      {4, 4, {Vec(6000, 255), Vec(6000, 255), Vec(6000, 255), Vec(6000, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const auto path = Save(dir, "m.psd", File(Header(c.channels, 20, 300, 8, c.mode), {}, {}, {}, RawMerged(c.planes)));
    CMangaEngine doc(nullptr, nullptr);
    testing_support::AllocationProbe probe(16383);
    EXPECT_FALSE(OpenPSD(path, &doc, true, false, nullptr));
  }
}

TEST(PsdOpenDocument, RefusedFilesLeaveTheDocument) {
  TempDir dir;
  const Vec valid = LayeredFile({Painted(0, 0, 10, 10)});
  Layer badSignature = Painted(0, 0, 4, 4);
  badSignature.signature = "8BIX";
  Layer badCompression = Painted(0, 0, 4, 4);
  badCompression.channels[1].data.v[1] = 2;
  Layer shortChannel = Painted(0, 0, 4, 4);
  shortChannel.channels[2].data.v.resize(5);
  shortChannel.channels[2].declared = 18;
  Layer hugeChannels = Painted(0, 0, 1, 1);
  hugeChannels.bottom = 20;
  hugeChannels.right = 30;
  for (Channel& c : hugeChannels.channels) c.declared = 1u << 30;
  struct Case {
    const char* what;
    Vec file;
    bool untouched;  // refused before the document changes
  } cases[] = {
      {"signature", [&] { Vec v = valid; v[0] = 'X'; return v; }(), true},
      {"version 2", File(Header(3, 20, 30, 8, 3, 2), {}, {}, {}, {}), true},
      {"16 bits", File(Header(3, 20, 30, 16, 3), {}, {}, {}, {}), true},
      {"canvas too wide", File(Header(3, 20, 32761, 8, 3), {}, {}, {}, {}), true},
      // Cut inside the layer section (the merged picture takes 1800 bytes).
      {"cut short", Vec(valid.begin(), valid.end() - 1900), true},
      {"blend signature", LayeredFile({badSignature}), true},
      {"compression 2", LayeredFile({badCompression}), false},
      // Channel lengths are checked against the file before any layer is
      // made: many canvas-sized records with little data cost nothing.
      {"channel data short", LayeredFile({shortChannel}), true},
      {"channel lengths past the file", LayeredFile(std::vector<Layer>(100, hugeChannels)), true},
      // A sound file, but more layers than a document holds: said apart
      // from damage, so that the user is not told the file is unreadable.
      {"1025 layers", LayeredFile(std::vector<Layer>(1025, Section(1, u"f"))), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.Initialize(5, 5, layerType8));
    bool overLimit = true;
    EXPECT_FALSE(OpenPSD(Save(dir, "bad.psd", c.file), &doc, true, false, nullptr, &overLimit));
    EXPECT_EQ(overLimit, std::string(c.what) == "1025 layers");
    if (c.untouched) {
      EXPECT_EQ(doc.Width(), 5);
      EXPECT_EQ(doc.LayerNum(), 1);
    }
  }
  CMangaEngine full(nullptr, nullptr);
  bool overLimit = true;
  EXPECT_TRUE(OpenPSD(Save(dir, "full.psd", LayeredFile(std::vector<Layer>(1024, Section(1, u"f")))), &full, true, false,
                      nullptr, &overLimit));
  EXPECT_FALSE(overLimit);
  EXPECT_EQ(full.LayerNum(), 1024);
  // An unsupported colour mode: one empty 32-bit layer of the file's size.
  CMangaEngine lab(nullptr, nullptr);
  EXPECT_FALSE(OpenPSD(Save(dir, "lab.psd", File(Header(3, 20, 30, 8, 9), {}, {}, {}, {})), &lab, true, false, nullptr));
  EXPECT_EQ(lab.Width(), 30);
  ASSERT_EQ(lab.LayerNum(), 1);
  EXPECT_EQ(lab.LayerAt(0)->Type(), layerType32);
}

}  // namespace
}  // namespace neet
