// Writing documents as PSD files and reading them back into documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/text_encoding.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_vector.h"
#include "engine/files/psd_read.h"
#include "engine/files/psd_read_sections.h"
#include "engine/files/psd_write.h"
#include "engine/files/psd_write_layers.h"
#include "tests/files/psd_test_support.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/file_bytes.h"

namespace neet {
namespace {

using testing_support::TempDir;

CMangaLayer* Append(CMangaEngine& doc, TLayerType type, int id, int parent = -1, const wchar_t* name = L"") {
  CMangaLayer proto;
  proto.SetType(type);
  proto.SetID(id);
  proto.SetParentID(parent);
  proto.SetName(name);
  if (type == layerTypeFolder) proto.SetMode(layerModeThrough);
  CMangaLayer* layer = doc.AddLayer(doc.LayerNum() - 1, &proto);
  if (layer) layer->Initialize(doc.Width(), doc.Height());
  return layer;
}

void PaintRect(CMangaLayer* layer, int x0, int y0, int x1, int y1, TBpp32 colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Colour layers vary along x so that reading does not lower them.
      if (layer->Type32()) layer->Image32().PixelSet(x, y, TBpp32{colour.b, uint8_t(colour.g + x), colour.r, colour.a});
      if (layer->Type() == layerType8) layer->Image8().PixelSet(x, y, TBpp8(uint8_t(1 + (x * 7 + y) % 253)));
      if (layer->Type() == layerType1) layer->Image1().PixelSet(x, y, TBpp1(uint8_t((x + y) % 3 == 0)));
    }
  layer->OnUpdate();
}

CImage32 Flatten(CMangaEngine& doc) {
  CImage32 image(doc.Width(), doc.Height());
  CRasterizeOption option;
  EXPECT_TRUE(doc.Raster().Rasterize(&image, &option, nullptr));
  return image;
}

bool SameImage(const CImage32& a, const CImage32& b, int tolerance) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const TBpp32 p = a.PixelGet(x, y), q = b.PixelGet(x, y);
      if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance ||
          std::abs(p.a - q.a) > tolerance)
        return false;
    }
  return true;
}

// The name of the folder holding layer i, or "" at the top level.
std::wstring ParentName(const CMangaEngine& doc, int i) {
  const CMangaLayer* parent = doc.FindLayerByID(doc.LayerAt(i)->ParentID());
  return parent ? parent->Name() : L"";
}

// A 300 × 200 page: a painted background, an open pass-through folder
// holding a multiplied half-transparent layer clipped onto an offset grey
// layer and a closed empty folder, a hidden 1-bit layer, a mask, and a top
// layer with a name outside Shift_JIS.
void BuildPage(CMangaEngine& doc) {
  ASSERT_TRUE(doc.Initialize(300, 200));
  doc.SetDpi(350);
  PaintRect(Append(doc, layerType32, 1, -1, L"背景"), 0, 0, 300, 150, TBpp32{40, 120, 200, 255});
  CMangaLayer* grey = Append(doc, layerType8, 2, 10, L"grey");
  grey->SetColor(TBpp32{0, 0, 255, 255});
  PaintRect(grey, 20, 30, 180, 140, {});
  ASSERT_TRUE(grey->Move(-37, 21));
  CMangaLayer* clipped = Append(doc, layerType32, 3, 10, L"clipped");
  PaintRect(clipped, 0, 0, 120, 200, TBpp32{10, 200, 30, 200});
  clipped->SetClipping(true);
  clipped->SetMode(layerModeMul);
  clipped->SetAlpha(128);
  clipped->SetProtectAlpha(true);
  Append(doc, layerTypeFolder, 11, 10, L"empty")->SetOpenFolder(false);
  Append(doc, layerTypeFolder, 10, -1, L"folder");
  CMangaLayer* hidden = Append(doc, layerType1, 4, -1, L"hidden");
  hidden->SetColor(TBpp32{0, 0, 200, 255});
  PaintRect(hidden, 100, 50, 250, 190, {});
  hidden->SetVisible(false);
  CMangaLayer* mask = Append(doc, layerType8, 5, -1, L"mask");
  PaintRect(mask, 0, 0, 60, 60, {});
  mask->SetMasking(true);
  CMangaLayer* top = Append(doc, layerType32, 6, -1, L"ink \U0001F58B 線");
  PaintRect(top, 250, 10, 290, 40, TBpp32{0, 0, 0, 255});
  top->SetMode(layerModeInverse);
  doc.SetActive(2);
}

