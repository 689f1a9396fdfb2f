/*
 * Shows a set of flags as check boxes and reads them back. Execute ties the steps together:
 * SetFlags fills the boxes, the dialog runs, and GetFlags replaces the caller's flags after OK.
 * One index links a flag, its box and its row in the caption table.
 */
#include "app/windows/form_tab.h"

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

TFormTab::TFormTab(QWidget* parent) : ValueDialog(parent, true) {
  setObjectName(QStringLiteral("FormTab"));
  setWindowTitle(QStringLiteral("Tabキー設定"));
  setFixedSize(352, 204);
  groupBox_ = new QGroupBox(QStringLiteral("隠すウィンドウ"), this);
  groupBox_->setObjectName(QStringLiteral("GroupBox"));
  groupBox_->setGeometry(8, 8, 336, 154);
  struct Box {
    const char* name;
    const char* caption;
  };
  // A row's position is its flag index, so reordering rows would attach captions to the wrong
  // windows. With fewer rows than kTabCount the remaining boxes would have no caption.
  static const Box kBoxes[CMainConfig::kTabCount] = {
      {"CheckBoxNavi", "ナビゲータ"},
      {"CheckBoxLayer", "レイヤー"},
      {"CheckBoxObject", "オブジェクト/レイヤー情報"},
      {"CheckBoxBrush", "ブラシ"},
      {"CheckBoxBrushControl", "ブラシコントロール"},
      {"CheckBoxColor", "カラー"},
      {"CheckBoxPalette", "パレット"},
      {"CheckBoxToolbar", "ツール"},
      {"CheckBoxControl", "ツールオプション"},
      {"CheckBoxAlign", "スナップ"},
      {"CheckBoxProject", "プロジェクト"},
      {"CheckBoxUndo", "取り消し・やり直し"},
  };
  for (int i = 0; i < CMainConfig::kTabCount; ++i) {
    boxes_[i] = new QCheckBox(QString::fromUtf8(kBoxes[i].caption), groupBox_);
    boxes_[i]->setObjectName(QString::fromLatin1(kBoxes[i].name));
    // Two columns of six; the first holds the longest caption
    // ("オブジェクト/レイヤー情報"), which a column of 160 cut off.
    // Each box as wide as its caption, within its column.
    const int column = i < 6 ? 180 : 142;
    // Index 7 goes to the second column, second row: x 192, y 20 + 1 * 21 = 41. The first column
    // ends by 10 + 180 = 190, so it cannot reach the second.
    boxes_[i]->setGeometry(i < 6 ? 10 : 192, 20 + (i % 6) * 21,
                           std::min(boxes_[i]->sizeHint().width(), column), 20);
  }
  PlaceButtons(186, 170);
}

void TFormTab::SetFlags(const Flags& flags) {
  for (int i = 0; i < CMainConfig::kTabCount; ++i) boxes_[i]->setChecked(flags[i]);
}

TFormTab::Flags TFormTab::GetFlags() const {
  Flags flags{};
  for (int i = 0; i < CMainConfig::kTabCount; ++i) flags[i] = boxes_[i]->isChecked();
  return flags;
}

int TFormTab::Execute(Flags& flags) {
  // Sets every box, so ticks left from a cancelled run disappear.
  SetFlags(flags);
  const int result = ShowModal();
  if (result == platform::kModalOk) flags = GetFlags();
  return result;
}

void TFormTab::OnActivate() {
  FocusOk();
}
