#pragma once
// The bookkeeping of a vector layer's objects over their owning table with
// selection flags: where a new object goes, selecting by index, the common
// type of the selection, deleting objects, and the queries over selected or
// visible objects. Written over the table so that any object type serves;
// what an object must answer (its type, point count, visibility, whether it
// may move) is passed in as a function.
#include <vector>

#include "engine/base/class_array.h"

namespace neet {

// Where a new object is inserted: past the highest selected index when more
// than one object is selected, otherwise past the current object; 0 for an
// empty list.
template <class T, int N>
int VectorAddIndexOf(const class_array_sel<T, N>& list) {
  if (list.count() == 0) return 0;
  int selected = 0, highest = -1;
  for (int i = 0; i < list.count(); ++i)
    if (list.selected(i)) {
      ++selected;
      highest = i;
    }
  return selected > 1 ? highest + 1 : list.current() + 1;
}

// Clears every flag, then selects each listed index that is in range,
// adjusting the current object after each and once more at the end.
template <class T, int N>
void VectorSelectIn(class_array_sel<T, N>& list, const std::vector<int>& indices) {
  list.clear_selection();
  for (int i : indices) {
    if (i < 0 || i >= list.count()) continue;
    list.set_selected(i, true);
    list.select_adjust();
  }
  list.select_adjust();
}

// The common type of the selected objects (typeOf(object)) into *type:
// false as soon as one differs from the first; true otherwise, *type
// untouched when nothing is selected.
template <class T, int N, class TypeOf, class Type>
bool SelectedTypeOf(const class_array_sel<T, N>& list, TypeOf typeOf, Type* type) {
  bool first = true;
  Type found{};
  for (int i = 0; i < list.count(); ++i) {
    if (!list.selected(i)) continue;
    const Type t = typeOf(*list[i]);
    if (first) {
      found = t;
      first = false;
    } else if (t != found) {
      return false;
    }
  }
  if (!first && type) *type = found;
  return true;
}

// Erases each listed object (found by identity) with its flag, then adjusts
// the selection. Objects not in the list are passed over.
template <class T, int N>
void VectorDeleteFrom(class_array_sel<T, N>& list, const std::vector<const T*>& gone) {
  for (const T* object : gone)
    for (int i = 0; i < list.count(); ++i)
      if (list[i] == object) {
        list.flags.erase(i);
        list.objects.erase(i);
        break;
      }
  list.select_adjust();
}

// Erases every selected object.
template <class T, int N>
void VectorDeleteSelected(class_array_sel<T, N>& list) {
  std::vector<const T*> gone;
  for (int i = 0; i < list.count(); ++i)
    if (list.selected(i)) gone.push_back(list[i]);
  VectorDeleteFrom(list, gone);
}

// True when an object that is selected (with selectedOnly) satisfies test.
template <class T, int N, class Test>
bool AnyVector(const class_array_sel<T, N>& list, bool selectedOnly, Test test) {
  for (int i = 0; i < list.count(); ++i)
    if ((!selectedOnly || list.selected(i)) && test(*list[i])) return true;
  return false;
}

}  // namespace neet
