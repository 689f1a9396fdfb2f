#pragma once
// Document-wide edits: crop the canvas to the selection, turn or flip the
// canvas, flatten every layer but the text layers, delete the draft
// layers.
#include <cstdint>

#include "engine/base/progress.h"
#include "engine/image/rect.h"

namespace neet {

class CMangaEngine;
class EditHub;

enum TRotateKind : int32_t {
  rotateRight = 0,
  rotateLeft = 1,
  rotateMirror = 2,
  rotateUpsideDown = 3,
  rotate180 = 4,
};

constexpr int32_t kUpdateTrim = 0x11;
constexpr int32_t kUpdateCanvas = 0xaa0;

// The canvas becomes the selection's bounding rectangle (the caller has
// recorded the document). 0 while another edit holds the lock, or for a
// selection without a selected pixel.
int32_t EventTrim(EditHub* hub, ProgressCallback progress);
// The canvas a crop leaves: the bounding rectangle of the active
// selection's selected pixels; empty when none is selected.
NRECT TrimRect(const CMangaEngine& document);
// The crop itself, for a caller that already holds the edit lock. False
// when memory ran out part way: the document is then cropped in part, for
// the caller to put back.
bool TrimTo(CMangaEngine& document, const NRECT& rect, ProgressCallback progress);
// Turns or flips the canvas (TRotateKind) under its own progress display,
// recorded as one step. 0 while another edit holds the lock. A turn that
// runs out of memory leaves the document, its edited mark and its history
// as they were, and says so.
int32_t EventRotate(EditHub* hub, int32_t kind);
int32_t EventMergeWithoutTextLayer(EditHub* hub);
int32_t EventDraftDelete(EditHub* hub);
// Some layer is a draft and some layer survives deleting the drafts.
bool CanDraftDelete(EditHub* hub);

}  // namespace neet
