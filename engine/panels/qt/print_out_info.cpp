/*
 * Derives page, offset and printable sizes from a printer's layout and paints an image scaled to
 * the printable size. GetInfo reads the printer and hands its numbers to SetCaps, which does the
 * arithmetic. PrintMax calls GetInfo itself, so a print replaces the metrics the object held.
 */
#include "engine/panels/qt/print_out_info.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "engine/edit/edit_scopes.h"
#include "engine/image/image_view.h"
#include "engine/image/rect.h"

namespace neet {

bool CPrintOutInfo::SetCaps(int dpiXIn, int dpiYIn, int pageW, int pageH, int offX, int offY) {
  *this = CPrintOutInfo();
  // The fields are already reset here, so a refused resolution leaves zeros and the divisions
  // below have a positive divisor.
  if (dpiXIn <= 0 || dpiYIn <= 0) return false;
  dpiX = dpiXIn;
  dpiY = dpiYIn;
  pageWidth = pageW;
  pageHeight = pageH;
  offsetX = offX;
  offsetY = offY;
  pageWidthInch = double(pageW) / dpiX;
  pageHeightInch = double(pageH) / dpiY;
  pageWidthCm = pageWidthInch * 2.54;
  pageHeightCm = pageHeightInch * 2.54;
  offsetXInch = double(offX) / dpiX;
  offsetYInch = double(offY) / dpiY;
  offsetXCm = offsetXInch * 2.54;
  offsetYCm = offsetYInch * 2.54;
  // The left and top offsets count for both sides: a page of 2480 pixels with an offset of 60
  // leaves 2360.
  printWidth = pageW - 2 * offX;
  printHeight = pageH - 2 * offY;
  printWidthInch = pageWidthInch - 2 * offsetXInch;
  printHeightInch = pageHeightInch - 2 * offsetYInch;
  printWidthCm = pageWidthCm - 2 * offsetXCm;
  printHeightCm = pageHeightCm - 2 * offsetYCm;
  return true;
}

bool CPrintOutInfo::GetInfo(QPrinter* printer) {
  if (!printer || !printer->isValid()) {
    *this = CPrintOutInfo();
    return false;
  }
  const int dpi = printer->resolution();
  const QPageLayout layout = printer->pageLayout();
  const QRect page = layout.fullRectPixels(dpi);
  const QRect paint = layout.paintRectPixels(dpi);
  return SetCaps(dpi, dpi, page.width(), page.height(), paint.x(), paint.y());
}

bool CPrintOutInfo::PrintMax(QPrinter* printer, const CImageViewWin32* image) {
  CWaitCursorScope wait;
  // GetInfo comes last, so a null or empty image leaves the metrics untouched.
  if (!image || image->Width() < 1 || image->Height() < 1 || !GetInfo(printer)) return false;
  if (printWidth < 1 || printHeight < 1) return false;
  NRECT fit;
  FitRect(printWidth, printHeight, image->Width(), image->Height(), fit);
  // The image's rows are Format_ARGB32 bytes (image_view.h); alpha is not
  // printed.
  const QImage picture(reinterpret_cast<const uchar*>(image->PixelAddressNC(0, 0)), image->Width(), image->Height(),
                       qsizetype(image->Width()) * 4, QImage::Format_RGB32);
  QPainter painter;
  if (!painter.begin(printer)) return false;
  // Without full-page mode the painter's origin already is the printable
  // area's corner.
  const QPoint origin = printer->fullPage() ? QPoint(offsetX, offsetY) : QPoint(0, 0);
  // The picture wraps the image's own pixels without a copy, so the image must stay alive until
  // painting ends.
  painter.drawImage(QRect(origin, QSize(fit.w, fit.h)), picture);
  return painter.end();
}

}  // namespace neet
