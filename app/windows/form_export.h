#pragma once
// TFormExport: the two questions of writing a document out as a flat image,
// whether transparency is kept (for formats that can store it) and the JPEG
// quality (for JPEG), with the size that will be written in the status bar.
// The document window's export fills it, shows it only when something is
// asked (export_rules::ExportDialogNeeded) and reads it back after OK. The
// controls keep their state between uses; the caller overwrites them.
#include <QSize>
#include <optional>

#include "app/windows/value_dialog.h"

namespace neet {
class CMangaEngine;
}

class QCheckBox;
class QLabel;
class QStatusBar;
namespace platform {
class TrackBar;
}

class TFormExport : public ValueDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 216;
  static constexpr int kClientHeight = 125;
  static constexpr int kQualityMin = 5;
  static constexpr int kQualityMax = 95;
  // Qualities below this show their value in red.
  static constexpr int kQualityWarn = 80;

  explicit TFormExport(QWidget* parent = nullptr);

  // Fills the controls for one export of document: the box ticked as
  // alpha says and enabled as alphaEnabled says; the quality controls
  // enabled for a quality other than 0, the track bar then set to it.
  void Prepare(const neet::CMangaEngine& document, bool alphaEnabled, bool alpha, int quality);
  // The status bar: "W * H (32bpp)" of the document last prepared; before
  // the first Prepare that of the active document, kept without one.
  void UpdateCaption();
  // The value label follows the track bar: "N%", red below 80.
  void TrackBarJpegChange();

  QCheckBox* CheckBoxAlpha = nullptr;
  QLabel* LabelJpeg = nullptr;
  platform::TrackBar* TrackBarJpeg = nullptr;
  QLabel* LabelJpegValue = nullptr;
  QStatusBar* StatusBar = nullptr;

 protected:
  void OnShow() override { UpdateCaption(); }
  void OnActivate() override { FocusOk(); }

 private:
  // Closing the program asks about every modified document in turn, the
  // active one or not: the size shown is that of the one being written.
  std::optional<QSize> preparedSize_;
};
