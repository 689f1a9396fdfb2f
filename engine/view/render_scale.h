#pragma once
// The render-scale decomposition of a view zoom z: how a redraw reaches z.
//
// At z ≤ 1 the layers are read from mip level `level` (each level half the
// size of the one before; g = 2^−level) and composited 1:1, so cz = g; at
// z > 1 they are composited from full resolution enlarged by the power of two
// cz ≥ z. Either way the residual scale mz = z / cz lies in (0.5, 1] and is
// applied by one smooth stretch at the end. Zooms at or below 1/128 have no
// mip level (level −1, g = 1, mz = 1).
namespace neet {

struct TRenderScale {
  int level = 0;     // mip level, −1 none
  double g = 1.0;    // reduction of that level, 2^−level
  double cz = 1.0;   // render scale: render pixels per image pixel
  double mz = 1.0;   // residual scale: client pixels per render pixel
};

// Mip level of z and its reduction g; m is the magnification left for the
// level (z / g).
int RenderMipLevel(double z, double& g, double& m);
// The magnification step: above zoom 1, cz = the power of two at or above z
// (2 … 64, 128 beyond) and mz = z / cz; otherwise cz = cz0, mz = mz0 (the g
// and m of the mip level).
void GetCzMz(double& cz, double& mz, double cz0, double mz0, double z);
// Both steps.
TRenderScale RenderScale(double z);

}  // namespace neet
