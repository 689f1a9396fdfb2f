#include "tests/windows/shell_fixture.h"
#include "engine/base/config_file.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include "app/windows/form_color.h"
#include "platform/qt/window_placement.h"
#include "tests/support/private_qt_settings.h"

namespace {

using window_test::FakeDocument;
using window_test::FakeServices;
using window_test::FakeShell;
using neet::Bpp32;

constexpr uint32_t kBlack = 0xff000000u;
constexpr uint32_t kWhite = 0xffffffffu;

class FormColorTest : public ::testing::Test {
 protected:
  FormColorTest() {
    shell.onColorPicked = [this] { form.OnSpoit(); };
    form.FormCreate(neet::CConfigFile{});
  }
  neet::CMangaControl& Control() { return shell.control; }
  void Click(QPoint at) {
    QTest::mousePress(&form, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, at);
  }
  void ClickSwatchPair() { Click(form.PaintBoxCRect().center()); }
  // A point of the picker's paint box, in window pixels.
  QPoint Picker(int x, int y) const { return form.PaintBoxRect().topLeft() + QPoint(x, y); }

  testing_support::PrivateQtSettings qtSettings;
  FakeShell shell;
  FakeServices services;
  window_test::Installed installed{shell, services};
  FakeDocument document;
  TFormColor form{nullptr};
};

TEST_F(FormColorTest, SwatchPairReturnsFromTransparentThenSwapsUnlessAStrokeRuns) {
  shell.document = &document;
  EXPECT_EQ(Control().color, Bpp32(kBlack));
  Click(form.PaintBoxTRect().center());
  EXPECT_TRUE(Control().transparent);

  ClickSwatchPair();  // back to the foreground colour only
  EXPECT_FALSE(Control().transparent);
  EXPECT_EQ(Control().color, Bpp32(kBlack));

  ClickSwatchPair();  // now a swap, of the colours and of the picker's slot
  EXPECT_EQ(Control().color, Bpp32(kWhite));
  EXPECT_EQ(Control().colorBG, Bpp32(kBlack));
  EXPECT_EQ(form.Palette().CurrentSlot(), 1);
  EXPECT_EQ(form.Palette().GetColor(), Bpp32(kWhite));

  document.stroke = true;  // a stroke keeps its colour
  ClickSwatchPair();
  form.SwapForeBG();
  form.Init();
  EXPECT_EQ(Control().color, Bpp32(kWhite));
  EXPECT_EQ(form.Palette().CurrentSlot(), 1);

  document.stroke = false;
  form.SwapForeBG();
  EXPECT_EQ(Control().color, Bpp32(kBlack));
  EXPECT_EQ(form.Palette().CurrentSlot(), 0);
}

TEST_F(FormColorTest, SwatchRectanglesExcludeTheirRightAndBottomEdges) {
  const QRect c = form.PaintBoxCRect();
  QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(c.left() + c.width(), c.top()));
  QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(c.left() + c.width(), c.top()));
  EXPECT_EQ(Control().color, Bpp32(kBlack));  // no swap: the press was not on the pair
  Click(c.topLeft());
  EXPECT_EQ(Control().color, Bpp32(kWhite));
}

// The swatches as they reach the screen: the window's own grab.
TEST_F(FormColorTest, GrabShowsTheSwatchesOfTheDrawingState) {
  const auto pixel = [this](QPoint at) { return form.grab().toImage().pixel(at) | 0xff000000u; };
  const QPoint fore = form.PaintBoxCRect().topLeft() + QPoint(10, 10);
  const QPoint back = form.PaintBoxCRect().topLeft() + QPoint(30, 30);
  const QPoint foreFrame = form.PaintBoxCRect().topLeft();
  const QPoint transparentFrame = form.PaintBoxTRect().topLeft();
  EXPECT_EQ(pixel(fore), kBlack);
  EXPECT_EQ(pixel(back), kWhite);
  EXPECT_EQ(pixel(foreFrame), 0xffff0000u);  // the foreground is the active one
  EXPECT_NE(pixel(transparentFrame), 0xffff0000u);

  ClickSwatchPair();
  EXPECT_EQ(pixel(fore), kWhite);
  EXPECT_EQ(pixel(back), kBlack);

  Click(form.PaintBoxTRect().center());
  EXPECT_EQ(pixel(transparentFrame), 0xffff0000u);
  EXPECT_NE(pixel(foreFrame), 0xffff0000u);
}