class PsdRoundTrip : public testing::TestWithParam<bool> {};

TEST_P(PsdRoundTrip, LayersFoldersAndPixelsComeBack) {
  TempDir dir;
  const std::wstring path = utf8_to_unicode(dir.file("page.psd"));
  CMangaEngine doc(nullptr, nullptr);
  BuildPage(doc);
  CSavePSDInfo info;
  info.packBits = GetParam();
  ASSERT_TRUE(SavePSD(path, &doc, &info, nullptr, nullptr, nullptr));
  EXPECT_EQ(doc.LayerNum(), 8);
  EXPECT_EQ(doc.ActiveIndex(), 2);

  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(path, &back, true, false, nullptr));
  EXPECT_EQ(back.Width(), 300);
  EXPECT_EQ(back.Height(), 200);
  EXPECT_EQ(back.Dpi(), 350);
  ASSERT_EQ(back.LayerNum(), doc.LayerNum());
  EXPECT_EQ(back.ActiveIndex(), 2);
  for (int i = 0; i < doc.LayerNum(); ++i) {
    const CMangaLayer* a = doc.LayerAt(i);
    const CMangaLayer* b = back.LayerAt(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(b->Name(), a->Name());
    EXPECT_EQ(b->Type(), a->Type());
    EXPECT_EQ(b->Mode(), a->Mode() == layerModeInverse ? layerModeNormal : a->Mode());
    EXPECT_EQ(b->Alpha(), a->Alpha());
    EXPECT_EQ(b->Visible(), a->Visible() && !a->Masking());
    EXPECT_EQ(b->Clipping(), a->Clipping());
    EXPECT_EQ(b->ProtectAlpha(), a->ProtectAlpha());
    EXPECT_EQ(b->OpenFolder(), a->OpenFolder());
    EXPECT_EQ(ParentName(back, i), ParentName(doc, i));
    if (a->Type() == layerType8 || a->Type() == layerType1) {
      EXPECT_EQ(b->Color(), a->Color());
    }
  }
  // Pixels in place, offsets included: the flattened pages agree (the top
  // layer was inverse and comes back normal, so it is hidden in both).
  doc.LayerAt(7)->SetVisible(false);
  back.LayerAt(7)->SetVisible(false);
  EXPECT_TRUE(SameImage(Flatten(back), Flatten(doc), 0));

  // The merged picture is the flattened document.
  doc.LayerAt(7)->SetVisible(true);
  CImage32 merged;
  ASSERT_TRUE(OpenPSD(path, &merged));
  EXPECT_TRUE(SameImage(merged, Flatten(doc), 0));
}

INSTANTIATE_TEST_SUITE_P(PackBits, PsdRoundTrip, testing::Bool());

