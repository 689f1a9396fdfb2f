// The brush palette driven headless: choosing a brush makes the list entry
// itself the current brush, drags reorder past the threshold, the group
// menu opens with its target, an erased current entry stays drawable until
// the brush is chosen again, a lost release arms no drag, drops, the
// settings section and tip images.
#include <filesystem>
#include <fstream>

#include "engine/base/long_operation.h"
#include "engine/brush/stroke_material.h"
#include "tests/brushlayer/qt/form_brush_fixture.h"

#include <QFile>
#include <QTest>

namespace {

using namespace form_brush_testing;

// Rows: the groups Inks and Paints, brush 0 (in Paints), brushes 1...
void AddTwoGroups(TFormBrush& form) {
  form.ListView().groups.push_back({true, L"Inks"});
  form.ListView().groups.push_back({true, L"Paints"});
  form.Brushes()[0]->group = 1;
  form.FormResize();
}

TEST_F(FormBrushTest, ClickMakesTheEntryItselfCurrent) {
  Create();
  ASSERT_EQ(form.Brushes().size(), 19u) << "the built-in brushes";
  EXPECT_EQ(shell.control.BrushNormal(), form.Brushes()[0].get());
  Mouse(QEvent::MouseMove, Mid(3));
  Mouse(QEvent::MouseButtonPress, Mid(3));
  Mouse(QEvent::MouseButtonRelease, Mid(3));
  neet::CBrushInfo* entry = form.Brushes()[3].get();
  EXPECT_EQ(form.ListView().activeIndex, 3);
  EXPECT_EQ(shell.control.BrushNormal(), entry);
  EXPECT_EQ(shell.control.stroke.Info(), entry);
  entry->SetR(42);
  EXPECT_EQ(shell.control.BrushNormal()->curR, 42.0) << "an edit of the entry is an edit of the current brush";

  shell.allowPress = false;  // a pending transform the user would not settle
  Mouse(QEvent::MouseMove, Mid(5));
  Mouse(QEvent::MouseButtonPress, Mid(5));
  Mouse(QEvent::MouseButtonRelease, Mid(5));
  EXPECT_EQ(form.ListView().activeIndex, 3) << "the press is dropped";
}

// A save or a filter pumps events while it runs: a brush chosen then would
// settle a pending transform and redraw the brush cursor over the document
// being written, and a right release would open the group menu.
TEST_F(FormBrushTest, PressesWaitForALongOperationToEnd) {
  Create();
  const std::vector<neet::CBrushInfo*> before = Entries();
  const int active = form.ListView().activeIndex;
  neet::CBrushInfo* current = shell.control.BrushNormal();
  {
    neet::LongOperationScope saving(true);
    Drag({Mid(4)});
    Drag({Mid(5) + 5, Mid(5) + 19});
    Drag({Mid(3)}, Qt::RightButton);
  }
  EXPECT_EQ(form.ListView().activeIndex, active);
  EXPECT_EQ(shell.control.BrushNormal(), current);
  EXPECT_EQ(Entries(), before);
  EXPECT_FALSE(form.PopupMenuBrush()->isVisible());
  Drag({Mid(4)});
  EXPECT_EQ(form.ListView().activeIndex, 4) << "once the operation ended";
  EXPECT_EQ(shell.control.BrushNormal(), before[4]);
}

TEST_F(FormBrushTest, DragsReorderOnlyPastThirteenPixels) {
  Create();
  const std::vector<neet::CBrushInfo*> before = Entries();
  Drag({Mid(5) + 5, Mid(5) + 11, Mid(5) + 17});  // 12 pixels, released on row 6
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(form.ListView().activeIndex, 5);

  Drag({Mid(5) + 5, Mid(5) + 12, Mid(5) + 19});  // 14 pixels
  std::vector<neet::CBrushInfo*> moved = before;
  std::swap(moved[5], moved[6]);
  EXPECT_EQ(Entries(), moved);
  EXPECT_EQ(form.ListView().activeIndex, 6);
  EXPECT_EQ(shell.control.BrushNormal(), before[5]) << "the moved entry is still the current brush";
}

TEST_F(FormBrushTest, RightReleaseOpensTheGroupMenuWithItsTarget) {
  Create();
  AddTwoGroups(form);
  Drag({Mid(1)}, Qt::RightButton);
  EXPECT_EQ(form.GroupMenuTarget(), 1);
  ASSERT_TRUE(form.PopupMenuBrush()->isVisible());
  const QList<QAction*> items = form.PopupMenuBrush()->actions();
  EXPECT_TRUE(items[0]->isEnabled()) << "rename";
  EXPECT_FALSE(items[1]->isEnabled()) << "delete: the group holds a brush";
  EXPECT_TRUE(items[3]->isEnabled()) << "move upper";
  EXPECT_FALSE(items[4]->isEnabled()) << "move lower: the last group";
  form.PopupMenuBrush()->hide();

  Drag({Mid(4)}, Qt::RightButton);
  EXPECT_EQ(form.GroupMenuTarget(), -1);
  EXPECT_FALSE(items[0]->isEnabled());
  EXPECT_EQ(form.ListView().activeIndex, 0) << "a right press selects nothing";
  form.PopupMenuBrush()->hide();
}

// A press whose release went to another window (focus taken while the
// button was held, a pen lifted out of range) arms no drag: moves with no
// button held and a later drag of a group header move no brush, and a
// lost right release opens no menu.
TEST_F(FormBrushTest, ReleaseLostElsewhereEndsTheDrag) {
  Create();
  AddTwoGroups(form);
  const std::vector<neet::CBrushInfo*> before = Entries();
  auto groupsOf = [&] {
    std::vector<int> groups;
    for (const auto& brush : form.Brushes()) groups.push_back(brush->group);
    return groups;
  };
  const std::vector<int> groups = groupsOf();
  for (const bool deactivate : {true, false}) {
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
      SCOPED_TRACE(std::string(deactivate ? "deactivated" : "released outside") +
                   (button == Qt::LeftButton ? ", left" : ", right"));
      Mouse(QEvent::MouseMove, Mid(7), button);
      Mouse(QEvent::MouseButtonPress, Mid(7), button);
      if (deactivate) {
        QEvent event(QEvent::WindowDeactivate);
        QApplication::sendEvent(form.ListHost()->Display(), &event);
      }
      for (int y : {Mid(9), Mid(4), Mid(0)}) Mouse(QEvent::MouseMove, y, Qt::NoButton);
      EXPECT_FALSE(form.PopupMenuBrush()->isVisible());
      Drag({Mid(0), Mid(1)});  // a group header dragged onto the other group
      EXPECT_EQ(Entries(), before);
      EXPECT_EQ(groupsOf(), groups);
      form.PopupMenuBrush()->hide();
    }
  }
}

