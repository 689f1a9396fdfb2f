#include "tests/windows/shell_fixture.h"
#include "engine/base/config_file.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <QToolButton>
#include <filesystem>

#include "app/registry/window_registry.h"
#include "app/windows/form_color.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_palette_prop.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/window_placement.h"
#include "tests/support/language_scope.h"
#include "tests/support/pasted_names.h"
#include "tests/support/private_qt_settings.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using window_test::FakeServices;
using window_test::FakeShell;
using neet::Bpp32;

constexpr uint32_t kRed = 0xffff0000u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu, kGrey = 0xff808080u;

class FormPaletteTest : public ::testing::Test {
 protected:
  FormPaletteTest() {
    FormColor = &colour;
    FormPalette = &palette;
    shell.onColorPicked = [this] { colour.OnSpoit(); };
    colour.FormCreate(neet::CConfigFile{});
    palette.FormCreate(neet::CConfigFile{});
    palette.Sets().Set(0) = {{Bpp32(kRed), L"red"}, {Bpp32(kGreen), L"green"}, {Bpp32(kBlue), L"blue"},
                             {Bpp32(kGrey), L"grey"}};
    palette.resize(palette.width(), 120);
    QCoreApplication::processEvents();
    palette.UpdateView();
  }
  ~FormPaletteTest() override {
    // A press left without its release would count as held in every later
    // test of the program.
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "a press of the test was not released";
    platform::ModalDialog::SetModalAnswer({});
    FormPalette = nullptr;
    FormColor = nullptr;
  }
  QWidget* Grid() { return palette.GridHost()->Display(); }
  // The centre of swatch i in the grid's pixels.
  QPoint Cell(int i) {
    const int s = palette.Grid().W(), columns = palette.Grid().Columns();
    return QPoint(i % columns * s + s / 2, i / columns * s + s / 2);
  }
  void Drag(int from, int to, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseMove(Grid(), Cell(from));
    QTest::mousePress(Grid(), button, {}, Cell(from));
    QTest::mouseMove(Grid(), Cell(to));
    QTest::mouseRelease(Grid(), button, {}, Cell(to));
  }
  // A move with no button held, sent as the window system would.
  void Hover(QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, Grid()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Grid(), &move);
  }
  std::vector<uint32_t> Colours() {
    std::vector<uint32_t> out;
    for (const auto& e : palette.Sets().Set(0)) out.push_back(e.color.Value());
    return out;
  }
  neet::CMangaControl& Control() { return shell.control; }
  // Answers the entry dialog with the four texts (OK) or Cancel.
  void AnswerEntry(const QString& name, const QString& r, const QString& g, const QString& b, bool ok = true) {
    platform::ModalDialog::SetModalAnswer([=, this](platform::ModalDialog&) {
      TFormPaletteProp* d = palette.PropDialog();
      seenName = d->EditName()->text();
      seenSelected = d->EditName()->selectedText();
      d->EditName()->setText(name);
      d->EditR()->setText(r);
      d->EditG()->setText(g);
      d->EditB()->setText(b);
      QTest::mouseClick(ok ? d->BitBtnOk() : d->BitBtnCancel(), Qt::LeftButton);
      return 0;
    });
  }

  testing_support::PrivateQtSettings qtSettings;
  testing_support::TempDir dir;
  FakeShell shell;
  FakeServices services;
  window_test::Installed installed{shell, services};
  TFormColor colour{nullptr};
  TFormPalette palette{nullptr, dir.path().wstring()};
  QString seenName, seenSelected;
};

TEST_F(FormPaletteTest, LeftPressChoosesTheDrawingColourRightClickTheBackgroundOnly) {
  QTest::mouseClick(Grid(), Qt::LeftButton, {}, Cell(2));
  EXPECT_EQ(Control().color, Bpp32(kBlue));
  EXPECT_EQ(palette.Grid().ActiveIndex(), 2);
  EXPECT_EQ(colour.LabelRGB()->text(), QStringLiteral("#0000FF"));  // the colour window follows
  EXPECT_EQ(palette.LabelName()->text(), QStringLiteral("blue"));
  EXPECT_TRUE(palette.SpeedButtonDelete()->isEnabled());

  QTest::mouseClick(Grid(), Qt::RightButton, {}, Cell(1));
  EXPECT_EQ(Control().colorBG, Bpp32(kGreen));
  EXPECT_EQ(Control().color, Bpp32(kBlue));
  EXPECT_EQ(palette.Grid().ActiveIndex(), 2);
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed, kGreen, kBlue, kGrey}));
  EXPECT_EQ(colour.SwatchImage().PixelGet(30, 30), Bpp32(kGreen));  // the swatch pair shows it
}

