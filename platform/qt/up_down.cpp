#include "platform/qt/up_down.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "engine/base/number_strings.h"
#include "platform/qt/set_text_if_changed.h"

namespace platform {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  resize(17, 23);
  for (QToolButton* arrow : {up_, down_}) {
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->installEventFilter(this);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::pressed, this, [this] { Step(Button::Next); });
  connect(down_, &QToolButton::pressed, this, [this] { Step(Button::Prev); });
  PlaceArrows();
}

void UpDown::resizeEvent(QResizeEvent*) { PlaceArrows(); }

void UpDown::PlaceArrows() {
  const int upper = height() / 2;
  up_->setGeometry(0, 0, width(), upper);
  down_->setGeometry(0, upper, width(), height() - upper);
}

void UpDown::SetMin(int min) {
  min_ = min;
  max_ = std::max(max_, min_);
  Place(position_);
}

void UpDown::SetMax(int max) {
  max_ = max;
  min_ = std::min(min_, max_);
  Place(position_);
}

int UpDown::Position() {
  if (buddy_) {
    // Read without a heap copy: timers poll positions many times a second.
    const QString text = buddy_->text();
    const QStringView view = QStringView(text).trimmed();
    int32_t typed = 0;
    if (neet::ParseTypedInt32(std::u16string_view(view.utf16(), size_t(view.size())), typed) && typed >= min_ &&
        typed <= max_)
      position_ = typed;
  }
  return position_;
}

int UpDown::TypedLimited() {
  // A number inside the range counts at once, as Position() takes it.
  const int valid = Position();
  if (!buddy_) return valid;
  const QString text = buddy_->text();
  const QStringView view = QStringView(text).trimmed();
  const std::u16string_view digits(view.utf16(), size_t(view.size()));
  int32_t typed = 0;
  double whole = 0;
  if (neet::ParseTypedInt32(digits, typed)) return std::clamp(typed, min_, max_);
  // Too many digits for an int: still a whole number past one end.
  if (neet::ParseTypedDouble(digits, whole) && whole == std::floor(whole)) return whole < min_ ? min_ : max_;
  return valid;
}

int UpDown::TakeTyped() {
  Place(TypedLimited());
  return position_;
}

void UpDown::ShowPosition() {
  const int position = limitsTyped_ ? TakeTyped() : Position();
  if (buddy_ && !keepsTypedText_) SetTextIfChanged(buddy_, QString::number(position));
}

void UpDown::SetPosition(int position) { Place(position); }

void UpDown::Place(int position) {
  position_ = std::clamp(position, min_, max_);
  // Owners set the position from the box's key releases: an equal number
  // rewritten would drop the selection of Ctrl+A or Shift+Home and send the
  // caret moved by an arrow or Home back to the end.
  if (buddy_) SetTextIfChanged(buddy_, QString::number(position_));
}

// Out of line: the header only declares QLineEdit, and turning the guarded
// pointer into a plain one needs the whole class.
QLineEdit* UpDown::Buddy() const { return buddy_; }

void UpDown::SetBuddy(QLineEdit* edit) {
  if (buddy_) {
    buddy_->removeEventFilter(this);
    disconnect(buddy_, &QLineEdit::editingFinished, this, &UpDown::ShowPosition);
  }
  buddy_ = edit;
  if (!edit) return;
  edit->installEventFilter(this);
  // Enter and leaving the box both finish the typing, before a button's
  // click runs: the box then shows the number that counts.
  connect(edit, &QLineEdit::editingFinished, this, &UpDown::ShowPosition);
  Place(position_);
}

void UpDown::SetBuddy(QComboBox* list) { SetBuddy(list ? list->lineEdit() : nullptr); }

void UpDown::Step(Button button) {
  // A box that takes a number typed past its range as the nearest end steps
  // from that end too: Up after "150" in 1..100 is not the 16 after "15".
  const int from = limitsTyped_ ? TypedLimited() : Position();
  if (OnChanging && !OnChanging()) return;
  // 64 bits: an increment near the int range must not wrap past the bounds.
  const long long to = (long long)from + (button == Button::Next ? increment_ : -(long long)increment_);
  Place(int(std::clamp<long long>(to, min_, max_)));
  if (OnClick) OnClick(button);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The type first: a buddy being destroyed still sends events, and the
  // comparison casts to the buddy's class.
  if (type == QEvent::KeyPress && watched == buddy_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? Button::Next : Button::Prev);
      return true;
    }
  } else if ((watched == up_ || watched == down_) &&
             (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint());
    const auto& handler = type == QEvent::MouseButtonPress ? OnMouseDown : OnMouseUp;
    if (handler) handler(mouse->button(), at.x(), at.y());
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace platform
