#pragma once
// The brush kinds. The values are stored in brush-list files and compared by
// every drawing operation of the brush engine; they never change.
#include <cstdint>
#include <string_view>

namespace neet {

enum TBrushType : int32_t {
  brushPen = 0,
  brushErase = 1,
  brushWC = 2,          // water colour
  brushAir = 3,         // airbrush
  brushEdge = 4,        // edge pen: a rim of the drawing colour round the background colour
  brushBlur = 5,
  brushStamp = 6,       // clone stamp; chosen by the stamp tool, never stored in a list
  brushDot = 7,         // dot pen of the dot tool
  brushDotErase = 8,    // dot eraser of the dot tool
  brushPattern = 9,
  brushUnassigned = 10,
  brushProgram = 11,    // Lua brush script
  brushBitmap = 12,
  brushScatter = 13,
  brushScatterWC = 14,
  brushFinger = 15,     // smudge
  brushBitmapWC = 16,
  brushNone = 17,       // the engine's kind before one is set
};

// The word of the kind in brush-list files ("pen", "erase", "wc", ...); empty
// for the kinds that are never stored (6, 7, 8, 10) and values outside 0..16.
std::string_view BrushTypeKeyword(TBrushType type);
// The kind of a keyword; false, with *type untouched, for an unknown word.
bool BrushTypeFromKeyword(std::string_view keyword, TBrushType* type);
// The name the brush windows show ("Pen", "Watercolor", ...); empty where
// the keyword is.
std::string_view BrushTypeName(TBrushType type);

}  // namespace neet
