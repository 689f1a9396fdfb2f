#pragma once
// The two gap texts of the frame-division dialog as the division takes
// them: whole numbers in pixels or millimetres, 0 for a text that is not
// one. The vertical text is read only when the horizontal one is a number
// (a wrong first entry voids both, so the user sees at once that the gaps
// were not taken). Gaps are kept within 0..kFrameGapMax: a negative gap
// would overlap the cells and a huge one only empties them.
#include <string_view>

struct FrameDivisionGaps {
  int horizontal = 0;
  int vertical = 0;
};

inline constexpr int kFrameGapMax = 10000;

FrameDivisionGaps FrameDivisionMargins(std::string_view horizontal, std::string_view vertical);
