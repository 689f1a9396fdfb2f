#pragma once
// The update broadcast. Edits, the input hub and the panels return a word
// of these flags; the main window's FormUpdate turns it into refreshes of
// the document window and the tool windows, always in the order of the
// FormUpdateTarget methods below, each at most once per word. Bits without
// a refresh (0x2000, 0x4000, 0x8000, 0x40000, everything above 0x400000)
// are ignored.
#include <cstdint>

namespace update_flags {
constexpr int kLayerList = 0x1;
constexpr int kObjectList = 0x2;
constexpr int kBrushControl = 0x4;
constexpr int kColor = 0x8;
constexpr int kNaviView = 0x10;
constexpr int kNaviResize = 0x20;
constexpr int kAlign = 0x40;
constexpr int kObjectResize = 0x80;
constexpr int kChildView = 0x100;
constexpr int kChildResize = 0x200;
constexpr int kBrushList = 0x400;
constexpr int kLayerResize = 0x800;
constexpr int kColorPicked = 0x1000;
constexpr int kToolbar = 0x10000;
constexpr int kToolMode = 0x20000;
constexpr int kControl = 0x80000;
constexpr int kLayerActiveTop = 0x100000;
constexpr int kScrollBars = 0x200000;
constexpr int kLayerPreview = 0x400000;
}  // namespace update_flags

// One method per refresh, declared in the order they run.
class FormUpdateTarget {
 public:
  virtual ~FormUpdateTarget() = default;
  virtual void BrushListRefresh() = 0;       // 0x400, under the wait cursor
  virtual void BrushControlRefresh() = 0;    // 0x4
  virtual void ChildUpdateView() = 0;        // 0x100, needs a document window
  virtual void ChildFormResize() = 0;        // 0x200, needs a document window
  virtual void ChildScrollBars() = 0;        // 0x200000, needs a document window
  virtual void ChildLayerPreview() = 0;      // 0x400000, needs a document window
  virtual void LayerShowActiveTop() = 0;     // 0x100000
  virtual void ColorUpdateView() = 0;        // 0x8
  virtual void ColorOnSpoit() = 0;           // 0x1000
  virtual void LayerUpdateView() = 0;        // 0x1
  virtual void LayerFormResize() = 0;        // 0x800
  virtual void ObjectUpdateView() = 0;       // 0x2
  virtual void ObjectFormResize() = 0;       // 0x80
  virtual void NaviUpdateView() = 0;         // 0x10
  virtual void NaviFormResize() = 0;         // 0x20
  virtual void AlignUpdateControl() = 0;     // 0x40
  virtual void ControlUpdateView() = 0;      // 0x80000
  virtual void ToolbarUpdateView() = 0;      // 0x10000 (toolbar, then tool options)
  virtual void ToolbarSetActiveTool() = 0;   // 0x20000
};

// Calls target's refresh for every set bit, in order; the four document
// window refreshes only when hasDocument.
void DispatchFormUpdate(int flags, bool hasDocument, FormUpdateTarget& target);
