/*
 * Routes each Filter-menu item, or a filter number from the repeat action, to its dialog or to the
 * pattern drawing. The dialog entries pass through Enter, which obtains the lazily made window and
 * hands it to RunFilterEntry, where the guards, the modal run and the applying happen. The cloud
 * and sand numbers skip that path because they have no dialog.
 */
#include "app/windows/filters/filter_entries.h"

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_cloud.h"
#include "app/windows/filters/filter_frame.h"
#include "app/windows/filters/form_filter_balance.h"
#include "app/windows/filters/form_filter_channel.h"
#include "app/windows/filters/form_filter_hsv.h"
#include "app/windows/filters/form_filter_level.h"
#include "app/windows/filters/form_filter_tonecurve.h"
#include "app/windows/filters/form_filter_poster.h"
#include "app/windows/filters/form_filter_argb.h"
#include "app/windows/filters/form_filter_concent.h"
#include "app/windows/filters/form_filter_gauss.h"
#include "app/windows/filters/form_filter_ryusen.h"
#include "app/windows/filters/form_filter_uni.h"
#include "app/windows/filters/form_filter_mosaic.h"
#include "app/windows/filters/form_filter_motion.h"
#include "app/windows/filters/form_filter_noise.h"
#include "app/windows/filters/form_filter_radial.h"

namespace {

// A window that cannot be had gives null, and the entry then ends silently.
template <class Form>
void Enter(LazyWindow<Form>& form) {
  if (Form* made = form.get()) RunFilterEntry(*made);
}

}  // namespace

// The display is set before the run so that the dialog opens with it, and put back to -1
// afterwards, even when the run was refused or cancelled. Without that, a request for display 1
// would still be in force at the next entry that sets none.
void FilterLevelExecute(int display) {
  if (!FormFilterLevel) return;
  FormFilterLevel->SetDisplay(display);
  Enter(FormFilterLevel);
  FormFilterLevel->SetDisplay(-1);
}
void FilterTonecurveExecute() { Enter(FormFilterTonecurve); }
void FilterChannelExecute() { Enter(FormFilterChannel); }
void FilterHSVExecute() { Enter(FormFilterHSV); }
void FilterBalanceExecute() { Enter(FormFilterBalance); }
void FilterPosterExecute() { Enter(FormFilterPoster); }
void FilterARGBExecute() { Enter(FormFilterARGB); }
void FilterGaussExecute() { Enter(FormFilterGauss); }
void FilterConcentExecute() { Enter(FormFilterConcent); }
void FilterRyusenExecute() { Enter(FormFilterRyusen); }
void FilterUniExecute() { Enter(FormFilterUni); }
void FilterMotionExecute() { Enter(FormFilterMotion); }
void FilterRadialExecute() { Enter(FormFilterRadial); }
void FilterMosaicExecute() { Enter(FormFilterMosaic); }
void FilterNoiseExecute() { Enter(FormFilterNoise); }

// The case labels follow the numbering in the header, not the order of the lines, so 4 standing
// after 9 has no effect. 7 and 8 have no case and do nothing.
void RunFilterByNumber(int n) {
  switch (n) {
    case 1: FilterLevelExecute(-1); break;
    case 2: FilterTonecurveExecute(); break;
    case 3: FilterChannelExecute(); break;
    case 5: FilterHSVExecute(); break;
    case 6: FilterBalanceExecute(); break;
    case 9: FilterPosterExecute(); break;
    case 4: FilterARGBExecute(); break;
    case 10: FilterGaussExecute(); break;
    case 11: FilterMotionExecute(); break;
    case 12: FilterRadialExecute(); break;
    case 13: FilterMosaicExecute(); break;
    case 14: FilterNoiseExecute(); break;
    case 15: FilterConcentExecute(); break;
    case 16: FilterRyusenExecute(); break;
    case 17: FilterUniExecute(); break;
    case 18: FilterCloudExecute(kPatternCloud); break;
    case 19: FilterCloudExecute(kPatternSand); break;
    default: break;
  }
}
