#include "engine/image/png_support.h"

namespace neet {

void PngErrorJump(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }

void PngIgnoreWarning(png_structp /*png*/, png_const_charp /*message*/) {}

}  // namespace neet
