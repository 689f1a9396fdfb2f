#pragma once
// The edits the brush and group commands make to the brush list and its
// groups, without a display. A brush's `group` indexes the group vector
// (−1: no group), so removing or exchanging groups renumbers the brushes
// with them.
#include <string>
#include <vector>

#include "engine/files/brush_list_file.h"

namespace brush_groups {

// The name of a duplicate: "Copy of <name>" (engine message 4), or the name
// itself when it already holds the marker "Copy of" (engine message 5), so
// copies of copies do not grow.
std::wstring DuplicateName(const std::wstring& name);

// Erases entry index (nothing for an index outside the list) and returns the
// new active index: active when still below the count, else the last index,
// −1 for an empty list. The erased entry lives on while the drawing state
// or a stroke holds it.
int EraseBrush(neet::BrushList& list, int index, int active);

// Removes group g and lowers the group numbers at or above g by one. False,
// with nothing changed, for a group outside the vector or one that still
// holds brushes (they would silently join the group before it).
bool DeleteGroup(neet::BrushList& list, std::vector<neet::CBrushListGroup>& groups, int g);

// Exchanges groups t and g with their brushes: each grouped brush of t gets
// t + shiftT, each of g gets g + shiftG (either rule, never both, so no
// brush moves back), and the two group records (open state and name) are
// exchanged. False, with nothing changed, when t or g lies outside the
// vector.
bool InsertGroup(neet::BrushList& list, std::vector<neet::CBrushListGroup>& groups, int g, int t, int shiftT,
                 int shiftG);

// What the group pop-up menu offers for the row under the pointer.
struct GroupMenuState {
  int target = -1;  // the group the commands act on, −1 for none
  bool rename = false;
  bool remove = false;  // only an empty group
  bool up = false;
  bool down = false;
};
// pointedGroup: the group header under the pointer, −1 for anything else.
GroupMenuState GroupMenu(int pointedGroup, int groupCount, bool groupEmpty);

}  // namespace brush_groups
