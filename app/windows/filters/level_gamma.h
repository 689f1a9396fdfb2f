#pragma once
// The rules of the levels dialog without Qt.
//
// Gamma from the input points, with b the black point, w the white point +
// 1, g the grey point and t = (g − b) / (w − b): 2t below t = 0.5, else
// 1 + 8 (t − 0.5): near 0 with the grey point next to black, 1 centred,
// near 5 next to white. When the truncated centre (b + w) / 2 and the
// truncated grey point differ by less than 2 the gamma is exactly 1, so the
// opening positions read "1.00".
namespace neet {
class CMultiTrackBar;
}

namespace level_gamma {

double Gamma(double black, double grey, double white);
// While the input slider drags its black or white thumb, the grey thumb
// (index 1) follows to their middle.
void CorrectGamma(neet::CMultiTrackBar& input);
// The display level the histogram is taken from: the first level i (0..6)
// at which the layer's sides halved i + 1 times are both at most 768
// pixels; −1 for the full image.
int HistogramLevel(int width, int height);

}  // namespace level_gamma