TEST_F(FormBrushTest, ErasedCurrentEntryStaysDrawableUntilChosenAgain) {
  Create();
  Mouse(QEvent::MouseMove, Mid(2));
  Mouse(QEvent::MouseButtonPress, Mid(2));
  Mouse(QEvent::MouseButtonRelease, Mid(2));
  neet::CBrushInfo* erased = form.Brushes()[2].get();
  form.Brushes().erase(form.Brushes().begin() + 2);
  ASSERT_EQ(shell.control.stroke.Info(), erased);
  neet::CImage32 picture(60, 30);
  neet::BrushPreview(shell.control.stroke.Info(), &picture, 1, true, 0);  // draws with it (AddressSanitizer)
  form.SetCurrentBrush();
  EXPECT_EQ(shell.control.stroke.Info(), form.Brushes()[2].get());
  EXPECT_EQ(shell.control.BrushNormal(), form.Brushes()[2].get());

  form.Brushes().clear();
  form.ListView().SetActiveIndex(-1);
  form.SetCurrentBrush();
  EXPECT_EQ(shell.control.BrushNormal(), &shell.control.normalBrush);
  EXPECT_EQ(shell.control.stroke.Info(), &shell.control.normalBrush);
}

TEST_F(FormBrushTest, DropsTakeTheFirstFileByItsExtension) {
  Create();
  const size_t count = form.Brushes().size();
  // Neither file exists: the script fails its trial run (named by its file
  // name only), the picture is no picture.
  Drop({QUrl::fromLocalFile(QStringLiteral("/tmp/x/Thorn.BS")), QUrl::fromLocalFile(QStringLiteral("/tmp/x/leaf.png"))});
  ASSERT_EQ(services.texts.size(), 1u);
  EXPECT_EQ(services.texts[0].rfind(BrushStr(12) + L"\n\nThorn.BS\n\n", 0), 0u) << "a script, by any letter case";
  Drop({QUrl::fromLocalFile(QStringLiteral("/tmp/x/leaf.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/x/a.bs"))});
  ASSERT_EQ(services.texts.size(), 2u);
  EXPECT_EQ(services.texts[1], BrushStr(20) + L"\n\nleaf.png");
  Drop({QUrl(QStringLiteral("https://example.org/a.bs"))});
  EXPECT_EQ(services.texts.size(), 2u) << "only local files";

  const std::wstring longName = std::wstring(300, L'n') + L".bs";
  form.DropFiles({L"/tmp/" + longName});
  ASSERT_EQ(services.texts.size(), 3u);
  EXPECT_NE(services.texts[2].find(longName), std::wstring::npos) << "no length limit";
  EXPECT_EQ(form.Brushes().size(), count);
}

