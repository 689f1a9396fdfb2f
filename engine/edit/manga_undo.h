#pragma once
// CMangaUndo: the undo history of one document. Up to 128 steps in two
// parallel rings of records: the undo ring holds what is needed to go back,
// the redo ring what is needed to go forward again, filled when the step is
// undone. Every edit pushes one step before it changes the document; the
// undo and redo commands take records back out with PopUndo / PopRedo and
// apply them.
//
// Ring bookkeeping: `position` is the slot the next step goes to, `count`
// the steps held (undone ones included), `redoOffset` minus the number of
// undone steps; the document's state lies after step position + redoOffset
// − 1. A push drops (and frees) the undone steps first; the 129th step
// overwrites the oldest. After every push the history is trimmed to its
// byte cap (64 MiB), newest steps first, keeping at least the newest one.
//
// Unsaved changes: every step carries a serial number for the state before
// it and the state after it. MarkSaved notes the current state's serial;
// the document is unchanged exactly while the current serial equals the
// noted one, whatever mix of undo, redo and new edits led there. (A plain
// count of edits minus undos reads "unchanged" after save, undo, new edit.)
//
// UI thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/edit/undo_types.h"

namespace neet {

class CMangaEngine;
class CMangaLayer;
class CMangaSelect;

// The selected objects of a vector layer by index, ascending, and the
// current one (-1 for none).
struct TVectorSelection {
  std::vector<int> selected;
  int current = -1;
  static TVectorSelection Of(const CMangaLayer& layer);
  // The layer's objects selected and current as recorded here again, as
  // they were before an object was added.
  void Restore(CMangaLayer& layer) const;
};

class CMangaUndo {
 public:
  static constexpr int kSlots = 128;
  static constexpr uint64_t kDefaultCutSize = 64ull << 20;

  CMangaUndo();
  ~CMangaUndo();
  CMangaUndo(const CMangaUndo&) = delete;
  CMangaUndo& operator=(const CMangaUndo&) = delete;

  // Frees every record; empty history; the current state counts as saved
  // (a new or freshly opened document).
  void Clear();
  // Frees the record's owned objects; type, name, parameters and lists stay.
  static void Clear(TUndoData* data);
  // Empties the name and drops the owned objects of a record.
  static void InitUndoData(TUndoData* data);
  void SetCutSize(uint64_t bytes) noexcept { m_cutSize = bytes; }
  uint64_t CutSize() const noexcept { return m_cutSize; }

  bool CanUndo() const noexcept { return m_count != 0 && m_count != -m_redoOffset; }
  bool CanRedo() const noexcept { return m_redoOffset != 0; }
  // The record the next undo / redo would use; null when there is none.
  const TUndoData* NextUndo() const noexcept;
  const TUndoData* NextRedo() const noexcept;

  // Bytes held by one record / by both rings (every slot, stale ones too).
  static uint64_t Size(const TUndoData* data);
  uint64_t Size() const;

  int Count() const noexcept { return m_count; }
  int Position() const noexcept { return m_position; }
  int RedoOffset() const noexcept { return m_redoOffset; }
  // +1 per push and redo, −1 per undo.
  int EditCount() const noexcept { return m_editCount; }

  // The save point: call after the document was saved.
  void MarkSaved() noexcept {
    m_savedSerial = m_currentSerial;
    m_savedNextSerial = m_nextSerial;
  }
  // A change the history keeps no step of (a stored snap preset): the
  // document differs from its file until the next save, whatever undo does.
  void MarkChangedOutside() noexcept { m_savedSerial = kNoSerial; }
  // True when the document differs from what was last saved (or opened).
  bool Changed() const noexcept { return m_currentSerial != m_savedSerial; }
  // True when a step was pushed since the last save (or clear), even when
  // undo has since led back to the saved state: the steps since then can
  // still be redone, so the state on screen may be worth keeping.
  bool PushedSinceSaved() const noexcept { return m_nextSerial != m_savedNextSerial; }

  // ---- Pushes: each records the state an edit is about to change ----
  //
  // Rectangles are in the image's pixels and are clipped to it before
  // packing. An all-zero rectangle pushes nothing (PushUndoRect) or a step
  // without pixels (PushUndoSelectRect).

