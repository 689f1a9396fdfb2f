#include "engine/edit/copy_paste.h"

#include "engine/base/dialog.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/no_memory_message.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/edit/change_probe.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/selected_part.h"
#include "engine/image/blend_ops.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"

namespace neet {

namespace {

void Record(CMangaEngine& document, int x, int y) {
  CMangaSystem* system = document.System();
  if (!system) return;
  system->SetCopySource(x, y, document.Dpi(), &document);
}

// The selected part of the image (placed at ofsx, ofsy on the canvas) onto
// the clipboard. False when there is no selection.
template <class Image>
bool CopySelectedPart(CMangaEngine& document, Image& image, int ofsx, int ofsy, TBltType keep) {
  NRECT r;
  CImageTile8* mask = SelectionBox(document, r);
  if (!mask) return false;
  Image part;
  const bool made = SelectedPart(image, ofsx, ofsy, r, *mask, keep, part);
  if (!made && r.w > 0 && r.h > 0) {
    // Pixels were selected, so only memory can have been short: said,
    // and the last copy's position kept for its picture.
    ShowNoMemory(r.w, r.h);
    return true;
  }
  if (made && !PutOnClipboard(part)) return true;
  Record(document, r.x, r.y);
  return true;
}

template <class Image>
void CopyLayerImage(CMangaEngine& document, CMangaLayer& layer, Image& image, TBltType keep) {
  if (CopySelectedPart(document, image, layer.OffsetX(), layer.OffsetY(), keep)) return;
  if (layer.OffsetX() >= 0 && layer.OffsetY() >= 0) {
    if (PutOnClipboard(image)) Record(document, 0, 0);
    return;
  }
  // A layer reaching left of or above the canvas: from its first drawn
  // pixel on, placed where that pixel lies on the canvas.
  const NRECT drawn = image.AllocatedRectDetail();
  if (drawn.IsNull()) {
    if (PutOnClipboard(image)) Record(document, 0, 0);
    return;
  }
  Image part;
  bool lost = !part.Resize(image.Width() - drawn.x, image.Height() - drawn.y);
  if (!lost) {
    CBltInfo<typename Image::PixelType> info;
    info.type = bltOr;
    BltTT(&info, part, -drawn.x, -drawn.y, image, 0, 0, image.Width(), image.Height(), &lost);
  }
  if (lost) {
    // A part with tiles missing would be pasted as if it were the layer:
    // said, and the clipboard and the last copy's position kept.
    ShowNoMemory(part.Width(), part.Height());
    return;
  }
  if (PutOnClipboard(part)) Record(document, drawn.x + layer.OffsetX(), drawn.y + layer.OffsetY());
}

enum class TCutResult { cut, nothing, failed };

// The selected part onto the clipboard, then cleared from the layer under
// one step. Layer and history stay untouched when the part could not be
// made or put on the clipboard or the step cannot be recorded (failed:
// clearing it would lose it), or when the selected pixels were empty
// already (nothing).
template <class Image>
TCutResult CutLayerImage(EditHub* hub, CMangaEngine& document, CMangaLayer& layer, Image& image, const NRECT& r,
                   const NRECT& lr, CImageTile8& mask, TBltType keep, TBltType clear) {
  Image part;
  if (!SelectedPart(image, layer.OffsetX(), layer.OffsetY(), r, mask, keep, part)) {
    // Pixels were selected, so only memory can have been short.
    ShowNoMemory(r.w, r.h);
    return TCutResult::failed;
  }
  if (!PutOnClipboard(part)) return TCutResult::failed;
  const auto erase = [&](Image& target, const NRECT& area) {
    CBltInfo<typename Image::PixelType> info;
    info.type = clear;
    BltTT(&info, target, area.x - layer.OffsetX(), area.y - layer.OffsetY(), mask, area.x, area.y, area.w, area.h);
  };
  if (!WouldChange(image, layer.OffsetX(), layer.OffsetY(), r, erase)) return TCutResult::nothing;
  CMangaUndo* undo = hub->Undo();
  if (undo && !undo->PushUndoRect(image, &lr, document.ActiveIndex(), "Cut")) {
    ShowNoMemory(lr.w, lr.h);
    return TCutResult::failed;
  }
  erase(image, NRECT(0, 0, mask.Width(), mask.Height()));
  layer.Edit();
  return TCutResult::cut;
}

}  // namespace

void EventCopy(EditHub* hub) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaLayer* layer = document ? document->ActiveLayer() : nullptr;
  if (!layer) return;
  CWaitCursorScope wait;
  switch (layer->Type()) {
    case layerTypeText:
      if (PutOnClipboard(layer->Image32())) Record(*document, 0, 0);
      break;
    case layerTypeFolder: {
      // A folder that cannot be flattened for lack of memory puts nothing
      // on the clipboard: a blank or partial picture would be pasted as
      // if it were the folder's.
      CImageTile32 work;
      if (!document->Raster().RasterizeFolder(&work, layer)) {
        ShowNoMemory(document->Width(), document->Height());
        return;
      }
      if (!CopySelectedPart(*document, work, 0, 0, bltEraseAlphaOutside) && PutOnClipboard(work))
        Record(*document, 0, 0);
      break;
    }
    case layerType32: CopyLayerImage(*document, *layer, layer->Image32(), bltEraseAlphaOutside); break;
    case layerType8: CopyLayerImage(*document, *layer, layer->Image8(), bltEraseOutside); break;
    case layerType1: CopyLayerImage(*document, *layer, layer->Image1(), bltEraseOutside); break;
    default: break;
  }
}

