#include "platform/os/clipboard.h"

#include <new>
#include <utility>

namespace platform {

bool MemoryClipboard::Publish(const std::vector<ClipboardItem>& items) {
  if (!Replace(items)) return false;
  own_ = true;
  return true;
}

// The item's bytes are copied before anything is changed: when memory runs
// out for a large picture's copy the content stays as it was.
bool MemoryClipboard::AddToOwn(const ClipboardItem& item) {
  if (!own_) return false;
  try {
    std::string bytes = item.bytes;
    items_.insert_or_assign(item.mime, std::move(bytes));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool MemoryClipboard::Has(const std::string& mime) { return items_.count(mime) != 0; }

bool MemoryClipboard::Read(const std::string& mime, size_t limit, std::string& bytes) {
  const auto it = items_.find(mime);
  if (it == items_.end() || it->second.size() > limit) return false;
  try {
    bytes = it->second;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void MemoryClipboard::Clear() {
  items_.clear();
  own_ = false;
}

// The new content is made aside and only then takes the old one's place:
// when memory runs out copying it, the clipboard keeps what it held.
bool MemoryClipboard::Replace(const std::vector<ClipboardItem>& items) {
  std::map<std::string, std::string> next;
  try {
    for (const ClipboardItem& item : items) next[item.mime] = item.bytes;
  } catch (const std::bad_alloc&) {
    return false;
  }
  items_.swap(next);
  own_ = false;
  return true;
}

namespace {

MemoryClipboard g_memory;
Clipboard* g_clipboard = &g_memory;

}  // namespace

Clipboard& ClipboardService() { return *g_clipboard; }

void InstallClipboard(Clipboard* clipboard) { g_clipboard = clipboard ? clipboard : &g_memory; }

}  // namespace platform
