/*
 * Lets the user pick the paper colour with the mouse and writes it straight into the active
 * document. Mouse positions arrive in dialog coordinates, are shifted into the palette's own, and
 * the palette holds the colour being picked. A release makes that colour opaque, stores it in the
 * document and redraws. The sample is built from the palette, while the R, G and B labels read the
 * document, so the order of writing and redrawing matters. InitColor must run before the dialog is
 * shown, because RevertColor restores what it stored.
 */
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"

#include "app/windows/form_bg_color.h"

#include <QLabel>
#include <QPushButton>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/os/window_services.h"
#include "platform/qt/image_display_widget.h"

namespace {

// Both rectangles are in dialog coordinates. They place the widgets and also serve the mouse code,
// so moving one here moves its hit area with it.
const QRect kRectSample(12, 30, 32, 32);
const QRect kRectGrad(72, 8, 145, 128);
const neet::TBpp32 kFrameRed = neet::Bpp32(0xffff0000u);

// A one-pixel frame along the edge of the rectangle (x, y, w, h).
void Frame(neet::CImage32& image, int x, int y, int w, int h) {
  // An empty rectangle draws nothing. With h = 0 the bottom row would otherwise land at y - 1,
  // above the rectangle.
  if (w <= 0 || h <= 0) return;
  image.Fill(x, y, w, 1, kFrameRed);
  image.Fill(x, y + h - 1, w, 1, kFrameRed);
  image.Fill(x, y, 1, h, kFrameRed);
  image.Fill(x + w - 1, y, 1, h, kFrameRed);
}

}  // namespace

