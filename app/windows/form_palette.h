#pragma once
// TFormPalette: the palette window. Six named sets of colour swatches
// (palette_sets.h); the combo box chooses the set shown in the grid. A left
// press on a swatch makes it the drawing colour, a right click (press and
// release on one swatch) the background colour; dragging moves a swatch
// within its set unless the palette is locked (a locked palette still
// chooses on the press); a double click edits a swatch. "+" adds the drawing
// colour as a new swatch, "-" deletes the active one.
//
// The grid is the palette panel model on a panel host below the 25-pixel
// top panel; pointer positions reach the model in the host's pixels, so the
// model's top offset is 0. The caption names the swatch under the pointer
// and returns to "Palette" once the pointer has left the grid.
#include <string>

#include "engine/image/image_view.h"
#include "engine/panels/palette_view.h"
#include "app/windows/palette_sets.h"
#include "platform/qt/child_event_forwarder.h"
#include "platform/qt/form_input.h"
#include "platform/qt/tool_window.h"

class QComboBox;
class QLabel;
class QToolButton;
class TFormPaletteProp;

namespace neet {
class CConfigFile;
}
namespace platform {
class ImageDisplayWidget;
class PanelWidget;
}  // namespace platform

class TFormPalette : public platform::ToolWindow {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 205;
  static constexpr int kClientHeight = 74;
  static constexpr int kPanelHeight = 25;

  // settingsFolder: where "palette/" lives; empty keeps no files.
  TFormPalette(QWidget* mainWindow, std::wstring settingsFolder);
  ~TFormPalette() override;

  // Reads section "PaletteWindow" (or takes the default place) and the six
  // sets.
  void FormCreate(const neet::CConfigFile& store);
  void InitWindowPos();
  // Writes the section and the six files; a file that could not be written
  // is reported once. False then.
  bool SaveConfig(neet::CConfigFile& store);

  void UpdateView();
  void UpdateControl();
  // Refills the set names from the label settings (empty: the default name).
  void UpdateCombo();
  // Clears the pointed swatch once the pointer has left the grid.
  void CheckCursorInside();
  // Makes swatch index of the shown set the drawing colour and the active
  // swatch; ignored for an index outside the set.
  void SetActive(int index);
  void FormUpdate(const neet::CPaletteUpdate& update);

  static std::wstring Str(int n);
  static QString NStr(int n);

  neet::CMangaPaletteView& Grid() { return grid_; }
  PaletteSets& Sets() { return sets_; }
  // The set shown.
  std::vector<neet::CMangaPalette>& ShownSet();
  TFormPaletteProp* PropDialog() const { return prop_; }
  QToolButton* SpeedButtonAdd() const { return speedButtonAdd_; }
  QToolButton* SpeedButtonDelete() const { return speedButtonDelete_; }
  QLabel* LabelName() const { return labelName_; }
  QComboBox* ComboBox() const { return comboBox_; }
  platform::PanelWidget* GridHost() const { return gridHost_; }
  const neet::CImageViewWin32& SwatchImage() const { return swatch_; }

  void SpeedButtonAddClick();
  void SpeedButtonDeleteClick();

 protected:
  void OnFirstShow() override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormMouseDown(int x, int y, neet::TButtonType button);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y);
  void FormDblClick();
  void FormResize(int width, int height);
  // The active swatch's name in the room the set list leaves it.
  void FitNameLabel();
  void ComboBoxSelect(int index);
  // Fills the entry dialog from entry and, on OK, writes the dialog back
  // into it (channels up to the first that is not a whole number).
  bool EditEntry(neet::CMangaPalette& entry);

  PaletteSets sets_;
  neet::CMangaPaletteView grid_;
  neet::CImageViewWin32 swatch_{18, 18};
  neet::TButtonType pressed_ = neet::btnLeft;
  bool inside_ = false;
  platform::WheelSteps wheel_;
  CHookMessage comboHook_;
  TFormPaletteProp* prop_;  // a child: goes with the window

  QWidget* panel_;
  QToolButton* speedButtonAdd_;
  QToolButton* speedButtonDelete_;
  platform::ImageDisplayWidget* paintBox_;
  QLabel* labelName_;
  QComboBox* comboBox_;
  platform::PanelWidget* gridHost_;
};
