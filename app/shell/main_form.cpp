#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object.h"
#include "app/objects/form_object_text.h"
#include "app/windows/form_align.h"
#include "app/project/qt/form_new.h"
#include "app/windows/form_color.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_control.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_undo.h"

#include "app/shell/export_rules.h"
#include "app/shell/main_form.h"
#include "app/shell/main_menu.h"
#include "app/shell/shortcut_dispatch.h"
#include "app/shell/view_marks.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWindow>
#include <QDesktopServices>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>
#include <algorithm>
#include <cstdlib>

#include "app/registry/document_window.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_psd_option.h"
#include "app/settings/settings_files.h"
#include "app/shell/app_event_hook.h"
#include "platform/qt/qt_translations.h"
#include "engine/base/long_operation.h"
#include "engine/input/tablet.h"
#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/file_ops.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/system_services.h"
#include "engine/base/text_encoding.h"
#include "engine/brush/manga_control.h"
#include "platform/os/system_language.h"
#include "platform/os/user_folders.h"
#include "platform/qt/builtin_pixmaps.h"
#include "platform/qt/desktop_platform.h"
#include "platform/qt/dropped_files.h"
#include "platform/qt/key_state_filter.h"
#include "platform/qt/local_file_url.h"
#include "platform/qt/qt_messages.h"
#include "platform/qt/qt_settings_folder.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/screen_cursors.h"
#include "platform/qt/window_placement.h"

namespace {

constexpr const char* kMainSection = "MainWindow";
// Sizes a settings file may give the main window.
constexpr int kWindowSizeMin = 100;
constexpr int kWindowSizeMax = 32767;
constexpr int kMainStrTabletMissing = 23;
constexpr int kMainStrConvertHint = 37;
constexpr int kMainStrConvertAddHint = 38;
constexpr int kMainStrLanguageExit = 47;
constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string name = "icon_" + std::to_string(size);
    icon.addPixmap(platform::BuiltinPixmap(name.c_str(), 1.0));
  }
  return icon;
}

QString ProgramTitle() {
  return sizeof(void*) == 8 ? QStringLiteral("zarnip+ (64bit)") : QStringLiteral("zarnip+ (32bit)");
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TMainForm"));
  setWindowTitle(ProgramTitle());
  setWindowIcon(ProgramIcon());
  resize(1024, 768);

  MdiArea = new QMdiArea(this);
  setCentralWidget(MdiArea);
  // The workspace around the documents takes double clicks.
  MdiArea->viewport()->installEventFilter(this);
  connect(MdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::KeepActiveDuringLongOperation);
  connect(MdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::EndInputLeftBehind);
  StatusPanel0 = new QLabel(this);
  // 250 pixels at least, as designed, and wider where a larger desktop font
  // needs it: at a fixed width the tablet message was cut off.
  StatusPanel0->setMinimumWidth(250);
  StatusPanel1 = new QLabel(this);
  // The hint panel takes the rest of the bar: at a fixed 200 pixels the
  // tools' hints were cut off mid-sentence.
  // Its text never widens the window (a long hint is cut at the window's edge).
  StatusPanel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  StatusPanel1->setMinimumWidth(200);
  statusBar()->addWidget(StatusPanel0);
  statusBar()->addWidget(StatusPanel1, 1);

  // The few items start-up touches; the menus that hold them are built
  // with the main menu.
  FileTabletItem = new QAction(QStringLiteral("タブレットの設定(&W)"), this);
  TabletMouseItem = new QAction(this);
  TabletMouseItem->setCheckable(true);
  SelectConvertItem = new QAction(QStringLiteral("レイヤーの選択範囲化(&L)"), this);
  SelectConvertAddItem = new QAction(QStringLiteral("レイヤーの選択範囲を追加(&A)"), this);
  HelpDevViewItem = new QAction(QStringLiteral("表示テスト"), this);
  HelpDevViewItem->setCheckable(true);

  TimerWatch.setInterval(50);
  TimerTablet.setInterval(100);
  TimerAnt.setInterval(200);
  connect(&TimerWatch, &QTimer::timeout, this, &TMainForm::TimerWatchTimer);
  connect(&TimerTablet, &QTimer::timeout, this, &TMainForm::TimerTabletTimer);
  connect(&TimerAnt, &QTimer::timeout, this, &TMainForm::TimerAntTimer);

  Menu = std::make_unique<MainMenu>(*this);
  Dispatcher = std::make_unique<ShortcutDispatcher>(Menu->Lists());

  MainForm = this;
}

TMainForm::~TMainForm() {
  // The document windows go first: their hubs point to the drawing state,
  // the snap state and the tablet reader, which are members.
  for (QMdiSubWindow* sub : MdiArea->subWindowList()) delete sub;
  if (MainForm == this) MainForm = nullptr;
}

