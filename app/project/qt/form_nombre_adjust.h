#pragma once
// TFormNombreAdjust: the extra shift of one page's number in millimetres,
// towards the binding and up. Every change is written into the page at once
// and the open document of the current page shows it; the project window
// keeps a copy and puts it back on Cancel. Its title stays Japanese in
// every language.
#include "app/windows/value_dialog.h"

class QLabel;
class QLineEdit;
namespace neet {
class CMangaPage;
}
namespace platform {
class UpDown;
}

class TFormNombreAdjust : public ValueDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 241;
  static constexpr int kClientHeight = 94;

  explicit TFormNombreAdjust(QWidget* parent = nullptr);

  // The page the dialog edits (none: nothing is written).
  void Initialize(neet::CMangaPage* page) { page_ = page; }
  // The two positions into the page, and its numbers redrawn.
  void UpdateAdjust();

  QLineEdit* EditInsideMm = nullptr;
  platform::UpDown* UpDownInside = nullptr;
  QLabel* LabelInside = nullptr;
  QLineEdit* EditUpperMm = nullptr;
  platform::UpDown* UpDownUpper = nullptr;
  QLabel* LabelUpper = nullptr;

 private:
  neet::CMangaPage* page_ = nullptr;
};

// A shift edit with its up-down (−1000..1000 mm, at 0) and label, at y.
void MakeShiftRow(QWidget* parent, int y, const char* editName, const char* upDownName, const char* labelName,
                  const char* caption, QLineEdit*& edit, platform::UpDown*& upDown, QLabel*& label);
