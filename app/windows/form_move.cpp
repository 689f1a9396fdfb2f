/*
 * Asks for a horizontal and a vertical move, each typed in its own unit, and hands them back in
 * pixels. The usm_ member ties the edits to their unit boxes and holds the current offsets, X as
 * its width and Y as its height. Typing updates an offset through EditKeyUp, choosing a unit goes
 * to usm_ itself, and Execute returns the saturated values.
 */
#include "app/windows/form_move.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/windows/small_dialog_values.h"

TFormMove::TFormMove(QWidget* parent) : ValueDialog(parent, true) {
  setObjectName(QStringLiteral("FormMove"));
  setWindowTitle(QStringLiteral("移動量"));
  setFixedSize(203, 110);
  const char* axes[] = {"X", "Y"};
  QLineEdit** edits[] = {&editX_, &editY_};
  QComboBox** combos[] = {&comboBoxX_, &comboBoxY_};
  // The second row lies 28 pixels below the first, at y = 38, and the axis letter completes the
  // object names, as in EditX and ComboBoxY.
  for (int i = 0; i < 2; ++i) {
    const int y = 10 + i * 28;
    auto* label = new QLabel(QString::fromLatin1(axes[i]), this);
    label->setObjectName(QStringLiteral("Label") + QLatin1String(axes[i]));
    label->move(12, y + 4);
    *edits[i] = NumberEdit(30, y, 80, 21);
    (*edits[i])->setObjectName(QStringLiteral("Edit") + QLatin1String(axes[i]));
    (*edits[i])->setText(QStringLiteral("0"));
    *combos[i] = new QComboBox(this);
    (*combos[i])->setObjectName(QStringLiteral("ComboBox") + QLatin1String(axes[i]));
    (*combos[i])->setGeometry(116, y, 79, 21);
    (*combos[i])->addItems({QStringLiteral("pixel"), QStringLiteral("cm"), QStringLiteral("inch")});
  }
  PlaceButtons(22, 76);

  usm_.Init(editX_, comboBoxX_, editY_, comboBoxY_);
  usm_.Set(0, 0, 0, 0, dpi_);
  // textEdited ignores text set by code, so only what the user types is parsed into an offset.
  connect(editX_, &QLineEdit::textEdited, this, [this] { EditKeyUp(true); });
  connect(editY_, &QLineEdit::textEdited, this, [this] { EditKeyUp(false); });
  connect(comboBoxX_, &QComboBox::activated, this, [this] { usm_.OnSelectUnitX(dpi_); });
  connect(comboBoxY_, &QComboBox::activated, this, [this] { usm_.OnSelectUnitY(dpi_); });
}

void TFormMove::EditKeyUp(bool x) {
  // Read here rather than by the manager, which refuses sizes beyond the int
  // range: those saturate instead, like every offset. Text that is not a
  // number keeps the last offset.
  QLineEdit* edit = x ? editX_ : editY_;
  // Parsed into a local first, so a failed read cannot disturb the stored offset.
  double pixels = 0;
  if (!dialog_values::ParseMoveOffset(edit->text().trimmed().toStdString(), dpi_,
                                      x ? usm_.widthUnit : usm_.heightUnit, pixels))
    return;
  (x ? usm_.widthPixels : usm_.heightPixels) = pixels;
}

double TFormMove::OffsetX() const { return dialog_values::SaturateMove(usm_.widthPixels); }

double TFormMove::OffsetY() const { return dialog_values::SaturateMove(usm_.heightPixels); }

bool TFormMove::Execute(int dpi, double& dx, double& dy) {
  // Set before the dialog opens, because the edit and unit handlers convert with dpi_ while it is
  // shown.
  dpi_ = dpi;
  usm_.Set(0, 0, 0, 0, dpi_);
  // Each call starts again from 0, 0, and a cancelled one leaves dx and dy untouched.
  if (ShowModal() != platform::kModalOk) return false;
  dx = OffsetX();
  dy = OffsetY();
  return true;
}

void TFormMove::OnActivate() { FocusAll(editX_); }
