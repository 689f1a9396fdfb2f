/*
 * Checks which refreshes a word of flag bits sets off, and in what order. Each table row gives
 * DispatchFormUpdate its bits and whether a document is present, with a Recorder as the target.
 * The recorder's overrides only append a name to one list, so comparing that list with the row's
 * shows a missing, extra, repeated or misplaced refresh.
 */
#include "app/registry/form_update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the name of each refresh in the order it runs.
class Recorder : public FormUpdateTarget {
 public:
  std::vector<std::string> calls;
  void BrushListRefresh() override { calls.push_back("brush list"); }
  void BrushControlRefresh() override { calls.push_back("brush control"); }
  void ChildUpdateView() override { calls.push_back("view"); }
  void ChildFormResize() override { calls.push_back("layout"); }
  void ChildScrollBars() override { calls.push_back("scroll bars"); }
  void ChildLayerPreview() override { calls.push_back("layer preview"); }
  void LayerShowActiveTop() override { calls.push_back("layer top"); }
  void ColorUpdateView() override { calls.push_back("colour"); }
  void ColorOnSpoit() override { calls.push_back("picked colour"); }
  void LayerUpdateView() override { calls.push_back("layer list"); }
  void LayerFormResize() override { calls.push_back("layer layout"); }
  void ObjectUpdateView() override { calls.push_back("object list"); }
  void ObjectFormResize() override { calls.push_back("object layout"); }
  void NaviUpdateView() override { calls.push_back("navigator"); }
  void NaviFormResize() override { calls.push_back("navigator layout"); }
  void AlignUpdateControl() override { calls.push_back("snap bar"); }
  void ControlUpdateView() override { calls.push_back("tool options"); }
  void ToolbarUpdateView() override { calls.push_back("toolbar"); }
  void ToolbarSetActiveTool() override { calls.push_back("active tool"); }
};

TEST(FormUpdate, RefreshesRunInTheirFixedOrder) {
  struct Case {
    int flags;
    // Without a document the view, layout and scroll bar refreshes drop out, while brush control
    // and navigator still run.
    bool document;
    std::vector<std::string> calls;
  };
  // The order is not that of the bits: 0x300 and 0x201 share 0x200, the layout, which leaves 0x100
  // for the view and 0x1 for the layer list, yet 0x201 runs the layout first. Bits with no refresh
  // behind them, such as 0x8000, are accepted and do nothing.
  const std::vector<Case> cases = {
      {0, true, {}},
      {0x8000, true, {}},
      {0x2000 | 0x4000 | 0x40000 | 0x800000 | 0x40000000, true, {}},
      {0x300, true, {"view", "layout"}},
      {0x300, false, {}},
      {0x201, true, {"layout", "layer list"}},
      {0x200014, true, {"brush control", "scroll bars", "navigator"}},
      {0x200014, false, {"brush control", "navigator"}},
      {0x100202, true, {"layout", "layer top", "object list"}},
      // Every bit at once: the whole order.
      {0x7fffffff,
       true,
       {"brush list", "brush control", "view", "layout", "scroll bars", "layer preview", "layer top", "colour",
        "picked colour", "layer list", "layer layout", "object list", "object layout", "navigator",
        "navigator layout", "snap bar", "tool options", "toolbar", "active tool"}},
      // A negative word (bit 31 set) still refreshes its low bits.
      {static_cast<int>(0x80000001u), true, {"layer list"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags << (c.document ? " with" : " without") << " document");
    // A new recorder for each row, since its list is never emptied.
    Recorder r;
    DispatchFormUpdate(c.flags, c.document, r);
    EXPECT_EQ(r.calls, c.calls);
  }
}

}  // namespace
