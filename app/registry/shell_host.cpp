/*
 * Answers questions about the active document by starting from MainForm again on each call.
 * Nothing is cached, so a switch or close of the document shows in the next call, and each pointer
 * on the way is tested before use.
 */
#include "app/registry/shell_host.h"

#include "app/registry/document_window.h"
#include "engine/document/manga_engine.h"

ShellHost* MainForm = nullptr;

DocumentWindow* ActDocument() { return MainForm ? MainForm->AC() : nullptr; }

neet::CMangaView* ActView() {
  DocumentWindow* child = ActDocument();
  return child ? child->View() : nullptr;
}

neet::CMangaUndo* ActUndo() {
  DocumentWindow* child = ActDocument();
  return child ? child->Undo() : nullptr;
}

neet::CMangaLayer* ActLayer() {
  DocumentWindow* child = ActDocument();
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  if (!engine) return nullptr;
  const int index = engine->ActiveIndex();
  return index >= 0 ? engine->LayerAt(index) : nullptr;
}

bool ActStrokeRunning() {
  DocumentWindow* child = ActDocument();
  return child && child->StrokeRunning();
}
