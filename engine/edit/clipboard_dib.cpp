/*
 * Converts tile images into packed DIBs and BMP files back into flat images. Going out, each depth
 * hands one shared packer its palette and a row converter, and the result can then be given a file
 * header. Coming in, Open must succeed first: it keeps a pointer to the file with its size and
 * depth, and the Blt for that depth decodes the file again from the start.
 */
#include "engine/edit/clipboard_dib.h"

#include <cstring>
#include <new>
#include <vector>

#include "engine/base/units.h"
#include "engine/image/bit_flags.h"
#include "engine/image/bmp_decoder.h"
#include "engine/image/pixel_helpers.h"

namespace neet {

namespace {

constexpr size_t kInfoBytes = 40;
constexpr size_t kFileHeaderBytes = 14;

void Put16(std::string& out, size_t at, uint32_t v) {
  out[at] = char(v & 0xff);
  out[at + 1] = char((v >> 8) & 0xff);
}

// Writes the low byte first, one byte at a time, so the result does not depend on the machine's
// byte order or on alignment.
void Put32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((v >> (8 * i)) & 0xff);
}

uint32_t Get32(const std::string& in, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(in[at + size_t(i)]);
  return v;
}

// Header and colour table, then rows: row(y, out) writes image row y.
template <class Image, class Row>
std::string Pack(Image& image, int bits, const std::vector<uint32_t>& palette, Row row) {
  const int w = image.Width(), h = image.Height();
  if (w < 1 || h < 1) return {};
  int32_t stride = 0, pad = 0;
  // The product is tested in 64 bits first: 67108864 pixels at 32 bits make 2^31, one more than
  // int32 holds, so 0 is passed instead.
  AlignLineDWORD(int32_t(int64_t(w) * bits > INT32_MAX ? 0 : w * bits), stride, pad);
  if (stride <= 0) return {};
  const size_t table = palette.size() * 4;
  const size_t pixels = size_t(stride) * size_t(h);
  std::string out;
  try {
    // Room for the file header that DibToBmpFile puts in front.
    out.reserve(kFileHeaderBytes + kInfoBytes + table + pixels);
    out.assign(kInfoBytes + table + pixels, '\0');
  } catch (...) {
    return {};
  }
  Put32(out, 0, kInfoBytes);
  Put32(out, 4, uint32_t(w));
  Put32(out, 8, uint32_t(h));
  Put16(out, 12, 1);
  Put16(out, 14, uint32_t(bits));
  Put32(out, 20, uint32_t(pixels));
  // DibToBmpFile reads this count back to find where the pixels start, so it must match the table
  // written below.
  Put32(out, 32, uint32_t(palette.size()));
  Put32(out, 36, uint32_t(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) Put32(out, kInfoBytes + 4 * i, palette[i]);
  std::vector<typename Image::PixelType> line(size_t(image.TilesAcross() + 1) * Image::kTileSize);
  uint8_t* base = reinterpret_cast<uint8_t*>(out.data()) + kInfoBytes + table;
  for (int y = 0; y < h; ++y) {
    if (!image.CachePush(line.data(), 0, y, w)) continue;
    // A positive height in the header means bottom-up rows: with h = 3, image row 0 goes to the
    // third stride.
    row(line.data(), base + size_t(h - 1 - y) * size_t(stride), w);
  }
  return out;
}

}  // namespace

std::string GetGlobalHandle32(CImageTile32& image) {
  return Pack(image, 32, {}, [](const TBpp32* in, uint8_t* out, int w) { std::memcpy(out, in, size_t(w) * 4); });
}

std::string GetGlobalHandle8(CImageTile8& image) {
  std::vector<uint32_t> grey(256);
  // Multiplying by 0x010101 repeats the grey in all three colour bytes: entry 200 becomes 55,
  // stored as 0x373737.
  for (uint32_t i = 0; i < 256; ++i) grey[i] = (255 - i) * 0x010101u;
  return Pack(image, 8, grey, [](const TBpp8* in, uint8_t* out, int w) { std::memcpy(out, in, size_t(w)); });
}

std::string GetGlobalHandle1(CImageTile1& image) {
  return Pack(image, 1, {0x000000u, 0xffffffu}, [](const TBpp1* in, uint8_t* out, int w) {
    const int bytes = (w + 7) / 8;
    for (int i = 0; i < bytes; ++i) {
      uint8_t b = in[i].v;
      BitUpsideDown8(&b);
      // The complement turns a drawn pixel's 1 into index 0, the black entry. It also sets the
      // unused bits, hence the mask below: for w = 10 it is 0xC0, keeping two pixels of the second
      // byte.
      out[i] = uint8_t(~b);
    }
    // Bits past the width stay 0 like the rest of the padding.
    if (w % 8) out[bytes - 1] &= uint8_t(0xff << (8 - w % 8));
  });
}

std::string DibToBmpFile(std::string dib) {
  if (dib.size() < kInfoBytes) return {};
  const uint32_t header = Get32(dib, 0);
  const uint32_t colours = Get32(dib, 32);
  // With 256 colours the pixels start at 14 + 40 + 1024 = 1078, without a table at 54.
  const uint32_t offset = uint32_t(kFileHeaderBytes) + header + 4 * colours;
  std::string file(kFileHeaderBytes, '\0');
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, uint32_t(kFileHeaderBytes + dib.size()));
  Put32(file, 10, offset);
  try {
    dib.insert(0, file);
  } catch (...) {
    return {};
  }
  return dib;
}

