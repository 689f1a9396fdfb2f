#pragma once
// Brush previews: a short sample stroke of a brush drawn by the real brush
// engine into a small picture, for the brush list and the brush design
// window.
#include <string>

#include "engine/brush/brush_info.h"
#include "engine/image/image32.h"

namespace neet {

// Draws brush along a fixed wave across picture (which is overwritten) on
// temporary 32-bit work images, then lays the result over a checkerboard of
// white and light grey (squares of 4 pixels). The wave runs from 5 % to 95 %
// of the width through the middle row, rising by amplitude (0: a quarter of
// the height) and falling to half that below, with pressure swelling from 0
// to 1 and back. Erasers preview on opaque grey, blur and smudge on a fine
// white and dark-grey checkerboard. The generator is seeded with seed
// (Srand), so random rotation, jitter and particles repeat for one seed.
// With fit, the diameter is capped at 1.3 × the picture's height. A null
// brush draws the background alone; an empty picture is left untouched.
// Returns the script's last error for brush scripts, else the empty string.
// User-interface thread; must not overlap a stroke on the canvas (it uses
// the program-wide preview switches and random generator).
std::string BrushPreview(CBrushInfo* brush, CImage32* picture, int seed, bool fit, int amplitude);

}  // namespace neet
