#pragma once
// The paper sizes of the new-canvas list, shared by the new-project and
// add-page dialogs: 23 rows, width × height in centimetres, held as the
// decimal texts the dialogs type into their edits.
//
//   rows 0-3   comic pages: professional (25.8 × 36.4), doujin (21.0 × 29.8)
//              and the two as two-page spreads; a new document of these
//              rows also gets the matching comic-frame template
//   row 4      Japanese postcard (10.0 × 14.8)
//   rows 5-13  ISO 216 A0-A8
//   rows 14-22 Japanese (JIS) B0-B8; B0 is 103.0 × 145.6, not ISO B0
#include <string>

namespace neet {

inline constexpr int kPaperPresetCount = 23;
// The comic rows, the only ones the project dialogs offer.
inline constexpr int kComicPresetCount = 4;

// Writes the width and height texts of row ("21.0", "29.7" for A4); a row
// outside 0..kPaperPresetCount-1 leaves both unchanged.
void GetTemplateSize(std::string& width, std::string& height, int row);

// The new-canvas list item of row in the interface language: rows 0-4 from
// the new-canvas message table (the English ones without their size), the
// others the same text in every language. Empty outside the list.
std::wstring PaperPresetName(int row);

}  // namespace neet
