#pragma once
// Writing a document as a PSD file (version 1, 8 bits per channel).
//
// Layout written (big-endian): a 26-byte header; an empty colour mode
// section; image resources (resolution 1005, target layer 1024, thumbnail
// 1036 when one is given); the layer and mask section (one record per
// layer, bottom first, folders as groups closed by divider records, a
// folder's blend key in its section block as well, "norm" in the record of
// a pass-through folder; the channel data red, green, blue, transparency
// of every record); the merged picture of the whole document.
//
// A document of one plain layer that a flat picture shows exactly (a
// visible 1-bit or 8-bit layer in black ink, or a fully opaque 32-bit or
// text layer, at full opacity, canvas-sized, without offsets or materials)
// is written without layer records: as a bitmap, greyscale or RGB file.
//
// The file is replaced atomically: on any failure (the canvas is larger than
// the format allows, the file cannot be created, a write fails, a section
// passes the format's 4 GiB) and on a cancel (the progress callback answers
// false) the old file stays and the result is false.
// The document is changed only while the writer runs (a background layer is
// added when the background is not transparent) and is restored on every
// return.
#include <cstdint>
#include <string>

#include "engine/base/byte_buffer.h"
#include "engine/base/progress.h"
#include "engine/image/image32.h"

namespace neet {

class CMangaEngine;

struct CSavePSDInfo {
  // Channels and the merged picture packed with PackBits; else raw.
  bool packBits = true;
  // The colour of 1-bit and 8-bit layers becomes opaque black or white by
  // its luminance.
  bool forceBlackWhite = false;
  // 8-bit layers with a screen tone are written from their grey pixels
  // instead of the rendered tone.
  bool ignoreHalftone = false;
};

// The largest canvas side the version-1 format allows; the canvas itself may
// be larger, and such a document is refused rather than written as a file
// that other programs reject.
inline constexpr int kPsdWriteMaxSide = 30000;

// Whether a canvas of that size can be written as a PSD file.
inline bool PsdCanvasFits(int width, int height) {
  return width > 0 && height > 0 && width <= kPsdWriteMaxSide && height <= kPsdWriteMaxSide;
}

// Encodes the thumbnail (JPEG) into a buffer allocated with malloc, which
// the writer frees.
using PsdThumbEncoder = bool (*)(CImage32* image, void** data, int* size);

// Writes the document; info null means the defaults, thumbnail and encoder
// may be null. True when the whole file was written and put in place.
bool SavePSD(const std::wstring& path, CMangaEngine* document, const CSavePSDInfo* info, CImage32* thumbnail,
             PsdThumbEncoder encoder, ProgressCallback progress);

// Append one image resource block each ("8BIM", ID, name, data size, data,
// padded to even lengths); swap is CPSDUtil::SwapEndian().
//   resolution  dpi as 16.16 fixed point, pixels per inch, shown in cm
//   target      the index of the active layer (0xFFFF for none)
//   thumbnail   JPEG through the encoder (format 1), or raw rows of R, G, B
//               padded to 4 bytes (format 0) without one; nothing for a
//               null or empty image or a failed encoding
void SetResolutionResource(CStringMerge& buffer, int dpi, bool swap);
void SetTargetResource(CStringMerge& buffer, uint16_t index, bool swap);
void SetThumbResource(CStringMerge& buffer, CImage32* image, bool swap, PsdThumbEncoder encoder);

}  // namespace neet
