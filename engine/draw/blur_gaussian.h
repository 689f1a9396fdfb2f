#pragma once
// Gaussian blur of 32- and 8-bit tiled images: a horizontal pass into a
// temporary image and a vertical pass back, each a direct convolution with
// an integer kernel.
//
// Kernel of standard deviation sigma: radius r = floor(3 sigma) and the
// weights w[i] = floor(64 exp(−i² / (2 sigma²))) for i = 0 .. r (w[0] = 64;
// sigma <= 0 gives r = 0). A pass over the pixels of info->rect inside the
// image takes, for each pixel, the samples at offsets −r .. r along its row
// (or column) that lie inside that clipped rectangle, so the rectangle's
// edge acts as the image's edge and the weights renormalise:
//   32-bit: colour = sum(w a c) / sum(w a), alpha = sum(w a) / sum(w)
//           (colour weighted by alpha; 0 when every sampled alpha is 0);
//   8-bit:  value = sum(w v) / sum(w).
// Rows (columns) of the pass input that are entirely 0 are left out: nothing
// is written there. Sums are exact integers (64-bit where 32 bits could
// overflow).
//
// With a mask, each sample's weight becomes w × M / 255 with M the mask at
// the sample, and the result is blended with the pass input by the mask at
// the pixel: 32-bit M = 0 writes nothing, 0 < M < 255 blends (onto a
// transparent input the result's alpha is scaled by M); 8-bit every pixel
// becomes div255(P (255 − M) + value M), P being the pass input (horizontal)
// or the destination's value (vertical).
//
// Progress: 0..50 % for the horizontal pass, 50..100 % for the vertical one;
// the unmasked GaussBlur runs both passes strip by strip (no temporary
// image) and reports 0..100 % over the strips.
#include "engine/draw/filter_info.h"
#include "engine/image/tiled_image.h"

namespace neet {

// Blurs info->rect of the image in place; afterwards tiles in rect that hold
// nothing (32-bit: every alpha 0; 8-bit: every value 0) are freed.
//
// Every form returns true; false only when memory ran out (a working
// buffer, the temporary image or a tile of the result), the image then
// possibly blurred in part.
bool GaussBlur(const CFilterInfo* info, CImageTile32* image, double sigma);
bool GaussBlur(const CFilterInfo* info, CImageTile8* image, double sigma);
// The two passes, from source into destination (the same image is allowed).
bool GaussBlurX(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, double sigma);
bool GaussBlurX(const CFilterInfo* info, CImageTile8* source, CImageTile8* destination, double sigma);
bool GaussBlurY(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, double sigma);
bool GaussBlurY(const CFilterInfo* info, CImageTile8* source, CImageTile8* destination, double sigma);

// The same operations under the names the developer facade uses.
bool GaussBlurAuto(const CFilterInfo* info, CImageTile32* image, double sigma);
bool GaussBlurAuto(const CFilterInfo* info, CImageTile8* image, double sigma);
bool GaussBlurXAuto(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, double sigma);
bool GaussBlurXAuto(const CFilterInfo* info, CImageTile8* source, CImageTile8* destination, double sigma);
bool GaussBlurYAuto(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, double sigma);
bool GaussBlurYAuto(const CFilterInfo* info, CImageTile8* source, CImageTile8* destination, double sigma);

// The blur by kernel radius instead of sigma: the Gaussian whose radius
// floor(3 sigma) is `radius` (sigma = (radius + 0.5) / 3).
bool GaussBlur_Fast(const CFilterInfo* info, CImageTile32* image, int radius);
bool GaussBlurX_Fast(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, int radius);
bool GaussBlurY_Fast(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, int radius);

}  // namespace neet
