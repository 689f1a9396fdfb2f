/*
 * Lets the user type a new canvas size and choose which of nine positions the old picture is
 * anchored to, with a live preview. The caller sets the document and calls Initialize, which
 * prepares the thumbnail once. Typing updates the pixel sizes in usm_, then the proportion
 * correction, then the preview; a click on the anchor picker changes anchor_ and repaints.
 * UpdateView draws everything from this stored state, so it can be called at any time. The
 * document itself is not changed here.
 */
#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"

#include "app/windows/form_canvas_size.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>

#include "app/windows/canvas_size_outline.h"
#include "app/windows/form_canvas_reso.h"
#include "app/windows/small_dialog_values.h"
#include "platform/qt/image_display_widget.h"

namespace {

// A one-pixel rectangle outline with inclusive corners.
void Outline(neet::CImage32& image, int left, int top, int right, int bottom, neet::TBpp32 colour, uint8_t alpha) {
  image.DrawXLine(left, right, top, colour, alpha);
  image.DrawXLine(left, right, bottom, colour, alpha);
  // The corners belong to the rows already drawn: no pixel twice at half
  // opacity.
  if (bottom - top > 1) {
    // With top 0 and bottom 19 the sides run from 1 to 18. When bottom is top + 1 the two rows
    // already form the whole outline, and there is nothing between them to draw.
    image.DrawYLine(left, top + 1, bottom - 1, colour, alpha);
    image.DrawYLine(right, top + 1, bottom - 1, colour, alpha);
  }
}

constexpr neet::TBpp32 kRed{0, 0, 255, 255};

}  // namespace

TFormCanvasSize::TFormCanvasSize(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormCanvasSize"));
  setFixedSize(395, 169);
  paintBox2_ = new platform::ImageDisplayWidget(this);
  paintBox2_->setObjectName(QStringLiteral("PaintBox2"));
  paintBox2_->setGeometry(8, 8, canvas_size::kPreviewWidth, canvas_size::kPreviewHeight);
  labelDatums_ = Caption(this, "LabelDatums", QStringLiteral("基準位置"), 148, 8);
  paintBox_ = new platform::ImageDisplayWidget(this);
  paintBox_->setObjectName(QStringLiteral("PaintBox"));
  paintBox_->setGeometry(144, 24, 60, 60);
  paintBox_->setCursor(Qt::PointingHandCursor);
  // The anchor picker is a plain display widget, so its clicks are caught by eventFilter, in
  // coordinates relative to the picker.
  paintBox_->installEventFilter(this);
  labelWidth_ = Caption(this, "LabelWidth", QStringLiteral("幅"), 220, 28);
  labelHeight_ = Caption(this, "LabelHeight", QStringLiteral("高さ"), 220, 52);
  editWidth_ = NumberEdit(267, 24, 50, 21);
  editWidth_->setObjectName(QStringLiteral("EditWidth"));
  editWidth_->setText(QStringLiteral("512"));
  editHeight_ = NumberEdit(267, 48, 50, 21);
  editHeight_->setObjectName(QStringLiteral("EditHeight"));
  editHeight_->setText(QStringLiteral("512"));
  comboBoxX_ = UnitSizeCombo(this, "ComboBoxX", 324, 24);
  comboBoxY_ = UnitSizeCombo(this, "ComboBoxY", 324, 48);
  checkBoxAspect_ = CheckBoxAt(this, "CheckBoxAspect", QStringLiteral("縦横比を固定"), 256, 76);
  PlaceButtons(226, 118);
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, 149, 395, 20);

  preview_.Resize(canvas_size::kPreviewWidth, canvas_size::kPreviewHeight);
  usm_.Init(editWidth_, comboBoxX_, editHeight_, comboBoxY_);
  // Typing converts and corrects through textEdited, while the textChanged connections below just
  // repaint. A corrected field written by the program is therefore redrawn without starting
  // another correction.
  connect(editWidth_, &QLineEdit::textEdited, this, [this] { EditKeyUp(true); });
  connect(editHeight_, &QLineEdit::textEdited, this, [this] { EditKeyUp(false); });
  // Every text change, typed or written by the size entry, repaints.
  connect(editWidth_, &QLineEdit::textChanged, this, [this] { UpdateView(); });
  connect(editHeight_, &QLineEdit::textChanged, this, [this] { UpdateView(); });
  // Unlike in the resolution dialog, the units are independent: the width may be in cm while the
  // height is in percent.
  connect(comboBoxX_, &QComboBox::activated, this, [this] { usm_.OnSelectUnitX(Dpi()); });
  connect(comboBoxY_, &QComboBox::activated, this, [this] { usm_.OnSelectUnitY(Dpi()); });
}

// There is no resolution field here; lengths in cm or inch convert at the document's own
// resolution.
int TFormCanvasSize::Dpi() const { return document ? document->Dpi() : dialog_values::kDefaultDpi; }