// Record order of folder structures: layers named by letters, bottom of
// the table first, as (name, id, parent id, folder); the expected records
// bottom first, "/" for a divider.
TEST(PsdWriteStructure, FoldersBecomeGroupsClosedByDividers) {
  struct L {
    const wchar_t* name;
    int id, parent;
    bool folder;
  };
  struct Case {
    std::vector<L> layers;
    const char* records;
  } cases[] = {
      // F holding A (top) and B, above C.
      {{{L"C", 1, -1, false}, {L"B", 2, 9, false}, {L"A", 3, 9, false}, {L"F", 9, -1, true}}, "C/BAF"},
      // Nested folders ending at the same place.
      {{{L"X", 1, 8, false}, {L"I", 8, 9, true}, {L"O", 9, -1, true}}, "//XIO"},
      // An empty folder E as the lowest member of G, above C.
      {{{L"C", 1, -1, false}, {L"E", 7, 9, true}, {L"A", 2, 9, false}, {L"G", 9, -1, true}}, "C//EAG"},
      // A parent naming no layer and a cycle end the walk cleanly.
      {{{L"A", 1, 42, false}, {L"P", 5, 6, true}, {L"Q", 6, 5, true}}, "A//PQ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.Initialize(16, 16));
    for (const L& l : c.layers) Append(doc, l.folder ? layerTypeFolder : layerType32, l.id, l.parent, l.name);
    std::string got;
    const std::vector<int> order = PsdRecordOrder(doc);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      got += *it == kPsdDivider ? "/" : unicode_to_utf8(doc.LayerAt(*it)->Name());
    EXPECT_EQ(got, c.records);
    TempDir dir;
    const std::wstring path = utf8_to_unicode(dir.file("s.psd"));
    ASSERT_TRUE(SavePSD(path, &doc, nullptr, nullptr, nullptr, nullptr));
    CMangaEngine back(nullptr, nullptr);
    ASSERT_TRUE(OpenPSD(path, &back, false, false, nullptr));
    ASSERT_EQ(back.LayerNum(), doc.LayerNum());
    if (std::string(c.records) == "A//PQ") continue;  // the cycle cannot come back
    for (int i = 0; i < doc.LayerNum(); ++i) EXPECT_EQ(ParentName(back, i), ParentName(doc, i)) << i;
  }
}

// A folder's mode goes into its section block, where other readers look for
// it; the record of a pass-through folder says "norm", since "pass" is no
// mode of a plain layer.
TEST(PsdWriteStructure, FolderModesStandInTheirSectionBlocks) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(16, 16));
  Append(doc, layerType32, 1, 8, L"a")->SetMode(layerModeMul);
  Append(doc, layerTypeFolder, 8, 9, L"multiplied")->SetMode(layerModeMul);
  Append(doc, layerTypeFolder, 9, -1, L"through");
  TempDir dir;
  const std::wstring path = utf8_to_unicode(dir.file("modes.psd"));
  ASSERT_TRUE(SavePSD(path, &doc, nullptr, nullptr, nullptr, nullptr));
  CPsdFront front;
  ASSERT_TRUE(front.Open(path));
  std::vector<TPsdLayerRecord> records;
  ASSERT_TRUE(ReadLayerRecords(*front.cursor, front.header, records));
  // Bottom first: divider, divider, a, multiplied, through.
  ASSERT_EQ(records.size(), 5u);
  const struct {
    const char* key;
    const char* sectionKey;  // null: a section block without a key, or none
  } expected[] = {{"norm", nullptr}, {"norm", nullptr}, {"mul ", nullptr}, {"mul ", "mul "}, {"norm", "pass"}};
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(records[i].key, 4), expected[i].key);
    EXPECT_EQ(records[i].sectionKeyGiven, expected[i].sectionKey != nullptr);
    if (expected[i].sectionKey) {
      EXPECT_EQ(std::string(records[i].sectionKey, 4), expected[i].sectionKey);
    }
  }
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(path, &back, false, false, nullptr));
  ASSERT_EQ(back.LayerNum(), 3);
  EXPECT_EQ(back.LayerAt(1)->Mode(), layerModeMul);
  EXPECT_EQ(back.LayerAt(2)->Mode(), layerModeThrough);
}

// The header and first section lengths of a written file.
TPsdHeader HeaderOf(const std::wstring& path, uint32_t* layerSection) {
  CPsdFront front;
  EXPECT_TRUE(front.Open(path));
  front.cursor->ReadU32(*layerSection);
  return front.header;
}

