#pragma once
// The row a list box has selected: its current row while that row is
// selected, else -1. A list makes its first row current, unselected, when
// it gets the focus; that is no choice of the user's.
#include <QListWidget>

inline int SelectedRow(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  return item && item->isSelected() ? list->currentRow() : -1;
}
