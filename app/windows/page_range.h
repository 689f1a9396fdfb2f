#pragma once
// The page-range pair of the project export dialogs: both up-downs take the
// page numbers firstPage .. firstPage + pageCount − 1, the first at the
// first page and the second at the last.
#include <cstdint>

namespace platform {
class UpDown;
}

void SetPageRange(platform::UpDown* begin, platform::UpDown* to, int firstPage, int pageCount);

// The page numbers the pair shows, lower one first: "from 7 to 5" names the
// same pages as "from 5 to 7", and an export of it must not write nothing.
void GetPageRange(platform::UpDown* begin, platform::UpDown* to, int64_t& first, int64_t& last);