TEST(PsdWriteFlat, SinglePlainLayersAreWrittenFlat) {
  TempDir dir;
  const std::wstring path = utf8_to_unicode(dir.file("flat.psd"));
  struct Case {
    TLayerType type;
    bool opaque;
    uint16_t mode, channels;
    bool flat;
    TBpp32 ink = TBpp32{0, 0, 0, 255};
    bool toned = false, ignoreTone = false;
  } cases[] = {
      {layerType32, true, 3, 4, true},
      {layerType32, false, 3, 4, false},
      {layerType8, false, 1, 1, true},
      {layerType1, false, 0, 1, true},
      {layerTypeFolder, false, 3, 4, false},
      {layerTypeVector, false, 3, 4, false},
      // Coloured ink keeps its colour in a layered file.
      {layerType1, false, 3, 4, false, TBpp32{0, 0, 255, 255}},
      // A screen tone goes as its dots in a layered file, unless ignored.
      {layerType8, false, 3, 4, false, TBpp32{0, 0, 0, 255}, true},
      {layerType8, false, 1, 1, true, TBpp32{0, 0, 0, 255}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.Initialize(40, 20));
    CMangaLayer* layer = Append(doc, c.type, 1);
    layer->SetColor(c.ink);
    PaintRect(layer, 0, 0, c.opaque ? 40 : 30, 20, TBpp32{1, 2, 3, 255});
    if (c.toned) {
      layer->SetHalftone(halftoneCircle, 60, true);
      layer->UpdateHalftone();
    }
    CSavePSDInfo info;
    info.ignoreHalftone = c.ignoreTone;
    ASSERT_TRUE(SavePSD(path, &doc, &info, nullptr, nullptr, nullptr));
    uint32_t section = 99;
    const TPsdHeader h = HeaderOf(path, &section);
    EXPECT_EQ(h.mode, c.mode);
    EXPECT_EQ(h.channels, c.channels);
    EXPECT_EQ(section == 0, c.flat);
    CMangaEngine back(nullptr, nullptr);
    ASSERT_TRUE(OpenPSD(path, &back, true, false, nullptr));
    ASSERT_EQ(back.LayerNum(), 1);
    if (c.toned && !c.ignoreTone) {
      // Dots: every pixel inked fully or not at all, and some inked.
      const CMangaLayer& dots = *back.LayerAt(0);
      int inked = 0;
      for (int x = 0; x < 30; ++x) {
        const int v = dots.Type() == layerType1   ? dots.Image1().PixelGet(x, 7).v * 255
                      : dots.Type() == layerType8 ? dots.Image8().PixelGet(x, 7).v
                                                  : dots.Image32().PixelGet(x, 7).a;
        EXPECT_TRUE(v == 0 || v == 255) << x << ": " << v;
        inked += v == 255;
      }
      EXPECT_GT(inked, 0);
    }
    if (c.type == layerType8 && c.flat) {
      EXPECT_EQ(back.LayerAt(0)->Type(), layerType8);
      EXPECT_EQ(back.LayerAt(0)->Image8().PixelGet(5, 7).v, layer->Image8().PixelGet(5, 7).v);
      EXPECT_EQ(back.LayerAt(0)->Image8().PixelGet(35, 7).v, 0);
    }
    if (c.type == layerType1) {
      EXPECT_EQ(back.LayerAt(0)->Type(), layerType1);
      EXPECT_EQ(back.LayerAt(0)->Color(), c.ink);
      for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(back.LayerAt(0)->Image1().PixelGet(x, 3).v, layer->Image1().PixelGet(x, 3).v);
      }
    }
    if (c.type == layerTypeFolder) {
      EXPECT_EQ(back.LayerAt(0)->Type(), layerTypeFolder);
    }
  }
}

TEST(PsdWriteFlat, OpaqueBackgroundAddsABackgroundRecord) {
  TempDir dir;
  const std::wstring path = utf8_to_unicode(dir.file("bg.psd"));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(40, 20));
  PaintRect(Append(doc, layerType32, 1, -1, L"only"), 0, 0, 40, 20, TBpp32{9, 9, 9, 255});
  doc.SetCheckerBG(false);
  doc.SetBGColor(TBpp32{0, 128, 255, 255});
  doc.SetActive(0);
  ASSERT_TRUE(SavePSD(path, &doc, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(doc.LayerNum(), 1);
  EXPECT_EQ(doc.LayerAt(0)->Name(), L"only");
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(path, &back, true, false, nullptr));
  ASSERT_EQ(back.LayerNum(), 2);
  EXPECT_EQ(back.LayerAt(0)->Name(), L"BG");
  EXPECT_EQ(back.LayerAt(0)->Type(), layerType1);
  EXPECT_EQ(back.LayerAt(0)->Color(), (TBpp32{0, 128, 255, 255}));
  EXPECT_EQ(back.ActiveIndex(), 0);
}

// Forcing layer colours to black or white turns blue ink black, while an
// orange paper keeps its colour, as in the file's merged picture.
TEST(PsdWriteFlat, ForcedLayerColoursLeaveTheBackground) {
  TempDir dir;
  const std::wstring path = utf8_to_unicode(dir.file("forced.psd"));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(40, 20));
  CMangaLayer* ink = Append(doc, layerType1, 1, -1, L"ink");
  PaintRect(ink, 0, 0, 40, 20, {});
  ink->SetColor(TBpp32{255, 0, 0, 255});
  doc.SetCheckerBG(false);
  const TBpp32 paper{0, 128, 255, 255};  // orange
  doc.SetBGColor(paper);
  CSavePSDInfo info;
  info.forceBlackWhite = true;
  ASSERT_TRUE(SavePSD(path, &doc, &info, nullptr, nullptr, nullptr));
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(path, &back, true, false, nullptr));
  ASSERT_EQ(back.LayerNum(), 2);
  EXPECT_EQ(back.LayerAt(0)->Color(), paper);
  EXPECT_EQ(back.LayerAt(1)->Color(), IgnoredColor(TBpp32{255, 0, 0, 255}));
}

