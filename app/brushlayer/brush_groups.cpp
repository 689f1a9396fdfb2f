/*
 * Edits the brush list and its group vector together, so that each group number a brush holds
 * keeps pointing at the right record. The group edits check their arguments before the first
 * write, which is what lets them return false with nothing changed. List entries may be null and
 * are skipped.
 */
#include "app/brushlayer/brush_groups.h"

#include <utility>

#include "engine/base/messages/messages_engine.h"

namespace brush_groups {

namespace {
constexpr neet::TMangaString kCopyOf = 4;        // "Copy of %0"
constexpr neet::TMangaString kCopyMarker = 5;    // "Copy of"
}  // namespace

std::wstring DuplicateName(const std::wstring& name) {
  const std::wstring marker = neet::S(kCopyMarker);
  // An empty marker would be found in every name, and no duplicate would ever be renamed, so it is
  // ruled out first.
  if (!marker.empty() && name.find(marker) != std::wstring::npos) return name;
  // The parameter has to be set before the message is fetched, since it fills %0.
  neet::SParam(0, name);
  return neet::S(kCopyOf);
}

int EraseBrush(neet::BrushList& list, int index, int active) {
  if (index >= 0 && size_t(index) < list.size()) list.erase(list.begin() + index);
  const int count = int(list.size());
  // The active index is kept as a position: erasing the last of three brushes while active is 2
  // gives 1.
  return active >= 0 && active < count ? active : count - 1;
}

bool DeleteGroup(neet::BrushList& list, std::vector<neet::CBrushListGroup>& groups, int g) {
  if (g < 0 || size_t(g) >= groups.size()) return false;
  // This pass must finish before any number is lowered. Deleting group 1 then turns a brush of
  // group 2 into one of group 1.
  for (const auto& brush : list)
    if (brush && brush->group == g) return false;
  for (const auto& brush : list)
    if (brush && brush->group >= g) --brush->group;
  groups.erase(groups.begin() + g);
  return true;
}

// The shifts are used as given. To follow the exchanged records they must be g - t for shiftT and
// t - g for shiftG: with t = 1 and g = 2, that is +1 and -1.
bool InsertGroup(neet::BrushList& list, std::vector<neet::CBrushListGroup>& groups, int g, int t, int shiftT,
                 int shiftG) {
  const int n = int(groups.size());
  if (t < 0 || t >= n || g < 0 || g >= n) return false;
  for (const auto& brush : list) {
    if (!brush || brush->group == -1) continue;
    if (brush->group == t)
      brush->group = t + shiftT;
    else if (brush->group == g)
      brush->group = g + shiftG;
  }
  std::swap(groups[size_t(t)], groups[size_t(g)]);
  return true;
}

GroupMenuState GroupMenu(int pointedGroup, int groupCount, bool groupEmpty) {
  GroupMenuState state;
  if (pointedGroup < 0 || pointedGroup >= groupCount) return state;
  state.target = pointedGroup;
  state.rename = true;
  state.remove = groupEmpty;
  state.up = groupCount > 1 && pointedGroup > 0;
  state.down = groupCount > 1 && pointedGroup < groupCount - 1;
  return state;
}

}  // namespace brush_groups
