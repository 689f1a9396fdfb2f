// PSD files checked against independent programs: ImageMagick writes
// layered files we read, and psd-tools (python3) opens the files we write.
// Each test skips when its tool is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/text_encoding.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/files/psd_read.h"
#include "engine/files/psd_write.h"
#include "tests/files/psd_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_support::HaveImageMagick;

// Debian's psd-tools (python3-psd-tools) belongs to the system's python,
// whatever python3 comes first on the path.
constexpr const char* kPython = "/usr/bin/python3";
bool HavePsdTools() { return testing_support::CommandSucceeds(std::string(kPython) + " -c 'import psd_tools'"); }

bool Near(uint8_t a, uint8_t b, int tolerance) { return std::abs(int(a) - int(b)) <= tolerance; }

TEST(PsdInterop, ImageMagickLayeredFilesRead) {
  ZARNIP_NEED_TOOL(HaveImageMagick(), "ImageMagick (imagemagick)");
  testing_support::TempDir dir;
  const std::string psd = dir.file("im.psd"), deep = dir.file("im16.psd"), raw = dir.file("im.rgba");
  // A composite and two layers: a gradient and a half-transparent patch.
  // A Q16 build keeps 16 bits for a gradient unless told otherwise.
  const std::string layers = "-size 48x32 gradient:red-blue \\( -size 48x32 gradient:red-blue \\) "
                             "\\( -size 20x10 xc:'rgba(0,255,0,0.5)' -set page +5+7 \\) ";
  ASSERT_EQ(std::system(("convert " + layers + "-depth 8 '" + psd + "'").c_str()), 0);
  ASSERT_EQ(std::system(("convert '" + psd + "[0]' -depth 8 rgba:'" + raw + "'").c_str()), 0);
  const std::vector<uint8_t> expected = testing_support::ReadFileBytes(raw);
  CImage32 flat;
  ASSERT_TRUE(OpenPSD(utf8_to_unicode(psd), &flat));
  ASSERT_EQ(expected.size(), size_t(flat.Width()) * size_t(flat.Height()) * 4);
  for (int y = 0; y < flat.Height(); ++y)
    for (int x = 0; x < flat.Width(); ++x) {
      const uint8_t* e = &expected[(size_t(y) * size_t(flat.Width()) + size_t(x)) * 4];
      const TBpp32 p = flat.PixelGet(x, y);
      ASSERT_TRUE(Near(p.r, e[0], 0) && Near(p.g, e[1], 0) && Near(p.b, e[2], 0)) << x << "," << y;
    }
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(utf8_to_unicode(psd), &doc, false, false, nullptr));
  EXPECT_EQ(doc.Width(), 48);
  ASSERT_EQ(doc.LayerNum(), 2);
  // The patch (kept 32-bit): its place and its half transparency.
  const CMangaLayer* patch = doc.LayerAt(1);
  const TBpp32 p = patch->Image32().PixelGet(5 - patch->OffsetX(), 7 - patch->OffsetY());
  EXPECT_EQ(p.g, 255);
  EXPECT_TRUE(Near(p.a, 128, 1)) << int(p.a);
  EXPECT_EQ(patch->Image32().PixelGet(4 - patch->OffsetX(), 7 - patch->OffsetY()).a, 0);

  // 16 bits per channel are not read: refused, the image and the document
  // as they were.
  ASSERT_EQ(std::system(("convert " + layers + "-depth 16 '" + deep + "'").c_str()), 0);
  CImage32 untouched(3, 2);
  EXPECT_FALSE(OpenPSD(utf8_to_unicode(deep), &untouched));
  EXPECT_EQ(untouched.Width(), 3);
  EXPECT_FALSE(OpenPSD(utf8_to_unicode(deep), &doc, true, false, nullptr));
  EXPECT_EQ(doc.LayerNum(), 2);
}

// One line per layer from psd-tools: the folder path, name, bounds,
// opacity, blend mode, clipping, visibility; then the composite as raw
// RGBA into a file.
constexpr const char* kDescribe = R"PY(
import sys
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
def walk(group, path):
    for layer in group:
        print("%s|%s|%d,%d,%d,%d|%d|%s|%d|%d" % (path, layer.name, layer.left, layer.top, layer.right,
              layer.bottom, layer.opacity, str(layer.blend_mode).split('.')[-1], int(layer.clipping_layer),
              int(layer.visible)))
        if layer.is_group():
            walk(layer, path + "/" + layer.name)
