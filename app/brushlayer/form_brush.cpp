/*
 * Runs the brush window: one tool window with a brush page and a pattern page that share a list
 * area and its scroll bar. The panel's callbacks hand the mouse to the list of the page showing,
 * and a brush chosen there goes through SetCurrentBrush to the stroke control and on to the other
 * windows. ChangeMode picks the page from the current tool and swaps panels, menus and scroll
 * places. The constructor only builds widgets; FormCreate has to follow with settings, brushes and
 * patterns, and until it has made the file helpers, resizing and repainting do nothing.
 */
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
#include "app/brushlayer/form_brush_design.h"
#include "app/brushlayer/brush_groups.h"
#include "app/brushlayer/pattern_data.h"
#include "app/windows/form_texture_property.h"
#include "app/windows/form_move_item.h"
#include "app/windows/form_texture_name.h"
#include "app/brushlayer/brush_sizes.h"

#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_align.h"
#include "app/windows/document_wheel.h"
#include "platform/qt/child_event_forwarder.h"
#include "platform/qt/dropped_files.h"
#include "platform/qt/form_input.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/window_placement.h"
#include "app/lang/translators.h"

namespace {

// FormCreate reads and SaveConfig writes under this section, so a changed name would lose the
// stored placement and view switches.
constexpr char kBrushSection[] = "BrushWindow";
// Design client size and the default outer size.
constexpr int kClientWidth = 175;
constexpr int kClientHeight = 440;
constexpr int kDefaultWidth = 212;
constexpr int kDefaultHeight = 220;
constexpr int kPanelBrushHeight = 70;
constexpr int kPanelPatternHeight = 90;
// Room for the combo alone, which ends at y 22; the preview box starts at y 24 and is hidden at
// this height.
constexpr int kPanelPatternHeightSmall = 24;
constexpr int kPreviewX = 2, kPreviewY = 2, kPreviewW = 170, kPreviewH = 64;
// Brush-window messages: the captions of the two pages.
constexpr int kBrushCaption = 17;
constexpr int kPatternCaption = 18;

// Shows the wait cursor for a scope, restored on every path.
class WaitCursor {
 public:
  WaitCursor() : token_(neet::BeginWaitCursor()) {}
  ~WaitCursor() { neet::EndWaitCursor(token_); }
  // A copy would end the same token a second time.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  int token_;
};

}  // namespace

// Builds widgets, menus and callbacks but loads nothing. The stamps are made first, as the brush
// entries and the design window are later given a plain pointer to them, so this window has to
// keep them alive as long as those are in use.
TFormBrush::TFormBrush(QWidget* mainWindow)
    : platform::ToolWindow(mainWindow), stamps_(std::make_unique<neet::CStrokeMaterialMulti>()) {
  setObjectName(QStringLiteral("TFormBrush"));
  // Keys pressed here are meant as shortcuts, so an input method must not begin composing text
  // from them.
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
  // Without tracking, Qt reports moves only while a button is held, and the cursor shape chosen in
  // eventFilter would not follow the pointer.
  paintBoxBrush_->setMouseTracking(true);
  // The box is watched for moves and clicks, the panel around it for its resizing.
  paintBoxBrush_->installEventFilter(this);
  panelBrush_->installEventFilter(this);
  layout->addWidget(panelBrush_);

  panelPattern_ = new QWidget(this);
  panelPattern_->setObjectName(QStringLiteral("PanelPattern"));
  panelPattern_->setFixedHeight(kPanelPatternHeight);
  // Page 0, the brush page, is the one the window starts with; ChangeMode shows this panel later.
  panelPattern_->hide();
  comboBoxPattern_ = new QComboBox(panelPattern_);
  comboBoxPattern_->setObjectName(QStringLiteral("ComboBoxPattern"));
  comboBoxPattern_->setGeometry(2, 1, 164, 21);
  comboBoxPattern_->setMaxVisibleItems(20);
  comboBoxPattern_->setFocusPolicy(Qt::ClickFocus);
  paintBoxPattern_ = new platform::ImageDisplayWidget(panelPattern_);
  paintBoxPattern_->setObjectName(QStringLiteral("PaintBoxPattern"));
  paintBoxPattern_->setGeometry(kPreviewX, 24, kPreviewW, kPanelPatternHeight - 24 - 2);
  paintBoxPattern_->setMouseTracking(true);
  paintBoxPattern_->installEventFilter(this);
  panelPattern_->installEventFilter(this);
  layout->addWidget(panelPattern_);
  // activated comes only from a choice by the user, so the setCurrentIndex in FormCreate does not
  // run the handler.
  connect(comboBoxPattern_, &QComboBox::activated, this, [this] { ComboBoxPatternSelect(); });
  // The wheel and the shortcut keys reach the window while the combo has the
  // focus.
  patternHook_ = new CHookMessage();
  patternHook_->setParent(this);
  patternHook_->Set(this, comboBoxPattern_, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);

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
  // The wheel turns the document and not the list, the same as in wheelEvent, with the same wheel_
  // state.
  c.wheel = [this](int, int, int delta) { WheelToDocument(wheel_, delta); };
  c.scrolled = [this](int) {
    UpdateView();
    if (page_ == 1) UpdatePatternListState();
  };
  listHost_->SetCallbacks(c);
  // A release lost to another window would leave a brush drag armed: the
  // next click on a group would move that brush into it.
  listHost_->SetEndLostReleases(true);

  popupMenuBrush_ = new QMenu(this);
  popupMenuBrush_->setObjectName(QStringLiteral("PopupMenuBrush"));
  // Last, because it fills the menu bar and the popup menu made above.
  BuildMenus();
}

