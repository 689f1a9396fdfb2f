#include "platform/qt/qt_window_services.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLayout>
#include <QMessageBox>
#include <QPalette>
#include <QPointingDevice>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace platform {

namespace {

constexpr QChar kBreakChance(0x200B);  // zero-width space: a line may break here, nothing is drawn

// Messages name files whose paths may run to thousands of characters without a
// space. The label wraps only where the line-breaking rules allow, so a long
// run would stay one line wider than the screen: every run longer than a word
// gets a break chance after each 32 characters (whole graphemes).
QString WithBreakChances(const QString& text) {
  constexpr int kLongestRun = 32;
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  QString shown;
  shown.reserve(text.size() + text.size() / kLongestRun);
  int run = 0;
  for (qsizetype at = 0; at < text.size();) {
    graphemes.setPosition(at);
    const qsizetype next = graphemes.toNextBoundary();
    shown += QStringView(text).sliced(at, next - at);
    at = next;
    lines.setPosition(at);
    run = lines.isAtBoundary() ? 0 : run + 1;
    if (run >= kLongestRun && at < text.size()) {
      shown += kBreakChance;
      run = 0;
    }
  }
  return shown;
}

// A message box that stays on its screen however long its text: wider when the
// wrapped text would be too tall, never wider than the screen, and moved back
// inside the screen's free area.
class FittingMessageBox final : public QMessageBox {
 public:
  explicit FittingMessageBox(QWidget* owner) : QMessageBox(owner) {
    // The style may let the user select the text and copy it: what reaches the
    // clipboard from this box is the message without its break chances.
    QClipboard* clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::changed, this, [this, clipboard](QClipboard::Mode mode) {
      QString copied = clipboard->text(mode);
      if (copied.contains(kBreakChance) && text().contains(copied)) clipboard->setText(copied.remove(kBreakChance), mode);
    });
  }

 protected:
  // The box lays itself out at its preferred size when shown, and may do so
  // again once its window is mapped: fit after each of them.
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    FitIntoScreen();
  }

  void resizeEvent(QResizeEvent* event) override {
    QMessageBox::resizeEvent(event);
    if (!fitting_ && isVisible()) FitIntoScreen();
  }

 private:
  void FitIntoScreen() {
    const QScopedValueRollback<bool> busy(fitting_, true);
    const QRect available = screen()->availableGeometry();
    const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    const int maxWidth = available.width() - frame.left() - frame.right();
    const int maxHeight = available.height() - frame.top() - frame.bottom();
    QLayout* grid = layout();
    auto heightAt = [grid](int w) {
      return grid->hasHeightForWidth() ? grid->totalHeightForWidth(w) : grid->totalMinimumSize().height();
    };
    if (width() > maxWidth || height() > maxHeight) {
      int w = std::min(width(), maxWidth);
      int h = heightAt(w);
      // Too tall: widen in steps until the text fits or the box is as wide as the screen.
      const int step = std::max(1, maxWidth / 8);
      while (h > maxHeight && w < maxWidth) {
        w = std::min(w + step, maxWidth);
        h = heightAt(w);
      }
      setFixedSize(w, h);
    }
    QRect placed = frameGeometry();
    placed.moveRight(std::min(placed.right(), available.right()));
    placed.moveBottom(std::min(placed.bottom(), available.bottom()));
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    if (placed.topLeft() != frameGeometry().topLeft()) move(placed.topLeft());
  }

  bool fitting_ = false;
};

}  // namespace

void QtWindowServices::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

int QtWindowServices::BeginWaitCursor() {
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  return 0;
}

void QtWindowServices::EndWaitCursor(int) {
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

MessageResult QtWindowServices::ShowMessageBox(WindowHandle owner, const std::wstring& caption,
                                               const std::wstring& text, MessageIcon icon,
                                               MessageButtons buttons) {
  FittingMessageBox box(static_cast<QWidget*>(owner));
  box.setWindowTitle(QString::fromStdWString(caption));
  // File names are shown as they are, never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(WithBreakChances(QString::fromStdWString(text)));
  switch (icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
  }
  QMessageBox::StandardButtons set;
  switch (buttons) {
    case MessageButtons::Ok: set = QMessageBox::Ok; break;
    case MessageButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MessageButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case MessageButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MessageButtons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
  }
  box.setStandardButtons(set);
  if (set & QMessageBox::Cancel) box.setEscapeButton(QMessageBox::Cancel);
  else if (buttons == MessageButtons::Ok) box.setEscapeButton(QMessageBox::Ok);

  box.exec();
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return MessageResult::Ok;
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    case QMessageBox::Retry: return MessageResult::Retry;
    default: return MessageResult::None;
  }
}

std::wstring QtWindowServices::ClipboardText() {
  return QGuiApplication::clipboard()->text().toStdWString();
}

void QtWindowServices::SetClipboardText(const std::wstring& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdWString(text));
}

uint32_t QtWindowServices::WindowBackgroundColor() {
  return QApplication::palette().color(QPalette::Window).rgba();
}

bool QtWindowServices::TabletPresent() {
  for (const QInputDevice* device : QInputDevice::devices()) {
    const QInputDevice::DeviceType type = device->type();
    if (type == QInputDevice::DeviceType::Stylus || type == QInputDevice::DeviceType::Airbrush) return true;
  }
  return false;
}

}  // namespace platform
