#pragma once
// The sections of a PSD file up to the pixels, parsed through a bounded
// cursor (psd_read_cursor.h) into plain records.
//
// File layout (big-endian): a 26-byte header; colour mode data (32-bit
// length, data); image resources (32-bit length, blocks); the layer and mask
// section (32-bit length; layer info: 32-bit length, signed 16-bit layer
// count, the layer records bottom first, then the channel data of every
// record in record order; global mask and further blocks); the merged
// picture (compression word, row counts, planes).
//
// What is accepted: signature "8BPS", version 1 (large documents are
// refused), 1..56 channels, width and height 1..32760, 8 bits per channel
// (1 in bitmap mode, where 8 is refused). Every length is checked against
// the section that holds it and the file's size, and every section and
// block is left at its declared end, so one unknown or damaged block never
// shifts what follows. Strings are converted only within their blocks.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/psd_read_cursor.h"

namespace neet {

inline constexpr int32_t kPsdMaxSide = 32760;
inline constexpr uint16_t kPsdMaxChannels = 56;

// Colour modes.
inline constexpr uint16_t kPsdModeBitmap = 0;
inline constexpr uint16_t kPsdModeGrey = 1;
inline constexpr uint16_t kPsdModeIndexed = 2;
inline constexpr uint16_t kPsdModeRGB = 3;
inline constexpr uint16_t kPsdModeCMYK = 4;

struct TPsdHeader {
  uint16_t channels = 0;
  int32_t height = 0;
  int32_t width = 0;
  uint16_t depth = 0;
  uint16_t mode = 0;

  // 1 for a one-channel bitmap, 8 for a one-channel greyscale file, else 32.
  int DepthClass() const;
  // Bytes of one row of one merged-picture plane.
  int64_t RowBytes() const { return mode == kPsdModeBitmap ? (int64_t(width) + 7) / 8 : width; }
};

// Reads and checks the header (above). False for any other file.
bool ReadPsdHeader(CPsdCursor& cursor, TPsdHeader& header);

// Indexed palette: 256 red values, then 256 green, then 256 blue.
using TPsdPalette = std::array<uint8_t, 768>;

// Reads the colour mode data and leaves it at its end. For indexed files
// the palette gets min(length, 768) bytes, the rest 0; other modes' data
// (duotone) is skipped.
bool ReadColourModeData(CPsdCursor& cursor, const TPsdHeader& header, TPsdPalette& palette);

// Where a resource's data lies in the file.
struct TPsdBlock {
  uint64_t position = 0;
  uint32_t size = 0;
  bool present = false;
};

struct TPsdResources {
  // The mean of the horizontal and vertical resolution (resource 1005), 0
  // when absent or not positive.
  int dpi = 0;
  // The target layer (resource 1024 of exactly 2 bytes), −1 when absent.
  int target = -1;
  // Resource 1053 gives every extra channel of the merged picture a
  // non-zero identifier: they are saved selections or spot colours, and
  // none of them is the picture's transparency.
  bool extraChannelsSaved = false;
  // The last thumbnail resource of each kind: 1036 (rows R, G, B) and the
  // older 1033 (rows B, G, R).
  TPsdBlock thumbnail;
  TPsdBlock thumbnailBGR;
};

// Walks the resource blocks by their lengths to the section's end and
// leaves the cursor there. Blocks with another signature than "8BIM" are
// skipped; a block that overruns the section ends the walk.
bool ReadResources(CPsdCursor& cursor, TPsdResources& resources);

struct TPsdChannel {
  uint16_t id = 0;
  uint32_t length = 0;  // bytes of the channel's data, compression word included
};

// A rectangle on the canvas as PSD records give it.
struct TPsdBounds {
  int64_t top = 0;
  int64_t left = 0;
  int64_t bottom = 0;
  int64_t right = 0;

  int64_t Width() const { return right - left; }
  int64_t Height() const { return bottom - top; }
};

// The user mask of a layer record (channel 0xFFFE): its bounds, the value
// outside them, and whether it is switched off.
struct TPsdMask : TPsdBounds {
  bool present = false;
  uint8_t defaultColour = 0;
  bool disabled = false;
};

// One layer record as read: the layer's bounds and what follows them.
struct TPsdLayerRecord : TPsdBounds {
  std::vector<TPsdChannel> channels;
  char key[4] = {'n', 'o', 'r', 'm'};
  uint8_t opacity = 255;
  // The fill opacity ("iOpa"): how much of the layer's own pixels show,
  // on top of the opacity.
  uint8_t fill = 255;
  uint8_t clipping = 0;
  uint8_t flags = 0;
  // The user mask, when the mask data describes one.
  TPsdMask mask;
  // The "luni" name when the record has one; else the name field as UTF-8
  // when its bytes are valid UTF-8 with a multi-byte character, or as
  // Shift_JIS.
  std::wstring name;
  // "lsct" (or "lsdk", which wins): 1 open folder, 2 closed folder, 3
  // divider; 0 without one.
  uint32_t sectionType = 0;
  // The blend key of that block, when it has one.
  bool sectionKeyGiven = false;
  char sectionKey[4] = {};
  // Bounds too large or too far from the canvas for a layer: the record's
  // channels are skipped and its layer stays empty.
  bool skipPixels = false;

  // The opacity the layer is shown at: a pixel layer's fill multiplies its
  // opacity (the layer carries no effects that fill would leave alone); a
  // group has no fill of its own.
  uint8_t ShownOpacity() const;
};

// Reads the layer and mask section's length, then the layer info's length,
// the layer count and the records; opens both as cursor sections (also
// when they are empty), so that the channel data of the records can be
// read next (psd_read_pixels.h), after which LeaveLayerSection moves to the
// section's end. A record with negative bounds, a blend signature other
// than "8BIM", or any length passing its enclosing block fails the read,
// and so do channel lengths that together pass the layer info: a file
// cannot make layers for channel data it does not hold.
bool ReadLayerRecords(CPsdCursor& cursor, const TPsdHeader& header, std::vector<TPsdLayerRecord>& records);
bool LeaveLayerSection(CPsdCursor& cursor);
// Skips the whole layer and mask section by its length.
bool SkipLayerSection(CPsdCursor& cursor);

// Reads header, colour mode data and resources, leaving the cursor at the
// layer and mask section. The palette may be null.
bool ReadPsdFront(CPsdCursor& cursor, TPsdHeader& header, TPsdPalette* palette, TPsdResources& resources);

// A PSD file opened for reading with what lies before its layer section.
struct CPsdFront {
  CFileSeek file;
  std::optional<CPsdCursor> cursor;
  TPsdHeader header;
  TPsdPalette palette{};
  TPsdResources resources;

  // Opens the file and reads header, colour mode data and resources.
  bool Open(const std::wstring& path);
};

}  // namespace neet
