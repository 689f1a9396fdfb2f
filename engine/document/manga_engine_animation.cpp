/*
 * Maps layer table positions to frame numbers and back by counting top-level layers, and keeps two
 * darkness images of the frames on either side of a given one. Follow drives the refresh: it
 * resolves a layer to its root, sets the shown frame, then re-renders both neighbours through
 * Update, which rasterizes or clears. Export order and next/previous stepping work on a separately
 * built list of root indices.
 */
#include "engine/document/manga_engine_animation.h"

#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/image/tile_blit.h"

namespace neet {

CMangaEngineAnimation::CMangaEngineAnimation(CMangaEngine* document) : m_document(document) {
  m_prev.Resize(0, 0);
  m_next.Resize(0, 0);
  m_prevMip.SetSource(&m_prev);
  m_nextMip.SetSource(&m_next);
  RebuildLevels(m_prevMip);
  RebuildLevels(m_nextMip);
}

void CMangaEngineAnimation::RebuildLevels(Mipmap& mip) {
  mip.Resize();
  // Ascending order matters, since level k is computed from level k − 1.
  for (int k = 1; k <= Mipmap::kLevels; ++k) mip.CreateMipmap(mip.Level(k), mip.Level(k - 1));
}

int CMangaEngineAnimation::FrameIndex(int i) const {
  if (m_document->LayerAt(i) == nullptr) return -1;
  int frame = 0;
  // Only layers strictly below i count. With a child at 0, its folder at 1 and a plain layer at 2,
  // the results are 0, 0 and 1; the child shares its folder's number because it sits below it.
  for (int k = 0; k < i; ++k) frame += m_document->LayerAt(k)->ParentID() == -1;
  return frame;
}

int CMangaEngineAnimation::LayerIndex(int frame) const {
  if (frame < 0) return -1;
  int seen = 0;
  for (int k = 0; k < m_document->LayerNum(); ++k) {
    if (m_document->LayerAt(k)->ParentID() != -1) continue;
    if (seen++ == frame) return k;
  }
  return -1;
}

void CMangaEngineAnimation::UpdateOnion(int i) {
  const int frame = FrameIndex(i);
  // At frame 0 this asks for −1, which LayerIndex rejects, so the previous skin is cleared.
  Update(frame - 1, m_prev, m_prevMip);
  Update(frame + 1, m_next, m_nextMip);
}

void CMangaEngineAnimation::Follow(int i) {
  if (!m_on) return;
  const int root = m_document->LayerRoot(i);
  SetActiveFromLayer(root);
  UpdateOnion(root);
}

void CMangaEngineAnimation::Update(int frame, CImageTile8& image, Mipmap& mip) {
  const int index = LayerIndex(frame);
  if (index >= 0)
    Rasterize(m_document->LayerAt(index), image, mip);
  else
    Clear(image, mip);
}

void CMangaEngineAnimation::Rasterize(CMangaLayer* layer, CImageTile8& image, Mipmap& mip) {
  CImageTile32 flat;
  m_document->Raster().RasterizeFolder(&flat, layer);
  image.Resize(flat.Width(), flat.Height());
  image.Clear();
  CBltInfo<TBpp8> info;
  info.type = bltNormal;
  info.alpha = 255;
  BltTT(&info, image, 0, 0, flat, 0, 0, flat.Width(), flat.Height());
  image.Optimize();
  mip.SetSource(&image);
  RebuildLevels(mip);
}

void CMangaEngineAnimation::Clear(CImageTile8& image, Mipmap& mip) {
  image.Clear();
  mip.SetSource(&image);
  RebuildLevels(mip);
}

std::vector<int> CMangaEngineAnimation::GetExportLayerIndex() const {
  std::vector<int> roots;
  for (int k = 0; k < m_document->LayerNum(); ++k) {
    const int root = m_document->LayerRoot(k);
    // Comparing with the last entry alone suffices while layers of one root are adjacent: roots 1,
    // 1, 2 give {1, 2}.
    if (roots.empty() || roots.back() != root) roots.push_back(root);
  }
  return roots;
}

int CMangaEngineAnimation::Neighbour(int step) const {
  const std::vector<int> roots = GetExportLayerIndex();
  if (roots.size() < 2) return -1;
  const int active = m_document->ActiveIndex();
  if (active < 0) return -1;
  const auto at = std::find(roots.begin(), roots.end(), m_document->LayerRoot(active));
  if (at == roots.end()) return -1;
  // The position stays signed so that stepping back from the first entry gives −1 and is caught
  // before the cast.
  const auto position = at - roots.begin() + step;
  if (position < 0 || position >= static_cast<long>(roots.size())) return -1;
  return roots[size_t(position)];
}

int CMangaEngineAnimation::NextIndex() const { return Neighbour(1); }
int CMangaEngineAnimation::PrevIndex() const { return Neighbour(-1); }

}  // namespace neet
