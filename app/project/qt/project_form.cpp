#include "app/project/qt/project_form.h"

#include "app/project/page_numbers.h"
#include "app/project/project_export.h"
#include "app/project/qt/form_nombre_adjust.h"
#include "app/project/qt/form_new_project.h"
#include "app/project/qt/form_page_add.h"
#include "app/project/qt/form_project_delete.h"
#include "app/project/qt/form_project_export.h"
#include "app/project/qt/form_project_insert.h"
#include "app/project/qt/form_project_web.h"
#include "engine/base/config_file.h"
#include "engine/base/dialog.h"
#include "engine/base/file_names.h"
#include "engine/base/file_access.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"
#include "engine/document/text/font_list.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/edit/edit_scopes.h"
#include "engine/panels/scroll_bar_fit.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/qt/up_down.h"

#include "app/lang/translators.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/default_place.h"
#include "app/windows/form_print_out.h"
#include "app/windows/form_psd_option.h"
#include "app/windows/form_rasterize_option.h"
#include "app/windows/page_range.h"
#include "platform/os/progress_window.h"
#include "platform/qt/folder_dialog.h"
#include "platform/qt/local_file_url.h"
#include "platform/qt/menu_panel_frame.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/window_placement.h"

namespace {

constexpr char kProjectSection[] = "ProjectWindow";

// ProjectStr rows: the overwrite questions of the PSD and web exports, the
// missing printer, the settings dialog's title, the question before a page
// is cleared, then the failures of saving, exporting and printing, and the
// write-protected files an export left.
constexpr int kStrOverwritePSD = 0;
constexpr int kStrOverwriteWeb = 1;
constexpr int kStrNoPrinter = 2;
constexpr int kStrSettingsTitle = 3;
constexpr int kStrClearPage = 4;
constexpr int kStrSaveFailed = 5;
constexpr int kStrNotWritten = 6;
constexpr int kStrNotPrinted = 7;
constexpr int kStrProtected = 8;
// MainStr rows of the question asked when pages cannot be found.
constexpr int kMainStrPageMissing = 12;
constexpr int kMainStrLinkRemoved = 13;
constexpr int kMainStrNoFile = 32;
constexpr int kMainStrReadFailed = 34;
constexpr int kMainStrSaveFailed = 46;
// NewProjectStr row that names the page limit.
constexpr int kNewProjectStrPageCount = 8;

enum TExportKind { kExportPSD, kExportWeb, kExportPrint };

// Asked when the project file cannot be written as the project goes.
constexpr neet::TMessageRow kCloseUnsaved[] = {
    {0, {L"保存せずにプロジェクトを閉じますか？", L"Close the project without saving?", L"确定不保存就关闭项目吗?"}},
};

// What is wrong with a project file that could not be read, by
// neet::TProjectReadError (a missing file says MainStr's "File does not
// exist"). Qt's markers: %1 is the limit or the line.
constexpr neet::TMessageRow kReadFailures[] = {
    {neet::projectTooLarge,
     {L"プロジェクトファイルとしては大きすぎます（%1 MB まで）。", L"The file is too large for a project file (at most %1 MB).",
      L"文件太大，不是项目文件（最多 %1 MB）。"}},
    {neet::projectEmpty, {L"ファイルが空です。", L"The file is empty.", L"文件为空。"}},
    {neet::projectUnreadable,
     {L"ファイルを開けないか、読み込み中にエラーが発生しました。", L"The file cannot be opened, or reading it failed.",
      L"无法打开文件，或读取时出错。"}},
    {neet::projectNotXml,
     {L"XML として正しくありません（%1 行目）。", L"The file is not well-formed XML (line %1).",
      L"文件不是格式正确的 XML（第 %1 行）。"}},
    {neet::projectNoRoot,
     {L"プロジェクトが含まれていません（Project 要素がありません）。",
      L"The file holds no project (it has no Project element).", L"文件中没有项目（缺少 Project 元素）。"}},
    {neet::projectTooManyPages,
     {L"ページ数が多すぎます（%1 ページまで）。", L"The file lists too many pages (at most %1).",
      L"页数过多（最多 %1 页）。"}},
};

// The message of a project file that could not be read: the failure, what
// was wrong with the file, and its path.
std::wstring ReadFailureText(const neet::TProjectReadFailure& failure, const std::wstring& path) {
  QString reason;
  if (failure.error == neet::projectNoFile) {
    reason = QString::fromStdWString(MainStr(kMainStrNoFile));
  } else {
    reason = QString::fromStdWString(neet::MessageText(kReadFailures, failure.error, neet::SLocale()));
    if (failure.error == neet::projectTooLarge) reason = reason.arg(neet::kProjectMaxFileBytes >> 20);
    if (failure.error == neet::projectNotXml) reason = reason.arg(failure.line);
    if (failure.error == neet::projectTooManyPages) reason = reason.arg(neet::kProjectMaxPages);
  }
  std::wstring text = MainStr(kMainStrReadFailed) + L"\n\n";
  if (!reason.isEmpty()) text += reason.toStdWString() + L"\n\n";
  return text + path;
}

// The export loops' documents, fonts, progress and printer: the program's.
class WindowExportSink : public neet::ProjectExportSink {
 public:
  WindowExportSink(ProjectFormHost& host, TFormPrintOut* print) : host_(host), print_(print) {}
  std::unique_ptr<neet::CMangaEngine> NewDocument() override { return host_.NewDocument(); }
  neet::CFontList* Fonts() override { return MainForm ? MainForm->Fonts() : nullptr; }
  neet::ProgressCallback Progress() override { return neet::MangaCallback(); }
  bool Print(neet::CMangaEngine& page) override {
    return print_ && host_.PrintPage(page, print_->Info(), print_->Position());
  }

