/*
 * Reads a BMP from a path or from memory and yields its pixels one file row at a time. Open and
 * OpenMemory run ReadHeaders, which checks the layout, loads the palette or channel masks,
 * allocates the row buffers and leaves the file at the pixel data. Each NextRow then decodes one
 * row into a member buffer, raw bytes for direct colour or one index per pixel for palette images,
 * and ColourRow converts that buffer to TBpp32. The RLE position carries over between rows, so
 * rows come strictly in file order.
 */
#include "engine/image/bmp_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "engine/image/bmp_tiff_rows.h"
#include "engine/image/dib_header.h"
#include "engine/image/plausible_size.h"

namespace neet {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kRleBufferBytes = 65536;

uint32_t U32(const uint8_t* p) { return file_rows::Load32(p, false); }

}  // namespace

CBmpDecoder::CBmpDecoder() = default;
CBmpDecoder::~CBmpDecoder() = default;

bool CBmpDecoder::Open(const std::wstring& path) {
  if (file_.IsOpen() || !file_.OpenRead(path)) return false;
  if (!ReadHeaders()) {
    file_.Close();
    return false;
  }
  return true;
}

// Same contract as Open: an object that already has a file open refuses, and a header failure
// closes the file again, so a later attempt can be made.
bool CBmpDecoder::OpenMemory(const void* data, uint64_t size) {
  if (file_.IsOpen() || !file_.OpenReadMemory(data, size)) return false;
  if (!ReadHeaders()) {
    file_.Close();
    return false;
  }
  return true;
}

bool CBmpDecoder::ReadHeaders() {
  const uint64_t fileSize = file_.FileSize();
  uint8_t head[kFileHeaderBytes];
  if (!file_.Read(head, sizeof head)) return false;
  if (head[0] != 'B' || head[1] != 'M') return false;
  const uint32_t declaredFileSize = U32(head + 2);
  const uint32_t dataOffset = U32(head + 10);
  // Only a declared size beyond the real one is refused; a smaller value, zero included, passes,
  // and later bounds use the real size.
  if (declaredFileSize > fileSize) return false;

  const uint64_t blockSize = fileSize - kFileHeaderBytes;
  uint8_t info[kDibHeaderReadBytes];
  const size_t infoBytes = size_t(std::min<uint64_t>(sizeof info, blockSize));
  if (!file_.Read(info, int32_t(infoBytes))) return false;
  TDibHeader header;
  if (!ReadDibHeader(info, infoBytes, blockSize, header)) return false;
  width_ = header.width;
  height_ = header.height;
  topDown_ = header.topDown;
  bitCount_ = header.bitCount;
  compression_ = header.compression;
  xPelsPerMeter_ = header.xPelsPerMeter;
  const bool rle = header.Rle();
  if (bitCount_ == 16 || bitCount_ == 32) SetMasks(header.masks[0], header.masks[1], header.masks[2]);
  const uint64_t paletteStart = kFileHeaderBytes + header.PaletteStart();
  const uint32_t colourCount = header.colourCount;

  // The palette: the declared number of entries, or all that the depth can
  // index, cut to what lies before the pixel data.
  if (dataOffset < paletteStart || dataOffset >= fileSize) return false;
  // The pixel data offset caps the palette: with 4-byte entries starting at 54 and pixels at 94,
  // (94 − 54) / 4 leaves 10 entries even if 16 are declared. An empty palette is refused, so index
  // 0 is valid in every accepted indexed image.
  if (Indexed()) {
    if (!file_.SeekSet() || !file_.Seek(int64_t(paletteStart))) return false;
    uint32_t count = colourCount ? colourCount : (1u << bitCount_);
    const uint32_t entryBytes = header.paletteEntryBytes;
    count = uint32_t(std::min<uint64_t>(count, (dataOffset - paletteStart) / entryBytes));
    if (count == 0) return false;
    uint8_t entries[kMaxPalette * 4];
    if (!file_.Read(entries, int32_t(count * entryBytes))) return false;
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = entries + i * entryBytes;
      palette_[i] = TBpp32{e[0], e[1], e[2], 255};
    }
    for (int i = int(count); i < kMaxPalette; ++i) palette_[i] = TBpp32{0, 0, 0, 255};
    paletteCount_ = int(count);
  }

  // The pixel data must be there (uncompressed) or plausible (RLE) before
  // anyone sizes an image for it.
  const uint64_t available = fileSize - dataOffset;
  if (rle) {
    if (!PlausiblePixels(uint64_t(width_) * uint64_t(height_), available, kMaxRlePixelsPerByte)) return false;
    rleLeft_ = available;
    rleBuffer_.reset(new (std::nothrow) uint8_t[kRleBufferBytes]);
    if (!rleBuffer_) return false;
  } else {
    // Rows are padded to 4 bytes: width 5 at 24 bits is 120 bits, so the stride is 16 while the
    // last row needs just 15. The size test counts the final row without its padding, matching
    // what NextRawRow reads.
    const uint64_t rowBits = uint64_t(width_) * uint64_t(bitCount_);
    stride_ = size_t((rowBits + 31) / 32 * 4);
    const uint64_t lastRow = (rowBits + 7) / 8;
    if (uint64_t(stride_) * uint64_t(height_ - 1) + lastRow > available) return false;
    raw_.reset(new (std::nothrow) uint8_t[stride_]);
    if (!raw_) return false;
  }
  if (Indexed()) {
    index_.reset(new (std::nothrow) uint8_t[size_t(width_)]);
    if (!index_) return false;
  }
  // Must be set before Prescan, which uses it to restore the RLE byte count and to seek back.
  dataOffset_ = dataOffset;
  if (!file_.SeekSet() || !file_.Seek(int64_t(dataOffset))) return false;
  // Streams whose faults show only in the pixels are decoded once first, so
  // that a refused file is refused before anything is delivered.
  const bool checkIndices = Indexed() && paletteCount_ < (1 << bitCount_);
  return !(rle || checkIndices) || Prescan();
}