bool TMainForm::FormCreate(platform::KeyStateFilter* keyFilter) {
  // Every event passes the main window's hook first.
  InstallAppHook(keyFilter);
  neet::SetDialogTitle(L"zarnip+");
  std::srand(static_cast<unsigned>(neet::NTick()));
  setAcceptDrops(true);

  std::string folder;
  const bool haveFolder = platform::SettingsFolder(folder);
  // The folder's bytes as they are: a home named in another encoding than
  // UTF-8 is still the one folder the settings are read from and written to.
  SettingsFolder = neet::FromFileSystemPath(folder);
  // Qt's own dialogs keep their settings in the same configuration folder.
  if (std::string configHome; haveFolder && platform::ConfigHome(configHome)) platform::KeepQtSettingsIn(configHome);
  // Shift held at start: the settings folder opens in the file browser.
  // The key-state table is still empty here, so ask the window system.
  if (haveFolder && (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)) OpenSettingsFolder();

  // The settings first: the language they choose holds for every text
  // looked up after them.
  // Unreadable files are moved aside before the close writes over them.
  std::vector<std::wstring> keptFiles;
  if (haveFolder) {
    MainConfig.configPath = SettingsFolder + L"config.xml";
    MainConfig.labelPath = SettingsFolder + L"label.xml";
    settings_files::OpenStore(MainConfig.config, SettingsFolder, L"config.xml", keptFiles, MainConfig.configAsRead);
    settings_files::OpenStore(MainConfig.label, SettingsFolder, L"label.xml", keptFiles, MainConfig.labelAsRead);
    settings_files::OpenShortcuts(Shortcut, SettingsFolder, L"shortcut.xml", keptFiles);
  }
  MainConfig.LoadConfig(&MangaSystem);
  MainConfig.LoadConfigLabel();
  neet::SetSLocale(neet::LocaleFromLanguageSetting(MainConfig.langIndex, platform::SystemLanguage()));
  // Qt's own dialogs (open, save, colour) speak the same language; without
  // its translation files they stay English.
  platform::InstallQtTranslations(neet::SLocale());
  // After the language: the list begins with the faces of its script.
  FontList.ListUpFonts(true);

  if (haveFolder) {
    TemplateFolder = SettingsFolder + L"template/";
    neet::NCreateFolder(TemplateFolder);
  }

  SelectConvertItem->setText(SelectConvertItem->text() + '\t' + NStr(kMainStrConvertHint));
  SelectConvertAddItem->setText(SelectConvertAddItem->text() + '\t' + NStr(kMainStrConvertAddHint));

  MRUFiles.Initialize(&MainConfig.config, 16, "Config", "MRUFiles");
  MRUFiles.Open();
  MRUFolders.Initialize(&MainConfig.config, 8, "Config", "MRUFolders");
  MRUFolders.Open();

  MangaControl = std::make_unique<neet::CMangaControl>();
  MangaControl->lowLatency = true;
  platform::LoadScreenCursors();
  MangaSystem.scrollMargin = true;
  MangaSystem.scrollCache = true;

  // No pen attached: the mouse drives.
  if (!Tablet->Opened()) {
    SetStatusText(NStr(kMainStrTabletMissing));
    FileTabletItem->setEnabled(false);
  }
  LoadConfig();
  // In the language the settings chose.
  if (!keptFiles.empty())
    neet::ShowDialog(nullptr, settings_files::KeptFilesMessage(keptFiles), neet::DT_EXCLAMATION, neet::DB_OK);
  return haveFolder;
}

