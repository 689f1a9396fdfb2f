/*
 * Builds the snapshots that undo and redo records hold: packed tiles, copied pixels, object
 * coordinates, per-layer lists and whole-document packs. The helpers in the first half read a
 * layer, selection or document and return an owned copy or fill fields of a TUndoData. CaptureRedo
 * ties them together: it looks up the undo record's type in a table and runs the matching capture,
 * which copies the record's addressing fields and then reads the document's present state. It must
 * therefore run before the undo changes the document, since afterwards the state to redo is gone.
 */
#include "engine/edit/manga_undo_capture.h"

#include <algorithm>
#include <new>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_select.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/manga_undo.h"
#include "engine/image/blt_info.h"

namespace neet {

namespace {

// Counts grid slots that have a tile, whatever its pixels are. A 3 by 2 grid with one slot missing
// gives 5, and 0 means that the image stores no pixels at all.
template <class Tile>
int CountTiles(const Tile& image) {
  int n = 0;
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c)
      if (image.TileGet(c, r)) ++n;
  return n;
}

// A null rect packs the whole image. The result of Inflate is not passed on, so a non-null packer
// does not prove that the tiles were packed; null means only that the packer itself could not be
// allocated.
template <class Tile>
std::unique_ptr<CTilePacker<Tile>> Pack(Tile& image, const NRECT* rect, int32_t mode) {
  std::unique_ptr<CTilePacker<Tile>> packer(new (std::nothrow) CTilePacker<Tile>(mode));
  if (packer) packer->Inflate(image, rect);
  return packer;
}

template <class Tile>
std::unique_ptr<Tile> CopyTiles(const Tile& source) {
  std::unique_ptr<Tile> copy(new (std::nothrow) Tile);
  // A copy that failed part way is dropped, so callers see either a full copy or null.
  if (copy && !copy->Copy(source)) copy.reset();
  return copy;
}

// A new image of the rectangle's size holding the source's pixels under it.
template <class Tile>
std::unique_ptr<Tile> CopyPart(Tile& source, const NRECT& rect, TBltType op) {
  std::unique_ptr<Tile> part(new (std::nothrow) Tile);
  // Negative sizes become 0, so an empty rectangle yields an image of no area and null is left to
  // mean that memory ran out.
  if (!part || !part->Resize(std::max(rect.w, 0), std::max(rect.h, 0))) return nullptr;
  CBltInfo<typename Tile::PixelType> info;
  info.type = op;
  info.alpha = 255;
  // The source position is rect's corner and the target is 0, 0, so the pixel at (rect.x, rect.y)
  // lands in the new image's top left corner.
  if (rect.w > 0 && rect.h > 0) part->Blt(&info, 0, 0, source, rect.x, rect.y, rect.w, rect.h);
  return part;
}

}  // namespace

int CountAllocatedTiles(const CImageTile32& image) { return CountTiles(image); }
int CountAllocatedTiles(const CImageTile8& image) { return CountTiles(image); }
int CountAllocatedTiles(const CImageTile1& image) { return CountTiles(image); }

// Works on edges rather than sizes: (-10, 5, 30, 20) in a 100 by 15 image has edges 0, 5, 20, 15
// after clipping and returns (0, 5, 20, 10). The sums need 64 bits because x + w can exceed the
// int range; the results fit int again once they are bounded by the image.
NRECT ClipToImage(const NRECT& rect, int width, int height) {
  const int64_t left = std::max<int64_t>(rect.x, 0);
  const int64_t top = std::max<int64_t>(rect.y, 0);
  const int64_t right = std::min<int64_t>(int64_t(rect.x) + rect.w, width);
  const int64_t bottom = std::min<int64_t>(int64_t(rect.y) + rect.h, height);
  // Covers rectangles wholly outside as well as zero or negative sizes, and returns one fixed
  // value, so the position of a vanished rectangle is not kept.
  if (right <= left || bottom <= top) return NRECT(0, 0, 0, 0);
  return NRECT(int(left), int(top), int(right - left), int(bottom - top));
}

NRECT ClipToLayer(const CMangaLayer& layer, const NRECT& rect) {
  return ClipToImage(rect, layer.Width(), layer.Height());
}

