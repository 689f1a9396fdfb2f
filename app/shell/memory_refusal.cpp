#include "app/shell/memory_refusal.h"

#include <string>

#include "engine/base/dialog.h"
#include "engine/base/messages/messages_window.h"
#include "engine/files/zri_memory.h"
#include "engine/image/addressable_size.h"

namespace {

constexpr int kChildStrNoMemory = 0;

}  // namespace

void ShowNoMemory(int64_t width, int64_t height) {
  // Saturates instead of wrapping for sides no file format allows.
  ShowNoMemoryBytes(double(width < 1 ? 1 : width) * double(height < 1 ? 1 : height) * 4.0);
}

void ShowNoMemoryBytes(double bytes) {
  const double mb = bytes / 1048576.0;
  const uint64_t megabytes = mb < 1.8e19 ? uint64_t(mb) : UINT64_MAX;
  neet::ShowDialog(nullptr, ChildStr(kChildStrNoMemory) + L"\n\n" + std::to_wstring(megabytes) + L" MB",
                   neet::DT_EXCLAMATION, neet::DB_OK);
}

bool RefuseUnaddressable(int64_t width, int64_t height) {
  if (neet::ImageAddressable(width, height)) return false;
  ShowNoMemory(width, height);
  return true;
}

bool RefuseUnaddressable(const neet::TZRIMemory& need) {
  if (neet::ZRIMemoryAddressable(need, uint64_t(PTRDIFF_MAX), uint64_t(SIZE_MAX))) return false;
  ShowNoMemoryBytes(double(need.Total()));
  return true;
}