walk(psd, "")
image = psd.composite(ignore_preview=True).convert("RGBA")
open(sys.argv[2], "wb").write(image.tobytes())
)PY";

// Our files as psd-tools reads them: every layer's place and properties,
// folders, and a composite equal to our flattening, a multiplied layer
// inside a pass-through folder included.
TEST(PsdInterop, PsdToolsOpensOurFiles) {
  ZARNIP_NEED_TOOL(HavePsdTools(), "psd-tools (python3-psd-tools)");
  testing_support::TempDir dir;
  const std::string psd = dir.file("ours.psd"), raw = dir.file("ours.rgba"), script = dir.file("describe.py");
  testing_support::WriteFileBytes(script, std::vector<uint8_t>(kDescribe, kDescribe + std::strlen(kDescribe)));

  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(64, 48));
  auto add = [&](TLayerType type, int id, int parent, const wchar_t* name) {
    CMangaLayer proto;
    proto.SetType(type);
    proto.SetID(id);
    proto.SetParentID(parent);
    proto.SetName(name);
    if (type == layerTypeFolder) proto.SetMode(layerModeThrough);
    CMangaLayer* layer = doc.AddLayer(doc.LayerNum() - 1, &proto);
    layer->Initialize(64, 48);
    return layer;
  };
  CMangaLayer* base = add(layerType32, 1, -1, L"base");
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) base->Image32().PixelSet(x, y, TBpp32{uint8_t(x * 4), uint8_t(y * 5), 90, 255});
  CMangaLayer* inner = add(layerType32, 2, 9, L"内側");
  for (int y = 10; y < 30; ++y)
    for (int x = 8; x < 40; ++x) inner->Image32().PixelSet(x, y, TBpp32{200, 30, 30, 180});
  inner->SetMode(layerModeMul);
  inner->SetAlpha(200);
  CMangaLayer* clip = add(layerType32, 3, 9, L"clip");
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 20; ++x) clip->Image32().PixelSet(x, y, TBpp32{0, 250, 0, 255});
  clip->SetClipping(true);
  add(layerTypeFolder, 9, -1, L"group");
  add(layerType32, 4, -1, L"hidden")->SetVisible(false);
  for (auto& l : {base, inner, clip}) l->OnUpdate();
  const std::wstring path = utf8_to_unicode(psd);
  ASSERT_TRUE(SavePSD(path, &doc, nullptr, nullptr, nullptr, nullptr));

  std::string out;
  ASSERT_TRUE(testing_support::RunCommand(std::string(kPython) + " '" + script + "' '" + psd + "' '" + raw + "'", out))
      << out;
  EXPECT_NE(out.find("|base|0,0,64,48|255|NORMAL|0|1"), std::string::npos) << out;
  EXPECT_NE(out.find("|group|0,0,40,48|255|PASS_THROUGH|0|1"), std::string::npos) << out;
  EXPECT_NE(out.find("/group|内側|8,10,40,30|200|MULTIPLY|0|1"), std::string::npos) << out;
  EXPECT_NE(out.find("/group|clip|0,0,20,48|255|NORMAL|1|1"), std::string::npos) << out;
  EXPECT_NE(out.find("|hidden|"), std::string::npos) << out;
  EXPECT_NE(out.find("|0|0\n"), std::string::npos) << out;

  CImage32 flat(64, 48);
  CRasterizeOption option;
  ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));
  const std::vector<uint8_t> composite = testing_support::ReadFileBytes(raw);
  ASSERT_EQ(composite.size(), size_t(64 * 48 * 4));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t* c = &composite[(size_t(y) * 64 + size_t(x)) * 4];
      const TBpp32 p = flat.PixelGet(x, y);
      EXPECT_TRUE(Near(p.r, c[0], 1) && Near(p.g, c[1], 1) && Near(p.b, c[2], 1) && Near(p.a, c[3], 1))
          << x << "," << y;
    }
}

