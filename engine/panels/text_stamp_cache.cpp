#include "engine/panels/text_stamp_cache.h"

#include "engine/document/text/text_render.h"
#include "engine/document/text/text_surface.h"
#include "engine/image/rect.h"

namespace neet {

namespace {

// A surface that keeps the masks instead of laying them. Large enough that
// no glyph of one row of text is clipped; the replay clips to the target.
class RecordingSurface : public CTextSurface {
 public:
  static constexpr int kSide = 1 << 14;
  int Width() const override { return kSide; }
  int Height() const override { return kSide; }
  void DrawCoverage(int x, int y, int w, int h, const uint8_t* coverage, ptrdiff_t pitch, TBpp32 colour) override {
    if (!coverage || w <= 0 || h <= 0) return;
    masks.push_back({});
    auto& m = masks.back();
    m.x = x - kOrigin;
    m.y = y - kOrigin;
    m.w = w;
    m.h = h;
    m.colour = colour;
    m.coverage.resize(size_t(w) * size_t(h));
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) m.coverage[size_t(r) * size_t(w) + size_t(c)] = coverage[r * pitch + c];
  }
  // Texts are recorded from this origin, so that glyphs reaching left of or
  // above the pen position are kept whole.
  static constexpr int kOrigin = 256;
  std::vector<TextStampCache::Mask> masks;
};

}  // namespace

void TextStampCache::Draw(CImage32* target, const std::wstring& text, int x, int y, int charSize, bool bold,
                          TBpp32 colour) {
  if (!target) return;
  const Key key{text, charSize, bold, colour.Value()};
  auto it = stamps_.find(key);
  if (it == stamps_.end()) {
    if (stamps_.size() >= kMaxTexts) stamps_.clear();
    RecordingSurface recorder;
    CTextRender render;
    render.SetCharSize(charSize);
    render.SetBold(bold);
    render.SetColor(colour);
    NRECT out;
    render.DrawString(&recorder, text, RecordingSurface::kOrigin, RecordingSurface::kOrigin, &out, true);
    it = stamps_.emplace(key, std::move(recorder.masks)).first;
  }
  CTextSurface32 surface(target);
  for (const Mask& m : it->second) surface.DrawCoverage(x + m.x, y + m.y, m.w, m.h, m.coverage.data(), m.w, m.colour);
}

}  // namespace neet