void TMainForm::LoadConfig() {
  const neet::CConfigFile& store = MainConfig.config;
  QRect outer = platform::OuterGeometry(this);
  int32_t value = 0;
  if (neet::ConfigGetNum(store, kMainSection, "Left", value)) outer.moveLeft(value);
  if (neet::ConfigGetNum(store, kMainSection, "Top", value)) outer.moveTop(value);
  int32_t state = 0;
  if (!neet::ConfigGetNum(store, kMainSection, "WindowState", state)) {
    PlaceFullScreenClient();
  } else {
    // The size is the normal one for a maximised window too: restored, it
    // comes back as the user had it, not at the designed size.
    // A size of 0 or less (a hand-edited or damaged file) says nothing of
    // the window the user had: the designed size stands, as when the key is
    // missing. A small one is held to the minimum.
    if (neet::ConfigGetNum(store, kMainSection, "Width", value) && value > 0)
      outer.setWidth(std::clamp(value, kWindowSizeMin, kWindowSizeMax));
    if (neet::ConfigGetNum(store, kMainSection, "Height", value) && value > 0)
      outer.setHeight(std::clamp(value, kWindowSizeMin, kWindowSizeMax));
    // Kept on a larger screen, or at a smaller scale (a 4K screen at 100 %
    // now at 200 %), the window would reach past the screen, its status bar
    // out of reach: it is held to the screens. One whose centre lies on no
    // screen is left where it was for the start-up question.
    if (platform::CentreOnAScreen(outer))
      outer = platform::ClampPlacement(outer, QSize(kWindowSizeMin, kWindowSizeMin), platform::AvailableScreenAreas());
    setWindowState(Qt::WindowNoState);
    if (state == 1) {
      // Its frame is fitted when it is first restored.
      platform::ApplyPlacement(this, outer, false);
      resize(outer.size());
      setWindowState(Qt::WindowMaximized);
      restoreOuter_ = outer;
      restorePending_ = true;
    } else {
      platform::ApplyPlacement(this, outer, true);
    }
  }
  bool flag = false;
  if (neet::ConfigGetBool(store, kMainSection, "MouseCoordinates", flag)) {
    TabletMouseItem->setChecked(flag);
    MangaControl->tabletMouse = flag;
  }
  // The View switches' marks from the settings read before this.
  CheckViewSwitches(*this);
  if (neet::ConfigGetBool(store, kMainSection, "FileLock", flag)) LockInfo.SetEnabled(flag);
  std::wstring user;
  if (neet::ConfigGetStrN(store, kMainSection, "FileLockUser", user)) LockInfo.SetUserName(user);
  // Locks left by a run that ended abnormally.
  if (!SettingsFolder.empty()) LockInfo.LockReleaseAll(SettingsFolder);
  // The shortcut file was read with the other settings files.
  ApplyShortcuts();
  // The reader was opened before the settings were read: it takes the
  // stored mapping now, or the pen would draw with the standard mapping's
  // stroke filter while the menu shows the primary display checked.
  if (Tablet) Tablet->Reset(this, MainConfig.tabletMode);
}

bool TMainForm::SaveConfig() {
  neet::CConfigFile& store = MainConfig.config;
  const bool minimised = isMinimized();
  const bool maximised = isMaximized();
  // A maximised window keeps the place it returns to, as a frame like the
  // others: its normal geometry is its client's.
  QRect outer = platform::OuterGeometry(this);
  if (maximised) outer = restorePending_ ? restoreOuter_ : normalGeometry().marginsAdded(normalMargins_);
  // Where the platform cannot tell where the window is, the place kept is
  // still the user's.
  if (platform::WindowPlacesReported()) {
    neet::ConfigSetNum(store, kMainSection, "Left", outer.left());
    neet::ConfigSetNum(store, kMainSection, "Top", outer.top());
  }
  if (!minimised) {
    neet::ConfigSetNum(store, kMainSection, "Width", outer.width());
    neet::ConfigSetNum(store, kMainSection, "Height", outer.height());
    neet::ConfigSetNum(store, kMainSection, "WindowState", maximised ? 1 : 0);
  }
  neet::ConfigSetBool(store, kMainSection, "MouseCoordinates", TabletMouseItem->isChecked());
  neet::ConfigSetBool(store, kMainSection, "FileLock", LockInfo.Enabled());
  neet::ConfigSetStrN(store, kMainSection, "FileLockUser", LockInfo.UserName());
  // The old file stays when writing fails; the caller tells the user.
  return SettingsFolder.empty() || settings_files::SaveShortcuts(Shortcut, SettingsFolder + L"shortcut.xml");
}

void TMainForm::PlaceFullScreenClient() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // This place, not the one a maximised start kept for the restore.
  restorePending_ = false;
  setWindowState(Qt::WindowNoState);
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  platform::ApplyPlacement(this, QRect(area.topLeft(), area.size()), true);
}

void TMainForm::NoteNormalFrame() {
  if (!isVisible() || (windowState() & kNotNormal)) return;
  if (const QWindow* handle = windowHandle()) normalMargins_ = handle->frameMargins();
}

void TMainForm::moveEvent(QMoveEvent* event) {
  NoteNormalFrame();
  QMainWindow::moveEvent(event);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  NoteNormalFrame();
  QMainWindow::resizeEvent(event);
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !restorePending_) return;
  if (windowState() & kNotNormal) return;
  // Restored for the first time since a maximised start: the frame the
  // settings kept, once the window manager has given the window its normal
  // frame back.
  restorePending_ = false;
  QTimer::singleShot(0, this, [this] {
    if (!(windowState() & kNotNormal)) platform::ApplyPlacement(this, restoreOuter_, true);
  });
}

QString TMainForm::StatusText() const { return StatusPanel0->text(); }

void TMainForm::SetStatusText(const QString& text) {
  if (StatusPanel0->text() != text) StatusPanel0->setText(text);
}

