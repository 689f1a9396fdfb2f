/*
 * Finds embedded files by binary search, which relies on the table being sorted in strcmp order.
 * The views returned point into the table's own data, so nothing is copied or freed.
 */
#include "resources/builtin_resource.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "resources/builtin_resource_table.h"

namespace neet {

std::string_view BuiltinResource(const char* name) {
  if (!name) return {};
  const resources::Entry* begin = resources::kEntries;
  const resources::Entry* end = begin + resources::kEntryCount;
  const resources::Entry* at = std::lower_bound(
      begin, end, name, [](const resources::Entry& e, const char* key) { return std::strcmp(e.name, key) < 0; });
  // lower_bound stops at the first name not less than the one sought, so a missing name lands on
  // its successor or the end.
  if (at == end || std::strcmp(at->name, name) != 0) return {};
  return std::string_view(reinterpret_cast<const char*>(at->data), at->size);
}

std::string_view BuiltinPicture(const char* name, int scale) {
  if (!name || (scale != 1 && scale != 2)) return {};
  const std::string path = std::string("pictures/") + name + (scale == 2 ? "@2x.png" : ".png");
  return BuiltinResource(path.c_str());
}

std::vector<std::string_view> BuiltinResourceNames() {
  std::vector<std::string_view> names;
  for (size_t i = 0; i < resources::kEntryCount; ++i) names.emplace_back(resources::kEntries[i].name);
  return names;
}

}  // namespace neet
