#include "app/shell/main_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/brushlayer/form_layer.h"
#include "app/registry/document_window.h"
#include "app/registry/window_registry.h"
#include "app/shell/form_last.h"
#include "app/windows/form_navi.h"
#include "engine/base/config_file.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "platform/os/window_services.h"
#include "platform/qt/desktop_platform.h"
#include "platform/qt/screen_cursors.h"
#include "platform/qt/window_placement.h"
#include "tests/shell/recording_services.h"

namespace {

// A settings home of its own, with an optional config.xml, for one test.
class SettingsHome {
 public:
  // otherSections: whole sections written after "MainWindow".
  explicit SettingsHome(const std::string& mainWindowValues = "", const std::string& otherSections = "") {
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    if (!mainWindowValues.empty()) {
      const QString folder = dir_.path() + "/zarnip++";
      QDir().mkpath(folder);
      std::ofstream((folder + "/config.xml").toStdString())
          << "<Config><MainWindow>" << mainWindowValues << "</MainWindow>" << otherSections << "</Config>";
    }
  }
  ~SettingsHome() { qunsetenv("XDG_CONFIG_HOME"); }
  QString Home() const { return dir_.path(); }
  QString ConfigPath() const { return dir_.path() + "/zarnip++/config.xml"; }

 private:
  QTemporaryDir dir_;
};

std::string Num(const char* key, int v) {
  return std::string("<") + key + " type=\"num\" value=\"" + std::to_string(v) + "\"/>";
}

// The family fontconfig sets sans-serif text of the language in, asked of
// a process of its own so that no language of ours is added to the question.
std::wstring SystemFace(const std::string& lang) {
  const std::string command = "FC_LANG=" + lang + " fc-match -f '%{family[0]}' sans-serif:lang=" + lang + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return QString::fromStdString(out).toStdWString();
}

TEST(MainForm, LanguageIsSetBeforeTheFirstMessageLookup) {
  struct Case {
    int langIndex;
    const char* lang;
    int locale;
  };
  const std::vector<Case> cases = {{0, "zh_CN.UTF-8", 2}, {0, "ja_JP.UTF-8", 0}, {0, "en_US.UTF-8", 1},
                                   {2, "ja_JP.UTF-8", 1}, {3, "en_US.UTF-8", 2}, {1, "zh_CN.UTF-8", 0}};
  qunsetenv("LC_ALL");
  qunsetenv("LC_MESSAGES");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.langIndex));
    qputenv("LANG", c.lang);
    SettingsHome home(Num("LangIndex", c.langIndex));
    TMainForm form;
    ASSERT_TRUE(form.FormCreate(nullptr));
    EXPECT_EQ(neet::SLocale(), c.locale);
    // The texts looked up during start-up are in that language too.
    EXPECT_EQ(form.StatusText().toStdWString(), MainStr(23));
    EXPECT_TRUE(form.SelectConvertItem->text().endsWith(QString::fromStdWString(MainStr(37))));
    if (c.locale == 1) {
      EXPECT_EQ(MainStr(47), L"In order to update the language setting, the program will be closed.  Please restart "
                             L"the program after closing.");
    } else {
      EXPECT_EQ(MainStr(47).substr(0, 4) == L"言語を切", c.locale == 0);
    }
    // No tablet reader: the tablet item is off.
    EXPECT_FALSE(form.FileTabletItem->isEnabled());
    // New text takes the first face of the font list: the face the system
    // sets that language in (Japanese for English), whatever the
    // environment's language.
    const std::wstring own = SystemFace(c.locale == 2 ? "zh-cn" : "ja");
    if (form.FontList.Charset(own) == 128) {
      EXPECT_EQ(form.FontList.FontName(0), own);
    }
  }
  qunsetenv("LANG");
  neet::SetSLocale(1);
}

