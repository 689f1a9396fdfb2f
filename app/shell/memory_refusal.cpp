#include "app/shell/memory_refusal.h"

#include <string>

#include "engine/base/dialog.h"
#include "engine/base/messages/messages_window.h"
#include "engine/image/addressable_size.h"

namespace {

constexpr int kChildStrNoMemory = 0;

}  // namespace

void ShowNoMemory(int64_t width, int64_t height) {
  // Saturates instead of wrapping for sides no file format allows.
  const double bytes = double(width < 1 ? 1 : width) * double(height < 1 ? 1 : height) * 4.0;
  const uint64_t megabytes = uint64_t(bytes / 1048576.0);
  neet::ShowDialog(nullptr, ChildStr(kChildStrNoMemory) + L"\n\n" + std::to_wstring(megabytes) + L" MB",
                   neet::DT_EXCLAMATION, neet::DB_OK);
}

bool RefuseUnaddressable(int64_t width, int64_t height) {
  if (neet::ImageAddressable(width, height)) return false;
  ShowNoMemory(width, height);
  return true;
}
