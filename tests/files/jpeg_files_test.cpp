/*
 * Tests loading and saving JPEG pictures, both in memory and as files. Two helpers supply the
 * input: Encode runs a picture through the saver under test, while MakeJpeg drives libjpeg
 * directly, so grey, CMYK, progressive and restart-marked files do not depend on that saver.
 * Several tests then cut, repeat or patch segments found by their marker codes and check whether
 * Load accepts the result. The failure tests also check what must stay unchanged, such as the
 * image, the target file or the output pointers.
 */
#include "engine/files/jpeg_files.h"

#include <gtest/gtest.h>

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/text_encoding.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using ByteVector = std::vector<uint8_t>;

// The empty braces become the end-of-stream iterator. A file that cannot be opened gives an empty
// vector, not an error.
ByteVector ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteVector(std::istreambuf_iterator<char>(in), {});
}

// A smooth test picture; alpha varies and is half transparent in places.
CImage32 Gradient(int w, int h) {
  CImage32 image(w, h);
  // For a width of 64, red runs from 0 to 63 * 255 / 64 = 251. The casts keep the low eight bits,
  // so alpha starts again at 0 when x reaches 64, and blue wraps where 128 + x - y leaves 0 to
  // 255.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.PixelSetNC(x, y, TBpp32{uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t(128 + x - y), uint8_t(x * 4)});
  return image;
}

// Returns the largest difference in a single colour channel and ignores alpha. The loops use the
// size of a, so b must be at least as large.
int MaxColourDifference(const CImage32& a, const CImage32& b) {
  int worst = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const TBpp32 p = a.PixelGet(x, y), q = b.PixelGet(x, y);
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  }
  return worst;
}

bool AllOpaque(const CImage32& image) { return !image.IncludeTransparency(); }

// Returns an empty vector when saving fails. Otherwise the bytes are copied and the saver's buffer
// is released with free, as it is not a new[] allocation.
ByteVector Encode(const CImage32& image, int quality) {
  unsigned char* data = nullptr;
  int size = 0;
  if (!SaveJpegStream(&image, quality, &data, &size)) return {};
  ByteVector out(data, data + size);
  std::free(data);
  return out;
}

// A JPEG made directly with libjpeg from samples of the given colour space,
// with a restart marker every restartRows MCU rows (0: none).
ByteVector MakeJpeg(int w, int h, J_COLOR_SPACE space, int components, bool progressive, const ByteVector& samples,
               int restartRows = 0) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error handler must be in place before jpeg_create_compress, which can already report
  // errors. The standard handler ends the whole process on a fatal error, so bad arguments here
  // stop the test program.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* data = nullptr;
  unsigned long size = 0;
  // Given a null buffer and size 0, libjpeg allocates the output itself and leaves it to the
  // caller to free.
  jpeg_mem_dest(&cinfo, &data, &size);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  // The defaults depend on the input colour space, so that is set first. They also reset the
  // quality tables and the scan script, so quality and progression have to follow.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  cinfo.restart_in_rows = restartRows;
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline, which ends the loop. Rows are packed without
  // padding: with 16 RGB pixels to a row, row 2 starts at byte 2 * 16 * 3 = 96. The samples must
  // hold w * h * components bytes.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(cinfo.next_scanline) * size_t(w) * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The final size is known only after jpeg_finish_compress. Destroying the compressor does not
  // free the memory buffer, so it can still be copied here.
  ByteVector out(data, data + size);
  std::free(data);
  return out;
}

// Meant for pictures of one flat colour; the tolerance of 3 absorbs rounding in the colour
// conversion and quantisation.
void ExpectCentre(const CImage32& image, int r, int g, int b) {
  const TBpp32 p = image.PixelGet(image.Width() / 2, image.Height() / 2);
  EXPECT_NEAR(p.r, r, 3);
  EXPECT_NEAR(p.g, g, 3);
  EXPECT_NEAR(p.b, b, 3);
}

bool Load(const ByteVector& data, CImage32* image) { return LoadJpegStream(image, data.data(), int(data.size())); }

