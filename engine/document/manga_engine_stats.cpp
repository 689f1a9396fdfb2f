// The document's preview images and its statistics: fonts of its text
// objects, the colour depth it needs, and the memory it holds.
#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_layer_detail.h"

namespace neet {

namespace {

using layer_detail::AllocatedTiles;

constexpr uint32_t kBlack = 0xff000000u;
constexpr uint32_t kWhite = 0xffffffffu;

bool BlackOrWhite(TBpp32 colour) { return colour.Value() == kBlack || colour.Value() == kWhite; }

// The canvas preview is at most four doublings above its starting scale.
constexpr int kMaxDoublings = 4;

uint64_t PlainBytes(const CImage32& image) { return 4ull * uint64_t(image.Width()) * uint64_t(image.Height()); }

}  // namespace

void CMangaEngine::ResizePreview(int w, int h) {
  NaviPreview().Resize(w, h);
  const double width = Width();
  double scale = w > width / 32 ? 1.0 / 16 : 1.0 / 32;
  for (int k = 0; k < kMaxDoublings && w > scale * width; ++k) scale *= 2;
  const int pw = std::max(int(width * scale), 1);
  const int ph = std::max(int(Height() * scale), 1);
  CanvasPreview().Resize(pw, ph);
  SetPreviewScale(scale);
  // The preview draws vector layers 1:1 from their navigator images, so
  // they are rendered at the canvas preview's size, not the navigator's.
  for (int i = 0; i < LayerNum(); ++i) {
    CMangaLayer& layer = *m_layers[i];
    if (!layer.TypeVector()) continue;
    layer.NaviImage().Resize(pw, ph);
    layer.UpdateNavi();
  }
}

void CMangaEngine::UsedFonts(std::vector<std::wstring>& fonts) const {
  for (int i = 0; i < LayerNum(); ++i) {
    const CMangaLayer& layer = *m_layers[i];
    if (!layer.TypeVector()) continue;
    for (int k = 0; k < layer.Vectors().count(); ++k) {
      const CMangaVector* object = layer.Vectors().at(k);
      if (object->prop.type != vectorTypeText) continue;
      const std::wstring& face = object->balloon.face;
      if (std::find(fonts.begin(), fonts.end(), face) == fonts.end()) fonts.push_back(face);
    }
  }
}

int CMangaEngine::UsedColor() const {
  for (int i = 0; i < LayerNum(); ++i) {
    const CMangaLayer& layer = *m_layers[i];
    if (!LayerVisible(i)) continue;
    switch (layer.Type()) {
      case layerType32: return 32;
      case layerType8:
      case layerType1:
        if (!BlackOrWhite(layer.Color())) return 32;
        break;
      case layerTypeVector:
        for (int k = 0; k < layer.Vectors().count(); ++k) {
          const CMangaVector* object = layer.Vectors().at(k);
          if (!object->prop.visible) continue;
          if (object->prop.type == vectorTypeImage || !BlackOrWhite(object->prop.color)) return 32;
        }
        break;
      default: break;
    }
  }
  return 8;
}

uint64_t CMangaEngine::Size() const {
  // The core's images are reached through non-const accessors.
  auto& core = const_cast<CMangaEngine&>(*this);
  uint64_t bytes = PlainBytes(core.NaviPreview()) + PlainBytes(core.CanvasPreview());
  bytes += 16384ull * (AllocatedTiles(core.BrushDensityA()) + AllocatedTiles(core.BrushDensityB()) +
                       AllocatedTiles(core.LayerCopy8()));
  bytes += 65536ull * (AllocatedTiles(core.BrushColorA()) + AllocatedTiles(core.LayerCopy32()) +
                       AllocatedTiles(m_mergedPixels));
  bytes += 2048ull * AllocatedTiles(core.LayerCopy1());
  for (int i = 0; i < LayerNum(); ++i) bytes += m_layers[i]->Size();
  for (int i = 0; i < SelectNum(); ++i) bytes += m_selects[i]->Size();
  bytes += uint64_t(m_merged->Size());
  return bytes;
}

}  // namespace neet
