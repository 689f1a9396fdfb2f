// Ends that do not come through Quit: a kill, the terminal closed, Ctrl+C,
// the desktop session ending, the process ending without the close. Each
// asks what Quit asks and keeps what Quit keeps.
#include "app/shell/mdi_child.h"

#include "engine/base/long_operation.h"
#include "engine/document/manga_engine.h"
#include "engine/edit/manga_undo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/windows/form_undo.h"
#include "platform/qt/end_signals.h"
#include "platform/qt/tool_window.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"

namespace {

class EndingTest : public ::testing::Test {
 protected:
  EndingTest() {
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    form.FormCreate(nullptr);
    form.show();
    // A press that an earlier test sent without its release would count as
    // a held button, under which an end waits.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
      if (QGuiApplication::mouseButtons() & button) QTest::mouseRelease(form.windowHandle(), button);
  }
  ~EndingTest() override {
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList())
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("XDG_CONFIG_HOME");
  }
  // A document with a change that was never saved, locked under a path.
  TMDIChild* ModifiedDocument() {
    TMDIChild* child = form.CreateDocument(64, 64, 600, neet::layerType32, false, neet::Bpp32(0), -1);
    child->Undo()->PushUndoLayerAdd(0, "edit");
    child->Core()->SetEdited(true);
    form.LockInfo.SetEnabled(true);
    form.LockAdd(documentPath_);
    return child;
  }
  QString ConfigPath() const { return home_.path() + "/zarnip++/config.xml"; }
  QString LockPath() const { return QString::fromStdWString(documentPath_) + ".lock"; }
  // What the close keeps: the settings written, the locks given back.
  bool Kept() const { return QFile::exists(ConfigPath()) && !QFile::exists(LockPath()); }
  // Runs the event loop until the request is through: until the close has
  // run, or the given number of questions were asked.
  void Pump(size_t questions) {
    for (int i = 0; i < 100 && form.isVisible() && services.messages.size() < questions; ++i) QTest::qWait(20);
  }

  QTemporaryDir home_, documents_;
  std::wstring documentPath_ = (documents_.path() + "/page.zri").toStdWString();
  neet::LanguageScope english_{1};
  RecordingServices services;
  TMainForm form;
};

// Each signal asks about the modified document as Quit does: Cancel keeps
// the program as it was, nothing written or given back; No ends it with
// the settings written and the lock released.
TEST_F(EndingTest, ASignalToEndAsksAsQuitDoes) {
  platform::EndSignals signals([this](int) { form.RequestEnd(); });
  ASSERT_TRUE(signals.Installed());
  for (const int signal : platform::EndSignals::kSignals) {
    SCOPED_TRACE(signal);
    form.show();
    ModifiedDocument();
    ASSERT_TRUE(QFile::exists(LockPath()));
    services.messages.clear();
    services.answer = platform::MessageResult::Cancel;
    std::raise(signal);
    Pump(1);
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(QFile::exists(ConfigPath()));
    EXPECT_TRUE(QFile::exists(LockPath()));

    services.answer = platform::MessageResult::No;
    std::raise(signal);
    Pump(2);
    EXPECT_EQ(services.messages.size(), 2u);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(Kept());
    QFile::remove(ConfigPath());
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList())
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
  }
}

// Kills that come while the question is up (the service manager repeats
// its request, the user presses Ctrl+C twice) are the request already being
// answered: one question, and its Cancel holds.
TEST_F(EndingTest, MoreSignalsWhileTheQuestionIsUpAreTheSameRequest) {
  platform::EndSignals signals([this](int) { form.RequestEnd(); });
  ASSERT_TRUE(signals.Installed());
  ModifiedDocument();
  services.answer = platform::MessageResult::Cancel;
  // The question is a modal box; while it is up the signals come.
  services.whileShown = [] {
    QDialog box;
    box.setModal(true);
    box.show();
    std::raise(SIGTERM);
    QTest::qWait(50);
    std::raise(SIGINT);
    QTest::qWait(250);
  };
  std::raise(SIGTERM);
  Pump(1);
  services.whileShown = nullptr;
  QTest::qWait(300);
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(QFile::exists(ConfigPath()));
}