// Alpha is 0 in the left column of the source, so a writer that blended the colours with it would
// exceed the limit of 12 by far.
TEST(Jpeg, FileRoundTripIsOpaqueAndClose) {
  testing_support::TempDir dir;
  const std::wstring path = utf8_to_unicode(dir.file("picture.jpg"));
  const CImage32 source = Gradient(64, 48);
  ASSERT_TRUE(SaveJpeg(&source, path, 95));
  CImage32 loaded;
  ASSERT_TRUE(LoadJpeg(&loaded, path));
  EXPECT_EQ(loaded.Width(), 64);
  EXPECT_EQ(loaded.Height(), 48);
  EXPECT_TRUE(AllOpaque(loaded));
  // Colours are written as if opaque, not composited with the alpha.
  EXPECT_LE(MaxColourDifference(loaded, source), 12);
}

TEST(Jpeg, QualityIsHonoured) {
  const CImage32 source = Gradient(96, 96);
  const ByteVector low = Encode(source, 10);
  const ByteVector mid = Encode(source, 50);
  const ByteVector high = Encode(source, 95);
  // Checking the smallest result is enough: an empty mid or high would fail the strict size
  // comparisons that follow.
  ASSERT_FALSE(low.empty());
  EXPECT_LT(low.size(), mid.size());
  EXPECT_LT(mid.size(), high.size());
  CImage32 fromLow, fromHigh;
  ASSERT_TRUE(Load(low, &fromLow));
  ASSERT_TRUE(Load(high, &fromHigh));
  EXPECT_GT(MaxColourDifference(fromLow, source), MaxColourDifference(fromHigh, source));
  // Out-of-range qualities are clamped, not refused.
  EXPECT_EQ(Encode(source, 0), Encode(source, 1));
  EXPECT_EQ(Encode(source, 150), Encode(source, 100));
}

// The image form, the raw RGB form and the file form must produce the same bytes for the same
// picture and quality.
TEST(Jpeg, StreamFormsAgree) {
  const CImage32 source = Gradient(40, 30);
  unsigned char* data = nullptr;
  int size = 0;
  ASSERT_TRUE(SaveJpegStream(&source, 90, &data, &size));
  const ByteVector fromImage(data, data + size);
  std::free(data);
  ASSERT_GT(fromImage.size(), 4u);
  // A JPEG starts with the start-of-image marker FF D8 and ends with the end-of-image marker FF
  // D9.
  EXPECT_EQ(fromImage[0], 0xFF);
  EXPECT_EQ(fromImage[1], 0xD8);
  EXPECT_EQ(fromImage[fromImage.size() - 2], 0xFF);
  EXPECT_EQ(fromImage.back(), 0xD9);

  // Three bytes to a pixel without row padding, so the 40 × 30 picture takes 3600 bytes.
  ByteVector rgb;
  for (int y = 0; y < source.Height(); ++y) {
    for (int x = 0; x < source.Width(); ++x) {
      const TBpp32 p = source.PixelGet(x, y);
      rgb.insert(rgb.end(), {p.r, p.g, p.b});
    }
  }
  data = nullptr;
  ASSERT_TRUE(SaveJpegStream(rgb.data(), 40, 30, 90, &data, &size));
  EXPECT_EQ(ByteVector(data, data + size), fromImage);
  std::free(data);

  testing_support::TempDir dir;
  const std::string path = dir.file("same.jpg");
  ASSERT_TRUE(SaveJpeg(&source, utf8_to_unicode(path), 90));
  EXPECT_EQ(ReadBytes(path), fromImage);
}

