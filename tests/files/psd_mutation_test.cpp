// Thousands of damaged variants of valid layered PSD files, each read by
// every PSD reader: none may crash, hang, read or write outside its memory
// (run under `make asan`) or allocate beyond what the file can hold.
#include <gtest/gtest.h>

#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/files/psd_read.h"
#include "engine/files/psd_read_pixels.h"
#include "engine/files/psd_read_sections.h"
#include "platform/os/random.h"
#include "tests/files/psd_test_support.h"

namespace neet {
namespace {

using namespace psd_fixture;
using testing_support::TempDir;
using Vec = std::vector<uint8_t>;

Vec Ramp(size_t n, int step) {
  Vec v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * size_t(step) / 3);
  return v;
}

// A layered file of the mode (3 RGB or 4 CMYK), 40 × 30: a background, a
// folder holding a masked hidden layer, its divider, and a top layer;
// resources with resolution, target layer and a raw thumbnail; a packed
// merged picture.
Vec ValidFile(uint32_t mode) {
  const uint16_t colours = mode == 4 ? 4 : 3;
  auto layer = [&](int32_t top, int32_t left, int32_t bottom, int32_t right, bool packed) {
    Layer l;
    l.top = top;
    l.left = left;
    l.bottom = bottom;
    l.right = right;
    const int w = right - left, h = bottom - top;
    const size_t n = size_t(w) * size_t(h);
    l.channels.push_back(packed ? PackedChannel(0xFFFF, Vec(n, 255), w) : RawChannel(0xFFFF, Vec(n, 200)));
    for (uint16_t c = 0; c < colours; ++c)
      l.channels.push_back(packed ? PackedChannel(c, Ramp(n, c + 1), w) : RawChannel(c, Ramp(n, c + 2)));
    return l;
  };
  Layer background = layer(0, 0, 30, 40, true);
  background.sjisName = unicode_to_sjis(L"背景");
  Layer divider;
  divider.channels = {RawChannel(0xFFFF, {}), RawChannel(0, {})};
  divider.extras = Bytes().Raw(Luni(u"</Layer group>")).Raw(Lsct(3));
  Layer masked = layer(5, -3, 20, 17, true);
  masked.flags = 2;
  masked.mask.Zeros(36);
  masked.channels.push_back(PackedChannel(0xFFFE, Vec(300, 128), 20));
  masked.channels.push_back(RawChannel(0xFFFD, Vec(7, 1)));
  masked.extras = Luni(u"ink \U0001F58B");
  Layer folder;
  folder.key = "pass";
  folder.extras = Bytes().Raw(Luni(u"Group")).Raw(Lsct(1, "pass"));
  Layer top = layer(2, 30, 12, 45, false);
  top.key = "mul ";
  top.opacity = 100;
  const Bytes layers = LayerSection({background, divider, masked, folder, top});
  Bytes target;
  target.U16(1);
  const Bytes resources =
      Bytes().Raw(Resolution(144 << 16, 144 << 16)).Raw(Resource(1024, target)).Raw(RawThumbnail(1036, 4, 3, Ramp(36, 5)));
  std::vector<Vec> planes;
  for (uint16_t c = 0; c < colours; ++c) planes.push_back(Ramp(40 * 30, c + 3));
  return File(Header(colours, 30, 40, 8, mode), {}, resources, layers, PackedMerged(planes, 40));
}

// The readers over the file (the probes and the one-channel reader share
// the parts of the flat reader they use); true when the layered read and
// the merged picture after it succeeded.
bool ReadEverything(const std::wstring& path, CMangaEngine& doc) {
  CImage32 colour;
  int w = 0, h = 0;
  OpenPSD(path, &colour);
  OpenPSDThumb(path, &colour, &w, &h, nullptr);
  OpenPSD(path, &doc, true, false, nullptr);

  CPsdFront front;
  std::vector<TPsdLayerRecord> records;
  if (!front.Open(path) || !ReadLayerRecords(*front.cursor, front.header, records)) return false;
  CImageTile32 work;
  CImageTile8 alpha;
  for (const TPsdLayerRecord& r : records)
    if (!ReadRecordPixels(*front.cursor, front.header, r, work, alpha, nullptr, 0, 0)) return false;
  if (!LeaveLayerSection(*front.cursor)) return false;
  return ReadMergedPlanes(*front.cursor, front.header, 4, [](int, const CImage8&) { return true; });
}

// One damaged copy of the file.
Vec Mutate(const Vec& valid) {
  Vec v = valid;
  auto at = [&]() { return size_t(Rand()) * size_t(kRandMax + 1) + size_t(Rand()); };
  static const uint32_t kExtremes[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000u,
                                       0xFFFFFFFFu, 32760, 32761};
  switch (Rand() % 5) {
    case 0:  // a few bytes anywhere
      for (int k = 1 + Rand() % 4; k > 0; --k) v[at() % v.size()] = uint8_t(Rand());
      break;
    case 1: {  // a 32-bit field at an extreme
      const size_t i = at() % (v.size() - 3);
      const uint32_t x = kExtremes[size_t(Rand()) % std::size(kExtremes)];
      for (int b = 0; b < 4; ++b) v[i + size_t(b)] = uint8_t(x >> (24 - 8 * b));
      break;
    }
    case 2: {  // a 16-bit field at an extreme
      const size_t i = at() % (v.size() - 1);
      const uint32_t x = kExtremes[size_t(Rand()) % std::size(kExtremes)];
      v[i] = uint8_t(x >> 8);
      v[i + 1] = uint8_t(x);
      break;
    }
    case 3:  // cut short
      v.resize(at() % v.size());
      break;
    default: {  // bytes dropped from the middle
      const size_t i = at() % v.size();
      v.erase(v.begin() + ptrdiff_t(i), v.begin() + ptrdiff_t(std::min(v.size(), i + 1 + size_t(Rand() % 40))));
      break;
    }
  }
  return v;
}

TEST(PsdMutation, DamagedVariantsReadSafely) {
  TempDir dir;
  Srand(20240601);
  // One document serves every read (each read starts it afresh).
  CMangaEngine doc(nullptr, nullptr);
  int variants = 0;
  for (uint32_t mode : {3u, 4u}) {
    const Vec valid = ValidFile(mode);
    ASSERT_TRUE(ReadEverything(Save(dir, "valid.psd", valid), doc)) << mode;
    for (int i = 0; i < 1500; ++i, ++variants) {
      const std::wstring path = Save(dir, "m.psd", Mutate(valid));
      ReadEverything(path, doc);
    }
  }
  EXPECT_EQ(variants, 3000);
}

}  // namespace
}  // namespace neet
