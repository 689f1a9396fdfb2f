#pragma once
// TFormPrintOut: shown before printing. It reads the printer's page, shows
// its name, resolution, paper size and margins, takes the number of copies
// and whether the picture goes to the printable area's upper left or the
// paper's centre, and previews the document on the paper at its printed
// size. After OK the printing reads the metrics it keeps (Info()), the
// copies and the position.
//
// The printer is the program's one printer object, handed over at start-up.
#include "engine/image/image_view.h"
#include "engine/panels/qt/print_out_info.h"

#include "app/windows/print_preview.h"
#include "app/windows/value_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QStatusBar;
namespace neet {
class CMangaEngine;
}
namespace platform {
class ImageDisplayWidget;
class UpDown;
}  // namespace platform

class TFormPrintOut : public ValueDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 463;
  static constexpr int kClientHeight = 279;

  explicit TFormPrintOut(QWidget* parent = nullptr);

  // The printer Initialize reads (not owned; may be null: no printer).
  void SetPrinter(QPrinter* printer) { printer_ = printer; }
  QPrinter* Printer() const { return printer_; }

  // Reads the printer, renders the preview for the document and fills the
  // labels. False, after the "cannot get printer" message, without a
  // usable printer or document resolution.
  bool Initialize(neet::CMangaEngine* document);
  // The same from metrics already read (the printer's name given).
  bool Initialize(neet::CMangaEngine* document, const neet::CPrintOutInfo& info, const QString& printerName);
  // Draws the preview for the chosen position.
  void UpdateView();
  // Copies back to 1; the count can be changed only when editable.
  void ResetCopies(bool editable);

  const neet::CPrintOutInfo& Info() const { return info_; }
  int Copies();
  int Position() const;
  const neet::CImageViewWin32& Surface() const { return surface_; }
  const print_preview::Layout& PreviewLayout() const { return layout_; }

  platform::ImageDisplayWidget* PaintBox = nullptr;
  QLabel* LabelName = nullptr;
  QLabel* LabelPrinterName = nullptr;
  QLabel* LabelReso = nullptr;
  QLabel* LabelDpi = nullptr;
  QLabel* LabelSize = nullptr;
  QLabel* LabelPaperWidth = nullptr;
  QLabel* LabelPaperX = nullptr;
  QLabel* LabelPaperHeight = nullptr;
  QLabel* LabelPaperY = nullptr;
  QLabel* LabelMargin = nullptr;
  QLabel* LabelMarginWidth = nullptr;
  QLabel* LabelMarginX = nullptr;
  QLabel* LabelMarginHeight = nullptr;
  QLabel* LabelMarginY = nullptr;
  QLabel* LabelNum = nullptr;
  QLineEdit* EditNum = nullptr;
  platform::UpDown* UpDownNum = nullptr;
  QLabel* LabelPos = nullptr;
  QComboBox* ComboBoxPos = nullptr;
  QStatusBar* StatusBar = nullptr;

 protected:
  void OnActivate() override { FocusOk(); }
  void showEvent(QShowEvent* event) override;

 private:
  QPrinter* printer_ = nullptr;
  neet::CPrintOutInfo info_;
  print_preview::Metrics metrics_;
  print_preview::Layout layout_;
  print_preview::DocumentParts parts_;
  neet::CImageViewWin32 surface_{print_preview::kSurfaceWidth, print_preview::kSurfaceHeight};
};
