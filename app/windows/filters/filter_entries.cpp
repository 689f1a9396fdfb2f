#include "app/windows/filters/filter_entries.h"

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_frame.h"
#include "app/windows/filters/form_filter_gauss.h"

namespace {

template <class Form>
void Enter(Form* form) {
  if (form) RunFilterEntry(*form);
}

}  // namespace

void FilterGaussExecute() { Enter(FormFilterGauss); }

void RunFilterByNumber(int n) {
  switch (n) {
    case 10: FilterGaussExecute(); break;
    default: break;
  }
}
