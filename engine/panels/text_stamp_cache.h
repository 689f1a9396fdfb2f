#pragma once
// Texts that a panel draws again on every redraw, kept as the glyph coverage
// the text renderer laid down, so that a redraw replays the coverage instead
// of rasterising the glyphs again. Replaying gives exactly the pixels a
// direct draw gives: the same coverage masks laid in the same colour in the
// same order, clipped to the target.
//
// A text is keyed by its string, size, weight and colour; the cache forgets
// everything once it holds kMaxTexts texts, so a list of any length costs
// bounded memory. UI thread only.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/image/image32.h"
#include "engine/image/pixel.h"

namespace neet {

class TextStampCache {
 public:
  static constexpr size_t kMaxTexts = 4096;

  // Draws text with its top left at (x, y) of target, as CTextRender with
  // the default face, the character size, weight and colour would.
  void Draw(CImage32* target, const std::wstring& text, int x, int y, int charSize, bool bold, TBpp32 colour);
  void Clear() { stamps_.clear(); }
  size_t Count() const { return stamps_.size(); }

  // One coverage mask as the renderer handed it over, relative to the text's
  // origin.
  struct Mask {
    int x = 0, y = 0, w = 0, h = 0;
    TBpp32 colour{};
    std::vector<uint8_t> coverage;  // w × h, rows w apart
  };

 private:
  using Key = std::tuple<std::wstring, int, bool, uint32_t>;
  std::map<Key, std::vector<Mask>> stamps_;
};

}  // namespace neet
