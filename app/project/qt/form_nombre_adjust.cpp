/*
 * Two signed millimetre shifts are edited here and written straight into the page handed to
 * Initialize. A key released in either edit or a mouse button released on either up-down runs
 * UpdateAdjust, which stores both values and has the project window, if there is one, refresh the
 * number display. Since nothing is held back until OK, undoing a change is left to whoever opened
 * the dialog.
 */
#include "app/project/qt/form_nombre_adjust.h"

#include <QLabel>
#include <QLineEdit>

#include "app/project/manga_page.h"
#include "app/project/qt/project_form.h"
#include "app/registry/window_registry.h"
#include "platform/qt/key_handlers.h"
#include "platform/qt/up_down.h"

namespace {

constexpr int kMaxShift = 1000;  // millimetres either way

}  // namespace

// The last three parameters are outputs; the widgets belong to parent, which deletes them.
void MakeShiftRow(QWidget* parent, int y, const char* editName, const char* upDownName, const char* labelName,
                  const char* caption, QLineEdit*& edit, platform::UpDown*& upDown, QLabel*& label) {
  edit = new QLineEdit(QStringLiteral("0"), parent);
  edit->setObjectName(QString::fromLatin1(editName));
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  edit->setGeometry(10, y, 50, 21);
  upDown = new platform::UpDown(parent);
  upDown->setObjectName(QString::fromLatin1(upDownName));
  upDown->setGeometry(61, y, 16, 21);
  upDown->SetMin(-kMaxShift);
  upDown->SetMax(kMaxShift);
  upDown->SetBuddy(edit);
  upDown->SetPosition(0);
  // 5000 typed is the largest shift, not the 500 typed on the way.
  upDown->SetLimitsTyped(true);
  label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(labelName));
  label->move(84, y + 3);
  label->adjustSize();
}

TFormNombreAdjust::TFormNombreAdjust(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormNombreAdjust"));
  setWindowTitle(QStringLiteral("ノンブル位置の調整 (ページ補正)"));
  MakeShiftRow(this, 8, "EditInsideMm", "UpDownInside", "LabelInside", "mm 内側に調整して配置", EditInsideMm,
               UpDownInside, LabelInside);
  MakeShiftRow(this, 34, "EditUpperMm", "UpDownUpper", "LabelUpper", "mm 上側に調整して配置", EditUpperMm,
               UpDownUpper, LabelUpper);
  // The longer caption decides the width: a label 170 pixels wide ends at 84 + 170 + 8 = 262, so
  // 262 replaces 241.
  const int width = std::max({kClientWidth, LabelInside->x() + LabelInside->width() + 8,
                              LabelUpper->x() + LabelUpper->width() + 8});
  PlaceButtons(width - 166, 62);
  setFixedSize(width, kClientHeight);
  for (QLineEdit* edit : {EditInsideMm, EditUpperMm})
    platform::OnKeyUp(edit, [this](uint16_t, Qt::KeyboardModifiers) { UpdateAdjust(); });
  for (platform::UpDown* upDown : {UpDownInside, UpDownUpper})
    upDown->OnMouseUp = [this](Qt::MouseButton, int, int) { UpdateAdjust(); };
}

void TFormNombreAdjust::UpdateAdjust() {
  // Without a page the controls still move, but nothing is written or redrawn.
  if (!page_) return;
  page_->nombreAdjustX = UpDownInside->TypedLimited();
  page_->nombreAdjustY = UpDownUpper->TypedLimited();
  if (FormProject) FormProject->UpdateNombre(FormProject->FindChild());
}