TEST(MainForm, WindowPlacementFromTheSettings) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  {
    SettingsHome home(Num("WindowState", 1));
    TMainForm form;
    form.FormCreate(nullptr);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  }
  {
    SettingsHome home;
    TMainForm form;
    form.FormCreate(nullptr);
    EXPECT_FALSE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form.size(), available.size());
  }
  {
    SettingsHome home(Num("WindowState", 0) + Num("Left", 10) + Num("Top", 20) + Num("Width", 640) +
                      Num("Height", 50));
    TMainForm form;
    form.FormCreate(nullptr);
    EXPECT_EQ(form.size(), QSize(640, 100));  // the height held to its minimum
  }
  {
    // Sizes of 0 or less leave the designed size, as missing keys do; the
    // other dimension is still taken.
    QSize designed;
    {
      SettingsHome home(Num("WindowState", 0) + Num("Left", 10) + Num("Top", 20));
      TMainForm form;
      form.FormCreate(nullptr);
      designed = form.size();
    }
    ASSERT_GE(designed.width(), 640);
    for (const auto& [width, height, expected] :
         {std::tuple{0, 0, designed}, std::tuple{-300, -1, designed}, std::tuple{0, 400, QSize(designed.width(), 400)},
          std::tuple{500, -20, QSize(500, designed.height())}}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      SettingsHome home(Num("WindowState", 0) + Num("Left", 10) + Num("Top", 20) + Num("Width", width) +
                        Num("Height", height));
      TMainForm form;
      form.FormCreate(nullptr);
      EXPECT_EQ(form.size(), expected);
    }
  }
  {
    // Kept at 100 % on a screen twice as large, now shown at 200 %: the
    // window is held to the screen, its whole frame on it.
    SettingsHome home(Num("WindowState", 0) + Num("Left", available.left() + 10) + Num("Top", available.top() + 20) +
                      Num("Width", available.width() * 3 / 2) + Num("Height", available.height() * 3 / 2));
    TMainForm form;
    form.FormCreate(nullptr);
    form.show();
    EXPECT_TRUE(available.contains(platform::OuterGeometry(&form)))
        << platform::OuterGeometry(&form).width() << "x" << platform::OuterGeometry(&form).height();
  }
}

// Maximised at the close, maximised at the next start: restored, the
// window comes back at the place and size the user had before maximising,
// held to the screens, and a close before that writes them back unchanged.
TEST(MainForm, MaximisedWindowKeepsItsNormalPlaceAcrossStarts) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    QRect stored;
    QRect restored;
  };
  const QRect normal(available.left() + 30, available.top() + 40, 700, 500);
  const QRect huge(available.left(), available.top(), available.width() * 3 / 2, available.height() * 3 / 2);
  for (const Case& c : {Case{normal, normal}, Case{huge, available}}) {
    SettingsHome home(Num("WindowState", 1) + Num("Left", c.stored.left()) + Num("Top", c.stored.top()) +
                      Num("Width", c.stored.width()) + Num("Height", c.stored.height()));
    TMainForm form;
    form.FormCreate(nullptr);
    form.show();
    ASSERT_TRUE(form.isMaximized());
    form.SaveConfig();
    int32_t left = 0, top = 0, width = 0, height = 0;
    neet::ConfigGetNum(form.MainConfig.config, "MainWindow", "Left", left);
    neet::ConfigGetNum(form.MainConfig.config, "MainWindow", "Top", top);
    neet::ConfigGetNum(form.MainConfig.config, "MainWindow", "Width", width);
    neet::ConfigGetNum(form.MainConfig.config, "MainWindow", "Height", height);
    EXPECT_EQ(QRect(left, top, width, height), c.restored);

    form.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_EQ(platform::OuterGeometry(&form), c.restored);
  }
}

