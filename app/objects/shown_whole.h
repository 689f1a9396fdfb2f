#pragma once
// Whole numbers shown for values that went through a conversion: a turn set
// in whole degrees and kept in radians, a ratio set in whole per cent. Back
// from the conversion such a value can fall a rounding error short of the
// number it was set from (13 degrees read back as 12.999...), and bare
// truncation would show, and write back, one less each time.

// value truncated toward zero, read as the whole number it lies within a
// rounding error of.
double TruncShown(double value);
