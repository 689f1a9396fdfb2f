#pragma once
// The tip images of a bitmap brush, read from the file the brush names: a
// packed document (".zrp") gives one tip per layer that yields a brush
// image, in layer order, at most 32; any other picture gives one tip. No Qt.
//
// One limit holds for every source, checked before anything large is
// decoded: 2048 pixels per side (the picture's header; a packed document's
// canvas, and then each layer's tip). A packed document whose header cannot
// be read is refused rather than opened whole.
#include <string>
#include <vector>

#include "engine/image/image32.h"

namespace neet {
class CMangaAlign;
class CMangaSystem;
}  // namespace neet

namespace bitmap_brush_tips {

constexpr int kMaxTipSide = 2048;
constexpr int kMaxTips = 32;

enum class TipRead {
  ok,
  unsupported,  // not a picture or document the program reads
  tooLarge,     // over kMaxTipSide on a side
};

// Whether the file can serve as a tip source, from its header alone (for a
// packed document the document summary). Used before an import copies it.
TipRead CheckTipSource(const std::wstring& path);

// Reads the tips of the file into tips (replaced). align and system (either
// may be null) build the temporary document of a packed one. ok means at
// least one tip.
TipRead ReadTips(const std::wstring& path, neet::CMangaAlign* align, neet::CMangaSystem* system,
                 std::vector<neet::CImage32>& tips);

}  // namespace bitmap_brush_tips
