/*
 * Prepares the process-wide state a TFormBrush works with, feeds its list mouse and drop events,
 * and puts the state back afterwards. A test calls Create first, which loads the form from a store
 * and the temp folder, shows it and selects the current brush. It then acts through Drag or Drop
 * and reads the outcome from Entries and the recorded message texts. A derived fixture adds the
 * name dialog for commands that ask for a name.
 */
#pragma once
// The brush palette on a fake shell with a private settings folder: message
// boxes are recorded (and answered), the mouse is driven over the list.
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
#include "app/registry/window_registry.h"
#include "app/settings/main_config.h"
#include "app/windows/form_name.h"
#include "engine/base/messages/messages_window.h"
#include "platform/os/window_services.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/window_placement.h"
#include "tests/support/fake_shell.h"
#include "tests/support/temp_dir.h"

namespace form_brush_testing {

inline constexpr int R = 20;
// The y at the middle of a list row: row 2 gives 2 * 20 + 10 = 50.
inline int Mid(int row) { return row * R + R / 2; }

using ::FakeShell;

// Records the message boxes and answers them with `answer` (OK).
class CountingServices : public platform::WindowServices {
 public:
  void ProcessMessages() override {}
  // Counts the starts only; EndWaitCursor does not lower the number.
  int BeginWaitCursor() override {
    ++waits;
    return 0;
  }
  void EndWaitCursor(int) override {}
  // Returns at once instead of blocking, and keeps only the text. Set `answer` before the action
  // to follow another branch.
  platform::MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring&, const std::wstring& text,
                                         platform::MessageIcon, platform::MessageButtons) override {
    texts.push_back(text);
    return answer;
  }
  std::wstring ClipboardText() override { return {}; }
  void SetClipboardText(const std::wstring&) override {}
  std::vector<std::wstring> texts;
  int waits = 0;
  platform::MessageResult answer = platform::MessageResult::Ok;
};

class FormBrushTest : public ::testing::Test {
 protected:
  // The members, the form among them, are built before this body runs, so the form's constructor
  // still meets the previous services and shell. The tool is saved before it is set to the normal
  // brush, as it is shared by the whole process.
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
  // Pending show and resize events are delivered before FormResize is called, so it works with the
  // 200 by 500 size.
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
  // Needs at least one y. {10, 50} moves to 10, presses there, moves to 50 and releases there; a
  // single y makes a click.
  void Drag(std::vector<int> ys, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseMove, ys[0], button);
    Mouse(QEvent::MouseButtonPress, ys[0], button);
    for (size_t i = 1; i < ys.size(); ++i) Mouse(QEvent::MouseMove, ys[i], button);
    Mouse(QEvent::MouseButtonRelease, ys.back(), button);
  }
  // The pointers stay owned by the form and last only as long as its entries.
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
  // Declared last, so the form is destroyed before the shell, folder and services above it.
  TFormBrush form{nullptr};
};

// With the name dialog the commands ask through; every modal answer a test
// installs is withdrawn at its end.
class FormBrushDialogsTest : public FormBrushTest {
 protected:
  FormBrushDialogsTest() { FormName = &nameDialog; }
  ~FormBrushDialogsTest() override {
    // The answer is set through a static function and would otherwise carry over into the next
    // test.
    platform::ModalDialog::SetModalAnswer(nullptr);
    FormName = nullptr;
  }
  TFormName nameDialog;
};

}  // namespace form_brush_testing
