#pragma once
// TFormProjectExport: the project's page-number style: placement, font,
// size in points, white edge and the shift in millimetres, with a sample of
// the digits in the chosen font and edge. Every change is written into the
// project's style at once and the open document of the current page shows
// it; the project window keeps a copy and puts it back on Cancel.
//
// Numbers typed into the size and edge lists count only inside the ranges a
// project file may hold (size above 0 up to 512 points, edge 0..64 pixels):
// anything else leaves that value and the ones after it as they were.
#include "engine/image/image_view.h"

#include "app/windows/value_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
namespace neet {
class CMangaNombreInfo;
class CMangaProjectView;
}  // namespace neet
namespace platform {
class ImageDisplayWidget;
class UpDown;
}  // namespace platform

class TFormProjectExport : public ValueDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 297;
  static constexpr int kClientHeight = 296;
  static constexpr int kSampleWidth = 281;
  static constexpr int kSampleHeight = 69;

  explicit TFormProjectExport(QWidget* parent = nullptr);

  // The project whose style the dialog edits (none: nothing is written).
  void Initialize(neet::CMangaProjectView* project) { project_ = project; }
  // Fills the font list at the first call; later calls keep it.
  void FirstInit() { UpdateFontList(); }
  void UpdateFontList();
  // Draws the sample: "0123456789" at 6 pt, 600 dpi, hard-edged, in the
  // chosen font and edge, over grey.
  void UpdateView();
  // Writes the controls into the project's style and redraws the numbers
  // of the current page's open document.
  void UpdateAdjust();
  // The edge width follows the edge box; the shifts are off for the hidden
  // placement.
  void UpdateControl();
  // The controls into the style: placement, shifts, font, edge flag, then
  // size and edge width while they parse (the edge read as a real number
  // truncated when edgeAsReal, as OK reads it; else as a whole number).
  void ReadStyle(neet::CMangaNombreInfo& style, bool edgeAsReal) const;

  const neet::CImageViewWin32& Sample() const { return sample_; }
  bool FontListFilled() const { return !fontListPending_; }

  QGroupBox* GroupBoxNom = nullptr;
  QLabel* LabelLocation = nullptr;
  QComboBox* ComboBoxAlign = nullptr;
  QLabel* LabelFont = nullptr;
  QComboBox* ComboBoxFont = nullptr;
  QLabel* LabelSize = nullptr;
  QComboBox* ComboBoxPt = nullptr;
  QLabel* LabelPt = nullptr;
  QCheckBox* CheckBoxEdge = nullptr;
  QLabel* LabelEdge = nullptr;
  QComboBox* ComboBoxEdge = nullptr;
  QLabel* LabelPixel = nullptr;
  QLineEdit* EditInsideMm = nullptr;
  platform::UpDown* UpDownInside = nullptr;
  QLabel* LabelInside = nullptr;
  QLineEdit* EditUpperMm = nullptr;
  platform::UpDown* UpDownUpper = nullptr;
  QLabel* LabelUpper = nullptr;
  platform::ImageDisplayWidget* PaintBox = nullptr;

 protected:
  void OnActivate() override;

 private:
  void RedrawPage();

  neet::CMangaProjectView* project_ = nullptr;
  bool fontListPending_ = true;
  neet::CImageViewWin32 sample_{kSampleWidth, kSampleHeight};
};