  // False, with no step taken, when the pixels cannot be packed.
  [[nodiscard]] bool PushUndoRect(CImageTile32& image, const NRECT* rect, int layerIndex, const std::string& name);
  [[nodiscard]] bool PushUndoRect(CImageTile8& image, const NRECT* rect, int layerIndex, const std::string& name);
  [[nodiscard]] bool PushUndoRect(CImageTile1& image, const NRECT* rect, int layerIndex, const std::string& name);
  // False, with no step taken, when the mask cannot be packed.
  bool PushUndoSelectRect(CImageTile8& mask, const NRECT* rect, int selectIndex, TSelectType type,
                          const std::string& name);
  // False, with no step taken, when the layer cannot be packed; a caller
  // that goes on to change the layer must check it.
  bool PushUndoLayer(const CMangaLayer* layer, int index, const std::string& name);
  // The same with the layer packed beforehand (PackLayer), for a change
  // recorded only once it took: one that failed leaves no step.
  void PushUndoLayer(std::unique_ptr<CMangaLayerPacked> before, int index, const std::string& name);
  // activeBefore: the layer active before the add, made active again by
  // its undo; -1 for a layer added directly above it.
  void PushUndoLayerAdd(int index, const std::string& name, int activeBefore = -1);
  void PushUndoLayerDelete(const CMangaLayer* layer, int index, const std::string& name);
  // The same with the layer packed beforehand (PackLayer), so that a delete
  // with no memory for the copy can be refused before anything is lost.
  void PushUndoLayerDelete(std::unique_ptr<CMangaLayerPacked> layer, int index, const std::string& name);
  void PushUndoLayerInsert(const CMangaEngine& engine, int to, int from, const std::string& name);
  void PushUndoLayerInserts(const CMangaEngine& engine, const std::string& name);
  // False, with no step taken, when the layer or the mask cannot be packed.
  [[nodiscard]] bool PushUndoLayerSelect(const CMangaLayer* layer, int index, CMangaSelect* select,
                                         const std::string& name);
  // The pair packed (PackLayer) before the merge, so that a merge short of
  // memory, which leaves both layers as they were, records nothing.
  void PushUndoLayerMerge(std::unique_ptr<CMangaLayerPacked> upper, int upperIndex,
                          std::unique_ptr<CMangaLayerPacked> lower, int lowerIndex, const std::string& name);
  // place: the layer's offset and image size before the move, given back
  // exactly on undo (a move back by the distance can place the image
  // otherwise); none for a text layer.
  void PushUndoLayerMove(const CMangaLayer* layer, int index, int dx, int dy, const std::string& name,
                         const NRECT& place = NRECT(0, 0, 0, 0));
  // The layer's pixels under rect (and the selection's whole mask).
  void PushUndoLayerMovePart(CMangaLayer* layer, int index, const CMangaSelect* select, const NRECT* rect,
                             const std::string& name);
  void PushUndoLayerMovePartCopy(CMangaLayer* layer, int index, const NRECT* rect, const std::string& name);
  void PushUndoLayerMoveMany(const std::vector<int>& indices, int dx, int dy, const std::string& name);
  // Each listed layer with its own offset: offsets holds dx, dy per index.
  // kept: the listed layer at keptIndex as it was before the move, for a
  // layer whose objects did not all move alike (only the selected ones,
  // snapped); undo and redo restore it whole instead of moving it.
  // places, points: where the layers lay before the move (MovedPlaces),
  // given back exactly on undo, where moving back by the offsets can
  // place images otherwise and lets object coordinates drift; none to
  // only move back.
  void PushUndoLayerMoveMany(const std::vector<int>& indices, const std::vector<int>& offsets,
                             const std::string& name, std::unique_ptr<CMangaLayerPacked> kept = nullptr,
                             int keptIndex = -1, const std::vector<int>& places = {},
                             std::vector<CVector2<double>> points = {});
  void PushUndoLayer2(const CMangaLayer* a, const CMangaLayer* b, int indexA, int indexB, const std::string& name);
  void PushUndoGroup(const CMangaEngine& engine, const std::string& name);
  // The layer's properties before the change.
  void PushUndoLayerProp(int index, const TMangaLayerProp& prop, const std::string& name);
  // Object pushes: a copy of the object as it is (30, 32), the index of an
  // added object (31), its properties before the change (33), a move in the
  // object table (34: to, from), and a move or turn of the visible selected
  // objects of a layer (35, 36), which the record lists by index.
  void PushUndoVector(const CMangaVector* object, int layerIndex, int objectIndex, const std::string& name);
  // `before`: the layer's selection before the object was added (the add
  // itself selects the new object alone), which undoing the add puts back;
  // without it undo selects the object below the removed one.
  void PushUndoVectorAdd(int layerIndex, int objectIndex, const std::string& name,
                         const TVectorSelection& before = {});
  void PushUndoVectorDelete(const CMangaVector* object, int layerIndex, int objectIndex, const std::string& name);
  void PushUndoVectorProp(const TMangaVectorProp& prop, int layerIndex, int objectIndex, const std::string& name);
  void PushUndoVectorInsert(int layerIndex, int to, int from, const std::string& name);
  void PushUndoVectorMoves(const CMangaLayer* layer, int layerIndex, double dx, double dy, const std::string& name);
  void PushUndoVectorRotates(const CMangaLayer* layer, int layerIndex, double angle, double cx, double cy,
                             const std::string& name);
  void PushUndoRotate(TUndoType kind, TUndoRotType rot, const std::string& name);
  void PushUndoCore(const CMangaEngine& engine, const std::string& name);
  // The same with the document packed beforehand (PackEngine), for a change
  // recorded only once it took: one that failed leaves no step.
  void PushUndoCore(std::unique_ptr<CMangaEnginePacked> before, const std::string& name);
  void PushUndoRange(const CMangaEngine& engine, int first, int last, const std::string& name);
  void PushUndoDpi(int before, int after, const std::string& name);
  void PushUndoBG(const CMangaEngine& engine, const std::string& name);
  // Pushed after the material was added and selected: `image` is its
  // picture.
  void PushUndoMatAdd(const CMangaLayer* layer, int index, const CImageTile32* image, const std::string& name);
  void PushUndoMatDelete(const CMangaLayer* layer, int index, const std::string& name);
  void PushUndoMatMove(const CMangaLayer* layer, int index, const std::string& name);
  void PushUndoMatInsert(const CMangaLayer* layer, int index, int from, int to, const std::string& name);

