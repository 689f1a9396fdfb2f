/*
 * Turns a word of update flags into calls on a FormUpdateTarget by walking one table from top to
 * bottom. The table's order, not the bit values, decides what runs first: 0x101 with a document
 * runs ChildUpdateView and then LayerUpdateView, and without a document only the latter.
 */
#include "app/registry/form_update.h"

#include <array>

namespace {

struct Refresh {
  int bit;
  bool needsDocument;
  void (FormUpdateTarget::*run)();
};

using namespace update_flags;
using T = FormUpdateTarget;

// A row too many fails to compile, but a row too few leaves a zeroed entry whose bit 0 matches no
// flags.
constexpr std::array<Refresh, 19> kRefreshes = {{
    {kBrushList, false, &T::BrushListRefresh},
    {kBrushControl, false, &T::BrushControlRefresh},
    {kChildView, true, &T::ChildUpdateView},
    {kChildResize, true, &T::ChildFormResize},
    {kScrollBars, true, &T::ChildScrollBars},
    {kLayerPreview, true, &T::ChildLayerPreview},
    {kLayerActiveTop, false, &T::LayerShowActiveTop},
    {kColor, false, &T::ColorUpdateView},
    {kColorPicked, false, &T::ColorOnSpoit},
    {kLayerList, false, &T::LayerUpdateView},
    {kLayerResize, false, &T::LayerFormResize},
    {kObjectList, false, &T::ObjectUpdateView},
    {kObjectResize, false, &T::ObjectFormResize},
    {kNaviView, false, &T::NaviUpdateView},
    {kNaviResize, false, &T::NaviFormResize},
    {kAlign, false, &T::AlignUpdateControl},
    {kControl, false, &T::ControlUpdateView},
    {kToolbar, false, &T::ToolbarUpdateView},
    {kToolMode, false, &T::ToolbarSetActiveTool},
}};

}  // namespace

void DispatchFormUpdate(int flags, bool hasDocument, FormUpdateTarget& target) {
  if (flags == 0) return;
  for (const Refresh& r : kRefreshes) {
    if ((flags & r.bit) && (hasDocument || !r.needsDocument)) (target.*r.run)();
  }
}
