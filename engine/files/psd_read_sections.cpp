#include "engine/files/psd_read_sections.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/base/byte_order.h"
#include "engine/base/text_encoding.h"
#include "engine/files/psd_util.h"
#include "platform/os/text_codec.h"

namespace neet {
namespace {

constexpr uint16_t kResolutionId = 1005;
constexpr uint16_t kTargetLayerId = 1024;
constexpr uint16_t kThumbnailId = 1036;
constexpr uint16_t kThumbnailBGRId = 1033;
constexpr uint16_t kAlphaIdentifiersId = 1053;

// Skips a Pascal string whose length byte has been read: its bytes and the
// padding that makes the whole (length byte included) a multiple of align.
// The padding may be cut by the section's end.
bool SkipPadding(CPsdCursor& cursor, uint64_t stringBytes, uint64_t align) {
  const uint64_t rest = (1 + stringBytes) % align;
  const uint64_t pad = rest == 0 ? 0 : align - rest;
  return cursor.Skip(pad < cursor.Left() ? pad : cursor.Left());
}

// Far enough from the canvas that no layer is made for it: more than one
// largest canvas side beyond any edge, or a side above the largest.
bool TooFar(const TPsdLayerRecord& r, const TPsdHeader& header) {
  return r.Width() > kPsdMaxSide || r.Height() > kPsdMaxSide || r.left < -kPsdMaxSide || r.top < -kPsdMaxSide ||
         r.right > int64_t(header.width) + kPsdMaxSide || r.bottom > int64_t(header.height) + kPsdMaxSide;
}

// "luni": a 32-bit count of UTF-16 code units, big-endian; the name ends at
// the first zero unit. The count may claim more than the block holds.
bool ReadUnicodeName(CPsdCursor& cursor, std::wstring& name) {
  uint32_t count;
  if (!cursor.ReadU32(count)) return false;
  const uint64_t units = count < cursor.Left() / 2 ? count : cursor.Left() / 2;
  std::u16string text(size_t(units), u'\0');
  if (units > 0 && !cursor.Read(text.data(), units * 2)) return false;
  for (char16_t& u : text) u = char16_t(uint16_t(u) >> 8 | uint16_t(u) << 8);
  const size_t zero = text.find(u'\0');
  if (zero != std::u16string::npos) text.resize(zero);
  name = platform::DecodeUtf16(text);
  return true;
}

// "lsct" and "lsdk": section type, then at offset 8 the blend key of a
// folder.
bool ReadSectionDivider(CPsdCursor& cursor, TPsdLayerRecord& record) {
  if (cursor.Left() < 4) return true;
  if (!cursor.ReadU32(record.sectionType)) return false;
  record.sectionKeyGiven = false;
  if (cursor.Left() >= 8) {
    char signature[4];
    if (!cursor.Read(signature, 4) || !cursor.Read(record.sectionKey, 4)) return false;
    record.sectionKeyGiven = true;
  }
  return true;
}

// Mask data: the user mask's top, left, bottom, right (32-bit each), its
// default colour and flags (bit 1: disabled); what follows (mask
// parameters, padding, the second mask of a layer with a vector mask) is
// not used. Data shorter than 18 bytes describes no mask.
bool ReadMaskData(CPsdCursor& cursor, TPsdMask& mask) {
  if (cursor.Left() < 18) return true;
  int32_t top, left, bottom, right;
  uint8_t flags;
  if (!cursor.ReadI32(top) || !cursor.ReadI32(left) || !cursor.ReadI32(bottom) || !cursor.ReadI32(right) ||
      !cursor.ReadU8(mask.defaultColour) || !cursor.ReadU8(flags))
    return false;
  mask.present = true;
  mask.top = top;
  mask.left = left;
  mask.bottom = bottom;
  mask.right = right;
  mask.disabled = (flags & 2) != 0;
  return true;
}

// Valid UTF-8 that holds at least one multi-byte character: what writers
// that put UTF-8 into the Shift_JIS name field leave there.
bool IsMultiByteUtf8(const std::string& bytes) {
  const bool multiByte = std::any_of(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) >= 0x80; });
  return multiByte && platform::EncodeUtf8(platform::DecodeUtf8(bytes)) == bytes;
}

