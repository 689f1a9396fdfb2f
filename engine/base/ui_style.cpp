/*
 * Supplies fixed opaque highlight colours and one shared magnification; SetUIMag limits its range,
 * but a direct write to g_UIMag bypasses that.
 */
#include "engine/base/ui_style.h"

namespace neet {

double g_UIMag = 1.0;

uint32_t UIColorHighlight() { return 0xff80c4f7u; }
uint32_t UIColorHighlight2() { return 0xffc8e3f3u; }
uint32_t UIColorHighlight3() { return 0xff3399ffu; }

void SetUIMag(double magnification) {
  if (!(magnification >= 0.1)) magnification = 0.1;  // also catches NaN
  if (magnification > 3.0) magnification = 3.0;
  g_UIMag = magnification;
}

double UIMag() { return g_UIMag; }

}  // namespace neet
