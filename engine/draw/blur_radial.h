#pragma once
// Radial (zoom) blur of 32- and 8-bit tiled images: every pixel becomes the
// mean of the source along the line through it and a centre point, longest
// in the corners farthest from the centre.
//
// For pixel (x, y) at distance d from the centre (cx, cy), with D the
// diagonal of the source image, the half count is
//   V = floor(min(1, d / D) 2 strength)
// and the samples k = −V .. V lie half a pixel apart along the unit direction
// (ddx / d, ddy / d) in 16.16 steps, as in the motion blur (blur_motion.h); at
// d = 0 only the pixel itself is sampled. Samples outside the source do not
// count, those in missing tiles count as transparent; the result is 0 when
// none counts or their alpha sum is 0, else colour sum(a c) / sum(a) and
// alpha sum(a) / c (8-bit: the mean value). A tile is passed over when no
// source tile within reach of its samples exists. Mask, progress and results
// as the motion blur. Every mode works as mode 0.
#include "engine/draw/filter_info.h"
#include "engine/image/tiled_image.h"

namespace neet {

// In place: runs the core from a copy of the image into the image. True;
// false only when memory runs out (unchanged when the copy cannot be made,
// possibly partly blurred otherwise).
bool RadialBlur(const CFilterInfo* info, CImageTile32* image, double strength, int centreX, int centreY, int mode);
bool RadialBlur(const CFilterInfo* info, CImageTile8* image, double strength, int centreX, int centreY, int mode);
// From source into destination; true, false only when memory runs out.
bool RadialBlur(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, double strength, int centreX,
                int centreY, int mode);
bool RadialBlur(const CFilterInfo* info, CImageTile8* source, CImageTile8* destination, double strength, int centreX,
                int centreY, int mode);

}  // namespace neet