TFormBrush::~TFormBrush() = default;

// Makes the design window on the first call and returns the same one afterwards; the pointer stays
// owned by this window.
TFormBrushDesign* TFormBrush::BrushDesign() {
  if (!design_) {
    design_ = std::make_unique<TFormBrushDesign>(parentWidget());
    design_->SetSharedStamps(stamps_.get());
    // Made after the start-up translation: its captions follow now.
    if (FormBrush == this) TranslateBrushDesign();
  }
  // Outside the creation block, so a design window made before FormCreate still gets its folders
  // on the next call after it.
  if (files_) design_->SetFolders(files_->BrushScriptFolder(), files_->BitmapBrushFolder());
  return design_.get();
}

// Puts the menus of both pages on one bar, of which ChangeMode shows one pair at a time. Actions
// kept in members are those whose state or caption is needed again; the rest are reached by object
// name or through their handler alone.
void TFormBrush::BuildMenus() {
  brushItem_ = mainMenuBrush_->addMenu(neet::ToQString(BrushStr(kBrushCaption)));
  brushItem_->setObjectName(QStringLiteral("BrushItem"));
  patternItem_ = mainMenuBrush_->addMenu(neet::ToQString(BrushStr(kPatternCaption)));
  patternItem_->setObjectName(QStringLiteral("PatternItem"));
  viewBrushItem_ = mainMenuBrush_->addMenu(QStringLiteral("表示"));
  viewBrushItem_->setObjectName(QStringLiteral("ViewBrushItem"));
  viewPatternItem_ = mainMenuBrush_->addMenu(QStringLiteral("表示"));
  viewPatternItem_->setObjectName(QStringLiteral("ViewPatternItem"));
  viewBrushPreviewItem_ = viewBrushItem_->addAction(QStringLiteral("プレビュー表示"));
  viewBrushPreviewItem_->setObjectName(QStringLiteral("ViewBrushPreviewItem"));
  viewBrushPreviewItem_->setCheckable(true);
  // The flag is the truth and the check mark only follows it: each click flips the flag, and the
  // mark is set from it whenever the menu opens. The two pattern view settings are shown the same
  // way.
  connect(viewBrushItem_, &QMenu::aboutToShow, this, [this] { viewBrushPreviewItem_->setChecked(brushPreview_); });
  connect(viewBrushPreviewItem_, &QAction::triggered, this, [this] {
    brushPreview_ = !brushPreview_;
    UpdateBrushPanel();
  });
  // Matches page 0 at the start; ChangeMode changes nothing when it is asked for the page already
  // showing, so the first state has to be right here.
  patternItem_->menuAction()->setVisible(false);
  viewPatternItem_->menuAction()->setVisible(false);

  const auto patternItem = [this](const char* name, const char* caption, void (TFormBrush::*handler)()) {
    QAction* action = patternItem_->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
  };
  patternItem("PatternAddFileItem", "追加（ファイルから）...", &TFormBrush::TextureAddDialog);
  patternAddDocumentItem_ =
      patternItem("PatternAddDocumentItem", "追加（キャンバスから）", &TFormBrush::PatternAddDocumentItemClick);
  patternItem_->addSeparator();
  patternMoveItem_ = patternItem("PatternMoveItem", "移動...", &TFormBrush::PatternMoveItemClick);
  patternNameItem_ = patternItem("PatternNameItem", "名前の変更...", &TFormBrush::PatternNameItemClick);
  patternItem_->addSeparator();
  patternItem("PatternFolderOpenItem", "パターンフォルダを開く...", &TFormBrush::PatternFolderOpenItemClick);
  patternItem("PatternFolderCreateItem", "パターンフォルダの作成...", &TFormBrush::PatternFolderCreateItemClick);
  patternItem_->addSeparator();
  patternDeleteItem_ = patternItem("PatternDeleteItem", "削除", &TFormBrush::PatternDeleteItemClick);
  connect(patternItem_, &QMenu::aboutToShow, this, [this] { PatternItemClick(); });

  // The position in these arrays is the view mode itself, given to the list and stored as
  // PatternViewMode, so another order would change the meaning of saved settings.
  const char* const modeNames[3] = {"ViewPatternNormalItem", "ViewPatternListItem", "ViewPatternCatalogueItem"};
  const char* const modeCaptions[3] = {"通常", "リスト", "カタログ"};
  for (int mode = 0; mode < 3; ++mode) {
    QAction* action = viewPatternItem_->addAction(QString::fromUtf8(modeCaptions[mode]));
    action->setObjectName(QString::fromLatin1(modeNames[mode]));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, mode] {
      patternViewMode_ = mode;
      textureView_.SetMode(mode);
      FormResize();
    });
    viewPatternModeItems_[mode] = action;
  }
  viewPatternItem_->addSeparator();
  viewPatternPreviewItem_ = viewPatternItem_->addAction(QStringLiteral("プレビュー表示"));
  viewPatternPreviewItem_->setObjectName(QStringLiteral("ViewPatternPreviewItem"));
  viewPatternPreviewItem_->setCheckable(true);
  connect(viewPatternPreviewItem_, &QAction::triggered, this, [this] {
    patternPreview_ = !patternPreview_;
    UpdatePatternPanel();
  });
  connect(viewPatternItem_, &QMenu::aboutToShow, this, [this] {
    for (int mode = 0; mode < 3; ++mode) viewPatternModeItems_[mode]->setChecked(textureView_.Mode() == mode);
    viewPatternPreviewItem_->setChecked(patternPreview_);
  });

  const auto item = [this](const char* name, const char* caption, void (TFormBrush::*handler)()) {
    QAction* action = brushItem_->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
  };
  item("BrushAddItem", "追加...", &TFormBrush::BrushAddItemClick);
  item("BrushAddBtiampItem", "追加（ビットマップブラシ）...", static_cast<void (TFormBrush::*)()>(&TFormBrush::AddBrushBitmap));
  item("BrushAddScriptItem", "追加（スクリプト）...", &TFormBrush::AddBrushScript);
  brushItem_->addSeparator();
  item("BrushAddGroupItem", "グループの追加...", &TFormBrush::BrushAddGroupItemClick);
  brushItem_->addSeparator();
  brushCopyItem_ = item("BrushCopyItem", "複製", &TFormBrush::BrushCopyItemClick);
  brushDeleteItem_ = item("BrushDeleteItem", "削除...", &TFormBrush::BrushDeleteItemClick);
  brushItem_->addSeparator();
  brushPrevItem_ = item("BrushPrevItem", "前のブラシ", &TFormBrush::OnPrevBrush);
  brushNextItem_ = item("BrushNextItem", "次のブラシ", &TFormBrush::OnNextBrush);
  brushItem_->addSeparator();
  brushLargeItem_ = item("BrushLargeItem", "サイズを大きく", &TFormBrush::OnLargeSize);
  brushSmallItem_ = item("BrushSmallItem", "サイズを小さく", &TFormBrush::OnSmallSize);
  item("BrushSizeListItem", "直径リスト...", &TFormBrush::BrushSizeListItemClick);
  brushItem_->addSeparator();
  brushPropertyItem_ = item("BrushPropertyItem", "プロパティ...", &TFormBrush::BrushPropertyItemClick);
  connect(brushItem_, &QMenu::aboutToShow, this, [this] { BrushItemClick(); });

  renameGroupItem_ = popupMenuBrush_->addAction(QStringLiteral("グループ名の変更..."));
  renameGroupItem_->setObjectName(QStringLiteral("RenameGroupItem"));
  deleteGroupItem_ = popupMenuBrush_->addAction(QStringLiteral("グループの削除"));
  deleteGroupItem_->setObjectName(QStringLiteral("DeleteGroupItem"));
  popupMenuBrush_->addSeparator();
  upperGroupItem_ = popupMenuBrush_->addAction(QStringLiteral("グループを上へ"));
  upperGroupItem_->setObjectName(QStringLiteral("UpperGroupItem"));
  lowerGroupItem_ = popupMenuBrush_->addAction(QStringLiteral("グループを下へ"));
  lowerGroupItem_->setObjectName(QStringLiteral("LowerGroupItem"));
  connect(renameGroupItem_, &QAction::triggered, this, [this] { RenameGroupItemClick(); });
  connect(deleteGroupItem_, &QAction::triggered, this, [this] { DeleteGroupItemClick(); });
  connect(upperGroupItem_, &QAction::triggered, this, [this] { UpperGroupItemClick(); });
  connect(lowerGroupItem_, &QAction::triggered, this, [this] { LowerGroupItemClick(); });
}