TEST(Jpeg, ReadsGreyProgressiveAndCmyk) {
  constexpr int kSide = 16;
  ByteVector grey, colour, cmyk;
  for (int i = 0; i < kSide * kSide; ++i) {
    grey.push_back(uint8_t(i));
    colour.insert(colour.end(), {200, 40, 90});
    cmyk.insert(cmyk.end(), {0, 255, 255, 255});  // Adobe (inverted) samples: full cyan ink, nothing else
  }
  CImage32 image;
  ASSERT_TRUE(Load(MakeJpeg(kSide, kSide, JCS_GRAYSCALE, 1, false, grey), &image));
  EXPECT_TRUE(AllOpaque(image));
  // Pixel i was given the value i, so its position predicts its grey: i = 35 lies at column 3, row
  // 2 and must read as 35, give or take 6.
  for (int i = 0; i < kSide * kSide; ++i) {
    const TBpp32 p = image.PixelGet(i % kSide, i / kSide);
    ASSERT_TRUE(p.r == p.g && p.g == p.b);
    ASSERT_NEAR(p.r, i, 6);
  }

  ASSERT_TRUE(Load(MakeJpeg(kSide, kSide, JCS_RGB, 3, true, colour), &image));
  EXPECT_TRUE(AllOpaque(image));
  ExpectCentre(image, 200, 40, 90);

  // libjpeg adds an Adobe marker when it writes CMYK, which goes with the inverted samples used
  // here. Cyan 0 means full ink and so red 0, while 255 in the other channels means no ink.
  ASSERT_TRUE(Load(MakeJpeg(kSide, kSide, JCS_CMYK, 4, false, cmyk), &image));
  EXPECT_TRUE(AllOpaque(image));
  ExpectCentre(image, 0, 255, 255);
}

// Progressive data repeating its last scan: a few repeats decode, more
// scans than the limit are refused.
TEST(Jpeg, ScanCountIsLimited) {
  ByteVector samples(16 * 16 * 3, 77);
  const ByteVector file = MakeJpeg(16, 16, JCS_RGB, 3, true, samples);
  size_t lastScan = 0;
  // Entropy-coded data has a zero stuffed after a 0xFF byte, so the pair FF DA does not occur
  // inside it. The loop runs to the end and keeps the last start-of-scan marker.
  for (size_t i = 0; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xDA) lastScan = i;
  ASSERT_GT(lastScan, 0u);
  // Runs from the marker of the last scan up to, but not including, the two-byte end-of-image
  // marker, so that copies can be appended one after another.
  const ByteVector scan(file.begin() + std::ptrdiff_t(lastScan), file.end() - 2);
  // The second case appends more scans than the limit by itself, so it is over the limit however
  // many scans the file had to begin with.
  for (const auto& [repeats, loads] : {std::pair{5, true}, std::pair{kJpegMaxScans + 10, false}}) {
    ByteVector crafted(file.begin(), file.end() - 2);
    for (int r = 0; r < repeats; ++r) crafted.insert(crafted.end(), scan.begin(), scan.end());
    crafted.insert(crafted.end(), {0xFF, 0xD9});
    CImage32 image;
    EXPECT_EQ(Load(crafted, &image), loads) << repeats << " repeats";
  }
}

TEST(Jpeg, BadDataIsRefused) {
  const ByteVector good = Encode(Gradient(32, 32), 90);
  ByteVector damagedStart = good;
  damagedStart[0] = damagedStart[1] = 0;
  // Cut inside the entropy-coded data, well after the headers.
  const ByteVector big = Encode(Gradient(256, 256), 90);
  const ByteVector truncated(big.begin(), big.begin() + std::ptrdiff_t(big.size() * 3 / 4));
  const ByteVector garbage(500, 0x5A);
  // This width and the next lie on either side of the limit: one pixel over must be refused,
  // exactly kJpegMaxSide must load.
  const ByteVector tooWide = MakeJpeg(kJpegMaxSide + 1, 1, JCS_GRAYSCALE, 1, false, ByteVector(kJpegMaxSide + 1, 0));
  const ByteVector widest = MakeJpeg(kJpegMaxSide, 1, JCS_GRAYSCALE, 1, false, ByteVector(kJpegMaxSide, 0));

  struct Case {
    const char* name;
    const ByteVector& data;
    bool keepsImage;  // refused before the image is touched
  };
  for (const Case& c : {Case{"damaged start", damagedStart, true}, Case{"garbage", garbage, true},
                        Case{"too wide", tooWide, true}, Case{"truncated", truncated, false}}) {
    SCOPED_TRACE(c.name);
    CImage32 image(2, 2);
    // A known size and fill show whether a refused load has touched the image. The truncated case
    // fails only during decoding, so its image is not checked.
    image.Fill(Bpp32(0x12345678));
    EXPECT_FALSE(Load(c.data, &image));
    if (c.keepsImage) {
      EXPECT_TRUE(image.Width() == 2 && image.IsFlat(Bpp32(0x12345678)));
    }
  }
  CImage32 image;
  EXPECT_TRUE(Load(widest, &image));
  EXPECT_EQ(image.Width(), kJpegMaxSide);
  EXPECT_FALSE(LoadJpegStream(&image, good.data(), 0));
  EXPECT_FALSE(LoadJpegStream(&image, good.data(), -5));
  EXPECT_FALSE(LoadJpegStream(nullptr, good.data(), int(good.size())));
  EXPECT_FALSE(LoadJpeg(&image, L"/nonexistent/folder/picture.jpg"));
}

