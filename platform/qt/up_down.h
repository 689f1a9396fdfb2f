#pragma once
// UpDown: the up-down arrows of the dialogs, with an optional buddy (a line
// edit or an editable list) that shows the position.
//
// - The position lies in [Min, Max]; setting it clamps, and every change of
//   the position rewrites the buddy's text with it (plain decimal).
// - Position() first takes the buddy's text when it is an integer inside the
//   range, else keeps the last position: what the user typed counts as soon
//   as it is valid, and anything else is left for the user to correct
//   (unlike a spin box, no keystroke is refused). Full-width digits and
//   signs, as input methods give them, count as typed. Once the typing is
//   finished (Enter, or the focus leaves the buddy) the buddy shows the
//   position, so that it never shows a number other than the one applied;
//   unless the owner reads the buddy's text by its own rules
//   (SetKeepsTypedText).
// - A user's step (an arrow's press and each auto-repeat while it is held,
//   Up/Down in the buddy) asks
//   OnChanging (false refuses it), moves by Increment within the range (from
//   the nearest end of a number typed past it, with SetLimitsTyped), then
//   runs OnClick with the arrow; code changes run neither.
// - OnMouseDown and OnMouseUp report presses and releases on the arrows, in
//   this widget's coordinates.
#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace platform {

class UpDown : public QWidget {
  Q_OBJECT
 public:
  enum class Button { Next, Prev };  // up (adds the increment), down

  explicit UpDown(QWidget* parent = nullptr);

  int Min() const { return min_; }
  int Max() const { return max_; }
  // A new bound moves the other one when they would cross, and the position
  // into the range.
  void SetMin(int min);
  void SetMax(int max);
  int Increment() const { return increment_; }
  void SetIncrement(int increment) { increment_ = increment; }

  int Position();
  void SetPosition(int position);
  // The buddy's typed whole number becomes the position, one beyond the
  // range as the nearest end (typing 150 into a box of 1 to 100 gives 100,
  // not the 15 typed on the way); anything else keeps the position.
  int TakeTyped();
  // What TakeTyped would make the position, leaving the text as typed (a
  // number inside the range is taken, as by Position()).
  int TypedLimited();

  // The buddy is not owned; a list without an edit field is no buddy.
  void SetBuddy(QLineEdit* edit);
  void SetBuddy(QComboBox* list);
  QLineEdit* Buddy() const;
  // For a buddy whose text the owner reads by its own rules (a number
  // beyond the arrows' range taken as such or as the nearest end):
  // finishing the typing leaves it as typed.
  void SetKeepsTypedText(bool keep) { keepsTypedText_ = keep; }
  // Finishing the typing takes a number beyond the range as its nearest end
  // (TakeTyped) instead of keeping the last position inside it.
  void SetLimitsTyped(bool limit) { limitsTyped_ = limit; }

  std::function<bool()> OnChanging;
  std::function<void(Button)> OnClick;
  std::function<void(Qt::MouseButton, int x, int y)> OnMouseDown;
  std::function<void(Qt::MouseButton, int x, int y)> OnMouseUp;

  // A user's step, as an arrow click makes it.
  void Step(Button button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Place(int position);  // clamps, stores, shows in the buddy
  void ShowPosition();       // the buddy's text becomes the position's
  void PlaceArrows();        // upper half up, lower half down

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int increment_ = 1;
  bool keepsTypedText_ = false;
  bool limitsTyped_ = false;
  QToolButton* up_;
  QToolButton* down_;
  QPointer<QLineEdit> buddy_;
};

}  // namespace platform