// Sets up the window from the settings: placement and switches, then the size list, the brushes
// and the patterns. Placement comes while files_ is still empty, so the resizes it causes stop at
// the top of FormResize before any list is filled.
void TFormBrush::FormCreate(const neet::CConfigFile& store, const std::wstring& settingsFolder) {
  page_ = 0;
  savedScroll_ = 0;
  brushPreview_ = patternPreview_ = true;
  switching_ = false;
  groupMenuTarget_ = -1;
  // The texture view is later given this same scroll bar, which is why ChangeMode has to save and
  // restore the places.
  list_.Initialize(listHost_->VScrollBar(), 0, &brushes_);

  QRect outer = platform::OuterGeometry(this);
  if (platform::ReadPlacement(store, kBrushSection, QSize(120, 120), platform::AvailableScreenAreas(),
                              outer)) {
    // The window counts as shown unless the section holds a Visible value of false.
    SetShown(true);
    platform::ApplyPlacement(this, outer, true);
    int mode = 0;
    // The mode is also an index into the three menu items, so a stored value outside 0..2 leaves
    // the current mode standing.
    if (neet::ConfigGetNum(store, kBrushSection, "PatternViewMode", mode) && mode >= 0 && mode <= 2) patternViewMode_ = mode;
    neet::ConfigGetBool(store, kBrushSection, "BrushPreview", brushPreview_);
    neet::ConfigGetBool(store, kBrushSection, "PatternPreview", patternPreview_);
    bool visible = true;
    if (neet::ConfigGetBool(store, kBrushSection, "Visible", visible)) SetShown(visible);
  } else {
    InitWindowPos();
  }

  // Japanese stands for every locale other than 1 and 2.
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
  // The stored index is held within the list: 7 with three brushes becomes 2. With no brushes the
  // upper bound is -1, which wins over the 0 and stands for no active brush.
  active = std::min(std::max(active, 0), count - 1);
  for (const auto& entry : brushes_)
    if (entry) entry->material = stamps_.get();
  list_.previewOn = brushPreview_;
  list_.SetActiveIndex(active);
  RevealActive();

  slots_.fill(PatternSlot{});
  textureView_.Initialize(listHost_->VScrollBar(), 0, &textures_);
  textureView_.SetMode(patternViewMode_);
  // The folder has to be there before the library is opened on it and the texture folders are
  // listed.
  neet::NCreateFolder(settingsFolder + L"pattern");
  patterns_ = std::make_unique<PatternLibrary>(settingsFolder + L"pattern/");
  ListUpTextureFolder(true);
  ListUpTexture(0);
  comboBoxPattern_->setCurrentIndex(comboBoxPattern_->count() > 0 ? 0 : -1);
  UpdateBrushPanel();
  // With a stored placement the window first shows here, after both lists are filled;
  // InitWindowPos has already shown it otherwise.
  if (Shown()) ShowTool();
}

