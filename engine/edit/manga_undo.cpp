/*
 * Records a step for an edit and later hands its records back out; applying them to the document
 * is left to the caller. A push method captures the old state with helpers such as PackLayer or
 * PackRect, takes a cleared slot through BeforePushed (or Start, which adds kind and name), fills
 * the fields its kind uses and ends with AfterPushed, which counts the step and trims the rings.
 * PopUndo and PopRedo then move m_redoOffset back and forth over the stored steps. Those that can
 * fail to pack and report it do the packing before taking the slot, because taking it discards the
 * undone steps.
 */
#include "engine/edit/manga_undo.h"

#include <algorithm>
#include <new>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_select.h"
#include "engine/edit/manga_undo_capture.h"

namespace neet {

namespace {

// Counts the tiles really allocated, not width times height, so a large but mostly empty image
// weighs little against the byte cap.
template <class Tile>
uint64_t TileBytes(const std::unique_ptr<Tile>& image) {
  return image ? uint64_t(CountAllocatedTiles(*image)) * Tile::kTileBytes : 0;
}

template <class Packer>
uint64_t PackerBytes(const std::unique_ptr<Packer>& packer) {
  return packer ? uint64_t(packer->Size()) : 0;
}

}  // namespace

CMangaUndo::CMangaUndo() = default;

CMangaUndo::~CMangaUndo() {
  for (auto& data : m_undo) Clear(&data);
  for (auto& data : m_redo) Clear(&data);
}

// The cut size set by SetCutSize survives, as does the serial counter; counts, position and saved
// serials go back to zero.
void CMangaUndo::Clear() {
  for (auto& data : m_undo) Clear(&data);
  for (auto& data : m_redo) Clear(&data);
  m_count = m_position = m_redoOffset = m_editCount = 0;
  // Worked through: with m_nextSerial at 5, the current and saved serials both become 5 and the
  // counter moves to 6. Changed and PushedSinceSaved then both answer false.
  m_serials.fill(TSerials{});
  // A fresh document counts as saved; serials are never reused, so a
  // record noted before the clear can never match again.
  m_currentSerial = m_savedSerial = m_nextSerial++;
  m_savedNextSerial = m_nextSerial;
}

// Drops the owned objects alone, so a record can be emptied without losing its kind and name. An
// owning pointer added to TUndoData needs a reset here as well, or freed slots would keep its
// memory.
void CMangaUndo::Clear(TUndoData* data) {
  if (!data) return;
  data->image32.reset();
  data->image8.reset();
  data->select.reset();
  data->image1.reset();
  data->packed32.reset();
  data->packed8.reset();
  data->packed1.reset();
  data->engine.reset();
  data->layer.reset();
  data->layer2.reset();
  data->vector.reset();
}

void CMangaUndo::InitUndoData(TUndoData* data) {
  if (!data) return;
  Clear(data);
  data->name.clear();
}

// A step's undo and redo records share one index, so both go together. The slot must already be
// wrapped into 0 to 127.
void CMangaUndo::ClearSlot(int slot) {
  Clear(&m_undo[size_t(slot)]);
  Clear(&m_redo[size_t(slot)]);
}

// Three steps pushed into an empty history leave position 3 and offset 0, so the next undo is slot
// 2. After one undo the offset is -1: the next undo is slot 1 and the next redo slot 2.
const TUndoData* CMangaUndo::NextUndo() const noexcept {
  return CanUndo() ? &m_undo[size_t(Wrap(m_position + m_redoOffset - 1))] : nullptr;
}

const TUndoData* CMangaUndo::NextRedo() const noexcept {
  return CanRedo() ? &m_redo[size_t(Wrap(m_position + m_redoOffset))] : nullptr;
}

// CutBySize decides by this sum what to drop, so a new owning field in TUndoData has to be added
// here too.
uint64_t CMangaUndo::Size(const TUndoData* data) {
  if (!data) return 0;
  uint64_t size = TileBytes(data->image32) + TileBytes(data->image8) + TileBytes(data->select) +
                  TileBytes(data->image1);
  size += PackerBytes(data->packed32) + PackerBytes(data->packed8) + PackerBytes(data->packed1);
  if (data->engine) size += data->engine->Size();
  if (data->layer) size += data->layer->Size();
  if (data->layer2) size += data->layer2->Size();
  // An object copy may hold a large placed image: counted, or such steps
  // would escape the cap.
  if (data->vector) size += VectorObjectBytes(*data->vector);
  // Capacity rather than length, since that is the memory the vector really holds.
  size += data->points.capacity() * sizeof(data->points[0]);
  return size;
}

uint64_t CMangaUndo::Size() const {
  uint64_t size = 0;
  for (const auto& data : m_undo) size += Size(&data);
  for (const auto& data : m_redo) size += Size(&data);
  return size;
}

// ---- The push frame ----

TUndoData* CMangaUndo::BeforePushed() {
  // With position 5, count 5 and offset -2, slots 3 and 4 are freed, the position becomes 3 and
  // the count 3. The loop must run before the position moves, as it counts back from the old one.
  if (m_redoOffset != 0) {
    // The undone steps can never come back: free them now rather than when
    // their slots are reached again.
    for (int k = m_redoOffset; k < 0; ++k) ClearSlot(Wrap(m_position + k));
    m_position = Wrap(m_position + m_redoOffset);
    m_count += m_redoOffset;
    m_redoOffset = 0;
  }
  // In a full ring this slot still holds the oldest step, whose two records are released here
  // before the slot is reused.
  ClearSlot(m_position);
  TUndoData* data = &m_undo[size_t(m_position)];
  // Back to neutral values, so that a push sets just the fields its kind uses. The type, layerProp
  // and vectorProp are not reset here and hold what the slot's last step left until they are
  // written.
  data->name.clear();
  data->list.clear();
  data->list2.clear();
  data->points.clear();
  data->rect.SetNull();
  data->param1 = data->param2 = data->param3 = data->param4 = 0;
  data->values.fill(0);
  data->color = 0;
  data->selectType = selectTypeNone;
  data->rotType = undoRotRight;
  return data;
}

// The returned record lies inside the ring and does not count as a step until AfterPushed runs; no
// other push may start in between.
TUndoData* CMangaUndo::Start(int32_t kind, const std::string& name) {
  TUndoData* data = BeforePushed();
  data->type = kind;
  data->name = name;
  return data;
}

void CMangaUndo::AfterPushed() {
  // From a new history the first push notes {0, 1} and the second {1, 2}. Undoing the second
  // returns to serial 1, and a different edit then notes {1, 3}: its state differs from a document
  // saved at 2, though the number of edits is the same.
  m_serials[size_t(m_position)] = TSerials{m_currentSerial, m_nextSerial};
  m_currentSerial = m_nextSerial++;
  // The count stays at 128 once the ring is full, because the new step took the slot of the
  // oldest.
  m_count = std::min(m_count + 1, kSlots);
  // The position has to move on before CutBySize, which takes the slot just behind it for the
  // newest step.
  m_position = Wrap(m_position + 1);
  CutBySize();
  ++m_editCount;
}

// Walks from the newest step to older ones, adding up both records of a slot, and cuts at the
// first step that takes the sum past the cap. A sum equal to the cap still fits.
void CMangaUndo::CutBySize() {
  if (m_count == 0) return;
  uint64_t sum = 0;
  for (int n = 0; n < m_count; ++n) {
    const int s = Wrap(m_position - 1 - n);
    // The redo record counts as well: it stays in its slot after the step is redone, until a new
    // undo replaces it or the slot is cleared.
    sum += Size(&m_undo[size_t(s)]) + Size(&m_redo[size_t(s)]);
    if (sum <= m_cutSize) continue;
    // Keep the n newer steps, or the newest alone when it passes the cap by
    // itself; every other slot is freed, stale ones included.
    const int keep = std::max(n, 1);
    // With a cap of 64 MiB and steps of 30, 20 and 20 MiB, newest first, the sum reaches 70 at n =
    // 2: two steps are kept and the other 126 slots freed. A newest step of 80 MiB gives n = 0 and
    // is kept alone.
    m_count = keep;
    // Called outside a push, the undone steps may not outnumber those kept.
    m_redoOffset = std::max(m_redoOffset, -m_count);
    // Starting at the position and going forward round the ring meets the free and oldest slots
    // first, and stops just short of the kept steps that end behind the position.
    for (int k = 0; k < kSlots - keep; ++k) ClearSlot(Wrap(m_position + k));
    return;
  }
}

// ---- Taking records out ----

const TUndoData* CMangaUndo::PopUndo(const CMangaEngine& engine) {
  // With position 5 and offset -1 the step taken is slot 3, and the offset becomes -2. The record
  // returned stays owned by the ring, so it must be used before a push or a clear empties the
  // slot.
  if (!CanUndo()) return nullptr;
  const int e = Wrap(m_position + m_redoOffset - 1);
  --m_redoOffset;
  --m_editCount;
  TUndoData& undo = m_undo[size_t(e)];
  TUndoData& redo = m_redo[size_t(e)];
  // An earlier undo of the same step may have left its capture here; it is released before the new
  // one is made.
  Clear(&redo);
  redo.type = undo.type;
  redo.name = undo.name;
  // The engine must still show the state after the step, so the caller applies the returned undo
  // record only once this call is done.
  CaptureRedo(undo, redo, engine, m_mode);
  m_currentSerial = m_serials[size_t(e)].before;
  return &undo;
}

// The slot is read before the offset moves: with position 5 and offset -2 it is slot 3, and the
// offset becomes -1. The step's undo record stays as it was pushed and serves again if the step is
// undone once more.
const TUndoData* CMangaUndo::PopRedo(const CMangaEngine&) {
  if (!CanRedo()) return nullptr;
  const int slot = Wrap(m_position + m_redoOffset);
  ++m_redoOffset;
  ++m_editCount;
  m_currentSerial = m_serials[size_t(slot)].after;
  return &m_redo[size_t(slot)];
}

// ---- Pushes ----

namespace {

// Packed before the step is taken: pixels that cannot be packed leave no
// step (and the redo steps), where a step without them could not bring the
// layer back.
template <class Tile>
bool PushRect(CMangaUndo& undo, Tile& image, const NRECT* rect, int layerIndex, int32_t kind,
              std::unique_ptr<CTilePacker<Tile>> TUndoData::*field, int32_t mode, const std::string& name) {
  // Reports success although no step was taken, so a true result does not prove that there is
  // something to undo.
  if (!rect || rect->IsNull()) return true;
  const NRECT clipped = ClipToImage(*rect, image.Width(), image.Height());
  std::unique_ptr<CTilePacker<Tile>> packed = PackRect(image, clipped, mode);
  if (!packed || !packed->IsPacked()) return false;
  // Start is private to the class, so this free function goes through the public push frame and
  // sets kind and name itself.
  TUndoData* data = undo.BeforePushed();
  data->type = kind;
  data->name = name;
  data->rect = clipped;
  data->param1 = layerIndex;
  // The member pointer picks packed32, packed8 or packed1 to suit the image's depth; the kind
  // passed in has to match it.
  data->*field = std::move(packed);
  undo.AfterPushed();
  return true;
}

}  // namespace

bool CMangaUndo::PushUndoRect(CImageTile32& image, const NRECT* rect, int layerIndex, const std::string& name) {
  return PushRect(*this, image, rect, layerIndex, undoRect32, &TUndoData::packed32, m_mode, name);
}

bool CMangaUndo::PushUndoRect(CImageTile8& image, const NRECT* rect, int layerIndex, const std::string& name) {
  return PushRect(*this, image, rect, layerIndex, undoRect8, &TUndoData::packed8, m_mode, name);
}

bool CMangaUndo::PushUndoRect(CImageTile1& image, const NRECT* rect, int layerIndex, const std::string& name) {
  return PushRect(*this, image, rect, layerIndex, undoRect1, &TUndoData::packed1, m_mode, name);
}

bool CMangaUndo::PushUndoSelectRect(CImageTile8& mask, const NRECT* rect, int selectIndex, TSelectType type,
                                    const std::string& name) {
  // Packed before the step is taken: a mask that cannot be packed leaves
  // no step (and the redo steps), where a step without it could not bring
  // the selection back.
  NRECT clipped;
  // Null at the check below means that packing failed or memory ran out. An absent or all-zero
  // rectangle gets a packer with nothing in it instead, so that it passes the check.
  std::unique_ptr<CTilePacker<CImageTile8>> packed;
  if (rect && !rect->IsNull()) {
    clipped = ClipToImage(*rect, mask.Width(), mask.Height());
    packed = PackRect(mask, clipped, m_mode);
    if (packed && !packed->IsPacked()) packed.reset();
  } else {
    // Nothing to pack; the step still stands, restoring no pixels.
    packed.reset(new (std::nothrow) CTilePacker<CImageTile8>(m_mode));
  }
  if (!packed) return false;
  TUndoData* data = Start(undoSelectRect, name);
  data->param1 = selectIndex;
  data->selectType = type;
  data->rect = clipped;
  data->packed8 = std::move(packed);
  AfterPushed();
  return true;
}

// A null layer is no failure: it pushes a step that holds the index without a layer copy.
bool CMangaUndo::PushUndoLayer(const CMangaLayer* layer, int index, const std::string& name) {
  // Packed before the step is taken: a step without the layer could not
  // bring it back, and taking it would drop the redo steps for nothing.
  std::unique_ptr<CMangaLayerPacked> packed = layer ? PackLayer(*layer) : nullptr;
  if (layer && !packed) return false;
  PushUndoLayer(std::move(packed), index, name);
  return true;
}

void CMangaUndo::PushUndoLayer(std::unique_ptr<CMangaLayerPacked> before, int index, const std::string& name) {
  TUndoData* data = Start(undoLayer, name);
  data->param1 = index;
  data->layer = std::move(before);
  AfterPushed();
}

// The new layer itself is not copied, since its index is enough to remove it again.
void CMangaUndo::PushUndoLayerAdd(int index, const std::string& name, int activeBefore) {
  TUndoData* data = Start(undoLayerAdd, name);
  data->param1 = index;
  data->param2 = activeBefore;
  AfterPushed();
}

void CMangaUndo::PushUndoLayerDelete(const CMangaLayer* layer, int index, const std::string& name) {
  PushUndoLayerDelete(layer ? PackLayer(*layer) : nullptr, index, name);
}

void CMangaUndo::PushUndoLayerDelete(std::unique_ptr<CMangaLayerPacked> layer, int index, const std::string& name) {
  TUndoData* data = Start(undoLayerDelete, name);
  data->param1 = index;
  data->layer = std::move(layer);
  AfterPushed();
}

// The parents are stored along with the two places because moving a layer can also change the
// folder it belongs to. They are read from the engine as it stands, so this has to be called
// before the move.
void CMangaUndo::PushUndoLayerInsert(const CMangaEngine& engine, int to, int from, const std::string& name) {
  TUndoData* data = Start(undoLayerInsert, name);
  data->param1 = to;
  data->param2 = from;
  data->list = LayerParentIDs(engine);
  AfterPushed();
}

// For a reordering of many layers: list2 holds the layer IDs in their old order and list the
// parent IDs in that same call's state, so both describe the table before the change.
void CMangaUndo::PushUndoLayerInserts(const CMangaEngine& engine, const std::string& name) {
  TUndoData* data = Start(undoLayerInserts, name);
  data->list2 = LayerIDs(engine);
  data->list = LayerParentIDs(engine);
  AfterPushed();
}

bool CMangaUndo::PushUndoLayerSelect(const CMangaLayer* layer, int index, CMangaSelect* select,
                                     const std::string& name) {
  // Both packed before the step is taken, as PushUndoLayer.
  std::unique_ptr<CMangaLayerPacked> packed = layer ? PackLayer(*layer) : nullptr;
  if (layer && !packed) return false;
  // PackWhole can return no packer or one that failed to pack, and both are refused below. Since
  // Start has not run yet, the redo steps survive the refusal.
  std::unique_ptr<CTilePacker<CImageTile8>> mask = select ? PackWhole(select->Mask(), m_mode) : nullptr;
  if (select && (!mask || !mask->IsPacked())) return false;
  TUndoData* data = Start(undoLayerSelect, name);
  data->param1 = index;
  data->layer = std::move(packed);
  data->packed8 = std::move(mask);
  AfterPushed();
  return true;
}

// The upper layer goes with param1 and layer, the lower one with param2 and layer2; the pairs must
// stay matched for the layers to return to their own places.
void CMangaUndo::PushUndoLayerMerge(std::unique_ptr<CMangaLayerPacked> upper, int upperIndex,
                                    std::unique_ptr<CMangaLayerPacked> lower, int lowerIndex, const std::string& name) {
  TUndoData* data = Start(undoLayerMerge, name);
  data->param1 = upperIndex;
  data->param2 = lowerIndex;
  data->layer = std::move(upper);
  data->layer2 = std::move(lower);
  AfterPushed();
}

// Holds the distance and the old place but no pixels, so even moving a huge layer adds next to
// nothing to the history's size.
void CMangaUndo::PushUndoLayerMove(const CMangaLayer*, int index, int dx, int dy, const std::string& name,
                                   const NRECT& place) {
  TUndoData* data = Start(undoLayerMove, name);
  data->param1 = index;
  data->param2 = dx;
  data->param3 = dy;
  data->rect = place;
  AfterPushed();
}

// The rectangle is clipped first and stored clipped, so that it describes exactly the part copied.
// The pixels and the mask are kept as plain tiles rather than packed, which is why Size counts
// tiles too.
void CMangaUndo::PushUndoLayerMovePart(CMangaLayer* layer, int index, const CMangaSelect* select,
                                       const NRECT* rect, const std::string& name) {
  TUndoData* data = Start(undoLayerMovePart, name);
  data->param1 = index;
  if (layer && rect) {
    data->rect = ClipToLayer(*layer, *rect);
    CopyLayerPart(*layer, data->rect, bltCopy, *data);
  }
  if (select) {
    data->selectType = select->ShapeState();
    data->select = CopyMask(select->Mask());
  }
  AfterPushed();
}

// Takes no selection: selectType stays at selectTypeNone and the mask null, as BeforePushed and
// ClearSlot left them.
void CMangaUndo::PushUndoLayerMovePartCopy(CMangaLayer* layer, int index, const NRECT* rect,
                                           const std::string& name) {
  TUndoData* data = Start(undoLayerMovePartCopy, name);
  data->param1 = index;
  if (layer && rect) {
    data->rect = ClipToLayer(*layer, *rect);
    CopyLayerPart(*layer, data->rect, bltCopy, *data);
  }
  AfterPushed();
}

// One distance for the whole list, in param2 and param3. list2 stays empty here, unlike in the
// form with an offset for each layer.
void CMangaUndo::PushUndoLayerMoveMany(const std::vector<int>& indices, int dx, int dy, const std::string& name) {
  TUndoData* data = Start(undoLayerMoveMany, name);
  data->list = indices;
  data->param2 = dx;
  data->param3 = dy;
  AfterPushed();
}

void CMangaUndo::PushUndoLayerMoveMany(const std::vector<int>& indices, const std::vector<int>& offsets,
                                       const std::string& name, std::unique_ptr<CMangaLayerPacked> kept,
                                       int keptIndex, const std::vector<int>& places,
                                       std::vector<CVector2<double>> points) {
  TUndoData* data = Start(undoLayerMoveMany, name);
  data->list = indices;
  data->list2 = offsets;
  // The places follow the offsets in the same list. With three layers the offsets fill entries 0
  // to 5 and the places begin at entry 6, so a reader finds the border at twice the length of
  // list.
  data->list2.insert(data->list2.end(), places.begin(), places.end());
  data->points = std::move(points);
  data->param1 = keptIndex;
  data->layer = std::move(kept);
  AfterPushed();
}

void CMangaUndo::PushUndoLayer2(const CMangaLayer* a, const CMangaLayer* b, int indexA, int indexB,
                                const std::string& name) {
  TUndoData* data = Start(undoLayer2, name);
  data->param1 = indexA;
  data->param2 = indexB;
  if (a) data->layer = PackLayer(*a);
  if (b) data->layer2 = PackLayer(*b);
  AfterPushed();
}

void CMangaUndo::PushUndoGroup(const CMangaEngine& engine, const std::string& name) {
  TUndoData* data = Start(undoGroup, name);
  data->list = LayerGroups(engine);
  AfterPushed();
}

void CMangaUndo::PushUndoLayerProp(int index, const TMangaLayerProp& prop, const std::string& name) {
  TUndoData* data = Start(undoLayerProp, name);
  data->param1 = index;
  data->layerProp = prop;
  AfterPushed();
}

void CMangaUndo::PushUndoVector(const CMangaVector* object, int layerIndex, int objectIndex,
                                const std::string& name) {
  TUndoData* data = Start(undoVector, name);
  data->param1 = layerIndex;
  data->param2 = objectIndex;
  if (object) data->vector = CopyVector(*object);
  AfterPushed();
}

TVectorSelection TVectorSelection::Of(const CMangaLayer& layer) {
  TVectorSelection s;
  const CMangaLayer::VectorList& objects = layer.Vectors();
  for (int i = 0; i < objects.count(); ++i)
    if (objects.selected(i)) s.selected.push_back(i);
  // An index that points at no object is not recorded, which leaves current at -1.
  if (objects.objects.valid(objects.current())) s.current = objects.current();
  return s;
}

// The added object must be gone before this runs. If objects 0 and 2 were selected and the new one
// went in at 1, the old object 2 lies at 3 until the new one is removed.
void TVectorSelection::Restore(CMangaLayer& layer) const {
  CMangaLayer::VectorList& objects = layer.Vectors();
  objects.clear_selection();
  for (int i : selected) objects.set_selected(i, true);
  if (objects.objects.valid(current)) {
    // The object table and the selection flags each keep a current index, so both are set to keep
    // them in step.
    objects.objects.set_current(current);
    objects.flags.set_current(current);
  }
  objects.select_adjust();
}

void CMangaUndo::PushUndoVectorAdd(int layerIndex, int objectIndex, const std::string& name,
                                   const TVectorSelection& before) {
  TUndoData* data = Start(undoVectorAdd, name);
  data->param1 = layerIndex;
  data->param2 = objectIndex;
  // list: the selected indices before the add, param3: the current one;
  // both as the list was without the new object.
  data->list = before.selected;
  data->param3 = before.current;
  AfterPushed();
}

void CMangaUndo::PushUndoVectorDelete(const CMangaVector* object, int layerIndex, int objectIndex,
                                      const std::string& name) {
  TUndoData* data = Start(undoVectorDelete, name);
  data->param1 = layerIndex;
  data->param2 = objectIndex;
  if (object) data->vector = CopyVector(*object);
  AfterPushed();
}

void CMangaUndo::PushUndoVectorProp(const TMangaVectorProp& prop, int layerIndex, int objectIndex,
                                    const std::string& name) {
  TUndoData* data = Start(undoVectorProp, name);
  data->param1 = layerIndex;
  data->param2 = objectIndex;
  data->vectorProp = prop;
  AfterPushed();
}

// Here param2 is the destination and param3 the source; PushUndoMatInsert stores them the other
// way round.
void CMangaUndo::PushUndoVectorInsert(int layerIndex, int to, int from, const std::string& name) {
  TUndoData* data = Start(undoVectorInsert, name);
  data->param1 = layerIndex;
  data->param2 = to;
  data->param3 = from;
  AfterPushed();
}

void CMangaUndo::PushUndoVectorMoves(const CMangaLayer* layer, int layerIndex, double dx, double dy,
                                     const std::string& name) {
  TUndoData* data = Start(undoVectorMoves, name);
  data->param1 = layerIndex;
  data->values[0] = dx;
  data->values[1] = dy;
  if (layer) {
    data->list = VisibleSelectedVectors(*layer);
    // Points off the whole pixels do not come back exactly by the opposite
    // distance: undo puts these back.
    data->points = TurnableCoordinates(*layer, data->list);
  }
  AfterPushed();
}

// The turn is kept as angle and centre, together with the coordinates before it, so that undo need
// not rely on turning back by rounded numbers.
void CMangaUndo::PushUndoVectorRotates(const CMangaLayer* layer, int layerIndex, double angle, double cx, double cy,
                                       const std::string& name) {
  TUndoData* data = Start(undoVectorRotates, name);
  data->param1 = layerIndex;
  data->values[0] = angle;
  data->values[1] = cx;
  data->values[2] = cy;
  if (layer) {
    data->list = VisibleSelectedVectors(*layer);
    data->points = TurnableCoordinates(*layer, data->list);
  }
  AfterPushed();
}

// The kind comes from the caller, and no pixels are stored: the direction alone describes the
// step.
void CMangaUndo::PushUndoRotate(TUndoType kind, TUndoRotType rot, const std::string& name) {
  TUndoData* data = Start(kind, name);
  data->rotType = rot;
  AfterPushed();
}

void CMangaUndo::PushUndoCore(const CMangaEngine& engine, const std::string& name) {
  PushUndoCore(PackEngine(engine), name);
}

void CMangaUndo::PushUndoCore(std::unique_ptr<CMangaEnginePacked> before, const std::string& name) {
  TUndoData* data = Start(undoCore, name);
  data->engine = std::move(before);
  AfterPushed();
}

// Shares the engine field with PushUndoCore; the record's type tells a run of layers from a whole
// document, and param1 and param2 give the run's first and last layer.
void CMangaUndo::PushUndoRange(const CMangaEngine& engine, int first, int last, const std::string& name) {
  TUndoData* data = Start(undoRange, name);
  data->param1 = first;
  data->param2 = last;
  data->engine = PackRange(engine, first, last);
  AfterPushed();
}

void CMangaUndo::PushUndoDpi(int before, int after, const std::string& name) {
  TUndoData* data = Start(undoDpi, name);
  data->param1 = before;
  data->param2 = after;
  AfterPushed();
}

void CMangaUndo::PushUndoBG(const CMangaEngine& engine, const std::string& name) {
  TUndoData* data = Start(undoBG, name);
  StoreBackground(engine, *data);
  AfterPushed();
}

void CMangaUndo::PushUndoMatAdd(const CMangaLayer* layer, int index, const CImageTile32* image,
                                const std::string& name) {
  TUndoData* data = Start(undoMatAdd, name);
  data->param1 = index;
  // The material must already be added and selected, because the one selected at this moment is
  // the one recorded.
  if (layer) StoreSelectedMaterial(*layer, *data);
  if (image) data->image32 = CopyImage(*image);
  AfterPushed();
}

void CMangaUndo::PushUndoMatDelete(const CMangaLayer* layer, int index, const std::string& name) {
  TUndoData* data = Start(undoMatDelete, name);
  data->param1 = index;
  if (layer) {
    StoreSelectedMaterial(*layer, *data);
    // Relies on StoreSelectedMaterial having just put the material's index in param2, so the two
    // steps cannot be swapped. When no material lies at that index, the step carries no picture.
    if (const CMangaLayerOverlayData* m = layer->Materials().Materials().at(data->param2))
      data->image32 = CopyImage(m->image);
  }
  AfterPushed();
}

void CMangaUndo::PushUndoMatMove(const CMangaLayer* layer, int index, const std::string& name) {
  TUndoData* data = Start(undoMatMove, name);
  data->param1 = index;
  if (layer) StoreSelectedMaterial(*layer, *data);
  AfterPushed();
}

// Only the two places are needed to reverse a move in the material table, so the layer is not
// looked at. The source is in param2 and the destination in param3.
void CMangaUndo::PushUndoMatInsert(const CMangaLayer*, int index, int from, int to, const std::string& name) {
  TUndoData* data = Start(undoMatInsert, name);
  data->param1 = index;
  data->param2 = from;
  data->param3 = to;
  AfterPushed();
}

}  // namespace neet