std::unique_ptr<CTilePacker<CImageTile32>> PackRect(CImageTile32& image, const NRECT& rect, int32_t mode) {
  return Pack(image, &rect, mode);
}
std::unique_ptr<CTilePacker<CImageTile8>> PackRect(CImageTile8& image, const NRECT& rect, int32_t mode) {
  return Pack(image, &rect, mode);
}
std::unique_ptr<CTilePacker<CImageTile1>> PackRect(CImageTile1& image, const NRECT& rect, int32_t mode) {
  return Pack(image, &rect, mode);
}
std::unique_ptr<CTilePacker<CImageTile8>> PackWhole(CImageTile8& image, int32_t mode) {
  return Pack(image, nullptr, mode);
}

// Unlike the tile packers above, a layer pack that fails is released, so non-null means complete.
// PackEngine and PackRange keep the same rule.
std::unique_ptr<CMangaLayerPacked> PackLayer(const CMangaLayer& layer) {
  std::unique_ptr<CMangaLayerPacked> packed(new (std::nothrow) CMangaLayerPacked);
  if (packed && !packed->Inflate(layer, layer.Owner())) packed.reset();
  return packed;
}

std::unique_ptr<CMangaEnginePacked> PackEngine(const CMangaEngine& engine) {
  std::unique_ptr<CMangaEnginePacked> packed(new (std::nothrow) CMangaEnginePacked);
  if (packed && !packed->Inflate(engine)) packed.reset();
  return packed;
}

std::unique_ptr<CMangaEnginePacked> ChangedOrPutBack(CMangaEngine& engine, const std::function<bool()>& change) {
  std::unique_ptr<CMangaEnginePacked> before;
  {
    // The inner block ends the wait cursor as soon as packing is done, before the change starts.
    CWaitCursorScope wait;
    before = PackEngine(engine);
  }
  // Without a snapshot there would be no way back from a failed change, so the change is not even
  // started.
  if (!before) return nullptr;
  if (change()) return before;
  before->Deflate(engine);
  return nullptr;
}

std::unique_ptr<CMangaEnginePacked> PackRange(const CMangaEngine& engine, int first, int last) {
  std::unique_ptr<CMangaEnginePacked> packed(new (std::nothrow) CMangaEnginePacked);
  if (packed && !packed->InflateRange(engine, first, last)) packed.reset();
  return packed;
}

std::unique_ptr<CImageTile8> CopyMask(const CImageTile8& mask) { return CopyTiles(mask); }
std::unique_ptr<CImageTile32> CopyImage(const CImageTile32& image) { return CopyTiles(image); }

void CopyLayerPart(CMangaLayer& layer, const NRECT& rect, TBltType op, TUndoData& data) {
  switch (layer.Type()) {
    case layerType32:
      data.image32 = CopyPart(layer.Image32(), rect, op);
      break;
    case layerType8:
      data.image8 = CopyPart(layer.Image8(), rect, op);
      break;
    case layerType1:
      data.image1 = CopyPart(layer.Image1(), rect, op);
      break;
    default:
      break;
  }
}

std::unique_ptr<CMangaVector> CopyVector(const CMangaVector& object) {
  std::unique_ptr<CMangaVector> copy;
  // make_unique throws where the other helpers use nothrow, and building the copy may allocate
  // further; catching bad_alloc here lets callers keep testing for null only.
  try {
    copy = std::make_unique<CMangaVector>();
    if (!copy->Copy(&object, object.parent)) copy.reset();
  } catch (const std::bad_alloc&) {
    copy.reset();
  }
  return copy;
}

// Returns indices in ascending table order. They stay meaningful only while no object is inserted
// or removed before them.
std::vector<int> VisibleSelectedVectors(const CMangaLayer& layer) {
  std::vector<int> indices;
  const CMangaLayer::VectorList& objects = layer.Vectors();
  for (int i = 0; i < objects.count(); ++i)
    if (objects.selected(i) && objects[i]->prop.visible) indices.push_back(i);
  return indices;
}