// The extra data of a record: mask data, blending ranges, name, additional
// blocks; the cursor is inside the extra data's section.
bool ReadExtraData(CPsdCursor& cursor, TPsdLayerRecord& record) {
  uint32_t length;
  if (!cursor.ReadU32(length) || !cursor.Enter(length) || !ReadMaskData(cursor, record.mask) || !cursor.Leave())
    return false;
  // Blending ranges.
  if (!cursor.ReadU32(length) || !cursor.Skip(length)) return false;
  uint8_t nameLength;
  if (!cursor.ReadU8(nameLength)) return false;
  std::string bytes(nameLength, '\0');
  if (nameLength > 0 && !cursor.Read(bytes.data(), nameLength)) return false;
  record.name = IsMultiByteUtf8(bytes) ? platform::DecodeUtf8(bytes) : sjis_to_unicode(bytes);
  if (!SkipPadding(cursor, nameLength, 4)) return false;
  // Additional blocks: signature, key, 32-bit length, data. A block that
  // would pass the extra data ends the walk.
  bool nestedSection = false;
  while (cursor.Left() >= 12) {
    char signature[4], key[4];
    uint32_t size;
    if (!cursor.Read(signature, 4) || !cursor.Read(key, 4) || !cursor.ReadU32(size)) return false;
    if (!cursor.Enter(size)) break;
    bool ok = true;
    if (std::memcmp(key, "luni", 4) == 0)
      ok = ReadUnicodeName(cursor, record.name);
    else if (std::memcmp(key, "lsdk", 4) == 0) {
      // Groups nested in groups may carry their section in "lsdk", laid
      // out as "lsct"; it stands over an "lsct" of the same record.
      ok = ReadSectionDivider(cursor, record);
      nestedSection = true;
    } else if (std::memcmp(key, "lsct", 4) == 0 && !nestedSection)
      ok = ReadSectionDivider(cursor, record);
    else if (std::memcmp(key, "iOpa", 4) == 0 && cursor.Left() >= 1)
      ok = cursor.ReadU8(record.fill);
    if (!ok || !cursor.Leave()) return false;
  }
  return true;
}

bool ReadRecord(CPsdCursor& cursor, const TPsdHeader& header, TPsdLayerRecord& record) {
  int32_t top, left, bottom, right;
  if (!cursor.ReadI32(top) || !cursor.ReadI32(left) || !cursor.ReadI32(bottom) || !cursor.ReadI32(right))
    return false;
  record.top = top;
  record.left = left;
  record.bottom = bottom;
  record.right = right;
  if (record.Width() < 0 || record.Height() < 0) return false;
  record.skipPixels = TooFar(record, header);
  uint16_t count;
  if (!cursor.ReadU16(count) || uint64_t(count) * 6 > cursor.Left()) return false;
  record.channels.resize(count);
  for (TPsdChannel& channel : record.channels)
    if (!cursor.ReadU16(channel.id) || !cursor.ReadU32(channel.length)) return false;
  char signature[4];
  if (!cursor.Read(signature, 4) || !CPSDUtil::Check8BIM(signature)) return false;
  uint8_t filler;
  uint32_t extra;
  if (!cursor.Read(record.key, 4) || !cursor.ReadU8(record.opacity) || !cursor.ReadU8(record.clipping) ||
      !cursor.ReadU8(record.flags) || !cursor.ReadU8(filler) || !cursor.ReadU32(extra) || !cursor.Enter(extra))
    return false;
  return ReadExtraData(cursor, record) && cursor.Leave();
}

}  // namespace

uint8_t TPsdLayerRecord::ShownOpacity() const {
  if (sectionType == 1 || sectionType == 2) return opacity;
  return uint8_t((opacity * fill + 127) / 255);
}

int TPsdHeader::DepthClass() const {
  if (channels == 1 && mode == kPsdModeBitmap) return 1;
  if (channels == 1 && mode == kPsdModeGrey) return 8;
  return 32;
}

bool ReadPsdHeader(CPsdCursor& cursor, TPsdHeader& header) {
  char signature[4];
  uint16_t version;
  uint8_t reserved[6];
  uint32_t height, width;
  if (!cursor.Read(signature, 4) || std::memcmp(signature, "8BPS", 4) != 0 || !cursor.ReadU16(version) ||
      version != 1 || !cursor.Read(reserved, 6) || !cursor.ReadU16(header.channels) || !cursor.ReadU32(height) ||
      !cursor.ReadU32(width) || !cursor.ReadU16(header.depth) || !cursor.ReadU16(header.mode))
    return false;
  if (header.channels < 1 || header.channels > kPsdMaxChannels) return false;
  if (height < 1 || height > uint32_t(kPsdMaxSide) || width < 1 || width > uint32_t(kPsdMaxSide)) return false;
  header.height = int32_t(height);
  header.width = int32_t(width);
  return header.depth == (header.mode == kPsdModeBitmap ? 1 : 8);
}

