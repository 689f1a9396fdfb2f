#include "app/shell/progress_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/system_services.h"
#include "platform/qt/qt_strings.h"

namespace {

constexpr int kBarMax = 100;
// Below this much running time a cancellable operation keeps the window hidden.
constexpr uint32_t kShowDelayMs = 1000;

int ClampToBar(double value) {
  if (!(value > 0)) return 0;  // NaN too
  if (value >= kBarMax) return kBarMax;
  return static_cast<int>(value);
}

// An engine message whose parameter %0 is a number of seconds.
QString SecondsMessage(neet::TMangaString id, long long seconds) {
  neet::SParam(0, std::to_wstring(seconds));
  return neet::ToQString(neet::S(id));
}

constexpr neet::TMangaString kRemainingSeconds = 96;
constexpr neet::TMangaString kSecondsElapsed = 97;

}  // namespace

TFormProgress::TFormProgress(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormProgress"));
  setWindowTitle(QString::fromUtf8("処理中です..."));
  setModal(false);
  setFixedSize(319, 56);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setGeometry(8, 12, 209, 17);
  ProgressBar->setRange(0, kBarMax);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  StatusBar->setGeometry(0, 56 - 19, 319, 19);

  // Its icon comes at the first showing: looking it up reads the icon
  // theme's index files, which start-up, where the window is made hidden,
  // need not wait for.
  BitBtnCancel = new QPushButton(QString::fromUtf8("中断"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  BitBtnCancel->setGeometry(228, 8, 85, 25);
  BitBtnCancel->setAutoDefault(false);
  connect(BitBtnCancel, &QPushButton::clicked, this, &TFormProgress::BitBtnCancelClick);
}

void TFormProgress::BitBtnCancelClick() { m_cancel = true; }

void TFormProgress::reject() {
  if (BitBtnCancel->isEnabled()) BitBtnCancel->click();
}

void TFormProgress::showEvent(QShowEvent* event) {
  if (BitBtnCancel->icon().isNull()) BitBtnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  QDialog::showEvent(event);
}

void TFormProgress::closeEvent(QCloseEvent* event) {
  // The user cannot close it (Alt+F4 and the like); the program still can.
  if (event->spontaneous()) event->ignore();
  else QDialog::closeEvent(event);
}

void TFormProgress::Initialize() {
  m_startTick = neet::NTick();
  m_passTick = m_startTick;
  // A new operation compares its percentages with its own, not with where
  // the previous operation ended.
  m_lastPercent = 0.0;
  m_cancel = false;
}

void TFormProgress::SetCancelEnabled(bool enabled) { BitBtnCancel->setEnabled(enabled); }

bool TFormProgress::IsShowing() const { return isVisible(); }

void TFormProgress::Show() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  // Over a modal dialog the window must be modal itself, or the dialog's
  // modality would block its Cancel button.
  setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal);
  show();
}

void TFormProgress::Hide() { hide(); }

bool TFormProgress::Report(const platform::ProgressReport& report) { return SimProgress(report); }

bool TFormProgress::SimProgress(const platform::ProgressReport& report) {
  if (m_cancel) return false;

  const uint32_t now = neet::NTick();
  if (!isVisible() && now - m_startTick > kShowDelayMs && !neet::KeyDownOnProgress()) Show();

  const uint32_t elapsedMs = now - m_startTick;
  QString text;
  switch (report.type) {
    case 0: {
      double p = std::isfinite(report.percent) ? report.percent : 0.0;
      if (m_lastPercent > p) m_passTick = now;
      m_lastPercent = p;
      ProgressBar->setValue(ClampToBar(p));
      if (p != 0.0) {
        // The whole pass takes passMs * 100 / p; what is left of it, in
        // whole seconds.
        double passMs = now - m_passTick;
        double remainingMs = passMs * 100.0 / p - passMs;
        // Bounded so that a tiny percentage cannot overflow the count.
        double remainingS = std::clamp(remainingMs / 1000.0, 0.0, 1e12);
        auto remaining = static_cast<long long>(remainingS);
        text = QString::number(p, 'f', 2) + QStringLiteral(" % (") + SecondsMessage(kRemainingSeconds, remaining) +
               QStringLiteral(" )");
      }
      break;
    }
    case 1: {
      int32_t total = report.stepCount == 0 ? 1 : report.stepCount;
      ProgressBar->setValue(ClampToBar(static_cast<double>(report.step) / total * 100.0));
      text = QString::number(report.step) + QStringLiteral("/") + QString::number(total) + QStringLiteral(" : ") +
             SecondsMessage(kSecondsElapsed, elapsedMs / 1000);
      break;
    }
    case 2:
      // Runs round the bar again and again: there is no total.
      ProgressBar->setValue(((report.count % kBarMax) + kBarMax) % kBarMax);
      text = SecondsMessage(kSecondsElapsed, elapsedMs / 1000);
      break;
    default:
      break;
  }

  if (isVisible()) {
    if (StatusBar->currentMessage() != text) StatusBar->showMessage(text);
    repaint();
    QCoreApplication::processEvents();
  }
  return true;
}