TEST_F(FormBrushTest, SettingsRoundTripAndHostileValuesLandOnScreen) {
  neet::CConfigFile store;
  neet::ConfigSetNum(store, "BrushWindow", "Left", 100);
  neet::ConfigSetNum(store, "BrushWindow", "Top", 120);
  neet::ConfigSetNum(store, "BrushWindow", "Width", 250);
  neet::ConfigSetNum(store, "BrushWindow", "Height", 400);
  neet::ConfigSetBool(store, "BrushWindow", "BrushPreview", false);
  neet::ConfigSetBool(store, "BrushWindow", "Visible", false);
  form.FormCreate(store, Folder());
  EXPECT_FALSE(form.Shown());
  EXPECT_FALSE(form.BrushPreviewOn());
  neet::CConfigFile saved;
  form.SaveConfig(saved);
  int32_t n = 0;
  bool flag = true;
  for (auto [key, value] : {std::pair{"Left", 100}, {"Top", 120}, {"Width", 250}, {"Height", 400}}) {
    ASSERT_TRUE(neet::ConfigGetNum(saved, "BrushWindow", key, n)) << key;
    EXPECT_EQ(n, value) << key;
  }
  EXPECT_TRUE(neet::ConfigGetBool(saved, "BrushWindow", "BrushPreview", flag) && !flag);
  EXPECT_TRUE(neet::ConfigGetBool(saved, "BrushWindow", "Visible", flag) && !flag);

  neet::CConfigFile hostile;
  neet::ConfigSetNum(hostile, "BrushWindow", "Left", -100000);
  neet::ConfigSetNum(hostile, "BrushWindow", "Top", 900000);
  neet::ConfigSetNum(hostile, "BrushWindow", "Height", 100000);
  TFormBrush other(nullptr);
  other.FormCreate(hostile, Folder());
  EXPECT_TRUE(other.Shown()) << "Left without Visible: shown";
  const QRect outer = platform::OuterGeometry(&other);
  bool onScreen = false;
  for (const QRect& area : platform::AvailableScreenAreas()) onScreen |= area.contains(outer.topLeft());
  EXPECT_TRUE(onScreen) << outer.x() << "," << outer.y();
  EXPECT_LE(outer.height(), 100000 / 10);
}

TEST_F(FormBrushTest, TipImagesAboveTheLimitAreRefused) {
  Create();
  const std::wstring bitmaps = Folder() + L"brush_bitmap/";
  ASSERT_TRUE(QImage(3000, 4, QImage::Format_RGB32).save(QString::fromStdWString(bitmaps + L"wide.png")));
  QImage small(8, 8, QImage::Format_RGB32);
  small.fill(Qt::black);
  ASSERT_TRUE(small.save(QString::fromStdWString(bitmaps + L"small.png")));
  neet::CBrushInfo* brush = form.Brushes()[0].get();
  brush->SetBitmap();
  brush->bitmapFile = L"small.png";
  form.SetCurrentBrush();
  EXPECT_NE(brush->material, nullptr);
  brush->bitmapFile = L"wide.png";
  form.SetCurrentBrush();
  EXPECT_EQ(brush->material, nullptr) << "the brush draws nothing rather than the previous tip";
  EXPECT_EQ(services.texts, (std::vector<std::wstring>{BrushStr(24)}));
  brush->bitmapFile = L"../escape.png";
  form.SetCurrentBrush();
  EXPECT_EQ(brush->material, nullptr);
  EXPECT_EQ(services.texts.back(), BrushDesignStr(11) + L" [../escape.png]") << "a name outside the folder";
}

