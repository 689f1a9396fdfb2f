#pragma once
// CPrintOutInfo: a printer's page metrics for the print dialog, and printing
// one image as large as the printable area takes it.
//
// Device pixels: the page is the printer's full page rectangle, the offset
// the top-left corner of its printable (paint) rectangle within the page;
// the printable area is the page less the offset on every side. Inches are
// device pixels / dpi, centimetres inches × 2.54.
class QPrinter;

namespace neet {

class CImageViewWin32;

class CPrintOutInfo {
 public:
  // The metrics of a valid printer with a positive resolution; false, with
  // every field 0, otherwise.
  bool GetInfo(QPrinter* printer);
  // The same arithmetic from the device's numbers.
  bool SetCaps(int dpiX, int dpiY, int pageW, int pageH, int offX, int offY);
  // Prints the image with its aspect kept, as large as the printable area
  // takes it, at the printable area's top-left, under the wait cursor
  // (restored on every path). False when the printer's metrics are
  // unusable, the image is empty or printing cannot begin.
  bool PrintMax(QPrinter* printer, const CImageViewWin32* image);

  int dpiX = 0, dpiY = 0;
  int pageWidth = 0, pageHeight = 0;
  double pageWidthInch = 0, pageHeightInch = 0;
  double pageWidthCm = 0, pageHeightCm = 0;
  int offsetX = 0, offsetY = 0;
  double offsetXInch = 0, offsetYInch = 0;
  double offsetXCm = 0, offsetYCm = 0;
  int printWidth = 0, printHeight = 0;
  double printWidthInch = 0, printHeightInch = 0;
  double printWidthCm = 0, printHeightCm = 0;
};

}  // namespace neet
