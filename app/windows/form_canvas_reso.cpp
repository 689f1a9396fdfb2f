/*
 * Turns typed sizes, units and resolution into a pixel width and height for the caller. Prepare
 * loads the document and its sizes before the dialog is shown. After that each edit first updates
 * the pixel values in usm_, and the proportion correction then derives the other side from them.
 * On OK the raw pixel values are checked, and the caller reads them clamped. The unit list and the
 * size check at the end are also used by the canvas size dialog.
 */
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"

#include "app/windows/form_canvas_reso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "app/windows/small_dialog_values.h"

namespace {

constexpr int kStrProceedToExpand = 37;
// "Width and height must be numbers from 1 to 32760 pixels."
constexpr int kNewStrSizeFault = 20;

}  // namespace

TFormCanvasReso::TFormCanvasReso(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormCanvasReso"));
  setFixedSize(230, 175);
  labelWidth_ = Caption(this, "LabelWidth", QStringLiteral("幅"), 20, 18);
  labelHeight_ = Caption(this, "LabelHeight", QStringLiteral("高さ"), 20, 42);
  editWidth_ = NumberEdit(84, 13, 61, 21);
  editWidth_->setObjectName(QStringLiteral("EditWidth"));
  editWidth_->setText(QStringLiteral("512"));
  comboBoxX_ = UnitSizeCombo(this, "ComboBoxX", 148, 13);
  editHeight_ = NumberEdit(84, 37, 61, 21);
  editHeight_->setObjectName(QStringLiteral("EditHeight"));
  editHeight_->setText(QStringLiteral("512"));
  comboBoxY_ = UnitSizeCombo(this, "ComboBoxY", 148, 37);
  checkBoxAspect_ = CheckBoxAt(this, "CheckBoxAspect", QStringLiteral("縦横比を固定"), 84, 65);
  checkBoxAspect_->setChecked(true);
  labelReso_ = Caption(this, "LabelReso", QStringLiteral("解像度"), 20, 98);
  label3_ = Caption(this, "Label3", QStringLiteral("dpi"), 136, 99);
  editDpi_ = NumberEdit(84, 95, 45, 21);
  editDpi_->setObjectName(QStringLiteral("EditDpi"));
  editDpi_->setText(QStringLiteral("350"));
  PlaceButtons(36, 125);
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, 155, 230, 20);

  // The size entry works on these four widgets, so they must exist before Init and before a signal
  // can reach it.
  usm_.Init(editWidth_, comboBoxX_, editHeight_, comboBoxY_);
  // textEdited fires for typing but not for setText. A corrected height written into its field
  // therefore does not start a correction of the width in return.
  connect(editWidth_, &QLineEdit::textEdited, this, [this] { EditWidthKeyUp(); });
  connect(editHeight_, &QLineEdit::textEdited, this, [this] { EditHeightKeyUp(); });
  connect(editDpi_, &QLineEdit::textEdited, this, [this] { EditDpiKeyUp(); });
  connect(comboBoxX_, &QComboBox::activated, this, [this] { SelectUnit(true); });
  connect(comboBoxY_, &QComboBox::activated, this, [this] { SelectUnit(false); });
}

// A null target is accepted: the default resolution is used, and the corrections stay off because
// SourceSize finds no document.
void TFormCanvasReso::Prepare(neet::CMangaEngine* target, int targetKind, int w, int h, const QString& caption) {
  const int dpi = target ? target->Dpi() : dialog_values::kDefaultDpi;
  updating = true;
  document = target;
  usm_.Set(0, 0, w, h, dpi);
  updating = false;
  kind = targetKind;
  setWindowTitle(caption);
  // setText does not emit textEdited, so EditDpiKeyUp does not run here. The size entry already
  // got the same resolution through Set.
  editDpi_->setText(QString::number(dpi));
  editDpi_->setEnabled(targetKind == 0);
  Initialize();
}

// Read from the field at every call, so half-typed values count: typing 300 into an empty field
// applies 3, then 30, then 300. Spaces around the number are ignored.
int TFormCanvasReso::Dpi() const { return dialog_values::ResolutionDpi(editDpi_->text().trimmed().toStdString()); }

// On false, w and h are left as they were. Any kind other than 1 means the canvas.
bool TFormCanvasReso::SourceSize(int& w, int& h) const {
  if (!document) return false;
  if (kind == 1) {
    const neet::CMangaLayer* layer = document->ActiveLayer();
    if (!layer) return false;
    w = layer->Width();
    h = layer->Height();
  } else {
    w = document->Width();
    h = document->Height();
  }
  return true;
}