// The result is one flat run without separators, so it can be read back only with the same indices
// in the same order. An index without an object adds nothing.
std::vector<CVector2<double>> TurnableCoordinates(const CMangaLayer& layer, const std::vector<int>& indices) {
  std::vector<CVector2<double>> out;
  for (int i : indices)
    if (const CMangaVector* object = layer.Vectors().at(i)) object->AppendTurnable(out);
  return out;
}

bool PutTurnableCoordinates(CMangaLayer& layer, const std::vector<int>& indices,
                            const std::vector<CVector2<double>>& from) {
  // The total is checked before the first object is touched, which is what makes a refusal leave
  // the layer unchanged.
  if (TurnableCoordinates(layer, indices).size() != from.size()) return false;
  // One position runs through the whole list across the objects. If the first object owns 4
  // coordinates and the second 2, the first reads from 0 and the second from 4.
  size_t at = 0;
  for (int i : indices)
    if (CMangaVector* object = layer.Vectors().at(i)) object->TakeTurnable(from, at);
  return true;
}

std::vector<int> AllObjects(const CMangaLayer& layer) {
  // Clamped because a negative count cast to size_t would ask for an enormous vector.
  std::vector<int> all(size_t(std::max(0, layer.Vectors().count())));
  for (size_t k = 0; k < all.size(); ++k) all[k] = int(k);
  return all;
}

void MovedPlaces(const CMangaEngine& engine, const std::vector<int>& indices, int whole, std::vector<int>& places,
                 std::vector<CVector2<double>>& points) {
  for (int i : indices) {
    const CMangaLayer* layer = engine.LayerAt(i);
    const bool image = layer && layer->TypeBitmap();
    // Four numbers are appended for each index, even when the layer is missing or has no bitmap,
    // so the entry for list position k starts at 4 * k past the point where this call began
    // appending.
    places.insert(places.end(), {image ? layer->OffsetX() : 0, image ? layer->OffsetY() : 0,
                                 image ? layer->Width() : 0, image ? layer->Height() : 0});
    // The layer given as whole adds no points because CaptureMoveMany packs it in full. Passing -1
    // excludes no layer.
    if (layer && layer->Type() == layerTypeVector && i != whole) {
      const std::vector<CVector2<double>> at = TurnableCoordinates(*layer, AllObjects(*layer));
      points.insert(points.end(), at.begin(), at.end());
    }
  }
}

namespace {

// Reads one getter over the table, so entry i belongs to layer i. Each index below LayerNum is
// expected to have a layer, as the pointer is used unchecked.
std::vector<int> EveryLayer(const CMangaEngine& engine, int (CMangaLayer::*field)() const noexcept) {
  std::vector<int> values;
  values.reserve(size_t(engine.LayerNum()));
  for (int i = 0; i < engine.LayerNum(); ++i) values.push_back((engine.LayerAt(i)->*field)());
  return values;
}

}  // namespace

std::vector<int> LayerIDs(const CMangaEngine& engine) { return EveryLayer(engine, &CMangaLayer::ID); }
std::vector<int> LayerParentIDs(const CMangaEngine& engine) { return EveryLayer(engine, &CMangaLayer::ParentID); }
std::vector<int> LayerGroups(const CMangaEngine& engine) { return EveryLayer(engine, &CMangaLayer::Group); }

void StoreBackground(const CMangaEngine& engine, TUndoData& data) {
  data.param1 = engine.CheckerBG() ? 1 : 0;
  const TBpp32 bg = engine.BGColor();
  data.param2 = bg.r;
  data.param3 = bg.g;
  data.param4 = bg.b;
}

// The kind is read from data.param3 and not from the material, so the caller must set it first. A
// missing material leaves data as it was.
void StoreMaterial(const CMangaLayer& layer, int index, TUndoData& data) {
  const CMangaLayerOverlayData* m = layer.Materials().Materials().at(index);
  if (!m) return;
  data.color = int32_t(m->color.Value());
  switch (data.param3) {
    case CMangaLayerOverlayData::kindImage:
      data.values = {m->x, m->y, m->mulx, m->muly, m->rot};
      break;
    case CMangaLayerOverlayData::kindFrameRect:
      data.values = {m->x0, m->y0, m->x1, m->y1, double(m->fw)};
      break;
    case CMangaLayerOverlayData::kindFramePoly:
      data.points = m->points;
      // Only the first value is written for a polygon; the other values keep what the record
      // already had, and the outline goes into points.
      data.values[0] = double(m->fw);
      break;
    default:
      break;
  }
}

