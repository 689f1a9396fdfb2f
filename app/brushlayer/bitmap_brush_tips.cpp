/*
 * Turns the file a brush names into a list of tip images. ReadTips runs CheckTipSource first, so a
 * refused file is never decoded, and then branches on the same lower-case extension test: one
 * picture gives one tip, a packed document is opened in a temporary engine and asked for an image
 * layer by layer. Sizes are tested twice, as declared by the file and again as decoded.
 */
#include "app/brushlayer/bitmap_brush_tips.h"

#include <memory>

#include "engine/base/file_names.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/files/image_file_size.h"
#include "engine/files/load_image_auto.h"
#include "engine/files/zri_single_file.h"
#include "engine/files/zri_thumb.h"

namespace bitmap_brush_tips {

namespace {

// The sides stay 64-bit so that a huge declared size is compared before it is narrowed to int. A
// side of 0 fails like one of 2049; 2048 passes.
bool Fits(int64_t w, int64_t h) { return w >= 1 && h >= 1 && w <= kMaxTipSide && h <= kMaxTipSide; }

TipRead CheckDocument(const std::wstring& path) {
  neet::CZRIDocumentInfo info;
  if (!neet::OpenZRPDocumentInfo(path, &info)) return TipRead::unsupported;
  return Fits(info.width, info.height) ? TipRead::ok : TipRead::tooLarge;
}

}  // namespace

TipRead CheckTipSource(const std::wstring& path) {
  const std::wstring ext = neet::LowerFileExt(path);
  if (ext == L".zrp") return CheckDocument(path);
  int64_t w = 0, h = 0;
  if (!neet::ReadImageFileSize(path, ext, &w, &h)) return TipRead::unsupported;
  return Fits(w, h) ? TipRead::ok : TipRead::tooLarge;
}

TipRead ReadTips(const std::wstring& path, neet::CMangaAlign* align, neet::CMangaSystem* system,
                 std::vector<neet::CImage32>& tips) {
  // Emptied before the check, so a refused file leaves no tips of an earlier one behind.
  tips.clear();
  const TipRead check = CheckTipSource(path);
  if (check != TipRead::ok) return check;
  const std::wstring ext = neet::LowerFileExt(path);
  if (ext != L".zrp") {
    neet::CImage32 tip;
    if (!neet::LoadImageAuto(&tip, path, ext, nullptr) || !Fits(tip.Width(), tip.Height()))
      return TipRead::unsupported;
    tips.push_back(std::move(tip));
    return TipRead::ok;
  }
  auto document = std::make_unique<neet::CMangaEngine>(align, system);
  // Text layers need no font list here: only their pixels become tips.
  if (!neet::OpenZRPProject(document.get(), path, nullptr, nullptr, nullptr)) return TipRead::unsupported;
  bool refused = false;
  // The cap counts accepted tips, not layers: a layer skipped below does not use up one of the 32.
  for (int i = 0; i < document->LayerNum() && int(tips.size()) < kMaxTips; ++i) {
    neet::CMangaLayer* layer = document->LayerAt(i);
    neet::CImage32 tip;
    if (!layer || !layer->GetMultiBrushImage(&tip)) continue;
    if (!Fits(tip.Width(), tip.Height())) {
      refused = true;
      continue;
    }
    tips.push_back(std::move(tip));
  }
  // One usable tip is enough for ok, even when other layers were refused for their size.
  if (!tips.empty()) return TipRead::ok;
  return refused ? TipRead::tooLarge : TipRead::unsupported;
}

}  // namespace bitmap_brush_tips
