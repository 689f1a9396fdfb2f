#include "engine/image/tiff_file.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/byte_buffer.h"

namespace neet {

template bool OpenTiff<CImage32, CImage8, CImage1>(CImage32*, CImage8*, CImage1*, int*, int*, const std::wstring&,
                                                  ProgressCallback);

namespace {

// Tags.
constexpr uint16_t kImageWidth = 256;
constexpr uint16_t kImageLength = 257;
constexpr uint16_t kBitsPerSample = 258;
constexpr uint16_t kCompression = 259;
constexpr uint16_t kPhotometric = 262;
constexpr uint16_t kFillOrder = 266;
constexpr uint16_t kStripOffsets = 273;
constexpr uint16_t kSamplesPerPixel = 277;
constexpr uint16_t kRowsPerStrip = 278;
constexpr uint16_t kStripByteCounts = 279;
constexpr uint16_t kXResolution = 282;
constexpr uint16_t kYResolution = 283;
constexpr uint16_t kPlanarConfiguration = 284;
constexpr uint16_t kResolutionUnit = 296;
constexpr uint16_t kTileWidth = 322;
constexpr uint16_t kTileOffsets = 324;

// Field types.
constexpr uint16_t kByte = 1;
constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;
constexpr uint16_t kRational = 5;

constexpr int32_t kMaxFileDpi = 100000;

struct TEntry {
  uint16_t type = 0;
  uint32_t count = 0;
  uint8_t value[4] = {};  // the value itself when it fits, else its offset
};

// The entries of one directory by tag, read in the file's byte order.
class CDirectory {
 public:
  CDirectory(CFileSeek& file, bool bigEndian) : file_(file), bigEndian_(bigEndian), fileSize_(file.FileSize()) {}

  bool Read(uint32_t offset) {
    uint8_t countBytes[2];
    if (uint64_t(offset) + 2 > fileSize_ || !SeekTo(offset) || !file_.Read(countBytes, 2)) return false;
    const uint32_t count = file_rows::Load16(countBytes, bigEndian_);
    if (count == 0 || uint64_t(offset) + 2 + 12ull * count > fileSize_) return false;
    std::vector<uint8_t> bytes(12 * size_t(count));
    if (!file_.Read(bytes.data(), int32_t(bytes.size()))) return false;
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = bytes.data() + 12 * i;
      TEntry entry;
      entry.type = file_rows::Load16(e + 2, bigEndian_);
      entry.count = file_rows::Load32(e + 4, bigEndian_);
      std::memcpy(entry.value, e + 8, 4);
      entries_[file_rows::Load16(e, bigEndian_)] = entry;
    }
    return true;
  }

  bool Has(uint16_t tag) const { return entries_.count(tag) != 0; }

  // The unsigned integers (BYTE, SHORT or LONG) of a tag; false when absent,
  // of another type, more than maxCount or outside the file.
  bool Numbers(uint16_t tag, uint32_t maxCount, std::vector<uint32_t>& out) {
    const auto it = entries_.find(tag);
    if (it == entries_.end() || it->second.count > maxCount) return false;
    return Read(it->second, it->second.count, out);
  }
  // The first number of a tag, or fallback when the tag is absent; false
  // when it is present but unreadable.
  bool Number(uint16_t tag, uint32_t fallback, uint32_t& out) {
    const auto it = entries_.find(tag);
    if (it == entries_.end()) {
      out = fallback;
      return true;
    }
    std::vector<uint32_t> v;
    if (!Read(it->second, 1, v)) return false;
    out = v[0];
    return true;
  }
  // A RATIONAL of a tag; false when absent, unreadable or over 0.
  bool Rational(uint16_t tag, uint32_t& numerator, uint32_t& denominator) {
    const auto it = entries_.find(tag);
    if (it == entries_.end() || it->second.type != kRational || it->second.count == 0) return false;
    const uint32_t offset = file_rows::Load32(it->second.value, bigEndian_);
    uint8_t data[8];
    if (uint64_t(offset) + 8 > fileSize_ || !SeekTo(offset) || !file_.Read(data, 8)) return false;
    numerator = file_rows::Load32(data, bigEndian_);
    denominator = file_rows::Load32(data + 4, bigEndian_);
    return denominator != 0;
  }

