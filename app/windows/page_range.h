#pragma once
// The page-range pair of the project export dialogs: both up-downs take the
// page numbers firstPage .. firstPage + pageCount − 1, the first at the
// first page and the second at the last.
namespace platform {
class UpDown;
}

void SetPageRange(platform::UpDown* begin, platform::UpDown* to, int firstPage, int pageCount);
