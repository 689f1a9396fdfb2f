/*
 * Builds the log window in code and appends the lines other windows send to it. BeginProc stores a
 * tick and EndProc prints the time since it; the pair shares a single start tick, so a second
 * BeginProc before EndProc restarts the measurement. EndProc, PushString and UpdateLabel return at
 * once while the window is hidden, so text sent then is lost. The constructor leaves the memo and
 * button unplaced; resizeEvent lays them out from the client size.
 */
#include "app/dev/form_debug_log.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "engine/base/system_services.h"
#include "engine/base/text_encoding.h"
#include "platform/qt/qt_strings.h"

namespace {

constexpr int kLogClientWidth = 402;
constexpr int kLogClientHeight = 318;
constexpr int kMemoTop = 32;
// Room under the memo for the button row, and the button's distance from
// the right and bottom edges.
constexpr int kMemoBottomGap = 37;
// At the starting 402 by 318 the button's corner is at (311, 288), and the memo is 318 - 32 - 37 =
// 249 high, ending at 281, 7 pixels above it.
constexpr int kButtonRight = 91;
constexpr int kButtonBottom = 30;

// The callers' narrow text is CP932.
QString FromNarrow(const std::string& text) { return neet::ToQString(neet::sjis_to_unicode(text)); }

}  // namespace

TFormDebugLog::TFormDebugLog(QWidget* mainWindow) : platform::ToolWindow(mainWindow), startTick_(neet::NTick()) {
  setObjectName(QStringLiteral("FormDebugLog"));
  setWindowTitle(QStringLiteral("Debug Log"));
  // The window is still hidden, so Qt holds the resize event back until the first showing. By then
  // Memo and Button1, which resizeEvent uses unchecked, exist.
  resize(kLogClientWidth, kLogClientHeight);

  Label1 = new QLabel(QStringLiteral("--------"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->move(8, 8);
  Label1->adjustSize();

  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setMaximumBlockCount(kMaxLines);

  Button1 = new QPushButton(QStringLiteral("Clear"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->resize(85, 25);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TFormDebugLog::resizeEvent(QResizeEvent* event) {
  platform::ToolWindow::resizeEvent(event);
  // The memo follows all four edges, the button the right and bottom ones.
  Memo->setGeometry(-2, kMemoTop, width(), std::max(0, height() - kMemoTop - kMemoBottomGap));
  Button1->move(width() - kButtonRight, height() - kButtonBottom);
}

void TFormDebugLog::OnFirstShow() {
  if (QWidget* main = parentWidget()) {
    const QRect outer = main->frameGeometry();
    move(outer.center() - QPoint(width() / 2, height() / 2));
  }
}

void TFormDebugLog::Toggle() {
  if (isVisible()) {
    hide();
    SetShown(false);
  } else {
    ShowTool();
  }
}

bool TFormDebugLog::Shown() const { return isVisible(); }

// Taken even while hidden, so a window opened before the matching EndProc still prints the right
// time.
void TFormDebugLog::BeginProc() { startTick_ = neet::NTick(); }

void TFormDebugLog::EndProc() {
  if (!Shown()) return;
  // The tick wraps every 49.7 days: the unsigned difference stays right.
  const int32_t ms = int32_t(uint32_t(neet::NTick() - startTick_));
  Memo->appendPlainText(QString::number(ms) + QStringLiteral(" [ms]"));
}

void TFormDebugLog::PushString(const std::string& text) {
  if (!Shown()) return;
  Memo->appendPlainText(FromNarrow(text));
}

void TFormDebugLog::UpdateLabel(const std::string& text) {
  if (!Shown()) return;
  Label1->setText(FromNarrow(text));
  // No layout manages the label; without this a longer text would be cut at the old width.
  Label1->adjustSize();
}

void TFormDebugLog::Button1Click() { Memo->clear(); }