bool ReadColourModeData(CPsdCursor& cursor, const TPsdHeader& header, TPsdPalette& palette) {
  palette.fill(0);
  uint32_t length;
  if (!cursor.ReadU32(length) || !cursor.Enter(length)) return false;
  if (header.mode == kPsdModeIndexed) {
    const uint64_t n = length < palette.size() ? length : palette.size();
    if (n > 0 && !cursor.Read(palette.data(), n)) return false;
  }
  return cursor.Leave();
}

bool ReadResources(CPsdCursor& cursor, TPsdResources& resources) {
  uint32_t length;
  if (!cursor.ReadU32(length) || !cursor.Enter(length)) return false;
  // Smallest block: signature, ID, empty name with its pad, size.
  while (cursor.Left() >= 12) {
    char signature[4];
    uint16_t id;
    uint8_t nameLength;
    uint32_t size;
    if (!cursor.Read(signature, 4) || !cursor.ReadU16(id) || !cursor.ReadU8(nameLength) ||
        !cursor.Skip(nameLength) || !SkipPadding(cursor, nameLength, 2) ||
        !cursor.ReadU32(size) || !cursor.Enter(size))
      break;
    const uint64_t at = cursor.Position();
    bool ok = true;
    if (CPSDUtil::Check8BIM(signature)) {
      if (id == kResolutionId && size >= 16) {
        int32_t fixed[4];
        ok = cursor.Read(fixed, 16);
        int32_t h = fixed[0], v = fixed[2];
        ESWAP(&h, CPSDUtil::SwapEndian());
        ESWAP(&v, CPSDUtil::SwapEndian());
        // The integer part of the mean of two 16.16 values.
        const int64_t dpi = (int64_t(h) + int64_t(v)) >> 17;
        resources.dpi = ok && dpi > 0 ? int(dpi) : 0;
      } else if (id == kTargetLayerId && size == 2) {
        uint16_t target;
        ok = cursor.ReadU16(target);
        if (ok) resources.target = target;
      } else if (id == kAlphaIdentifiersId && size >= 4) {
        // One 32-bit identifier per extra channel; 0 is the transparency.
        bool saved = true;
        for (uint32_t i = 0; ok && i < size / 4; ++i) {
          uint32_t identifier;
          ok = cursor.ReadU32(identifier);
          saved = saved && identifier != 0;
        }
        resources.extraChannelsSaved = ok && saved;
      } else if (id == kThumbnailId) {
        resources.thumbnail = TPsdBlock{at, size, true};
      } else if (id == kThumbnailBGRId) {
        resources.thumbnailBGR = TPsdBlock{at, size, true};
      }
    }
    if (!ok || !cursor.Leave()) return false;
    // Data is padded to an even length.
    if ((size & 1) != 0 && cursor.Left() > 0 && !cursor.Skip(1)) return false;
  }
  return cursor.Leave();
}

bool ReadLayerRecords(CPsdCursor& cursor, const TPsdHeader& header, std::vector<TPsdLayerRecord>& records) {
  records.clear();
  uint32_t length, infoLength = 0;
  if (!cursor.ReadU32(length) || !cursor.Enter(length)) return false;
  if (length >= 4 && !cursor.ReadU32(infoLength)) return false;
  if (!cursor.Enter(infoLength)) return false;
  if (infoLength < 2) return true;
  int16_t signedCount;
  if (!cursor.ReadI16(signedCount)) return false;
  // A negative count only says that the merged picture's first alpha
  // channel holds its transparency.
  const int count = signedCount < 0 ? -int(signedCount) : signedCount;
  for (int i = 0; i < count; ++i) {
    TPsdLayerRecord record;
    if (!ReadRecord(cursor, header, record)) return false;
    records.push_back(std::move(record));
  }
  // The channel data follows the records, each channel at its given
  // length: together they must fit in what is left of the layer info.
  uint64_t channelBytes = 0;
  for (const TPsdLayerRecord& r : records)
    for (const TPsdChannel& channel : r.channels) channelBytes += channel.length;
  return channelBytes <= cursor.Left();
}

bool LeaveLayerSection(CPsdCursor& cursor) { return cursor.Leave() && cursor.Leave(); }

bool SkipLayerSection(CPsdCursor& cursor) {
  uint32_t length;
  return cursor.ReadU32(length) && cursor.Skip(length);
}

bool ReadPsdFront(CPsdCursor& cursor, TPsdHeader& header, TPsdPalette* palette, TPsdResources& resources) {
  TPsdPalette unused;
  return ReadPsdHeader(cursor, header) && ReadColourModeData(cursor, header, palette ? *palette : unused) &&
         ReadResources(cursor, resources);
}

bool CPsdFront::Open(const std::wstring& path) {
  if (!file.OpenRead(path)) return false;
  cursor.emplace(file);
  return ReadPsdFront(*cursor, header, &palette, resources);
}

}  // namespace neet