namespace {

// A document window's frame that is still whole. A frame being destroyed
// stays listed while its children go, and their events reach the
// application's filters, which ask for the active document: its Qt type has
// then fallen back to QWidget and it must not be used as a frame.
QMdiSubWindow* WholeFrame(QMdiSubWindow* sub) { return qobject_cast<QMdiSubWindow*>(static_cast<QObject*>(sub)); }

}  // namespace

DocumentWindow* TMainForm::AC() const {
  // currentSubWindow stays set while a tool window has the focus;
  // activeSubWindow would then be null.
  QMdiSubWindow* sub = WholeFrame(MdiArea->currentSubWindow());
  return sub ? dynamic_cast<DocumentWindow*>(sub->widget()) : nullptr;
}

std::vector<DocumentWindow*> TMainForm::Documents() const {
  std::vector<DocumentWindow*> documents;
  for (QMdiSubWindow* listed : MdiArea->subWindowList())
    if (QMdiSubWindow* sub = WholeFrame(listed))
      if (auto* document = dynamic_cast<DocumentWindow*>(sub->widget())) documents.push_back(document);
  return documents;
}

void TMainForm::RedrawDocuments() {
  for (DocumentWindow* document : Documents()) document->UpdateView();
}

DocumentWindow* TMainForm::ACI() const {
  DocumentWindow* child = AC();
  return child && child->ViewApplied() ? child : nullptr;
}

void TMainForm::FormUpdate(int flags) { DispatchFormUpdate(flags, AC() != nullptr, *this); }

void TMainForm::RefreshAll() {
  DocumentWindow* child = AC();
  if (!child) return;
  child->FormResize();
  NaviFormResize();
  LayerFormResize();
  ObjectFormResize();
  // Wholesale changes record undo steps of their own.
  if (FormUndo) FormUndo->UpdateControl();
}

std::wstring TMainForm::Str(int n) const { return MainStr(n); }

QString TMainForm::NStr(int n) const { return neet::NStrOf(&MainStr, n); }

void TMainForm::ChooseLanguage(int langIndex) {
  if (langIndex == MainConfig.langIndex) return;
  MainConfig.langIndex = langIndex;
  ExitLanguage();
}

void TMainForm::ExitLanguage() {
  neet::ShowDialog(nullptr, Str(kMainStrLanguageExit), neet::DT_INFORMATION, neet::DB_OK);
  close();
}

// Every document is asked before anything is written or closed: one
// refusal keeps the program as it was.
void TMainForm::closeEvent(QCloseEvent* event) {
  if (!CloseQueryAll()) {
    event->ignore();
    return;
  }
  FormClose();
  QMainWindow::closeEvent(event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!platform::LocalFilePaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const std::vector<std::wstring> paths = platform::LocalFilePaths(event->mimeData());
  if (paths.empty()) return;
  event->acceptProposedAction();
  // Opened while a save or export pumps events, a file would start a second
  // operation: like a handed-over file it waits for the first instead of
  // being lost.
  for (const std::wstring& path : paths) OpenHandedOver(path);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // A double click that a document window left unhandled reaches the
  // workspace too: only one on the bare workspace counts.
  if (watched == MdiArea->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && !MdiArea->viewport()->childAt(mouse->position().toPoint())) {
      FormDblClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// The progress window of a save, a filter or a resample pumps events, and a
// click on another document window (its canvas, its title bar, its tab)
// makes that one active. What the command does after its long work follows
// the active document: the refreshes, the undo and layer windows and the
// next command would then go to a document the work never touched, and the
// one it changed would be left unrefreshed. So the document the work
// started on stays active until the work is over.
void TMainForm::KeepActiveDuringLongOperation(QMdiSubWindow* activated) {
  if (!activated) return;
  if (!neet::InLongOperation() || !settledActive_) {
    settledActive_ = activated;
    return;
  }
  if (activated != settledActive_) MdiArea->setActiveSubWindow(settledActive_);
}

void TMainForm::FormDblClick() {
  // Not while a save or export pumps events.
  if (neet::InLongOperation()) return;
  const std::wstring& last = MainConfig.lastOpenFile;
  OpenProjectDialog(last.empty() ? std::wstring() : export_rules::DocumentFolder(last));
}

void TMainForm::RaiseHandedOver() {
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  raise();
  activateWindow();
  // A window manager may keep the focus where it is (the window is on
  // another desktop, or it prevents focus stealing): the window then asks
  // for attention, until it is next active.
  if (!isActiveWindow()) QApplication::alert(this);
}

void TMainForm::OpenSettingsFolder() {
  QDesktopServices::openUrl(neet::LocalFileUrl(SettingsFolder));
}
