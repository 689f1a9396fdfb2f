#pragma once
// Edits of the layer list and of whole layers, each one undo step: growing,
// shrinking and evening out the drawn area of grey and 1-bit layers,
// reordering (drag, one step up or down, folders moving with their
// content), duplicating, deleting, merging, converting the depth, adding a
// layer of a kind, and adding a flat image as a new layer (or as an image
// object on a vector layer). Refusals are silent and record nothing.
#include <cstdint>
#include <string>

#include "engine/base/progress.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"

namespace neet {

class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaView;
class EditHub;

// What EventLayerInsert returns for the main window's update broadcast.
constexpr int32_t kUpdateLayerInsert = 0x920;

// Kind codes of EventLayerAdd.
enum TLayerAddKind : int32_t {
  layerAddFolder = 0,
  layerAdd1 = 1,
  layerAdd8 = 8,
  layerAdd32 = 32,
  layerAddVector = -1,
  layerAddText = -2,
  layerAdd3D = -3,
};

void EventLayerExtend(EditHub* hub, int pixels, ProgressCallback progress);
void EventLayerShrink(EditHub* hub, int pixels, ProgressCallback progress);
// Every drawn pixel of an 8-bit layer (inside the selection, when there is
// one) becomes value.
void EventLayerHomogen(EditHub* hub, uint8_t value, ProgressCallback progress);
// Drags the active layer at `from` to the drop index `to`; folderId (-1:
// none) names the folder it joins.
int32_t EventLayerInsert(CMangaView* view, CMangaUndo* undo, int to, int from, int folderId);
void EventLayerInsertUpper(CMangaView* view, CMangaUndo* undo);
void EventLayerInsertLower(CMangaView* view, CMangaUndo* undo);
void EventLayerDuplicate(EditHub* hub);
void EventLayerRemove(EditHub* hub);
// Merges the active layer into the one below; refused for pairs that
// cannot be merged.
void EventLayerMergeDown(EditHub* hub);
// Merges layer i into the one below it and records the step (when undo is
// given) under `name`. False, after the out-of-memory message, with both
// layers as they were and no step, when memory ran short for the copies
// undo needs or for the merge; false and silent when either layer is
// missing. The caller checks that the pair can merge and holds the edit
// lock.
bool MergeDownRecorded(CMangaEngine& document, CMangaUndo* undo, int i, const std::string& name);
void EventLayerMergeFolder(EditHub* hub);
// The depth conversions: true when the layer was converted (and the step
// recorded); false for a layer of that depth already, or, after the
// out-of-memory message, when memory ran out (the layer as it was).
bool EventLayerConvert1(EditHub* hub);
// useColour: a 1-bit layer's grey comes from its drawing colour.
bool EventLayerConvert8(EditHub* hub, bool useColour);
bool EventLayerConvert32(EditHub* hub);
void EventLayerAdd(EditHub* hub, int32_t kind);
// A layer just added at `index` joins the clipping group it was put under:
// clipped when the layer directly above it is clipped and in its folder.
void JoinClippingGroup(CMangaEngine& document, int index);
// Tells the user that a picture or layers dropped, pasted or read in came
// to nothing because the document holds all the layers it can; with
// fileLayers, because it has no room for all the layers of a file.
void ShowLayerLimit(bool fileLayers = false);
// The image as a new layer of its depth above the active one, placed at
// (x, y) and grown to hold it; on a vector layer an image object instead
// (a document full of layers takes none, with a message).
int32_t EventAddImage(EditHub* hub, const CImage32& image, int x, int y, const std::string& name);
int32_t EventAddImage(EditHub* hub, const CImage8& image, int x, int y, const std::string& name);
int32_t EventAddImage(EditHub* hub, const CImage1& image, int x, int y, const std::string& name);

}  // namespace neet