  // The push frame for callers that fill a record themselves: BeforePushed
  // drops undone steps and hands out the cleared slot; AfterPushed counts
  // it, trims by size and moves the serials on.
  TUndoData* BeforePushed();
  void AfterPushed();
  // Trims the history to the byte cap, newest steps first.
  void CutBySize();

  // ---- Taking records out ----

  // Steps back: captures the document's current state into the step's redo
  // record and returns its undo record; null when nothing can be undone.
  const TUndoData* PopUndo(const CMangaEngine& engine);
  // Steps forward and returns the redo record; null when nothing can be
  // redone.
  const TUndoData* PopRedo(const CMangaEngine& engine);

 private:
  struct TSerials {
    uint64_t before = 0;
    uint64_t after = 0;
  };

  // BeforePushed with the kind and name set.
  TUndoData* Start(int32_t kind, const std::string& name);
  static int Wrap(int i) noexcept { return ((i % kSlots) + kSlots) % kSlots; }
  void ClearSlot(int slot);

  std::array<TUndoData, kSlots> m_undo;
  std::array<TUndoData, kSlots> m_redo;
  std::array<TSerials, kSlots> m_serials;
  int32_t m_mode = CTilePacker<CImageTile8>::kMethodSnappy;
  uint64_t m_cutSize = kDefaultCutSize;
  int m_count = 0;
  int m_position = 0;
  int m_redoOffset = 0;
  int m_editCount = 0;
  uint64_t m_nextSerial = 1;
  // No state has this serial: serials count up from 0.
  static constexpr uint64_t kNoSerial = ~uint64_t(0);
  uint64_t m_currentSerial = 0;
  uint64_t m_savedSerial = 0;
  uint64_t m_savedNextSerial = 1;  // m_nextSerial at the last save or clear
};

// What undoing a step captures into its redo record, by kind: the state the
// redo will bring back. Kinds without a capture leave the record at type
// and name. (manga_undo_capture.cpp)
void CaptureRedo(const TUndoData& undo, TUndoData& redo, const CMangaEngine& engine, int32_t mode);

}  // namespace neet
