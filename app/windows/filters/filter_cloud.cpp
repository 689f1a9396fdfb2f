/*
 * Fills the active grey or colour layer with value noise without showing a settings dialog. The
 * guards come first, then a question for large works, then the noise settings, and last the
 * drawing under the event lock. ApplyLayerFilter supplies the area, the mask and the undo step;
 * the size worked out here only decides whether to ask.
 */
#include "engine/base/system_services.h"
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_window.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/clouds.h"
#include "engine/edit/filter_area.h"
#include "engine/input/manga_event.h"

#include "app/windows/filters/filter_cloud.h"

#include <string>

#include <QWidget>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/windows/filters/filter_frame.h"
#include "platform/os/image_display.h"

namespace {

constexpr int kMainStrLargeRange = 44;

// The size the pattern is worked out over: the bounding box of the
// selection's pixels, else the whole layer.
void WorkSize(neet::CMangaEngine* document, long long* w, long long* h) {
  // Dereferenced without a test, so callers must have passed CanEditActiveLayer, which refuses a
  // document without an active layer.
  const neet::CMangaLayer* layer = document->ActiveLayer();
  *w = layer->Width();
  *h = layer->Height();
  if (const neet::CImageTile8* mask = neet::FilterSelectionMask(document)) {
    const neet::NRECT box = mask->AllocatedRectDetail();
    *w = box.w;
    *h = box.h;
  }
}

}  // namespace

void FilterCloudExecute(int kind) {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  // Another long operation pumping messages holds the lock: its document
  // must not change underneath it.
  if (!child || neet::EventLocked() || !CanEditActiveLayer(child)) return;
  neet::CMangaEngine* document = child->Engine();
  // ApplyLayerFilter tests the kind again, but testing it here keeps a 1-bit layer from raising
  // the size question for nothing.
  if (!(FilterKindOf(document->ActiveLayer()) & (kFilterColour | kFilterGrey))) return;

  long long w = 0, h = 0;
  WorkSize(document, &w, &h);
  // The limit itself already asks: 2048 by 2048 gives 4194304 and asks, 2048 by 2047 does not. The
  // factors are long long, so the product does not overflow at int size.
  if (w * h >= kCloudAskPixels) {
    const std::wstring text = MainStr(kMainStrLargeRange) + L"\n\n" + std::to_wstring(w) + L" * " +
                              std::to_wstring(h) + L" pixel";
    // Owned by the document window, whose display is the widget.
    QWidget* owner = dynamic_cast<QWidget*>(child->Handle());
    if (neet::ShowDialog(owner, text, neet::DT_INFORMATION, neet::DB_OKCANCEL) != neet::DR_OK) return;
  }

  neet::CValueNoiseInfo settings;
  settings.seed = neet::NTick();
  if (kind == kPatternSand)
    settings.SetSand();
  else
    settings.SetCloud();
  neet::CMangaControl* control = child->Hub()->Control();
  {
    // Taken after the question, so the lock is not held while the message box waits. Another
    // operation may have taken it meanwhile, hence the second test although EventLocked was false
    // above.
    neet::CEventLockScope lock;
    if (!lock.Held()) return;
    ApplyLayerFilter(child, "Filter (Cloud)", kFilterColour | kFilterGrey,
                     [&](const neet::CFilterInfo& info, const FilterTarget& target, double) {
                       if (target.image32)
                         neet::ValueNoise32(&info, target.image32, control->Color(), control->ColorBG(), &settings);
                       if (target.image8)
                         neet::ValueNoise8(&info, target.image8, neet::TBpp8(control->Color8()),
                                           neet::TBpp8(control->ColorBG8()), &settings);
                     });
  }
  child->UpdateView();
}
