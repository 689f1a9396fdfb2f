#pragma once
// An input hub for edit tests: a view bound to its own document, an undo
// history, and counters for the calls a hub receives.
#include "engine/brush/manga_brush.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/manga_undo.h"
#include "engine/view/manga_view.h"

namespace neet {

struct FakeEditHub : EditHub {
  // align: the rulers and grid the document snaps to; none by default.
  explicit FakeEditHub(CMangaAlign* align = nullptr) : doc{align, &system} { view.Initialize(&doc); }
  CMangaView* View() override { return &view; }
  CMangaUndo* Undo() override { return &undo; }
  CMangaControl* Control() override { return &control; }
  CMangaTool* Tool() override { return nullptr; }
  CMangaBrush* Brush() override { return &brush; }
  // The pen's drawing method: the current brush's kind.
  bool SetBrushMethod(const TStrokePoint&) override {
    if (const CBrushInfo* info = control.stroke.Info()) brush.SetType(info->type);
    return true;
  }
  bool MousePressed() const override { return pressed; }
  void ClearDensityBegin() override { ++densityBegin; }
  void ClearDensityClose() override { ++densityClose; }

  CMangaSystem system;
  CMangaEngine doc{nullptr, &system};
  CMangaView view;
  CMangaUndo undo;
  CMangaControl control;
  CMangaBrush brush;
  bool pressed = false;
  int densityBegin = 0;
  int densityClose = 0;
};

}  // namespace neet