// The window made as narrow as it goes hides the active swatch's name, and
// the set list covers neither the name nor the colour swatch; made wide
// again it shows the name whole at once, not after the pointer next moves.
TEST_F(FormPaletteTest, TheActiveNameComesBackWholeWhenTheWindowWidens) {
  palette.Sets().Set(0)[2].name = L"navy";
  QTest::mouseClick(Grid(), Qt::LeftButton, {}, Cell(2));
  const QLabel* name = palette.LabelName();
  const int whole = name->sizeHint().width();
  ASSERT_GE(name->width(), whole);
  palette.resize(1, palette.height());
  QCoreApplication::processEvents();
  Hover(Cell(0));  // the pointer passing over the grid refreshes the controls
  EXPECT_LT(name->width(), whole);
  EXPECT_LE(name->geometry().right(), palette.ComboBox()->x());
  EXPECT_LE(palette.ComboBox()->parentWidget()->findChild<platform::ImageDisplayWidget*>()->geometry().right(),
            palette.ComboBox()->x());
  palette.resize(TFormPalette::kClientWidth + 40, palette.height());
  QCoreApplication::processEvents();
  EXPECT_GE(name->width(), whole);
  Hover(Cell(0));
  EXPECT_GE(name->width(), whole);
}

TEST_F(FormPaletteTest, DraggingTheFirstSwatchOntoTheFourthShiftsAndChoosesIt) {
  Drag(0, 3);
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kGreen, kBlue, kGrey, kRed}));
  EXPECT_EQ(palette.Grid().ActiveIndex(), 3);
  EXPECT_EQ(Control().color, Bpp32(kRed));
}

TEST_F(FormPaletteTest, ALockedPaletteChoosesButNeverMoves) {
  palette.Grid().SetLocked(true);
  Drag(0, 3);
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed, kGreen, kBlue, kGrey}));
  EXPECT_EQ(Control().color, Bpp32(kRed));  // chosen on the press
  Drag(1, 2);
  EXPECT_EQ(Control().color, Bpp32(kGreen));
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed, kGreen, kBlue, kGrey}));
}

// A press whose release went to another window (focus taken while the
// button was held, a pen lifted out of range) arms no drag: a later press
// beside the swatches released over one moves nothing, and a right press
// never released picks no background colour.
TEST_F(FormPaletteTest, ReleaseLostElsewhereEndsTheDrag) {
  const neet::TBpp32 background = Control().colorBG;
  const auto entries = palette.Sets().Set(0);
  for (const bool deactivate : {true, false}) {
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
      SCOPED_TRACE(std::string(deactivate ? "deactivated" : "released outside") +
                   (button == Qt::LeftButton ? ", left" : ", right"));
      palette.Sets().Set(0) = entries;
      Control().colorBG = background;
      QTest::mouseMove(Grid(), Cell(1));
      QTest::mousePress(Grid(), button, {}, Cell(1));
      if (deactivate) {
        QEvent event(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(Grid(), &event);
      }
      Hover(Cell(2));
      Hover(Cell(3));
      Drag(6, 3);  // no swatch at 6
      EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed, kGreen, kBlue, kGrey}));
      EXPECT_EQ(Control().colorBG, background);
      // Qt's late release of the first press, once its buttons are up.
      QTest::mouseRelease(Grid(), button, {}, Cell(1));
      EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed, kGreen, kBlue, kGrey}));
      EXPECT_EQ(Control().colorBG, background);
    }
  }
}

TEST_F(FormPaletteTest, CaptionNamesThePointedSwatchAndReturnsOnceThePointerLeaves) {
  neet::LanguageScope english(neet::ML_ENGLISH);
  QCursor::setPos(Grid()->mapToGlobal(Cell(1)));
  Hover(Cell(1));
  EXPECT_EQ(palette.windowTitle(), QStringLiteral("green"));
  palette.CheckCursorInside();
  EXPECT_EQ(palette.windowTitle(), QStringLiteral("green"));  // still inside
  QCursor::setPos(Grid()->mapToGlobal(QPoint(-50, -50)));
  palette.CheckCursorInside();
  EXPECT_EQ(palette.windowTitle(), QStringLiteral("Palette"));
}

