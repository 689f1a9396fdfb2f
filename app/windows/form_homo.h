#pragma once
// TFormHomo: the value that every non-zero pixel of the active 8-bit layer
// receives when an area is made uniform, typed or set with the bar.
#include "app/windows/value_dialog.h"

class QLabel;
class QLineEdit;

namespace neet {
class CMangaControl;
}
namespace platform {
class TrackBar;
}

class TFormHomo : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormHomo(QWidget* parent = nullptr);

  // The edit as 0..255 (255 when it is no integer) and as a percentage.
  int Value() const;
  int Per() const;
  void UpdateCaption();
  // Starts at the darkness of the drawing colour: 255 for black.
  void Init(const neet::CMangaControl& control);

  QLineEdit* EditValue() const { return editValue_; }
  platform::TrackBar* TrackBar() const { return trackBar_; }
  QLabel* LabelValue() const { return labelValue_; }

 protected:
  void OnActivate() override;

 private:
  void TrackBarChange();
  void EditValueKeyUp();
  // Puts the bar at value and the edit at the bar's position where the bar
  // cannot show value.
  void FollowOnBar(int value);

  QLabel* labelOpacity_;
  QLineEdit* editValue_;
  platform::TrackBar* trackBar_;
  QLabel* labelValue_;
};
