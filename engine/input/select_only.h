#pragma once
// Picking one entry of a table with selection flags (objects, materials):
// it becomes the current entry and the only selected one.
namespace neet {

template <class Table>
void SelectOnly(Table& table, int i) {
  table.clear_selection();
  table.set_selected(i, true);
  table.objects.set_current(i);
  table.flags.set_current(i);
}

}  // namespace neet
