// The brush palette driven headless: choosing a brush makes the list entry
// itself the current brush, drags reorder past the threshold, the group
// menu opens with its target, an erased current entry stays drawable until
// the brush is chosen again, drops, the settings section and tip images.
#include "engine/base/config_file.h"
#include "engine/brush/brush_preview.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_system.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>
#include <string>
#include <vector>

#include "app/brushlayer/form_brush.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/settings/main_config.h"
#include "engine/base/messages/messages_window.h"
#include "platform/os/window_services.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/window_placement.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int R = 20;
int Mid(int row) { return row * R + R / 2; }

class FakeShell : public ShellHost {
 public:
  DocumentWindow* AC() const override { return nullptr; }
  DocumentWindow* ACI() const override { return nullptr; }
  void FormUpdate(int) override {}
  void RefreshAll() override {}
  std::wstring Str(int) const override { return {}; }
  neet::CMangaSystem& System() override { return system; }
  neet::CMangaControl& Control() override { return control; }
  CMainConfig& Config() override { return config; }
  bool EndTransforming() override { return allowPress; }
  neet::CMangaSystem system;
  neet::CMangaControl control;
  CMainConfig config;
  bool allowPress = true;
};

// Records the message boxes and answers OK.
class CountingServices : public platform::WindowServices {
 public:
  void ProcessMessages() override {}
  int BeginWaitCursor() override { return 0; }
  void EndWaitCursor(int) override {}
  platform::MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring&, const std::wstring& text,
                                         platform::MessageIcon, platform::MessageButtons) override {
    texts.push_back(text);
    return platform::MessageResult::Ok;
  }
  std::wstring ClipboardText() override { return {}; }
  void SetClipboardText(const std::wstring&) override {}
  std::vector<std::wstring> texts;
};

class FormBrushTest : public ::testing::Test {
 protected:
  FormBrushTest() {
    savedServices = &platform::Services();
    platform::InstallWindowServices(&services);
    MainForm = &shell;
    savedTool.Copy(&neet::MangaTool());
    neet::MangaTool().SetBrushNormal();
  }
  ~FormBrushTest() override {
    neet::MangaTool().Copy(&savedTool);
    MainForm = nullptr;
    platform::InstallWindowServices(savedServices);
  }
  std::wstring Folder() const { return dir.path().wstring() + L"/"; }
  void Create(const neet::CConfigFile& store = neet::CConfigFile{}) {
    form.FormCreate(store, Folder());
    form.resize(200, 500);
    form.show();
    QApplication::processEvents();
    form.FormResize();
    form.SetCurrentBrush();
  }
  void Mouse(QEvent::Type type, int y, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* area = form.ListHost()->Display();
    const QPointF local(20, y);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, area->mapToGlobal(local), changed, held, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
  }
  void Drag(std::vector<int> ys, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseMove, ys[0], button);
    Mouse(QEvent::MouseButtonPress, ys[0], button);
    for (size_t i = 1; i < ys.size(); ++i) Mouse(QEvent::MouseMove, ys[i], button);
    Mouse(QEvent::MouseButtonRelease, ys.back(), button);
  }
  std::vector<neet::CBrushInfo*> Entries() {
    std::vector<neet::CBrushInfo*> out;
    for (const auto& e : form.Brushes()) out.push_back(e.get());
    return out;
  }
  void Drop(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    // As the window system delivers a drop: the drag enters first.
    QDragEnterEvent enter(QPoint(20, 200), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QDropEvent drop(QPointF(20, 200), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
  }

  CountingServices services;
  platform::WindowServices* savedServices = nullptr;
  testing_support::TempDir dir;
  FakeShell shell;
  neet::CMangaTool savedTool;
  TFormBrush form{nullptr};
};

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
  form.ListView().groups.push_back({true, L"Inks"});
  form.ListView().groups.push_back({true, L"Paints"});
  form.Brushes()[0]->group = 1;  // rows: Inks, Paints, brush 0, brushes 1..
  form.FormResize();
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
  std::vector<std::wstring> scripts, images;
  form.DropBrushScript = [&](const std::wstring& p) { scripts.push_back(p); };
  form.AddBrushBitmap = [&](const std::wstring& p) { images.push_back(p); };
  Drop({QUrl::fromLocalFile(QStringLiteral("/tmp/x/Thorn.BS")), QUrl::fromLocalFile(QStringLiteral("/tmp/x/leaf.png"))});
  Drop({QUrl::fromLocalFile(QStringLiteral("/tmp/x/leaf.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/x/a.bs"))});
  Drop({QUrl(QStringLiteral("https://example.org/a.bs"))});
  EXPECT_EQ(scripts, (std::vector<std::wstring>{L"/tmp/x/Thorn.BS"}));
  EXPECT_EQ(images, (std::vector<std::wstring>{L"/tmp/x/leaf.png"}));

  const std::wstring longName = L"/tmp/" + std::wstring(400, L'n') + L".bs";
  form.DropFiles({longName});
  EXPECT_EQ(scripts.back(), longName) << "no length limit";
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

}  // namespace
