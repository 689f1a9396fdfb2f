// What a layer does with the vector objects it carries: copying them with
// their selection, the queries and bookkeeping over the object table, the
// layer-wide geometry helpers, and rendering the objects into plain and
// tiled images. Other kinds hold no objects, so every query answers for an
// empty list there.
#include <algorithm>
#include <climits>

#include "engine/base/progress.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_detail.h"
#include "engine/document/manga_layer_vectors.h"
#include "engine/document/manga_vector_render.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

constexpr int kBandRows = 256;

bool ObjectVisible(const CMangaVector& object) { return object.prop.visible; }

// The request every whole-layer rendering starts from: layer content at the
// given origin and scale, anti-aliasing as the layer decides.
CRenderVectorInfo ContentRequest(TLayerAA aa, double originX, double originY, double scaleX, double scaleY) {
  CRenderVectorInfo info;
  info.originX = originX;
  info.originY = originY;
  info.scaleX = scaleX;
  info.scaleY = scaleY;
  info.aaMode = int32_t(aa);
  info.finalOutput = true;
  return info;
}

}  // namespace

uint64_t VectorObjectBytes(const CMangaVector& object) {
  return layer_detail::ImageSetBytes(object.image1, object.image8, object.image32, object.mip1, object.mip8,
                                     object.mip32);
}

bool CMangaLayer::CopyVectors(const CMangaLayer& source, CMangaDocumentBase* document) {
  if (&source == this) return true;
  m_vectors.clear();
  if (m_type != layerTypeVector) return true;
  const VectorList& from = source.m_vectors;
  bool whole = true;
  for (int i = 0; i < from.count(); ++i) {
    CMangaVector* copy = m_vectors.add();
    if (copy == nullptr) return false;
    whole = copy->Copy(from[i], document) && whole;
  }
  // The flags and the current object exactly as in the source, so that a
  // restored snapshot selects what the user had selected.
  for (int i = 0; i < from.count(); ++i) m_vectors.set_selected(i, from.selected(i));
  m_vectors.objects.set_current(from.current());
  m_vectors.flags.set_current(from.current());
  m_vectors.select_adjust();
  // The navigator image shows these objects; copied like the thumbnails so
  // that a restored layer shows in the navigator without a re-render.
  m_navi.Copy(source.m_navi);
  return whole;
}

int CMangaLayer::VectorObjectCount() const { return m_type == layerTypeVector ? m_vectors.count() : 0; }

bool CMangaLayer::VectorMovable() const {
  if (m_type != layerTypeVector) return false;
  return AnyVector(m_vectors, true, [](const CMangaVector& v) { return v.prop.visible && v.prop.Movable(); });
}

bool CMangaLayer::Rotable() const {
  if (m_type != layerTypeVector || m_prop.locked) return false;
  return AnyVector(m_vectors, true, [](const CMangaVector& v) { return v.prop.Rotable(); });
}

bool CMangaLayer::VectorVisible() const {
  return m_type == layerTypeVector && AnyVector(m_vectors, false, ObjectVisible);
}

uint64_t CMangaLayer::VectorSize() const {
  if (m_type != layerTypeVector) return 0;
  uint64_t bytes = 0;
  for (int i = 0; i < m_vectors.count(); ++i) bytes += VectorObjectBytes(*m_vectors[i]);
  return bytes;
}

int CMangaLayer::VertexNum() const {
  if (m_type != layerTypeVector) return 0;
  uint64_t n = 0;
  for (int i = 0; i < m_vectors.count(); ++i) {
    const CMangaVector& v = *m_vectors[i];
    n += v.prop.TypeStroke() ? v.strokePoints.size() : v.points.size();
  }
  return int(std::min<uint64_t>(n, INT_MAX));
}

bool CMangaLayer::SelectedVectorType(int32_t* type) const {
  if (m_type != layerTypeVector) return false;
  return SelectedTypeOf(m_vectors, [](const CMangaVector& v) { return int32_t(v.prop.type); }, type);
}

int CMangaLayer::VectorAddIndex() const { return m_type == layerTypeVector ? VectorAddIndexOf(m_vectors) : 0; }

void CMangaLayer::VectorSelect(const std::vector<int>& indices) {
  if (m_type == layerTypeVector) VectorSelectIn(m_vectors, indices);
}

void CMangaLayer::VectorDelete(const std::vector<const CMangaVector*>& objects) {
  if (m_type == layerTypeVector) VectorDeleteFrom(m_vectors, objects);
}

void CMangaLayer::VectorDelete() {
  if (m_type == layerTypeVector) VectorDeleteSelected(m_vectors);
}