TEST_F(FormPaletteTest, AddTakesTheDialogsChannelsUpToTheFirstThatIsNoNumber) {
  Control().SetColor(Bpp32(0xff102030u));
  const struct {
    const char* r;
    const char* g;
    const char* b;
    uint32_t colour;
  } cases[] = {
      {"300", "-1", "7", 0xffff0007u},   // clamped, not wrapped
      {"1", "x", "2", 0xff012030u},      // green and blue keep the drawing colour's
      {"a", "1", "2", 0xff102030u},
  };
  for (const auto& c : cases) {
    const size_t before = palette.Sets().Set(0).size();
    Control().SetColor(Bpp32(0xff102030u));
    AnswerEntry(QStringLiteral("mine"), c.r, c.g, c.b);
    QTest::mouseClick(palette.SpeedButtonAdd(), Qt::LeftButton);
    ASSERT_EQ(palette.Sets().Set(0).size(), before + 1);
    EXPECT_EQ(seenName, QStringLiteral("NONAME"));
    EXPECT_EQ(seenSelected, QStringLiteral("NONAME"));  // ready to be typed over
    const neet::CMangaPalette& added = palette.Sets().Set(0).back();
    EXPECT_EQ(added.color, Bpp32(c.colour)) << c.r << " " << c.g << " " << c.b;
    EXPECT_EQ(added.name, L"mine");
    EXPECT_EQ(palette.Grid().ActiveIndex(), int(before));
    EXPECT_EQ(Control().color, Bpp32(c.colour));
  }
  AnswerEntry(QStringLiteral("no"), "1", "2", "3", false);
  QTest::mouseClick(palette.SpeedButtonAdd(), Qt::LeftButton);
  EXPECT_EQ(palette.Sets().Set(0).size(), 7u);
}

// The entry is typed as users type it: the name over the selected text, Tab
// to each channel, Enter. Once the palette window had been shown, Tab stayed
// in the name and every channel went into it.
TEST_F(FormPaletteTest, TabWalksTheEntryDialogFromTheNameThroughTheChannels) {
  palette.ShowTool();
  QCoreApplication::processEvents();
  platform::ModalDialog::SetModalAnswer([this](platform::ModalDialog& dialog) {
    TFormPaletteProp* d = palette.PropDialog();
    QTest::keyClicks(dialog.focusWidget(), QStringLiteral("skin"));
    for (const char* channel : {"250", "200", "180"}) {
      QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
      QTest::keyClick(dialog.focusWidget(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(dialog.focusWidget(), QString::fromLatin1(channel));
    }
    // Shift+Tab goes back: green typed again.
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(dialog.focusWidget(), d->EditG());
    QTest::keyClick(dialog.focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.focusWidget(), QStringLiteral("190"));
    QTest::mouseClick(d->BitBtnOk(), Qt::LeftButton);
    return 0;
  });
  QTest::mouseClick(palette.SpeedButtonAdd(), Qt::LeftButton);
  ASSERT_EQ(palette.Sets().Set(0).size(), 5u);
  EXPECT_EQ(palette.Sets().Set(0).back().name, L"skin");
  EXPECT_EQ(palette.Sets().Set(0).back().color, Bpp32(0xfffabeb4u));
}

// A swatch added to a set longer than the grid scrolls into sight, whole.
TEST_F(FormPaletteTest, ASwatchAddedToALongSetScrollsIntoSight) {
  palette.Sets().Set(0) = std::vector<neet::CMangaPalette>(200, neet::CMangaPalette{Bpp32(kGrey), L"grey"});
  palette.resize(palette.width(), 121);
  QCoreApplication::processEvents();
  platform::ScrollBar* bar = palette.GridHost()->VScrollBar();
  ASSERT_TRUE(bar->Enabled());
  ASSERT_EQ(bar->Position(), 0);
  AnswerEntry(QStringLiteral("new"), "1", "2", "3");
  QTest::mouseClick(palette.SpeedButtonAdd(), Qt::LeftButton);
  ASSERT_EQ(palette.Sets().Set(0).size(), 201u);
  const int s = palette.Grid().W(), columns = palette.Grid().Columns();
  const QPoint shown(200 % columns * s + s / 2, 200 / columns * s + s / 2 - bar->Position());
  // Its colour shows whole; the bar never reaches the last outline row.
  ASSERT_GE(shown.y() - s / 2 + 1, 0);
  ASSERT_LE(shown.y() + s / 2 - 1, Grid()->height());
  EXPECT_EQ(palette.Grid().OnIndex(shown.x(), shown.y()), 200);
}

TEST_F(FormPaletteTest, DoubleClickEditsTheSwatchAndDeleteRemovesTheActiveOne) {
  AnswerEntry(QStringLiteral("dark blue"), "0", "0", "128");
  Hover(Cell(2));
  // QTest's double click is the double-click event alone; a hand releases
  // the button after it.
  QTest::mouseDClick(Grid(), Qt::LeftButton, {}, Cell(2));
  QTest::mouseRelease(Grid(), Qt::LeftButton, {}, Cell(2));
  EXPECT_EQ(seenName, QStringLiteral("blue"));
  EXPECT_EQ(palette.Sets().Set(0)[2].name, L"dark blue");
  EXPECT_EQ(palette.Sets().Set(0)[2].color, Bpp32(0xff000080u));
  EXPECT_EQ(Colours().size(), 4u);  // nothing moved or added

  QTest::mouseClick(Grid(), Qt::LeftButton, {}, Cell(1));
  QTest::mouseClick(palette.SpeedButtonDelete(), Qt::LeftButton);
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed, 0xff000080u, kGrey}));
  EXPECT_FALSE(palette.SpeedButtonDelete()->isEnabled());
  EXPECT_EQ(palette.LabelName()->text(), QString());
}