// Used when no placement could be read from the settings. Both branches give an outer rectangle of
// the default size, 212 by 220.
void TFormBrush::InitWindowPos() {
  // Directly above the object window. It is looked up by name: the object
  // window's library stands on this one. Without it, the right side of the
  // screen where the object window's default place would be.
  const QWidget* object =
      parentWidget() ? parentWidget()->findChild<QWidget*>(QStringLiteral("TFormObject"), Qt::FindDirectChildrenOnly)
                     : nullptr;
  if (object) {
    const QRect below = platform::OuterGeometry(object);
    // The bottom edge meets the object window's top: with that at 500, this window starts at 280.
    platform::ApplyPlacement(this, QRect(below.left(), below.top() - kDefaultHeight, kDefaultWidth, kDefaultHeight),
                             true);
  } else {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // On the fallback area of 1024 by 768 this gives x = 1023 - 212 - 200 = 611 and y = 260.
    platform::ApplyPlacement(
        this, QRect(area.right() - kDefaultWidth - 200, area.top() + 260, kDefaultWidth, kDefaultHeight), true);
  }
  ShowTool();
}

void TFormBrush::SaveConfig(neet::CConfigFile& store) const {
  platform::WritePlacement(store, kBrushSection, platform::OuterGeometry(this), true);
  neet::ConfigSetBool(store, kBrushSection, "Visible", Shown());
  neet::ConfigSetNum(store, kBrushSection, "PatternViewMode", patternViewMode_);
  neet::ConfigSetBool(store, kBrushSection, "BrushPreview", brushPreview_);
  neet::ConfigSetBool(store, kBrushSection, "PatternPreview", patternPreview_);
}