TEST_F(FormColorTest, PressAndDragInThePickerSetTheDrawingColourOpaque) {
  const QRect square = [this] {
    const neet::NRECT& r = form.Palette().GradientRect();
    return QRect(r.x, r.y, r.w, r.h);
  }();
  ASSERT_GT(square.width(), 24);
  // Top-right of the square on hue row 0: pure red.
  QTest::mousePress(&form, Qt::LeftButton, {}, Picker(square.right(), 0));
  EXPECT_EQ(Control().color, Bpp32(0xffff0000u));
  // Dragging to the bottom row gives black; the release keeps it.
  QTest::mouseMove(&form, Picker(square.right(), square.bottom()));
  EXPECT_EQ(Control().color, Bpp32(kBlack));
  QTest::mouseRelease(&form, Qt::LeftButton, {}, Picker(square.right(), square.bottom()));
  EXPECT_EQ(Control().color, Bpp32(kBlack));
  EXPECT_EQ(form.LabelRGB()->text(), QStringLiteral("#000000"));
  EXPECT_TRUE(shell.broadcasts & update_flags::kControl);  // the tool options follow

  // A move without a button changes nothing.
  QTest::mouseMove(&form, Picker(0, 0));
  EXPECT_EQ(Control().color, Bpp32(kBlack));

  Click(Picker(0, 0));  // top-left: white
  EXPECT_EQ(Control().color, Bpp32(kWhite));
  EXPECT_EQ(form.LabelDensity()->text(), QStringLiteral("[ 0 % ]"));
}

// A release that never reached the window (the focus went elsewhere while
// the button was held) ends the drag: the pointer passing over the picker
// afterwards, with no button, must not pick colours.
TEST_F(FormColorTest, ALostReleaseEndsThePickerDrag) {
  const neet::NRECT& square = form.Palette().GradientRect();
  const neet::TBpp32 red = Bpp32(0xffff0000u);
  const auto moveWithoutButton = [this](QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), form.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &move);
  };
  for (const bool byDeactivation : {false, true}) {
    SCOPED_TRACE(byDeactivation ? "window deactivated" : "move with the button up");
    QTest::mousePress(&form, Qt::LeftButton, {}, Picker(square.w - 1, 0));
    ASSERT_EQ(Control().color, red);
    if (byDeactivation) {
      QEvent deactivate(QEvent::WindowDeactivate);
      QCoreApplication::sendEvent(&form, &deactivate);
    }
    moveWithoutButton(Picker(0, 0));
    moveWithoutButton(Picker(square.w / 2, square.h - 1));
    EXPECT_EQ(Control().color, red);
    EXPECT_FALSE(form.Palette().DraggingSquare());
    // The next press picks as usual.
    Click(Picker(0, 0));
    EXPECT_EQ(Control().color, Bpp32(kWhite));
    Click(Picker(square.w - 1, 0));
  }
}

TEST_F(FormColorTest, CaptionsFollowTheDrawingColour) {
  const struct {
    uint32_t colour;
    const char* r;
    const char* code;
    const char* density;
  } cases[] = {
      {kBlack, "R : 0", "#000000", "[ 100 % ]"},
      {0xff808080u, "R : 128", "#808080", "[ 49 % ]"},
      {0xfffefefeu, "R : 254", "#FEFEFE", "[ 0 % ]"},
      {0xff1a2b3cu, "R : 26", "#1A2B3C", ""},
  };
  for (const auto& c : cases) {
    Control().SetColor(Bpp32(c.colour));
    form.OnSpoit();
    EXPECT_EQ(form.LabelR()->text(), QString::fromLatin1(c.r));
    EXPECT_EQ(form.LabelRGB()->text(), QString::fromLatin1(c.code));
    EXPECT_EQ(form.LabelDensity()->text(), QString::fromLatin1(c.density));
  }
  // A caption never shows clipped: the labels grow with their text.
  Control().SetColor(Bpp32(kBlack));
  form.OnSpoit();
  EXPECT_GE(form.LabelDensity()->width(), form.LabelDensity()->sizeHint().width());
}