// Derives the width from the height at w : h. With a 1000 x 500 source, a height of 250 gives a
// width of 500. If AspectSide returns false the width stays as it is.
void TFormCanvasReso::AspectCorrectWidth() {
  int w = 0, h = 0;
  if (updating || !checkBoxAspect_->isChecked() || !SourceSize(w, h)) return;
  double width = 0;
  if (dialog_values::AspectSide(usm_.heightPixels, w, h, width)) usm_.SetX(width, Dpi());
}

void TFormCanvasReso::AspectCorrectHeight() {
  int w = 0, h = 0;
  if (updating || !checkBoxAspect_->isChecked() || !SourceSize(w, h)) return;
  double height = 0;
  // The source sides are swapped against the call in AspectCorrectWidth, because here the height
  // is wanted: 1000 x 500 with a width of 600 gives 300.
  if (dialog_values::AspectSide(usm_.widthPixels, h, w, height)) usm_.SetY(height, Dpi());
}

double TFormCanvasReso::WidthPixels() const { return dialog_values::SaturatedSide(usm_.widthPixels); }

double TFormCanvasReso::HeightPixels() const { return dialog_values::SaturatedSide(usm_.heightPixels); }

// The typed text must reach widthPixels first, since the correction computes the height from that
// value and not from the field.
void TFormCanvasReso::EditWidthKeyUp() {
  usm_.OnWidthKeyUp(Dpi());
  AspectCorrectHeight();
}

void TFormCanvasReso::EditHeightKeyUp() {
  usm_.OnHeightKeyUp(Dpi());
  AspectCorrectWidth();
}

void TFormCanvasReso::EditDpiKeyUp() { usm_.UpdateDpi(Dpi()); }

void TFormCanvasReso::SelectUnit(bool fromX) {
  const int dpi = Dpi();
  QComboBox* other = fromX ? comboBoxY_ : comboBoxX_;
  // The other list changes before either handler runs, so both sides convert to the same unit.
  // setCurrentIndex does not emit activated, so this method is not entered again.
  other->setCurrentIndex((fromX ? comboBoxX_ : comboBoxY_)->currentIndex());
  if (fromX) {
    usm_.OnSelectUnitX(dpi);
    usm_.OnSelectUnitY(dpi);
  } else {
    usm_.OnSelectUnitY(dpi);
    usm_.OnSelectUnitX(dpi);
  }
}

void TFormCanvasReso::OnShow() { editWidth_->setFocus(); }

void TFormCanvasReso::OnActivate() { FocusAll(editWidth_); }

void TFormCanvasReso::OnCloseQuery(bool& canClose) {
  // Tests the raw sizes, because WidthPixels and HeightPixels would lift a side that is too small
  // to 1 and hide it. Cancel closes with any sizes.
  if (ModalResult() == platform::kModalOk && RefuseCanvasSides(this, usm_.widthPixels, usm_.heightPixels))
    canClose = false;
}

bool ConfirmCanvasEnlarge(QWidget* owner, int width, int height) {
  const std::wstring text = neet::S(kStrProceedToExpand) + L"\n\n" + neet::IntToStringN(width) + L" px * " +
                            neet::IntToStringN(height) + L" px";
  // Any answer other than OK counts as a refusal.
  return neet::ShowDialog(owner, text, neet::DT_INFORMATION, neet::DB_OKCANCEL) == neet::DR_OK;
}

bool RefuseCanvasSides(QWidget* owner, double width, double height) {
  // One side too small is enough to refuse. A side that is too large passes here and is clamped
  // when the caller reads it.
  if (!dialog_values::SideTooSmall(width) && !dialog_values::SideTooSmall(height)) return false;
  neet::ShowDialog(owner, NewStr(kNewStrSizeFault), neet::DT_EXCLAMATION, neet::DB_OK);
  return true;
}

QComboBox* UnitSizeCombo(QWidget* parent, const char* name, int x, int y) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setGeometry(x, y, 65, 21);
  // Both size dialogs use this list, so a change of order would change the meaning of the index in
  // both.
  combo->addItems({QStringLiteral("pixel"), QStringLiteral("cm"), QStringLiteral("inch"), QStringLiteral("%")});
  return combo;
}
