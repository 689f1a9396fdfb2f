/*
 * Splits a zoom into a power-of-two render scale and a residual stretch, choosing the mip level
 * first and the enlargement second.
 */
#include "engine/view/render_scale.h"

namespace neet {

int RenderMipLevel(double z, double& g, double& m) {
  if (z > 0.5) {
    g = 1.0;
    m = z;
    return 0;
  }
  double reduction = 1.0;
  for (int k = 1; k <= 6; ++k) {
    reduction *= 0.5;
    // Strict, so z = 0.25 fails at k = 1 and gets level 2 with m = 1.
    if (z > reduction * 0.5) {
      g = reduction;
      m = z / reduction;
      return k;
    }
  }
  g = 1.0;
  m = 1.0;
  return -1;
}

void GetCzMz(double& cz, double& mz, double cz0, double mz0, double z) {
  if (!(z > 1)) {
    cz = cz0;
    mz = mz0;
    return;
  }
  double power = 2.0;
  while (power < 128 && z > power) power *= 2;
  cz = power;
  mz = z / power;
}

TRenderScale RenderScale(double z) {
  TRenderScale s;
  double m = 1.0;
  s.level = RenderMipLevel(z, s.g, m);
  GetCzMz(s.cz, s.mz, s.g, m, z);
  return s;
}

}  // namespace neet