// A kill during a save (or any long operation that pumps events) lets it
// finish: nothing is asked or closed under it; the close follows its end.
TEST_F(EndingTest, AnEndRequestedDuringALongOperationFollowsItsEnd) {
  ModifiedDocument();
  services.answer = platform::MessageResult::No;
  {
    neet::LongOperationScope saving(false);
    form.RequestEnd();
    QTest::qWait(300);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(QFile::exists(ConfigPath()));
  }
  Pump(1);
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(Kept());
}

// The desktop session ending: with leave to ask, Quit's question and close,
// and the session told to stay on Cancel or while something is under way;
// without, only the settings are written and the documents stay open.
TEST_F(EndingTest, TheSessionsEndAsksWhenItMayAndStaysOnCancel) {
  struct Case {
    const char* what;
    bool mayAsk;
    bool busy;
    platform::MessageResult answer;
    bool sessionEnds, closed, asked, settingsWritten;
  } cases[] = {
      {"cancelled", true, false, platform::MessageResult::Cancel, false, false, true, false},
      {"under a save", true, true, platform::MessageResult::No, false, false, false, false},
      {"no leave to ask", false, false, platform::MessageResult::No, true, false, false, true},
      {"not saved", true, false, platform::MessageResult::No, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.show();
    ModifiedDocument();
    services.messages.clear();
    services.answer = c.answer;
    std::optional<neet::LongOperationScope> saving;
    if (c.busy) saving.emplace(false);
    EXPECT_EQ(form.SessionEnding(c.mayAsk), c.sessionEnds);
    saving.reset();
    EXPECT_EQ(!form.isVisible(), c.closed);
    EXPECT_EQ(!services.messages.empty(), c.asked);
    EXPECT_EQ(QFile::exists(ConfigPath()), c.settingsWritten);
    // The lock goes only with the close.
    EXPECT_EQ(QFile::exists(LockPath()), !c.closed);
    QFile::remove(ConfigPath());
  }
}

// The session manager's last word at a log-out asks the application to
// quit: asked as Quit asks, Cancel keeps every window as it was, and a tool
// window the user keeps open is still open at the next start.
TEST_F(EndingTest, TheApplicationsQuitRequestAsksAsQuitDoes) {
  form.TakeQuitRequests();
  TFormUndo undo(&form);
  FormUndo = &undo;
  undo.ShowTool();
  ASSERT_TRUE(undo.isVisible());
  // More tool windows, as the program has: whichever order the toolkit
  // would close them in, none may close before the main window is asked.
  std::vector<std::unique_ptr<platform::ToolWindow>> others;
  for (int i = 0; i < 10; ++i) {
    others.push_back(std::make_unique<platform::ToolWindow>(&form));
    others.back()->ShowTool();
  }
  const auto allShown = [&] {
    bool shown = undo.Shown();
    for (const auto& other : others) shown &= other->Shown();
    return shown;
  };
  ModifiedDocument();
  for (const auto answer : {platform::MessageResult::Cancel, platform::MessageResult::No}) {
    const bool ends = answer == platform::MessageResult::No;
    SCOPED_TRACE(ends ? "No" : "Cancel");
    services.messages.clear();
    services.answer = answer;
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(form.isVisible(), !ends);
    EXPECT_EQ(undo.isVisible(), !ends);
    EXPECT_TRUE(allShown());
    EXPECT_EQ(Kept(), ends);
  }
  FormUndo = nullptr;
}

// The process ending without the close (the display lost): the settings
// are written and the locks given back, without a word; after the close
// nothing is done again.
TEST_F(EndingTest, AnEndWithoutTheCloseKeepsTheSettingsAndGivesBackTheLocks) {
  ModifiedDocument();
  form.EndWithoutClose();
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(Kept());
  QFile::remove(ConfigPath());
  form.EndWithoutClose();
  EXPECT_FALSE(QFile::exists(ConfigPath()));
}

}  // namespace