TEST_F(FormPaletteTest, ARightDoubleClickSetsTheBackgroundAndEditsNothing) {
  AnswerEntry(QStringLiteral("renamed"), "1", "2", "3");
  Hover(Cell(1));
  // As the window system sends it: press, release, double click, release.
  const QPoint at = Cell(1);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
    const bool down = type != QEvent::MouseButtonRelease;
    QMouseEvent event(type, at, Grid()->mapToGlobal(at), Qt::RightButton, down ? Qt::RightButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(Grid(), &event);
  }
  EXPECT_TRUE(seenName.isEmpty());  // no dialog
  EXPECT_EQ(palette.Sets().Set(0)[1].name, L"green");
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed, kGreen, kBlue, kGrey}));
  EXPECT_EQ(Control().colorBG, Bpp32(kGreen));
  // The next left press is not swallowed as the end of a double click.
  QTest::mouseClick(Grid(), Qt::LeftButton, {}, Cell(2));
  EXPECT_EQ(Control().color, Bpp32(kBlue));
}

// Deleting swatches that empties the last line leaves no empty line to
// scroll to: the bar is fitted as a fresh layout would fit it.
TEST_F(FormPaletteTest, DeletingTheLastLinesSwatchesRefitsTheScrollBar) {
  std::vector<neet::CMangaPalette> many(200, neet::CMangaPalette{Bpp32(kGrey), L"grey"});
  palette.Sets().Set(0) = many;
  const auto refit = [this] {
    palette.resize(palette.width(), 121);
    QCoreApplication::processEvents();
    palette.resize(palette.width(), 120);
    QCoreApplication::processEvents();
    return palette.GridHost()->VScrollBar()->Max();
  };
  const int before = refit();
  ASSERT_TRUE(palette.GridHost()->VScrollBar()->Enabled());
  const int columns = palette.Grid().Columns();
  ASSERT_GT(columns, 0);
  const int lastLine = 200 % columns == 0 ? columns : 200 % columns;
  for (int i = 0; i < lastLine; ++i) {
    QTest::mouseClick(Grid(), Qt::LeftButton, {}, Cell(0));
    QTest::mouseClick(palette.SpeedButtonDelete(), Qt::LeftButton);
  }
  ASSERT_EQ(palette.Sets().Set(0).size(), size_t(200 - lastLine));
  const int afterDelete = palette.GridHost()->VScrollBar()->Max();
  EXPECT_LT(afterDelete, before);
  EXPECT_EQ(afterDelete, refit());
}

