#pragma once
// What the selection edits share: the active selection being edited, its
// undo record and its refreshes.
#include <string>

#include "engine/base/progress.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaControl;
class CMangaEngine;
class CMangaSelect;
class CMangaView;
class EditHub;

namespace select_detail {

struct SelectEdit {
  EditHub* hub = nullptr;
  CMangaEngine* document = nullptr;
  CMangaSelect* select = nullptr;
  CImageTile8* mask = nullptr;
  CMangaView* view = nullptr;
  int index = -1;

  NRECT Whole() const;
  // Records the mask over rect, with the selection's type before the
  // change; false, with nothing recorded, when the record cannot be had.
  bool Push(const NRECT& rect, const std::string& name);
  // Push for an edit that draws into the mask over `drawn`: the tiles the
  // mask lacks there are had before the step is recorded, so that a refused
  // one stops the edit with the selection as it was, and the drawing then
  // needs no memory. With startEmpty (a new selection) the mask then holds
  // nothing, but keeps its tiles under `drawn`. False, with nothing
  // changed and the out-of-memory message shown, when a tile or the record
  // cannot be had.
  bool PushDrawing(const NRECT& pushed, const NRECT& drawn, const std::string& name, bool startEmpty);
  // The marching-ants outline rebuilt from the mask.
  void Outline();
  // Releases the tiles around r that the edit left all zero; a mask left
  // without tiles is no shape. A selection counts by its tiles: one of
  // nothing would still hold off every brush, fill and copy.
  void ReleaseEmptied(const NRECT& r);
  void Refresh(const NRECT& r);
  void RefreshNew(const NRECT& r);
  // Says the edit stopped for lack of memory, with the selection as it was.
  void NoMemory() const;
};

// True when the user has pressed Cancel: the progress window answers every
// report with false from then on. The report itself says the step is done.
// A step that failed without it ran out of memory.
bool StopAsked(ProgressCallback progress);

// False while the edit lock is held or without a document or selection.
bool Begin(EditHub* hub, SelectEdit& edit);
// The hub's drawing state, or the defaults when it has none.
const CMangaControl& Options(EditHub* hub, CMangaControl& fallback);
NRECT Join(NRECT a, const NRECT& b);

}  // namespace select_detail
}  // namespace neet
