#pragma once
// The limits of a page setup that a new document or page may be made of:
// sides of 1 to 32760 pixels (the largest canvas the document keeps) and a
// resolution of 1 to 9600 dpi. The dialogs refuse OK outside them, with the
// message of the first fault, so that no size or resolution the document
// cannot take reaches its creation.
#include <string>

namespace neet {

inline constexpr int kMinPageSide = 1;
inline constexpr int kMaxPageSide = 32760;
inline constexpr int kMinPageDpi = 1;
inline constexpr int kMaxPageDpi = 9600;

enum TPageSetupFault : int {
  pageSetupOk = 0,
  pageSetupSize,  // a side is not a number or lies outside the limits
  pageSetupDpi,   // the resolution is not a whole number or lies outside them
};

// The first fault: the resolution, then the sides. sizeParsed and
// dpiParsed say whether the texts were numbers; width and height are whole
// pixels as the caller makes the document (rounded or truncated).
TPageSetupFault CheckPageSetup(bool sizeParsed, double width, double height, bool dpiParsed, int dpi);

// The message shown for a fault, in the interface language; empty for none.
std::wstring PageSetupFaultText(TPageSetupFault fault);

}  // namespace neet
