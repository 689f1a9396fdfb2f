#pragma once
// The main window and a document window as the developer windows see them:
// a shell whose active document is a compact document facade, redrawn into
// a recording display.
#include "app/dev/manga_mobile.h"
#include "tests/support/stub_document_window.h"
#include "app/registry/shell_host.h"
#include "app/settings/main_config.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"
#include "tests/view/view_fixture.h"

namespace dev_testing {

class MobileDocument : public StubDocumentWindow {
 public:
  MobileDocument() {
    mobile.CanvasNew(64, 48, 300);
    mobile.OnResize(64, 48);
  }
  neet::CMangaEngine* Engine() override { return mobile.engine.get(); }
  neet::CMangaView* View() override { return mobile.view.get(); }
  neet::CMangaUndo* Undo() override { return mobile.undo.get(); }
  void UpdateView() override {
    ++redraws;
    // What the redraw saw of the main settings.
    seenScrollCache.push_back(MainForm->System().scrollCache);
    seenMultiThread.push_back(MainForm->System().multiThread);
    mobile.view->UpdateView(&display);
  }

  neet::CMangaMobile mobile;
  neet::RecordingDisplay display;
  std::vector<bool> seenScrollCache;
  std::vector<bool> seenMultiThread;
};

class FakeShell : public ShellHost {
 public:
  FakeShell() { MainForm = this; }
  ~FakeShell() override { MainForm = nullptr; }
  DocumentWindow* AC() const override { return document; }
  DocumentWindow* ACI() const override { return document; }
  void FormUpdate(int) override {}
  void RefreshAll() override {}
  std::wstring Str(int) const override { return {}; }
  neet::CMangaSystem& System() override { return system; }
  neet::CMangaControl& Control() override { return control; }
  CMainConfig& Config() override { return config; }
  DocumentWindow* document = nullptr;
  neet::CMangaSystem system;
  neet::CMangaControl control;
  CMainConfig config;
};

// Gives the program's current tool back at the end of a test.
class ToolKeeper {
 public:
  ToolKeeper() { saved_.Copy(&neet::MangaTool()); }
  ~ToolKeeper() { neet::MangaTool().Copy(&saved_); }

 private:
  neet::CMangaTool saved_;
};

}  // namespace dev_testing
