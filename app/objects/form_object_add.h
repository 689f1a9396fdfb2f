#pragma once
// TFormObjectAdd: the size and place of a new rectangle-like shape
// (rectangle, ellipse, frame, frame rectangle), each value typed in pixel,
// cm or inch. Two unit managers keep position and size in pixels at the
// dialog's resolution; the caller reads them after OK and places the shape
// with PlaceShape (shape_placement.h). The values stay for the run.
#include "engine/panels/qt/unit_size_manager.h"

#include "app/windows/value_dialog.h"

class QComboBox;
class QLineEdit;
class QTabWidget;

class TFormObjectAdd : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormObjectAdd(QWidget* parent = nullptr);

  // The document's resolution: the edits show the stored pixels in their
  // units at it (pixels rounded).
  void Initialize(int dpi);
  int Dpi() const { return dpi_; }

  // The results, in pixels, and the placement (TShapePlacement).
  double PixelX() const { return usmPos_.widthPixels; }
  double PixelY() const { return usmPos_.heightPixels; }
  double PixelW() const { return usmSize_.widthPixels; }
  double PixelH() const { return usmSize_.heightPixels; }
  int Placement() const;

  QTabWidget* TabSheetHost() const { return tabs_; }
  QWidget* TabSheet() const { return tabSheet_; }
  QLineEdit* EditX() const { return editX_; }
  QLineEdit* EditY() const { return editY_; }
  QLineEdit* EditW() const { return editW_; }
  QLineEdit* EditH() const { return editH_; }
  QComboBox* ComboBoxX() const { return comboBoxX_; }
  QComboBox* ComboBoxY() const { return comboBoxY_; }
  QComboBox* ComboBoxW() const { return comboBoxW_; }
  QComboBox* ComboBoxH() const { return comboBoxH_; }
  QComboBox* ComboBoxPos() const { return comboBoxPos_; }
  // The tab's caption, the shape's name.
  void SetShapeName(const QString& name);

 protected:
  void OnShow() override;
  void OnActivate() override;

 private:
  // The position controls take input only for the typed position.
  void ComboBoxPosSelect();

  QTabWidget* tabs_;
  QWidget* tabSheet_;
  QLineEdit* editX_;
  QLineEdit* editY_;
  QLineEdit* editW_;
  QLineEdit* editH_;
  QComboBox* comboBoxX_;
  QComboBox* comboBoxY_;
  QComboBox* comboBoxW_;
  QComboBox* comboBoxH_;
  QComboBox* comboBoxPos_;
  neet::CUnitSizeManager usmPos_;
  neet::CUnitSizeManager usmSize_;
  int dpi_ = 600;
};
