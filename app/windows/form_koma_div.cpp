/*
 * Asks for the row and column counts and the gaps of a frame division, and draws a preview of the
 * grid. Typing a count, stepping it or releasing the mouse on its arrows leads to CountChanged,
 * which redraws the preview and decides whether OK is enabled. The gaps take no part in that: they
 * are filled by InitMargin, at the first activation or from the button, and are read through Gaps
 * and Unit.
 */
#include "engine/document/manga_system.h"
#include "engine/draw/line_draw.h"

#include "app/windows/form_koma_div.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/registry/shell_host.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/up_down.h"

namespace {

// Both the preview widget and the image drawn for it take their size from this rectangle, so they
// match pixel for pixel at 75 by 80.
constexpr QRect kPaintBox(167, 13, 75, 80);

}  // namespace

TFormKomaDiv::TFormKomaDiv(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormKomaDiv"));
  setWindowTitle(QStringLiteral("コマ分割"));
  setFixedSize(265, 235);

  groupBoxDiv_ = new QGroupBox(QStringLiteral("分割数"), this);
  groupBoxDiv_->setObjectName(QStringLiteral("GroupBoxDiv"));
  groupBoxDiv_->setGeometry(8, 8, 150, 76);
  groupBoxInterval_ = new QGroupBox(QStringLiteral("間隔"), this);
  groupBoxInterval_->setObjectName(QStringLiteral("GroupBoxInterval"));
  groupBoxInterval_->setGeometry(8, 90, 249, 102);

  // One row of the table describes one number field. editOut and upDownOut point at the members
  // the loop fills, so everything that uses those members has to come after the loop.
  struct Entry {
    QWidget* group;
    const char *label, *caption, *edit, *upDown;
    int y, min, max, position;
    QLineEdit** editOut;
    platform::UpDown** upDownOut;
  };
  const Entry entries[] = {
      {groupBoxDiv_, "LabelRow", "横", "EditRow", "UpDownRow", 20, 1, 100, 2, &editRow_, &upDownRow_},
      {groupBoxDiv_, "LabelColumn", "縦", "EditColumn", "UpDownColumn", 46, 1, 100, 1, &editColumn_,
       &upDownColumn_},
      {groupBoxInterval_, "LabelLeftRight", "左右", "EditFrameMarginX", "UpDownFrameMarginX", 20, 0, 100, 3,
       &editFrameMarginX_, &upDownFrameMarginX_},
      {groupBoxInterval_, "LabelUpDown", "上下", "EditFrameMarginY", "UpDownFrameMarginY", 46, 0, 100, 3,
       &editFrameMarginY_, &upDownFrameMarginY_},
  };
  for (const Entry& e : entries) {
    Caption(e.group, e.label, QString::fromUtf8(e.caption), 10, e.y + 4);
    auto* edit = new QLineEdit(e.group);
    edit->setObjectName(QString::fromLatin1(e.edit));
    edit->setGeometry(70, e.y, 50, 21);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    auto* upDown = new platform::UpDown(e.group);
    upDown->setObjectName(QString::fromLatin1(e.upDown));
    upDown->setGeometry(120, e.y, 16, 21);
    upDown->SetBuddy(edit);
    upDown->SetMin(e.min);
    upDown->SetMax(e.max);
    // The starting 2 rows by 1 column is already a division that OK accepts.
    upDown->SetPosition(e.position);
    // The gaps are taken as typed, beyond the arrows' range; a count typed
    // beyond its range takes the nearest end (150 rows are 100, not the 15
    // typed on the way).
    const bool gap = e.editOut == &editFrameMarginX_ || e.editOut == &editFrameMarginY_;
    upDown->SetKeepsTypedText(gap);
    upDown->SetLimitsTyped(!gap);
    *e.editOut = edit;
    *e.upDownOut = upDown;
  }
  Caption(groupBoxInterval_, "LabelUnit", QStringLiteral("単位"), 10, 76);
  comboBoxFrameMarginUnit_ = new QComboBox(groupBoxInterval_);
  comboBoxFrameMarginUnit_->setObjectName(QStringLiteral("ComboBoxFrameMarginUnit"));
  comboBoxFrameMarginUnit_->setGeometry(70, 72, 66, 21);
  comboBoxFrameMarginUnit_->addItems({QStringLiteral("mm"), QStringLiteral("pixel")});
  comboBoxFrameMarginUnit_->setCurrentIndex(0);
  buttonInit_ = new QPushButton(QStringLiteral("初期化"), groupBoxInterval_);
  buttonInit_->setObjectName(QStringLiteral("ButtonInit"));
  buttonInit_->setGeometry(150, 70, 90, 25);
  connect(buttonInit_, &QPushButton::clicked, this, [this] { InitMargin(); });

  preview_ = new platform::ImageDisplayWidget(this);
  preview_->setObjectName(QStringLiteral("PaintBox"));
  preview_->setGeometry(kPaintBox);
  view_.Resize(kPaintBox.width(), kPaintBox.height());
  PlaceButtons(50, 200);

  for (platform::UpDown* upDown : {upDownRow_, upDownColumn_}) {
    upDown->OnMouseUp = [this](Qt::MouseButton, int, int) { CountChanged(); };
    // Steps from the keyboard count like the arrows.
    upDown->OnClick = [this](platform::UpDown::Button) { CountChanged(); };
  }
  // Qt sends textEdited for the user's editing but not for setText, so steps made with the arrows
  // rely on the two handlers above.
  for (QLineEdit* edit : {editRow_, editColumn_})
    connect(edit, &QLineEdit::textEdited, this, [this] { CountChanged(); });
}