void StoreSelectedMaterial(const CMangaLayer& layer, TUndoData& data) {
  const auto& table = layer.Materials().Materials();
  const CMangaLayerOverlayData* m = table.at(table.current());
  data.param2 = m ? table.current() : -1;
  if (!m) return;
  // Must come before StoreMaterial, which chooses its fields by param3.
  data.param3 = m->kind;
  StoreMaterial(layer, data.param2, data);
}

// ---- What undoing captures for the redo, one function per kind group ----

namespace {

// The arguments shared by the capture functions. It holds references only, so it must not outlive
// the CaptureRedo call that builds it.
struct TCapture {
  const TUndoData& undo;
  TUndoData& redo;
  const CMangaEngine& engine;
  int32_t mode;

  void CopyRect() { redo.rect = undo.rect; }
  // Leaves param4 out; a kind that needs it has to fill it separately, as the background capture
  // does.
  void CopyParams() {
    redo.param1 = undo.param1;
    redo.param2 = undo.param2;
    redo.param3 = undo.param3;
  }
  CMangaLayer* Layer(int i) const { return engine.LayerAt(i); }
};

// The pixels under the undo's rectangle are packed as they are now. When the layer is gone the
// redo still gets its rectangle and index, but no tiles.
void CaptureRect(TCapture& c) {
  c.CopyRect();
  c.redo.param1 = c.undo.param1;
  CMangaLayer* layer = c.Layer(c.undo.param1);
  if (!layer) return;
  switch (c.undo.type) {
    case undoRect32:
      c.redo.packed32 = PackRect(layer->Image32(), c.undo.rect, c.mode);
      break;
    case undoRect8:
      c.redo.packed8 = PackRect(layer->Image8(), c.undo.rect, c.mode);
      break;
    default:
      // The table sends only the three rectangle kinds here, so this branch is the 1-bit one.
      c.redo.packed1 = PackRect(layer->Image1(), c.undo.rect, c.mode);
      break;
  }
}

void CaptureSelectRect(TCapture& c) {
  c.CopyRect();
  c.redo.param1 = c.undo.param1;
  CMangaSelect* select = c.engine.SelectAt(c.undo.param1);
  if (!select) return;
  // The selection's own type, so that a redone rectangle or whole-canvas
  // selection is one again; a mask without tiles is no selection.
  const int shape = select->ShapeState();
  // Tiles are tested first, so an empty mask is selectTypeNone whatever its shape says. A mask
  // with tiles but no recorded shape becomes selectTypeOther, since calling it none would lose the
  // selection.
  c.redo.selectType = CountAllocatedTiles(select->Mask()) == 0 ? selectTypeNone
                      : shape == selectTypeNone                 ? selectTypeOther
                                                                : shape;
  // A null rectangle has nothing to pack, yet the redo still gets a packer, left without any
  // Inflate, rather than an empty field.
  if (c.undo.rect.IsNull())
    c.redo.packed8.reset(new (std::nothrow) CTilePacker<CImageTile8>(c.mode));
  else
    c.redo.packed8 = PackRect(select->Mask(), c.undo.rect, c.mode);
}

// Also serves undoLayerAdd: undoing an addition removes the layer, so its full content has to be
// saved for the redo to bring it back.
void CaptureLayer(TCapture& c) {
  c.redo.param1 = c.undo.param1;
  if (const CMangaLayer* layer = c.Layer(c.undo.param1)) c.redo.layer = PackLayer(*layer);
}

void CaptureParams(TCapture& c) { c.CopyParams(); }

// The place the redo gives back: where the move put the image.
void CaptureLayerMove(TCapture& c) {
  c.CopyParams();
  const CMangaLayer* layer = c.Layer(c.undo.param1);
  // Recorded only if the layer is a bitmap and the undo record itself carries a place; otherwise
  // the rectangle stays zero, with a width that fails the same w > 0 test on the next capture.
  c.redo.rect = layer && layer->TypeBitmap() && c.undo.rect.w > 0
                    ? NRECT(layer->OffsetX(), layer->OffsetY(), layer->Width(), layer->Height())
                    : NRECT(0, 0, 0, 0);
}

void CaptureInsert(TCapture& c) {
  c.CopyParams();
  c.redo.list = LayerParentIDs(c.engine);
}

// Stores IDs and parent IDs of the full table, in matching order: entry i of both lists describes
// the same layer.
void CaptureInserts(TCapture& c) {
  c.redo.list2 = LayerIDs(c.engine);
  c.redo.list = LayerParentIDs(c.engine);
}

void CaptureLayerSelect(TCapture& c) {
  CaptureLayer(c);
  if (CMangaSelect* select = c.engine.ActiveSelect()) c.redo.packed8 = PackWhole(select->Mask(), c.mode);
}

void CaptureMovePart(TCapture& c) {
  c.CopyRect();
  c.CopyParams();
  // Only the plain move keeps the selection. The copying variant shares the rest of this function
  // but records no mask or selection type.
  if (c.undo.type == undoLayerMovePart) {
    if (const CMangaSelect* select = c.engine.SelectAt(0)) {
      // The selection's own type, so that a redone rectangle or whole-canvas
  // selection is one again; a mask without tiles is no selection.
  const int shape = select->ShapeState();
  c.redo.selectType = CountAllocatedTiles(select->Mask()) == 0 ? selectTypeNone
                      : shape == selectTypeNone                 ? selectTypeOther
                                                                : shape;
      c.redo.select = CopyMask(select->Mask());
    }
  }
  // OR leaves tiles missing where the layer has none.
  if (CMangaLayer* layer = c.Layer(c.undo.param1)) CopyLayerPart(*layer, c.undo.rect, bltOr, c.redo);
}

void CaptureMoveMany(TCapture& c) {
  c.redo.param2 = c.undo.param2;
  c.redo.param3 = c.undo.param3;
  c.redo.list = c.undo.list;
  c.redo.list2 = c.undo.list2;
  c.redo.param1 = c.undo.param1;
  // The places the redo gives back: where the move put the layers.
  const size_t offsets = 2 * c.undo.list.size();
  if (c.undo.list2.size() > offsets) {
    // Cuts off the places from before the move but keeps the offsets, so that MovedPlaces appends
    // the present ones at the same position. A record without places is passed on as copied.
    c.redo.list2.resize(offsets);
    MovedPlaces(c.engine, c.undo.list, c.undo.layer ? c.undo.param1 : -1, c.redo.list2, c.redo.points);
  }
  if (c.undo.layer)
    if (const CMangaLayer* kept = c.Layer(c.undo.param1)) c.redo.layer = PackLayer(*kept);
}

// The two layers are packed independently, so one that is missing does not stop the other from
// being saved.
void CaptureLayer2(TCapture& c) {
  c.redo.param1 = c.undo.param1;
  c.redo.param2 = c.undo.param2;
  if (const CMangaLayer* a = c.Layer(c.undo.param1)) c.redo.layer = PackLayer(*a);
  if (const CMangaLayer* b = c.Layer(c.undo.param2)) c.redo.layer2 = PackLayer(*b);
}

void CaptureGroup(TCapture& c) { c.redo.list = LayerGroups(c.engine); }

void CaptureLayerProp(TCapture& c) {
  c.redo.param1 = c.undo.param1;
  if (const CMangaLayer* layer = c.Layer(c.undo.param1)) c.redo.layerProp = layer->Prop();
}

// The object the record names, as it is now; null when it is gone.
const CMangaVector* NamedVector(const TCapture& c) { return c.engine.VectorAt(c.undo.param1, c.undo.param2); }

void CaptureVector(TCapture& c) {
  c.CopyParams();
  if (const CMangaVector* object = NamedVector(c)) c.redo.vector = CopyVector(*object);
}

void CaptureVectorProp(TCapture& c) {
  c.CopyParams();
  if (const CMangaVector* object = NamedVector(c)) c.redo.vectorProp = object->prop;
}

// The list is copied along with the present coordinates because their order is defined by it.
void CaptureVectorMoves(TCapture& c) {
  c.CopyParams();
  c.redo.values = c.undo.values;
  c.redo.list = c.undo.list;
  if (const CMangaLayer* layer = c.Layer(c.undo.param1)) c.redo.points = TurnableCoordinates(*layer, c.undo.list);
}

void CaptureRotate(TCapture& c) { c.redo.rotType = c.undo.rotType; }

void CaptureCore(TCapture& c) { c.redo.engine = PackEngine(c.engine); }

void CaptureRange(TCapture& c) {
  c.redo.param1 = c.undo.param1;
  c.redo.param2 = c.undo.param2;
  c.redo.engine = PackRange(c.engine, c.undo.param1, c.undo.param2);
}

// The redo's param1 is taken from the undo's param2; nothing is read from the document.
void CaptureDpi(TCapture& c) { c.redo.param1 = c.undo.param2; }

void CaptureBG(TCapture& c) { StoreBackground(c.engine, c.redo); }

// Takes everything from the undo record rather than from the document. The image is cloned because
// the undo record keeps ownership of its own.
void CaptureMaterial(TCapture& c) {
  c.CopyParams();
  c.redo.values = c.undo.values;
  c.redo.points = c.undo.points;
  c.redo.color = c.undo.color;
  if (c.undo.type == undoMatAdd && c.undo.image32) c.redo.image32 = CopyImage(*c.undo.image32);
}

void CaptureMatMove(TCapture& c) {
  // Has to precede StoreMaterial, which reads the kind from the redo's param3.
  c.CopyParams();
  if (const CMangaLayer* layer = c.Layer(c.undo.param1)) StoreMaterial(*layer, c.undo.param2, c.redo);
}

struct TCaptureEntry {
  int32_t kind;
  void (*capture)(TCapture&);
};

// Pairs each kind with its capture. Kinds mapped to CaptureParams, such as deletes and merges,
// carry over three parameters and no content. A kind left out of this table gets an untouched redo
// record.
constexpr TCaptureEntry kCaptures[] = {
    {undoRect32, CaptureRect},
    {undoRect8, CaptureRect},
    {undoRect1, CaptureRect},
    {undoSelectRect, CaptureSelectRect},
    {undoLayer, CaptureLayer},
    {undoLayerAdd, CaptureLayer},
    {undoLayerDelete, CaptureParams},
    {undoLayerInsert, CaptureInsert},
    {undoLayerInserts, CaptureInserts},
    {undoLayerSelect, CaptureLayerSelect},
    {undoLayerProp, CaptureLayerProp},
    {undoLayerMerge, CaptureParams},
    {undoLayerMove, CaptureLayerMove},
    {undoLayerMovePart, CaptureMovePart},
    {undoLayerMovePartCopy, CaptureMovePart},
    {undoLayerMoveMany, CaptureMoveMany},
    {undoLayer2, CaptureLayer2},
    {undoGroup, CaptureGroup},
    {undoVector, CaptureVector},
    {undoVectorAdd, CaptureVector},
    {undoVectorDelete, CaptureParams},
    {undoVectorProp, CaptureVectorProp},
    {undoVectorInsert, CaptureParams},
    {undoVectorMoves, CaptureVectorMoves},
    {undoVectorRotates, CaptureVectorMoves},
    {undoRotate, CaptureRotate},
    {undoCore, CaptureCore},
    {undoRange, CaptureRange},
    {undoDpi, CaptureDpi},
    {undoBG, CaptureBG},
    {undoMatAdd, CaptureMaterial},
    {undoMatDelete, CaptureMaterial},
    {undoMatMove, CaptureMatMove},
    {undoMatInsert, CaptureParams},
};

}  // namespace

// Runs the first matching entry and stops. None of the captures writes redo.type, and a failed
// allocation is not reported here; it shows only as a null or unpacked field in redo.
void CaptureRedo(const TUndoData& undo, TUndoData& redo, const CMangaEngine& engine, int32_t mode) {
  TCapture capture{undo, redo, engine, mode};
  for (const TCaptureEntry& entry : kCaptures) {
    if (entry.kind != undo.type) continue;
    entry.capture(capture);
    return;
  }
}

}  // namespace neet
