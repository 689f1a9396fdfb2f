// The main window's shutdown and the temporary hiding of the tool windows.
#include "app/shell/mdi_child.h"

#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object.h"
#include "app/objects/form_object_text.h"
#include "app/project/qt/form_new.h"
#include "app/project/qt/form_project_web.h"
#include "app/windows/form_align.h"
#include "app/windows/form_color.h"
#include "app/windows/form_control.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_psd_option.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/form_undo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/registry/window_registry.h"
#include "app/project/qt/project_form.h"
#include "app/settings/settings_files.h"
#include "app/shell/main_form.h"
#include "app/shell/single_instance.h"
#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_window.h"
#include "engine/edit/edit_scopes.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "platform/os/user_folders.h"
#include "platform/os/window_services.h"

namespace {

constexpr int kChildStrSaveFailed = 4;

}  // namespace

bool TMainForm::CloseQueryAll() {
  // A close that the progress window lets through (a project export runs
  // with no document open) would pull the windows from under it.
  if (neet::InLongOperation()) return false;
  // Qt's closeAllSubWindows would close the first documents before a later
  // one refuses; each is asked, and nothing closes until all agreed.
  for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
    auto* child = dynamic_cast<TMDIChild*>(sub->widget());
    if (!child) continue;
    // The document's close asks about a pending free transform; that
    // question is shown in front of the window it is about.
    if (const neet::CMangaView* view = child->View(); view && view->floating && view->floating->TransformMode())
      FocusChild(sub);
    bool canClose = true;
    child->FormCloseQuery(canClose);
    if (!canClose) return false;
  }
  // A book change its file could not take is asked about like a document.
  return !FormProject || FormProject->SaveBeforeClose();
}

void TMainForm::FormClose() {
  closed_ = true;
  TimerWatch.stop();
  TimerAnt.stop();
  TimerTablet.stop();

  // The files that could not be written, told once after every write was
  // tried: a failure neither stops the rest nor passes silently.
  const std::vector<std::wstring> failed = WriteSettings();
  // Every lock of this program goes, whether locking is on or not.
  if (!SettingsFolder.empty()) LockInfo.LockReleaseAll(SettingsFolder);

  for (QWidget* window : std::initializer_list<QWidget*>{FormNavi, FormLayer, FormObject, FormUndo, FormObjectText.Made(), FormBrush,
                                                        FormBrushControl, FormAlign, FormColor, FormPalette, FormToolbar,
                                                        FormControl, FormNew.Made(), FormProject}) {
    if (window) window->hide();
  }
  if (QMdiSubWindow* sub = MdiArea->currentSubWindow(); sub && sub->isMaximized()) sub->showNormal();

  if (!failed.empty()) {
    std::wstring text = ChildStr(kChildStrSaveFailed) + L"\n";
    for (const std::wstring& path : failed) text += L"\n" + path;
    neet::ShowDialog(nullptr, text, neet::DT_EXCLAMATION, neet::DB_OK);
  }
}

std::vector<std::wstring> TMainForm::WriteSettings() {
  std::vector<std::wstring> failed;
  if (SettingsFolder.empty()) return failed;
  auto check = [&failed](bool written, const std::wstring& path) {
    if (!written) failed.push_back(path);
  };
  // A settings folder deleted while the program ran (by a clean-up or
  // backup tool) is made again: the settings held in memory are all that
  // is left of it.
  platform::MakeFolders(neet::FileSystemPath(SettingsFolder));
  SaveAllWindows(MainConfig.config, &failed);
  check(SaveConfig(), SettingsFolder + L"shortcut.xml");

  MainConfig.SaveConfig(&MangaSystem);
  MainConfig.SaveConfigLabel();
  MRUFiles.Save();
  MRUFolders.Save();
  check(settings_files::SaveStore(MainConfig.config, MainConfig.configAsRead, MainConfig.configPath),
        MainConfig.configPath);
  check(settings_files::SaveStore(MainConfig.label, MainConfig.labelAsRead, MainConfig.labelPath),
        MainConfig.labelPath);
  return failed;
}

void TMainForm::SaveAllWindows(neet::CConfigFile& store, std::vector<std::wstring>* failed) {
  auto check = [failed](bool written, const std::wstring& path) {
    if (!written) failed->push_back(path);
  };
  // A dialog never made this run has nothing to write: its settings stay
  // as they were read.
  if (FormLayer) FormLayer->SaveConfig(store);
  if (FormObject) FormObject->SaveConfig(store);
  if (FormUndo) FormUndo->SaveConfig(store);
  if (FormNavi) FormNavi->SaveConfig(store);
  if (FormPSDOption.Made()) FormPSDOption->SaveConfig(store);
  if (FormProjectWeb.Made()) FormProjectWeb->SaveConfig(store);
  if (FormObjectText.Made()) FormObjectText->SaveConfig(store);
  if (FormBrush) {
    FormBrush->SaveConfig(store);
    if (failed) {
      check(FormBrush->SaveBrushFile(), SettingsFolder + L"brush.xml");
      check(FormBrush->SaveBrushSizeFile(), FormBrush->BrushSizeFileName());
    }
  }
  if (FormBrushControl) FormBrushControl->SaveConfig(store);
  if (FormAlign) FormAlign->SaveConfig(store);
  if (FormControl) FormControl->SaveConfig(store);
  if (FormColor) FormColor->SaveConfig(store);
  // The palette tells of its own folder when it cannot write it.
  if (FormPalette && failed) FormPalette->SaveConfig(store);
  if (FormToolbar) FormToolbar->SaveConfig(store);
  if (FormNew.Made() && failed) check(FormNew->SaveConfig(store), SettingsFolder + L"style.xml");
  if (FormProject) FormProject->SaveConfig(store);
}