// Needs document to be set first, and must be called again for another document, since UpdateView
// reuses this thumbnail and its place. The place is computed first because it gives the thumbnail
// its size.
void TFormCanvasSize::Initialize() {
  if (!document) return;
  thumbnailPlace_ = canvas_size::ThumbnailPlace(document->Width(), document->Height());
  if (thumbnail_.Resize(thumbnailPlace_.w, thumbnailPlace_.h)) neet::DrawThumbnail(*document, &thumbnail_);
  UpdateView();
}

void TFormCanvasSize::UpdateView() {
  picker_.Fill(neet::TBpp32{255, 255, 255, 255});
  const int c = picker_.Width() / 3;
  // The outline's corners are inclusive, so a cell of c pixels ends at c - 1. Below two pixels the
  // far edge is held at 1.
  const int e = c < 2 ? 1 : c - 1;
  // Anchors count from 0 to 8, row by row. With a 60 pixel picker c is 20, and anchor 5 is column
  // 2, row 1: its outline runs from (40, 20) to (59, 39).
  const int left = anchor_ % 3 * c, top = anchor_ / 3 * c;
  Outline(picker_, left, top, left + e, top + e, kRed, 128);
  picker_.Display(paintBox_);

  preview_.Fill(neet::TBpp32{128, 128, 128, 255});
  // Without a document there is no size to compare with, so the preview stays plain grey.
  if (!document) {
    preview_.Display(paintBox2_);
    return;
  }
  // The thumbnail goes down before the outline, so the red lines stay visible where the new canvas
  // is smaller than the picture.
  preview_.Blt(thumbnailPlace_.x, thumbnailPlace_.y, &thumbnail_);
  // Uses the unclamped sizes from usm_, so the outline follows what is typed and not the limited
  // values the caller will read.
  const canvas_size::Outline o = canvas_size::CanvasSizeOutline(document->Width(), document->Height(), usm_.widthPixels,
                                                                usm_.heightPixels, anchor_, thumbnailPlace_);
  Outline(preview_, o.left, o.top, o.right, o.bottom, kRed, 255);
  preview_.Display(paintBox2_);
}

// For an 800 x 600 document a height of 300 gives a width of 400. Without a document, or with the
// box unchecked, the sides stay independent.
void TFormCanvasSize::AspectCorrectWidth() {
  if (!document || !checkBoxAspect_->isChecked()) return;
  double width = 0;
  if (dialog_values::AspectSide(usm_.heightPixels, document->Width(), document->Height(), width))
    usm_.SetX(width, Dpi());
}

void TFormCanvasSize::AspectCorrectHeight() {
  if (!document || !checkBoxAspect_->isChecked()) return;
  double height = 0;
  // Document height comes before width here, the reverse of AspectCorrectWidth: on 800 x 600 a
  // width of 400 gives 300.
  if (dialog_values::AspectSide(usm_.widthPixels, document->Height(), document->Width(), height))
    usm_.SetY(height, Dpi());
}

double TFormCanvasSize::WidthPixels() const { return dialog_values::SaturatedSide(usm_.widthPixels); }

double TFormCanvasSize::HeightPixels() const { return dialog_values::SaturatedSide(usm_.heightPixels); }

// The typed side is converted first because the correction of the other side reads its pixel
// value.
void TFormCanvasSize::EditKeyUp(bool width) {
  if (width) {
    usm_.OnWidthKeyUp(Dpi());
    AspectCorrectHeight();
  } else {
    usm_.OnHeightKeyUp(Dpi());
    AspectCorrectWidth();
  }
  // Repaints once both pixel sizes are settled; a repaint caused by a text change may come while
  // one of them is still old.
  UpdateView();
}

void TFormCanvasSize::PaintBoxMouseDown(int x, int y) {
  // The picker's width is passed along so that the click is divided into the same three by three
  // cells UpdateView draws.
  anchor_ = canvas_size::AnchorAt(x, y, picker_.Width());
  UpdateView();
}

bool TFormCanvasSize::eventFilter(QObject* watched, QEvent* event) {
  if (watched == paintBox_ && event->type() == QEvent::MouseButtonPress) {
    const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
    PaintBoxMouseDown(p.x(), p.y());
  }
  // The press is not consumed: the base class still sees it and decides the result.
  return ValueDialog::eventFilter(watched, event);
}

void TFormCanvasSize::OnShow() { editWidth_->setFocus(); }

void TFormCanvasSize::OnCloseQuery(bool& canClose) {
  // Checks the raw sizes on OK, as the clamped getters would turn a side that is too small into 1.
  // A refusal leaves the dialog open with the typed values.
  if (ModalResult() == platform::kModalOk && RefuseCanvasSides(this, usm_.widthPixels, usm_.heightPixels))
    canClose = false;
}

void TFormCanvasSize::OnActivate() {
  UpdateView();
  FocusAll(editWidth_);
}