// With a system font wider than the caption column was made for, the
// column's captions still end left of the picker, for the widest codes.
TEST_F(FormColorTest, CaptionsStayLeftOfThePickerWithAWideFont) {
  const QFont before = QApplication::font();
  for (const double points : {9.0, 14.0}) {
    QFont wide = before;
    wide.setPointSizeF(points);
    QApplication::setFont(wide);
    TFormColor widened{nullptr};
    widened.FormCreate(neet::CConfigFile{});
    for (const uint32_t colour : {kBlack, 0xffddddddu, 0xff808080u, 0xff0d0d0du}) {
      Control().SetColor(Bpp32(colour));
      widened.OnSpoit();
      for (const QLabel* label : {widened.LabelR(), widened.LabelG(), widened.LabelB(), widened.LabelRGB(),
                                  widened.LabelDensity()}) {
        EXPECT_LT(label->geometry().right(), widened.PaintBoxRect().left())
            << points << " pt: " << label->text().toStdString();
        EXPECT_GE(label->width(), label->sizeHint().width());
      }
    }
  }
  QApplication::setFont(before);
}

TEST_F(FormColorTest, ClipboardMenuOffersSetOnlyForAColourCode) {
  Control().SetColor(Bpp32(0xff102030u));
  const struct {
    const wchar_t* text;
    const char* set;  // null: disabled
  } cases[] = {
      {L"1a2b3c", "Set (#1a2b3c)"}, {L"#1a2B3c", "Set (#1a2B3c)"}, {L"x1a2B3c", "Set (#1a2B3c)"},
      {L"1a2b3", nullptr},          {L"1a2b3c4d5", nullptr},        {L"1a2b3g", nullptr},
      {L"", nullptr},
  };
  for (const auto& c : cases) {
    services.clipboard = c.text;
    form.LabelRGBMouseUp();
    EXPECT_EQ(form.SetItem()->isEnabled(), c.set != nullptr) << (&c - cases);
    EXPECT_EQ(form.SetItem()->text(), QString::fromLatin1(c.set ? c.set : "Set")) << (&c - cases);
    EXPECT_EQ(form.CopyItem()->text(), QStringLiteral("Copy (102030)"));
    EXPECT_EQ(form.CopySharpItem()->text(), QStringLiteral("Copy (#102030)"));
    form.PopupMenu()->hide();
  }
}

TEST_F(FormColorTest, SetAppliesTheCodeAndCopyWritesIt) {
  services.clipboard = L"1a2b3c";
  // A release on the code label opens the menu.
  QTest::mouseClick(form.LabelRGB(), Qt::LeftButton);
  EXPECT_TRUE(form.PopupMenu()->isVisible());
  form.SetItem()->trigger();
  form.PopupMenu()->hide();
  EXPECT_EQ(Control().color, (neet::TBpp32{60, 43, 26, 255}));
  EXPECT_EQ(form.LabelRGB()->text(), QStringLiteral("#1A2B3C"));
  // The picker moved to the colour it can show nearest to it.
  EXPECT_LE(neet::Distance(form.Palette().GetColor(), Control().color), 3 * 4 * 4);

  services.clipboard.clear();
  form.CopyItem()->trigger();
  EXPECT_EQ(services.clipboard, L"1A2B3C");
  form.CopySharpItem()->trigger();
  EXPECT_EQ(services.clipboard, L"#1A2B3C");
}

TEST_F(FormColorTest, WheelZoomsTheActiveDocumentOnly) {
  const auto turn = [this](int delta) {
    QWheelEvent wheel(QPointF(100, 100), form.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&form, &wheel);
  };
  turn(120);  // no document: nothing
  shell.document = &document;
  turn(120);
  turn(-240);
  turn(60);  // half a notch waits for the other half
  EXPECT_EQ(document.zoomSteps, -1);
  turn(60);
  EXPECT_EQ(document.zoomSteps, 0);
}