// The position of the first (or last) marker code (0xFF, code); 0 when
// there is none.
size_t FindMarker(const ByteVector& data, uint8_t code, bool last = false) {
  // Position 0 can stand for "not found" because a JPEG has its start-of-image marker there.
  // Callers assert a result above 0 before using it.
  size_t found = 0;
  for (size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] == 0xFF && data[i + 1] == code) {
      found = i;
      if (!last) break;
    }
  }
  return found;
}

TEST(Jpeg, HugeHeaderOverLittleDataIsRefusedBeforeDecoding) {
  // 8 × 8 pixels of data under a header that says 32760 × 32760: decoding
  // it took 4 GB and most of a minute (10 GB for the progressive form).
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    ByteVector file = MakeJpeg(8, 8, JCS_RGB, 3, progressive, ByteVector(8 * 8 * 3, 90));
    // The frame header carries marker C2 in a progressive file and C0 in a baseline one.
    const size_t sof = FindMarker(file, progressive ? 0xC2 : 0xC0);
    ASSERT_GT(sof, 0u);
    // After the marker come two length bytes and one precision byte, so the height is at offset 5
    // and the width at offset 7, high byte first. 32760 is 0x7FF8 and is stored as 7F F8.
    for (size_t at : {sof + 5, sof + 7}) file[at] = 32760 >> 8, file[at + 1] = 32760 & 0xFF;
    testing_support::AllocationProbe probe(size_t(64) << 20);
    CImage32 image;
    EXPECT_FALSE(Load(file, &image));
    EXPECT_LT(probe.Largest(), size_t(1) << 20);
  }
}

TEST(Jpeg, ScanCutShortAtAMarkerIsDamage) {
  // The second half of the scan replaced by the end of the image: the rest
  // would read as plain grey.
  const ByteVector big = Encode(Gradient(256, 256), 90);
  const size_t sos = FindMarker(big, 0xDA, true);
  ASSERT_GT(sos, 0u);
  // Keeps the scan header and about half of the scan, then closes the file properly, so only the
  // missing blocks can reveal the damage.
  ByteVector cut(big.begin(), big.begin() + std::ptrdiff_t(sos + (big.size() - sos) / 2));
  cut.insert(cut.end(), {0xFF, 0xD9});
  CImage32 image;
  EXPECT_FALSE(Load(cut, &image));

  // An interval cut short before its restart marker is passed over: the
  // decoder picks up again at the marker.
  ByteVector samples(64 * 64, 0);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 7);
  // A grey MCU row is 8 pixels high, so 64 rows form 8 intervals with a restart marker between
  // neighbours.
  const ByteVector intact = MakeJpeg(64, 64, JCS_GRAYSCALE, 1, false, samples, 1);
  const size_t scan = FindMarker(intact, 0xDA);
  // The two bytes after the marker give the header length, high byte first and counting
  // themselves. With one component that is 8, so the data starts at scan + 2 + 8.
  const size_t dataStart = scan + 2 + (size_t(intact[scan + 2]) << 8 | intact[scan + 3]);
  const size_t firstRestart = FindMarker(intact, 0xD0);
  ASSERT_GT(firstRestart, dataStart);
  ByteVector emptied = intact;
  // Removes all data of the first interval, so its restart marker D0 directly follows the scan
  // header.
  emptied.erase(emptied.begin() + std::ptrdiff_t(dataStart), emptied.begin() + std::ptrdiff_t(firstRestart));
  CImage32 whole;
  ASSERT_TRUE(Load(intact, &whole));
  ASSERT_TRUE(Load(emptied, &image));
  // The top row has lost its data and must differ. The bottom row belongs to the last interval,
  // and since prediction starts afresh at a restart marker, it must match exactly.
  EXPECT_NE(image.PixelGet(0, 0), whole.PixelGet(0, 0));
  for (int x = 0; x < 64; ++x) EXPECT_EQ(image.PixelGet(x, 63), whole.PixelGet(x, 63)) << x;
}