TEST(MainForm, MinimisedCloseKeepsTheSavedSizeAndState) {
  SettingsHome home(Num("WindowState", 0) + Num("Width", 700) + Num("Height", 500));
  TMainForm form;
  form.FormCreate(nullptr);
  form.show();
  form.resize(900, 600);
  form.setWindowState(Qt::WindowMinimized);
  form.SaveConfig();
  int32_t width = 0, height = 0, state = -1;
  EXPECT_TRUE(neet::ConfigGetNum(form.MainConfig.config, "MainWindow", "Width", width));
  neet::ConfigGetNum(form.MainConfig.config, "MainWindow", "Height", height);
  neet::ConfigGetNum(form.MainConfig.config, "MainWindow", "WindowState", state);
  EXPECT_EQ(width, 700);
  EXPECT_EQ(height, 500);
  EXPECT_EQ(state, 0);

  form.setWindowState(Qt::WindowMaximized);
  form.SaveConfig();
  neet::ConfigGetNum(form.MainConfig.config, "MainWindow", "WindowState", state);
  EXPECT_EQ(state, 1);
}

// Closing writes the settings of the run, also when the settings folder,
// and the folder it was made in, were deleted while the program ran (by a
// clean-up or backup tool): they are made again, without a message.
TEST(MainForm, ClosingWritesTheSettingsFile) {
  for (const bool folderDeleted : {false, true}) {
    SCOPED_TRACE(folderDeleted ? "folder deleted" : "folder kept");
    SettingsHome home;
    RecordingServices services;
    {
      TMainForm form;
      form.FormCreate(nullptr);
      form.MainConfig.langIndex = 2;
      form.MRUFiles.Add(L"/a/b.zri");
      form.show();
      if (folderDeleted) {
        ASSERT_TRUE(QDir(home.Home()).removeRecursively());
      }
      form.close();
    }
    EXPECT_TRUE(services.messages.empty());
    neet::CConfigFile store;
    ASSERT_TRUE(store.Open(home.ConfigPath().toStdWString()));
    int32_t lang = 0;
    EXPECT_TRUE(neet::ConfigGetNum(store, "MainWindow", "LangIndex", lang));
    EXPECT_EQ(lang, 2);
    std::wstring recent;
    EXPECT_TRUE(neet::ConfigGetStrN(store, "Config", "MRUFiles0", recent));
    EXPECT_EQ(recent, L"/a/b.zri");
    const QString folder = QFileInfo(home.ConfigPath()).path();
    for (const char* name : {"shortcut.xml", "label.xml"})
      EXPECT_TRUE(QFileInfo::exists(folder + "/" + name)) << name;
  }
}

// A user's layout made on X, closed on a platform that cannot tell where
// windows are (Wayland, where Qt reports 0, 0 or the place last asked for):
// the places stay as the user left them, the sizes are taken. Where the
// platform reports places, the places now are written.
TEST(MainForm, ClosingWherePlacesAreUnknownKeepsTheUsersLayout) {
  const std::string navi = "<NaviWindow>" + Num("Left", 1500) + Num("Top", 700) + Num("Width", 230) +
                           Num("Height", 200) + "</NaviWindow>";
  for (const char* platformName : {"wayland", "xcb"}) {
    SCOPED_TRACE(platformName);
    const bool known = platform::PlatformReportsWindowPlaces(platformName);
    SettingsHome home(Num("WindowState", 0) + Num("Left", 50) + Num("Top", 60) + Num("Width", 900) + Num("Height", 700),
                      navi);
    platform::PlatformNameOverride platform(platformName);
    QRect mainAtClose, naviAtClose;
    {
      TMainForm form;
      form.FormCreate(nullptr);
      TFormNavi naviWindow(&form);
      FormNavi = &naviWindow;
      naviWindow.FormCreate(form.MainConfig.config);
      form.show();
      // Where the platform says the windows are, and the user's resizing.
      form.move(0, 0);
      form.resize(800, 600);
      naviWindow.move(0, 0);
      naviWindow.resize(260, 240);
      QCoreApplication::processEvents();
      mainAtClose = platform::OuterGeometry(&form);
      naviAtClose = platform::OuterGeometry(&naviWindow);
      ASSERT_NE(mainAtClose.topLeft(), QPoint(50, 60));
      ASSERT_NE(naviAtClose.topLeft(), QPoint(1500, 700));
      form.close();
      FormNavi = nullptr;
    }
    neet::CConfigFile store;
    ASSERT_TRUE(store.Open(home.ConfigPath().toStdWString()));
    const auto read = [&store](const char* section, const char* key) {
      int32_t value = INT32_MIN;
      neet::ConfigGetNum(store, section, key, value);
      return value;
    };
    EXPECT_EQ(QPoint(read("MainWindow", "Left"), read("MainWindow", "Top")),
              known ? mainAtClose.topLeft() : QPoint(50, 60));
    EXPECT_EQ(QSize(read("MainWindow", "Width"), read("MainWindow", "Height")), mainAtClose.size());
    EXPECT_EQ(QPoint(read("NaviWindow", "Left"), read("NaviWindow", "Top")),
              known ? naviAtClose.topLeft() : QPoint(1500, 700));
    EXPECT_EQ(QSize(read("NaviWindow", "Width"), read("NaviWindow", "Height")), naviAtClose.size());
  }
}

