/*
 * Builds the zoom ladder, remembers where a copied image came from and maps that place into the
 * document's present frame, and keeps bounded settings within their limits. GetCopyPos relies on
 * the serial and frame that SetCopyPos stored, and gives (0, 0) until a source has been recorded.
 * Both ladder builders replace the whole list, the finer one starting from the plain one.
 */
#include "engine/document/manga_system.h"

#include <algorithm>
#include <cmath>

#include "engine/document/manga_document_base.h"
#include "platform/os/window_services.h"

namespace neet {

CMangaSystem::CMangaSystem() { SetZoomConstant(); }

void CMangaSystem::SetZoomConstant() {
  m_zoom.clear();
  m_zoom.reserve(25);
  // 0.02078125 is 0.665 / 32: the step between powers of two below 1 is
  // 0.665 of the next power as the ladder has always been, not two thirds.
  for (int k = 0; k <= 5; ++k) {
    const double p = double(1 << k);
    m_zoom.push_back(p / 64.0);
    m_zoom.push_back(p * 0.02078125);
  }
  for (int k = 0; k <= 5; ++k) {
    const double p = double(1 << k);
    m_zoom.push_back(p);
    m_zoom.push_back(p * 1.5);
  }
  m_zoom.push_back(64.0);
}

void CMangaSystem::SetZoomConstant2() {
  SetZoomConstant();
  std::vector<double> fine;
  // Each of the 24 gaps gives three factors and the top one is added after the loop: 3 × 24 + 1 =
  // 73. The gap from 1 to 1.5 gives 1, 1.1 and 1.25.
  fine.reserve(3 * (m_zoom.size() - 1) + 1);
  for (size_t i = 0; i + 1 < m_zoom.size(); ++i) {
    const double a = m_zoom[i], b = m_zoom[i + 1];
    fine.push_back(a);
    fine.push_back(a + 0.2 * (b - a));
    fine.push_back(a + 0.5 * (b - a));
  }
  fine.push_back(m_zoom.back());
  m_zoom = std::move(fine);
}

void CMangaSystem::SetCopyDpi(int dpi) { m_copyDpi = dpi > 0 ? dpi : 600; }

void CMangaSystem::SetCopyPos(int x, int y, const CMangaDocumentBase* source) {
  m_copyX = x;
  m_copyY = y;
  // Without a source the position is still stored, but serial 0 makes GetCopyPos answer (0, 0).
  m_copySource = source ? source->Serial() : 0;
  m_copyFrame = source ? source->CanvasFrame() : TCanvasFrame();
}

void CMangaSystem::GetCopyPos(int& x, int& y, const CMangaDocumentBase* document, int width, int height) const {
  x = y = 0;
  if (!document || m_copySource == 0 || document->Serial() != m_copySource) return;
  // The centre is mapped, not the corner, because a turn moves the top-left corner to another
  // corner of the picture. With width and height 0 the stored point itself is mapped.
  const double halfW = width / 2.0, halfH = height / 2.0;
  double cx = m_copyX + halfW, cy = m_copyY + halfH;
  m_copyFrame.Inverse().Then(document->CanvasFrame()).Map(cx, cy);
  const auto place = [](double v) {
    // The clamp comes before the cast, as converting a double outside int's range is undefined.
    return int(std::clamp(std::floor(v + 0.5), double(INT32_MIN), double(INT32_MAX)));
  };
  x = place(cx - halfW);
  y = place(cy - halfH);
}

TBpp32 CMangaSystem::BGColor() const {
  TBpp32 c = Bpp32(platform::Services().WindowBackgroundColor());
  c.a = 255;
  return c;
}

void CMangaSystem::SetLayerThumb(int size) { m_layerThumb = std::max(size, 1); }

void CMangaSystem::SetGridPixel(int x, int y) {
  grid.pixelX = std::clamp(x, kGridPixelMin, kGridPixelMax);
  grid.pixelY = std::clamp(y, kGridPixelMin, kGridPixelMax);
  grid.unit = 0;
}

void CMangaSystem::SetGridCm(double x, double y) {
  // NaN is tested first because std::clamp would hand it back unchanged.
  auto clampCm = [](double v) { return std::isnan(v) ? 1.0 : std::clamp(v, kGridCmMin, kGridCmMax); };
  grid.cmX = clampCm(x);
  grid.cmY = clampCm(y);
  grid.unit = 1;
}

}  // namespace neet
