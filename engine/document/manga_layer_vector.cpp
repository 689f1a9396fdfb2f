// What a layer does with the vector objects it carries.
//
// Vector objects are not part of the engine yet: every layer holds none, so
// the bookkeeping below answers for an empty list. When the object type
// exists the layer holds its objects in a class_array_sel and these
// functions run the table bookkeeping of manga_layer_vectors.h over it;
// nothing else in the layer changes then.
#include "engine/document/manga_layer.h"

namespace neet {

int CMangaLayer::VectorObjectCount() const { return 0; }

bool CMangaLayer::VectorMovable() const { return false; }

bool CMangaLayer::Rotable() const { return false; }

bool CMangaLayer::VectorVisible() const { return false; }

uint64_t CMangaLayer::VectorSize() const { return 0; }

int CMangaLayer::VertexNum() const { return 0; }

bool CMangaLayer::SelectedVectorType(int32_t*) const { return true; }

int CMangaLayer::VectorAddIndex() const { return 0; }

void CMangaLayer::VectorSelect(const std::vector<int>&) {}

void CMangaLayer::VectorDelete() {}

void CMangaLayer::ResampleObjects(double, double) {}

void CMangaLayer::TrimObjects(const NRECT&) {}

void CMangaLayer::ResampleVector(double, double, bool, bool) { OnUpdate(); }

int CMangaLayer::VectorCenter(double* x, double* y) const {
  if (x) *x = 0;
  if (y) *y = 0;
  return 0;
}

int CMangaLayer::VectorCenter(const std::vector<int>&, double* x, double* y) const { return VectorCenter(x, y); }

void CMangaLayer::AddRoting(double, double, double) {}

void CMangaLayer::RenderObjects(CImage32*) {}

void CMangaLayer::RenderObjects(CImageTile32*, ProgressCallback) {}

}  // namespace neet