TEST_F(FormColorTest, SettingsKeepPlacementVisibilityAndTypeWithinTheScreen) {
  neet::CConfigFile store;
  neet::ConfigSetNum(store, "ColorWindow", "Left", 10);
  neet::ConfigSetNum(store, "ColorWindow", "Top", 20);
  neet::ConfigSetNum(store, "ColorWindow", "Width", 100000);
  neet::ConfigSetNum(store, "ColorWindow", "Height", 100000);
  neet::ConfigSetBool(store, "ColorWindow", "Visible", false);
  neet::ConfigSetNum(store, "ColorWindow", "Type", 1);
  TFormColor other(nullptr);
  other.FormCreate(store);
  const QList<QRect> screens = platform::AvailableScreenAreas();
  ASSERT_FALSE(screens.isEmpty());
  EXPECT_LE(other.width(), screens.front().width());
  EXPECT_LE(other.height(), screens.front().height());
  EXPECT_LE(other.Palette().View().Width(), screens.front().width());
  EXPECT_FALSE(other.isVisible());
  EXPECT_EQ(other.Type, 1);
  EXPECT_EQ(other.Palette().Type(), 1);
  EXPECT_EQ(Control().color, Bpp32(kBlack));  // creation resets the colours

  neet::CConfigFile saved;
  other.SaveConfig(saved);
  int32_t type = -1;
  bool visible = true;
  EXPECT_TRUE(neet::ConfigGetNum(saved, "ColorWindow", "Type", type));
  EXPECT_TRUE(neet::ConfigGetBool(saved, "ColorWindow", "Visible", visible));
  EXPECT_EQ(type, 1);
  EXPECT_FALSE(visible);

  // The default place shows the window; closing it clears "Visible".
  EXPECT_TRUE(form.isVisible());
  form.close();
  form.SaveConfig(saved);
  EXPECT_TRUE(neet::ConfigGetBool(saved, "ColorWindow", "Visible", visible));
  EXPECT_FALSE(visible);
}

TEST_F(FormColorTest, ReflectTypeAndResizeLayThePickerOutAgain) {
  form.Type = 1;
  form.ReflectType();
  EXPECT_EQ(form.Palette().Type(), 1);
  EXPECT_EQ(form.Palette().View().Width(), form.PaintBoxRect().width());
  Click(Picker(form.Palette().GradientRect().x, form.Palette().GradientRect().y));  // white corner
  EXPECT_EQ(Control().color, Bpp32(kWhite));

  form.resize(form.width() + 40, form.height() + 30);
  QCoreApplication::processEvents();
  EXPECT_EQ(form.Palette().View().Width(), form.PaintBoxRect().width());
  EXPECT_EQ(form.PaintBoxRect().right(), form.width() - 6);  // anchored on the right
  EXPECT_EQ(Control().color, form.Palette().GetColor());
}

// The picker's markers keep their pixel places through a resize, where the
// larger square shows another colour: the drawing colour must stay (at most
// a shade off), for both picker types and growing or shrinking.
TEST_F(FormColorTest, AResizeKeepsThePickedColour) {
  for (int type : {0, 1}) {
    for (int grow : {60, -30}) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", grow " << grow);
      form.Type = type;
      form.ReflectType();
      const neet::NRECT& square = form.Palette().GradientRect();
      Click(Picker(square.x + square.w / 2, square.y + square.h / 2));
      const neet::TBpp32 picked = Control().Color();
      for (int step = 0; step < 4; ++step) {
        form.resize(form.width() + grow / 4, form.height() + grow / 4);
        QCoreApplication::processEvents();
      }
      const neet::TBpp32 after = Control().Color();
      EXPECT_LE(std::abs(int(after.r) - int(picked.r)), 4) << int(picked.r) << " -> " << int(after.r);
      EXPECT_LE(std::abs(int(after.g) - int(picked.g)), 4) << int(picked.g) << " -> " << int(after.g);
      EXPECT_LE(std::abs(int(after.b) - int(picked.b)), 4) << int(picked.b) << " -> " << int(after.b);
      EXPECT_EQ(form.Palette().GetColor(), after);
      form.resize(form.width() - grow, form.height() - grow);
      QCoreApplication::processEvents();
    }
  }
}

// A window closed in the last session is laid out hidden; showing it later
// resizes it to fit its frame. That, and any resize, must leave a colour
// chosen elsewhere (from the palette, on the canvas) exactly as it is, though
// the picker can only come near it.
TEST_F(FormColorTest, AColourChosenElsewhereSurvivesShowingAndResizing) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    neet::CConfigFile store;
    neet::ConfigSetNum(store, "ColorWindow", "Left", 10);
    neet::ConfigSetNum(store, "ColorWindow", "Width", 230);
    neet::ConfigSetNum(store, "ColorWindow", "Height", 180);
    neet::ConfigSetBool(store, "ColorWindow", "Visible", false);
    neet::ConfigSetNum(store, "ColorWindow", "Type", type);
    TFormColor hidden(nullptr);
    hidden.FormCreate(store);
    ASSERT_FALSE(hidden.isVisible());
    const neet::TBpp32 chosen = Bpp32(0xff0a6437u);  // not on the picker's pixels
    Control().SetColor(chosen);
    hidden.OnSpoit();
    for (int showing = 0; showing < 2; ++showing) {
      hidden.ShowTool();
      QCoreApplication::processEvents();
      EXPECT_EQ(Control().Color(), chosen) << showing;
      hidden.hide();
      QCoreApplication::processEvents();
    }
    hidden.resize(hidden.width() + 30, hidden.height() + 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(Control().Color(), chosen);
  }
}