TEST(PsdWriteNames, LongShiftJisNamesAreCutOnCharacterBoundaries) {
  TempDir dir;
  const std::wstring path = utf8_to_unicode(dir.file("names.psd"));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(8, 8));
  const std::wstring name(200, L'漢');
  Append(doc, layerType32, 1, -1, name.c_str());
  Append(doc, layerType32, 2, -1, L"second");
  ASSERT_TRUE(SavePSD(path, &doc, nullptr, nullptr, nullptr, nullptr));
  CPsdFront front;
  std::vector<TPsdLayerRecord> records;
  ASSERT_TRUE(front.Open(path));
  ASSERT_TRUE(ReadLayerRecords(*front.cursor, front.header, records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, name);
  EXPECT_EQ(records[1].name, L"second");
  // The Shift_JIS field: 127 whole characters (255 bytes would split one),
  // then "luni" at the next multiple of 4.
  const std::vector<uint8_t> bytes = testing_support::ReadFileBytes(dir.file("names.psd"));
  const std::string text(bytes.begin(), bytes.end());
  const size_t luni = text.find("8BIMluni");
  ASSERT_NE(luni, std::string::npos);
  EXPECT_EQ(uint8_t(text[luni - 256]), 254);
}

TEST(PsdWriteFailure, FailuresLeaveTheOldFileAndTheDocument) {
  TempDir dir;
  const std::string target = dir.file("old.psd");
  testing_support::WriteFileBytes(target, {'o', 'l', 'd'});
  const std::wstring path = utf8_to_unicode(target);

  // A document without layers has nothing to write.
  CMangaEngine none(nullptr, nullptr);
  ASSERT_TRUE(none.Initialize(8, 8));
  EXPECT_FALSE(SavePSD(path, &none, nullptr, nullptr, nullptr, nullptr));

  // A target that cannot be replaced (a folder) and one in a missing
  // folder: false, the document restored (its background layer removed).
  CMangaEngine doc(nullptr, nullptr);
  BuildPage(doc);
  doc.SetCheckerBG(false);
  const std::string folder = dir.file("folder.psd");
  std::filesystem::create_directory(folder);
  testing_support::WriteFileBytes(folder + "/inside", {1});
  EXPECT_FALSE(SavePSD(utf8_to_unicode(folder), &doc, nullptr, nullptr, nullptr, nullptr));
  EXPECT_TRUE(std::filesystem::exists(folder + "/inside"));
  EXPECT_FALSE(SavePSD(utf8_to_unicode(dir.file("missing/x.psd")), &doc, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(doc.LayerNum(), 8);
  EXPECT_EQ(doc.ActiveIndex(), 2);
  EXPECT_EQ(doc.LayerAt(0)->Name(), L"背景");
  EXPECT_EQ(testing_support::ReadFileBytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

// The version-1 format allows 30000 pixels a side while a canvas may be
// larger: such a document is refused before anything is written, instead of
// leaving a file that other programs reject; the largest allowed side is
// written and stated in the header.
TEST(PsdWriteFailure, CanvasBeyondTheFormatsSideIsRefused) {
  const struct {
    int w, h;
    bool written;
  } cases[] = {{30001, 1, false}, {1, 30001, false}, {30000, 1, true}, {1, 30000, true}};
  TempDir dir;
  const std::string target = dir.file("old.psd");
  const std::wstring path = utf8_to_unicode(target);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    testing_support::WriteFileBytes(target, {'o', 'l', 'd'});
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.Initialize(c.w, c.h, layerType1));
    EXPECT_EQ(SavePSD(path, &doc, nullptr, nullptr, nullptr, nullptr), c.written);
    EXPECT_EQ(doc.LayerNum(), 1);
    const std::vector<uint8_t> bytes = testing_support::ReadFileBytes(target);
    if (!c.written) {
      EXPECT_EQ(bytes, (std::vector<uint8_t>{'o', 'l', 'd'}));
      continue;
    }
    ASSERT_GE(bytes.size(), 26u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 14, bytes.begin() + 22),
              psd_fixture::Bytes().U32(uint32_t(c.h)).U32(uint32_t(c.w)).v);
  }
}

TEST(PsdWriteThumbnail, RawRowsAreRedGreenBlue) {
  TempDir dir;
  const std::wstring path = utf8_to_unicode(dir.file("thumb.psd"));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(8, 8));
  Append(doc, layerType32, 1);
  CImage32 thumb(3, 2);
  thumb.Fill(TBpp32{30, 20, 10, 255});
  ASSERT_TRUE(SavePSD(path, &doc, nullptr, &thumb, nullptr, nullptr));
  CImage32 read;
  int w = 0, h = 0;
  ASSERT_TRUE(OpenPSDThumb(path, &read, &w, &h, nullptr));
  EXPECT_EQ(w, 8);
  EXPECT_EQ(read.Width(), 3);
  EXPECT_EQ(read.PixelGet(2, 1), (TBpp32{30, 20, 10, 255}));
}

