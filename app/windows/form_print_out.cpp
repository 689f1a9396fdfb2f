/*
 * Collects a printer's page metrics, turns them into a preview layout for one document and shows
 * both next to the print choices. Initialize must succeed before the preview means anything: it
 * checks the metrics, renders the document once into parts_ and fills the labels. UpdateView then
 * only composes those parts onto surface_ for the chosen position, so changing the position never
 * renders the document again. The document itself is not kept; a change to it shows only after
 * another Initialize.
 */
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/units.h"
#include "engine/document/manga_engine.h"
#include "engine/edit/edit_scopes.h"

#include "app/windows/form_print_out.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QStatusBar>

#include "platform/qt/change_events.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"

namespace {

constexpr int kCopiesMax = 1000;
constexpr int kCaptionX = 212;
constexpr int kSubCaptionX = 228;
constexpr int kValueX = 310;

// "21.0 cm (4960 px)".
QString CmAndPixels(double cm, int pixels) {
  // Only the centimetres are rounded: 20.96 cm and 4951 pixels read "21.0 cm (4951 px)".
  return QStringLiteral("%1 cm (%2 px)").arg(cm, 0, 'f', 1).arg(pixels);
}

}  // namespace

TFormPrintOut::TFormPrintOut(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormPrintOut"));
  setWindowTitle(QStringLiteral("印刷オプション"));
  PaintBox = new platform::ImageDisplayWidget(this);
  PaintBox->setObjectName(QStringLiteral("PaintBox"));
  PaintBox->setGeometry(0, 0, print_preview::kSurfaceWidth, print_preview::kSurfaceHeight);

  LabelName = Caption(this, "LabelName", QStringLiteral("プリンタ名"), kCaptionX, 10);
  LabelPrinterName = Caption(this, "LabelPrinterName", QString(), kValueX, 10);
  LabelReso = Caption(this, "LabelReso", QStringLiteral("用紙解像度"), kCaptionX, 34);
  LabelDpi = Caption(this, "LabelDpi", QString(), kValueX, 34);
  LabelSize = Caption(this, "LabelSize", QStringLiteral("用紙サイズ"), kCaptionX, 58);
  LabelPaperWidth = Caption(this, "LabelPaperWidth", QStringLiteral("幅"), kSubCaptionX, 78);
  LabelPaperX = Caption(this, "LabelPaperX", QString(), kValueX, 78);
  LabelPaperHeight = Caption(this, "LabelPaperHeight", QStringLiteral("高さ"), kSubCaptionX, 98);
  LabelPaperY = Caption(this, "LabelPaperY", QString(), kValueX, 98);
  LabelMargin = Caption(this, "LabelMargin", QStringLiteral("マージン"), kCaptionX, 122);
  LabelMarginWidth = Caption(this, "LabelMarginWidth", QStringLiteral("幅"), kSubCaptionX, 142);
  LabelMarginX = Caption(this, "LabelMarginX", QString(), kValueX, 142);
  LabelMarginHeight = Caption(this, "LabelMarginHeight", QStringLiteral("高さ"), kSubCaptionX, 162);
  LabelMarginY = Caption(this, "LabelMarginY", QString(), kValueX, 162);
  // These labels are still empty, so their own size would leave no room for the text Initialize
  // sets later. Each gets the rest of the row, 463 - 310 - 8 = 145 pixels.
  for (QLabel* value : {LabelPrinterName, LabelDpi, LabelPaperX, LabelPaperY, LabelMarginX, LabelMarginY})
    value->resize(kClientWidth - kValueX - 8, value->sizeHint().height());

  LabelNum = Caption(this, "LabelNum", QStringLiteral("印刷部数"), kCaptionX, 190);
  EditNum = NumberEdit(kValueX, 187, 50, 21);
  EditNum->setObjectName(QStringLiteral("EditNum"));
  UpDownNum = new platform::UpDown(this);
  UpDownNum->setObjectName(QStringLiteral("UpDownNum"));
  UpDownNum->setGeometry(kValueX + 51, 187, 16, 21);
  UpDownNum->SetBuddy(EditNum);
  UpDownNum->SetMin(1);
  UpDownNum->SetMax(kCopiesMax);
  UpDownNum->SetPosition(1);
  // 1500 typed asks for as many as can be had, not the 150 on the way; 0
  // for as few.
  UpDownNum->SetLimitsTyped(true);

  LabelPos = Caption(this, "LabelPos", QStringLiteral("印刷位置"), kCaptionX, 218);
  ComboBoxPos = new QComboBox(this);
  ComboBoxPos->setObjectName(QStringLiteral("ComboBoxPos"));
  ComboBoxPos->setGeometry(kValueX, 214, 120, 22);
  // The order of the two items matters: Position() compares the current index with
  // print_preview::kCenter.
  ComboBoxPos->addItem(neet::ToQString(PrintOutStr(1)));
  ComboBoxPos->addItem(neet::ToQString(PrintOutStr(2)));
  ComboBoxPos->setCurrentIndex(0);
  // Captions end 4 pixels before the value column, whatever their text: 94 pixels wide for those
  // at 212, 78 for the indented ones at 228.
  for (QLabel* caption : {LabelName, LabelReso, LabelSize, LabelPaperWidth, LabelPaperHeight, LabelMargin,
                          LabelMarginWidth, LabelMarginHeight, LabelNum, LabelPos})
    caption->resize(kValueX - caption->x() - 4, caption->sizeHint().height());

  PlaceButtons(kClientWidth - 166, 244);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  const int statusHeight = StatusBar->sizeHint().height();
  // The status bar's height depends on the style, and it must not cover the buttons, which end at
  // 269. With a height of 20 the window becomes 244 + 25 + 4 + 20 = 293 pixels high; up to a
  // height of 6 it stays at 279.
  setFixedSize(kClientWidth, std::max(kClientHeight, 244 + 25 + 4 + statusHeight));
  StatusBar->setGeometry(0, height() - statusHeight, kClientWidth, statusHeight);

  connect(ComboBoxPos, &QComboBox::currentIndexChanged, this, [this] { UpdateView(); });
  // Runs before any Initialize, so Compose must accept default metrics and layout and parts that
  // were never rendered.
  UpdateView();
}

