/*
 * Keeps the text of two edits and two pixel sizes in step. The public calls bundle one axis's
 * fields as references, so the shared static steps write straight into the manager. Show fills an
 * edit and records the text with its exact size. ShownPixels compares the edit with that record,
 * which lets KeyUp, and UpdateDpi for lengths, take the recorded size instead of parsing a rounded
 * figure.
 */
#include "engine/panels/qt/unit_size_manager.h"

#include <QComboBox>
#include <QLineEdit>

#include "engine/panels/unit_size.h"

namespace neet {
namespace {

bool KnownUnit(int unit) { return unit >= kUnitPixel && unit <= kUnitPercent; }

bool Physical(int unit) { return unit == kUnitCm || unit == kUnitInch; }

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

void CUnitSizeManager::Show(Axis a, double pixels, int dpi, int unit, bool truncate) {
  if (!a.edit) return;
  a.shown = {UnitSizeText(pixels, dpi, unit, a.reference, truncate), pixels, dpi, unit};
  a.edit->setText(QString::fromStdString(a.shown.text));
}

bool CUnitSizeManager::ShownPixels(const Axis& a, int dpi, double& pixels) {
  // The units differ after ChooseUnit stored an unknown one without rewriting the edit; the old
  // record then no longer counts.
  if (!a.edit || a.shown.unit != a.unit || a.edit->text().toStdString() != a.shown.text) return false;
  if (!Physical(a.unit)) {
    pixels = a.shown.pixels;
    return true;
  }
  // The same length at this resolution.
  if (a.shown.dpi == 0) return false;
  // 300 pixels shown at 150 dpi are 2 inches, which at 300 dpi gives 600 pixels.
  pixels = a.shown.pixels * dpi / a.shown.dpi;
  return true;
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
  // Picking the current unit again leaves the typed text alone, and the index −1 of a combo
  // without a selection is turned away here.
  if (unit == a.unit || !KnownUnit(unit)) return;
  // A size of 100.7 shows as 100 pixels, but a.pixels stays 100.7.
  Show(a, a.pixels, dpi, unit, true);
  a.unit = unit;
}

void CUnitSizeManager::ChooseUnit(Axis a, int unit, int dpi) {
  a.unit = unit;
  if (!KnownUnit(unit)) return;
  if (a.combo) a.combo->setCurrentIndex(unit);
  Show(a, a.pixels, dpi, unit, true);
}

void CUnitSizeManager::KeyUp(Axis a, int dpi) {
  // Both calls write into the stored size itself. The reference stays, so typing 50 % of 512 gives
  // 256 and a later 100 % gives 512 again.
  if (a.edit && !ShownPixels(a, dpi, a.pixels))
    ParseUnitSize(a.edit->text().toStdString(), dpi, a.unit, a.reference, a.pixels);
}

void CUnitSizeManager::SetInUnit(Axis a, int unit, double value, int dpi) {
  if (!a.edit || !a.combo) return;
  a.unit = unit;
  if (KnownUnit(unit)) a.combo->setCurrentIndex(unit);
  // Converted against the old reference, before it is replaced: 50 % of 512 gives 256, which
  // becomes the new reference, so the edit then shows 100 %.
  const double pixels = UnitToPixels(value, dpi, unit, a.reference);
  a.pixels = pixels;
  a.reference = pixels;
  Show(a, pixels, dpi, unit, false);
}

void CUnitSizeManager::SetPixels(Axis a, double pixels, int dpi) {
  a.pixels = pixels;
  Show(a, pixels, dpi, a.unit, false);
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
  bool same[2] = {false, false};  // the edit keeps the text written for it
  const Axis axes[2] = {X(), Y()};
  for (int i = 0; i < 2; ++i) {
    const Axis& a = axes[i];
    if (!a.edit) continue;
    const bool physical = Physical(a.unit);
    double typed = 0;
    same[i] = physical && ShownPixels(a, dpi, typed);
    if (!same[i] &&
        !ParseUnitSize(a.edit->text().toStdString(), dpi, physical ? a.unit : kUnitPixel, a.reference, typed))
      return;
    // For pixel and percent the parse above was merely a check that the text is a number; its
    // value is dropped and the stored size kept.
    if (physical) pixels[i] = typed;
  }
  for (int i = 0; i < 2; ++i) {
    const Axis& a = axes[i];
    if (!same[i]) {
      SetPixels(a, pixels[i], dpi);
      continue;
    }
    // The same length at another resolution: written again from the
    // pixels, the text could come back with a digit of rounding noise.
    a.pixels = a.shown.pixels = pixels[i];
    // Resolution and pixels must change together, as the next ShownPixels scales from this pair:
    // 600 pixels still marked 150 dpi would read as 4 inches instead of 2.
    a.shown.dpi = dpi;
  }
}

}  // namespace neet