 private:
  ProjectFormHost& host_;
  TFormPrintOut* print_;
};

bool ValidThumbSize(int size) {
  for (int s : TFormProject::kViewSizes)
    if (s == size) return true;
  return false;
}

std::wstring DocumentPath(DocumentWindow* window) {
  neet::CMangaEngine* engine = window ? window->Engine() : nullptr;
  return engine ? engine->Title() : std::wstring();
}

// The window shows the file at path: spelt alike, or reached another way
// (a linked folder, ".."), as the open command and the lock count it.
bool ShowsFile(DocumentWindow* window, const std::wstring& path) {
  const std::wstring own = DocumentPath(window);
  return !own.empty() && (own == path || neet::CanonicalPath(own) == neet::CanonicalPath(path));
}

// Files named in a message, one a line: the first kListedFiles, then a
// mark for more, so that the box stays on the screen.
constexpr size_t kListedFiles = 10;
std::wstring FileLines(const std::vector<std::wstring>& files) {
  std::wstring text;
  for (size_t i = 0; i < files.size() && i < kListedFiles; ++i) text += L"\n" + files[i];
  if (files.size() > kListedFiles) text += L"\n\u2026";
  return text;
}

// The question asked when pages of a book cannot be found, naming them as
// the book stored them.
std::wstring LostPagesQuestion(const std::vector<std::wstring>& lost) {
  return MainStr(kMainStrPageMissing) + L"\n" + MainStr(kMainStrLinkRemoved) + L"\n" + FileLines(lost);
}

// The view items' object names, in the order of kViewSizes.
const char* const kViewItems[5] = {"ManageViewLarge3Item", "ManageViewLarge2Item", "ManageViewLargeItem",
                                   "ManageViewMiddleItem", "ManageViewSmallItem"};

}  // namespace

std::unique_ptr<neet::CMangaEngine> ProjectFormHost::NewDocument() {
  return std::make_unique<neet::CMangaEngine>(nullptr, nullptr);
}

std::wstring ProjectFormHost::ChooseFolder(QWidget* owner) { return neet::CFolderDialog().GetPath(owner); }

TFormProject::TFormProject(QWidget* mainWindow)
    : platform::ToolWindow(mainWindow), project_(std::make_unique<neet::CMangaProjectView>()) {
  setObjectName(QStringLiteral("FormProject"));
  setWindowTitle(QStringLiteral("プロジェクト"));
  // No border icons: a title bar only (the window manager decides the rest).
  setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  resize(kClientWidth, kClientHeight);

  const platform::MenuPanelFrame frame = platform::AddMenuPanelFrame(this);
  mainMenu_ = frame.menu;
  grid_ = platform::MakeListPanel(this, QStringLiteral("Grid"), kScrollWidth);
  grid_->VScrollBarWidget()->setEnabled(false);
  frame.layout->addWidget(grid_, 1);
  platform::PanelCallbacks c;
  c.resize = [this](int, int) { FormResize(); };
  c.down = [this](int x, int y, neet::TButtonType b) { FormMouseDown(x, y, b); };
  c.move = [this](int x, int y) { FormMouseMove(x, y); };
  c.up = [this](int, int, neet::TButtonType) { FormMouseUp(); };
  c.doubleClick = [this](int x, int y, neet::TButtonType) { FormDblClick(x, y); };
  c.wheel = [this](int, int, int delta) { FormMouseWheel(wheel_.Add(delta)); };
  c.scrolled = [this](int) { UpdateView(); };
  grid_->SetCallbacks(c);
  // A page drag whose release went elsewhere would stay armed and drag pages
  // at the next move.
  grid_->SetEndLostReleases(true);

  BuildMenus();
  project_->Initialize(grid_->VScrollBar(), 0);
}

TFormProject::~TFormProject() = default;

