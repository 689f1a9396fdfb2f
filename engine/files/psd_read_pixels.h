#pragma once
// The pixels of a PSD file: the channel data of layer records and the
// planes of the merged picture, read through the bounded cursor.
//
// Channel data of a record: per channel a compression word (0 raw, 1
// PackBits with one 16-bit row count per row), then the rows of the
// record's bounds. Each channel is read within its declared length and the
// cursor then moves to its declared end, so a vector mask (−3) or any other
// channel the reader does not use is skipped whatever it holds. Planes by
// colour mode:
//   RGB           0, 1, 2 red, green, blue; 0xFFFF transparency
//   CMYK          0..3 cyan, magenta, yellow, black (stored as 255 − ink);
//                 0xFFFF transparency; converted by CMYK2RGB
//   other modes   0 grey into red, green and blue; 0xFFFF transparency
// A record without a transparency channel is opaque over its bounds; one
// without any colour plane stays empty.
//
// The user mask (0xFFFE, rows of the mask's own bounds from the record's
// mask data) multiplies the alpha, the mask's default colour standing
// outside its bounds, so that the layer shows what the file shows: the
// document keeps no masks. A disabled mask, one of bounds larger than a
// layer's, and one whose data does not decode are left out.
//
// Merged picture: a compression word (0 raw, 1 PackBits), for PackBits a
// row-count table of channels × height entries (skipped), then the planes
// one after another, each height rows of RowBytes() bytes. Packed planes
// decode as one packet stream each (UnPackRLE_Old) that must end exactly
// at the plane's size.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/progress.h"
#include "engine/files/psd_read_sections.h"
#include "engine/image/image8.h"
#include "engine/image/pixel.h"
#include "engine/image/tiled_image.h"

namespace neet {

// The channel data of one record as the file holds it, read on one thread
// and decoded on another: the planes the reader uses, in file order.
struct TPsdChannelData {
  uint16_t id = 0;
  uint16_t compression = 0;  // 0 raw, 1 PackBits
  bool mask = false;         // a user mask: rows of the mask's own bounds
  std::vector<uint16_t> counts;  // PackBits: one count per row
  std::vector<uint8_t> bytes;    // the packed rows one after another, or the raw plane
};
struct TPsdRecordData {
  std::vector<TPsdChannelData> channels;
};

// Reads the channel data of one record, the cursor at its first channel,
// into data: every size and count is checked against the channel's length
// here, so that decoding reads nothing but memory. Reports progress step
// (firstStep + channel, stepCount) per channel. False for a channel that
// passes the layer info or an unknown compression of a colour plane; the
// cursor is then somewhere inside the layer info. A user mask whose data
// cannot be had is left out.
bool ReadRecordData(CPsdCursor& cursor, const TPsdHeader& header, const TPsdLayerRecord& record,
                    TPsdRecordData& data, ProgressCallback progress, int firstStep, int stepCount);

// Decodes what ReadRecordData read into work, which is resized to the
// record's bounds (0 × 0 for empty or skipped bounds). cmykAlpha is the
// transparency of CMYK records, used while decoding. Touches nothing but
// its arguments, so that records are decoded side by side. False for
// damaged packed data of a colour plane or memory running out.
bool DecodeRecordPixels(const TPsdHeader& header, const TPsdLayerRecord& record, const TPsdRecordData& data,
                        CImageTile32& work, CImageTile8& cmykAlpha);

// Whether DecodeRecordPixelsAt can take the record: pixels to read, RGB,
// and the data holding exactly one red, green, blue and transparency plane
// and nothing else (no user mask).
bool DecodesInPlace(const TPsdHeader& header, const TPsdLayerRecord& record, const TPsdRecordData& data);

// Decodes such a record straight into image, record pixel (x, y) at image
// pixel (left + x, top + y), the record's bounds lying inside the image
// and the image holding no tile there. The image then holds, after
// Optimize, exactly what DecodeRecordPixels into a work image followed by
// an OR blit of its tiles to (left, top) gives: a tile of the record's grid
// whose alpha is all zero leaves nothing behind, whatever its colour
// planes hold. Touches nothing but image, so records of different images
// are decoded side by side. False as DecodeRecordPixels (pixels of rows
// decoded before the failure stay in the image).
bool DecodeRecordPixelsAt(const TPsdRecordData& data, const TPsdLayerRecord& record, CImageTile32& image, int left,
                          int top);

// Both steps for one record: reads its channel data, the cursor at its
// first channel, and decodes it into work. False as either says.
bool ReadRecordPixels(CPsdCursor& cursor, const TPsdHeader& header, const TPsdLayerRecord& record,
                      CImageTile32& work, CImageTile8& cmykAlpha, ProgressCallback progress, int firstStep,
                      int stepCount);

// Reads the merged picture, the cursor at its compression word, and hands
// each of the first min(channels, maxPlanes) planes to plane(c, image),
// an image of RowBytes() × height; plane returns false to stop with false.
// False for an unknown compression, short data or damaged packed data;
// data too short for the planes fails before anything is allocated, so
// callers size their images when plane 0 arrives.
bool ReadMergedPlanes(CPsdCursor& cursor, const TPsdHeader& header, int maxPlanes,
                      const std::function<bool(int, const CImage8&)>& plane);

// CMYK staged by CPSDUtil::GetChannel5T (cyan in the alpha byte, magenta
// in green, yellow in blue, black in red, each stored as 255 − ink) to
// RGB: red = C × K / 255, green = M × K / 255, blue = Y × K / 255,
// truncated (the stored values multiply as the complements of the inks).
// The pixel form leaves the alpha byte to the caller; the tiled form takes
// every pixel's alpha from the 8-bit transparency image (0 where it has no
// tile), creating tiles only where the result is not zero.
void CMYK2RGB(TBpp32& pixel);
void CMYK2RGB(CImageTile32& image, CImageTile8& alpha);

}  // namespace neet
