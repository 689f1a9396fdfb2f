#pragma once
// The brush-size list file ("brush_size.xml"): the diameters the brush window
// offers for quick choice, in the user's order (never sorted, duplicates
// kept).
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Root>
//     <Sizes>
//       <Size value="3"/>   one per entry, in the general number format
//     </Sizes>
//   </Root>
#include <string>
#include <vector>

namespace neet {

// Replaces the file at path atomically; false, with the old file kept, when
// it cannot be written.
bool SaveBrushSize(const std::wstring& path, const std::vector<double>& sizes);

// False, with sizes unchanged, for a missing, unreadable or malformed file or
// one without "Root" / "Sizes". Otherwise sizes is replaced by the entries:
// each value clamped to the diameter range 1..2000 (an empty or missing value
// counts as 0), a value that is not a finite number left out. True when at
// least one entry was read.
bool OpenBrushSize(const std::wstring& path, std::vector<double>& sizes);

}  // namespace neet