TFormBgColor::TFormBgColor(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("TFormBgColor"));
  setWindowTitle(QStringLiteral("背景色の指定"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  setMouseTracking(true);

  labelColor_ = new QLabel(QStringLiteral("色"), this);
  labelColor_->setObjectName(QStringLiteral("LabelColor"));
  labelColor_->move(12, 10);
  labelColor_->adjustSize();
  paintBox_ = new platform::ImageDisplayWidget(this);
  paintBox_->setGeometry(kRectSample);
  paintBoxGrad_ = new platform::ImageDisplayWidget(this);
  paintBoxGrad_->setObjectName(QStringLiteral("PaintBoxGrad"));
  paintBoxGrad_->setGeometry(kRectGrad);
  // The dialog takes the mouse over both paint areas itself.
  paintBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
  paintBoxGrad_->setAttribute(Qt::WA_TransparentForMouseEvents);
  labelR_ = new QLabel(this);
  labelR_->move(14, 70);
  labelG_ = new QLabel(this);
  labelG_->move(14, 86);
  labelB_ = new QLabel(this);
  labelB_->move(14, 102);

  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setGeometry(62, 142, 75, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(142, 142, 75, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);

  // The handlers drop the button they are given, and the FormMouse methods pass btnLeft on, so
  // another button picks just as the left one does.
  mouse_.SetHandlers({
      .down = [this](int x, int y, neet::TButtonType) { FormMouseDown(x, y); },
      .up = [this](int x, int y, neet::TButtonType) { FormMouseUp(x, y); },
      .move = [this](int x, int y) { FormMouseMove(x, y); },
      .doubleClick = nullptr,
      .wheel = nullptr,
  });
  // A drag whose release went to another window would go on picking
  // wherever the pointer passed over the dialog afterwards.
  mouse_.SetEndLostReleases(true);

  // The palette needs its type, setup and size before UpdateColor asks it for a colour.
  // UpdateColor in turn comes before UpdateView, which displays the sample it has filled.
  palette_.SetType(0);
  palette_.Initialize();
  palette_.OnResize(kRectGrad.width(), kRectGrad.height());
  UpdateColor();
  UpdateView();
}

QRect TFormBgColor::PaintBoxGradRect() const { return kRectGrad; }

// Draws the sample in memory but displays nothing; the UpdateView in OnShow brings it to the
// screen.
void TFormBgColor::InitColor(neet::TBpp32 colour) {
  previous_ = colour;
  palette_.OnSpoit(colour);
  UpdateColor();
}

// Goes round the palette and keeps the alpha InitColor was given, whereas a picked colour is
// forced to 255.
void TFormBgColor::RevertColor() { WriteDocumentColor(previous_); }

// Looks up the active document at the moment of the call and does nothing if there is none or it
// has no engine. The colour is set before the view is marked dirty and redrawn, so the redraw
// finds the new value.
void TFormBgColor::WriteDocumentColor(neet::TBpp32 colour) {
  DocumentWindow* document = ActDocument();
  if (document == nullptr || document->Engine() == nullptr) return;
  document->Engine()->SetBGColor(colour);
  // The cached composite and scroll cache hold the old paper colour.
  if (neet::CMangaView* view = document->View()) view->AddDirty();
  document->UpdateView();
}

// The two frames make a border two pixels thick: on the 32 x 32 sample they cover rows and columns
// 0, 1, 30 and 31 and leave 28 x 28 pixels of colour.
void TFormBgColor::UpdateColor() {
  neet::TBpp32 c = palette_.GetColor();
  c.a = 255;
  sample_.Fill(c);
  Frame(sample_, 0, 0, sample_.Width(), sample_.Height());
  Frame(sample_, 1, 1, sample_.Width() - 2, sample_.Height() - 2);
}

void TFormBgColor::UpdateView() {
  DocumentWindow* document = ActDocument();
  if (document == nullptr || document->Engine() == nullptr) return;
  sample_.Display(paintBox_);
  // Taken from the document, not the palette, so during a drag the numbers stay at the stored
  // colour until the release writes a new one.
  const neet::TBpp32 c = document->Engine()->BGColor();
  labelR_->setText(QStringLiteral("R : %1").arg(c.r));
  labelG_->setText(QStringLiteral("G : %1").arg(c.g));
  labelB_->setText(QStringLiteral("B : %1").arg(c.b));
  for (QLabel* label : {labelR_, labelG_, labelB_}) label->adjustSize();
  // Without a main form there is no system colour to ask for, so a fixed window colour is passed
  // instead.
  palette_.UpdateView(MainForm ? MainForm->System().BGColor()
                               : neet::Bpp32(platform::WindowServices::kHeadlessWindowColor));
  palette_.View().Display(paintBoxGrad_);
}

bool TFormBgColor::event(QEvent* event) {
  // An event the mouse helper accepts stops here; the rest go on to the base dialog, which still
  // needs them for its own work.
  if (mouse_.Handle(event)) return true;
  return platform::ModalDialog::event(event);
}

// Dialog point (82, 18) becomes palette point (10, 10). Points outside the palette are passed on
// too, with negative or too large coordinates, so a drag can leave the area.
void TFormBgColor::FormMouseDown(int x, int y) {
  palette_.OnMouseDown(x - kRectGrad.x(), y - kRectGrad.y(), neet::btnLeft);
  UpdateView();
}

void TFormBgColor::FormMouseMove(int x, int y) {
  setCursor(kRectSample.contains(x, y) ? Qt::PointingHandCursor : Qt::ArrowCursor);
  palette_.OnMouseMove(x - kRectGrad.x(), y - kRectGrad.y(), neet::btnLeft);
  UpdateView();
}

// The palette must see the release before its colour is read, so that the final position counts.
void TFormBgColor::FormMouseUp(int x, int y) {
  palette_.OnMouseUp(x - kRectGrad.x(), y - kRectGrad.y(), neet::btnLeft);
  neet::TBpp32 c = palette_.GetColor();
  c.a = 255;
  UpdateColor();
  UpdateView();
  WriteDocumentColor(c);
  // Needed a second time: the labels read the document, which has held the new colour only since
  // the line above.
  UpdateView();
}