// Decodes the whole image through NextRow, then puts back every piece of state that decoding
// moved. A new member that advances from row to row must be reset here too, or the real pass
// starts where the trial ended.
bool CBmpDecoder::Prescan() {
  int32_t y;
  for (int32_t i = 0; i < height_; ++i)
    if (!NextRow(&y)) return false;
  fileRow_ = 0;
  rleLeft_ = file_.FileSize() - dataOffset_;
  rlePos_ = rleLen_ = 0;
  rleX_ = rleBlankRows_ = 0;
  rleEnded_ = false;
  return file_.SeekSet() && file_.Seek(int64_t(dataOffset_));
}

// Splits each mask into a shift and a maximum, and for channels of up to 8 bits tabulates the
// rounded scaling to 0..255. Mask 0x7c00 gives shift 10 and maximum 31, so the value 16 becomes
// (16 × 255 + 15) / 31 = 132.
void CBmpDecoder::SetMasks(uint32_t red, uint32_t green, uint32_t blue) {
  for (auto [channel, mask] : {std::pair{&red_, red}, std::pair{&green_, green}, std::pair{&blue_, blue}}) {
    channel->mask = mask;
    channel->shift = std::countr_zero(mask);
    channel->max = mask >> channel->shift;
    if (channel->max < 256) {
      for (uint32_t v = 0; v <= channel->max; ++v)
        channel->scale[v] = uint8_t((v * 255 + channel->max / 2) / channel->max);
    }
  }
  standardMasks32_ = bitCount_ == 32 && red == 0xff0000 && green == 0xff00 && blue == 0xff;
}

// Gives in y the image row just decoded: in a bottom-up file of height 10, the first file row is
// image row 9. Returns false both after the last row and on damage; damage also closes the file,
// so further calls keep failing.
bool CBmpDecoder::NextRow(int32_t* y) {
  if (!file_.IsOpen() || fileRow_ >= height_) return false;
  const bool rle = compression_ == kDibRLE8 || compression_ == kDibRLE4;
  if (!(rle ? NextRleRow() : NextRawRow())) {
    // Nothing more after damaged data.
    file_.Close();
    return false;
  }
  *y = topDown_ ? fileRow_ : height_ - 1 - fileRow_;
  ++fileRow_;
  return true;
}

