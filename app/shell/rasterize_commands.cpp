#include "engine/base/long_operation.h"
#include "engine/base/no_memory_message.h"
#include "engine/base/units.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_system.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/selected_part.h"
#include "engine/image/rect.h"
#include "engine/image/stretch.h"
// Qt after this line.
#include "app/shell/rasterize_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <algorithm>

#include "app/objects/form_object.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/shell/canvas_commands.h"
#include "app/shell/command_rules.h"
#include "app/shell/main_form.h"
#include "app/shell/mdi_child.h"
#include "app/windows/form_rasterize_option.h"

namespace {

// The flatten of one depth (rows limited to the selection's box when there
// is a selection), then the fit. False when nothing was produced.
template <class Tile>
bool Flatten(neet::CMangaEngine& document, const neet::CRasterizeOption& option, bool fit, int fitW, int fitH,
             Tile& out) {
  if (!neet::FlattenSelected(document, option, out, neet::MangaCallback())) return false;
  if (!fit) return true;
  neet::NRECT target;
  neet::FitRect(fitW, fitH, out.Width(), out.Height(), target);
  Tile scaled;
  if (!scaled.Resize(std::max(target.w, 1), std::max(target.h, 1))) return false;
  if constexpr (std::is_same_v<typename Tile::PixelType, neet::TBpp32>)
    neet::Stretch32(&scaled, &out, 0, 0, scaled.Width(), scaled.Height(), neet::stretchAverage, nullptr);
  else
    neet::Stretch8(&scaled, &out, 0, 0, scaled.Width(), scaled.Height(), neet::stretchAverage, nullptr);
  std::swap(out, scaled);
  return true;
}

}  // namespace

int RenderBase(neet::CImageTile32& colour, neet::CImageTile8& grey, int* dpi) {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  neet::CMangaEngine* document = child ? child->Engine() : nullptr;
  if (!document || !FormRasterizeOption) return -1;
  if (dpi) *dpi = document->Dpi();
  TFormRasterizeOption& dialog = *FormRasterizeOption;
  dialog.PrepareForDocument(*document);
  if (dialog.ShowModal() != platform::kModalOk) return -1;
  neet::CRasterizeOption option;
  option.background = document->CheckerBG() ? neet::TBpp32{} : document->BGColor();
  option.contrastColor = dialog.CheckBoxColor->isChecked();
  option.ignoreHalftone = dialog.CheckBoxHalftone->isChecked();
  int fitW = 0, fitH = 0;
  const bool fit = dialog.FitSize(fitW, fitH);
  const int depth = dialog.ComboBoxBpp->currentIndex();
  if (depth != 0 && depth != 1) return -1;
  bool flattened = false;
  {
    neet::LongOperationScope progress(false);
    flattened = depth == 0 ? Flatten(*document, option, fit, fitW, fitH, colour)
                           : Flatten(*document, option, fit, fitW, fitH, grey);
  }
  if (flattened) return depth == 0 ? 32 : 8;
  // A selection without a selected pixel, or the edit lock held elsewhere,
  // ends the command quietly; anything else is memory run out, and the user
  // is told why nothing came of it.
  neet::NRECT box(0, 0, document->Width(), document->Height());
  const bool selected = neet::SelectionBox(*document, box) != nullptr;
  if (!neet::EventLocked() && (!selected || (box.w > 0 && box.h > 0))) neet::ShowNoMemory(box.w, box.h);
  return -1;
}

void RenderNew() {
  neet::CImageTile32 colour;
  neet::CImageTile8 grey;
  int dpi = 0;
  const int result = RenderBase(colour, grey, &dpi);
  auto* shell = dynamic_cast<TMainForm*>(MainForm);
  if (result == -1 || !shell) return;
  if (TMDIChild* child =
          shell->CreateNewChild(result == 32 ? &colour : nullptr, result == 8 ? &grey : nullptr, nullptr, dpi))
    child->MarkHeldOnlyHere();
  MainForm->RefreshAll();
}

void RenderCopy() {
  neet::CImageTile32 colour;
  neet::CImageTile8 grey;
  int dpi = 0;
  const int result = RenderBase(colour, grey, &dpi);
  if (result == -1) return;
  neet::CWaitCursorScope wait;
  // A picture the clipboard cannot take is said; the paste position stays.
  const bool copied = result == 32 ? neet::PutOnClipboard(colour) : neet::PutOnClipboard(grey);
  // The picture replaced any pending object cut on the clipboard: its marks
  // leave the object list, or a later paste would seem to move them.
  if (FormObject) FormObject->ChangeCutState();
  // A paste into this document puts the picture where it was flattened
  // from (the selection's box, else the canvas corner), not where an
  // earlier copy came from; a document made from it takes this page's
  // resolution.
  neet::CMangaEngine* document = MainForm->AC() ? MainForm->AC()->Engine() : nullptr;
  if (copied && document && document->System()) {
    neet::NRECT box;
    const bool selected = neet::SelectionBox(*document, box) != nullptr;
    document->System()->SetCopySource(selected ? box.x : 0, selected ? box.y : 0, dpi, document);
  }
}

void EditLayerCombine() {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  if (!child || !child->Engine() || !LayersCombinable(*child->Engine())) return;
  neet::CImageTile32 colour;
  neet::CImageTile8 grey;
  int dpi = 0;
  const int result = RenderBase(colour, grey, &dpi);
  if (result == -1) return;
  neet::CMangaEngine& engine = *child->Engine();
  const int width = result == 32 ? colour.Width() : grey.Width();
  const int height = result == 32 ? colour.Height() : grey.Height();
  // The ants timer must not draw an outline while the layers are replaced.
  neet::CMangaSystem& system = MainForm->System();
  system.antsEnabled = false;
  // Replacing every layer can run out of memory part way: the document is
  // then put back as it was, with nothing recorded, and the user told.
  ChangeWholeCanvas(child, "Combine Layers", width, height, false, [&] {
    neet::LongOperationScope progress(false);
    return result == 32 ? engine.SetImage(colour) : engine.SetImage(grey);
  });
  system.antsEnabled = true;
}