bool CMemoryImage::Open(const std::string& bmpFile, bool ownPicture) {
  // Cleared first, so that after a failed Open every Blt returns false instead of reading an
  // earlier file.
  file_ = nullptr;
  own_ = ownPicture;
  CBmpDecoder decoder;
  if (!decoder.OpenMemory(bmpFile.data(), bmpFile.size())) return false;
  const int bits = decoder.BitCount();
  if (bits != 1 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  file_ = &bmpFile;
  width_ = decoder.Width();
  height_ = decoder.Height();
  bitCount_ = bits;
  return true;
}

namespace {

// Runs the decoder over every row: take(y, decoder) stores image row y.
template <class Take>
bool EachRow(const std::string& file, int height, Take take) {
  CBmpDecoder decoder;
  if (!decoder.OpenMemory(file.data(), file.size())) return false;
  for (int i = 0; i < height; ++i) {
    int32_t y = 0;
    // The decoder names the row it delivers, so callers need not know the storage order. A failure
    // midway leaves the image sized but only partly filled.
    if (!decoder.NextRow(&y)) return false;
    take(y, decoder);
  }
  return true;
}

}  // namespace

bool CMemoryImage::Blt(CImage1* image) {
  // Resize comes last in the test, so a wrong depth leaves the caller's image untouched.
  if (!file_ || bitCount_ != 1 || !image || !image->Resize(width_, height_)) return false;
  return EachRow(*file_, height_, [&](int y, const CBmpDecoder& d) {
    const uint8_t* index = d.IndexRow();
    for (int x = 0; x < width_; ++x) image->PixelSetNC(x, y, TBpp1(ARGB2Y(d.Palette()[index[x]]) < 128 ? 1 : 0));
  });
}

bool CMemoryImage::Blt(CImage8* image) {
  if (!file_ || bitCount_ != 8 || !image || !image->Resize(width_, height_)) return false;
  return EachRow(*file_, height_, [&](int y, const CBmpDecoder& d) {
    const uint8_t* index = d.IndexRow();
    for (int x = 0; x < width_; ++x)
      image->PixelSetNC(x, y, TBpp8(uint8_t(255 - ARGB2Y(d.Palette()[index[x]]))));
  });
}

bool CMemoryImage::Blt(CImage32* image) {
  if (!file_ || bitCount_ < 16 || !image || !image->Resize(width_, height_)) return false;
  CBmpDecoder probe;
  if (!probe.OpenMemory(file_->data(), file_->size())) return false;
  if (bitCount_ == 32 && probe.Compression() == kDibRGB) {
    // Uncompressed 32-bit rows carry alpha, which the decoder drops; the
    // decoder has checked that every row lies inside the file.
    const size_t offset = Get32(*file_, 10);
    // Four-byte pixels always end on a 4-byte boundary, so these rows have no padding.
    const size_t stride = size_t(width_) * 4;
    for (int i = 0; i < height_; ++i) {
      const int y = probe.TopDown() ? i : height_ - 1 - i;
      std::memcpy(image->PixelAddressNC(0, y), file_->data() + offset + size_t(i) * stride, stride);
    }
    // This program's own fully transparent picture must stay transparent, so only foreign ones are
    // tested. A single nonzero alpha keeps all alpha values as they are.
    if (!own_) {
      bool anyAlpha = false;
      for (int y = 0; y < height_ && !anyAlpha; ++y)
        for (int x = 0; x < width_; ++x)
          if (image->PixelAddressNC(0, y)[x].a != 0) {
            anyAlpha = true;
            break;
          }
      if (!anyAlpha)
        for (int y = 0; y < height_; ++y)
          for (int x = 0; x < width_; ++x) image->PixelAddressNC(0, y)[x].a = 255;
    }
    return true;
  }
  return EachRow(*file_, height_, [&](int y, const CBmpDecoder& d) { d.ColourRow(image->PixelAddressNC(0, y)); });
}

}  // namespace neet
