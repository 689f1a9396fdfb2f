#pragma once
// Lookup tables of the tone filters: 256 bytes, entry v being the result for
// the input value v. Every builder fills a caller-owned table and keeps
// every entry within 0..255.
#include <cstdint>

namespace neet {

// Levels: inputs at or below inLow give outLow, at or above inHigh outHigh,
// and between them the ramp raised to 1 / gamma:
//   floor((outHigh − outLow) ((v − inLow) / (inHigh − inLow))^(1 / gamma) + outLow).
// inMid is the dialog's midpoint (it turns it into gamma); the table does not
// read it. When inHigh <= inLow the table is a step at inLow (outLow up to
// it, outHigh above); a gamma that is not above 0 counts as 1.
struct TLevelTableInfo {
  int32_t inLow = 0;
  int32_t inMid = 128;
  int32_t inHigh = 255;
  int32_t outLow = 0;
  int32_t outHigh = 255;
  double gamma = 1.0;
};

void MakeLevelTable(uint8_t* table, const TLevelTableInfo* info);
// floor(256 (v / 256)^(1 / gamma)); a gamma of 0 leaves the table as it is.
void MakeGammaTable(uint8_t* table, double gamma);
// Posterize to `levels` steps: floor(255 / (levels − 1) × floor(v / (255 / levels))),
// at most 255. Fewer than 2 levels count as 2.
void MakePosterTable(uint8_t* table, int levels);
// floor(v × percent / 100), kept within 0..255.
void MakeMulTable(uint8_t* table, int percent);
// floor(curve[v]) of a curve of 256 doubles, kept within 0..255.
void MakeCurveTable(uint8_t* table, const double* curve);

}  // namespace neet
