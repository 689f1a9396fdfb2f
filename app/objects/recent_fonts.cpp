#include "app/objects/recent_fonts.h"

#include <algorithm>

void UpdateRecentFont(std::array<std::wstring, 10>& slots, const std::wstring& name) {
  if (name.empty()) return;
  // Only the first place of each name is kept: a list read from a settings
  // file may hold a name twice, and the menu would show it twice.
  std::array<std::wstring, 10> next;
  next[0] = name;
  size_t n = 1;
  for (const std::wstring& slot : slots) {
    const auto kept = next.begin() + std::ptrdiff_t(n);
    if (n < next.size() && (slot.empty() || std::find(next.begin(), kept, slot) == kept)) next[n++] = slot;
  }
  slots = next;
}
