// The main window's print command and the printing of one document on the
// program's printer.
#include "engine/base/dialog.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_engine.h"
#include "engine/image/image32.h"
#include "engine/panels/qt/print_out_info.h"

#include "app/shell/print_document.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "app/registry/document_window.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/main_printer.h"
#include "app/shell/print_job.h"
#include "app/windows/form_print_out.h"
#include "platform/qt/modal_dialog.h"

namespace {

// One document's pieces on the printer. Given the painter of a series, the
// document is a new page of the series' job, which the series ends.
class PrinterSink : public print_job::Sink {
 public:
  PrinterSink(QPrinter& printer, const neet::CPrintOutInfo& info, QPainter* series = nullptr)
      : printer_(printer), painter_(series ? *series : own_), series_(series != nullptr) {
    // In full-page mode the painter's origin is the paper's corner, else the
    // printable area's, which the job's positions are measured from.
    if (printer.fullPage()) origin_ = QPoint(info.offsetX, info.offsetY);
  }
  bool Begin() override {
    if (series_ && painter_.isActive()) return printer_.newPage();
    if (!painter_.begin(&printer_)) return false;
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    return true;
  }
  void Draw(int x, int y, const neet::CImage32& image) override {
    // The rows are Format_ARGB32 bytes; alpha is not printed.
    const QImage picture(reinterpret_cast<const uchar*>(image.PixelAddressNC(0, 0)), image.Width(), image.Height(),
                         qsizetype(image.Width()) * 4, QImage::Format_RGB32);
    painter_.drawImage(origin_ + QPoint(x, y), picture);
  }
  bool End() override { return series_ || painter_.end(); }
  void Abort() override {
    printer_.abort();
    if (painter_.isActive()) painter_.end();
  }

 private:
  QPrinter& printer_;
  QPainter own_;
  QPainter& painter_;
  bool series_;
  QPoint origin_;
};

void CannotPrint() { neet::ShowDialog(nullptr, PrintOutStr(0), neet::DT_EXCLAMATION, neet::DB_OK); }

// The job with its printer messages; an abandoned job is left for the
// caller to report, as only it knows how to name what went unprinted.
print_job::Result PrintJob(QPrinter& printer, neet::CMangaEngine& document, const neet::CPrintOutInfo& info,
                           int placement, QPainter* series = nullptr) {
  print_job::Page page;
  page.dpiX = info.dpiX;
  page.dpiY = info.dpiY;
  page.printWidth = info.printWidth;
  page.printHeight = info.printHeight;
  PrinterSink sink(printer, info, series);
  print_job::Result result;
  {
    neet::LongOperationScope progress(false);
    result = print_job::Print(sink, document, page, placement, neet::MangaCallback());
  }
  if (result == print_job::Result::kNotStarted || result == print_job::Result::kEndFailed) CannotPrint();
  return result;
}

// Japanese, English, Simplified Chinese: the printer was there, but the
// picture could not be made (no memory, or another edit held the document).
constexpr neet::TMessageRow kPrintTexts[] = {
    {0,
     {L"画像を用意できなかったため、印刷を中止しました", L"Printing was abandoned: the picture could not be prepared.",
      L"无法准备图像，已取消打印"}},
};

}  // namespace

bool PrinterMissing(const QPrinter& printer) {
  return !printer.isValid() ||
         (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty());
}

bool PrintDocument_Print(QPrinter& printer, neet::CMangaEngine& document, const neet::CPrintOutInfo& info,
                         int placement) {
  return PrintJob(printer, document, info, placement) == print_job::Result::kPrinted;
}

PrintSeries::PrintSeries(QPrinter& printer)
    : printer_(printer), painter_(printer.outputFormat() == QPrinter::PdfFormat ? new QPainter : nullptr) {}

PrintSeries::~PrintSeries() { Finish(); }

bool PrintSeries::Print(neet::CMangaEngine& document, const neet::CPrintOutInfo& info, int placement) {
  return Job(document, info, placement) == print_job::Result::kPrinted;
}

print_job::Result PrintSeries::Job(neet::CMangaEngine& document, const neet::CPrintOutInfo& info, int placement) {
  return PrintJob(printer_, document, info, placement, painter_.get());
}

bool PrintSeries::Finish() {
  if (!painter_ || !painter_->isActive()) return true;
  if (painter_->end()) return true;
  CannotPrint();
  return false;
}

void TMainForm::PrintDocument() {
  DocumentWindow* child = AC();
  if (!child || !child->Engine() || !FormPrintOut) return;
  QPrinter& printer = MainPrinter();
  if (PrinterMissing(printer)) {
    CannotPrint();
    return;
  }
  TFormPrintOut& form = *FormPrintOut;
  form.SetPrinter(&printer);
  if (!form.Initialize(child->Engine())) return;
  form.ResetCopies(true);
  if (form.ShowModal() != platform::kModalOk) return;
  printer.setCopyCount(form.Copies());
  // A printer that makes no copies of its own (one writing a PDF file)
  // would silently give one copy of the many asked for: it is sent each
  // copy, as pages of one file.
  const int copies = printer.supportsMultipleCopies() ? 1 : form.Copies();
  PrintSeries series(printer);
  print_job::Result result = print_job::Result::kPrinted;
  for (int copy = 0; copy < copies && result == print_job::Result::kPrinted; ++copy)
    result = series.Job(*child->Engine(), form.Info(), form.Position());
  series.Finish();
  if (result == print_job::Result::kAborted)
    neet::ShowDialog(nullptr, neet::MessageText(kPrintTexts, 0, neet::SLocale()), neet::DT_EXCLAMATION, neet::DB_OK);
}
