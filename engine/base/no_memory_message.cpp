/*
 * Reports a failed allocation as whole megabytes in one exclamation box, with image sides first
 * converted to bytes.
 */
#include "engine/base/no_memory_message.h"

#include <string>

#include "engine/base/dialog.h"
#include "engine/base/messages/messages_window.h"

namespace neet {

namespace {

constexpr int kChildStrNoMemory = 0;

}  // namespace

void ShowNoMemory(int64_t width, int64_t height) {
  // Saturates instead of wrapping for sides no file format allows.
  ShowNoMemoryBytes(double(width < 1 ? 1 : width) * double(height < 1 ? 1 : height) * 4.0);
}

void ShowNoMemoryBytes(double bytes) {
  const double mb = bytes / 1048576.0;
  // Converting a double beyond uint64_t's range is undefined, hence the cap; the cast truncates,
  // so 4,000,000 bytes show as 3 MB.
  const uint64_t megabytes = mb < 1.8e19 ? uint64_t(mb) : UINT64_MAX;
  ShowDialog(nullptr, ChildStr(kChildStrNoMemory) + L"\n\n" + std::to_wstring(megabytes) + L" MB", DT_EXCLAMATION,
             DB_OK);
}

}  // namespace neet