TEST(PsdWriteMaterials, MaterialsAreMergedIntoTheirLayer) {
  TempDir dir;
  const std::wstring path = utf8_to_unicode(dir.file("materials.psd"));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(200, 160));
  CMangaLayer* grey = Append(doc, layerType8, 1, -1, L"frames");
  grey->SetColor(TBpp32{0, 0, 255, 255});
  PaintRect(grey, 150, 100, 190, 150, {});
  ASSERT_TRUE(grey->Move(-20, 0));
  grey->Materials().Resize(grey->Width(), grey->Height());
  CMangaLayerOverlayProp frame;
  frame.x0 = 10;
  frame.y0 = 12;
  frame.x1 = 60;
  frame.y1 = 40;
  frame.fw = 3;
  frame.color = TBpp32{0, 200, 0, 255};
  ASSERT_NE(grey->Materials().AddFrame(frame, true, true), nullptr);
  ASSERT_TRUE(SavePSD(path, &doc, nullptr, nullptr, nullptr, nullptr));

  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(path, &back, false, false, nullptr));
  ASSERT_EQ(back.LayerNum(), 1);
  const CMangaLayer* l = back.LayerAt(0);
  auto at = [&](int x, int y) { return l->Image32().PixelGet(x - l->OffsetX(), y - l->OffsetY()); };
  // The ink where it was drawn, the frame's band where the materials
  // image has it (canvas coordinates), and nothing in the frame's inside.
  const CImageTile32& m = grey->Materials().Image();
  int framePixels = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 200; ++x)
      if (m.PixelGet(x, y).a != 0) {
        ++framePixels;
        EXPECT_EQ(at(x, y), m.PixelGet(x, y)) << x << "," << y;
      }
  EXPECT_GT(framePixels, 100);
  EXPECT_EQ(at(35, 26).a, 0);
  // The ink, moved 20 px to the left, as alpha of the layer colour.
  EXPECT_EQ(at(130, 120), (TBpp32{0, 0, 255, grey->Image8().PixelGet(130 - grey->OffsetX(), 120).v}));
  EXPECT_EQ(at(175, 120).a, 0);
}

// Rows of the three kinds a packer meets (noise, line art with long runs,
// soft gradients of pairs), over parts of wide layers, so that records
// span several tiles, packets reach their 128-byte limit and layers
// outnumber what the workers pack at once.
void BuildWidePage(CMangaEngine& doc) {
  ASSERT_TRUE(doc.Initialize(1000, 300));
  uint32_t seed = 7;
  for (int i = 0; i < 14; ++i) {
    CMangaLayer* layer = Append(doc, i == 5 ? layerType8 : i == 9 ? layerType1 : layerType32, i + 1);
    const int x0 = (i * 97) % 400, y0 = (i * 41) % 150, x1 = std::min(1000, x0 + 300 + i * 40), y1 = y0 + 140;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        seed = seed * 1103515245u + 12345u;
        const int kind = (y / 7 + i) % 3;
        const uint8_t v = kind == 0 ? uint8_t(seed >> 24) : kind == 1 ? ((x % 300) < 4 ? 9 : 255) : uint8_t(x / 2);
        if (layer->Type() == layerType32)
          layer->Image32().PixelSet(x, y, TBpp32{v, uint8_t(y), uint8_t(x / 5), uint8_t(kind == 1 ? 255 : 40 + v % 200)});
        else if (layer->Type() == layerType8)
          layer->Image8().PixelSet(x, y, TBpp8(v));
        else if (v < 128)
          layer->Image1().PixelSet(x, y, TBpp1(1));
      }
    if (i == 3) layer->SetVisible(false);
    if (i == 7) {
      ASSERT_TRUE(layer->Move(-120, 35));
    }
    if (i == 11) layer->SetMode(layerModeScreen);
    layer->OnUpdate();
  }
}