// Re-syncing the picker to the drawing colour it shows (the swap and
// transparent-colour keys do, after the palette window's pick too) moves no
// marker: a grey or black keeps the hue it was picked under, and a dark
// shade stays on its pixel.
TEST_F(FormColorTest, ReSyncingToThePickedColourMovesNoMarker) {
  const neet::NRECT& bar = form.Palette().HueBarRect();
  Click(Picker(bar.x + 5, bar.h / 3));  // blue
  const int row = form.Palette().HueRow(0);
  const neet::NRECT& square = form.Palette().GradientRect();
  // A grey, black and a dark shade whose rounding gives another hue.
  for (QPoint at : {QPoint(0, square.h / 2), QPoint(square.w / 2, square.h - 1),
                    QPoint(square.w / 10, square.h * 9 / 10)}) {
    Click(Picker(square.x + at.x(), square.y + at.y()));
    const neet::TBpp32 picked = Control().Color();
    form.OnSpoit();
    EXPECT_EQ(form.Palette().HueRow(0), row) << at.x() << ", " << at.y();
    EXPECT_EQ(form.Palette().MarkerX(0), at.x());
    EXPECT_EQ(form.Palette().MarkerY(0), at.y());
    EXPECT_EQ(form.Palette().GetColor(), picked);
  }
  Click(Picker(square.x + square.w - 1, square.y));
  EXPECT_GT(Control().Color().b, 200);
  EXPECT_LT(Control().Color().r, 100);
}

// Before any press the picker is reset by a resize; the drawing colours of
// a swap must survive it.
TEST_F(FormColorTest, AResizeAfterASwapKeepsTheSwappedColours) {
  ClickSwatchPair();
  ASSERT_EQ(Control().color, Bpp32(kWhite));
  ASSERT_FALSE(form.Palette().ColourSet());
  form.resize(form.width() + 20, form.height() + 20);
  QCoreApplication::processEvents();
  EXPECT_EQ(Control().color, Bpp32(kWhite));
  EXPECT_EQ(Control().colorBG, Bpp32(kBlack));
  EXPECT_EQ(form.Palette().GetColor(), Bpp32(kWhite));
}

// A background colour set outside the window (a palette swatch's right
// click) left the picker's other slot on the old one: after a swap the
// picker showed that and the next resize painted with it.
TEST_F(FormColorTest, ASwapAfterABackgroundChosenElsewhereKeepsPickerAndBrushTogether) {
  const neet::TBpp32 red = Bpp32(0xffff0000u);
  const auto pickGreyInThePicker = [this] {
    const neet::NRECT& square = form.Palette().GradientRect();
    Click(Picker(square.x, square.y + square.h / 2));
  };
  const auto backgroundFromPalette = [this, red] {
    Control().SetColorBG(red);
    form.UpdateView();
  };
  struct Case {
    const char* name;
    bool pickFirst;  // the picker has been pressed: resizes keep its markers
    bool byCommand;  // the swap command instead of a press on the swatches
  };
  for (const Case& c : {Case{"after a pick, by a press", true, false}, Case{"after a pick, by the command", true, true},
                        Case{"before any pick, by a press", false, false}}) {
    SCOPED_TRACE(c.name);
    form.Init();
    if (c.pickFirst) pickGreyInThePicker();
    const neet::TBpp32 fore = Control().Color();
    backgroundFromPalette();
    if (c.byCommand)
      form.SwapForeBG();
    else
      ClickSwatchPair();
    ASSERT_EQ(Control().Color(), red);
    EXPECT_EQ(Control().ColorBG(), fore);
    EXPECT_EQ(form.Palette().GetColor(), red);

    // A resize reads the picker again, at most a shade off the colour.
    form.resize(form.width() + 10, form.height() + 10);
    QCoreApplication::processEvents();
    const neet::TBpp32 after = Control().Color();
    EXPECT_TRUE(after.r > 224 && after.g < 32 && after.b < 32)
        << int(after.r) << ", " << int(after.g) << ", " << int(after.b);
    // Swapping back finds the earlier foreground where it was.
    ClickSwatchPair();
    EXPECT_EQ(Control().Color(), fore);
    EXPECT_EQ(form.Palette().GetColor(), fore);
  }
}

}  // namespace
