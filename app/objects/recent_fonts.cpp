#include "app/objects/recent_fonts.h"

void UpdateRecentFont(std::array<std::wstring, 10>& slots, const std::wstring& name) {
  if (name.empty()) return;
  int k = -1;
  for (int i = int(slots.size()) - 1; i >= 0 && k == -1; --i)
    if (slots[size_t(i)] == name) k = i;
  if (k == 0) return;
  const int last = k == -1 ? int(slots.size()) - 1 : k;
  for (int i = last; i > 0; --i) slots[size_t(i)] = slots[size_t(i - 1)];
  slots[0] = name;
}