// False before FormCreate, when the list is still empty: writing it then would replace the user's
// brushes with nothing.
bool TFormBrush::SaveBrushFile() {
  return files_ && files_->SaveBrushFile(brushes_, list_.groups, list_.activeIndex);
}

void TFormBrush::resizeEvent(QResizeEvent* event) {
  platform::ToolWindow::resizeEvent(event);
  FormResize();
}

// Fits the images of the page showing to their widgets and repaints. Code that changes a panel's
// visibility or height calls it as well, since the list gains or loses that space.
void TFormBrush::FormResize() {
  if (!files_) return;  // not created yet
  const QSize area = listHost_->Display()->size();
  if (page_ != 0) {
    // A collapsed widget can report a size of 0, so each side is held to at least one pixel.
    textureView_.OnResize(std::max(area.width(), 1), std::max(area.height(), 1),
                          std::max(paintBoxPattern_->width(), 1), std::max(paintBoxPattern_->height(), 1));
    UpdateView();
    return;
  }
  // The chosen brush in view stays in view as the list gets shorter: the
  // window manager's frame, too, takes its height from a window just shown.
  if (ActiveRowShown()) RevealActive();
  list_.OnResize(std::max(area.width(), 1), std::max(area.height(), 1), std::max(paintBoxBrush_->width(), 1),
                 std::max(paintBoxBrush_->height(), 1));
  if (brushPreview_) list_.UpdateBrushPreview();
  UpdateView();
  list_.UpdateScrollbar();
}

// Hiding the panel gives its 70 pixels to the list, hence the resize at the end. On the pattern
// page the panel stays hidden whatever the switch says, and ChangeMode applies the switch on the
// way back.
void TFormBrush::UpdateBrushPanel() {
  panelBrush_->setVisible(brushPreview_ && page_ == 0);
  list_.previewOn = brushPreview_;
  FormResize();
}

// Asked anew at each repaint, so a change of tool shows in the list only with the next UpdateView.
bool TFormBrush::Dim() const {
  const neet::CMangaTool& tool = neet::MangaTool();
  return tool.IsBrushDot() || tool.IsBrushErase() || tool.IsBrushStamp();
}

int TFormBrush::ActiveRow() {
  // The row of the brush itself, whatever kind of row the pointer is over.
  const bool onGroup = std::exchange(list_.onGroup, false);
  const int row = list_.IndexToOrder(list_.activeIndex);
  // Put back at once, because ShowGroupMenu and the painting still need to know whether the
  // pointer is over a group.
  list_.onGroup = onGroup;
  return row;
}

// True only when the whole row lies in view. With rows 20 high, position 30 and a view of 100, row
// 2 (40 to 60) counts and row 1 (20 to 40) does not. FormResize asks before it resizes the list
// image, so the height is still the old one.
bool TFormBrush::ActiveRowShown() {
  const int row = ActiveRow();
  const int R = neet::CMangaBrushListView::HL();
  const int position = listHost_->VScrollBar()->Position();
  return row >= 0 && row * R >= position && row * R + R <= position + list_.listImage.Height();
}

// Carries out a pending request to bring the active brush into view. The request waits while the
// pattern page shows or the display is hidden, and is cleared once taken up; left standing, it
// would undo the user's own scrolling at every repaint.
void TFormBrush::ShowActiveRow() {
  QWidget* display = listHost_->Display();
  if (!revealActive_ || page_ != 0 || !display->isVisible()) return;
  revealActive_ = false;
  // The bar is fitted to the rows first: a brush just added lies past the
  // range the list had.
  list_.UpdateScrollbar();
  const int row = ActiveRow();
  if (row < 0) return;
  const int R = neet::CMangaBrushListView::HL();
  neet::ScrollIntoView(listHost_->VScrollBar(), row * R, R, list_.listImage.Height());
}

// Repaints the page showing and then the title. It stays idle while ChangeMode swaps the panels,
// because the resizes in between arrive with page_ still naming the old page.
void TFormBrush::UpdateView() {
  if (!files_ || switching_) return;
  if (page_ == 0) {
    ShowActiveRow();
    list_.UpdateView(listHost_->Display(), Dim());
    if (brushPreview_) list_.previewImage.Display(paintBoxBrush_);
  } else {
    textureView_.UpdateView(listHost_->Display());
    if (patternPreview_) textureView_.PreviewImage().Display(paintBoxPattern_);
  }
  UpdateControl();
}

void TFormBrush::UpdateCaption() {
  const QString caption = neet::ToQString(BrushStr(page_ == 0 ? kBrushCaption : kPatternCaption));
  // UpdateControl comes here on mouse moves too, so the title is set only when it differs.
  if (windowTitle() != caption) setWindowTitle(caption);
}

