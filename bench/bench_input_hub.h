#pragma once
// An input hub for pointer benchmarks: its own document (one 32-bit layer),
// view, undo history, drawing state with the pen brush, and tool; no tablet.
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/edit/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"

namespace neet {

struct BenchInputHub {
  // rulers: the view draws its rulers (off: the view shows the document alone).
  BenchInputHub(int docW, int docH, int clientW, int clientH, bool rulers = true) {
    system.rulerShow = rulers;
    doc.Initialize(docW, docH, layerType32);
    view.Initialize(&doc);
    view.ResizeView(clientW, clientH);
    control.stroke.SetInfo(&control.normalBrush);
    hub.Initialize(&view, &tool, &undo, &control, nullptr);
  }

  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc{&align, &system};
  CMangaView view;
  CMangaUndo undo;
  CMangaControl control;
  CMangaTool tool;
  CMangaEvent hub;
};

}  // namespace neet