bool TFormPrintOut::Initialize(neet::CMangaEngine* document) {
  // Read into a local, so a printer that fails here leaves the metrics of the last successful call
  // in place.
  neet::CPrintOutInfo info;
  if (!printer_ || !info.GetInfo(printer_)) {
    neet::ShowDialog(nullptr, PrintOutStr(0), neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  // Without a printer the output is a file; its name is what the user
  // needs to see.
  const QString name =
      printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : printer_->printerName();
  // A null document is not checked before this point; the other overload rejects it with the same
  // message.
  return Initialize(document, info, name);
}

bool TFormPrintOut::Initialize(neet::CMangaEngine* document, const neet::CPrintOutInfo& info,
                               const QString& printerName) {
  print_preview::Metrics metrics;
  metrics.dpiX = info.dpiX;
  metrics.dpiY = info.dpiY;
  metrics.pageWidth = info.pageWidth;
  metrics.pageHeight = info.pageHeight;
  metrics.offsetX = info.offsetX;
  metrics.offsetY = info.offsetY;
  print_preview::Layout layout;
  // A page or resolution of 0 (printer or document) has no sound preview or
  // print size: treated as no printer.
  if (!document ||
      !print_preview::ComputeLayout(metrics, document->Width(), document->Height(), document->Dpi(), layout)) {
    neet::ShowDialog(nullptr, PrintOutStr(0), neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  // Members change only after both checks have passed. A failed call therefore keeps the earlier
  // metrics, preview and labels together, and Info() never describes a page that was refused. The
  // layout has to be stored before Render, which reads it.
  info_ = info;
  metrics_ = metrics;
  layout_ = layout;
  {
    // The inner block limits the wait cursor to the rendering.
    neet::CWaitCursorScope wait;
    parts_.Render(*document, layout_, metrics_);
  }
  LabelPrinterName->setText(printerName);
  LabelPaperX->setText(CmAndPixels(info.pageWidthCm, info.pageWidth));
  LabelPaperY->setText(CmAndPixels(info.pageHeightCm, info.pageHeight));
  // The margins come in pixels only, so each is converted with the resolution of its own axis, as
  // the two may differ. At 600 dpi, 142 pixels are 142 / 600 * 2.54, shown as "0.6 cm (142 px)".
  LabelMarginX->setText(CmAndPixels(neet::Pixel2Cm(info.offsetX, info.dpiX), info.offsetX));
  LabelMarginY->setText(CmAndPixels(neet::Pixel2Cm(info.offsetY, info.dpiY), info.offsetY));
  LabelDpi->setText(QStringLiteral("%1 dpi").arg(info.dpiX));
  UpdateView();
  return true;
}

void TFormPrintOut::UpdateView() {
  print_preview::Compose(&surface_, layout_, metrics_, parts_, Position());
  surface_.Display(PaintBox);
}

void TFormPrintOut::ResetCopies(bool editable) {
  UpDownNum->SetPosition(1);
  UpDownNum->setEnabled(editable);
  EditNum->setEnabled(editable);
}

int TFormPrintOut::Copies() { return UpDownNum->TakeTyped(); }

int TFormPrintOut::Position() const {
  // Any index other than the centre's, even the -1 of a combo box without a selection, counts as
  // upper left, so callers get one of two values.
  return ComboBoxPos->currentIndex() == print_preview::kCenter ? print_preview::kCenter : print_preview::kUpperLeft;
}

void TFormPrintOut::showEvent(QShowEvent* event) {
  // The base class handles the event first; the preview is then composed again from what the last
  // Initialize kept.
  ValueDialog::showEvent(event);
  UpdateView();
}