// Keeps the window title in step with the pointer. On the pattern page it shows the name of the
// pattern pointed at, except in mode 1, where the title is left alone; with nothing pointed at, or
// the pointer outside, the page's caption returns.
void TFormBrush::UpdateControl() {
  if (page_ != 0) {
    const int hovered = textureView_.PointedIndex();
    // The pointed index may be left from a longer list, so it is checked against the textures
    // before use.
    if (hovered < 0 || size_t(hovered) >= textures_.size() || !cursorInside_) {
      UpdateCaption();
    } else if (textureView_.Mode() != 1) {
      const QString name = neet::ToQString(textures_[size_t(hovered)].name);
      if (windowTitle() != name) setWindowTitle(name);
    }
    return;
  }
  const int n = int(brushes_.size());
  if (n == 0 || list_.activeIndex < 0 || list_.activeIndex >= n) return;
  if (list_.onIndex == -1 || !cursorInside_) UpdateCaption();
}

// Chooses the page for the current tool: patterns for the selection tools and the stamp brush,
// brushes for other brushes and the selection pen. The pen is sorted out first because it would
// otherwise go with the selection tools. Any other tool leaves the page as it is.
void TFormBrush::ChangeMode() {
  const neet::CMangaTool& tool = neet::MangaTool();
  const bool selectPen = tool.IsSelectPen();
  if ((tool.IsSelect() || tool.IsBrushStamp()) && !selectPen)
    ChangeMode(1);
  else if (tool.IsBrush() || selectPen)
    ChangeMode(0);
}

void TFormBrush::ChangeMode(int page) {
  const bool turned = page != page_;
  // A brush chosen while the pattern page showed is brought into view over
  // the place the brush list was left at.
  const bool reveal = std::exchange(revealActive_, false);
  if (turned) {
    switching_ = true;
    // Only the brush list's place is saved here; the pattern list's place is read from its slot
    // further down.
    if (page_ == 0) savedScroll_ = listHost_->VScrollBar()->Position();
    const bool brushPage = page == 0;
    // The page going away is hidden first: both panels shown at once would
    // make the window grow to hold them, over the window below it.
    panelBrush_->setVisible(false);
    panelPattern_->setVisible(!brushPage);
    panelPattern_->setFixedHeight(patternPreview_ ? kPanelPatternHeight : kPanelPatternHeightSmall);
    paintBoxPattern_->setVisible(patternPreview_);
    panelBrush_->setVisible(brushPage && brushPreview_);
    brushItem_->menuAction()->setVisible(brushPage);
    viewBrushItem_->menuAction()->setVisible(brushPage);
    patternItem_->menuAction()->setVisible(!brushPage);
    viewPatternItem_->menuAction()->setVisible(!brushPage);
    switching_ = false;
    // Set before FormResize below, which sizes and repaints the list that page_ names.
    page_ = page;
    UpdateCaption();
  }
  FormResize();
  // Both pages share the scroll bar: each list comes back where it was left
  // (the pattern list where its group was), once the bar has that list's
  // range again; the other list's range would cut a place beyond its end.
  if (turned) {
    const int g = comboBoxPattern_->currentIndex();
    // With no group chosen in the combo, or an index beyond the slots, the pattern list starts at
    // the top.
    const int patternPlace = g >= 0 && g < kPatternSlots ? slots_[size_t(g)].scroll : 0;
    neet::ForceSetScrollBar(listHost_->VScrollBar(), page_ == 0 ? savedScroll_ : patternPlace);
  }
  // Held back until now: the repaint inside FormResize would have spent the request, and the saved
  // place set after it would have scrolled the brush out of view again.
  revealActive_ = reveal;
  if (turned || reveal) UpdateView();
}

// Null for an empty list, an index of -1 or an empty entry. The pointer is borrowed from brushes_,
// so it must not be kept across changes to the list.
neet::CBrushInfo* TFormBrush::CurrentBrush() {
  const int i = list_.activeIndex;
  return i >= 0 && size_t(i) < brushes_.size() ? brushes_[size_t(i)].get() : nullptr;
}