TEST(MainForm, ChoosingAnotherLanguageTellsAndCloses) {
  SettingsHome home(Num("LangIndex", 2));
  RecordingServices services;
  TMainForm form;
  form.FormCreate(nullptr);
  form.show();
  form.ChooseLanguage(2);
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(form.isVisible());
  form.ChooseLanguage(3);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], MainStr(47));
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.MainConfig.langIndex, 3);
  neet::SetSLocale(1);
}

// A document window that records what the broadcast asks of it.
class FakeDocument : public QWidget, public DocumentWindow {
 public:
  std::vector<std::string> calls;
  bool applied = true;
  neet::CMangaEngine* Engine() override { return nullptr; }
  neet::CMangaView* View() override { return nullptr; }
  neet::CMangaUndo* Undo() override { return nullptr; }
  bool ViewApplied() const override { return applied; }
  void UpdateView() override { calls.push_back("view"); }
  void FormResize() override { calls.push_back("layout"); }
  void ResizeScrollBars() override { calls.push_back("scroll bars"); }
  void ShowLayerPreview(int) override { calls.push_back("preview"); }
};

TEST(MainForm, ActiveDocumentIsTheCurrentSubWindowAndGetsTheBroadcast) {
  SettingsHome home;
  TMainForm form;
  form.FormCreate(nullptr);
  EXPECT_EQ(form.AC(), nullptr);
  EXPECT_EQ(ActLayer(), nullptr);
  form.FormUpdate(0x300);  // no document: nothing, no crash

  auto* doc = new FakeDocument;
  QMdiSubWindow* sub = form.MdiArea->addSubWindow(doc);
  form.show();
  sub->show();
  form.MdiArea->setActiveSubWindow(sub);
  ASSERT_EQ(form.AC(), doc);
  EXPECT_EQ(MainForm, &form);
  form.FormUpdate(0x200300);
  EXPECT_EQ(doc->calls, (std::vector<std::string>{"view", "layout", "scroll bars"}));
  doc->applied = false;
  EXPECT_EQ(form.ACI(), nullptr);
  EXPECT_EQ(ActLayer(), nullptr);  // no engine
  doc->calls.clear();
  form.RefreshAll();
  EXPECT_EQ(doc->calls, (std::vector<std::string>{"layout"}));
}

TEST(FormLast, TimersStartOnlyAtTheEndOfStartUpAndTheWindowHasItsIcon) {
  SettingsHome home;
  RecordingServices services;
  TMainForm form;
  form.FormCreate(nullptr);
  EXPECT_FALSE(form.windowIcon().isNull());
  EXPECT_FALSE(form.TimerWatch.isActive() || form.TimerTablet.isActive() || form.TimerAnt.isActive());
  TFormLast last(&form);
  last.FormCreate();
  EXPECT_TRUE(form.TimerWatch.isActive() && form.TimerTablet.isActive() && form.TimerAnt.isActive());
  EXPECT_EQ(form.TimerWatch.interval(), 50);
  EXPECT_EQ(form.TimerTablet.interval(), 100);
  EXPECT_EQ(form.TimerAnt.interval(), 200);
  EXPECT_TRUE(services.messages.empty());  // the window lies on the screen
}

