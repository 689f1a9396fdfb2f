#include "app/settings/qt/form_shortcut_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "engine/base/messages/messages_window.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/action_list.h"
#include "platform/qt/key_map.h"
#include "platform/qt/qt_strings.h"

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  label->adjustSize();
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, w, 25);
  return button;
}

// Keys the dialog itself answers while Alt is up.
bool IsDialogKey(int key) {
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      return true;
    default:
      return false;
  }
}

}  // namespace

TFormShortcutInput::TFormShortcutInput(CZarnipShortcut& table, QWidget* parent)
    : platform::ModalDialog(parent), table_(table) {
  setObjectName(QStringLiteral("TFormShortcutInput"));
  setWindowTitle(QStringLiteral("ショートカットキー設定"));
  setFixedSize(349, 172);
  labelInput_ = MakeLabel(this, "LabelInput", QStringLiteral("ショートカットキーを入力してください"), 16, 16);
  label1_ = MakeLabel(this, "Label1", QString(), 16, 48);
  label2_ = MakeLabel(this, "Label2", QString(), 16, 80);
  label3_ = MakeLabel(this, "Label3", QString(), 16, 112);
  bitBtnOk_ = MakeButton(this, "BitBtnOk", QStringLiteral("OK"), 16, 142, 105);
  bitBtnCancel_ = MakeButton(this, "BitBtnCancel", QStringLiteral("キャンセル"), 127, 142, 98);
  buttonOver_ = MakeButton(this, "ButtonOver", QStringLiteral("上書き"), 231, 142, 90);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
  connect(buttonOver_, &QPushButton::clicked, this, [this] { ButtonOverClick(); });
  // Key preview: the window sees its controls' keys before they do.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

QString TFormShortcutInput::KeyName(uint16_t vk) {
  // The minus key may stand in a default but cannot be captured.
  if (vk == 0xBD || vk > 0xFF) return {};
  const QString text = platform::ShortCutToText(vk);
  return platform::TextToShortCut(text) == vk ? text : QString();
}

void TFormShortcutInput::OnShow() {
  count_ = 0;
  bitBtnOk_->setEnabled(false);
  buttonOver_->hide();
  label1_->clear();
  label2_->clear();
  label3_->clear();
}

void TFormShortcutInput::SetOverwrite(bool offered) { buttonOver_->setVisible(offered); }

void TFormShortcutInput::FormKeyDown(uint16_t vk, bool shift, bool alt, bool ctrl) {
  if (count_ == 0) {
    pattern_.key.clear();
    pattern_.ctrl = pattern_.shift = pattern_.alt = false;
    bitBtnOk_->setEnabled(false);
    SetOverwrite(false);
    label2_->clear();
    label3_->clear();
  }
  ++count_;
  const QString name = KeyName(vk);
  pattern_.key = name.toStdWString();
  QString prefix;
  if (ctrl) {
    prefix += QStringLiteral("Ctrl + ");
    pattern_.ctrl = true;
  }
  if (shift) {
    prefix += QStringLiteral("Shift + ");
    pattern_.shift = true;
  }
  if (alt) {
    prefix += QStringLiteral("Alt + ");
    pattern_.alt = true;
  }
  // The stored name stays in the pattern; the label names the key pressed
  // by what the keyboard shows on it, as the menus do.
  label1_->setText(prefix + platform::KeyNameAsShown(name));
  label1_->adjustSize();
  if (name.isEmpty()) {
    // An unnamed key leaves nothing to take over.
    SetOverwrite(false);
    bitBtnOk_->setEnabled(false);
    return;
  }
  CShortcutPattern found;
  if (table_.IsDuplicate(pattern_, found)) {
    label2_->setText(neet::ToQString(ShortcutInputStr(0)));
    label3_->setText(neet::ToQString(found.category + L" -> " + found.name));
    bitBtnOk_->setEnabled(false);
    SetOverwrite(true);
  } else {
    label2_->setText(QStringLiteral("OK"));
    label3_->clear();
    bitBtnOk_->setEnabled(true);
  }
  label2_->adjustSize();
  label3_->adjustSize();
}

void TFormShortcutInput::FormKeyUp() { count_ = 0; }

void TFormShortcutInput::ButtonOverClick() {
  if (pattern_.key.empty()) return;
  // A hand-edited shortcut file may give the combination to several
  // actions: all of them lose it, or the key would stay with one of them
  // and run that one instead. Each pass clears a holder, so this ends.
  CShortcutPattern found;
  while (table_.IsDuplicate(pattern_, found)) table_.Delete(found);
  table_.Overwrite(pattern_);
  SetModalResult(platform::kModalOk);
}

bool TFormShortcutInput::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
    return platform::ModalDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // A key event reaches the focused control and then, unused, the window:
  // handle it once, where it first arrives.
  if (watched != QApplication::focusWidget() && watched != this) return false;
  if (watched == this && QApplication::focusWidget() && QApplication::focusWidget() != this) return false;
  if (event->type() == QEvent::KeyRelease) {
    // X11 auto-repeat sends a release before each repeated press.
    if (!key->isAutoRepeat()) FormKeyUp();
    return false;
  }
  const platform::KeyModifiers held = platform::ModifiersOfEvent(*key);
  if (!held.alt && IsDialogKey(key->key())) {
    // The arrows walk the buttons as in any dialog of the class library
    // (a plain push button would ignore them).
    switch (key->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up:
        focusNextPrevChild(false);
        return true;
      case Qt::Key_Right:
      case Qt::Key_Down:
        focusNextPrevChild(true);
        return true;
      default:
        return false;
    }
  }
  FormKeyDown(platform::VirtualKeyFromEvent(*key), held.shift, held.alt, held.ctrl);
  // Alt with an arrow would still move the focus between the buttons.
  switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return held.alt;
    default:
      return false;
  }
}
