#pragma once
// TFormGridSet: the grid settings: cell size in pixels or centimetres (the
// page shown on OK is the unit) and the emphasis unit used when zoomed in.
// The grid command fills it from the settings and reads it back (Execute).
#include "app/windows/value_dialog.h"

class QLabel;
class QLineEdit;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace neet {
class CMangaSystem;
}
namespace platform {
class UpDown;
}

class TFormGridSet : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormGridSet(QWidget* parent = nullptr);

  // The grid command: fills the dialog from the system's grid settings,
  // shows it and, on OK, stores the sizes of the page shown (clamped; a page
  // with unreadable text keeps its sizes and the unit) and the emphasis
  // unit. Returns the modal result.
  int Execute(neet::CMangaSystem& system);

  QTabWidget* PageControl() const { return pageControl_; }
  QLineEdit* EditWidthPixel() const { return editWidthPixel_; }
  QLineEdit* EditHeightPixel() const { return editHeightPixel_; }
  QLineEdit* EditWidthCm() const { return editWidthCm_; }
  QLineEdit* EditHeightCm() const { return editHeightCm_; }
  QLineEdit* EditZoom() const { return editZoom_; }
  platform::UpDown* UpDownZoom() const { return upDownZoom_; }
  QPushButton* ButtonResetPixel() const { return buttonResetPixel_; }
  QPushButton* ButtonResetCm() const { return buttonResetCm_; }

 protected:
  void OnActivate() override;

 private:
  QTabWidget* pageControl_;
  QWidget* tabSheetPixel_;
  QWidget* tabSheetCm_;
  QLineEdit* editWidthPixel_;
  QLineEdit* editHeightPixel_;
  QLineEdit* editWidthCm_;
  QLineEdit* editHeightCm_;
  QPushButton* buttonResetPixel_;
  QPushButton* buttonResetCm_;
  QLineEdit* editZoom_;
  platform::UpDown* upDownZoom_;
  QStatusBar* statusBar_;
};
