#include "platform/os/clipboard.h"

namespace platform {

bool MemoryClipboard::Publish(const std::vector<ClipboardItem>& items) {
  Replace(items);
  own_ = true;
  return true;
}

bool MemoryClipboard::AddToOwn(const ClipboardItem& item) {
  if (!own_) return false;
  items_[item.mime] = item.bytes;
  return true;
}

bool MemoryClipboard::Has(const std::string& mime) { return items_.count(mime) != 0; }

bool MemoryClipboard::Read(const std::string& mime, size_t limit, std::string& bytes) {
  const auto it = items_.find(mime);
  if (it == items_.end() || it->second.size() > limit) return false;
  bytes = it->second;
  return true;
}

void MemoryClipboard::Clear() {
  items_.clear();
  own_ = false;
}

void MemoryClipboard::Replace(const std::vector<ClipboardItem>& items) {
  items_.clear();
  for (const ClipboardItem& item : items) items_[item.mime] = item.bytes;
  own_ = false;
}

namespace {

MemoryClipboard g_memory;
Clipboard* g_clipboard = &g_memory;

}  // namespace

Clipboard& ClipboardService() { return *g_clipboard; }

void InstallClipboard(Clipboard* clipboard) { g_clipboard = clipboard ? clipboard : &g_memory; }

}  // namespace platform