void TMainForm::TakeSettingsBaseline() {
  if (SettingsFolder.empty() || (!MainConfig.configAsRead.empty() && !MainConfig.labelAsRead.empty())) return;
  // Written into a copy: the stores in memory stay as read until the close.
  CMainConfig written = MainConfig;
  SaveAllWindows(written.config, nullptr);
  written.SaveConfig(&MangaSystem);
  written.SaveConfigLabel();
  // Without a baseline the close writes as before: nothing is lost here.
  settings_files::TakeBaseline(written.config, SettingsFolder, L"config.xml", MainConfig.configAsRead);
  settings_files::TakeBaseline(written.label, SettingsFolder, L"label.xml", MainConfig.labelAsRead);
}

void TMainForm::RequestEnd() {
  if (endRequested_) return;
  endRequested_ = true;
  TryRequestedEnd();
}

void TMainForm::TryRequestedEnd() {
  // Asked again until nothing is under way: the request is not lost, and
  // a save finishes whole before the close.
  if (HandOverMustWait()) {
    QTimer::singleShot(handover::kRetryMs, this, [this] { TryRequestedEnd(); });
    return;
  }
  // The questions of Quit, and its close when none is refused.
  close();
  endRequested_ = false;
}

bool TMainForm::SessionEnding(bool mayAsk) {
  if (!mayAsk) {
    // The session may end the program without a close after this; what
    // the settings hold is kept. A failure cannot be told now.
    WriteSettings();
    return true;
  }
  // A save, a dialog or a drag under way (a kill's question among them):
  // the user finishes it first, the session stays.
  if (HandOverMustWait() || endRequested_) return false;
  endRequested_ = true;
  const bool closed = close();
  endRequested_ = false;
  return closed;
}

void TMainForm::EndWithoutClose() {
  if (closed_) return;
  closed_ = true;
  // Nothing can be shown any more: a message (a palette folder that cannot
  // be written) goes to the headless services, unseen.
  platform::WindowServices& previous = platform::Services();
  platform::InstallWindowServices(nullptr);
  WriteSettings();
  if (!SettingsFolder.empty()) LockInfo.LockReleaseAll(SettingsFolder);
  platform::InstallWindowServices(&previous);
}

namespace {

// Hands the application's quit requests to a function while it says so.
class QuitRequests : public QObject {
 public:
  QuitRequests(QObject* parent, std::function<bool()> take) : QObject(parent), take_(std::move(take)) {}

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::Quit || target != QCoreApplication::instance()) return false;
    return take_();
  }

 private:
  std::function<bool()> take_;
};

TMainForm* g_keptAtExit = nullptr;

void EndKeptFormAtExit() {
  if (TMainForm* form = std::exchange(g_keptAtExit, nullptr)) form->EndWithoutClose();
}

}  // namespace

void TMainForm::TakeQuitRequests() {
  QCoreApplication::instance()->installEventFilter(new QuitRequests(this, [this] {
    // Once the close has run, the application ends as it would.
    if (closed_) return false;
    RequestEnd();
    return true;
  }));
}

void TMainForm::KeepAtExit(TMainForm* form) {
  // The toolkit ends the process with exit() when the display connection
  // breaks, from inside the event loop: main never returns, nothing is
  // closed. exit() still runs the functions registered here, and this one
  // runs before the toolkit's own clean-up registered earlier.
  static const bool registered = std::atexit(EndKeptFormAtExit) == 0;
  (void)registered;
  g_keptAtExit = form;
}

void TMainForm::ChangeTabState() {
  neet::CWaitCursorScope wait;
  // The windows in the order they are hidden and shown, each with its Tab
  // setting. Windows not built yet are null and skipped.
  const std::pair<platform::ToolWindow*, int> windows[] = {
      {FormNavi, CMainConfig::kTabNavi},       {FormLayer, CMainConfig::kTabLayer},
      {FormObject, CMainConfig::kTabObject},
      {FormBrush, CMainConfig::kTabBrush},
      {FormBrushControl, CMainConfig::kTabBrushControl},
      {FormColor, CMainConfig::kTabColor},     {FormPalette, CMainConfig::kTabPalette},
      {FormToolbar, CMainConfig::kTabToolbar}, {FormControl, CMainConfig::kTabControl},
      {FormAlign, CMainConfig::kTabAlign},     {FormUndo, CMainConfig::kTabUndo},
  };
  for (const auto& [window, tab] : windows) {
    if (!window) continue;
    if (WindowsShown) {
      if (MainConfig.tabHide[size_t(tab)]) window->hide();
    } else {
      // Back as the Window menu last left each one, whatever the settings.
      if (window->Shown())
        window->ShowTool();
      else
        window->hide();
    }
  }
  // The navigator draws nothing while hidden: its picture may be of a
  // document that is no longer the active one.
  if (!WindowsShown && FormNavi && FormNavi->isVisible()) FormNavi->FormResize();
  // The project window only while a project is open, and only when chosen
  // like the others; it comes back as it was, so not after the user closed
  // it while the book stayed open.
  if (FormProject && !FormProject->Project().IsClosed()) {
    if (WindowsShown) {
      if (MainConfig.tabHide[size_t(CMainConfig::kTabProject)]) FormProject->hide();
    } else if (FormProject->Shown()) {
      FormProject->ShowTool();
    }
  }
  raise();
  activateWindow();
  WindowsShown = !WindowsShown;
}