void EventCopyCombined(EditHub* hub) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return;
  CWaitCursorScope wait;
  const CRasterizeOption option;
  NRECT r;
  const bool selected = SelectionBox(*document, r) != nullptr;
  // Only the selection's box is composited. A flatten that was refused (the
  // edit lock held elsewhere) or that selected nothing leaves the clipboard
  // as it was, instead of putting an empty picture there; anything else is
  // memory run out, and the user is told why nothing was copied.
  CImageTile32 picture;
  if (!FlattenSelected(*document, option, picture, nullptr)) {
    if (!selected) r = NRECT(0, 0, document->Width(), document->Height());
    if (!EventLocked() && r.w > 0 && r.h > 0) ShowNoMemory(r.w, r.h);
    return;
  }
  if (PutOnClipboard(picture)) Record(*document, selected ? r.x : 0, selected ? r.y : 0);
}

int32_t EventCut(EditHub* hub) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaLayer* layer = document ? document->ActiveLayer() : nullptr;
  if (!layer) return 0;
  CWaitCursorScope wait;
  NRECT r;
  CImageTile8* mask = SelectionBox(*document, r);
  if (!mask) return 0;
  if (layer->Type() == layerTypeVector) return 0;
  const NRECT lr(r.x - layer->OffsetX(), r.y - layer->OffsetY(), r.w, r.h);
  // Text layers and folders have no pixels of their own: nothing to clear,
  // yet the cut counts as handled.
  TCutResult cut = layer->TypeBitmap() ? TCutResult::nothing : TCutResult::cut;
  switch (layer->Type()) {
    case layerType32:
      cut = CutLayerImage(hub, *document, *layer, layer->Image32(), r, lr, *mask, bltEraseAlphaOutside, bltEraseAlpha);
      break;
    case layerType8:
      cut = CutLayerImage(hub, *document, *layer, layer->Image8(), r, lr, *mask, bltEraseOutside, bltErase);
      break;
    case layerType1:
      cut = CutLayerImage(hub, *document, *layer, layer->Image1(), r, lr, *mask, bltEraseOutside, bltErase);
      break;
    default: break;
  }
  // A part the clipboard did not take leaves the record of the picture
  // still there. The resolution is recorded too: a document made from the
  // cut part must print at the size the part had here, not at that of an
  // earlier copy elsewhere.
  if (cut == TCutResult::failed) return 0;
  Record(*document, r.x, r.y);
  // Nothing cleared: the document stays unmarked.
  if (cut == TCutResult::nothing) return kUpdateCut;
  layer->OnUpdate(lr.x, lr.y, lr.w, lr.h);
  document->UpdateCopy(lr.x, lr.y, lr.w, lr.h);
  if (CMangaView* view = hub->View()) view->AddDirty(r.x, r.y, r.w, r.h);
  document->Edit();
  layer->Edit();
  return kUpdateCut;
}

namespace {

// A picture of this program's goes back where it was copied from; another
// program's came from no place in any document and goes to the canvas
// corner, not where this program's last copy lay.
template <class Flat>
void AddPasted(EditHub* hub, const Flat& image, bool own, const std::string& name) {
  if (own)
    EventAddImage(hub, image, name);
  else
    EventAddImage(hub, image, 0, 0, name);
}

}  // namespace

int32_t EventPaste(EditHub* hub, platform::WindowHandle window) {
  if (!hub || !hub->Document()) return 0;
  CImage32 colour;
  CImage8 grey;
  CImage1 mono;
  int depth = 0;
  if (!GetClipImage(&colour, &grey, &mono, &depth)) return 0;
  const bool own = IsLocalClippedBitmap();
  if (depth == 32) {
    if (!own && ShowDialog(window, S(TMangaString(0)), DT_INFORMATION, DB_YESNO) != DR_YES) {
      for (int y = 0; y < colour.Height(); ++y)
        for (int x = 0; x < colour.Width(); ++x) colour.PixelAddressNC(0, y)[x].a = 255;
    }
    AddPasted(hub, colour, own, "Paste (32bpp)");
  } else if (depth == 8) {
    AddPasted(hub, grey, own, "Paste (8bpp)");
  } else {
    AddPasted(hub, mono, own, "Paste (1bpp)");
  }
  return kUpdatePaste;
}

namespace {

template <class Flat>
int32_t AddAtCopyPosition(EditHub* hub, const Flat& image, const std::string& name) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return 0;
  int x = 0, y = 0;
  if (const CMangaSystem* system = document->System()) system->GetCopyPos(x, y, document, image.Width(), image.Height());
  return EventAddImage(hub, image, x, y, name);
}

}  // namespace

int32_t EventAddImage(EditHub* hub, const CImage32& image, const std::string& name) {
  return AddAtCopyPosition(hub, image, name);
}

int32_t EventAddImage(EditHub* hub, const CImage8& image, const std::string& name) {
  return AddAtCopyPosition(hub, image, name);
}

int32_t EventAddImage(EditHub* hub, const CImage1& image, const std::string& name) {
  return AddAtCopyPosition(hub, image, name);
}

}  // namespace neet
