#pragma once
// An input hub for edit benchmarks: a view on its own document, the
// drawing state, no undo history.
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/edit/edit_hub.h"
#include "engine/view/manga_view.h"

namespace neet {

struct BenchEditHub : EditHub {
  BenchEditHub() { view.Initialize(&doc); }
  CMangaView* View() override { return &view; }
  CMangaUndo* Undo() override { return nullptr; }
  CMangaControl* Control() override { return &control; }
  CMangaTool* Tool() override { return nullptr; }
  CMangaBrush* Brush() override { return nullptr; }
  bool SetBrushMethod(const TStrokePoint&) override { return true; }
  bool MousePressed() const override { return false; }
  void ClearDensityBegin() override {}
  void ClearDensityClose() override {}
  CMangaEngine doc{nullptr, nullptr};
  CMangaView view;
  CMangaControl control;
};

}  // namespace neet
