#pragma once
// Histograms: counts of each 8-bit value in an image, added to arrays of 256
// 32-bit counters that the caller provides and clears, and bar charts of
// them. Column x of a chart W pixels wide shows bin (int)(x / W × 256).
#include <cstdint>

#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/tiled_image.h"

namespace neet {

// 32-bit images count the pixels whose alpha is not 0 (tiled: those in
// existing tiles): one combined histogram (h[R]++, h[G]++, h[B]++) or one
// per channel. 8-bit images count every pixel (missing tiles as value 0).
void GetHistBuf(uint32_t* h, const CImageTile32* image);
void GetHistBuf(uint32_t* red, uint32_t* green, uint32_t* blue, const CImageTile32* image);
void GetHistBuf(uint32_t* h, const CImageTile8* image);
void GetHistBuf(uint32_t* h, const CImage32* image);
void GetHistBuf(uint32_t* red, uint32_t* green, uint32_t* blue, const CImage32* image);
void GetHistBuf(uint32_t* h, const CImage8* image);
// Clears `all`, then counts every pixel whatever its alpha into `all` (R, G
// and B) and adds to the three channel arrays; mean becomes the average of
// (R + G + B) / 3 over the pixels (0 for an image without pixels).
void GetHistogramAll(const CImage32* image, uint32_t* all, uint32_t* red, uint32_t* green, uint32_t* blue,
                     double* mean);

// One histogram in `colour` on white, bars scaled to the largest count times
// scale; bins below low and above high shaded grey.
void DrawHistogram(const uint32_t* h, CImage32* image, double scale, TBpp32 colour, int low, int high);
// Three channels added in red, green and blue on dark grey, shaded likewise.
void DrawHistogram(const uint32_t* red, const uint32_t* green, const uint32_t* blue, CImage32* image, double scale,
                   int low, int high);
// One column per bin (bin i in column i) of count bins, heights 80 % of the
// image at the largest count (mode 1) or 50 % at the mean count (mode 0);
// other modes draw nothing.
void DrawHistogram(const uint32_t* h, int count, CImage32* image, TBpp32 colour, uint8_t opacity, int mode);

}  // namespace neet
