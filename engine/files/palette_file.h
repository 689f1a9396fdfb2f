#pragma once
// Palette files: the named colours of one palette set as XML.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Palette>
//     <Color r="255" g="0" b="0" name="Red"/>   one per entry, in list order
//   </Palette>
//
// r, g and b are decimal 0..255; a reader keeps the low 8 bits of any integer
// (300 gives 44). name is UTF-8. Alpha is not stored: entries read back
// opaque.
#include <string>
#include <vector>

#include "engine/image/pixel.h"

namespace neet {

// One entry of a palette set.
struct CMangaPalette {
  TBpp32 color{0, 0, 0, 255};
  std::wstring name = L"NONAME";
};

// Replaces the file at path atomically; false, with the old file kept, when
// it cannot be written.
bool SavePalette(const std::wstring& path, const std::vector<CMangaPalette>& entries);

// False, with entries unchanged, for a missing, unreadable or malformed file.
// A file whose root is not "Palette" gives true and leaves entries unchanged.
// Otherwise entries is replaced by one entry per "Color": a missing or empty
// channel is 0, a missing name is empty. A channel that is not an integer
// keeps its entry: a number is taken as the nearest value in 0..255, other
// text as 0.
bool OpenPalette(const std::wstring& path, std::vector<CMangaPalette>& entries);

}  // namespace neet