TEST_F(FormBrushTest, BitmapBrushWhoseTipFileIsGoneTellsOncePerChoice) {
  // The brush drew nothing and said nothing: the user could not tell why.
  Create();
  const std::wstring bitmaps = Folder() + L"brush_bitmap/";
  neet::CBrushInfo* brush = form.Brushes()[1].get();
  brush->SetBitmap();
  brush->bitmapFile = L"gone.png";
  const auto choose = [this](int row) {
    Mouse(QEvent::MouseMove, Mid(row));
    Mouse(QEvent::MouseButtonPress, Mid(row));
    Mouse(QEvent::MouseButtonRelease, Mid(row));
  };
  services.texts.clear();
  choose(1);
  ASSERT_EQ(form.ListView().activeIndex, 1);
  EXPECT_EQ(brush->material, nullptr);
  EXPECT_EQ(services.texts, (std::vector<std::wstring>{BrushDesignStr(11) + L" [gone.png]"}));
  // The size keys set the same brush again at every step: no flood.
  form.OnLargeSize();
  form.OnSmallSize();
  EXPECT_EQ(services.texts.size(), 1u);
  // Chosen again after another brush: told again.
  choose(0);
  EXPECT_EQ(services.texts.size(), 1u);
  choose(1);
  EXPECT_EQ(services.texts.size(), 2u);

  // A damaged file is named as such; a sound one draws and tells nothing.
  std::ofstream(std::filesystem::path(bitmaps + L"broken.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n broken";
  brush->bitmapFile = L"broken.png";
  form.SetCurrentBrush();
  ASSERT_EQ(services.texts.size(), 3u);
  EXPECT_EQ(services.texts.back(), BrushStr(20) + L"\n\nbroken.png");
  QImage tip(8, 8, QImage::Format_RGB32);
  tip.fill(Qt::black);
  ASSERT_TRUE(tip.save(QString::fromStdWString(bitmaps + L"gone.png")));
  brush->bitmapFile = L"gone.png";
  form.SetCurrentBrush();
  EXPECT_EQ(brush->material, form.Stamps());
  EXPECT_EQ(services.texts.size(), 3u);
}

// Every size key, and every return to the brush, makes it current again: its
// tips are read once and kept while the file stays as it was (a large tip
// was read anew at every key), and read again once the file changes.
TEST_F(FormBrushTest, ABitmapBrushMadeCurrentAgainKeepsItsTipsUntilTheFileChanges) {
  Create();
  const QString tipFile = QString::fromStdWString(Folder() + L"brush_bitmap/tip.png");
  QImage tip(16, 8, QImage::Format_RGB32);
  tip.fill(Qt::black);
  ASSERT_TRUE(tip.save(tipFile));
  neet::CBrushInfo* brush = form.Brushes()[1].get();
  brush->SetBitmap();
  brush->bitmapFile = L"tip.png";
  const auto choose = [this](int row) {
    Mouse(QEvent::MouseMove, Mid(row));
    Mouse(QEvent::MouseButtonPress, Mid(row));
    Mouse(QEvent::MouseButtonRelease, Mid(row));
  };
  choose(1);
  const neet::CStrokeMaterial* loaded = form.Stamps()->SafeSM(0, nullptr);
  ASSERT_EQ(loaded->image.Width(), 16);
  form.OnLargeSize();
  form.OnSmallSize();
  choose(0);
  choose(1);
  EXPECT_EQ(form.Stamps()->SafeSM(0, nullptr), loaded) << "the same file is not read again";
  EXPECT_EQ(brush->material, form.Stamps());

  ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(tipFile));
  form.OnLargeSize();
  EXPECT_EQ(form.Stamps()->SafeSM(0, nullptr)->image.Width(), 4) << "a changed file is read again";
  ASSERT_TRUE(QFile::remove(tipFile));
  services.texts.clear();
  form.OnLargeSize();
  EXPECT_EQ(brush->material, nullptr) << "a file gone is told, not drawn from memory";
  EXPECT_EQ(services.texts, (std::vector<std::wstring>{BrushDesignStr(11) + L" [tip.png]"}));
}

TEST_F(FormBrushTest, PageFollowsTheToolAndKeepsTheScroll) {
  Create();
  form.resize(200, 250);
  QApplication::processEvents();
  form.ListHost()->VScrollBar()->SetPosition(40);
  const int kept = form.ListHost()->VScrollBar()->Position();
  ASSERT_GT(kept, 0);
  neet::MangaTool().SetSelectRect();
  form.ChangeMode();
  EXPECT_EQ(form.Page(), 1);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("パターン"));
  form.ListHost()->VScrollBar()->SetPosition(0);
  neet::MangaTool().SetFillRect();
  form.ChangeMode();
  EXPECT_EQ(form.Page(), 1) << "neither brush nor selection: unchanged";
  neet::MangaTool().SetBrushNormal();
  form.ChangeMode();
  EXPECT_EQ(form.Page(), 0);
  EXPECT_EQ(form.ListHost()->VScrollBar()->Position(), kept);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("ブラシ"));
}

