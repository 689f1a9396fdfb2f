#pragma once
// libpng error handling shared by the PNG reader and writers.
//
// Every libpng call of the engine runs inside a function that has set the
// structure's jump buffer (setjmp(png_jmpbuf(png))). libpng reports an error
// through PngErrorJump, which never returns: it jumps back to that function,
// which then reports false. Warnings (damaged ancillary chunks and the like)
// are dropped; the engine leaves messages to the window side.
//
// A function that sets the jump buffer keeps only trivially destructible
// objects in scope while libpng runs, so the jump skips no destructor.
#include <png.h>

namespace neet {

// The error callback given to png_create_read_struct / png_create_write_struct.
[[noreturn]] void PngErrorJump(png_structp png, png_const_charp message);
// The warning callback: ignores the warning.
void PngIgnoreWarning(png_structp png, png_const_charp message);

}  // namespace neet
