#pragma once
// CPSDUtil: the byte-level helpers shared by the PSD reader and writer.
//
// PSD numbers are big-endian; SwapEndian() is the flag handed to ESWAP for
// every 16- and 32-bit field (always true on the machines we build for).
//
// PackBits, as PSD channel rows use it: a packet is a signed header byte n
// and its data. 0 ≤ n ≤ 127: n + 1 literal bytes follow; −127 ≤ n ≤ −1: one
// byte follows, repeated 1 − n times; −128: no data, nothing produced.
// Row byte-count tables are vectors of 16-bit counts in machine order, one
// per row of a channel (or per row of every channel, in channel order).
//
// Decoding never trusts the file: every row count and packet is checked
// against the row width, the requested total and the bytes the file says it
// holds; a packet that would pass any of them fails the decode, and nothing
// is ever written beyond the destination image.
//
// Encoding (PackRLE) keeps segments to at most 125 bytes and lets two equal
// bytes start a run, so a literal ends with the first byte of a following
// pair (1, 2, 2, 3 packs as 01 01 02 01 02 03). Such pairs make the packed
// form of a row up to 1.5 × its width (+1), and PSD row counts are 16-bit:
// rows wider than kMaxPackedRowWidth are written raw (RowsPackable).
//
// Channel planes: plane indices 0 red, 1 green, 2 blue, 3 alpha (or the
// coverage of an 8-bit or 1-bit layer). Channel identifiers as read from a
// file are unsigned 16-bit: 0..3 colour planes, 0xFFFF transparency,
// 0xFFFE the layer's user mask. TBpp32 bytes are B, G, R, A; while a CMYK
// record is read, they hold the staged planes (see GetChannel5T).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/file_access.h"
#include "engine/image/image8.h"
#include "engine/image/pixel.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CPSDUtil {
 public:
  // Widest row whose packed form always fits a 16-bit row count.
  static constexpr int64_t kMaxPackedRowWidth = 43689;
  static constexpr uint16_t kTransparencyId = 0xFFFF;
  static constexpr uint16_t kUserMaskId = 0xFFFE;

  static bool SwapEndian() { return true; }

  // Empties counts, then reads n big-endian 16-bit counts. False (counts
  // empty) for n < 0 or when 2n bytes are not left in the file.
  static bool ReadRLECounts(CFileSeek& file, std::vector<uint16_t>& counts, int n);

  // Decodes one packed channel row by row into the 8-bit image: row y takes
  // exactly counts[index × height + y] bytes of the file and must unpack to
  // exactly the image's width. False for a null or empty image, an index
  // whose rows are not all in counts, a short read, a packet that passes the
  // row's bytes or width, or a row that ends short; rows decoded before the
  // failure stay in the image. (Requiring whole rows also bounds what a
  // file can make the reader allocate by the file's own size.)
  static bool UnPackRLE(CFileSeek& file, CImage8* image, const std::vector<uint16_t>& counts, int index);

  // Decodes packets as one stream, ignoring rows, into the first total bytes
  // of the image's pixel block. True when the packets end exactly at total;
  // false for a total outside 0 .. the block's size, a short read, or a
  // packet that would pass total. The file is left just after the last
  // packet consumed.
  static bool UnPackRLE_Old(CFileSeek& file, CImage8* image, int64_t total);

  // Decodes exactly n packed bytes into at most width bytes at out. The
  // count of bytes produced, or −1 when a packet passes the input or width.
  // Bytes of out past the count produced (never past width) may be
  // overwritten: short packets are written 16 bytes at a time.
  static int64_t UnpackRow(const uint8_t* in, size_t n, uint8_t* out, size_t width);

  // Appends the PackBits form of the bytes (always true).
  static bool PackRLE(const std::vector<uint8_t>& in, std::vector<uint8_t>& out);
  static bool PackRLE(const uint8_t* in, size_t n, std::vector<uint8_t>& out);
  // The same bytes written at out, which holds at least PackedBound(n)
  // bytes; returns their count.
  static size_t PackRLEInto(const uint8_t* in, size_t n, uint8_t* out);
  static constexpr size_t PackedBound(size_t n) { return n + n / 2 + 2; }
  // Plane `index` (0 red, 1 green, 2 blue, 3 alpha) of n pixels into out.
  static void PlaneOfPixels(const TBpp32* pixels, int index, uint8_t* out, int n);
  // Appends n copies of value: a (0x89, value) pair per 120 copies, then
  // (1 − r, value) for the remaining r (always true).
  static bool PackRLERun(int64_t n, uint8_t value, std::vector<uint8_t>& out);
  // True when rows of this width are written packed.
  static bool RowsPackable(int64_t width) { return width <= kMaxPackedRowWidth; }

  // True when the four bytes are "8BIM".
  static bool Check8BIM(const void* p);

  // Transfer of one decoded plane (as wide as the record's bounds) into the
  // 32-bit work image of the same bounds: plane row r goes to image row
  // y0 + r (a reader may decode a channel in bands), for the rows and
  // columns both share. Tiles are created only where a non-zero byte lands.
  //   GetChannel1T  any id: red = green = blue = value, alpha 255
  //   GetChannel2T  0: red = green = blue = value; 0xFFFF: alpha
  //   GetChannel4T  0, 1, 2: red, green, blue; 0xFFFF: alpha
  //   GetChannel5T  CMYK staging: 0 (cyan) in the alpha byte, 1 (magenta)
  //                 in green, 2 (yellow) in blue, 3 (black) in red; 0xFFFF
  //                 into the separate 8-bit transparency image
  // Other identifiers change nothing.
  static void GetChannel1T(CImageTile32& tiles, const CImage8* plane, int y0 = 0);
  static void GetChannel2T(CImageTile32& tiles, const CImage8* plane, int id, int y0 = 0);
  static void GetChannel4T(CImageTile32& tiles, const CImage8* plane, int id, int y0 = 0);
  static void GetChannel5T(CImageTile32& tiles, CImageTile8& alpha, const CImage8* plane, int id, int y0 = 0);
  // Alpha 255 over the whole image (a record without a transparency channel).
  static void SetOpaque(CImageTile32& tiles);

  // Writes plane `index` of the rows rect.y .. rect.y + rect.h − 1, columns
  // rect.x .. rect.x + rect.w − 1 of the image (pixels outside the image
  // are 0), raw, or packed with a row-count table that is written as zeros
  // first and patched by seeking back. The compression word is the
  // caller's: rows wider than kMaxPackedRowWidth are written raw even when
  // rle is asked for. Returns the bytes written (table included); write
  // errors are recorded in the file object.
  //   32-bit  the plane's byte of each pixel
  //   8-bit   planes 0..2 the colour's red, green, blue; plane 3 the value
  //   1-bit   planes 0..2 as for 8-bit; plane 3 255 where the bit is set
  static int64_t SetChannel(CFileSeek& file, CImageTile32& tiles, int index, bool rle, const NRECT& rect);
  static int64_t SetChannel(CFileSeek& file, CImageTile8& tiles, TBpp32 colour, int index, bool rle,
                            const NRECT& rect);
  static int64_t SetChannel(CFileSeek& file, CImageTile1& tiles, TBpp32 colour, int index, bool rle,
                            const NRECT& rect);

  // The same channel bytes (table included) appended to out instead of
  // written; returns their count. Only reads the image, so channels of
  // different layers, or of one layer, may be packed side by side.
  static int64_t PackChannel(std::vector<uint8_t>& out, const CImageTile32& tiles, int index, bool rle,
                             const NRECT& rect);
  static int64_t PackChannel(std::vector<uint8_t>& out, const CImageTile8& tiles, TBpp32 colour, int index,
                             bool rle, const NRECT& rect);
  static int64_t PackChannel(std::vector<uint8_t>& out, const CImageTile1& tiles, TBpp32 colour, int index,
                             bool rle, const NRECT& rect);

  // Probes of a file's header, as the PSD readers check it (signature
  // "8BPS", version 1, 8 bits per channel or 1 in bitmap mode, sizes
  // 1..32760). CheckPSDHeader gives the depth of the picture in *bpp: 1 for
  // a one-channel bitmap, 8 for a one-channel greyscale file, else 32.
  // CheckPSDGray is true for greyscale files of any channel count.
  static bool CheckPSDHeader(const std::wstring& path, int* bpp);
  static bool CheckPSDGray(const std::wstring& path);
};

}  // namespace neet