// Read while the user types too (preview, OK's state): the text stays as
// typed until the typing is finished.
int TFormKomaDiv::Rows() { return upDownRow_->TypedLimited(); }
int TFormKomaDiv::Columns() { return upDownColumn_->TypedLimited(); }
// The texts are read rather than the arrows' positions, since a typed gap may lie outside the
// arrows' 0..100.
dialog_values::FrameGaps TFormKomaDiv::Gaps() const {
  return dialog_values::ReadFrameGaps(editFrameMarginX_->text().trimmed().toStdString(),
                                      editFrameMarginY_->text().trimmed().toStdString());
}
int TFormKomaDiv::Unit() const { return comboBoxFrameMarginUnit_->currentIndex(); }

void TFormKomaDiv::InitMargin() {
  // Without a main form there are no settings to read, and the fields keep what they hold, at
  // first the constructor's 3, 3 and mm.
  if (!MainForm) return;
  const neet::CMangaSystem& system = MainForm->System();
  upDownFrameMarginX_->SetPosition(system.frameMarginX);
  upDownFrameMarginY_->SetPosition(system.frameMarginY);
  // Written after the positions, so that the edits end up with the stored numbers even where a
  // setting lies beyond the arrows' range, such as a gap of 150.
  editFrameMarginX_->setText(QString::number(system.frameMarginX));
  editFrameMarginY_->setText(QString::number(system.frameMarginY));
  // Any stored unit other than 1 selects mm, so the combo box always has a valid index.
  comboBoxFrameMarginUnit_->setCurrentIndex(system.frameMarginUnit == 1 ? 1 : 0);
}

void TFormKomaDiv::UpdateView() {
  const int rows = Rows();
  const int columns = Columns();
  // A zero count leaves the previous picture in place.
  if (rows == 0 || columns == 0) return;
  const int w = view_.Width();
  const int h = view_.Height();
  const neet::TBpp32 black = neet::Bpp32(0xff000000);
  view_.Fill(neet::Bpp32(0xffffffff));
  // The last pixel column and row, 74 and 79 for the 75 by 80 image, kept at 1 or more for a tiny
  // one.
  const double right = w - 1 > 0 ? w - 1 : 1;
  const double bottom = h - 1 > 0 ? h - 1 : 1;
  neet::DrawLine(&view_, 0, 0, right, 0, black, 255);
  neet::DrawLine(&view_, 0, bottom, right, bottom, black, 255);
  // The side lines run from 1 to h - 2 because the top and bottom lines have already drawn the
  // corners.
  neet::DrawLine(&view_, 0, 1, 0, h - 2, black, 255);
  neet::DrawLine(&view_, right, 1, right, h - 2, black, 255);
  // Only inner borders are drawn, one fewer than the count: 3 columns on a width of 75 give lines
  // at x = 25 and 50, and a single column gives none. Rows work the same way, so 2 rows on a
  // height of 80 give one line at y = 40. The gaps are not shown.
  for (int i = 1; i < columns; ++i) {
    const double x = double(w) / columns * i;
    neet::DrawLine(&view_, x, 0, x, h, black, 255);
  }
  for (int i = 1; i < rows; ++i) {
    const double y = double(h) / rows * i;
    neet::DrawLine(&view_, 0, y, w, y, black, 255);
  }
  view_.Display(preview_);
}

// 1 × 1 disables OK and 2 × 1 enables it; the largest product, 100 × 100, is far within int.
void TFormKomaDiv::UpdateControl() { BitBtnOk()->setEnabled(Rows() * Columns() > 1); }

void TFormKomaDiv::CountChanged() {
  UpdateView();
  UpdateControl();
}

void TFormKomaDiv::OnActivate() {
  // Activation can happen repeatedly, so the flag keeps later ones from overwriting gaps the user
  // has typed.
  if (firstActivate_) {
    firstActivate_ = false;
    InitMargin();
  }
  UpdateControl();
  UpdateView();
  FocusAll(editRow_);
}
