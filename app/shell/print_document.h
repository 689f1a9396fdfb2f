#pragma once
// Printing a document on a Qt printer at the printer's resolution, at the
// printable area's upper left or centred (the placement of the print
// options dialog). The picture goes out losslessly: screen tones and line
// art must not be smeared by a lossy encoding on the way.
#include <memory>

class PdfFile;
class QPrinter;
namespace neet {
class CMangaEngine;
class CPrintOutInfo;
}  // namespace neet
namespace print_job {
enum class Result;
}

// One print job under the progress display. False, after the "cannot get
// printer" message, when the job cannot begin or end; false without a
// message when the document could not be flattened (the job is abandoned).
bool PrintDocument_Print(QPrinter& printer, neet::CMangaEngine& document, const neet::CPrintOutInfo& info,
                         int placement);
// A printer that would print nowhere: invalid, or writing a PDF without a
// file name.
bool PrinterMissing(const QPrinter& printer);

// Documents printed one after another as the pages of a book, or the
// copies of one document on a printer that makes no copies. A real
// printer takes each as a job of its own; a printer writing a file would
// rewrite the file at each job and keep only the last page, so there each
// document after the first is a new page of the one job the first began,
// ended by Finish; a series left unfinished leaves the earlier file.
class PrintSeries {
 public:
  explicit PrintSeries(QPrinter& printer);
  ~PrintSeries();
  PrintSeries(const PrintSeries&) = delete;
  PrintSeries& operator=(const PrintSeries&) = delete;
  // As PrintDocument_Print.
  bool Print(neet::CMangaEngine& document, const neet::CPrintOutInfo& info, int placement);
  // The same with the job's outcome.
  print_job::Result Job(neet::CMangaEngine& document, const neet::CPrintOutInfo& info, int placement);
  // Ends the file's job; false, after the "cannot get printer" message,
  // when the file could not be finished.
  bool Finish();

 private:
  QPrinter& printer_;
  std::unique_ptr<PdfFile> file_;  // a file's one job; null for a printer
};