// Makes the active list entry the brush of the stroke control, then tells the other windows. The
// entry is shared and not copied, so the list, the control and a running stroke all work on the
// same object. With no valid entry the control is given null.
void TFormBrush::SetCurrentBrush() {
  if (!MainForm) return;
  neet::CMangaControl& control = MainForm->Control();
  const int i = list_.activeIndex;
  std::shared_ptr<neet::CBrushInfo> entry =
      i >= 0 && size_t(i) < brushes_.size() ? brushes_[size_t(i)] : std::shared_ptr<neet::CBrushInfo>();
  // A stroke in progress may still draw with the entry it started with;
  // that entry stays alive until the next choice made between strokes.
  if (control.stroke.Count() == 0) strokeEntries_.clear();
  if (tipToldEntry_.lock() != entry) tipToldEntry_.reset();
  if (!entry) {
    control.SetBrushNormal(nullptr);
  } else {
    // Every entry chosen during one stroke gathers here: three choices before the pen lifts keep
    // all three alive, and the next choice between strokes lets them go.
    strokeEntries_.push_back(entry);
    control.SetBrushNormal(entry);
  }
  // The stroke draws with the tool's brush (the entry, for the brush tools);
  // a running stroke keeps its own and takes the tool's when it ends.
  if (control.stroke.Count() == 0) control.stroke.SetInfo(control.ToolBrush(neet::MangaTool()));
  if (entry) {
    if (entry->UseBitmapFile()) {
      LoadCurrentTips(entry);
      // The tips are loaded by now, so the preview is drawn again with them; FormResize renews the
      // preview image as well as the list.
      FormResize();
    }
    neet::CBrushScript::SetParam(entry.get(), false);
  }
  // The brush-control and tool-options windows follow the brush through
  // the update broadcast's brush-control refresh.
  MainForm->FormUpdate(update_flags::kBrushControl);
  if (FormAlign) FormAlign->Align()->InitMark();
  // With no document open the brush has still been chosen; only the repaint of the canvas falls
  // away.
  if (DocumentWindow* document = ActDocument()) {
    if (neet::CMangaView* view = document->View()) view->markFlag = false;
    document->UpdateView();
  }
}

void TFormBrush::TakeActiveBrush() {
  // Choosing a bitmap brush can load its tips from files, which may take a moment.
  WaitCursor wait;
  SetCurrentBrush();
  UpdateView();
  UpdateControl();
}

// A press first has to end a transformation in progress; if that is refused, the press is dropped
// and the list stays as it was.
void TFormBrush::ListMouseDown(int x, int y, neet::TButtonType button) {
  if (MainForm && !MainForm->EndTransforming()) return;
  // Moves arrive without a button, so the kind is kept from the press and used for the moves and
  // the release too. Every button but the right one counts as 1.
  pressedKind_ = button == neet::btnRight ? 2 : 1;
  if (page_ == 0) {
    neet::CMangaBrushListView::TResult result{0, 0};
    {
      WaitCursor wait;
      result = list_.OnMouseDown(x, y, neet::TButtonType(pressedKind_));
    }
    // Only the low byte tells whether the active brush changed; the list may use the higher bits
    // for something else, so they are masked off.
    if ((result.first & 0xff) == 1) TakeActiveBrush();
  } else {
    const int64_t result = textureView_.OnMouseDown(x, y, neet::TButtonType(pressedKind_));
    // The texture view answers in 64 bits, of which the lower 32 are the update code.
    FormUpdate2(int(result & 0xffffffff));
    UpdatePatternListState();
  }
  UpdateView();
}

void TFormBrush::ListMouseMove(int x, int y) {
  if (page_ == 0)
    list_.OnMouseMove(x, y, neet::TButtonType(pressedKind_));
  else
    textureView_.OnMouseMove(x, y, neet::TButtonType(pressedKind_));
  // Set before the two calls below, since UpdateControl would otherwise treat the pointer as
  // outside and put the page's caption back.
  cursorInside_ = true;
  UpdateView();
  UpdateControl();
}

void TFormBrush::ListMouseUp(int x, int y, neet::TButtonType button) {
  if (page_ == 0) {
    const neet::CMangaBrushListView::TResult result = list_.OnMouseUp(x, y, neet::TButtonType(pressedKind_));
    // A release can change the active brush as well as a press, so its result is read the same
    // way.
    if ((result.first & 0xff) == 1) TakeActiveBrush();
    UpdateView();
    // A release that the panel supplies for a lost one must not open a menu, as the user has not
    // clicked here.
    if (button == neet::btnRight && !listHost_->EndingLostRelease()) ShowGroupMenu();
    return;
  }
  textureView_.OnMouseUp(x, y, neet::TButtonType(pressedKind_));
  UpdateView();
}

void TFormBrush::ShowGroupMenu() {
  // The target is set, and the items enabled, before the menu opens.
  const int n = int(list_.groups.size());
  // -1 when the pointer is over a brush or empty space, or when the index no longer fits the
  // groups; the emptiness of a group is asked only for a valid one.
  const int pointed = list_.onGroup && list_.onItem >= 0 && list_.onItem < n ? list_.onItem : -1;
  const brush_groups::GroupMenuState state =
      brush_groups::GroupMenu(pointed, n, pointed != -1 && list_.GetGroup(pointed).empty());
  groupMenuTarget_ = state.target;
  renameGroupItem_->setEnabled(state.rename);
  deleteGroupItem_->setEnabled(state.remove);
  upperGroupItem_->setEnabled(state.up);
  lowerGroupItem_->setEnabled(state.down);
  // popup returns at once and the choice comes later, which is why the target is kept in a member
  // and not in a local.
  popupMenuBrush_->popup(QCursor::pos());
}