// A swatch dragged out of a scrolled grid, above or below it, is dropped
// nowhere: no swatch scrolled out of sight takes its place.
TEST_F(FormPaletteTest, ASwatchDraggedOutOfTheScrolledGridStaysInPlace) {
  std::vector<neet::CMangaPalette> many;
  for (uint32_t i = 0; i < 200; ++i) many.push_back({Bpp32(0xff000000u | i), std::to_wstring(i)});
  palette.Sets().Set(0) = many;
  palette.resize(palette.width(), 121);
  QCoreApplication::processEvents();
  platform::ScrollBar* bar = palette.GridHost()->VScrollBar();
  ASSERT_TRUE(bar->Enabled());
  const int s = palette.Grid().W(), shown = 3 * palette.Grid().Columns();
  bar->SetPosition(3 * s);  // three lines out of sight above, many below
  const QPoint first(s / 2, s / 2);
  const auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, Grid()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QCoreApplication::sendEvent(Grid(), &event);
  };
  for (const QPoint out : {QPoint(s / 2, -3), QPoint(s / 2, Grid()->height() + 3)}) {
    SCOPED_TRACE(out.y());
    Hover(first);
    send(QEvent::MouseButtonPress, first, Qt::LeftButton);
    send(QEvent::MouseMove, out, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, out, Qt::NoButton);
    ASSERT_EQ(palette.Sets().Set(0).size(), many.size());
    for (size_t i = 0; i < many.size(); ++i) ASSERT_EQ(palette.Sets().Set(0)[i].name, many[i].name) << i;
    EXPECT_EQ(palette.Grid().ActiveIndex(), shown);
    EXPECT_EQ(Control().color, many[size_t(shown)].color);
  }
}

TEST_F(FormPaletteTest, SetsKeepTheirFileNamesWhateverTheyAreCalled) {
  shell.config.paletteNames[1] = L"Skin";
  palette.UpdateCombo();
  EXPECT_EQ(palette.ComboBox()->itemText(1), QStringLiteral("Skin"));
  EXPECT_EQ(palette.ComboBox()->itemText(2), QStringLiteral("B"));
  palette.ComboBox()->setCurrentIndex(1);
  Q_EMIT palette.ComboBox()->activated(1);
  EXPECT_TRUE(palette.ShownSet().empty());
  AnswerEntry(QStringLiteral("tone"), "250", "220", "200");
  QTest::mouseClick(palette.SpeedButtonAdd(), Qt::LeftButton);
  palette.Sets().Set(0).clear();  // every swatch of "--" deleted

  neet::CConfigFile store;
  ASSERT_TRUE(palette.SaveConfig(store));
  EXPECT_TRUE(fs::exists(dir.path() / "palette" / "A.xml"));
  EXPECT_FALSE(fs::exists(dir.path() / "palette" / "--.xml"));
  bool locked = true;
  EXPECT_TRUE(neet::ConfigGetBool(store, "PaletteWindow", "Locked", locked));
  EXPECT_FALSE(locked);
}

// Swatch names pasted into the entry dialog are kept on one line and read
// back the same from the palette file, with every swatch after them whole.
TEST_F(FormPaletteTest, PastedSwatchNamesReadBackFromThePaletteFile) {
  const std::vector<testing_support::PastedName> cases = testing_support::PastedNames();
  for (const testing_support::PastedName& c : cases) {
    AnswerEntry(c.pasted, "1", "2", "3");
    QTest::mouseClick(palette.SpeedButtonAdd(), Qt::LeftButton);
  }
  neet::CConfigFile store;
  ASSERT_TRUE(palette.SaveConfig(store));

  TFormPalette reopened{nullptr, dir.path().wstring()};
  reopened.FormCreate(store);
  const auto& swatches = reopened.Sets().Set(0);
  ASSERT_EQ(swatches.size(), 4 + cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(neet::ToQString(swatches[4 + i].name), cases[i].kept);
    EXPECT_EQ(swatches[4 + i].color, Bpp32(0xff010203u));
  }
}

// A name that looks like markup is shown as typed, every character of it.
TEST_F(FormPaletteTest, TheActiveNameShowsMarkupAsTyped) {
  const QString name = QStringLiteral("<b>Ink</b> <a & \"b\">x");
  palette.Sets().Set(0)[2].name = neet::FromQString(name);
  QTest::mouseClick(Grid(), Qt::LeftButton, {}, Cell(2));
  const QLabel* label = palette.LabelName();
  EXPECT_EQ(label->text(), name);
  EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(name));
}

TEST_F(FormPaletteTest, SwitchingSetsMarksTheSwatchOfTheDrawingColour) {
  palette.Sets().Set(2) = {{Bpp32(kRed), L"r"}, {Bpp32(kGrey), L"g"}};
  Control().SetColor(Bpp32(kGrey));
  palette.ComboBox()->setCurrentIndex(2);
  Q_EMIT palette.ComboBox()->activated(2);
  EXPECT_EQ(palette.Grid().ActiveIndex(), 1);
  EXPECT_EQ(palette.LabelName()->text(), QStringLiteral("g"));
}