 private:
  bool SeekTo(uint32_t offset) { return file_.SeekSet() && file_.Seek(offset); }

  // The first n values of an integer entry (n at most its count, at least
  // 1), bounded by the file before anything is allocated.
  bool Read(const TEntry& e, uint32_t n, std::vector<uint32_t>& out) {
    const size_t size = e.type == kByte ? 1 : e.type == kShort ? 2 : e.type == kLong ? 4 : 0;
    if (size == 0 || e.count == 0 || n == 0 || n > e.count) return false;
    const uint64_t bytes = uint64_t(size) * n;
    std::vector<uint8_t> stored;
    const uint8_t* data = e.value;
    if (uint64_t(size) * e.count > 4) {
      const uint32_t offset = file_rows::Load32(e.value, bigEndian_);
      if (uint64_t(offset) + bytes > fileSize_) return false;
      stored.resize(size_t(bytes));
      if (!SeekTo(offset) || !file_.Read(stored.data(), int32_t(bytes))) return false;
      data = stored.data();
    }
    out.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* p = data + size * i;
      out[i] = size == 1 ? *p : size == 2 ? file_rows::Load16(p, bigEndian_) : file_rows::Load32(p, bigEndian_);
    }
    return true;
  }

  CFileSeek& file_;
  bool bigEndian_;
  uint64_t fileSize_;
  std::map<uint16_t, TEntry> entries_;
};

// Dots per inch of a resolution tag under the unit (2 inch, 3 centimetre);
// 0 when there is none or it is out of range.
int32_t Resolution(CDirectory& directory, uint16_t tag, uint32_t unit) {
  uint32_t numerator, denominator;
  if ((unit != 2 && unit != 3) || !directory.Rational(tag, numerator, denominator)) return 0;
  const double dpi =
      unit == 2 ? double(numerator / denominator) : std::round(double(numerator) * 2.54 / double(denominator));
  return dpi >= 1 && dpi <= kMaxFileDpi ? int32_t(dpi) : 0;
}

}  // namespace

