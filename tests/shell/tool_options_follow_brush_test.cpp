// The tool options follow the brush chosen in the brush window: dithering is
// offered only for a brush that can dither.
#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "app/registry/form_update.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/windows/form_control.h"
#include "app/windows/tool_table.h"
#include "tests/shell/recording_services.h"

namespace {

TEST(ToolOptionsFollowTheBrush, DitherIsOfferedOnlyForABrushThatDithers) {
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  RecordingServices services;
  TMainForm form;
  form.FormCreate(nullptr);
  TFormControl control(&form);
  FormControl = &control;
  control.FormCreate(form.MainConfig.config);
  neet::CMangaTool saved;
  saved.Copy(&neet::MangaTool());
  tool_table::ApplyTool(0, neet::MangaTool());

  auto script = std::make_shared<neet::CBrushInfo>();
  script->SetType(neet::brushProgram);
  auto pen = std::make_shared<neet::CBrushInfo>();
  for (const auto& [brush, offered] : {std::pair{script, false}, std::pair{pen, true}, std::pair{script, false}}) {
    form.Control().SetBrushNormal(brush);
    // What the brush window sends when its current brush changed.
    form.FormUpdate(update_flags::kBrushControl);
    EXPECT_EQ(control.Control("CheckBoxBrushDither")->isEnabled(), offered);
  }

  FormControl = nullptr;
  neet::MangaTool().Copy(&saved);
  qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace
