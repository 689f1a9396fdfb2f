#include "engine/panels/qt/unit_size_manager.h"

#include <QComboBox>
#include <QLineEdit>

#include "engine/panels/unit_size.h"

namespace neet {
namespace {

void Show(QLineEdit* edit, const std::string& text) {
  if (edit) edit->setText(QString::fromStdString(text));
}

bool KnownUnit(int unit) { return unit >= kUnitPixel && unit <= kUnitPercent; }

}  // namespace

void CUnitSizeManager::Init(QLineEdit* we, QComboBox* wu, QLineEdit* he, QComboBox* hu) {
  widthEdit = we;
  widthUnitCombo = wu;
  heightEdit = he;
  heightUnitCombo = hu;
  for (QComboBox* combo : {wu, hu}) {
    if (combo) combo->setCurrentIndex(0);
  }
}

double CUnitSizeManager::PixelSize(double value, int dpi, int unit, bool width) const {
  return UnitToPixels(value, dpi, unit, width ? widthReference : heightReference);
}

std::string CUnitSizeManager::SizeStr(double pixels, int dpi, int unit, bool width) const {
  return UnitSizeText(pixels, dpi, unit, width ? widthReference : heightReference);
}

void CUnitSizeManager::SelectUnit(Axis a, int dpi) {
  if (!a.combo) return;
  const int unit = a.combo->currentIndex();
  if (unit == a.unit || !KnownUnit(unit)) return;
  Show(a.edit, UnitSizeText(a.pixels, dpi, unit, a.reference, true));
  a.unit = unit;
}

void CUnitSizeManager::ChooseUnit(Axis a, int unit, int dpi) {
  a.unit = unit;
  if (!KnownUnit(unit)) return;
  if (a.combo) a.combo->setCurrentIndex(unit);
  Show(a.edit, UnitSizeText(a.pixels, dpi, unit, a.reference, true));
}

void CUnitSizeManager::KeyUp(Axis a, int dpi) {
  if (a.edit) ParseUnitSize(a.edit->text().toStdString(), dpi, a.unit, a.reference, a.pixels);
}

void CUnitSizeManager::SetInUnit(Axis a, int unit, double value, int dpi) {
  if (!a.edit || !a.combo) return;
  a.unit = unit;
  if (KnownUnit(unit)) a.combo->setCurrentIndex(unit);
  const double pixels = UnitToPixels(value, dpi, unit, a.reference);
  a.pixels = pixels;
  a.reference = pixels;
  Show(a.edit, UnitSizeText(pixels, dpi, unit, pixels));
}

void CUnitSizeManager::SetPixels(Axis a, double pixels, int dpi) {
  a.pixels = pixels;
  Show(a.edit, UnitSizeText(pixels, dpi, a.unit, a.reference));
}

void CUnitSizeManager::OnSelectUnitX(int dpi) { SelectUnit(X(), dpi); }
void CUnitSizeManager::OnSelectUnitY(int dpi) { SelectUnit(Y(), dpi); }
void CUnitSizeManager::SetUnitX(int unit, int dpi) { ChooseUnit(X(), unit, dpi); }
void CUnitSizeManager::SetUnitY(int unit, int dpi) { ChooseUnit(Y(), unit, dpi); }
void CUnitSizeManager::OnWidthKeyUp(int dpi) { KeyUp(X(), dpi); }
void CUnitSizeManager::OnHeightKeyUp(int dpi) { KeyUp(Y(), dpi); }
void CUnitSizeManager::SetX(int unit, double value, int dpi) { SetInUnit(X(), unit, value, dpi); }
void CUnitSizeManager::SetY(int unit, double value, int dpi) { SetInUnit(Y(), unit, value, dpi); }
void CUnitSizeManager::SetX(double pixels, int dpi) { SetPixels(X(), pixels, dpi); }
void CUnitSizeManager::SetY(double pixels, int dpi) { SetPixels(Y(), pixels, dpi); }

void CUnitSizeManager::Set(int unitX, int unitY, double x, double y, int dpi) {
  SetX(unitX, x, dpi);
  SetY(unitY, y, dpi);
}

void CUnitSizeManager::SetDpi(int dpi) {
  SetX(widthPixels, dpi);
  SetY(heightPixels, dpi);
}

void CUnitSizeManager::UpdateDpi(int dpi) {
  // Both texts are read before anything changes; only cm and inch sizes
  // take the new resolution.
  double pixels[2] = {widthPixels, heightPixels};
  const Axis axes[2] = {X(), Y()};
  for (int i = 0; i < 2; ++i) {
    const Axis& a = axes[i];
    if (!a.edit) continue;
    const bool physical = a.unit == kUnitCm || a.unit == kUnitInch;
    double typed = 0;
    if (!ParseUnitSize(a.edit->text().toStdString(), dpi, physical ? a.unit : kUnitPixel, a.reference, typed)) return;
    if (physical) pixels[i] = typed;
  }
  SetX(pixels[0], dpi);
  SetY(pixels[1], dpi);
}

}  // namespace neet
