/*
 * Runs Qt's chooser modally around the shared table: its 16 entries go into Qt's custom colour
 * slots before the dialog is built and are read back once exec() returns.
 */
#include "platform/qt/color_dialog.h"

#include <QColorDialog>
#include <array>

namespace neet {
namespace {

std::array<unsigned long, 16> g_customColours{};

QColor FromBgr(unsigned long c) { return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff)); }

// Red 255, green 128, blue 0 gives 0x0080ff; alpha is dropped.
unsigned long ToBgr(const QColor& c) {
  return (unsigned long)(c.red()) | (unsigned long)(c.green()) << 8 | (unsigned long)(c.blue()) << 16;
}

}  // namespace

bool ColorDialog(QWidget* owner, unsigned long /*flags*/, unsigned long* colour) {
  if (!colour) return false;
  for (int i = 0; i < int(g_customColours.size()); ++i) QColorDialog::setCustomColor(i, FromBgr(g_customColours[size_t(i)]));
  QColorDialog dialog(FromBgr(*colour & 0xffffff), owner);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Done before ok is looked at, so custom colours changed in a cancelled dialog are kept too.
  for (int i = 0; i < int(g_customColours.size()); ++i) g_customColours[size_t(i)] = ToBgr(QColorDialog::customColor(i));
  if (ok) *colour = ToBgr(dialog.selectedColor());
  return ok;
}

}  // namespace neet
