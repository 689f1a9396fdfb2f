/*
 * Checks the PackBits packing and unpacking of CPSDUtil, the transfer of decoded planes into tiled
 * images, the writing of channels and the probing of file headers. Expected packets come from
 * tables written by hand or from PackBytewise, a slow second packer, so the vector scanner is not
 * judged by its own output. The decoders read from an open CFileSeek at its current position, so
 * their input bytes are first saved into a TempDir. That position is shared between calls:
 * ReadRLECounts has to run before UnPackRLE, which goes on from the first packed row. Output
 * buffers are often filled with 0xEE first, which makes stray or missing writes visible.
 */
#include "engine/files/psd_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/os/random.h"
#include "tests/files/psd_test_support.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using psd_fixture::Bytes;
using testing_support::TempDir;
using Vec = std::vector<uint8_t>;

Vec Repeat(size_t n, uint8_t v) { return Vec(n, v); }

// Gives 1, 2, 1, 2 and so on. No two neighbours are equal, so the packer can find no run and must
// cut the literal by length alone.
Vec Alternating(size_t n) {
  Vec v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(1 + (i & 1));
  return v;
}

// The packed form of a 125-byte literal header followed by its bytes.
Vec Literal(const Vec& bytes) {
  // A literal's header is its length less one: 125 bytes give 0x7C and 75 bytes give 0x4A. The
  // input must not be empty, since a length of 0 would wrap to 0xFF, the header of a run of two.
  Vec out{uint8_t(bytes.size() - 1)};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

Vec Join(std::initializer_list<Vec> parts) {
  Vec out;
  for (const Vec& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A header byte h up to 0x7F announces h + 1 literal bytes, while one from 0x81 up is negative and
// repeats the next byte 1 - h times. So 300 equal bytes become 125 + 125 + 50: 0x84 is -124, or
// 125 copies, and 0xCF is -49, or 50 copies. The pair in {1, 2, 2, 3} stays inside literals
// because a run is started only at the beginning of a packet.
TEST(PsdPackRLE, ByteTable) {
  const Vec alt = Alternating(200);
  const struct {
    const char* what;
    Vec in;
    Vec out;
  } cases[] = {
      {"empty", {}, {}},
      {"run of four", {5, 5, 5, 5}, {0xFD, 5}},
      {"literal", {1, 2, 3}, {0x02, 1, 2, 3}},
      {"single byte", {9}, {0x00, 9}},
      {"pair is a run", {1, 1}, {0xFF, 1}},
      {"pair split by literal", {1, 2, 2, 3}, {0x01, 1, 2, 0x01, 2, 3}},
      {"runs cut at 125", Repeat(300, 7), {0x84, 7, 0x84, 7, 0xCF, 7}},
      {"literals cut at 125", alt,
       Join({Literal(Vec(alt.begin(), alt.begin() + 125)), Literal(Vec(alt.begin() + 125, alt.end()))})},
  };
  for (const auto& c : cases) {
    Vec out{0xAA};  // appends after what is there
    EXPECT_TRUE(CPSDUtil::PackRLE(c.in, out));
    EXPECT_EQ(out, Join({{0xAA}, c.out})) << c.what;
  }
}

// PackRLERun cuts at 120 copies, not at the 125 of PackRLE: 0x89 is -119, or 120 copies. Thus 300
// gives 120 + 120 + 60, the last header being 0xC5, or -59. For 121 the one byte left over is
// written as a literal of one, 0x00 and the value.
TEST(PsdPackRLE, RunTable) {
  const struct {
    int n;
    Vec out;
  } cases[] = {
      {0, {}},
      {1, {0x00, 4}},
      {119, {0x8A, 4}},
      {120, {0x89, 4}},
      {121, {0x89, 4, 0x00, 4}},
      {300, {0x89, 4, 0x89, 4, 0xC5, 4}},
  };
  for (const auto& c : cases) {
    Vec out;
    EXPECT_TRUE(CPSDUtil::PackRLERun(c.n, 4, out));
    EXPECT_EQ(out, c.out) << c.n;
  }
}

// The packets as the format's rule makes them, one byte at a time: a run
// takes up to 124 following bytes equal to its first, a literal ends before
// the first byte equal to the one before it (at most 124 following bytes).
Vec PackBytewise(const Vec& in) {
  Vec out;
  for (size_t pos = 0; pos < in.size();) {
    // The kind of packet is fixed by its first two bytes alone. In {1, 2, 2, 3} the first packet
    // starts as a literal, stops at index 2 because that byte equals the one before, and yields
    // 0x01, 1, 2; the next starts at index 2, sees 2 and 3 differ, and yields 0x01, 2, 3.
    const bool run = pos + 1 < in.size() && in[pos + 1] == in[pos];
    // Starting one past pos means a packet holds at least one byte, so the outer loop always moves
    // on. The bound of 124 on k - pos lets k stop at pos + 125 at the latest.
    size_t k = pos + 1;
    while (k < in.size() && k - pos <= 124 && (run ? in[k] == in[pos] : in[k] != in[k - 1])) ++k;
    if (run) {
      // The copies after the first are stored negated: four equal bytes give k - pos = 4 and the
      // header -3, or 0xFD. A run has at least two bytes here, so the header is never 0, which
      // would mean a literal of one.
      out.push_back(uint8_t(-int(k - pos - 1)));
      out.push_back(in[pos]);
    } else {
      out.push_back(uint8_t(k - pos - 1));
      out.insert(out.end(), in.begin() + long(pos), in.begin() + long(k));
    }
    pos = k;
  }
  return out;
}

// The vector scanner gives the bytewise packets on rows of long and short
// runs and literals, across the 125-byte limits and the 16-byte blocks.
TEST(PsdPackRLE, ScannerMatchesTheBytewiseRule) {
  Srand(19);
  for (int trial = 0; trial < 400; ++trial) {
    Vec in;
    const size_t n = size_t(Rand() % 2000);
    while (in.size() < n) {
      // Kind 0 is a run of one value, up to 300 long so that it can cross the 125-byte limit. Kind
      // 1 takes any byte and gives mostly literals, and kind 2 draws from three values, which
      // makes pairs and very short runs. Pieces may join, as a run's value is only 0 to 3 and can
      // match its neighbour.
      const int kind = Rand() % 3;
      const size_t len = size_t(1 + Rand() % (kind == 0 ? 300 : 40));
      const uint8_t v = uint8_t(Rand() % 4);
      for (size_t k = 0; k < len && in.size() < n; ++k)
        in.push_back(kind == 0 ? v : uint8_t(kind == 1 ? Rand() : Rand() % 3));
    }
    Vec packed;
    ASSERT_TRUE(CPSDUtil::PackRLE(in, packed));
    ASSERT_EQ(packed, PackBytewise(in)) << "trial " << trial << ", " << n << " bytes";
  }
}

// Random rows over small alphabets (many runs and pairs) unpack to
// themselves, and no row grows beyond 1.5 × its length + 1: the bound that
// decides which rows can be written packed.
TEST(PsdPackRLE, RoundTripsWithinTheBoundOfPairs) {
  Srand(7);
  for (int trial = 0; trial < 300; ++trial) {
    const size_t n = size_t(1 + Rand() % 700);
    // With an alphabet of 1 the whole row is one value; with 2 to 4 values equal neighbours are
    // frequent, which is what makes packets short and the output long.
    const int alphabet = 1 + Rand() % 4;
    Vec in(n);
    for (uint8_t& b : in) b = uint8_t(Rand() % alphabet);
    Vec packed;
    CPSDUtil::PackRLE(in, packed);
    EXPECT_LE(packed.size(), n * 3 / 2 + 1);
    // UnpackRow has to overwrite the whole row, as an 0xEE left behind lies outside the alphabet
    // of 0 to 3 and fails the comparison.
    Vec back(n, 0xEE);
    ASSERT_EQ(CPSDUtil::UnpackRow(packed.data(), packed.size(), back.data(), n), int64_t(n));
    EXPECT_EQ(back, in);
  }
  // The worst case: a literal of two bytes for every pair.
  Vec worst{0};
  // The row is 0, 1, 1, 2, 2, up to 100, 100, which is 201 bytes. The leading 0 shifts the packets
  // so that each pair is split between two literals: 0 1, then 1 2, then 2 3. That makes 100
  // literals of 3 packed bytes and a last single byte of 2, so 302, exactly 201 * 3 / 2 + 1 in
  // whole numbers.
  for (int i = 1; i <= 100; ++i) worst.insert(worst.end(), {uint8_t(i), uint8_t(i)});
  Vec packed;
  CPSDUtil::PackRLE(worst, packed);
  EXPECT_EQ(packed.size(), worst.size() * 3 / 2 + 1);
  // The limit ties the bound above to the row table, whose counts are 16 bits wide: even the worst
  // row of the greatest packable width must not pass 65535 packed bytes.
  EXPECT_TRUE(CPSDUtil::RowsPackable(CPSDUtil::kMaxPackedRowWidth));
  EXPECT_LE(CPSDUtil::kMaxPackedRowWidth * 3 / 2 + 1, 65535);
  EXPECT_FALSE(CPSDUtil::RowsPackable(CPSDUtil::kMaxPackedRowWidth + 1));
}

// Runs UnPackRLE over the bytes in a file into an image of width × height
// filled with 0xEE.
struct UnpackResult {
  // The decoder's own answer. The pixels are returned on failure too, but then they may be partly
  // filled.
  bool ok;
  Vec pixels;
};

UnpackResult Unpack(const Vec& file, int width, int height, const std::vector<uint16_t>& counts, int index = 0) {
  TempDir dir;
  const std::wstring path = psd_fixture::Save(dir, "rows.bin", file);
  CFileSeek f;
  EXPECT_TRUE(f.OpenRead(path));
  CImage8 image(width, height);
  std::memset(image.PixelAddressNC(0, 0), 0xEE, image.BlockBytes());
  const bool ok = CPSDUtil::UnPackRLE(f, &image, counts, index);
  const auto* p = reinterpret_cast<const uint8_t*>(image.PixelAddressNC(0, 0));
  // The whole pixel block is copied, not row by row. The table compares it with width × height
  // bytes, so it relies on rows of CImage8 lying next to each other without padding.
  return {ok, Vec(p, p + image.BlockBytes())};
}

// Hostile and edge inputs of the row decoder: each row takes exactly its
// count of bytes, packets may pass neither those bytes nor the row width,
// and a bad earlier row fails the channel.
TEST(PsdUnPackRLE, HostileTable) {
  // The counts hold height entries per channel, and index selects the channel: with height 1,
  // counts {5, 2} and index 1 the row takes 2 bytes. In the case with counts {3, 3} the header
  // 0x02 needs 4 bytes with its literals, so it must fail although the file has more. A header of
  // 0x80 produces no pixel but still uses up one byte of its row's count.
  const struct {
    const char* what;
    Vec file;
    int width, height;
    std::vector<uint16_t> counts;
    int index;
    bool ok;
    Vec pixels;  // checked when ok
  } cases[] = {
      {"two exact rows", {0xFE, 5, 0x02, 1, 2, 3}, 3, 2, {2, 4}, 0, true, {5, 5, 5, 1, 2, 3}},
      {"-128 consumes a byte", {0x80, 0xFE, 5, 0x80}, 3, 1, {4}, 0, true, {5, 5, 5}},
      {"row ends short", {0x00, 9}, 3, 1, {2}, 0, false, {}},
      {"empty row", {}, 2, 1, {0}, 0, false, {}},
      {"second channel's count", {0x00, 2}, 1, 1, {5, 2}, 1, true, {2}},
      {"run passes the width", {0xFD, 5}, 3, 1, {2}, 0, false, {}},
      {"literal passes the width", {0x03, 1, 2, 3, 4}, 3, 1, {5}, 0, false, {}},
      {"literal passes the row's bytes", {0x02, 1, 2, 3, 0x00, 4}, 4, 2, {3, 3}, 0, false, {}},
      {"run without its byte", {0x00, 1, 0xFF}, 3, 1, {3}, 0, false, {}},
      {"earlier row off its count", {0x00, 1, 0x00, 2, 0x00, 3}, 2, 2, {3, 3}, 0, false, {}},
      {"counts for too few rows", {0x00, 1}, 1, 2, {2}, 0, false, {}},
      {"index past the counts", {0x00, 1}, 1, 1, {2}, 1, false, {}},
      {"negative index", {0x00, 1}, 1, 1, {2}, -1, false, {}},
      {"count past the file", {0x01, 1}, 2, 1, {300}, 0, false, {}},
  };
  for (const auto& c : cases) {
    const UnpackResult r = Unpack(c.file, c.width, c.height, c.counts, c.index);
    EXPECT_EQ(r.ok, c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(r.pixels, c.pixels) << c.what;
    }
  }
  // Neither a null image nor one whose pixels were freed may be written to; both calls must answer
  // false, here with a file that was never opened.
  CFileSeek none;
  EXPECT_FALSE(CPSDUtil::UnPackRLE(none, nullptr, {1}, 0));
  CImage8 empty;
  empty.Free();
  EXPECT_FALSE(CPSDUtil::UnPackRLE(none, &empty, {}, 0));
}

// The stream decoder ends exactly on its total, never writes past it, and
// leaves the file right after the last packet it used.
TEST(PsdUnPackRLEOld, StopsExactlyAtTheTotal) {
  // Here there is no row table: the total alone ends the decoding, and packets may run over row
  // ends. The image has 64 pixels, so a total of 65 must be refused. A packet that would pass the
  // total fails as a whole: 0xFA is 7 copies for a total of 6.
  const struct {
    const char* what;
    Vec file;
    int64_t total;
    bool ok;
  } cases[] = {
      {"packets across rows", {0xFD, 7, 0x01, 1, 2, 0x80, 0x00, 3}, 7, true},
      {"run passes the total", {0xFA, 7}, 6, false},
      {"literal passes the total", {0x02, 1, 2, 3}, 2, false},
      {"file ends first", {0xFE, 7}, 6, false},
      {"total beyond the image", {0x00, 1}, 65, false},
      {"negative total", {0x00, 1}, -1, false},
      {"nothing asked", {}, 0, true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Vec bytes = c.file;
    // This marker has to be the next byte read after a success. It shows that the decoder took
    // neither a byte too many nor too few, also when the total is 0.
    bytes.push_back(0x5A);  // what follows the stream
    CFileSeek f;
    ASSERT_TRUE(f.OpenRead(psd_fixture::Save(dir, "s.bin", bytes)));
    CImage8 image(8, 8);
    std::memset(image.PixelAddressNC(0, 0), 0xEE, image.BlockBytes());
    EXPECT_EQ(CPSDUtil::UnPackRLE_Old(f, &image, c.total), c.ok) << c.what;
    const auto* p = reinterpret_cast<const uint8_t*>(image.PixelAddressNC(0, 0));
    // The pixel right after the total exists only for totals below 64, and a negative total would
    // index before the block. Failed cases are checked as well.
    if (c.total >= 0 && c.total < 64) {
      EXPECT_EQ(p[c.total], 0xEE) << c.what;
    }
    if (c.ok) {
      uint8_t next = 0;
      EXPECT_TRUE(f.Read(&next, 1)) << c.what;
      EXPECT_EQ(next, 0x5A) << c.what;
    }
  }
  TempDir dir;
  CFileSeek f;
  // The table looks only at where decoding ends, this at what it wrote: 0xFD 7 gives four 7s, 0x01
  // gives 1 and 2, 0x80 nothing, and 0x00 the final 3. One row of 7 fits the total exactly.
  ASSERT_TRUE(f.OpenRead(psd_fixture::Save(dir, "s.bin", {0xFD, 7, 0x01, 1, 2, 0x80, 0x00, 3})));
  CImage8 image(7, 1);
  ASSERT_TRUE(CPSDUtil::UnPackRLE_Old(f, &image, 7));
  const auto* p = reinterpret_cast<const uint8_t*>(image.PixelAddressNC(0, 0));
  EXPECT_EQ(Vec(p, p + 7), (Vec{7, 7, 7, 7, 1, 2, 3}));
}

TEST(PsdReadRLECounts, NeedsTheBytesInTheFile) {
  TempDir dir;
  CFileSeek f;
  ASSERT_TRUE(f.OpenRead(psd_fixture::Save(dir, "c.bin", {0x01, 0x02, 0xFF, 0xFE, 0x00})));
  std::vector<uint16_t> counts{9};
  // Five bytes hold two counts and a half, so three cannot be read. The old content, the 9, must
  // be gone after the failure. The successful call further down expects the first bytes, so the
  // refused calls must leave the read position where it was.
  EXPECT_FALSE(CPSDUtil::ReadRLECounts(f, counts, 3));
  EXPECT_TRUE(counts.empty());
  EXPECT_FALSE(CPSDUtil::ReadRLECounts(f, counts, -1));
  ASSERT_TRUE(CPSDUtil::ReadRLECounts(f, counts, 2));
  EXPECT_EQ(counts, (std::vector<uint16_t>{0x0102, 0xFFFE}));
}

TEST(PsdCheck8BIM, OnlyTheSignature) {
  EXPECT_TRUE(CPSDUtil::Check8BIM("8BIM"));
  EXPECT_FALSE(CPSDUtil::Check8BIM("8B64"));
  EXPECT_FALSE(CPSDUtil::Check8BIM("MeSa"));
}

// ---- Channel transfer into the work image.

CImage8 Plane(int w, int h, std::initializer_list<uint8_t> values) {
  // The values go straight into the pixel block, row after row, so there must be no more of them
  // than w * h.
  CImage8 plane(w, h);
  std::copy(values.begin(), values.end(), reinterpret_cast<uint8_t*>(plane.PixelAddressNC(0, 0)));
  return plane;
}

// Planes of pixels, taken 16 at a time with a tail, equal the byte of
// each pixel, for every plane and every length up to three blocks.
TEST(PsdPlaneOfPixels, EveryPlaneAndLength) {
  std::vector<TBpp32> pixels(50);
  uint32_t seed = 99;
  for (TBpp32& p : pixels) {
    // Each channel takes a different part of the mixed seed, so the four planes differ and a
    // mistaken index is noticed.
    seed = seed * 1103515245u + 12345u;
    p = TBpp32{uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), uint8_t(seed >> 3)};
  }
  for (int index = 0; index < 4; ++index)
    for (int n = 0; n <= 50; ++n) {
      // One byte more than asked for, to catch a block of 16 written over the end when n is no
      // multiple of 16.
      std::vector<uint8_t> out(size_t(n) + 1, 0xEE);
      CPSDUtil::PlaneOfPixels(pixels.data(), index, out.data(), n);
      for (int i = 0; i < n; ++i) {
        const TBpp32 p = pixels[size_t(i)];
        const uint8_t want = index == 0 ? p.r : index == 1 ? p.g : index == 2 ? p.b : p.a;
        ASSERT_EQ(out[size_t(i)], want) << index << " " << n << " " << i;
      }
      ASSERT_EQ(out[size_t(n)], 0xEE) << index << " " << n;
    }
}

TEST(PsdGetChannel, PlanesLandInTheirBytes) {
  const CImage8 plane = Plane(2, 1, {0x40, 0x00});
  // Read 0x11223344 as alpha, red, green, blue: 4T with id 0 replaces the 0x22 by the plane's 0x40
  // and keeps the rest. 5T keeps four inks in one pixel, so alpha is taken by cyan and the
  // transparency has to go to the separate alpha image. The ids 0xFFFF and 0xFFFE stand for
  // transparency and user mask.
  const struct {
    const char* what;
    int kind;  // 1, 2, 4 or 5
    int id;
    uint32_t first;  // pixel 0 after the transfer, from 0x11223344
    uint32_t alphaImage;
  } cases[] = {
      {"1T grey and opaque", 1, 7, 0xFF404040, 0},
      {"2T grey", 2, 0, 0x11404040, 0},
      {"2T transparency", 2, 0xFFFF, 0x40223344, 0},
      {"2T other id", 2, 1, 0x11223344, 0},
      {"4T red", 4, 0, 0x11403344, 0},
      {"4T green", 4, 1, 0x11224044, 0},
      {"4T blue", 4, 2, 0x11223340, 0},
      {"4T transparency", 4, 0xFFFF, 0x40223344, 0},
      {"4T id 3 changes nothing", 4, 3, 0x11223344, 0},
      {"4T user mask changes nothing", 4, 0xFFFE, 0x11223344, 0},
      {"5T cyan in alpha", 5, 0, 0x40223344, 0},
      {"5T magenta in green", 5, 1, 0x11224044, 0},
      {"5T yellow in blue", 5, 2, 0x11223340, 0},
      {"5T black in red", 5, 3, 0x11403344, 0},
      {"5T transparency aside", 5, 0xFFFF, 0x11223344, 0x40},
      {"5T user mask changes nothing", 5, 0xFFFE, 0x11223344, 0},
  };
  // Fresh images for each case, so nothing carries over. The alpha image is checked for all kinds,
  // though only 5T is given it.
  for (const auto& c : cases) {
    CImageTile32 tiles;
    CImageTile8 alpha;
    ASSERT_TRUE(tiles.Resize(2, 1));
    ASSERT_TRUE(alpha.Resize(2, 1));
    tiles.PixelSet(0, 0, Bpp32(0x11223344));
    switch (c.kind) {
      case 1: CPSDUtil::GetChannel1T(tiles, &plane); break;
      case 2: CPSDUtil::GetChannel2T(tiles, &plane, c.id); break;
      case 4: CPSDUtil::GetChannel4T(tiles, &plane, c.id); break;
      default: CPSDUtil::GetChannel5T(tiles, alpha, &plane, c.id); break;
    }
    EXPECT_EQ(tiles.PixelGet(0, 0).Value(), c.first) << c.what;
    EXPECT_EQ(alpha.PixelGet(0, 0), c.alphaImage) << c.what;
  }
}

// Bands of a plane go to their rows; tiles appear only where a non-zero
// byte lands (or everywhere for the opaque grey form).
TEST(PsdGetChannel, BandsAndTiles) {
  CImageTile32 tiles;
  ASSERT_TRUE(tiles.Resize(300, 300));
  CImage8 band(300, 2);
  std::memset(band.PixelAddressNC(0, 0), 0, band.BlockBytes());
  // The only byte of the band that is not zero. With the band placed at row 200 it lands in row
  // 201, and only the tile around it may come into being.
  band.PixelSet(290, 1, 9);
  CPSDUtil::GetChannel4T(tiles, &band, 0, 200);
  EXPECT_EQ(tiles.PixelGet(290, 201).r, 9);
  EXPECT_EQ(testing_tiles::CountTiles(tiles), 1);
  CPSDUtil::GetChannel1T(tiles, &band, 299);  // the band's second row has no image row
  EXPECT_EQ(tiles.PixelGet(290, 299).Value(), 0xFF000000u);
  // Row 299 crosses three tiles of the 300-pixel width. They lie in a lower row of tiles than the
  // one made before at row 201, which makes four.
  EXPECT_EQ(testing_tiles::CountTiles(tiles), 4);
  CImageTile32 opaque;
  ASSERT_TRUE(opaque.Resize(130, 3));
  CPSDUtil::SetOpaque(opaque);
  EXPECT_EQ(opaque.PixelGet(129, 2).Value(), 0xFF000000u);
  // Tile 1 starts at x = 128, so its column 1 is the image's last, 129, and column 2 is already
  // outside and must stay 0.
  EXPECT_EQ(opaque.TileGet(1, 0)->PixelGetNC(2, 0).Value(), 0u);  // beyond the image
}

// ---- Channel writing.

Vec Written(const std::function<int64_t(CFileSeek&)>& write, int64_t* result) {
  TempDir dir;
  const std::string path = dir.file("ch.bin");
  CFileSeek f;
  EXPECT_TRUE(f.OpenWrite(utf8_to_unicode(path)));
  // The prefix puts the channel at offset 3, so a row table written back to the start of the file
  // instead of the channel's start would destroy it and be noticed below.
  f.Write("PRE", 3);
  *result = write(f);
  f.Close();
  EXPECT_FALSE(f.WriteError());
  Vec bytes = testing_support::ReadFileBytes(path);
  EXPECT_EQ(Vec(bytes.begin(), bytes.begin() + 3), (Vec{'P', 'R', 'E'}));
  return Vec(bytes.begin() + 3, bytes.end());
}

TEST(PsdSetChannel, ByteTable) {
  CImageTile32 empty;
  ASSERT_TRUE(empty.Resize(10, 10));
  CImageTile32 solid;
  ASSERT_TRUE(solid.Resize(4, 2));
  // Only blue changes along a row, 0x33 to 0x36, and both rows are alike. Alpha 0x80 and red 0x11
  // are constant, so their planes pack into runs.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) solid.PixelSet(x, y, Bpp32(0x80112233u + uint32_t(x)));
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(3, 1));
  grey.PixelSet(1, 0, 200);
  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(3, 1));
  bits.PixelSet(2, 0, 1);
  const TBpp32 colour = Bpp32(0xFF102030);
  // A packed channel here is one 16-bit count per row and then the rows: the empty 4 × 2 rectangle
  // gives counts 2 and 2, then 0xFD 0x00 twice. For 8-bit and 1-bit images, planes 0 to 2 hold the
  // colour over the whole rectangle, whatever the coverage, and plane 3 holds the coverage, a set
  // bit becoming 255. The constant row of 300 is cut as 120 + 120 + 60, so its count is 6.
  const struct {
    const char* what;
    std::function<int64_t(CFileSeek&)> write;
    Vec bytes;
  } cases[] = {
      {"empty image packed",
       [&](CFileSeek& f) { return CPSDUtil::SetChannel(f, empty, 0, true, NRECT(2, 3, 4, 2)); },
       {0x00, 0x02, 0x00, 0x02, 0xFD, 0x00, 0xFD, 0x00}},
      {"empty image raw", [&](CFileSeek& f) { return CPSDUtil::SetChannel(f, empty, 0, false, NRECT(2, 3, 4, 2)); },
       Vec(8, 0)},
      {"blue plane raw", [&](CFileSeek& f) { return CPSDUtil::SetChannel(f, solid, 2, false, NRECT(0, 0, 4, 1)); },
       {0x33, 0x34, 0x35, 0x36}},
      {"alpha plane packed", [&](CFileSeek& f) { return CPSDUtil::SetChannel(f, solid, 3, true, NRECT(0, 1, 4, 1)); },
       {0x00, 0x02, 0xFD, 0x80}},
      {"rect beyond every side reads zeros",
       [&](CFileSeek& f) { return CPSDUtil::SetChannel(f, solid, 0, false, NRECT(-2, -1, 8, 4)); },
       Join({Vec(8, 0), {0, 0, 0x11, 0x11, 0x11, 0x11, 0, 0}, {0, 0, 0x11, 0x11, 0x11, 0x11, 0, 0}, Vec(8, 0)})},
      {"8-bit colour plane packed",
       [&](CFileSeek& f) { return CPSDUtil::SetChannel(f, grey, colour, 0, true, NRECT(0, 0, 300, 1)); },
       {0x00, 0x06, 0x89, 0x10, 0x89, 0x10, 0xC5, 0x10}},
      {"8-bit green plane raw",
       [&](CFileSeek& f) { return CPSDUtil::SetChannel(f, grey, colour, 1, false, NRECT(0, 0, 3, 1)); },
       {0x20, 0x20, 0x20}},
      {"8-bit coverage", [&](CFileSeek& f) { return CPSDUtil::SetChannel(f, grey, colour, 3, false, NRECT(-1, 0, 5, 1)); },
       {0, 0, 200, 0, 0}},
      {"1-bit coverage", [&](CFileSeek& f) { return CPSDUtil::SetChannel(f, bits, colour, 3, false, NRECT(0, 0, 4, 1)); },
       {0, 0, 255, 0}},
      {"1-bit blue plane", [&](CFileSeek& f) { return CPSDUtil::SetChannel(f, bits, colour, 2, true, NRECT(0, 0, 2, 1)); },
       {0x00, 0x02, 0xFF, 0x30}},
  };
  for (const auto& c : cases) {
    int64_t result = -1;
    const Vec bytes = Written(c.write, &result);
    EXPECT_EQ(bytes, c.bytes) << c.what;
    // The returned length counts the channel's own bytes, row table included, and not what stood
    // in the file before it.
    EXPECT_EQ(result, int64_t(bytes.size())) << c.what;
  }
}

TEST(PsdPackChannel, AppendsAfterWhatTheBlockHolds) {
  // The row table lies at the start of the channel's own bytes, not of the block.
  CImageTile32 solid;
  ASSERT_TRUE(solid.Resize(4, 2));
  // With x * y the blue of row 0 is constant and that of row 1 rises, so the packed rows have
  // different lengths, 2 and 5 bytes, and a misplaced or swapped count changes the block.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) solid.PixelSet(x, y, Bpp32(0x80112233u + uint32_t(x * y)));
  for (bool rle : {true, false}) {
    int64_t n = -1;
    const Vec alone = Written([&](CFileSeek& f) { return CPSDUtil::SetChannel(f, solid, 2, rle, NRECT(0, 0, 4, 2)); }, &n);
    Vec block{'P', 'R', 'E'};
    EXPECT_EQ(CPSDUtil::PackChannel(block, solid, 2, rle, NRECT(0, 0, 4, 2)), n) << rle;
    EXPECT_EQ(block, Join({Vec{'P', 'R', 'E'}, alone})) << rle;
  }
}

// A packed channel read back through the row counts gives the plane of the
// image, over random content and a rectangle reaching outside the image.
TEST(PsdSetChannel, PackedRowsReadBack) {
  Srand(11);
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(300, 200));
  testing_tiles::Scatter<TBpp32>(300, 200, 12, image);
  // Five columns on the left, 15 on the right and the last 10 rows lie outside the 300 × 200
  // image.
  const NRECT rect(-5, 20, 320, 190);
  TempDir dir;
  const std::string path = dir.file("ch.bin");
  CFileSeek out;
  ASSERT_TRUE(out.OpenWrite(utf8_to_unicode(path)));
  const int64_t written = CPSDUtil::SetChannel(out, image, 1, true, rect);
  out.Close();
  ASSERT_FALSE(out.WriteError());
  CFileSeek in;
  ASSERT_TRUE(in.OpenRead(utf8_to_unicode(path)));
  EXPECT_EQ(int64_t(in.FileSize()), written);
  std::vector<uint16_t> counts;
  // Leaves the file at the first packed row, where UnPackRLE goes on. The table has one count per
  // row of the rectangle, 190, not of the image.
  ASSERT_TRUE(CPSDUtil::ReadRLECounts(in, counts, rect.h));
  CImage8 plane(rect.w, rect.h);
  ASSERT_TRUE(CPSDUtil::UnPackRLE(in, &plane, counts, 0));
  // Coordinates outside the image are compared too, so PixelGet must answer there with the same
  // value that SetChannel wrote.
  for (int y = 0; y < rect.h; ++y)
    for (int x = 0; x < rect.w; ++x)
      ASSERT_EQ(plane.PixelGet(x, y), image.PixelGet(rect.x + x, rect.y + y).g) << x << "," << y;
}

