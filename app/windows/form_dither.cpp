#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/edit/edit_scopes.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"

#include "app/windows/form_dither.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

#include "platform/qt/qt_strings.h"

namespace {
constexpr int kStyleCount = 5;
constexpr int kClientWidth = 216;
constexpr int kClientHeight = 122;
constexpr int kStatusHeight = 20;
}

TFormDither::TFormDither(QWidget* parent) : platform::ModalDialog(parent) {
  setWindowTitle(QStringLiteral("二値化の設定"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(kClientWidth, kClientHeight + kStatusHeight);

  labelStyle_ = new QLabel(QStringLiteral("スタイル"), this);
  labelStyle_->move(12, 16);
  comboBoxStyle_ = new QComboBox(this);
  comboBoxStyle_->setGeometry(60, 13, 145, 21);
  // The style list is rebuilt at creation from the interface language.
  for (int i = 0; i < kStyleCount; ++i) comboBoxStyle_->addItem(NStr(i));
  comboBoxStyle_->setCurrentIndex(0);

  comboBoxHalftoneLine_ = new QComboBox(this);
  comboBoxHalftoneLine_->setEditable(true);
  comboBoxHalftoneLine_->setCompleter(nullptr);
  // A typed ruling is the value, not a new entry of the list.
  comboBoxHalftoneLine_->setInsertPolicy(QComboBox::NoInsert);
  comboBoxHalftoneLine_->setGeometry(60, 40, 57, 21);
  for (const char* lines : {"80", "70", "60", "50", "40", "30", "20", "10"})
    comboBoxHalftoneLine_->addItem(QString::fromLatin1(lines));
  comboBoxHalftoneLine_->setEditText(QStringLiteral("60"));
  labelLine_ = new QLabel(QStringLiteral("線"), this);
  labelLine_->move(120, 44);

  // The English style names are wider than the layout's list: the list
  // and the window grow so that the chosen style reads whole.
  const int styleWidth = std::max(comboBoxStyle_->width(), comboBoxStyle_->sizeHint().width());
  comboBoxStyle_->resize(styleWidth, comboBoxStyle_->height());
  const int width = std::max(kClientWidth, comboBoxStyle_->x() + styleWidth + 11);
  setFixedSize(width, kClientHeight + kStatusHeight);
  const int shift = (width - kClientWidth) / 2;

  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setGeometry(40 + shift, 72, 75, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setGeometry(124 + shift, 72, 75, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);

  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, kClientHeight, width, kStatusHeight);
  statusBar_->showMessage(QStringLiteral("グラデーション・パターンに適用"));
  // The names the caption translations address.
  setObjectName(QStringLiteral("FormDither"));
  labelStyle_->setObjectName(QStringLiteral("LabelStyle"));
  labelLine_->setObjectName(QStringLiteral("LabelLine"));
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  statusBar_->setObjectName(QStringLiteral("StatusBar"));

  // Also fires when code selects a style, so the ruling follows it.
  connect(comboBoxStyle_, &QComboBox::currentIndexChanged, this, [this] { ComboBoxStyleChange(); });
  ComboBoxStyleChange();
}

std::wstring TFormDither::Str(int n) { return ::DitherStr(n); }

QString TFormDither::NStr(int n) { return neet::ToQString(Str(n)); }

void TFormDither::ComboBoxStyleChange() {
  const bool halftone = comboBoxStyle_->currentIndex() == 0;
  comboBoxHalftoneLine_->setEnabled(halftone);
  labelLine_->setEnabled(halftone);
}

void TFormDither::OnActivate() {
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}

void TFormDither::DitherUpdate(neet::CMangaEngine* engine, bool force) {
  if (engine == nullptr || engine->System() == nullptr) return;
  neet::CDither& dither = engine->System()->Dither();
  const int style = comboBoxStyle_->currentIndex() < 0 ? 0 : comboBoxStyle_->currentIndex();
  if (!force && style == neet::ditherHalftone && dither.Type() == neet::ditherHalftone &&
      dither.Resolution() == engine->Dpi())
    return;
  neet::CWaitCursorScope wait;
  dither.SetHalftoneInfo(dither.ScreenLines(), engine->Dpi());
  dither.SetType(static_cast<neet::TDither>(style));
}

int TFormDither::Execute(neet::CMangaEngine* engine) {
  if (engine == nullptr || engine->System() == nullptr) return platform::kModalNone;
  neet::CDither& dither = engine->System()->Dither();
  comboBoxStyle_->setCurrentIndex(static_cast<int>(dither.Type()));
  comboBoxHalftoneLine_->setEditText(QString::number(dither.ScreenLines()));
  const int result = ShowModal();
  if (result != platform::kModalOk) {
    // Every later rebuild (a switch of document, a resample) reads the
    // style list: a cancelled choice left in it would take effect then.
    comboBoxStyle_->setCurrentIndex(static_cast<int>(dither.Type()));
    return result;
  }
  int32_t lines = 0;
  const bool isInteger = neet::ParseTypedInt32(comboBoxHalftoneLine_->currentText().trimmed().toStdU16String(), lines);
  // A ruling below one line per inch would build the coarsest screen the
  // dither knows (cells of up to 1024 px, hundreds of MB); it is ignored
  // like text that is not a number.
  if (isInteger && lines >= 1) dither.SetHalftoneInfo(lines, engine->Dpi());
  DitherUpdate(engine, true);
  return result;
}