namespace tiff_detail {

bool ReadLayout(CFileSeek& file, TLayout& layout, bool* unsupported) {
  bool ignored = false;
  bool& otherKind = unsupported ? *unsupported : ignored;
  otherKind = false;
  uint8_t header[8];
  if (!file.SeekSet() || !file.Read(header, 8)) return false;
  bool bigEndian;
  if (header[0] == 'I' && header[1] == 'I')
    bigEndian = false;
  else if (header[0] == 'M' && header[1] == 'M')
    bigEndian = true;
  else
    return false;
  if (file_rows::Load16(header + 2, bigEndian) != 42) return false;
  const uint32_t directoryOffset = file_rows::Load32(header + 4, bigEndian);
  if (directoryOffset < 8) return false;
  CDirectory directory(file, bigEndian);
  if (!directory.Read(directoryOffset)) return false;

  uint32_t width, height, compression, samples, planar, fillOrder, rowsPerStrip, unit;
  if (!directory.Has(kStripOffsets) && (directory.Has(kTileOffsets) || directory.Has(kTileWidth))) {
    otherKind = true;  // tiled
    return false;
  }
  if (!directory.Has(kImageWidth) || !directory.Has(kImageLength) || !directory.Has(kStripOffsets)) return false;
  if (!directory.Number(kImageWidth, 0, width) || !directory.Number(kImageLength, 0, height)) return false;
  if (width < 1 || width > uint32_t(kMaxSide) || height < 1 || height > uint32_t(kMaxSide)) return false;
  if (!directory.Number(kCompression, 1, compression)) return false;
  if (compression != 1) {
    otherKind = true;
    return false;
  }
  if (!directory.Number(kPlanarConfiguration, 1, planar) || !directory.Number(kFillOrder, 1, fillOrder) ||
      (fillOrder != 1 && fillOrder != 2))
    return false;

  // Bits per sample: one value for all samples, or one per sample.
  std::vector<uint32_t> bits{1};
  if (directory.Has(kBitsPerSample) && !directory.Numbers(kBitsPerSample, 16, bits)) return false;
  if (!directory.Number(kSamplesPerPixel, bits.size() == 3 ? 3 : 1, samples)) return false;
  const bool allEight = std::all_of(bits.begin(), bits.end(), [](uint32_t b) { return b == 8; });
  if (samples == 1 && bits.size() == 1 && (bits[0] == 1 || bits[0] == 8)) {
    layout.depth = int(bits[0]);
  } else if (samples == 3 && (bits.size() == 1 || bits.size() == 3) && allEight && planar == 1) {
    layout.depth = 24;
  } else {
    // Planar storage, alpha or CMYK samples, other sample sizes; no
    // samples or samples of no bits are damage.
    otherKind = samples >= 1 && std::all_of(bits.begin(), bits.end(), [](uint32_t b) { return b >= 1 && b <= 64; });
    return false;
  }

  uint32_t photometric;
  if (!directory.Number(kPhotometric, layout.depth == 24 ? 2 : 0, photometric)) return false;
  if (layout.depth == 24 ? photometric != 2 : photometric > 1) {
    // Palette, mask, separated, YCbCr, CIE Lab and the like; a value the
    // format does not define is damage.
    otherKind = photometric <= 10 || photometric == 32844 || photometric == 32845;
    return false;
  }
  layout.invert = photometric == 1;
  layout.lsbFirst = layout.depth == 1 && fillOrder == 2;
  layout.width = int32_t(width);
  layout.height = int32_t(height);
  layout.rowBytes = layout.depth == 1 ? file_rows::Bytes1(layout.width)
                                      : size_t(layout.width) * size_t(layout.depth / 8);

  // Strips: every one inside the file and, where byte counts are given,
  // covered by its count.
  if (!directory.Number(kRowsPerStrip, height, rowsPerStrip) || rowsPerStrip == 0) return false;
  rowsPerStrip = std::min(rowsPerStrip, height);
  const uint32_t stripCount = (height + rowsPerStrip - 1) / rowsPerStrip;
  std::vector<uint32_t> offsets, counts;
  if (!directory.Numbers(kStripOffsets, stripCount, offsets) || offsets.size() != stripCount) return false;
  const bool hasCounts = directory.Has(kStripByteCounts);
  if (hasCounts && (!directory.Numbers(kStripByteCounts, stripCount, counts) || counts.size() != stripCount))
    return false;
  layout.strips.resize(stripCount);
  std::vector<std::pair<uint64_t, uint64_t>> extents(stripCount);  // [start, end) in the file
  for (uint32_t i = 0; i < stripCount; ++i) {
    const int32_t rows = int32_t(std::min(rowsPerStrip, height - i * rowsPerStrip));
    const uint64_t bytes = uint64_t(rows) * layout.rowBytes;
    if ((hasCounts && counts[i] < bytes) || offsets[i] + bytes > file.FileSize()) return false;
    layout.strips[i] = TStrip{offsets[i], rows};
    extents[i] = {offsets[i], offsets[i] + bytes};
  }
  // Strips may not share bytes: otherwise every strip could point at the
  // same few rows, and a small file would fill the largest image.
  std::sort(extents.begin(), extents.end());
  for (uint32_t i = 1; i < stripCount; ++i)
    if (extents[i].first < extents[i - 1].second) return false;

  if (!directory.Number(kResolutionUnit, 2, unit)) return false;
  layout.dpi = Resolution(directory, kYResolution, unit);
  if (layout.dpi == 0) layout.dpi = Resolution(directory, kXResolution, unit);
  return true;
}

}  // namespace tiff_detail

