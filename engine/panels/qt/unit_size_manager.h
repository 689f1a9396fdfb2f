#pragma once
// CUnitSizeManager: a width edit and a height edit, each with a unit combo
// box (items "pixel", "cm", "inch" and, where a percent reference exists,
// "%": the item index is the unit, unit_size.h), bound to a size held in
// pixels. The owning dialog forwards its events: a unit picked by the user
// (the combo's activated signal) → OnSelectUnitX/Y, a key released in an
// edit (auto-repeat releases skipped) → OnWidthKeyUp/OnHeightKeyUp, a
// resolution change → SetDpi or UpdateDpi. It reads widthPixels and
// heightPixels when the user confirms.
//
// The pixel sizes are never rounded when stored. Text that is not a number,
// or gives a size beyond the int range, keeps the stored size. Text that
// the manager wrote itself (a rounded cm, inch or percent figure, or a
// truncated pixel count) stands for the size it was written from: a key
// that changes no text, or a resolution picked again, keeps that size
// instead of taking the rounded figure. A one-axis
// owner binds only the width controls: every operation skips an axis whose
// edit is null. The controls are not owned.
#include <string>

class QComboBox;
class QLineEdit;

namespace neet {

class CUnitSizeManager {
 public:
  // Binds the controls (any may be null) and selects item 0 (pixel) in each
  // bound combo; the stored units stay as they are.
  void Init(QLineEdit* widthEdit, QComboBox* widthUnitCombo, QLineEdit* heightEdit, QComboBox* heightUnitCombo);

  // value in unit as pixels, against the width or height reference.
  double PixelSize(double value, int dpi, int unit, bool width) const;
  // The text of a pixel size in a unit (pixels rounded, halves away from 0).
  std::string SizeStr(double pixels, int dpi, int unit, bool width) const;

  // The user picked a unit: the edit shows the size in it (pixels truncated).
  void OnSelectUnitX(int dpi);
  void OnSelectUnitY(int dpi);
  // A unit chosen from code, shown like a picked one; units outside 0..3 are
  // stored and leave the edit.
  void SetUnitX(int unit, int dpi);
  void SetUnitY(int unit, int dpi);
  // The edit's text becomes the size.
  void OnWidthKeyUp(int dpi);
  void OnHeightKeyUp(int dpi);

  void Set(int unitX, int unitY, double x, double y, int dpi);
  // A size in a unit, which also becomes the 100 % reference; nothing
  // without both the axis's edit and combo.
  void SetX(int unit, double value, int dpi);
  void SetY(int unit, double value, int dpi);
  // A size in pixels, shown in the current unit (the reference stays).
  void SetX(double pixels, int dpi);
  void SetY(double pixels, int dpi);
  // Shows both sizes at a new resolution, keeping the pixels.
  void SetDpi(int dpi);
  // Keeps the typed cm and inch sizes at a new resolution, changing the
  // pixels; when a bound edit's text is not a number nothing changes.
  void UpdateDpi(int dpi);

  QLineEdit* widthEdit = nullptr;
  QLineEdit* heightEdit = nullptr;
  QComboBox* widthUnitCombo = nullptr;
  QComboBox* heightUnitCombo = nullptr;
  double widthReference = 512;
  double heightReference = 512;
  int widthUnit = 0;
  int heightUnit = 0;
  double widthPixels = 512;
  double heightPixels = 512;

 private:
  // The text last written into an axis's edit and the size it shows.
  struct Shown {
    std::string text;
    double pixels = 0;
    int dpi = 0;
    int unit = -1;
  };
  // One axis's fields, so that X and Y share their code.
  struct Axis {
    QLineEdit* edit;
    QComboBox* combo;
    double& reference;
    int& unit;
    double& pixels;
    Shown& shown;
  };
  Axis X() { return {widthEdit, widthUnitCombo, widthReference, widthUnit, widthPixels, shownX_}; }
  Axis Y() { return {heightEdit, heightUnitCombo, heightReference, heightUnit, heightPixels, shownY_}; }
  // Writes pixels in unit into the edit and remembers it.
  static void Show(Axis a, double pixels, int dpi, int unit, bool truncate);
  // When the edit still holds the text Show wrote, in the axis's unit: the
  // size that text stands for at dpi (a cm or inch text is a length).
  static bool ShownPixels(const Axis& a, int dpi, double& pixels);
  static void SelectUnit(Axis a, int dpi);
  static void ChooseUnit(Axis a, int unit, int dpi);
  static void KeyUp(Axis a, int dpi);
  static void SetInUnit(Axis a, int unit, double value, int dpi);
  static void SetPixels(Axis a, double pixels, int dpi);

  Shown shownX_;
  Shown shownY_;
};

}  // namespace neet
