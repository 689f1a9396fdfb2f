#include "app/windows/filters/filter_entries.h"

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_cloud.h"
#include "app/windows/filters/filter_frame.h"
#include "app/windows/filters/form_filter_argb.h"
#include "app/windows/filters/form_filter_concent.h"
#include "app/windows/filters/form_filter_gauss.h"
#include "app/windows/filters/form_filter_ryusen.h"
#include "app/windows/filters/form_filter_uni.h"

namespace {

template <class Form>
void Enter(Form* form) {
  if (form) RunFilterEntry(*form);
}

}  // namespace

void FilterARGBExecute() { Enter(FormFilterARGB); }
void FilterGaussExecute() { Enter(FormFilterGauss); }
void FilterConcentExecute() { Enter(FormFilterConcent); }
void FilterRyusenExecute() { Enter(FormFilterRyusen); }
void FilterUniExecute() { Enter(FormFilterUni); }

void RunFilterByNumber(int n) {
  switch (n) {
    case 4: FilterARGBExecute(); break;
    case 10: FilterGaussExecute(); break;
    case 15: FilterConcentExecute(); break;
    case 16: FilterRyusenExecute(); break;
    case 17: FilterUniExecute(); break;
    case 18: FilterCloudExecute(kPatternCloud); break;
    case 19: FilterCloudExecute(kPatternSand); break;
    default: break;
  }
}
