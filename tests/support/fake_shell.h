#pragma once
// The main window for window tests: the active document window is whatever
// the test sets (null: none); the settings, system and tool options are the
// shell's own. The update broadcast is collected in `broadcasts`, and its
// colour refreshes reach the test's handlers as the real one calls the
// colour window.
#include "engine/brush/manga_control.h"
#include "engine/document/manga_system.h"

#include <functional>
#include <string>

#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/settings/main_config.h"

class FakeShell : public ShellHost {
 public:
  DocumentWindow* AC() const override { return document; }
  DocumentWindow* ACI() const override { return document; }
  void FormUpdate(int flags) override {
    broadcasts |= flags;
    if ((flags & update_flags::kColor) && onColor) onColor();
    if ((flags & update_flags::kColorPicked) && onColorPicked) onColorPicked();
  }
  void RefreshAll() override {}
  std::wstring Str(int) const override { return {}; }
  neet::CMangaSystem& System() override { return system; }
  neet::CMangaControl& Control() override { return control; }
  CMainConfig& Config() override { return config; }
  bool EndTransforming() override { return allowPress; }

  DocumentWindow* document = nullptr;
  neet::CMangaSystem system;
  neet::CMangaControl control;
  CMainConfig config;
  int broadcasts = 0;
  // What ending a running transform answers: false keeps it running.
  bool allowPress = true;
  std::function<void()> onColor;
  std::function<void()> onColorPicked;
};