// Rows too wide for a 16-bit packed length are written raw.
TEST(PsdSetChannel, TooWideRowsAreRaw) {
  CImageTile8 grey;
  const int w = int(CPSDUtil::kMaxPackedRowWidth) + 1;
  ASSERT_TRUE(grey.Resize(w, 1));
  int64_t result = 0;
  const Vec bytes =
      Written([&](CFileSeek& f) { return CPSDUtil::SetChannel(f, grey, Bpp32(0), 3, true, NRECT(0, 0, w, 1)); },
              &result);
  // Packing was asked for, yet the length is exactly w: the raw form has no row table in front.
  // The bytes are zeros because no coverage was set.
  EXPECT_EQ(result, w);
  EXPECT_EQ(bytes, Vec(size_t(w), 0));
}

// ---- Header probes.

TEST(PsdHeaderProbe, DepthAndGreyOfTheFile) {
  TempDir dir;
  // Grey and depth are separate answers: grey with a second channel is still reported as grey but
  // needs 32 bits. Refused headers must leave the depth at the 0 it had before the call.
  const struct {
    const char* what;
    Bytes header;
    bool ok;
    int bpp;
    bool grey;
  } cases[] = {
      {"one-channel bitmap", psd_fixture::Header(1, 4, 4, 1, 0), true, 1, false},
      {"one-channel grey", psd_fixture::Header(1, 4, 4, 8, 1), true, 8, true},
      {"two-channel grey", psd_fixture::Header(2, 4, 4, 8, 1), true, 32, true},
      {"RGB", psd_fixture::Header(3, 4, 4, 8, 3), true, 32, false},
      {"large document", psd_fixture::Header(3, 4, 4, 8, 3, 2), false, 0, false},
      {"16 bits", psd_fixture::Header(1, 4, 4, 16, 1), false, 0, false},
      {"8-bit bitmap", psd_fixture::Header(1, 4, 4, 8, 0), false, 0, false},
  };
  for (const auto& c : cases) {
    const std::wstring path = psd_fixture::Save(dir, "h.psd", c.header.v);
    int bpp = 0;
    EXPECT_EQ(CPSDUtil::CheckPSDHeader(path, &bpp), c.ok) << c.what;
    EXPECT_EQ(bpp, c.bpp) << c.what;
    EXPECT_EQ(CPSDUtil::CheckPSDGray(path), c.grey) << c.what;
  }
  Vec shortHeader = psd_fixture::Header(1, 4, 4, 8, 1).v;
  // The header is 26 bytes long. Without its last byte the colour mode is incomplete, and the
  // otherwise valid header must be refused.
  shortHeader.pop_back();
  int bpp = 0;
  EXPECT_FALSE(CPSDUtil::CheckPSDHeader(psd_fixture::Save(dir, "s.psd", shortHeader), &bpp));
  EXPECT_FALSE(CPSDUtil::CheckPSDGray(utf8_to_unicode(dir.file("missing.psd"))));
}

}  // namespace
}  // namespace neet