// A turn of page keeps the window's height: the list takes the difference,
// and the window does not grow over the window below it.
TEST_F(FormBrushTest, TurningThePageKeepsTheWindowHeight) {
  Create();
  form.show();
  form.resize(200, 200);
  QApplication::processEvents();
  for (bool pattern : {true, false, true}) {
    if (pattern)
      neet::MangaTool().SetSelectRect();
    else
      neet::MangaTool().SetBrushNormal();
    form.ChangeMode();
    QApplication::processEvents();
    EXPECT_EQ(form.height(), 200) << pattern;
  }
}

}  // namespace

namespace form_brush_testing {

// What the user changed in the window comes back at the next start: the
// brushes with their settings and groups, the groups' names and open
// states, and the chosen brush.
TEST_F(FormBrushTest, BrushListComesBackAsItWasLeft) {
  Create();
  auto& list = form.Brushes();
  ASSERT_GE(list.size(), 5u);
  form.ListView().groups = {{true, L"インク"}, {false, L"水彩 & <色>"}};
  neet::CBrushInfo& pen = *list[1];
  pen.group = 1;
  pen.name = L"ペン \"細\"";
  pen.R = 7.5;
  pen.minR = 0.35;
  pen.alpha = 0.6;
  pen.control = 2.25;
  pen.pressWidth = false;
  pen.pressTrans = true;
  pen.iriNuki = !pen.iriNuki;
  neet::CBrushInfo& wc = *list[4];
  wc.group = 0;
  wc.softEdge = !wc.softEdge;
  wc.prop.values[0] = wc.prop.maxs[0];
  form.ListView().SetActiveIndex(4);
  ASSERT_TRUE(form.SaveBrushFile());

  TFormBrush again(nullptr);
  again.FormCreate(neet::CConfigFile{}, Folder());
  ASSERT_EQ(again.Brushes().size(), list.size());
  ASSERT_EQ(again.ListView().groups.size(), 2u);
  EXPECT_EQ(again.ListView().groups[0].name, L"インク");
  EXPECT_TRUE(again.ListView().groups[0].expand);
  EXPECT_EQ(again.ListView().groups[1].name, L"水彩 & <色>");
  EXPECT_FALSE(again.ListView().groups[1].expand);
  EXPECT_EQ(again.ListView().activeIndex, 4);
  for (size_t i = 0; i < list.size(); ++i) {
    const neet::CBrushInfo& a = *list[i];
    const neet::CBrushInfo& b = *again.Brushes()[i];
    EXPECT_EQ(b.name, a.name) << i;
    EXPECT_EQ(b.type, a.type) << i;
    EXPECT_EQ(b.group, a.group) << i;
    EXPECT_DOUBLE_EQ(b.R, a.R) << i;
    EXPECT_DOUBLE_EQ(b.minR, a.minR) << i;
    EXPECT_DOUBLE_EQ(b.alpha, a.alpha) << i;
    EXPECT_DOUBLE_EQ(b.control, a.control) << i;
    EXPECT_EQ(b.pressWidth, a.pressWidth) << i;
    EXPECT_EQ(b.pressTrans, a.pressTrans) << i;
    EXPECT_EQ(b.iriNuki, a.iriNuki) << i;
    EXPECT_EQ(b.softEdge, a.softEdge) << i;
    EXPECT_EQ(b.scriptFile, a.scriptFile) << i;
    for (int s = 0; s < a.prop.count; ++s) EXPECT_EQ(b.prop.values[size_t(s)], a.prop.values[size_t(s)]) << i;
  }
}


// A long list: 300 brushes without groups, the window's usual width.
class LongBrushListTest : public FormBrushTest {
 protected:
  void Lengthen(TFormBrush& window) {
    auto& list = window.Brushes();
    while (list.size() < 300) list.push_back(std::make_shared<neet::CBrushInfo>(*list[0]));
    window.FormResize();
  }
  // Brush i's whole row lies in the shown part of the list.
  static bool RowShown(TFormBrush& window, int i) {
    const int top = window.ListView().IndexToOrder(i) * R;
    const int position = window.ListHost()->VScrollBar()->Position();
    return top >= position && top + R <= position + window.ListHost()->Display()->height();
  }
};

// A brush chosen by a command or at start is scrolled into view; a brush
// the user scrolled away from by hand stays out of view as the pointer
// passes over the list.
TEST_F(LongBrushListTest, ABrushChosenByCommandShowsInTheList) {
  Create();
  Lengthen(form);
  QScrollBar* bar = form.ListHost()->VScrollBarWidget();
  const int rows = form.ListHost()->Display()->height() / R;
  ASSERT_LT(rows, 100);
  for (int i = 1; i <= rows + 5; ++i) {
    form.OnNextBrush();
    ASSERT_EQ(form.ListView().activeIndex, i);
    EXPECT_TRUE(RowShown(form, i)) << "next to " << i;
  }
  ASSERT_GT(bar->value(), 0);
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  for (int i = rows + 4; i >= rows; --i) {
    form.OnPrevBrush();
    EXPECT_TRUE(RowShown(form, i)) << "back to " << i;
  }

  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  const int away = bar->value();
  Mouse(QEvent::MouseMove, Mid(2));
  Mouse(QEvent::MouseMove, Mid(3));
  EXPECT_EQ(bar->value(), away);
  EXPECT_FALSE(RowShown(form, form.ListView().activeIndex));
  // Chosen while the pattern page shows, over the place the list was left at.
  neet::MangaTool().SetSelectRect();
  form.ChangeMode();
  form.OnPrevBrush();
  neet::MangaTool().SetBrushNormal();
  form.ChangeMode();
  ASSERT_EQ(form.Page(), 0);
  EXPECT_TRUE(RowShown(form, form.ListView().activeIndex)) << "back from the patterns";

  form.ListView().SetActiveIndex(250);
  ASSERT_TRUE(form.SaveBrushFile());
  // Hidden at start and shown later from the Window menu.
  neet::CConfigFile store;
  for (auto [key, value] : {std::pair{"Left", 100}, {"Top", 120}, {"Width", 212}, {"Height", 325}})
    neet::ConfigSetNum(store, "BrushWindow", key, value);
  neet::ConfigSetBool(store, "BrushWindow", "Visible", false);
  TFormBrush again(nullptr);
  again.FormCreate(store, Folder());
  ASSERT_FALSE(again.isVisible());
  again.ShowTool();
  QApplication::processEvents();
  ASSERT_EQ(again.ListView().activeIndex, 250);
  EXPECT_TRUE(RowShown(again, 250)) << "at start";
  // The frame the window manager puts around it takes its height.
  again.resize(again.width(), again.height() - 2 * R);
  QApplication::processEvents();
  EXPECT_TRUE(RowShown(again, 250)) << "in a shorter window";
}

// A click on the bar's track below the handle turns the list by what it
// shows, not by a row.
TEST_F(LongBrushListTest, ATrackClickTurnsAPage) {
  Create();
  Lengthen(form);
  QScrollBar* bar = form.ListHost()->VScrollBarWidget();
  const int shown = form.ListHost()->Display()->height();
  ASSERT_GT(shown, 4 * R);
  bar->setValue(0);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
  EXPECT_GE(bar->value(), shown - R);
  EXPECT_LE(bar->value(), shown + 1);
}

}  // namespace form_brush_testing
