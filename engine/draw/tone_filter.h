#pragma once
// Lookup-table filters on plain and tiled images: the tables of
// tone_table.h applied to R, G and B (32-bit; alpha is never changed) or to
// the value (8-bit).
//
// 32-bit: unmasked, every pixel's colour is replaced by its entries (also on
// fully transparent pixels); with a mask value M, pixels with alpha above 0
// get the mapped colour laid over by PixelSet at strength M (weighted by the
// pixel's own alpha). 8-bit: the entry, or at M below 255
// (entry M + value (255 − M)) / 255 truncated.
//
// The tiled forms take a CFilterInfo (filter_info.h) and treat the tiles of
// GetFilterRange(info->rect). The 32-bit forms change existing tiles only;
// the 8-bit forms also fill missing tiles when the table maps 0 to something
// else, and free tiles left all 0 afterwards.
#include <cstdint>

#include "engine/draw/filter_info.h"
#include "engine/draw/tone_table.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/tiled_image.h"

namespace neet {

// Plain images; a mask has the image's size.
void TableTransform(CImage32* image, const uint8_t* red, const uint8_t* green, const uint8_t* blue);
void TableTransform(CImage32* image, const CImage8* mask, const uint8_t* red, const uint8_t* green,
                    const uint8_t* blue);
void TableTransform(CImage8* image, const uint8_t* table);
void TableTransform(CImage8* image, const CImage8* mask, const uint8_t* table);

// The rectangle (x, y, w, h) of a tiled image, pixel by pixel under a tiled
// mask read at (x + maskX, y + maskY) (a null mask counts as 255). 32-bit:
// pixels in existing tiles with alpha above 0 and mask above 0 change;
// 8-bit: every pixel with mask above 0.
void TableTransform(CImageTile32* image, int x, int y, int w, int h, CImageTile8* mask, int maskX, int maskY,
                    const uint8_t* red, const uint8_t* green, const uint8_t* blue);
void TableTransform(CImageTile8* image, int x, int y, int w, int h, CImageTile8* mask, int maskX, int maskY,
                    const uint8_t* table);

void FilterTable(const CFilterInfo* info, CImageTile32* image, const uint8_t* red, const uint8_t* green,
                 const uint8_t* blue);
void FilterTable(const CFilterInfo* info, CImageTile8* image, const uint8_t* table);

// The wrappers: each builds its table(s) and calls FilterTable.
void FilterLevel(const CFilterInfo* info, CImageTile32* image, const TLevelTableInfo* red, const TLevelTableInfo* green,
                 const TLevelTableInfo* blue);
// Only the first level record is used.
void FilterLevel(const CFilterInfo* info, CImageTile8* image, const TLevelTableInfo* level,
                 const TLevelTableInfo* unused1 = nullptr, const TLevelTableInfo* unused2 = nullptr);
void FilterPoster(const CFilterInfo* info, CImageTile32* image, int levels);
void FilterPoster(const CFilterInfo* info, CImageTile8* image, int levels);
void FilterMul(const CFilterInfo* info, CImageTile32* image, int redPercent, int greenPercent, int bluePercent);
void FilterCurve(const CFilterInfo* info, CImageTile32* image, const double* red, const double* green,
                 const double* blue);
void FilterCurve(const CFilterInfo* info, CImageTile8* image, const double* curve);
// Every value above 0 becomes `value`; 0 stays.
void FilterHomogen(const CFilterInfo* info, CImageTile8* image, uint8_t value);

}  // namespace neet
