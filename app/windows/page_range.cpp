#include "app/windows/page_range.h"

#include <algorithm>

#include "platform/qt/up_down.h"

void SetPageRange(platform::UpDown* begin, platform::UpDown* to, int firstPage, int pageCount) {
  const int last = firstPage + std::max(pageCount, 1) - 1;
  for (platform::UpDown* upDown : {begin, to}) {
    upDown->SetMin(firstPage);
    upDown->SetMax(last);
    // Page 200 typed in a book of 50 is its last page, not the 20 typed on
    // the way.
    upDown->SetLimitsTyped(true);
  }
  begin->SetPosition(firstPage);
  to->SetPosition(last);
}

void GetPageRange(platform::UpDown* begin, platform::UpDown* to, int64_t& first, int64_t& last) {
  const int a = begin->TypedLimited();
  const int b = to->TypedLimited();
  first = std::min(a, b);
  last = std::max(a, b);
}
