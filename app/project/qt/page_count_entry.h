#pragma once
// The page-count entry of the delete and insert pages dialogs: an edit
// showing "1" with its up-down (1 to 999) and the caption "ページ" beside
// them; the dialogs focus the edit and select its text at every showing.
class QLabel;
class QLineEdit;
class QWidget;

namespace platform {
class UpDown;
}

struct PageCountEntry {
  static constexpr int kMax = 999;
  QLineEdit* edit;
  platform::UpDown* upDown;
  QLabel* label;
};

PageCountEntry MakePageCountEntry(QWidget* parent, int x, int y);
// Back to 1 before a showing.
void ResetPageCount(const PageCountEntry& entry);
// Focus on the edit, all of it selected, once the showing that is under way
// has given the default button its focus (queued): called at every showing,
// since a window that is shown need not be activated.
void FocusPageCount(QLineEdit* edit);