// A canvas whose flattened picture is too large to keep (over 256 MiB), so
// the writer renders it again for every channel, with two small layers.
void BuildLargeCanvas(CMangaEngine& doc) {
  ASSERT_TRUE(doc.Initialize(8200, 8200));
  PaintRect(Append(doc, layerType32, 1), 100, 7000, 900, 8190, TBpp32{40, 120, 200, 180});
  PaintRect(Append(doc, layerType8, 2), 7900, 20, 8200, 400, {});
}

// A single opaque layer of each kind, written as a flat picture.
void BuildFlat(CMangaEngine& doc, TLayerType type) {
  ASSERT_TRUE(doc.Initialize(517, 261));
  CMangaLayer* layer = Append(doc, type, 1);
  for (int y = 0; y < 261; ++y)
    for (int x = 0; x < 517; ++x) {
      if (type == layerType32)
        layer->Image32().PixelSet(x, y, TBpp32{uint8_t(x / 3), uint8_t(y), uint8_t(x * y / 97), 255});
      else if (type == layerType8)
        layer->Image8().PixelSet(x, y, TBpp8(uint8_t((x / 4 + y / 9) % 251)));
      else if ((x / 3 + y) % 5 == 0)
        layer->Image1().PixelSet(x, y, TBpp1(1));
    }
  layer->OnUpdate();
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Faster packing and writing keep every byte of the files: the size and
// digest of each file as the writer made it before it packed on worker
// threads and wrote in large blocks.
TEST(PsdWriteBytes, FilesKeepTheirBytes) {
  const struct {
    const char* what;
    void (*build)(CMangaEngine&);
    bool packBits;
    size_t size;
    uint64_t digest;
  } cases[] = {
      {"page, packed", BuildPage, true, 216898, 0xa6c6b039d9ef5813ull},
      {"page, raw", BuildPage, false, 690868, 0x1a613b0c1b639a1dull},
      {"wide, packed", BuildWidePage, true, 2365301, 0xd7a319c1406cec55ull},
      {"wide, raw", BuildWidePage, false, 5507268, 0x36b5f6345ce7746full},
      {"large canvas", BuildLargeCanvas, true, 6608350, 0x2d69c2866f43df6bull},
      {"flat colour", [](CMangaEngine& d) { BuildFlat(d, layerType32); }, true, 226891, 0x5baec05daddfaf9ull},
      {"flat grey", [](CMangaEngine& d) { BuildFlat(d, layerType8); }, true, 68484, 0x93c78ae999e751edull},
      {"flat bits", [](CMangaEngine& d) { BuildFlat(d, layerType1); }, true, 17850, 0x445a8e3950584fceull},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMangaEngine doc(nullptr, nullptr);
    c.build(doc);
    CSavePSDInfo info;
    info.packBits = c.packBits;
    const std::string path = dir.file("bytes.psd");
    ASSERT_TRUE(SavePSD(utf8_to_unicode(path), &doc, &info, nullptr, nullptr, nullptr));
    const std::vector<uint8_t> bytes = testing_support::ReadFileBytes(path);
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_EQ(Fnv1a(bytes), c.digest) << std::hex << Fnv1a(bytes);
  }
}

// Reports seen by the counting callback, and the report (counted from 1)
// that answers false; 0 never cancels. Every report is let through the
// 100 ms spacing, so that each place the writer reports is reached.
int g_psdReports = 0;
int g_psdCancelAt = 0;
bool CountPsdReports(CProgressCallbackInfo) {
  g_lastCallbacked = 0;
  return ++g_psdReports != g_psdCancelAt;
}

// A cancel at any report, in the records, the channel data or the merged
// picture of a layered file or in the rows of a flat one, stops the writer:
// false, the target keeps its old bytes, nothing is left beside it, and the
// document is restored. Reports answered with true change no byte.
TEST(PsdWriteFailure, CancelLeavesTheOldFileAndTheDocument) {
  const struct {
    const char* what;
    void (*build)(CMangaEngine&);
  } cases[] = {
      {"page on paper",
       [](CMangaEngine& d) {
         BuildPage(d);
         d.SetCheckerBG(false);
       }},
      {"wide", BuildWidePage},
      {"flat colour", [](CMangaEngine& d) { BuildFlat(d, layerType32); }},
      {"flat grey", [](CMangaEngine& d) { BuildFlat(d, layerType8); }},
      {"flat bits", [](CMangaEngine& d) { BuildFlat(d, layerType1); }},
  };
  TempDir dir;
  const std::string target = dir.file("old.psd");
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator());
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMangaEngine doc(nullptr, nullptr);
    c.build(doc);
    const int layers = doc.LayerNum(), active = doc.ActiveIndex();
    const std::string plain = dir.file("plain.psd");
    ASSERT_TRUE(SavePSD(utf8_to_unicode(plain), &doc, nullptr, nullptr, nullptr, nullptr));
    g_psdReports = 0;
    g_psdCancelAt = 0;
    ASSERT_TRUE(SavePSD(utf8_to_unicode(target), &doc, nullptr, nullptr, nullptr, CountPsdReports));
    EXPECT_EQ(testing_support::ReadFileBytes(target), testing_support::ReadFileBytes(plain));
    std::filesystem::remove(plain);
    const int reports = g_psdReports;
    ASSERT_GT(reports, 2);
    for (const int at : {1, 2, reports / 2, reports - 1, reports}) {
      SCOPED_TRACE(at);
      ASSERT_TRUE(testing_support::WriteFileBytes(target, old));
      g_psdReports = 0;
      g_psdCancelAt = at;
      EXPECT_FALSE(SavePSD(utf8_to_unicode(target), &doc, nullptr, nullptr, nullptr, CountPsdReports));
      EXPECT_EQ(g_psdReports, at);
      EXPECT_EQ(testing_support::ReadFileBytes(target), old);
      EXPECT_EQ(entries(), 1);
      EXPECT_EQ(doc.LayerNum(), layers);
      EXPECT_EQ(doc.ActiveIndex(), active);
    }
  }
}

