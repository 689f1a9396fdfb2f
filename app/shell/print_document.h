#pragma once
// Printing a document on a Qt printer at the printer's resolution, at the
// printable area's upper left or centred (the placement of the print
// options dialog). The picture goes out losslessly: screen tones and line
// art must not be smeared by a lossy encoding on the way.
class QPrinter;
namespace neet {
class CMangaEngine;
class CPrintOutInfo;
}  // namespace neet

// One print job under the progress display. False, after the "cannot get
// printer" message, when the job cannot begin or end; false without a
// message when the document could not be flattened (the job is abandoned).
bool PrintDocument_Print(QPrinter& printer, neet::CMangaEngine& document, const neet::CPrintOutInfo& info,
                         int placement);
// A printer that would print nowhere: invalid, or writing a PDF without a
// file name.
bool PrinterMissing(const QPrinter& printer);
