/*
 * Checks the numbers of a page setup against the header's limits and turns the resulting fault
 * into a message for the user.
 */
#include "app/project/page_setup_check.h"

#include "engine/base/messages/messages_window.h"

namespace neet {
namespace {

// Rows of the new-canvas message table.
constexpr int kSizeFaultEntry = 20;
constexpr int kDpiFaultEntry = 21;

// A NaN side fails both comparisons and so counts as out of range; 1 and 32760 themselves pass.
bool SideInRange(double side) { return side >= kMinPageSide && side <= kMaxPageSide; }

}  // namespace

TPageSetupFault CheckPageSetup(bool sizeParsed, double width, double height, bool dpiParsed, int dpi) {
  if (!dpiParsed || dpi < kMinPageDpi || dpi > kMaxPageDpi) return pageSetupDpi;
  if (!sizeParsed || !SideInRange(width) || !SideInRange(height)) return pageSetupSize;
  return pageSetupOk;
}

std::wstring PageSetupFaultText(TPageSetupFault fault) {
  switch (fault) {
    case pageSetupSize: return NewStr(kSizeFaultEntry);
    case pageSetupDpi: return NewStr(kDpiFaultEntry);
    default: return {};
  }
}

}  // namespace neet