void CMangaLayer::ResampleObjects(double fx, double fy) {
  // Each object's thumbnail is drawn again for its new shape, as after a
  // trim.
  for (int i = 0; i < m_vectors.count(); ++i) {
    CMangaVector& v = *m_vectors[i];
    v.Resample(fx, fy, false);
    v.ResizeThumb();
    v.UpdateThumb();
  }
}

void CMangaLayer::TrimObjects(const NRECT& rect) {
  for (int i = 0; i < m_vectors.count(); ++i) {
    CMangaVector& v = *m_vectors[i];
    v.MoveOffset(-rect.x, -rect.y);
    v.ResizeThumb();
    v.UpdateThumb();
  }
}

void CMangaLayer::ResampleVector(double fx, double fy, bool selectedOnly, bool keepPosition) {
  for (int i = 0; i < m_vectors.count(); ++i)
    if (!selectedOnly || m_vectors.selected(i)) m_vectors[i]->Resample(fx, fy, keepPosition);
  OnUpdate();
}

namespace {

// Mean region centre of the objects of `list` for which take(i) holds and
// that may rotate; the count.
template <class Take>
int MeanCentre(const CMangaLayer::VectorList& list, Take take, double* x, double* y) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int i = 0; i < list.count(); ++i) {
    if (!take(i) || !list[i]->prop.Rotable()) continue;
    double cx = 0, cy = 0;
    list[i]->RegionCenter(&cx, &cy);
    sx += cx;
    sy += cy;
    ++n;
  }
  if (x) *x = n ? sx / n : 0;
  if (y) *y = n ? sy / n : 0;
  return n;
}

}  // namespace

int CMangaLayer::VectorCenter(double* x, double* y) const {
  const bool vector = m_type == layerTypeVector;
  return MeanCentre(m_vectors, [this, vector](int i) { return vector && m_vectors.selected(i); }, x, y);
}

int CMangaLayer::VectorCenter(const std::vector<int>& indices, double* x, double* y) const {
  std::vector<bool> listed(size_t(m_vectors.count()), false);
  if (m_type == layerTypeVector)
    for (int i : indices)
      if (m_vectors.objects.valid(i)) listed[size_t(i)] = true;
  return MeanCentre(m_vectors, [&listed](int i) { return bool(listed[size_t(i)]); }, x, y);
}

void CMangaLayer::AddRoting(double angle, double cx, double cy) {
  if (m_type != layerTypeVector) return;
  for (int i = 0; i < m_vectors.count(); ++i) {
    if (!m_vectors.selected(i)) continue;
    CMangaVector* object = m_vectors[i];
    if (object->accumulatedRotation == 0) {
      object->turnStart.clear();
      object->AppendTurnable(object->turnStart);
    }
    object->AddRoting(angle, cx, cy);
    object->accumulatedRotation += angle;
  }
}

// ---- Rendering ----

void CMangaLayer::RenderObjects(CImage32* image) {
  if (m_type != layerTypeVector || image == nullptr) return;
  const int w = DocWidth(), h = DocHeight();
  if (w <= 0 || h <= 0 || image->Width() <= 0 || image->Height() <= 0) return;
  const CRenderVectorInfo info = ContentRequest(m_prop.aa, 0, 0, double(image->Width()) / w, double(image->Height()) / h);
  for (int i = 0; i < m_vectors.count(); ++i)
    if (ObjectVisible(*m_vectors[i])) m_vectors[i]->RenderObject(image, &info);
}

bool CMangaLayer::RenderObjects(CImageTile32* image, ProgressCallback callback) {
  if (m_type != layerTypeVector || image == nullptr) return true;
  const int w = DocWidth(), h = DocHeight();
  if (w <= 0 || h <= 0 || image->Width() <= 0 || image->Height() <= 0) return true;
  // One band image for the whole rendering, never one per band.
  CImage32 band;
  if (!band.Resize(image->Width(), kBandRows)) return false;
  bool lost = false;
  const double sx = double(image->Width()) / w, sy = double(image->Height()) / h;
  CBltInfo<TBpp32> copy;
  copy.type = bltOr;
  copy.alpha = 255;
  const int bands = image->Height() / kBandRows;
  for (int i = 0; i <= bands; ++i) {
    // A band wholly below the image (a height that is a multiple of 256)
    // has nothing to draw.
    if (i * kBandRows < image->Height()) {
      band.Fill(TBpp32{});
      const CRenderVectorInfo info = ContentRequest(m_prop.aa, 0, -double(kBandRows) * i, sx, sy);
      for (int k = 0; k < m_vectors.count(); ++k)
        if (ObjectVisible(*m_vectors[k])) m_vectors[k]->RenderObject(&band, &info);
      BltT(&copy, *image, 0, i * kBandRows, &band, 0, 0, band.Width(), kBandRows, &lost);
      if (lost) return false;
    }
    CallbackStep(callback, i, bands);
  }
  image->Optimize();
  return true;
}

}  // namespace neet
