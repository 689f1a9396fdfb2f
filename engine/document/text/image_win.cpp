/*
 * Keeps a block of pixel memory that text is drawn into and then copied out of. Create sizes and
 * zeroes the block, the surface from hDC blends glyph coverage into it, and the Paste methods read
 * it back, each for one depth. All go through Row, which hides the bottom-up order. The surface
 * reads size, depth and memory from its owner on each call, so it stays usable after another
 * Create.
 */
#include "engine/document/text/image_win.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/image/pixel_helpers.h"

namespace neet {
namespace {

constexpr int kMaxSide = 32760;

}  // namespace

class CImageWin::CSurface : public CTextSurface {
 public:
  explicit CSurface(CImageWin& owner) : m_owner(owner) {}
  int Width() const override { return m_owner.m_bits ? m_owner.m_width : 0; }
  int Height() const override { return m_owner.m_bits ? m_owner.m_height : 0; }
  bool Monochrome() const override { return m_owner.m_depth == 1; }

  void DrawCoverage(int x, int y, int w, int h, const uint8_t* coverage, ptrdiff_t pitch,
                    TBpp32 colour) override {
    TCoverageClip clip;
    if (!coverage || !clip.Set(x, y, w, h, Width(), Height())) return;
    const uint8_t grey = uint8_t(ARGB2Y(colour));
    for (int my = clip.y0; my < clip.y1; ++my) {
      // A pitch of 0 repeats one coverage row, which is how CTextFont draws underline and
      // strike-out bars.
      const uint8_t* row = coverage + my * pitch;
      uint8_t* dst = m_owner.Row(y + my);
      for (int mx = clip.x0; mx < clip.x1; ++mx) {
        const uint8_t c = row[mx];
        if (c == 0) continue;
        const int px = x + mx;
        switch (m_owner.m_depth) {
          case 24: {
            uint8_t* p = dst + size_t(px) * 3;
            p[0] = LayCoverage(p[0], colour.b, c);
            p[1] = LayCoverage(p[1], colour.g, c);
            p[2] = LayCoverage(p[2], colour.r, c);
            break;
          }
          case 8: dst[px] = LayCoverage(dst[px], grey, c); break;
          default:
            if (c >= 128) {
              // Pixel 10 is in byte 1 under mask 0x20.
              const uint8_t bit = uint8_t(0x80u >> (px & 7));
              dst[px >> 3] = grey >= 128 ? uint8_t(dst[px >> 3] | bit) : uint8_t(dst[px >> 3] & ~bit);
            }
            break;
        }
      }
    }
  }

 private:
  CImageWin& m_owner;
};

CImageWin::CImageWin() = default;
CImageWin::~CImageWin() = default;

void CImageWin::Free() {
  m_bits.reset();
  m_capacity = 0;
  m_width = m_height = m_depth = 0;
  m_lineBytes = 0;
}

bool CImageWin::Create(int width, int height, int depth) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    Free();
    return false;
  }
  // Rounds the row up to whole 32-bit words: 10 pixels of 24 bits are 240 bits, so 8 words or 32
  // bytes.
  const size_t lineBytes = (size_t(width) * size_t(depth) + 31) / 32 * 4;
  const size_t bytes = lineBytes * size_t(height);
  // m_capacity keeps the larger old size here, so a later section up to that size fits too.
  if (m_bits && bytes <= m_capacity) {
    std::memset(m_bits.get(), 0, bytes);
  } else {
    // Dropping the old block first avoids holding both at once, and a failed allocation then
    // leaves the empty state.
    Free();
    m_bits.reset(new (std::nothrow) uint8_t[bytes]());
    if (!m_bits) return false;
    m_capacity = bytes;
  }
  m_width = width;
  m_height = height;
  m_depth = depth;
  m_lineBytes = lineBytes;
  return true;
}

CTextSurface* CImageWin::hDC() {
  if (!m_bits) return nullptr;
  if (!m_surface) m_surface = std::make_unique<CSurface>(*this);
  return m_surface.get();
}

void CImageWin::Paste(CImage1* image) const {
  if (!image || !m_bits || m_depth != 1) return;
  // A failed resize is not reported; CTextBalloon::UpdateImage notices it by comparing sizes
  // afterwards.
  if (!image->Resize(m_width, m_height)) return;
  // The section has its leftmost pixel in the highest bit, while PixelSet8 is handed it in the
  // lowest: 0xC0 becomes 0x03.
  static const auto reversed = [] {
    struct Table { uint8_t v[256]; } t{};
    for (int i = 0; i < 256; ++i) {
      int r = 0;
      for (int b = 0; b < 8; ++b)
        if (i & (1 << b)) r |= 0x80 >> b;
      t.v[i] = uint8_t(r);
    }
    return t;
  }();
  const int bytes = (m_width + 7) / 8;
  for (int y = 0; y < m_height; ++y) {
    const uint8_t* row = Row(y);
    for (int i = 0; i < bytes; ++i) image->PixelSet8(i * 8, y, reversed.v[row[i]]);
  }
}

void CImageWin::Paste(CImage8* image) const {
  if (!image || !m_bits || m_depth != 8) return;
  const int w = std::min(m_width, image->Width()), h = std::min(m_height, image->Height());
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = Row(y);
    TBpp8* dst = image->PixelAddressNC(0, y);
    for (int x = 0; x < w; ++x) dst[x] = TBpp8(row[x]);
  }
}

// The row is not clipped, so out must have room for m_width values.
void CImageWin::PasteRow(int y, TBpp8* out) const {
  // The unsigned comparison also rejects a negative y, which turns into a huge number.
  if (!out || !m_bits || m_depth != 8 || unsigned(y) >= unsigned(m_height)) return;
  const uint8_t* row = Row(y);
  for (int x = 0; x < m_width; ++x) out[x] = TBpp8(row[x]);
}

void CImageWin::Paste(CImage32* image) const {
  if (!image || !m_bits || m_depth != 24) return;
  const int w = std::min(m_width, image->Width()), h = std::min(m_height, image->Height());
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = Row(y);
    TBpp32* dst = image->PixelAddressNC(0, y);
    for (int x = 0; x < w; ++x, p += 3) dst[x] = TBpp32{p[0], p[1], p[2], 255};
  }
}

}  // namespace neet
