#pragma once
// Highlight colours of the panels and the interface magnification.
#include <cstdint>

namespace neet {

// Colours as 0xAARRGGBB; neet::Bpp32 turns them into pixels.
uint32_t UIColorHighlight();   // 0xff80c4f7
uint32_t UIColorHighlight2();  // 0xffc8e3f3
uint32_t UIColorHighlight3();  // 0xff3399ff

// Interface magnification, 1.0 at start; SetUIMag clamps into 0.1..3.0.
extern double g_UIMag;
void SetUIMag(double magnification);
double UIMag();

}  // namespace neet