// A file whose data is whole but lacks the end-of-image marker reads like
// the whole file; a cut into the scan data is still damage, and so is any
// cut of progressive data, which may lose whole scans without a trace.
TEST(Jpeg, OnlyTheEndMarkerMissingStillReads) {
  ByteVector samples(64 * 48 * 3);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 13 + i / 190);
  const ByteVector baseline = MakeJpeg(64, 48, JCS_RGB, 3, false, samples);
  const ByteVector restarts = MakeJpeg(64, 48, JCS_RGB, 3, false, samples, 1);
  const ByteVector progressive = MakeJpeg(64, 48, JCS_RGB, 3, true, samples);
  const auto cut = [](const ByteVector& file, size_t bytes) {
    return ByteVector(file.begin(), file.end() - std::ptrdiff_t(bytes));
  };
  struct Case {
    const char* name;
    ByteVector whole;
    size_t cutBytes;
    bool reads;
  };
  for (const Case& c : {Case{"baseline", baseline, 2, true}, Case{"restart markers", restarts, 2, true},
                        Case{"baseline into the scan", baseline, 40, false},
                        Case{"progressive", progressive, 2, false}}) {
    SCOPED_TRACE(c.name);
    // Confirms that the file ends in the end-of-image marker. Cutting 2 bytes then removes just
    // that marker, while cutting 40 also takes 38 bytes before it.
    ASSERT_EQ(c.whole[c.whole.size() - 1], 0xD9);
    CImage32 whole, image;
    ASSERT_TRUE(Load(c.whole, &whole));
    EXPECT_EQ(Load(cut(c.whole, c.cutBytes), &image), c.reads);
    if (c.reads) {
      ASSERT_EQ(image.Width(), whole.Width());
      EXPECT_EQ(std::memcmp(image.PixelAddressNC(0, 0), whole.PixelAddressNC(0, 0), whole.BlockBytes()), 0);
    }
  }
}

TEST(Jpeg, WriteFailureIsReportedAndKeepsTheTarget) {
  testing_support::TempDir dir;
  const std::string target = dir.file("keep.jpg");
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the saves are tried.
  std::ofstream(target) << "old";
  CImage32 empty;
  empty.Free();
  EXPECT_FALSE(SaveJpeg(&empty, utf8_to_unicode(target), 90));
  EXPECT_FALSE(SaveJpeg(nullptr, utf8_to_unicode(target), 90));
  EXPECT_EQ(ReadBytes(target), (ByteVector{'o', 'l', 'd'}));
  // One directory entry means the failed saves left no partial or temporary file beside the
  // target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

  const CImage32 image = Gradient(8, 8);
  EXPECT_FALSE(SaveJpeg(&image, utf8_to_unicode(dir.file("missing/picture.jpg")), 90));
  unsigned char sentinel = 0;
  unsigned char* data = &sentinel;  // must stay untouched
  int size = -1;
  EXPECT_FALSE(SaveJpegStream(&empty, 90, &data, &size));
  EXPECT_EQ(size, -1);
  EXPECT_EQ(data, &sentinel);
  EXPECT_FALSE(SaveJpegStream(&image, 90, nullptr, &size));
}

}  // namespace
}  // namespace neet
