#include "engine/edit/canvas_edit.h"

#include <memory>
#include <vector>

#include "engine/base/long_operation.h"
#include "engine/base/no_memory_message.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/manga_undo_capture.h"
#include "engine/edit/undo_types.h"
#include "engine/edit/edit_scopes.h"

namespace neet {

namespace {

// A layer that stays when the drafts go: not a draft, and inside no draft
// folder.
bool Survives(const CMangaEngine& document, const CMangaLayer& layer) {
  if (layer.Draft()) return false;
  const CMangaLayer* folder = document.FindLayerByID(layer.ParentID());
  for (int depth = 0; folder && depth < CMangaEngine::kMaxLayers; ++depth) {
    if (folder->Draft()) return false;
    folder = document.FindLayerByID(folder->ParentID());
  }
  return true;
}

}  // namespace

int32_t EventTrim(EditHub* hub, ProgressCallback progress) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return 0;
  CEventLockScope lock;
  if (!lock.Held()) return 0;
  const NRECT r = TrimRect(*document);
  // Tiles that hold only zeros select nothing: no 0 × 0 canvas.
  if (r.w <= 0 || r.h <= 0) return 0;
  TrimTo(*document, r, progress);
  return kUpdateTrim;
}

NRECT TrimRect(const CMangaEngine& document) {
  const CMangaSelect* select = document.ActiveSelect();
  return select ? select->Mask().AllocatedRectDetail() : NRECT();
}

bool TrimTo(CMangaEngine& document, const NRECT& rect, ProgressCallback progress) {
  // A rectangle would select the whole canvas once cropped to it.
  if (CMangaSelect* select = document.ActiveSelect(); select && select->ShapeState() == selectTypeRect)
    select->Clear();
  return document.Trim(&rect, progress);
}

int32_t EventRotate(EditHub* hub, int32_t kind) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return kUpdateCanvas;
  struct Turn {
    TUndoRotType undo;
    const char* name;
  };
  static constexpr Turn kTurns[] = {{undoRotRight, "Rotate (Right)"},
                                    {undoRotLeft, "Rotate (Left)"},
                                    {undoRotMirror, "Rotate (Mirror)"},
                                    {undoRotUpsideDown, "Rotate (Upside Down)"},
                                    {undoRot180, "Rotate (180deg)"}};
  if (kind >= 0 && kind <= 4) {
    bool turned = false;
    {
      // Held while the progress window pumps messages: no edit may enter a
      // half-turned document.
      CEventLockScope lock;
      if (!lock.Held()) return 0;
      CWaitCursorScope wait;
      // A layer that cannot be turned for want of memory would leave the
      // document half turned: it is put back as it was from a pack taken
      // first. Recorded only once every layer turned: undo turns
      // everything back. The progress ends before the putting back, which
      // then has the memory the turn held.
      turned = ChangedOrPutBack(*document, [&] {
                 LongOperationScope progress(false);
                 return document->Rotate(kind, MangaCallback());
               }) != nullptr;
      if (turned)
        if (CMangaUndo* undo = hub->Undo()) undo->PushUndoRotate(undoRotate, kTurns[kind].undo, kTurns[kind].name);
    }
    if (!turned) {
      ShowNoMemory(document->Width(), document->Height());
      return kUpdateCanvas;
    }
  }
  document->Edit();
  return kUpdateCanvas;
}

int32_t EventMergeWithoutTextLayer(EditHub* hub) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return kUpdateCanvas;
  CWaitCursorScope wait;
  // The picture is made before the step: a canvas it cannot be made for
  // (no pixels, or no memory) leaves the document and its history alone.
  CImageTile32 merged;
  if (document->Width() < 1 || document->Height() < 1 || !merged.Resize(document->Width(), document->Height()))
    return kUpdateCanvas;
  CRasterizeOption option;
  option.background = TBpp32{255, 255, 255, 255};
  option.skipText = true;
  // A composite that fails (the edit lock held, or its tiles out of
  // memory) would replace every layer by a blank or partial picture.
  if (!document->Raster().Rasterize(&merged, &option, 0, document->Height(), nullptr)) {
    if (!EventLocked()) ShowNoMemory(document->Width(), document->Height());
    return kUpdateCanvas;
  }
  if (CMangaUndo* undo = hub->Undo()) undo->PushUndoCore(*document, "Merge");
  std::vector<std::unique_ptr<CMangaLayer>> texts;
  for (int i = 0; i < document->LayerNum(); ++i) {
    const CMangaLayer* layer = document->LayerAt(i);
    if (layer->Type() != layerTypeText) continue;
    auto copy = std::make_unique<CMangaLayer>();
    if (copy->Copy(*layer, document)) texts.push_back(std::move(copy));
  }
  if (!document->SetImage(merged)) return kUpdateCanvas;
  document->Edit();
  for (const auto& kept : texts) {
    int index = -1;
    CMangaLayer* text = document->AddLayerText(&index, false);
    if (!text) break;
    // The old IDs may be the merged layer's now, and the old folders are
    // gone: a fresh ID at the top level.
    const int id = text->ID();
    text->Copy(*kept, document);
    text->SetID(id);
    text->SetParentID(-1);
  }
  return kUpdateCanvas;
}

int32_t EventDraftDelete(EditHub* hub) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return kUpdateCanvas;
  // No draft: nothing to delete, so no step.
  bool draft = false;
  for (int i = 0; i < document->LayerNum() && !draft; ++i) draft = document->LayerAt(i)->Draft();
  if (!draft) return kUpdateCanvas;
  // Another edit may be drawing into one of them: nothing is deleted under it.
  CEventLockScope lock;
  if (!lock.Held()) return kUpdateCanvas;
  {
    CWaitCursorScope wait;
    if (CMangaUndo* undo = hub->Undo()) {
      // Without a copy to undo from, the drafts would be gone for good.
      std::unique_ptr<CMangaEnginePacked> before = PackEngine(*document);
      if (!before) {
        ShowNoMemory(document->Width(), document->Height());
        return kUpdateCanvas;
      }
      undo->PushUndoCore(std::move(before), "Delete Draft");
    }
  }
  CMangaSystem* system = document->System();
  if (system) system->antsEnabled = false;
  for (;;) {
    int found = -1;
    for (int i = 0; i < document->LayerNum() && found < 0; ++i)
      if (document->LayerAt(i)->Draft()) found = i;
    // The last layer stays whatever its flag.
    if (found < 0 || document->LayerNum() <= 1) break;
    const int before = document->LayerNum();
    document->RemoveLayer(found);
    if (document->LayerNum() == before) break;
  }
  document->Edit();
  document->SetActive(document->LayerNum() - 1);
  if (system) system->antsEnabled = true;
  return kUpdateCanvas;
}

bool CanDraftDelete(EditHub* hub) {
  const CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return false;
  bool draft = false, survivor = false;
  for (int i = 0; i < document->LayerNum(); ++i) {
    const CMangaLayer& layer = *document->LayerAt(i);
    draft = draft || layer.Draft();
    survivor = survivor || Survives(*document, layer);
  }
  return draft && survivor;
}

}  // namespace neet