// One notch over the grid, the panel or the set list is one zoom step of
// the active document, whole or in the small steps of a free-spinning
// wheel, and under Alt too (Qt hands that turn over as a sideways one). A
// tilt to the side is no notch.
TEST_F(FormPaletteTest, WheelNotchIsOneZoomStepWhereverItTurns) {
  window_test::FakeDocument document;
  shell.document = &document;
  struct Case {
    const char* what;
    QPoint angle;
    int events;
    Qt::KeyboardModifiers mods;
    int steps;
  } cases[] = {
      {"one notch", {0, 120}, 1, Qt::NoModifier, 1},
      {"fifteen eighths", {0, 8}, 15, Qt::NoModifier, 1},
      {"with Alt", {120, 0}, 1, Qt::AltModifier, 1},
      {"with Alt, fifteen eighths", {8, 0}, 15, Qt::AltModifier, 1},
      {"tilted to the side", {120, 0}, 1, Qt::NoModifier, 0},
  };
  int expected = 0;
  for (const Case& c : cases) {
    for (QWidget* target : {Grid(), static_cast<QWidget*>(&palette), static_cast<QWidget*>(palette.ComboBox())}) {
      SCOPED_TRACE(std::string(c.what) + " over " + target->metaObject()->className());
      const QPointF at(3, 3);
      for (int i = 0; i < c.events; ++i) {
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), c.angle, Qt::NoButton, c.mods, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(target, &wheel);
      }
      expected += c.steps;
      EXPECT_EQ(document.zoomSteps, expected);
    }
  }
  shell.document = nullptr;
}

TEST_F(FormPaletteTest, LockedIsReadOnlyWithAPlacement) {
  neet::CConfigFile store;
  neet::ConfigSetBool(store, "PaletteWindow", "Locked", true);
  TFormPalette other(nullptr, L"");
  other.FormCreate(store);
  EXPECT_FALSE(other.Grid().Locked());
  neet::ConfigSetNum(store, "PaletteWindow", "Left", 5);
  TFormPalette placed(nullptr, L"");
  placed.FormCreate(store);
  EXPECT_TRUE(placed.Grid().Locked());
}

}  // namespace

namespace {

// Below the colour window on a tall screen; on a low one (the offscreen
// screen is 800 × 600) at the bottom of the main window, left of it.
TEST(FormPalettePlacement, ALowScreenPutsItAtTheMainWindowsBottomLeftOfTheColourWindow) {
  testing_support::PrivateQtSettings qtSettings;
  FakeShell shell;
  FakeServices services;
  window_test::Installed installed{shell, services};
  QMainWindow main;
  main.setStatusBar(new QStatusBar);
  main.statusBar()->setFixedHeight(20);
  main.setGeometry(0, 0, 780, 560);
  main.show();
  TFormColor colour(&main);
  colour.FormCreate(neet::CConfigFile{});
  FormColor = &colour;
  TFormPalette palette(&main, L"");
  palette.FormCreate(neet::CConfigFile{});
  FormColor = nullptr;
  ASSERT_LT(QGuiApplication::primaryScreen()->virtualGeometry().height(), 1000);
  const QRect c = platform::OuterGeometry(&colour), p = platform::OuterGeometry(&palette);
  EXPECT_EQ(p.width(), c.width());
  EXPECT_EQ(p.height(), 100);
  EXPECT_EQ(p.left(), c.left() - p.width());
  const QRect frame = main.frameGeometry();
  EXPECT_EQ(p.top(), frame.top() + frame.height() - 4 - 100 - 20);
  EXPECT_TRUE(palette.isVisible());
}

TEST(FormPaletteHints, ButtonHintsSpeakTheInterfaceLanguage) {
  const struct {
    int locale;
    const char* add;
    const char* remove;
  } cases[] = {{neet::ML_JAPANESE, "現在の色をパレットに追加します", "アクティブなパレットを削除します"},
               {neet::ML_ENGLISH, "Adds the current color to the palette", "Deletes the active palette color"},
               {neet::ML_CHINESE, "将当前颜色添加到调色板", "删除选中的调色板颜色"}};
  for (const auto& c : cases) {
    neet::LanguageScope language(c.locale);
    TFormPalette form{nullptr, std::wstring()};
    EXPECT_EQ(form.SpeedButtonAdd()->toolTip(), QString::fromUtf8(c.add));
    EXPECT_EQ(form.SpeedButtonDelete()->toolTip(), QString::fromUtf8(c.remove));
  }
}

}  // namespace