QAction* TFormProject::Item(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

bool TFormProject::ExportEmpty() const { return Item("ManageExportEmptyItem")->isChecked(); }

void TFormProject::BuildMenus() {
  const auto add = &platform::AddNamedItem;
  const auto sub = &platform::AddNamedMenu;
  // The Japanese captions of the layout (to be reviewed); the translation
  // tables give the English and Chinese ones.
  manageItem_ = mainMenu_->addMenu(QStringLiteral("管理(&M)"));
  manageItem_->setObjectName(QStringLiteral("ManageItem"));
  manageItem_->menuAction()->setObjectName(QStringLiteral("ManageItem"));
  connect(add(manageItem_, "ManagePropertyItem", "プロジェクト設定(&P)..."), &QAction::triggered, this,
          [this] { ManagePropertyItemClick(); });
  QMenu* exportMenu = sub(manageItem_, "ManageExportItem", "出力(&E)");
  connect(add(exportMenu, "ManageExportPSDItem", "PSDファイル(&P)..."), &QAction::triggered, this,
          [this] { ManageExportPSDItemClick(); });
  connect(add(exportMenu, "ManageExportWebItem", "Web用画像(&W)..."), &QAction::triggered, this,
          [this] { ManageExportWebItemClick(); });
  connect(add(exportMenu, "ManageExportPrintItem", "印刷(&P)..."), &QAction::triggered, this,
          [this] { ManageExportPrintItemClick(); });
  exportMenu->addSeparator();
  // A checkable action toggles itself: no handler toggles it again.
  add(exportMenu, "ManageExportEmptyItem", "空白ページも出力(&E)")->setCheckable(true);
  manageItem_->addSeparator();
  connect(add(manageItem_, "ManageNombreItem", "ノンブル設定(&N)..."), &QAction::triggered, this,
          [this] { ManageNombreItemClick(); });
  QMenu* viewMenu = sub(manageItem_, "ManageViewItem", "表示(&V)");
  const char* viewCaptions[5] = {"サムネイル/特大", "サムネイル/超大", "サムネイル/大", "サムネイル/中",
                                 "サムネイル/小"};
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  for (int i = 0; i < 5; ++i) {
    QAction* a = add(viewMenu, kViewItems[i], viewCaptions[i]);
    a->setCheckable(true);
    group->addAction(a);
    const int size = kViewSizes[i];
    connect(a, &QAction::triggered, this, [this, size] { ManageViewClick(size); });
  }
  manageItem_->addSeparator();
  connect(add(manageItem_, "ManageFolderItem", "プロジェクトフォルダを開く(&O)..."), &QAction::triggered, this,
          [this] { ManageFolderItemClick(); });
  manageItem_->addSeparator();
  connect(add(manageItem_, "ManageCloseItem", "閉じる(&C)"), &QAction::triggered, this,
          [this] { ManageCloseItemClick(); });
  connect(manageItem_, &QMenu::aboutToShow, this, [this] { ManageItemClick(); });

  pageItem_ = mainMenu_->addMenu(QStringLiteral("ページ(&P)"));
  pageItem_->setObjectName(QStringLiteral("PageItem"));
  pageItem_->menuAction()->setObjectName(QStringLiteral("PageItem"));
  connect(add(pageItem_, "PageCreateItem", "作成(&C)..."), &QAction::triggered, this,
          [this] { PageCreateItemClick(); });
  QAction* spread = add(pageItem_, "PageSpreadItem", "見開き(&S)");
  spread->setCheckable(true);
  connect(spread, &QAction::triggered, this, [this] { PageSpreadItemClick(); });
  pageItem_->addSeparator();
  QMenu* adjust = sub(pageItem_, "PageNombreAdjustItem", "ノンブル調整(&N)");
  const char* posNames[5] = {"PageNombreDefaultItem", "PageNombreCenterItem", "PageNombreOutsideItem",
                             "PageNombreInsideItem", "PageNombreHideItem"};
  const char* posCaptions[5] = {"デフォルトの配置(&D)", "中央(&C)", "外側(&O)", "内側(&I)", "非表示(&H)"};
  for (int i = 0; i < 5; ++i) {
    QAction* a = add(adjust, posNames[i], posCaptions[i]);
    a->setCheckable(true);
    const int pos = i - 1;
    connect(a, &QAction::triggered, this, [this, pos] { PageNombrePosClick(pos); });
    if (i == 0) adjust->addSeparator();
  }
  adjust->addSeparator();
  connect(add(adjust, "PageNombrePageAdjustItem", "ページ個別調整(&P)"), &QAction::triggered, this,
          [this] { PageNombrePageAdjustItemClick(); });
  QAction* disable = add(pageItem_, "PageNombreDisableItem", "ノンブル無効(&D)");
  disable->setCheckable(true);
  connect(disable, &QAction::triggered, this, [this] { PageNombreDisableItemClick(); });
  pageItem_->addSeparator();
  connect(add(pageItem_, "PageInsertItem", "挿入(&I)..."), &QAction::triggered, this,
          [this] { PageInsertItemClick(); });
  connect(add(pageItem_, "PageRemoveItem", "削除(&R)..."), &QAction::triggered, this,
          [this] { PageRemoveItemClick(); });
  connect(add(pageItem_, "PageClearItem", "クリア(&C)..."), &QAction::triggered, this,
          [this] { PageClearItemClick(); });
  connect(pageItem_, &QMenu::aboutToShow, this, [this] { PageItemClick(); });
}

// ---- Settings ----

void TFormProject::FormCreate(const neet::CConfigFile& store) {
  QRect outer = platform::OuterGeometry(this);
  const QSize layout(kClientWidth, kClientHeight);
  if (platform::ReadPlacement(store, kProjectSection, layout, platform::AvailableScreenAreas(), outer)) {
    restore_ = true;
    platform::ApplyPlacement(this, outer, true);
    int32_t size = 0;
    if (neet::ConfigGetNum(store, kProjectSection, "ProjectThumbSize", size) && ValidThumbSize(size)) project_->SetH(size);
    bool empty = false;
    if (neet::ConfigGetBool(store, kProjectSection, "ProjectEmpty", empty)) Item("ManageExportEmptyItem")->setChecked(empty);
  } else {
    InitWindowPos();
  }
}

void TFormProject::InitWindowPos() {
  const TMainWindowFrame m = MainWindowFrame(parentWidget());
  const int top = host_ ? host_->MaxTop(m.frame.top()) : m.minTop;
  platform::ApplyPlacement(this, QRect(0, top, kDefaultWidth, kDefaultHeight), true);
}

void TFormProject::SaveConfig(neet::CConfigFile& store) const {
  platform::WritePlacement(store, kProjectSection, platform::OuterGeometry(this), true);
  neet::ConfigSetNum(store, kProjectSection, "ProjectThumbSize", project_->H());
  neet::ConfigSetBool(store, kProjectSection, "ProjectEmpty", ExportEmpty());
}

void TFormProject::OnFirstShow() { TranslateProject(); }

// ---- Showing the project ----

bool TFormProject::OpenProjectFile(const std::wstring& path, bool* declined) {
  if (declined) *declined = false;
  if (Busy()) return false;
  bool letGo = false;
  if (!SaveBeforeReplace(&letGo)) {
    if (declined) *declined = true;
    return false;
  }
  bool missing = false;
  neet::TProjectReadFailure failure;
  if (!project_->Open(path, &missing, &failure)) {
    // The book stays, and so does the change let go for the book that was
    // to replace it. The user learns what is wrong with the file; the
    // caller has nothing more to say.
    KeepUnsaved(letGo);
    neet::ShowDialog(this, ReadFailureText(failure, path), neet::DT_EXCLAMATION, neet::DB_OK);
    if (declined) *declined = true;
    return false;
  }
  unsaved_ = false;
  // Each open of a book holds its lock once, the same book reopened too.
  LeaveLockedBook();
  bool proceed = true;
  if (missing) {
    // The answer is about this book: none may take its place meanwhile.
    BusyScope busy(*this);
    proceed = neet::ShowDialog(this, LostPagesQuestion(project_->LostPages()), neet::DT_EXCLAMATION,
                               neet::DB_OKCANCEL) == neet::DR_OK;
  }
  if (!proceed) {
    project_->InitProject();
    UpdateAllNombre();
    HideProject();
    if (declined) *declined = true;
    return false;
  }
  lockedBook_ = project_->Path();
  project_->SetCurrent(0);
  // Pages of the book that are open already show their numbers, and those
  // of a book it replaces lose theirs.
  UpdateAllNombre();
  ShowProject();
  return true;
}

void TFormProject::LeaveLockedBook() {
  const std::wstring book = std::exchange(lockedBook_, std::wstring());
  if (host_ && !book.empty()) host_->FileLeft(book);
}

bool TFormProject::OpenNewProject(const std::wstring& path, neet::TLayerType layerType) {
  if (!OpenProjectFile(path)) return false;
  project_->layerType = layerType;
  // The file of a new book names no number font, and reading keeps the
  // font of the book shown before: the new book starts from the default
  // style it was written with, not with another book's face.
  project_->InitNombre();
  project_->SetCurrent(-1);
  UpdateView();
  return true;
}

void TFormProject::ShowProject() {
  ShowTool();
  restore_ = true;
  FormResize();
}

void TFormProject::FormResize() {
  if (!project_) return;
  const QSize s = grid_->Display()->size();
  project_->OnResize(s.width(), s.height());
  UpdateView();
}

void TFormProject::UpdateView() { project_->UpdateView(grid_->Display()); }

bool TFormProject::WriteBook() {
  unsaved_ = !project_->Save();
  if (unsaved_) ++failedSaves_;
  return !unsaved_;
}

bool TFormProject::SaveProjectFile() {
  if (project_->IsClosed()) return false;
  if (WriteBook()) return true;
  neet::ShowDialog(this, ProjectStr(kStrSaveFailed) + L"\n\n" + project_->Path(), neet::DT_EXCLAMATION, neet::DB_OK);
  return false;
}

bool TFormProject::SaveBeforeClose(bool always) {
  if (project_->IsClosed() || (!always && !unsaved_)) return true;
  if (WriteBook()) return true;
  // A full disk or a folder gone read-only must not take the book's page
  // order and settings unasked, nor keep the user from closing.
  const std::wstring text = ProjectStr(kStrSaveFailed) + L"\n\n" + project_->Path() + L"\n\n" +
                            neet::MessageText(kCloseUnsaved, 0, neet::SLocale());
  {
    // The answer is about this book: none may take its place meanwhile.
    BusyScope busy(*this);
    if (neet::ShowDialog(this, text, neet::DT_EXCLAMATION, neet::DB_YESNO) != neet::DR_YES) return false;
  }
  unsaved_ = false;
  return true;
}

bool TFormProject::SaveBeforeReplace(bool* letGo) {
  const bool pending = unsaved_;
  const int failed = failedSaves_;
  const bool ok = SaveBeforeClose();
  if (letGo) *letGo = ok && pending && failedSaves_ != failed;
  return ok;
}

void TFormProject::Changed(bool resize) {
  SaveProjectFile();
  UpdateAllNombre();
  if (resize)
    FormResize();
  else
    UpdateView();
}

// ---- The grid's mouse ----

void TFormProject::FormMouseDown(int x, int y, neet::TButtonType button) {
  button_ = button == neet::btnRight ? 2 : button == neet::btnMiddle ? 4 : 1;
  project_->OnMouseDown(grid_->Display(), x, y);
}

void TFormProject::FormMouseMove(int x, int y) {
  // No drag may start while page indices are held elsewhere.
  if (Busy()) return;
  project_->OnMouseMove(x, y);
  UpdateView();
}

void TFormProject::FormMouseUp() {
  bool moved = false;
  // A release that never came drops nothing: the user let go we know not where.
  if (Busy() || grid_->EndingLostRelease()) project_->GridMouse().dragging = false;
  project_->OnMouseUp(&moved);
  if (moved)
    Changed(false);
  else
    UpdateView();
}

void TFormProject::FormDblClick(int x, int y) {
  const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
  if (mods & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) return;
  // The page under the double click itself: no move need have come first.
  int& hover = project_->GridMouse().hover;
  hover = -1;
  for (int i = project_->PageNum() - 1; i >= 0 && hover < 0; --i)
    if (project_->Page(i)->rect.Inside(x, y - project_->Top())) hover = i;
  const int index = project_->OnDoubleClick();
  if (index >= 0) EditPage(index);
  project_->GridMouse().doubleClicked = true;
}

void TFormProject::FormMouseWheel(int steps) {
  if (steps == 0) return;
  platform::ScrollBar* bar = grid_->VScrollBar();
  const int64_t step = project_->H() / 4;
  const int64_t to = bar->Position() - int64_t(steps) * step;
  bar->SetPosition(int(std::clamp<int64_t>(to, INT32_MIN, INT32_MAX)));
  neet::ForceScrollBar(bar);
  UpdateView();
}

// ---- Pages ----

std::wstring TFormProject::PageString(int n) {
  std::wstring s = std::to_wstring(n);
  if (n < 1000) s = L"0" + s;
  if (n < 100) s = L"0" + s;
  if (n <= 9) s = L"0" + s;
  return s;
}

bool TFormProject::PageIncluded(const std::wstring& path) const {
  return !project_->IsClosed() && project_->PageIncluded(path);
}

void TFormProject::FindChildren(std::vector<DocumentWindow*>& list) const {
  if (!MainForm || project_->IsClosed()) return;
  for (DocumentWindow* w : MainForm->Documents())
    if (project_->PageIncluded(DocumentPath(w))) list.push_back(w);
}

DocumentWindow* TFormProject::FindChild() const {
  const neet::CMangaPage* page = project_->Page(project_->Current());
  if (!MainForm || !page || !page->Exists()) return nullptr;
  const std::wstring path = project_->PagePath(project_->Current());
  for (DocumentWindow* w : MainForm->Documents())
    if (ShowsFile(w, path)) return w;
  return nullptr;
}

void TFormProject::UpdateNombre(DocumentWindow* window) {
  neet::CMangaEngine* doc = window ? window->Engine() : nullptr;
  if (!doc) return;
  int index = -1;
  neet::CMangaPage* page = project_->Page(doc->Title(), &index);
  if (!page) return;
  neet::CFontList* fonts = MainForm ? MainForm->Fonts() : nullptr;
  if (project_->Nombre() && fonts)
    neet::SetNombre(*project_, *page, *doc, *fonts, index);
  else
    neet::ClearNombre(*doc);
  window->FormResize();
}

void TFormProject::RenumberWindow(DocumentWindow* window) {
  if (PageIncluded(DocumentPath(window))) {
    UpdateNombre(window);
    return;
  }
  // Only page numbers lay overlays: a document that has some was a page of
  // the book and is none any more (removed, cleared, saved under another
  // name, or the book was closed or replaced), so its numbers are stale.
  neet::CMangaEngine* doc = window->Engine();
  if (doc && doc->Overlay().OverlayNum() > 0) {
    neet::ClearNombre(*doc);
    window->FormResize();
  }
}

void TFormProject::UpdateAllNombre() {
  if (!MainForm) return;
  for (DocumentWindow* w : MainForm->Documents()) RenumberWindow(w);
}

void TFormProject::UpdateThumb(const std::wstring& path) {
  if (project_->IsClosed()) return;
  if (project_->UpdateThumb(path)) UpdateView();
  // The saved document may have become a page, stopped being one, or
  // gained or lost its comic frame: its number follows.
  if (MainForm)
    for (DocumentWindow* w : MainForm->Documents())
      if (ShowsFile(w, path)) RenumberWindow(w);
}

void TFormProject::UpdateNombrePos() {
  if (DocumentWindow* w = FindChild()) UpdateNombre(w);
  SaveProjectFile();
}

void TFormProject::ResizeProjectThumb(int size) {
  neet::CWaitCursorScope wait;
  project_->SetH(size);
  project_->UpdateThumb();
  FormResize();
}

void TFormProject::AfterOpen(int i, DocumentWindow* window) {
  neet::CFontList* fonts = MainForm ? MainForm->Fonts() : nullptr;
  const neet::CMangaPage* page = project_->Page(i);
  if (project_->Nombre() && fonts && page && window->Engine())
    neet::SetNombre(*project_, *page, *window->Engine(), *fonts, i);
  window->UpdateView();
}

void TFormProject::EditPage(int i) {
  neet::CMangaPage* page = project_->Page(i);
  if (!page || !host_ || Busy()) return;
  BusyScope busy(*this);
  if (page->Exists()) {
    const std::wstring path = project_->PagePath(i);
    if (host_->AlreadyOpened(path)) {
      if (MainForm)
        for (DocumentWindow* w : MainForm->Documents())
          if (ShowsFile(w, path)) {
            host_->FocusDocument(w);
            break;
          }
      return;
    }
    if (DocumentWindow* w = host_->OpenDocument(path)) {
      // The file may have changed since the book was opened (saved by
      // another program or brought by a sync): the page's picture in the
      // grid, and its frame that places the page number, follow the
      // document just read.
      bool missing = false;
      project_->UpdateThumbnail(i, &missing);
      UpdateView();
      AfterOpen(i, w);
    }
    return;
  }
  // A blank partner of a spread is covered by the spread's document.
  const int partner = project_->NeighborIndex(i);
  const neet::CMangaPage* other = project_->Page(partner);
  if (other && other->spread) return;
  if (!FormPageAdd) return;
  if (FormPageAdd->Execute(*project_, i) != platform::kModalOk) return;
  TPageAdd setup;
  if (!FormPageAdd->TakeResult(setup)) return;
  CreatePage(i, setup);
}

void TFormProject::CreatePage(int i, const TPageAdd& setup) {
  if (setup.kind == TPageAdd::kFile) {
    neet::CMangaPage* page = project_->Page(i);
    if (!page) return;
    page->filename = neet::GetFileName(setup.source);
    const std::wstring path = project_->PagePath(i);
    bool missing = false;
    project_->UpdateThumbnail(i, &missing);
    if (missing) {
      // Gone since the dialog listed it: the page stays blank, and the
      // user learns why.
      neet::ShowDialog(this, path + L"\n\n" + MainStr(kMainStrNoFile), neet::DT_EXCLAMATION, neet::DB_OK);
      return;
    }
    Changed(false);
    return;
  }
  DocumentWindow* window = setup.kind == TPageAdd::kNew ? host_->CreateDocument(setup)
                                                        : host_->OpenDocument(setup.source);
  if (!window) return;
  // The page names its file only once the file is there: a page must never
  // name a document that was not written.
  if (!host_->SaveDocument(window, setup.target)) {
    neet::ShowDialog(this, MainStr(kMainStrSaveFailed) + L"\n\n" + setup.target, neet::DT_EXCLAMATION,
                     neet::DB_OK);
    // A copy of a template that stays unsaved must not be saved over the
    // template by a plain Save later.
    if (setup.kind == TPageAdd::kTemplate && window->Engine()) {
      window->Engine()->SetTitle(neet::CMangaCore::kDefaultTitle);
      window->UpdateCaption();
      // Its window no longer names the template, so its close would not
      // give back the hold its open took on the template's lock.
      host_->FileLeft(setup.source);
    }
    return;
  }
  window->UpdateCaption();
  neet::CMangaPage* page = project_->Page(i);
  if (!page) return;
  page->filename = neet::GetFileName(setup.target);
  bool missing = false;
  project_->UpdateThumbnail(i, &missing);
  SaveProjectFile();
  AfterOpen(i, window);
  UpdateView();
}

// ---- Menus ----

void TFormProject::ManageItemClick() {
  const bool open = !project_->IsClosed() && !Busy();
  Item("ManageNombreItem")->setEnabled(open && project_->Nombre());
  for (const char* name : {"ManageExportPSDItem", "ManageExportWebItem", "ManageExportPrintItem"})
    Item(name)->setEnabled(open);
  Item("ManageCloseItem")->setEnabled(!platform::Progress().IsShowing() && !Busy());
  for (int i = 0; i < 5; ++i) Item(kViewItems[i])->setChecked(project_->H() == kViewSizes[i]);
  Item("ManagePropertyItem")->setEnabled(!project_->IsClosed() && !Busy());
}

void TFormProject::PageItemClick() {
  const neet::CMangaPage* page = project_->Page(project_->Current());
  const char* all[] = {"PageCreateItem",        "PageSpreadItem",       "PageNombreAdjustItem",
                       "PageNombreDisableItem", "PageNombreDefaultItem", "PageNombreCenterItem",
                       "PageNombreOutsideItem", "PageNombreInsideItem", "PageNombreHideItem",
                       "PageNombrePageAdjustItem", "PageInsertItem",    "PageRemoveItem",
                       "PageClearItem"};
  if (!page) {
    for (const char* n : all) Item(n)->setEnabled(false);
    return;
  }
  const int i = project_->Current();
  const bool named = page->Exists();
  const int e = page->nombrePos;
  const int f = project_->nombreInfo.position;
  const neet::CMangaPage* partner = project_->Page(project_->NeighborIndex(i));
  const bool nombre = project_->Nombre();
  const bool busy = Busy();
  Item("PageNombreAdjustItem")->setEnabled(nombre && named && !page->nombreDisabled && page->hasTemplate);
  Item("PageNombreDisableItem")->setEnabled(nombre && page->hasTemplate);
  Item("PageNombreDisableItem")->setChecked(page->nombreDisabled);
  Item("PageNombreDefaultItem")->setEnabled(e != -1 && e != f);
  Item("PageNombreDefaultItem")->setChecked(e == -1 || e == f);
  const char* pos[4] = {"PageNombreCenterItem", "PageNombreOutsideItem", "PageNombreInsideItem",
                        "PageNombreHideItem"};
  for (int k = 0; k < 4; ++k) {
    Item(pos[k])->setEnabled(f != k);
    Item(pos[k])->setChecked(e == k);
  }
  Item("PageNombrePageAdjustItem")->setEnabled(e != 3 && !(e == -1 && f == 3) && !busy);
  Item("PageCreateItem")->setEnabled(!named && !(partner && partner->spread) && !busy);
  Item("PageClearItem")->setEnabled(named && !busy);
  // A spread covers a partner that has no document of its own.
  Item("PageSpreadItem")->setEnabled(partner && !partner->spread && !partner->Exists() && !busy);
  Item("PageSpreadItem")->setChecked(page->spread);
  Item("PageRemoveItem")->setEnabled(project_->PageNum() > 1 && !busy);
  Item("PageInsertItem")->setEnabled(!busy);
}

void TFormProject::PageCreateItemClick() {
  if (project_->Page()) EditPage(project_->Current());
}

void TFormProject::PageSpreadItemClick() {
  neet::CMangaPage* page = project_->Page();
  if (!page || Busy()) return;
  // A spread would hide a partner's own document from every export.
  const neet::CMangaPage* partner = project_->Page(project_->NeighborIndex(project_->Current()));
  if (!page->spread && partner && partner->Exists()) return;
  page->spread = !page->spread;
  project_->UpdateSpreadPage();
  Changed(false);
}

void TFormProject::PageNombrePosClick(int pos) {
  neet::CMangaPage* page = project_->Page();
  if (!page) return;
  page->ResetNombreAdjust();
  page->nombrePos = pos < 0 ? project_->nombreInfo.position : pos;
  UpdateNombrePos();
  // A hidden number shows in the page's caption colour.
  UpdateView();
}

void TFormProject::PageNombreDisableItemClick() {
  neet::CMangaPage* page = project_->Page();
  if (!page) return;
  page->nombreDisabled = !page->nombreDisabled;
  Changed(false);
}

void TFormProject::PageInsertItemClick() {
  if (!project_->Page() || Busy() || !FormProjectInsert) return;
  {
    BusyScope busy(*this);
    if (FormProjectInsert->Execute() != platform::kModalOk) return;
  }
  if (!project_->Insert(FormProjectInsert->Count())) {
    // The book would pass its page limit: nothing was inserted.
    neet::ShowDialog(this, NewProjectStr(kNewProjectStrPageCount), neet::DT_EXCLAMATION, neet::DB_OK);
    return;
  }
  Changed(true);
}

void TFormProject::PageRemoveItemClick() {
  if (!project_->Page() || Busy() || !FormProjectDelete) return;
  {
    BusyScope busy(*this);
    if (FormProjectDelete->Execute(*project_) != platform::kModalOk) return;
  }
  if (project_->Remove(FormProjectDelete->Count()) == 0) return;
  Changed(true);
}

void TFormProject::PageClearItemClick() {
  neet::CMangaPage* page = project_->Page();
  if (!page || !page->Exists() || Busy()) return;
  {
    BusyScope busy(*this);
    if (neet::ShowDialog(this, ProjectStr(kStrClearPage) + L"\n\n" + page->filename, neet::DT_INFORMATION,
                         neet::DB_OKCANCEL) != neet::DR_OK)
      return;
  }
  page = project_->Page();
  if (!page) return;
  page->Clear();
  Changed(false);
}

void TFormProject::ManagePropertyItemClick() {
  if (project_->IsClosed() || Busy() || !FormNewProject) return;
  TFormNewProject& d = *FormNewProject;
  d.setWindowTitle(neet::ToQString(ProjectStr(kStrSettingsTitle)));
  d.LabelPageNum->setEnabled(false);
  d.ComboBoxPageNum->setEnabled(false);
  d.GetSetting(*project_);
  d.ComboBoxPageNum->setEditText(QString::number(project_->PageNum()));
  d.ComboBoxPageBegin->setEditText(QString::number(project_->Begin()));
  d.ComboBoxFeed->setCurrentIndex(project_->Dir());
  int result;
  {
    BusyScope busy(*this);
    result = d.ShowModal();
  }
  d.LabelPageNum->setEnabled(true);
  d.ComboBoxPageNum->setEnabled(true);
  if (result != platform::kModalOk || !d.SetSetting(false, *project_)) return;
  Changed(true);
}

void TFormProject::ManageViewClick(int size) { ResizeProjectThumb(size); }

void TFormProject::ManageFolderItemClick() {
  if (project_->Path().empty()) return;
  neet::CWaitCursorScope wait;
  // Without a file manager nothing opens; there is nothing to report.
  QDesktopServices::openUrl(neet::LocalFileUrl(project_->Folder()));
}

void TFormProject::ManageCloseItemClick() {
  if (platform::Progress().IsShowing() || Busy()) return;
  if (!SaveBeforeClose(true)) return;
  project_->Close();
  LeaveLockedBook();
  UpdateAllNombre();
  HideProject();
}

void TFormProject::HideProject() {
  restore_ = false;
  hide();
  SetShown(false);
}

// ---- Export ----

bool TFormProject::MayOverwrite(const std::wstring& folder, bool web, int message) {
  std::vector<std::wstring (*)(const neet::CMangaProjectView&, int)> names;
  if (web)
    names = {&neet::ExportPNGName, &neet::ExportJpegName};
  else
    names = {&neet::ExportPSDName};
  if (!neet::AnyExportNameTaken(*project_, folder, names, [](const std::wstring& p) { return neet::IsFileExists(p); }))
    return true;
  return neet::ShowDialog(this, ProjectStr(message), neet::DT_EXCLAMATION, neet::DB_OKCANCEL) == neet::DR_OK;
}

void TFormProject::RunExport(int kind, const neet::TProjectExportOptions& options) {
  BusyScope busy(*this);
  WindowExportSink sink(*host_, kind == kExportPrint ? FormPrintOut.get() : nullptr);
  std::vector<int64_t> failed;
  std::vector<std::wstring> kept;
  {
    // Hundreds of pages take long: the progress window offers Cancel, and
    // what was cancelled is no failure to report. A print job sent cannot
    // be called back, so printing offers none.
    neet::LongOperationScope progress(kind != kExportPrint);
    if (kind == kExportPSD)
      failed = neet::ExportProjectPSD(*project_, options, sink, &kept);
    else if (kind == kExportWeb)
      failed = neet::ExportProjectWeb(*project_, options, sink, &kept);
    else {
      failed = neet::ExportProjectPrint(*project_, options, sink);
      host_->EndPrinting();
    }
  }
  std::wstring text;
  if (!failed.empty())
    text = ProjectStr(kind == kExportPrint ? kStrNotPrinted : kStrNotWritten) + L"\n\n" +
           neet::PageNumberList(failed);
  if (!kept.empty()) {
    if (!text.empty()) text += L"\n\n";
    text += ProjectStr(kStrProtected) + L"\n" + FileLines(kept);
  }
  if (!text.empty()) neet::ShowDialog(this, text, neet::DT_EXCLAMATION, neet::DB_OK);
}

void TFormProject::ManageExportPSDItemClick() {
  if (project_->IsClosed() || Busy() || !host_ || !FormPSDOption) return;
  neet::TProjectExportOptions o;
  {
    BusyScope busy(*this);
    o.folder = host_->ChooseFolder(this);
    if (o.folder.empty() || !MayOverwrite(o.folder, false, kStrOverwritePSD)) return;
    TFormPSDOption& d = *FormPSDOption;
    d.PrepareForProject(project_->Begin(), project_->PageNum());
    if (d.ShowModal() != platform::kModalOk) return;
    o.packBits = d.CheckBoxCompress->isChecked();
    o.forceBlackWhite = d.CheckBoxColor->isChecked();
    o.ignoreHalftone = d.CheckBoxHalftone->isChecked();
    o.ignoreText = d.CheckBoxIgnoreText->isChecked();
    o.grey = d.ComboBoxBpp->currentIndex() == 1;
    GetPageRange(d.UpDownBegin, d.UpDownTo, o.first, o.last);
  }
  o.exportEmpty = ExportEmpty();
  o.nombre = project_->Nombre();
  RunExport(kExportPSD, o);
}

void TFormProject::ManageExportWebItemClick() {
  if (project_->IsClosed() || Busy() || !host_ || !FormProjectWeb) return;
  neet::TProjectExportOptions o;
  {
    BusyScope busy(*this);
    o.folder = host_->ChooseFolder(this);
    if (o.folder.empty() || !MayOverwrite(o.folder, true, kStrOverwriteWeb)) return;
    TFormProjectWeb& d = *FormProjectWeb;
    d.PrepareForProject(project_->Begin(), project_->PageNum(), project_->Nombre());
    if (d.ShowModal() != platform::kModalOk) return;
    if (!d.MaxSize(o.maxWidth, o.maxHeight)) return;
    o.forceBlackWhite = d.CheckBoxIgnoreLayercolor->isChecked();
    o.ignoreHalftone = d.CheckBoxIgnoreHalftone->isChecked();
    o.grey = d.ComboBoxBpp->currentIndex() == 1;
    o.jpeg = d.ComboBoxFormat->currentIndex() != 0;
    GetPageRange(d.UpDownBegin, d.UpDownTo, o.first, o.last);
    o.nombre = project_->Nombre() && d.CheckBoxNombre->isChecked();
    o.cut = d.CheckBoxCut->isChecked();
  }
  o.exportEmpty = ExportEmpty();
  RunExport(kExportWeb, o);
}

void TFormProject::ManageExportPrintItemClick() {
  if (project_->IsClosed() || Busy() || !host_ || !FormRasterizeOption || !FormPrintOut) return;
  QPrinter* printer = host_->Printer();
  // Asked before the print dialog reads the printer: a printer that would
  // print nowhere is no printer.
  if (!printer || host_->PrinterMissing()) {
    neet::ShowDialog(this, ProjectStr(kStrNoPrinter), neet::DT_EXCLAMATION, neet::DB_OK);
    return;
  }
  neet::TProjectExportOptions o;
  {
    BusyScope busy(*this);
    TFormRasterizeOption& r = *FormRasterizeOption;
    r.ComboBoxBpp->setCurrentIndex(1);
    r.ComboBoxBpp->setEnabled(false);
    // The pages are not read before printing, so any of them may hold
    // coloured layers: both boxes are offered, whatever the last document
    // left them at. The pages print at their own size; the fitting size
    // would do nothing here.
    r.CheckBoxHalftone->setEnabled(true);
    r.CheckBoxColor->setEnabled(true);
    r.CheckBoxResize->setEnabled(false);
    r.GroupBox->setEnabled(false);
    const int answer = r.ShowModal();
    r.ComboBoxBpp->setEnabled(true);
    r.CheckBoxResize->setEnabled(true);
    r.GroupBox->setEnabled(true);
    r.UpdateControl();
    if (answer != platform::kModalOk) return;
    o.forceBlackWhite = r.CheckBoxColor->isChecked();
    o.ignoreHalftone = r.CheckBoxHalftone->isChecked();

    // The print dialog previews the first page that has a document.
    std::unique_ptr<neet::CMangaEngine> first = host_->NewDocument();
    bool loaded;
    {
      neet::LongOperationScope progress(false);
      const neet::CMangaPage* page = project_->Page(neet::FirstExistPage(*project_));
      loaded = page && neet::SetExportCore(*project_, *first, *page, MainForm ? MainForm->Fonts() : nullptr,
                                           neet::MangaCallback());
      if (!loaded) {
        first = host_->NewDocument();
        loaded = neet::SetExportCore(*project_, *first, neet::CMangaPage(), nullptr, nullptr);
      }
    }
    TFormPrintOut& p = *FormPrintOut;
    p.SetPrinter(printer);
    if (!loaded || !p.Initialize(first.get())) return;
    first.reset();
    p.ResetCopies(false);
    if (p.ShowModal() != platform::kModalOk) return;
  }
  o.exportEmpty = ExportEmpty();
  o.nombre = project_->Nombre();
  RunExport(kExportPrint, o);
}

// ---- Page numbers ----

void TFormProject::ManageNombreItemClick() {
  if (project_->IsClosed() || Busy() || !FormProjectExport) return;
  BusyScope busy(*this);
  neet::CMangaNombreInfo& style = project_->nombreInfo;
  const neet::CMangaNombreInfo copy = style;
  TFormProjectExport& d = *FormProjectExport;
  d.Initialize(project_.get());
  neet::CFontList* fonts = MainForm ? MainForm->Fonts() : nullptr;
  int index = -1;
  if (fonts && fonts->FontExists(style.font, &index)) {
    d.FirstInit();
    d.ComboBoxFont->setCurrentIndex(index);
  }
  d.ComboBoxAlign->setCurrentIndex(style.position);
  // Shown whole, as typed: a cut-down size would replace the style's on OK
  // although the user changed nothing.
  d.ComboBoxPt->setEditText(QString::number(style.size, 'g', QLocale::FloatingPointShortest));
  d.CheckBoxEdge->setChecked(style.edgeEnabled);
  d.ComboBoxEdge->setEditText(QString::number(style.edgePixel));
  d.UpDownInside->SetPosition(style.adjustX);
  d.UpDownUpper->SetPosition(style.adjustY);
  d.UpdateControl();
  d.UpdateView();
  if (d.ShowModal() == platform::kModalOk) {
    d.ReadStyle(style, true);
    SaveProjectFile();
    UpdateAllNombre();
  } else {
    style = copy;
    if (DocumentWindow* w = FindChild()) UpdateNombre(w);
  }
  d.Initialize(nullptr);
}

void TFormProject::PageNombrePageAdjustItemClick() {
  neet::CMangaPage* page = project_->Page();
  if (!page || Busy() || !FormNombreAdjust) return;
  BusyScope busy(*this);
  const int x = page->nombreAdjustX, y = page->nombreAdjustY;
  TFormNombreAdjust& d = *FormNombreAdjust;
  d.Initialize(page);
  d.UpDownInside->SetPosition(x);
  d.UpDownUpper->SetPosition(y);
  if (d.ShowModal() == platform::kModalOk) {
    page->nombreAdjustX = d.UpDownInside->TypedLimited();
    page->nombreAdjustY = d.UpDownUpper->TypedLimited();
    // The preview follows keys and arrows only: a pasted shift is shown
    // here, as it is saved.
    UpdateNombrePos();
  } else {
    page->nombreAdjustX = x;
    page->nombreAdjustY = y;
    if (DocumentWindow* w = FindChild()) UpdateNombre(w);
  }
  d.Initialize(nullptr);
}