// What other programs put in their files, built byte by byte: a layer at
// part fill, a group nested in a group marked by "lsdk", and a clipped
// layer at the bottom of a group with nothing to clip to. Our document
// flattens to what psd-tools composes.
constexpr const char* kComposite = R"PY(
import sys
from psd_tools import PSDImage
image = PSDImage.open(sys.argv[1]).composite(ignore_preview=True).convert("RGBA")
open(sys.argv[2], "wb").write(image.tobytes())
)PY";

TEST(PsdInterop, OtherProgramsLayersLookAsInPsdTools) {
  ZARNIP_NEED_TOOL(HavePsdTools(), "psd-tools (python3-psd-tools)");
  using namespace psd_fixture;
  using Vec = std::vector<uint8_t>;
  constexpr int kW = 24, kH = 16;
  testing_support::TempDir dir;
  const std::string raw = dir.file("theirs.rgba"), script = dir.file("composite.py");
  testing_support::WriteFileBytes(script, Vec(kComposite, kComposite + std::strlen(kComposite)));
  // Bounds filled with one colour; the background gets a gradient.
  auto paint = [](int top, int left, int bottom, int right, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Layer l;
    l.top = top;
    l.left = left;
    l.bottom = bottom;
    l.right = right;
    const size_t n = size_t(right - left) * size_t(bottom - top);
    l.channels = {RawChannel(0, Vec(n, r)), RawChannel(1, Vec(n, g)), RawChannel(2, Vec(n, b)),
                  RawChannel(0xFFFF, Vec(n, a))};
    return l;
  };
  Layer background = paint(0, 0, kH, kW, 0, 0, 90, 255);
  for (int i = 0; i < kW * kH; ++i) background.channels[0].data.v[size_t(2 + i)] = uint8_t(i % kW * 10);
  auto section = [](const char* key, uint32_t type, const char* blend) {
    Layer l;
    Bytes d;
    d.U32(type);
    if (blend) d.Tag("8BIM").Tag(blend);
    l.extras = Extra(key, d);
    return l;
  };
  Layer fill = paint(2, 2, 10, 12, 250, 20, 20, 255);
  fill.extras = Extra("iOpa", Bytes().U8(100).Zeros(3));
  // (psd-tools isolates a pass-through group inside another, so this
  // layer keeps the normal mode.)
  const Layer nested = paint(4, 8, 14, 20, 40, 200, 90, 180);
  Layer loose = paint(6, 14, 16, 24, 20, 20, 240, 200);
  loose.clipping = 1;
  // Bottom first: background, outer divider, the loose clipped layer,
  // the layer at part fill, inner divider, the nested layer, the inner
  // group, the outer group.
  const std::vector<Layer> layers = {background, section("lsct", 3, nullptr), loose, fill,
                                     section("lsdk", 3, nullptr), nested, section("lsdk", 1, "pass"),
                                     section("lsct", 1, "pass")};
  const Vec bytes = File(Header(3, kH, kW, 8, 3), {}, {}, LayerSection(layers),
                         RawMerged({Vec(kW * kH, 255), Vec(kW * kH, 255), Vec(kW * kH, 255)}));
  const std::wstring path = Save(dir, "theirs.psd", bytes);
  std::string out;
  ASSERT_TRUE(testing_support::RunCommand(std::string(kPython) + " '" + script + "' '" + unicode_to_utf8(path) +
                                              "' '" + raw + "'",
                                          out))
      << out;
  const Vec composite = testing_support::ReadFileBytes(raw);
  ASSERT_EQ(composite.size(), size_t(kW * kH * 4));

  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(path, &doc, false, false, nullptr));
  ASSERT_EQ(doc.LayerNum(), 6);
  EXPECT_EQ(doc.LayerAt(4)->Type(), layerTypeFolder);
  EXPECT_EQ(doc.LayerAt(3)->ParentID(), doc.LayerAt(4)->ID());
  CImage32 flat(kW, kH);
  CRasterizeOption option;
  ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* c = &composite[(size_t(y) * kW + size_t(x)) * 4];
      const TBpp32 p = flat.PixelGet(x, y);
      EXPECT_TRUE(Near(p.r, c[0], 2) && Near(p.g, c[1], 2) && Near(p.b, c[2], 2) && Near(p.a, c[3], 2))
          << x << "," << y << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b) << " against " << int(c[0])
          << " " << int(c[1]) << " " << int(c[2]);
    }
}

}  // namespace
}  // namespace neet
