#pragma once
// A document window without a window, for tests of the windows that talk to
// one: it is always ready, has no view or history unless the test gives
// them, and counts its redraws. A test overrides what it watches.
#include "app/registry/document_window.h"

class StubDocumentWindow : public DocumentWindow {
 public:
  neet::CMangaView* View() override { return nullptr; }
  neet::CMangaUndo* Undo() override { return nullptr; }
  bool ViewApplied() const override { return true; }
  void UpdateView() override { ++redraws; }
  void FormResize() override {}
  void ResizeScrollBars() override {}
  void ShowLayerPreview(int) override {}

  int redraws = 0;
};