namespace {

// One baseline TIFF of the tiled image: the header and directory of the
// writers (see the header file), then the rows made by convert(row, out).
template <class TImage, class Convert>
bool WriteTiff(TImage* image, const std::wstring& path, int depth, int dpi, ProgressCallback callback,
               Convert convert) {
  if (!image) return false;
  const int w = image->Width(), h = image->Height();
  if (w < 1 || h < 1) return false;
  const uint64_t rowBytes = depth == 1 ? file_rows::Bytes1(w) : uint64_t(w) * uint64_t(depth / 8);
  const uint32_t stripOffset = depth == 24 ? 168 : 162;
  const uint64_t stripBytes = rowBytes * uint64_t(h);
  if (stripOffset + stripBytes > UINT32_MAX) return false;
  const uint32_t resolution = uint32_t(std::max(dpi, 1));
  const uint32_t xResolutionAt = depth == 24 ? 152 : 146;

  CStringMerge head;
  head.AddBYTE('I');
  head.AddBYTE('I');
  head.AddWORD(42);
  head.AddDWORD(8);
  head.AddWORD(11);
  auto entry = [&head](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    head.AddWORD(tag);
    head.AddWORD(type);
    head.AddDWORD(count);
    head.AddDWORD(value);  // a single SHORT sits in the low half
  };
  entry(kImageWidth, kLong, 1, uint32_t(w));
  entry(kImageLength, kLong, 1, uint32_t(h));
  if (depth == 24)
    entry(kBitsPerSample, kShort, 3, 146);
  else
    entry(kBitsPerSample, kShort, 1, uint32_t(depth));
  entry(kCompression, kShort, 1, 1);
  entry(kPhotometric, kShort, 1, depth == 24 ? 2 : 0);  // RGB or WhiteIsZero
  entry(kStripOffsets, kLong, 1, stripOffset);
  entry(kSamplesPerPixel, kShort, 1, depth == 24 ? 3 : 1);
  entry(kStripByteCounts, kLong, 1, uint32_t(stripBytes));
  entry(kXResolution, kRational, 1, xResolutionAt);
  entry(kYResolution, kRational, 1, xResolutionAt + 8);
  entry(kResolutionUnit, kShort, 1, 2);
  head.AddDWORD(0);  // no further directory
  if (depth == 24) {
    for (int i = 0; i < 3; ++i) head.AddWORD(8);
  }
  for (int i = 0; i < 2; ++i) {
    head.AddDWORD(resolution);
    head.AddDWORD(1);
  }
  if (head.Length() != stripOffset) return false;
  return file_rows::WriteRowFile(*image, path, head, size_t(rowBytes), false, callback, convert);
}

}  // namespace

bool SaveTiff24(CImageTile32* image, int dpi, const std::wstring& path, ProgressCallback callback) {
  const int w = image ? image->Width() : 0;
  return WriteTiff(image, path, 24, dpi, callback, [w](const TBpp32* in, uint8_t* out) {
    for (int x = 0; x < w; ++x, out += 3) {
      const TBpp32 c = file_rows::OverWhite(in[x]);
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
    }
  });
}

bool SaveTiff8(CImageTile8* image, int dpi, const std::wstring& path, ProgressCallback callback) {
  const int w = image ? image->Width() : 0;
  return WriteTiff(image, path, 8, dpi, callback,
                   [w](const TBpp8* in, uint8_t* out) { std::memcpy(out, in, size_t(w)); });
}

bool SaveTiff1(CImageTile1* image, int dpi, const std::wstring& path, ProgressCallback callback) {
  const int w = image ? image->Width() : 0;
  return WriteTiff(image, path, 1, dpi, callback, [w](const TBpp1* in, uint8_t* out) {
    file_rows::PackFileBits(reinterpret_cast<const uint8_t*>(in), w, false, out);
  });
}

bool TiffKindUnsupported(const std::wstring& path) {
  CFileSeek file;
  tiff_detail::TLayout layout;
  bool unsupported = false;
  return file.OpenRead(path) && !tiff_detail::ReadLayout(file, layout, &unsupported) && unsupported;
}

}  // namespace neet
