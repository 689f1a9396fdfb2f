// On a dark desktop scheme the toolkit hands every window a dark ground and
// light text. Whatever the windows draw on that ground themselves (the tool
// grid's icons, the picture buttons, the about box's link) must stand out
// from it as clearly as on a light scheme.
#include "tests/windows/shell_fixture.h"
#include "engine/base/config_file.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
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

namespace {

// A dark scheme as desktops hand it out: dark grounds, light text.
QPalette DarkScheme() {
  QPalette p;
  const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xee, 0xee, 0xee);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Base, base);
    p.setColor(group, QPalette::AlternateBase, window);
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::Button, window);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    p.setColor(group, QPalette::HighlightedText, Qt::white);
    p.setColor(group, QPalette::Link, QColor(0x1d, 0x99, 0xf3));
  }
  p.setColor(QPalette::Disabled, QPalette::Window, window);
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7f, 0x7f, 0x7f));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7f, 0x7f, 0x7f));
  p.setColor(QPalette::Disabled, QPalette::Button, window);
  return p;
}

// The application palette for a test's lifetime.
class SchemeScope {
 public:
  explicit SchemeScope(const QPalette& palette) : saved_(QApplication::palette()) { QApplication::setPalette(palette); }
  ~SchemeScope() { QApplication::setPalette(saved_); }
  SchemeScope(const SchemeScope&) = delete;
  SchemeScope& operator=(const SchemeScope&) = delete;

 private:
  QPalette saved_;
};

// Window services whose window colour is the application palette's, as the
// program's own are.
class PaletteServices : public window_test::FakeServices {
 public:
  uint32_t WindowBackgroundColor() override { return QApplication::palette().color(QPalette::Window).rgba(); }
};

// Relative luminance and the contrast ratio of two colours, as the usual
// readability rules count them (1 none … 21 black on white).
double Luminance(QRgb c) {
  auto linear = [](int v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}
double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A picture's ground: its most common colour.
QRgb GroundOf(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The lines of a surface are the pixels that stand out clearly from its
// ground on the light scheme (6:1 or more, about what body text asks). On the dark
// scheme the same pixels must still stand out from the dark ground, either
// way round (the contrast asked of marks and large text); black lines on a
// dark grey ground stay below it, light lines reach it.
constexpr double kLine = 6.0;
constexpr double kReadable = 3.0;
struct Lines {
  int count = 0;     // lines on the light scheme
  int readable = 0;  // of them, those that stand out on the dark scheme
};

Lines LinesOf(const QImage& lightShot, const QImage& darkShot) {
  const QImage light = lightShot.convertToFormat(QImage::Format_RGB32);
  const QImage dark = darkShot.convertToFormat(QImage::Format_RGB32);
  Lines out;
  if (light.size() != dark.size() || light.isNull()) return out;
  const QRgb lightGround = GroundOf(light), darkGround = GroundOf(dark);
  for (int y = 0; y < light.height(); ++y)
    for (int x = 0; x < light.width(); ++x) {
      if (Contrast(light.pixel(x, y), lightGround) < kLine) continue;
      ++out.count;
      out.readable += Contrast(dark.pixel(x, y), darkGround) >= kReadable;
    }
  return out;
}

using Shots = std::vector<std::pair<std::string, QImage>>;

Shots ButtonShots(const char* what, const std::vector<QToolButton*>& buttons) {
  Shots out;
  for (QToolButton* button : buttons) {
    button->setEnabled(true);
    out.emplace_back(std::string(what) + " " + button->objectName().toStdString(), button->grab().toImage());
  }
  return out;
}

const std::pair<const char*, std::function<Shots()>> kSurfaces[] = {
    {"tool grid",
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
    {"undo buttons",
     [] {
       TFormUndo form{nullptr};
       form.FormCreate(neet::CConfigFile{});
       return ButtonShots("undo", {form.ToolButtonUndo(), form.ToolButtonRedo()});
     }},
    {"layer buttons",
     [] {
       TFormLayer form{nullptr};
       form.FormCreate(neet::CConfigFile{});
       std::vector<QToolButton*> buttons;
       for (int i = 0; i < 7; ++i) buttons.push_back(form.SpeedButton(i));
       return ButtonShots("layer", buttons);
     }},
    {"about link",
     [] {
       TAboutBox box;
       return Shots{{"link", box.LabelURL()->grab().toImage()}};
     }},
};

TEST(DarkScheme, LinesOnTheWindowGroundStayReadableOnADarkScheme) {
  window_test::FakeShell shell;
  PaletteServices services;
  window_test::Installed installed{shell, services};
  for (const auto& [surface, shoot] : kSurfaces) {
    const Shots light = shoot();
    Shots dark;
    {
      SchemeScope scope(DarkScheme());
      dark = shoot();
    }
    ASSERT_EQ(light.size(), dark.size()) << surface;
    int lineCount = 0;
    for (size_t i = 0; i < light.size(); ++i) {
      const Lines lines = LinesOf(light[i].second, dark[i].second);
      lineCount += lines.count;
      EXPECT_GE(lines.readable * 10, lines.count * 9) << surface << ": " << light[i].first << ", " << lines.readable
                                                      << " of " << lines.count << " line pixels readable";
    }
    EXPECT_GT(lineCount, 0) << surface;
  }
}

// Surfaces on a ground the program paints in a fixed colour: the same in
// every scheme.
const std::pair<const char*, std::function<Shots()>> kFixedGrounds[] = {
    {"navigator buttons",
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

TEST(DarkScheme, SurfacesOnAFixedGroundLookTheSameInEveryScheme) {
  window_test::FakeShell shell;
  PaletteServices services;
  window_test::Installed installed{shell, services};
  for (const auto& [surface, shoot] : kFixedGrounds) {
    const Shots light = shoot();
    Shots dark;
    {
      SchemeScope scope(DarkScheme());
      dark = shoot();
    }
    ASSERT_EQ(light.size(), dark.size()) << surface;
    for (size_t i = 0; i < light.size(); ++i)
      EXPECT_EQ(light[i].second.convertToFormat(QImage::Format_RGB32), dark[i].second.convertToFormat(QImage::Format_RGB32))
          << surface << ": " << light[i].first;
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
