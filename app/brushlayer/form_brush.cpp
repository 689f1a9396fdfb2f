#include "engine/base/config_file.h"
#include "engine/base/dialog.h"
#include "engine/base/file_names.h"
#include "engine/base/file_ops.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/system_services.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/brush/stroke_material.h"
#include "engine/document/manga_align.h"
#include "engine/files/load_image_auto.h"
#include "engine/panels/scroll_bar_fit.h"
#include "engine/view/manga_view.h"

#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/brush_sizes.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_align.h"
#include "platform/qt/dropped_files.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/window_placement.h"

namespace {

constexpr char kSection[] = "BrushWindow";
// Design client size and the default outer size.
constexpr int kClientWidth = 175;
constexpr int kClientHeight = 440;
constexpr int kDefaultWidth = 212;
constexpr int kDefaultHeight = 220;
constexpr int kPanelBrushHeight = 70;
constexpr int kPanelPatternHeight = 90;
constexpr int kPanelPatternHeightSmall = 24;
constexpr int kPreviewX = 2, kPreviewY = 2, kPreviewW = 170, kPreviewH = 64;
// Brush-window messages: the captions of the two pages, the refused tip.
constexpr int kBrushCaption = 17;
constexpr int kPatternCaption = 18;
constexpr int kTipTooLarge = 24;

// Shows the wait cursor for a scope, restored on every path.
class WaitCursor {
 public:
  WaitCursor() : token_(neet::BeginWaitCursor()) {}
  ~WaitCursor() { neet::EndWaitCursor(token_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  int token_;
};

DocumentWindow* ActiveDocument() { return MainForm ? MainForm->AC() : nullptr; }

}  // namespace

TFormBrush::TFormBrush(QWidget* mainWindow)
    : platform::ToolWindow(mainWindow), stamps_(std::make_unique<neet::CStrokeMaterialMulti>()) {
  setObjectName(QStringLiteral("TFormBrush"));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setAcceptDrops(true);
  resize(kClientWidth, kClientHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  mainMenuBrush_ = new QMenuBar(this);
  mainMenuBrush_->setObjectName(QStringLiteral("MainMenuBrush"));
  layout->setMenuBar(mainMenuBrush_);

  panelBrush_ = new QWidget(this);
  panelBrush_->setObjectName(QStringLiteral("PanelBrush"));
  panelBrush_->setFixedHeight(kPanelBrushHeight);
  paintBoxBrush_ = new platform::ImageDisplayWidget(panelBrush_);
  paintBoxBrush_->setObjectName(QStringLiteral("PaintBoxBrush"));
  paintBoxBrush_->setGeometry(kPreviewX, kPreviewY, kPreviewW, kPreviewH);
  paintBoxBrush_->setMouseTracking(true);
  paintBoxBrush_->installEventFilter(this);
  panelBrush_->installEventFilter(this);
  layout->addWidget(panelBrush_);

  panelPattern_ = new QWidget(this);
  panelPattern_->setObjectName(QStringLiteral("PanelPattern"));
  panelPattern_->setFixedHeight(kPanelPatternHeight);
  panelPattern_->hide();
  layout->addWidget(panelPattern_);

  listHost_ = new platform::PanelWidget(this);
  listHost_->setObjectName(QStringLiteral("ListBrush"));
  listHost_->VScrollBarWidget()->setObjectName(QStringLiteral("ScrollBarY"));
  listHost_->VScrollBarWidget()->setFixedWidth(17);
  listHost_->VScrollBarWidget()->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(listHost_, 1);

  platform::PanelCallbacks c;
  c.resize = [this](int, int) { FormResize(); };
  c.down = [this](int x, int y, neet::TButtonType b) { ListMouseDown(x, y, b); };
  c.move = [this](int x, int y) { ListMouseMove(x, y); };
  c.up = [this](int x, int y, neet::TButtonType b) { ListMouseUp(x, y, b); };
  c.doubleClick = [this](int, int, neet::TButtonType) { ListDoubleClick(); };
  c.wheel = [this](int, int, int delta) { ForwardWheel(delta, QCursor::pos()); };
  c.scrolled = [this](int) { UpdateView(); };
  listHost_->SetCallbacks(c);

  popupMenuBrush_ = new QMenu(this);
  popupMenuBrush_->setObjectName(QStringLiteral("PopupMenuBrush"));
  BuildMenus();
}

TFormBrush::~TFormBrush() = default;

void TFormBrush::BuildMenus() {
  brushItem_ = mainMenuBrush_->addMenu(neet::ToQString(BrushStr(kBrushCaption)));
  brushItem_->setObjectName(QStringLiteral("BrushItem"));
  patternItem_ = mainMenuBrush_->addMenu(neet::ToQString(BrushStr(kPatternCaption)));
  patternItem_->setObjectName(QStringLiteral("PatternItem"));
  viewBrushItem_ = mainMenuBrush_->addMenu(QStringLiteral("View"));
  viewBrushItem_->setObjectName(QStringLiteral("ViewBrushItem"));
  viewPatternItem_ = mainMenuBrush_->addMenu(QStringLiteral("View"));
  viewPatternItem_->setObjectName(QStringLiteral("ViewPatternItem"));
  viewBrushPreviewItem_ = viewBrushItem_->addAction(QStringLiteral("Show Preview"));
  viewBrushPreviewItem_->setObjectName(QStringLiteral("ViewBrushPreviewItem"));
  viewBrushPreviewItem_->setCheckable(true);
  connect(viewBrushItem_, &QMenu::aboutToShow, this, [this] { viewBrushPreviewItem_->setChecked(brushPreview_); });
  connect(viewBrushPreviewItem_, &QAction::triggered, this, [this] {
    brushPreview_ = !brushPreview_;
    UpdateBrushPanel();
  });
  brushSizeListItem_ = brushItem_->addAction(QStringLiteral("Diameter List..."));
  brushSizeListItem_->setObjectName(QStringLiteral("BrushSizeListItem"));
  connect(brushSizeListItem_, &QAction::triggered, this, [this] { BrushSizeListItemClick(); });
  patternItem_->menuAction()->setVisible(false);
  viewPatternItem_->menuAction()->setVisible(false);

  renameGroupItem_ = popupMenuBrush_->addAction(QStringLiteral("Rename Group..."));
  renameGroupItem_->setObjectName(QStringLiteral("RenameGroupItem"));
  deleteGroupItem_ = popupMenuBrush_->addAction(QStringLiteral("Delete Group"));
  deleteGroupItem_->setObjectName(QStringLiteral("DeleteGroupItem"));
  popupMenuBrush_->addSeparator();
  upperGroupItem_ = popupMenuBrush_->addAction(QStringLiteral("Move Group Upper"));
  upperGroupItem_->setObjectName(QStringLiteral("UpperGroupItem"));
  lowerGroupItem_ = popupMenuBrush_->addAction(QStringLiteral("Move Group Lower"));
  lowerGroupItem_->setObjectName(QStringLiteral("LowerGroupItem"));
}

void TFormBrush::FormCreate(const neet::CConfigFile& store, const std::wstring& settingsFolder) {
  page_ = 0;
  savedScroll_ = 0;
  brushPreview_ = patternPreview_ = true;
  switching_ = false;
  groupMenuTarget_ = -1;
  list_.Initialize(listHost_->VScrollBar(), 0, &brushes_);

  QRect outer = platform::OuterGeometry(this);
  if (platform::ReadPlacement(store, kSection, QSize(120, 120), platform::AvailableScreenAreas(),
                              outer)) {
    SetShown(true);
    platform::ApplyPlacement(this, outer, true);
    int mode = 0;
    if (neet::ConfigGetNum(store, kSection, "PatternViewMode", mode) && mode >= 0 && mode <= 2) patternViewMode_ = mode;
    neet::ConfigGetBool(store, kSection, "BrushPreview", brushPreview_);
    neet::ConfigGetBool(store, kSection, "PatternPreview", patternPreview_);
    bool visible = true;
    if (neet::ConfigGetBool(store, kSection, "Visible", visible)) SetShown(visible);
  } else {
    InitWindowPos();
  }

  neet::CBrushScript::SetLang("ja");
  if (neet::SLocale() == 1) neet::CBrushScript::SetLang("en");
  if (neet::SLocale() == 2) neet::CBrushScript::SetLang("zh");
  files_ = std::make_unique<BrushListFiles>(settingsFolder);
  sizeFile_ = std::make_unique<BrushSizeFile>(settingsFolder);
  InitSizeList();
  OpenBrushSizeFile();
  std::vector<neet::CBrushListGroup> groups;
  int active = 0;
  files_->LoadBrushList(brushes_, groups, &active);
  list_.groups = std::move(groups);
  const int count = int(brushes_.size());
  active = std::min(std::max(active, 0), count - 1);
  for (const auto& entry : brushes_)
    if (entry) entry->material = stamps_.get();
  list_.previewOn = brushPreview_;
  list_.SetActiveIndex(active);
  UpdateBrushPanel();
  if (Shown()) ShowTool();
}

void TFormBrush::InitWindowPos() {
  // The right side of the screen, where the object window's default place
  // puts this window directly above it.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  platform::ApplyPlacement(this, QRect(area.right() - kDefaultWidth - 200, area.top() + 260, kDefaultWidth, kDefaultHeight),
                           true);
  ShowTool();
}

void TFormBrush::SaveConfig(neet::CConfigFile& store) const {
  platform::WritePlacement(store, kSection, platform::OuterGeometry(this), true);
  neet::ConfigSetBool(store, kSection, "Visible", Shown());
  neet::ConfigSetNum(store, kSection, "PatternViewMode", patternViewMode_);
  neet::ConfigSetBool(store, kSection, "BrushPreview", brushPreview_);
  neet::ConfigSetBool(store, kSection, "PatternPreview", patternPreview_);
}

bool TFormBrush::SaveBrushFile() {
  return files_ && files_->SaveBrushFile(brushes_, list_.groups, list_.activeIndex);
}

void TFormBrush::resizeEvent(QResizeEvent* event) {
  platform::ToolWindow::resizeEvent(event);
  FormResize();
}

void TFormBrush::FormResize() {
  if (!files_) return;  // not created yet
  if (page_ != 0) {
    UpdateView();
    return;
  }
  const QSize area = listHost_->Display()->size();
  list_.OnResize(std::max(area.width(), 1), std::max(area.height(), 1), std::max(paintBoxBrush_->width(), 1),
                 std::max(paintBoxBrush_->height(), 1));
  if (brushPreview_) list_.UpdateBrushPreview();
  UpdateView();
  list_.UpdateScrollbar();
}

void TFormBrush::UpdateBrushPanel() {
  panelBrush_->setVisible(brushPreview_ && page_ == 0);
  list_.previewOn = brushPreview_;
  FormResize();
}

bool TFormBrush::Dim() const {
  const neet::CMangaTool& tool = neet::MangaTool();
  return tool.IsBrushDot() || tool.IsBrushErase() || tool.IsBrushStamp();
}

void TFormBrush::UpdateView() {
  if (!files_ || switching_) return;
  if (page_ == 0) {
    list_.UpdateView(listHost_->Display(), Dim());
    if (brushPreview_) list_.previewImage.Display(paintBoxBrush_);
  } else {
    // The pattern list is the pattern library's; until it draws here the
    // brush rows must not stay on show where presses no longer reach them.
    const QSize area = listHost_->Display()->size();
    neet::CImageViewWin32 blank(std::max(area.width(), 1), std::max(area.height(), 1));
    blank.Fill(neet::Bpp32(0xfff0f0f0));
    blank.Display(listHost_->Display());
  }
  UpdateControl();
}

void TFormBrush::UpdateCaption() {
  const QString caption = neet::ToQString(BrushStr(page_ == 0 ? kBrushCaption : kPatternCaption));
  if (windowTitle() != caption) setWindowTitle(caption);
}

void TFormBrush::UpdateControl() {
  if (page_ != 0) {
    UpdateCaption();
    return;
  }
  const int n = int(brushes_.size());
  if (n == 0 || list_.activeIndex < 0 || list_.activeIndex >= n) return;
  if (list_.onIndex == -1 || !cursorInside_) UpdateCaption();
}

void TFormBrush::ChangeMode() {
  const neet::CMangaTool& tool = neet::MangaTool();
  const bool selectPen = tool.IsSelectPen();
  if ((tool.IsSelect() || tool.IsBrushStamp()) && !selectPen)
    ChangeMode(1);
  else if (tool.IsBrush() || selectPen)
    ChangeMode(0);
}

void TFormBrush::ChangeMode(int page) {
  if (page != page_) {
    switching_ = true;
    if (page_ == 0) savedScroll_ = listHost_->VScrollBar()->Position();
    const bool brushPage = page == 0;
    panelPattern_->setVisible(!brushPage);
    panelPattern_->setFixedHeight(patternPreview_ ? kPanelPatternHeight : kPanelPatternHeightSmall);
    panelBrush_->setVisible(brushPage && brushPreview_);
    brushItem_->menuAction()->setVisible(brushPage);
    viewBrushItem_->menuAction()->setVisible(brushPage);
    patternItem_->menuAction()->setVisible(!brushPage);
    viewPatternItem_->menuAction()->setVisible(!brushPage);
    if (brushPage) listHost_->VScrollBar()->SetPosition(savedScroll_);
    switching_ = false;
    page_ = page;
    UpdateCaption();
  }
  FormResize();
}

neet::CBrushInfo* TFormBrush::CurrentBrush() {
  const int i = list_.activeIndex;
  return i >= 0 && size_t(i) < brushes_.size() ? brushes_[size_t(i)].get() : nullptr;
}

bool TFormBrush::LoadBitmapBrush(neet::CBrushInfo& brush) {
  if (!files_ || !neet::IsBareFileName(brush.bitmapFile)) return false;
  const std::wstring path = files_->BitmapBrushFolder() + brush.bitmapFile;
  // The header first: a huge picture would cost gigabytes to decode.
  QImageReader header(neet::ToQString(path));
  const QSize size = header.size();
  if (size.isValid() && (size.width() > kMaxTipSide || size.height() > kMaxTipSide)) {
    neet::ShowDialog(nullptr, BrushStr(kTipTooLarge), neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  neet::CImage32 tip;
  std::wstring ext = neet::GetFileExt(path);
  std::transform(ext.begin(), ext.end(), ext.begin(), ::towlower);
  if (!neet::LoadImageAuto(&tip, path, ext, nullptr)) return false;
  if (tip.Width() > kMaxTipSide || tip.Height() > kMaxTipSide) {
    neet::ShowDialog(nullptr, BrushStr(kTipTooLarge), neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  stamps_->Clear();
  stamps_->Set(&tip, 0);
  return true;
}

void TFormBrush::SetCurrentBrush() {
  if (!MainForm) return;
  neet::CMangaControl& control = MainForm->Control();
  const int i = list_.activeIndex;
  std::shared_ptr<neet::CBrushInfo> entry =
      i >= 0 && size_t(i) < brushes_.size() ? brushes_[size_t(i)] : std::shared_ptr<neet::CBrushInfo>();
  // A stroke in progress may still draw with the entry it started with;
  // that entry stays alive until the next choice made between strokes.
  if (control.stroke.Count() == 0) strokeEntries_.clear();
  if (!entry) {
    control.SetBrushNormal(nullptr);
    control.stroke.SetInfo(&control.normalBrush);
  } else {
    strokeEntries_.push_back(entry);
    control.SetBrushNormal(entry);
    control.stroke.SetInfo(entry.get());
    if (entry->UseBitmapFile()) {
      // A refused tip is kept out of use: the brush then draws nothing
      // rather than with the previous brush's tip.
      entry->material = LoadBitmapBrush(*entry) ? stamps_.get() : nullptr;
      FormResize();
    }
    neet::CBrushScript::SetParam(entry.get(), false);
  }
  // The brush-control and tool-options windows follow the brush through
  // the update broadcast's brush-control refresh.
  MainForm->FormUpdate(update_flags::kBrushControl);
  if (FormAlign) FormAlign->Align()->InitMark();
  if (DocumentWindow* document = ActiveDocument()) {
    if (neet::CMangaView* view = document->View()) view->markFlag = false;
    document->UpdateView();
  }
}

void TFormBrush::TakeActiveBrush() {
  WaitCursor wait;
  SetCurrentBrush();
  UpdateView();
  UpdateControl();
}

void TFormBrush::ListMouseDown(int x, int y, neet::TButtonType button) {
  if (MainForm && !MainForm->EndTransforming()) return;
  pressedKind_ = button == neet::btnRight ? 2 : 1;
  if (page_ == 0) {
    neet::CMangaBrushListView::TResult result{0, 0};
    {
      WaitCursor wait;
      result = list_.OnMouseDown(x, y, neet::TButtonType(pressedKind_));
    }
    if ((result.first & 0xff) == 1) TakeActiveBrush();
  }
  UpdateView();
}

void TFormBrush::ListMouseMove(int x, int y) {
  if (page_ == 0) list_.OnMouseMove(x, y, neet::TButtonType(pressedKind_));
  cursorInside_ = true;
  UpdateView();
  UpdateControl();
}

void TFormBrush::ListMouseUp(int x, int y, neet::TButtonType button) {
  if (page_ == 0) {
    const neet::CMangaBrushListView::TResult result = list_.OnMouseUp(x, y, neet::TButtonType(pressedKind_));
    if ((result.first & 0xff) == 1) TakeActiveBrush();
    UpdateView();
    if (button == neet::btnRight) ShowGroupMenu();
    return;
  }
  UpdateView();
}

void TFormBrush::ShowGroupMenu() {
  // The target is set, and the items enabled, before the menu opens.
  const int n = int(list_.groups.size());
  const int g = list_.onGroup && list_.onItem >= 0 && list_.onItem < n ? list_.onItem : -1;
  groupMenuTarget_ = g;
  renameGroupItem_->setEnabled(g != -1);
  deleteGroupItem_->setEnabled(g != -1 && list_.GetGroup(g).empty());
  upperGroupItem_->setEnabled(g != -1 && n > 1 && g > 0);
  lowerGroupItem_->setEnabled(g != -1 && n > 1 && g < n - 1);
  popupMenuBrush_->popup(QCursor::pos());
}

void TFormBrush::ListDoubleClick() {
  if (page_ != 0) return;
  list_.OnDoubleClick();
  bool isGroup = false;
  const int i = list_.GetIndex(list_.pointerY, &isGroup);
  if (i != -1 && !isGroup && PropPopupBrush) PropPopupBrush();
}

void TFormBrush::UpdateBrushCursor() {
  paintBoxBrush_->setCursor(CurrentBrush() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

bool TFormBrush::eventFilter(QObject* watched, QEvent* event) {
  if (watched == paintBoxBrush_) {
    if (event->type() == QEvent::MouseMove) UpdateBrushCursor();
    if (event->type() == QEvent::MouseButtonPress && CurrentBrush() && PropPopupBrush) PropPopupBrush();
  } else if (watched == panelBrush_ && event->type() == QEvent::Resize) {
    // The preview box keeps its margins as the window is resized.
    paintBoxBrush_->setGeometry(kPreviewX, kPreviewY, std::max(panelBrush_->width() - (kClientWidth - kPreviewW), 1),
                                kPreviewH);
  }
  return platform::ToolWindow::eventFilter(watched, event);
}

void TFormBrush::AutoScroll() {
  platform::ScrollBar* bar = listHost_->VScrollBar();
  if (!isVisible() || !bar->Enabled() || page_ != 0 || !list_.dragging || list_.dragIndex == -1) return;
  const QPoint p = listHost_->Display()->mapFromGlobal(QCursor::pos());
  const int step = neet::CMangaBrushListView::HL();
  if (p.y() < 0) {
    neet::ForceSetScrollBar(bar, bar->Position() - step);
    UpdateView();
  } else if (p.y() > listHost_->Display()->height()) {
    neet::ForceSetScrollBar(bar, bar->Position() + step);
    UpdateView();
  }
}

void TFormBrush::CheckCursorInside() {
  const QPoint p = listHost_->Display()->mapFromGlobal(QCursor::pos());
  const bool inside = listHost_->Display()->rect().contains(p);
  if (cursorInside_ && !inside) {
    list_.SetOnIndex(-1);
    list_.SetOnIndexGroup(-1);
    UpdateCaption();
    UpdateView();
  }
  cursorInside_ = inside;
}

bool TFormBrush::IsBrushScriptFile(const std::wstring& path) {
  std::wstring ext = neet::GetFileExt(path);
  std::transform(ext.begin(), ext.end(), ext.begin(), ::towlower);
  return ext == L".bs";
}

void TFormBrush::DropFiles(const std::vector<std::wstring>& paths) {
  if (paths.empty() || page_ != 0) return;
  const std::wstring& path = paths.front();
  if (IsBrushScriptFile(path)) {
    if (DropBrushScript) DropBrushScript(path);
  } else if (AddBrushBitmap) {
    AddBrushBitmap(path);
  }
}

void TFormBrush::dragEnterEvent(QDragEnterEvent* event) {
  if (!platform::LocalFilePaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void TFormBrush::dropEvent(QDropEvent* event) {
  const std::vector<std::wstring> paths = platform::LocalFilePaths(event->mimeData());
  if (paths.empty()) return;
  event->acceptProposedAction();
  DropFiles(paths);
}

void TFormBrush::ForwardWheel(int delta, QPoint global) {
  if (DocumentWindow* document = ActiveDocument()) document->FormMouseWheel(delta, global.x(), global.y());
}

void TFormBrush::wheelEvent(QWheelEvent* event) {
  ForwardWheel(event->angleDelta().y(), event->globalPosition().toPoint());
  event->accept();
}