// A vector layer whose objects cannot be drawn for want of memory would go
// into the file as an empty layer: the save fails instead, and the target
// keeps what it held.
TEST(PsdWriteFailure, VectorLayerWithoutMemoryToDrawItFailsTheSave) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer owns the heap";
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(2048, 300, layerType32));
  int at = -1;
  CMangaLayer* layer = doc.AddLayerVector(&at, false);
  ASSERT_NE(layer, nullptr);
  CMangaVector* box = doc.AddVector(layer, -1);
  ASSERT_NE(box, nullptr);
  box->SetRect(100, 50, 1800, 200);
  box->prop.color = Bpp32(0xFF0000FFu);
  TempDir dir;
  const std::string target = dir.file("old.psd");
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  ASSERT_TRUE(testing_support::WriteFileBytes(target, old));
  {
    // The band the objects are drawn in (2048 × 256 pixels, 2 MiB) finds no
    // memory; the merged picture's slices (1 MiB) do.
    testing_support::AllocationProbe probe(size_t(3) << 19);
    EXPECT_FALSE(SavePSD(utf8_to_unicode(target), &doc, nullptr, nullptr, nullptr, nullptr));
  }
  EXPECT_EQ(testing_support::ReadFileBytes(target), old);
  // With the memory back the objects are in the file.
  ASSERT_TRUE(SavePSD(utf8_to_unicode(target), &doc, nullptr, nullptr, nullptr, nullptr));
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(utf8_to_unicode(target), &back, true, false, nullptr));
  ASSERT_EQ(back.LayerNum(), 2);
  EXPECT_EQ(Flatten(back).PixelGet(1000, 120), (TBpp32{255, 0, 0, 255}));
}

}  // namespace
}  // namespace neet