void TFormBrush::ListDoubleClick() {
  if (page_ != 0) return;
  list_.OnDoubleClick();
  bool isGroup = false;
  const int i = list_.GetIndex(list_.pointerY, &isGroup);
  // Only a brush row opens the properties; on a group or below the last row the double click ends
  // with the list's own handling.
  if (i != -1 && !isGroup) PropPopupBrush();
}

void TFormBrush::UpdateBrushCursor() {
  // The forbidden cursor matches eventFilter, where a click on the preview does nothing without a
  // current brush.
  paintBoxBrush_->setCursor(CurrentBrush() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

// Watches the preview boxes and their panels without consuming anything: each event goes on to the
// base class, whatever was done with it here.
bool TFormBrush::eventFilter(QObject* watched, QEvent* event) {
  if (watched == paintBoxBrush_) {
    if (event->type() == QEvent::MouseMove) UpdateBrushCursor();
    if (event->type() == QEvent::MouseButtonPress && CurrentBrush()) PropPopupBrush();
  } else if (watched == paintBoxPattern_) {
    if (event->type() == QEvent::MouseMove) UpdateTextureCursor();
    const int active = textureView_.ActiveIndex();
    if (event->type() == QEvent::MouseButtonPress && active >= 0 && size_t(active) < textures_.size())
      FormUpdate2(2);
  } else if (watched == panelPattern_ && event->type() == QEvent::Resize) {
    // The box fills the panel below the combo with a margin of 2: a panel of 200 by 90 gives a box
    // of 196 by 64.
    paintBoxPattern_->setGeometry(kPreviewX, 24, std::max(panelPattern_->width() - 2 * kPreviewX, 1),
                                  std::max(panelPattern_->height() - 24 - 2, 1));
  } else if (watched == panelBrush_ && event->type() == QEvent::Resize) {
    // The preview box keeps its margins as the window is resized.
    paintBoxBrush_->setGeometry(kPreviewX, kPreviewY, std::max(panelBrush_->width() - (kClientWidth - kPreviewW), 1),
                                kPreviewH);
  }
  return platform::ToolWindow::eventFilter(watched, event);
}

// Scrolls by one row per call while a dragged brush is held above or below the list, so the speed
// depends on how often it is called. The pointer is read directly, because a pointer at rest
// outside the list sends no moves.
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

// Notices that the pointer has left the list by asking for its position, so it has to be called
// repeatedly. Only the change from inside to outside clears the highlights and repaints; further
// calls outside cost nothing more.
void TFormBrush::CheckCursorInside() {
  const QPoint p = listHost_->Display()->mapFromGlobal(QCursor::pos());
  const bool inside = listHost_->Display()->rect().contains(p);
  if (cursorInside_ && !inside) {
    // Both lists are cleared whatever page shows, so no old highlight returns with a page turn.
    // This comes before the repaint because cursorInside_ is still true at that point.
    list_.SetOnIndex(-1);
    list_.SetOnIndexGroup(-1);
    textureView_.SetOnIndex(-1);
    UpdateCaption();
    UpdateView();
  }
  cursorInside_ = inside;
}

bool TFormBrush::IsBrushScriptFile(const std::wstring& path) {
  return neet::LowerFileExt(path) == L".bs";
}

// The pattern page takes all the dropped files, the brush page only the first. There a file that
// is not a script is treated as a bitmap, with no check of its kind here.
void TFormBrush::DropFiles(const std::vector<std::wstring>& paths) {
  if (paths.empty()) return;
  if (page_ != 0) {
    DropPatterns(paths);
    return;
  }
  const std::wstring& path = paths.front();
  if (IsBrushScriptFile(path))
    DropBrushScript(path);
  else
    DropBitmapBrush(path);
}

void TFormBrush::dragEnterEvent(QDragEnterEvent* event) {
  // Without this acceptance Qt sends no drop, so anything but local files is turned away as it
  // enters.
  if (!platform::LocalFilePaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void TFormBrush::dropEvent(QDropEvent* event) {
  const std::vector<std::wstring> paths = platform::LocalFilePaths(event->mimeData());
  if (paths.empty()) return;
  event->acceptProposedAction();
  DropFiles(paths);
}



void TFormBrush::wheelEvent(QWheelEvent* event) {
  WheelToDocument(wheel_, platform::WheelTurn(*event));
  // Accepted, so that the parent window does not receive the same turn and act on it again.
  event->accept();
}

// The captions in the interface language, once, before the window first shows.
void TFormBrush::OnFirstShow() { TranslateBrush(); }
