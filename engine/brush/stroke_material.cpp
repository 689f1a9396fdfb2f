/*
 * Builds the colour and ink pyramids of a brush tip and picks tips from a set. Set copies the
 * picture, derives the ink picture from that copy and then rebuilds the mipmaps, so the reduced
 * levels follow the pictures. In a tip set the selectors all end in SafeSM, which falls back to
 * slot 0; the constructor fills that slot and Clear spares it, which also keeps Num() usable as a
 * divisor.
 */
#include "engine/brush/stroke_material.h"

#include <algorithm>

#include "engine/image/blend_ops.h"
#include "engine/image/pixel_helpers.h"
#include "platform/os/random.h"

namespace neet {

namespace {

constexpr int kLevels = 7;

// Each level is halved from the one before it, so the loop has to run upward from level 1.
template <class Mip>
void BuildLevels(Mip& mip) {
  mip.Resize();
  for (int k = 1; k <= kLevels; ++k) mip.CreateMipmap(mip.Level(k), mip.Level(k - 1));
}

}  // namespace

CStrokeMaterial::CStrokeMaterial() {
  image.Free();
  imageWork.Free();
  density.Free();
  densityWork.Free();
  // The mipmaps use these members as level 0, so a tip must stay at its address; the set therefore
  // holds tips by pointer.
  imageMip.SetSource(&image);
  densityMip.SetSource(&density);
}

int CStrokeMaterial::MaxSide() const { return IsEmpty() ? 0 : std::max(image.Width(), image.Height()); }

void CStrokeMaterial::Set(const CImage32* src) {
  if (!src || src->Width() <= 0 || src->Height() <= 0 || !image.Copy(*src)) {
    image.Free();
    density.Free();
    hasAlpha = false;
    BuildLevels(imageMip);
    BuildLevels(densityMip);
    return;
  }
  hasAlpha = image.IncludeTransparency();
  BuildLevels(imageMip);
  const int w = image.Width(), h = image.Height();
  if (!density.Resize(w, h)) {
    density.Free();
  } else {
    static constexpr TBpp32 kWhite{255, 255, 255, 255};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Compositing over white first makes transparency count as paper: black at alpha 128
        // leaves a grey near 127 and so an ink near 128.
        TBpp32 over = kWhite;
        const TBpp32 p = image.PixelGetNC(x, y);
        PixelSetDA(&over, &p, 255);
        density.PixelSetNC(x, y, TBpp8(uint8_t(255 - ARGB2Y(over))));
      }
  }
  BuildLevels(densityMip);
}

CStrokeMaterialMulti::CStrokeMaterialMulti() { slots[0] = std::make_unique<CStrokeMaterial>(); }

void CStrokeMaterialMulti::Clear() {
  for (int i = 1; i < kSlots; ++i) slots[i].reset();
}

int CStrokeMaterialMulti::Num() const {
  int n = 0;
  for (const auto& s : slots) n += s != nullptr;
  return n;
}

void CStrokeMaterialMulti::Set(const CImage32* src, int i) {
  // The cast turns a negative index into a huge one, so one comparison rejects both ends.
  if (unsigned(i) >= unsigned(kSlots)) return;
  slots[i] = std::make_unique<CStrokeMaterial>();
  slots[i]->Set(src);
}

double CStrokeMaterialMulti::GetZ(int i) const {
  if (unsigned(i) >= unsigned(kSlots) || !slots[i]) return 1.0;
  // Starting at 1 avoids dividing by zero when all tips are empty. Tips with longer sides of 200
  // and 50 get 1.0 and 0.25.
  int maxSide = 1;
  for (const auto& s : slots)
    if (s) maxSide = std::max(maxSide, s->MaxSide());
  return double(slots[i]->MaxSide()) / maxSide;
}

CStrokeMaterial* CStrokeMaterialMulti::SafeSM(int i, double* z) const {
  if (unsigned(i) >= unsigned(kSlots) || !slots[i]) i = 0;
  if (z) *z = GetZ(i);
  return slots[i].get();
}

CStrokeMaterial* CStrokeMaterialMulti::RandomSM(double* z) const { return SafeSM(Rand() % Num(), z); }

CStrokeMaterial* CStrokeMaterialMulti::OrderSM(double* z) {
  // Unsigned, so that the counter wraps instead of overflowing.
  const uint32_t k = uint32_t(order);
  order = int32_t(k + 1u);
  return SafeSM(int(k % uint32_t(Num())), z);
}

}  // namespace neet
