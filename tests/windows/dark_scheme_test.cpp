// On a dark desktop scheme the toolkit hands every window a dark ground and
// light text. Whatever the windows draw on that ground themselves (the tool
// grid's icons, the picture buttons, the about box's link) must stand out
// from it as clearly as on a light scheme; panels that paint their own
// fixed ground (the layer list, the navigator) look as they always do.
#include "tests/windows/shell_fixture.h"
#include "engine/base/config_file.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/brushlayer/form_layer.h"
#include "app/windows/about_box.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/form_undo.h"
#include "app/windows/tool_table.h"
#include "platform/qt/dark_scheme.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/panel_widget.h"
#include "tests/support/scheme_contrast.h"

namespace {

using scheme_test::DarkScheme;
using scheme_test::Lines;
using scheme_test::LinesOf;

class PaletteServices : public window_test::FakeServices {
 public:
  uint32_t WindowBackgroundColor() override { return QApplication::palette().color(QPalette::Window).rgba(); }
};

using Shots = std::vector<std::pair<std::string, QImage>>;

Shots ButtonShots(const char* what, const std::vector<QToolButton*>& buttons) {
  Shots out;
  for (QToolButton* button : buttons) {
    button->setEnabled(true);
    out.emplace_back(std::string(what) + " " + button->objectName().toStdString(), button->grab().toImage());
  }
  return out;
}

// What lies behind a surface's marks: the window's ground, which follows the
// scheme (the marks must stay readable on it), or a ground the program
// paints in a fixed colour (the surface must look the same in every scheme).
enum class BehindMarks { Window, Fixed };

struct SchemeSurface {
  const char* name;
  BehindMarks ground;
  std::function<Shots()> shoot;
};

const SchemeSurface kSurfaces[] = {
    {"tool grid", BehindMarks::Window,
     [] {
       TFormToolbar form{nullptr};
       form.FormCreate(neet::CConfigFile{});
       const QImage grid = form.PaintBox()->grab().toImage();
       Shots out;
       // Each cell's inside, clear of the focus frame; the active tool's
       // cell (the first) carries the frame and is left out.
       for (int i = 1; i < tool_table::kToolCount; ++i) {
         const QRect cell((i % tool_table::kColumns) * tool_table::kCell + 3,
                          (i / tool_table::kColumns) * tool_table::kCell + 3, tool_table::kCell - 4,
                          tool_table::kCell - 4);
         out.emplace_back("tool " + std::to_string(i), grid.copy(cell));
       }
       return out;
     }},
    {"undo buttons", BehindMarks::Window,
     [] {
       TFormUndo form{nullptr};
       form.FormCreate(neet::CConfigFile{});
       return ButtonShots("undo", {form.ToolButtonUndo(), form.ToolButtonRedo()});
     }},
    {"layer buttons", BehindMarks::Window,
     [] {
       TFormLayer form{nullptr};
       form.FormCreate(neet::CConfigFile{});
       std::vector<QToolButton*> buttons;
       for (int i = 0; i < 7; ++i) buttons.push_back(form.SpeedButton(i));
       return ButtonShots("layer", buttons);
     }},
    {"about link", BehindMarks::Window,
     [] {
       TAboutBox box;
       return Shots{{"link", box.LabelURL()->grab().toImage()}};
     }},
    {"layer list and opacity bar", BehindMarks::Fixed,
     [] {
       TFormLayer form{nullptr};
       form.FormCreate(neet::CConfigFile{});
       // The list without its scroll bar, which the toolkit draws in the scheme.
       QWidget* host = form.ListHost();
       int width = host->width();
       for (const QScrollBar* bar : host->findChildren<QScrollBar*>()) width = std::min(width, bar->x());
       return Shots{{"list", host->grab(QRect(0, 0, width, host->height())).toImage()},
                    {"opacity", form.PaintBoxAlpha()->grab().toImage()}};
     }},
    {"navigator buttons", BehindMarks::Fixed,
     [] {
       TFormNavi form{nullptr};
       form.FormCreate(neet::CConfigFile{});
       // The bar as a document shows it, over the panel's ground.
       form.findChild<QToolBar*>(QStringLiteral("ToolBar"))->show();
       form.FormResize();
       const QImage window = form.grab().toImage();
       Shots out;
       for (int i = 0; i < TFormNavi::kButtons; ++i) {
         QToolButton* button = form.Button(i);
         button->setEnabled(true);
         out.emplace_back(button->objectName().toStdString(),
                          window.copy(QRect(button->mapTo(&form, QPoint(0, 0)), button->size())));
       }
       return out;
     }},
};

TEST(DarkScheme, SurfacesStayReadableOnADarkScheme) {
  window_test::FakeShell shell;
  PaletteServices services;
  window_test::Installed installed{shell, services};
  for (const SchemeSurface& surface : kSurfaces) {
    const auto [light, dark] = scheme_test::InBothSchemes(surface.shoot);
    ASSERT_EQ(light.size(), dark.size()) << surface.name;
    int lineCount = 0;
    for (size_t i = 0; i < light.size(); ++i) {
      const std::string what = std::string(surface.name) + ": " + light[i].first;
      if (surface.ground == BehindMarks::Fixed) {
        EXPECT_EQ(light[i].second.convertToFormat(QImage::Format_RGB32),
                  dark[i].second.convertToFormat(QImage::Format_RGB32))
            << what;
        continue;
      }
      const Lines lines = LinesOf(light[i].second, dark[i].second);
      lineCount += lines.count;
      EXPECT_GE(lines.readable * 10, lines.count * 9)
          << what << ", " << lines.readable << " of " << lines.count << " line pixels readable";
    }
    if (surface.ground == BehindMarks::Window) {
      EXPECT_GT(lineCount, 0) << surface.name;
    }
  }
}

TEST(DarkScheme, LineArtTurnsOverOnlyItsGreys) {
  const struct {
    uint32_t in, out;
  } cases[] = {
      {0xff000000u, 0xffffffffu},  // black line → white
      {0xffffffffu, 0xff000000u},  // white plate → black
      {0x80262a35u, 0x80caced9u},  // tinted dark line, half covered: alpha and tint kept
      {0xff808080u, 0xff7f7f7fu},  // mid grey stays mid grey
      {0xff2a82dau, 0xff2a82dau},  // blue mark kept
      {0xff1bbb00u, 0xff1bbb00u},  // green "+" kept
      {0x00000000u, 0x00ffffffu},  // transparent stays transparent
  };
  for (const auto& c : cases) EXPECT_EQ(platform::LineArtOnDark(c.in), c.out) << std::hex << c.in;
  EXPECT_TRUE(platform::IsDarkScheme(DarkScheme()));
  EXPECT_FALSE(platform::IsDarkScheme(QApplication::palette()));
}

}  // namespace
