/*
 * Proposes a file name for a page from its page number and checks names that a user types.
 */
#include "app/project/page_names.h"

#include <algorithm>
#include <cstdio>

#include "app/project/manga_project_view.h"
#include "engine/base/file_names.h"

namespace neet {

std::wstring DefaultPageName(const CMangaProjectView& project, int index) {
  char text[32];
  std::snprintf(text, sizeof text, "%04lld", static_cast<long long>(project.PageNumber(index)));
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

bool IsGoodPageName(const std::wstring& name) {
  // IsGoodFilename must come first: it rejects the empty name, on which front() would be
  // undefined.
  if (!IsGoodFilename(name) || name.front() == L'.') return false;
  return std::none_of(name.begin(), name.end(), [](wchar_t c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace neet