bool CBmpDecoder::NextRawRow() {
  // The last row's padding may be missing from the file.
  const size_t used = size_t((uint64_t(width_) * uint64_t(bitCount_) + 7) / 8);
  if (!file_.Read(raw_.get(), int32_t(used))) return false;
  if (fileRow_ + 1 < height_ && used < stride_ && !file_.Seek(int64_t(stride_ - used))) return false;
  return !Indexed() || UnpackIndices(raw_.get());
}

// Expands packed indices to one byte per pixel, leftmost pixel in the highest bits: at 2 bits,
// pixel 5 is in byte 1 at shift 4. The range check runs only when the palette is shorter than the
// depth can address, since otherwise no index can exceed it.
bool CBmpDecoder::UnpackIndices(const uint8_t* raw) noexcept {
  uint8_t* out = index_.get();
  const int w = width_;
  switch (bitCount_) {
    case 8:
      std::memcpy(out, raw, size_t(w));
      break;
    case 4:
      for (int x = 0; x < w; ++x) out[x] = uint8_t((raw[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0f);
      break;
    case 2:
      for (int x = 0; x < w; ++x) out[x] = uint8_t((raw[x >> 2] >> (6 - 2 * (x & 3))) & 0x03);
      break;
    default:
      for (int x = 0; x < w; ++x) out[x] = uint8_t((raw[x >> 3] >> (7 - (x & 7))) & 0x01);
      break;
  }
  if (paletteCount_ < (1 << bitCount_)) {
    for (int x = 0; x < w; ++x)
      if (out[x] >= paletteCount_) return false;
  }
  return true;
}

// Reads the buffer filled by the last successful NextRow, so it must be called before the next one
// overwrites it. Alpha is always 255; the fourth byte of a 32-bit pixel with standard masks is
// ignored.
void CBmpDecoder::ColourRow(TBpp32* out) const noexcept {
  const int w = width_;
  if (Indexed()) {
    const uint8_t* in = index_.get();
    for (int x = 0; x < w; ++x) out[x] = palette_[in[x]];
    return;
  }
  const uint8_t* p = raw_.get();
  switch (bitCount_) {
    case 24:
      for (int x = 0; x < w; ++x, p += 3) out[x] = TBpp32{p[0], p[1], p[2], 255};
      break;
    case 16:
      for (int x = 0; x < w; ++x, p += 2) {
        const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
        out[x] = TBpp32{blue_.Get(v), green_.Get(v), red_.Get(v), 255};
      }
      break;
    default:
      if (standardMasks32_) {
        for (int x = 0; x < w; ++x, p += 4) out[x] = TBpp32{p[0], p[1], p[2], 255};
      } else {
        for (int x = 0; x < w; ++x, p += 4) {
          const uint32_t v = U32(p);
          out[x] = TBpp32{blue_.Get(v), green_.Get(v), red_.Get(v), 255};
        }
      }
      break;
  }
}

// ---- RLE ------------------------------------------------------------------
//
// The stream is a sequence of two-byte commands: (n > 0, v) a run of n
// pixels (RLE8: all v; RLE4: the two nibbles of v in turn); (0, 0) end of
// row; (0, 1) end of image; (0, 2, dx, dy) a jump dx pixels right and dy rows
// on; (0, n >= 3) n literal pixels (RLE8 bytes, RLE4 nibbles) padded to an
// even number of bytes. Some encoders fill each row up to the 4-byte padded
// length of an uncompressed row; pixels there are dropped, anything further
// out is damage.

bool CBmpDecoder::NextRleRow() {
  // Pixels that the stream skips or never reaches keep index 0, whether by a jump, an early end of
  // row or the end of the image.
  std::memset(index_.get(), 0, size_t(width_));
  if (rleBlankRows_ > 0) {
    --rleBlankRows_;
    return true;
  }
  if (rleEnded_) return true;
  return DecodeRleRow();
}

// Consumes commands until one ends the current row. Filling the width does not end it; only an end
// of row, an end of image or a jump downwards does.
bool CBmpDecoder::DecodeRleRow() {
  for (;;) {
    uint8_t count, code;
    if (!RleByte(&count) || !RleByte(&code)) return false;
    if (count > 0) {
      if (!RleRun(count, code)) return false;
      continue;
    }
    switch (code) {
      case 0:
        rleX_ = 0;
        return true;
      case 1:
        rleEnded_ = true;
        return true;
      case 2: {
        uint8_t dx, dy;
        if (!RleByte(&dx) || !RleByte(&dy)) return false;
        if (rleX_ + dx > RleRowEnd()) return false;
        rleX_ += dx;
        if (dy == 0) continue;
        if (int64_t(fileRow_) + dy >= height_) return false;
        // The current row ends here and dy − 1 rows follow without reading the stream. With dy =
        // 3, two blank rows come out and the third resumes decoding at the unchanged rleX_, so the
        // column is deliberately not reset.
        rleBlankRows_ = dy - 1;
        return true;
      }
      default:
        if (!RleCopy(code)) return false;
        break;
    }
  }
}

// Hands out the stream byte by byte from a buffer refilled in blocks. rleLeft_ counts bytes not
// yet read from the file, so running out in the middle of a command fails the row.
bool CBmpDecoder::RleByte(uint8_t* b) {
  if (rlePos_ == rleLen_) {
    if (rleLeft_ == 0) return false;
    const size_t n = size_t(std::min<uint64_t>(rleLeft_, kRleBufferBytes));
    if (!file_.Read(rleBuffer_.get(), int32_t(n))) return false;
    rleLeft_ -= n;
    rleLen_ = n;
    rlePos_ = 0;
  }
  *b = rleBuffer_[rlePos_++];
  return true;
}

// How many of n pixels from rleX_ fall inside the image: width 5 at column 3 keeps 2 of 4. In the
// padding beyond the width the difference turns negative and the result is 0, so nothing is
// written.
int32_t CBmpDecoder::RleKept(int n) const noexcept {
  return std::max(0, std::min(n, width_ - rleX_));
}

bool CBmpDecoder::RleRun(int n, uint8_t value) {
  if (rleX_ + n > RleRowEnd()) return false;
  const int kept = RleKept(n);
  uint8_t* out = index_.get() + rleX_;
  // For RLE4 the two nibbles alternate, high first: 0x12 with n = 3 paints 1, 2, 1. RLE8 puts the
  // same value in both places, so one loop serves both.
  const uint8_t pair[2] = {uint8_t(compression_ == kDibRLE8 ? value : value >> 4),
                           uint8_t(compression_ == kDibRLE8 ? value : value & 0x0f)};
  for (int i = 0; i < kept; ++i) {
    if (pair[i & 1] >= paletteCount_) return false;
    out[i] = pair[i & 1];
  }
  rleX_ += n;
  return true;
}

bool CBmpDecoder::RleCopy(int n) {
  if (rleX_ + n > RleRowEnd()) return false;
  const int kept = RleKept(n);
  uint8_t* out = index_.get() + rleX_;
  const int bytes = compression_ == kDibRLE8 ? n : (n + 1) / 2;
  // All bytes are read even when their pixels are dropped, because the next command starts after
  // them. Five RLE4 pixels take 3 bytes plus one pad byte; seven take 4 and no pad.
  for (int i = 0; i < bytes; ++i) {
    uint8_t b;
    if (!RleByte(&b)) return false;
    const int pixels = compression_ == kDibRLE8 ? 1 : 2;
    const uint8_t values[2] = {uint8_t(compression_ == kDibRLE8 ? b : b >> 4), uint8_t(b & 0x0f)};
    for (int k = 0; k < pixels; ++k) {
      const int x = pixels * i + k;
      if (x >= kept) break;
      if (values[k] >= paletteCount_) return false;
      out[x] = values[k];
    }
  }
  uint8_t pad;
  if ((bytes & 1) && !RleByte(&pad)) return false;
  rleX_ += n;
  return true;
}

}  // namespace neet