// On Yes the tool windows come back with the main window, to their default
// places; on No everything stays where it was.
TEST(FormLast, WindowOffEveryScreenIsBroughtBackOnYes) {
  // Maximised there too: brought back, it stays where it was brought.
  for (const auto& [yes, state] : {std::pair{true, 0}, std::pair{false, 0}, std::pair{true, 1}}) {
    SCOPED_TRACE(std::string(yes ? "Yes" : "No") + " state " + std::to_string(state));
    SettingsHome home(Num("WindowState", state) + Num("Left", 50000) + Num("Top", 50000) + Num("Width", 400) +
                      Num("Height", 300));
    RecordingServices services;
    services.answer = yes ? platform::MessageResult::Yes : platform::MessageResult::No;
    TMainForm form;
    form.FormCreate(nullptr);
    TFormLayer layer(&form);
    FormLayer = &layer;
    layer.FormCreate(form.MainConfig.config);
    const QPoint moved = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(37, 41);
    layer.move(moved);
    TFormLast last(&form);
    last.FormCreate();
    const QPoint after = layer.pos();
    layer.InitWindowPos();
    const QPoint defaultPlace = layer.pos();
    FormLayer = nullptr;
    // What start-up left queued has run.
    QCoreApplication::processEvents();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], neet::S(1));
    ASSERT_NE(defaultPlace, moved);
    if (yes) {
      EXPECT_EQ(form.pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
      EXPECT_EQ(after, defaultPlace);
    } else {
      EXPECT_EQ(after, moved);
    }
  }
}

TEST(ScreenCursors, EveryAssignedNumberHasItsOwnPicture) {
  platform::LoadScreenCursors();
  for (int n = platform::kFirstScreenCursor; n <= platform::kLastScreenCursor; ++n) {
    SCOPED_TRACE(n);
    if (!platform::ScreenCursorName(n)) {
      EXPECT_TRUE(n == 7 || n == 59);
      continue;
    }
    const QCursor cursor = platform::ScreenCursor(n);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().deviceIndependentSize(), QSizeF(32, 32));
  }
  EXPECT_EQ(platform::ScreenCursor(5).hotSpot(), QPoint(2, 30));
}

}  // namespace

namespace {

// A settings folder that cannot be made does not end the program: it runs
// on the defaults, and the close says which settings could not be kept.
TEST(MainForm, NoSettingsFolderStartsWithDefaultsAndSaysSo) {
  qputenv("XDG_CONFIG_HOME", "/proc/zarnip-cannot-be-made");
  RecordingServices services;
  {
    TMainForm form;
    EXPECT_TRUE(form.FormCreate(nullptr));
    EXPECT_EQ(form.SettingsFolder, L"/proc/zarnip-cannot-be-made/zarnip++/");
    EXPECT_EQ(form.MainConfig.childWidth, 550);
    form.show();
    EXPECT_TRUE(services.messages.empty());
    form.close();
  }
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find(L"/proc/zarnip-cannot-be-made/zarnip++/config.xml"), std::wstring::npos);
  qunsetenv("XDG_CONFIG_HOME");
}

TEST(MainForm, DeveloperViewItemSwitchesTheScrollCachesAndRelaysOut) {
  SettingsHome home;
  TMainForm form;
  form.FormCreate(nullptr);
  EXPECT_TRUE(form.MangaSystem.scrollCache && form.MangaSystem.scrollMargin);
  auto* doc = new FakeDocument;
  form.MdiArea->setActiveSubWindow(form.MdiArea->addSubWindow(doc));
  form.HelpDevViewItemClick();
  EXPECT_FALSE(form.MangaSystem.scrollCache || form.MangaSystem.scrollMargin);
  EXPECT_EQ(doc->calls, (std::vector<std::string>{"layout"}));
  form.HelpDevViewItemClick();
  EXPECT_TRUE(form.MangaSystem.scrollCache && form.MangaSystem.scrollMargin);
  form.HelpDevSCItemClick();  // no view: nothing
}

}  // namespace
