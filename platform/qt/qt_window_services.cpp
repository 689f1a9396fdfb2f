#include "platform/qt/qt_window_services.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMessageBox>
#include <QPalette>
#include <QPointingDevice>
#include <QPushButton>

namespace platform {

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
  QMessageBox box(static_cast<QWidget*>(owner));
  box.setWindowTitle(QString::fromStdWString(caption));
  box.setText(QString::fromStdWString(text));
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
