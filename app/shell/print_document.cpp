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

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <memory>
#include <utility>

#include "app/registry/document_window.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/main_printer.h"
#include "app/shell/print_job.h"
#include "app/windows/form_print_out.h"
#include "platform/qt/modal_dialog.h"

// A PDF file written beside its place and put there only once whole: a job
// given up or a write that fails (a full disk) leaves the earlier file as
// it was, and is reported rather than leaving a cut-off file behind. Each
// file has a writer of its own with the printer's page and resolution: the
// printer's own writer stays broken after a failed write, and would write
// every later file empty without a word.
class PdfFile {
 public:
  explicit PdfFile(const QPrinter& printer) : printer_(printer) {}
  ~PdfFile() { Abandon(); }
  // Begins the file, or a new page of it once begun.
  bool Page() {
    if (painter_.isActive()) return writer_->newPage();
    const QString path = printer_.outputFileName();
    // A device or pipe is written to as it is: a file put in its place
    // would replace it.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
      file_ = std::make_unique<QFile>(path);
    } else {
      auto save = std::make_unique<QSaveFile>(path);
      // A folder that takes no new files still lets its file be rewritten,
      // as printing to it always could.
      save->setDirectWriteFallback(true);
      file_ = std::move(save);
    }
    if (!file_->open(QIODevice::WriteOnly)) {
      file_.reset();
      return false;
    }
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    writer_->setPdfVersion(printer_.pdfVersion());
    writer_->setTitle(printer_.docName());
    writer_->setCreator(printer_.creator());
    writer_->setResolution(printer_.resolution());
    writer_->setPageLayout(printer_.pageLayout());
    if (!painter_.begin(writer_.get())) {
      Abandon();
      return false;
    }
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    return true;
  }
  QPainter& Painter() { return painter_; }
  // Ends the file and puts it in its place; false when it could not be
  // written whole. True when nothing was begun.
  bool Finish() {
    if (!file_) return true;
    bool ok = !painter_.isActive() || painter_.end();
    writer_.reset();
    if (auto* save = dynamic_cast<QSaveFile*>(file_.get())) {
      ok = ok && save->commit();
    } else {
      ok = file_->flush() && file_->error() == QFileDevice::NoError && ok;
      file_->close();
    }
    file_.reset();
    return ok;
  }
  // Drops what was written; the earlier file stays.
  void Abandon() {
    if (painter_.isActive()) painter_.end();
    writer_.reset();
    if (auto* save = dynamic_cast<QSaveFile*>(file_.get())) save->cancelWriting();
    file_.reset();
  }

 private:
  const QPrinter& printer_;
  std::unique_ptr<QFileDevice> file_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
};

namespace {

// One document's pieces on the printer. Given the file of a series, the
// document is a new page of the file, which the series ends.
class PrinterSink : public print_job::Sink {
 public:
  PrinterSink(QPrinter& printer, const neet::CPrintOutInfo& info, PdfFile* file = nullptr)
      : printer_(printer), file_(file), grey_(printer.colorMode() == QPrinter::GrayScale) {
    // In full-page mode the painter's origin is the paper's corner, else the
    // printable area's, which the job's positions are measured from.
    if (printer.fullPage()) origin_ = QPoint(info.offsetX, info.offsetY);
  }
  bool Begin() override {
    if (file_) return file_->Page();
    if (!own_.begin(&printer_)) return false;
    own_.setRenderHint(QPainter::LosslessImageRendering);
    return true;
  }
  void Draw(int x, int y, const neet::CImage32& image) override {
    // The rows are Format_ARGB32 bytes; alpha is not printed.
    const QImage picture(reinterpret_cast<const uchar*>(image.PixelAddressNC(0, 0)), image.Width(), image.Height(),
                         qsizetype(image.Width()) * 4, QImage::Format_RGB32);
    QPainter& painter = file_ ? file_->Painter() : own_;
    // Grey printing asked for in the printer's settings, which a file
    // written apart from the printer would not know of.
    if (grey_ && file_)
      painter.drawImage(origin_ + QPoint(x, y), picture.convertToFormat(QImage::Format_Grayscale8));
    else
      painter.drawImage(origin_ + QPoint(x, y), picture);
  }
  bool End() override { return file_ || own_.end(); }
  void Abort() override {
    if (file_) {
      file_->Abandon();
      return;
    }
    printer_.abort();
    if (own_.isActive()) own_.end();
  }

 private:
  QPrinter& printer_;
  PdfFile* file_;
  bool grey_;
  QPainter own_;
  QPoint origin_;
};

void CannotPrint() { neet::ShowDialog(nullptr, PrintOutStr(0), neet::DT_EXCLAMATION, neet::DB_OK); }

// The job with its printer messages; an abandoned job is left for the
// caller to report, as only it knows how to name what went unprinted.
print_job::Result PrintJob(QPrinter& printer, neet::CMangaEngine& document, const neet::CPrintOutInfo& info,
                           int placement, PdfFile* series = nullptr) {
  print_job::Page page;
  page.dpiX = info.dpiX;
  page.dpiY = info.dpiY;
  page.printWidth = info.printWidth;
  page.printHeight = info.printHeight;
  page.offsetX = info.offsetX;
  page.offsetY = info.offsetY;
  page.pageWidth = info.pageWidth;
  page.pageHeight = info.pageHeight;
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
  PrintSeries series(printer);
  return series.Print(document, info, placement) && series.Finish();
}

PrintSeries::PrintSeries(QPrinter& printer)
    : printer_(printer), file_(printer.outputFormat() == QPrinter::PdfFormat ? new PdfFile(printer) : nullptr) {}

PrintSeries::~PrintSeries() = default;

bool PrintSeries::Print(neet::CMangaEngine& document, const neet::CPrintOutInfo& info, int placement) {
  return Job(document, info, placement) == print_job::Result::kPrinted;
}

print_job::Result PrintSeries::Job(neet::CMangaEngine& document, const neet::CPrintOutInfo& info, int placement) {
  return PrintJob(printer_, document, info, placement, file_.get());
}

bool PrintSeries::Finish() {
  if (!file_ || file_->Finish()) return true;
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
  // A print that failed part way, already reported, leaves the earlier file.
  if (result == print_job::Result::kPrinted) series.Finish();
  if (result == print_job::Result::kAborted)
    neet::ShowDialog(nullptr, neet::MessageText(kPrintTexts, 0, neet::SLocale()), neet::DT_EXCLAMATION, neet::DB_OK);
}
