#pragma once
// One undo or one redo step: the next record is taken out of the history,
// the state it holds is written back into the document, what it affects
// is refreshed and the view redrawn. Returns the update flag word of the
// step's kind (update_flags.h), 0 when nothing was applied; *kind gets the
// applied record's kind, or -1.
//
// Records are checked against the document before anything is written: a
// layer, object or material index that does not exist, a list of the
// wrong length, or a reorder that is not a permutation of the layers'
// IDs applies nothing (the step is still taken from the history).
#include <cstdint>

namespace platform {
class ImageDisplay;
}

namespace neet {

class CMangaEngine;
class CMangaUndo;
class CMangaView;

enum TUndoMode : int32_t {
  undoModeUndo = 0,
  undoModeRedo = 1,
};

int32_t UndoRedoAct(int mode, platform::ImageDisplay* window, CMangaEngine* engine, CMangaView* view,
                    CMangaUndo* undo, int* kind);

}  // namespace neet
