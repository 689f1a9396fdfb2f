/*
 * Runs the tool window that lists the active layer's objects and carries the object and selection
 * menus. Mouse events go from the list panel's callbacks to list_, whose returned flags are
 * broadcast through MainForm->FormUpdate. The active document and layer are looked up afresh for
 * each action, and WatchTick compares them with the last ones seen to notice changes made
 * elsewhere. FormCreate must run after the constructor, because drawing and resizing do nothing
 * until it sets created_. Actions that would change objects or begin a gesture are refused while
 * Waiting reports locked events or a long operation.
 */
#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/system_services.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/draw/dither.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/edit_scopes.h"
#include "engine/image/image_view.h"
#include "engine/panels/scroll_bar_fit.h"
#include "engine/view/manga_view.h"
#include "platform/os/virtual_keys.h"

#include "app/objects/form_object.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "app/brushlayer/form_layer.h"
#include "app/objects/object_menu_state.h"
#include "app/objects/recent_fonts.h"
#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/settings/main_config.h"
#include "app/windows/default_place.h"
#include "app/windows/document_wheel.h"
#include "app/windows/form_undo.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/menu_panel_frame.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/window_placement.h"

namespace {

// Placement and the Visible flag share this section. FormCreate reads what SaveConfig wrote under
// it, so changing the text loses the saved position.
constexpr char kObjectSection[] = "ObjectWindow";

// The kind icons in the panel's slot order.
constexpr const char* kIconNames[neet::CMangaViewObject::kIconSlots] = {
    "object_kind_text",  "object_kind_rect",  "object_kind_polygon", "object_kind_circle",
    "object_kind_img",   "object_kind_stroke", "object_kind_frame",  "object_kind_line",
    "object_kind_comic", "object_kind_3d",    "object_kind_frame_rect"};

// An eye switched in the list is saved with the document but keeps no undo
// step: the history must still tell the close question about it.
void NoteEyeSwitched(int32_t flags) {
  // The flags are compared as whole values, not tested as bits: a result that combines one of
  // these with something else does not count as an eye switch.
  if (flags != neet::kObjectListVisibilityPress && flags != neet::kObjectListSweepStep) return;
  if (neet::CMangaUndo* undo = ActUndo()) undo->MarkChangedOutside();
}

}  // namespace

// Builds the widgets, callbacks and menus but draws no list yet. Resize events that arrive before
// FormCreate end at the created_ test in FormResize.
TFormObject::TFormObject(QWidget* mainWindow) : platform::ToolWindow(mainWindow) {
  setObjectName(QStringLiteral("TFormObject"));
  setWindowTitle(QStringLiteral("情報"));
  // Tool keys pass with an input method on.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFont(platform::PanelFont(12));
  resize(kClientWidth, kClientHeight);

  const platform::MenuPanelFrame frame = platform::AddMenuPanelFrame(this);
  mainMenu_ = frame.menu;
  listHost_ = platform::MakeListPanel(this, QStringLiteral("ListObject"), kScrollWidth);
  listHost_->VScrollBarWidget()->setEnabled(false);
  // The list takes the keyboard focus on a click but is not a stop for the Tab key.
  listHost_->Display()->setFocusPolicy(Qt::ClickFocus);
  frame.layout->addWidget(listHost_, 1);
  platform::PanelCallbacks c;
  c.resize = [this](int, int) { FormResize(); };
  c.down = [this](int x, int y, neet::TButtonType b) { FormMouseDown(x, y, b); };
  c.move = [this](int x, int y) { FormMouseMove(x, y); };
  c.up = [this](int x, int y, neet::TButtonType b) { FormMouseUp(x, y, b); };
  c.doubleClick = [this](int, int, neet::TButtonType) { FormDblClick(); };
  // The wheel over the list acts on the document and does not scroll the rows; they move by the
  // scroll bar or by AutoScroll.
  c.wheel = [this](int, int, int delta) { WheelToDocument(wheel_, delta); };
  c.scrolled = [this](int position) {
    // The layer keeps its own list position.
    if (neet::CMangaLayer* layer = ActLayer()) layer->SetListScroll(position);
    UpdateView();
  };
  listHost_->SetCallbacks(c);
  // A release lost to another window would leave a row drag or an eye
  // sweep running on button-less moves.
  listHost_->SetEndLostReleases(true);

  BuildMenus();
}

TFormObject::~TFormObject() = default;

// Looks an action up by object name through all descendants and gives null when there is none. The
// names set in BuildMenus are therefore keys: changing one there also means changing it in the
// click handlers that look it up.
QAction* TFormObject::Item(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

void TFormObject::BuildMenus() {
  const auto add = &platform::AddNamedItem;
  const auto sub = &platform::AddNamedMenu;
  objectItem_ = mainMenu_->addMenu(QStringLiteral("オブジェクト(&O)"));
  objectItem_->setObjectName(QStringLiteral("ObjectItem"));
  // The menu and its action carry the same name. Lookups do not mix them up, because findChild
  // also filters by class and Item asks for QAction only.
  objectItem_->menuAction()->setObjectName(QStringLiteral("ObjectItem"));
  QMenu* addMenu = sub(objectItem_, "ObjectAddItem", "追加(&A)");
  add(addMenu, "ObjectAddRectItem", "矩形(&R)...");
  add(addMenu, "ObjectAddEllipseItem", "楕円(&E)...");
  add(addMenu, "ObjectAddPolygonItem", "多角形(&P)...");
  add(addMenu, "ObjectAddFrameItem", "フレーム(&F)...");
  add(addMenu, "ObjectAddFrameRectItem", "矩形フレーム(&K)...");
  addMenu->addSeparator();
  add(addMenu, "ObjectAddTextItem", "テキスト(&T)...");
  add(addMenu, "ObjectAddImageItem", "画像(&I)...");
  addMenu->addSeparator();
  add(addMenu, "ObjectAddComicItem", "漫画補助線(&C)...");
  add(addMenu, "ObjectAdd3DItem", "3Dパース(&D)...");
  add(objectItem_, "ObjectCopyItem", "複製(&C)");
  objectItem_->addSeparator();
  QMenu* transform = sub(objectItem_, "ObjectTransformItem", "移動・変形(&M)");
  add(transform, "ObjectMoveItem", "移動(&M)...");
  add(transform, "ObjectCenterItem", "中央に移動(&C)");
  add(transform, "ObjectMirrorItem", "左右反転(&X)");
  add(transform, "ObjectUpsideItem", "上下反転(&Y)");
  transform->addSeparator();
  add(transform, "ObjectStretchItem", "拡大縮小(&S)...");
  add(transform, "ObjectStretchFixedItem", "拡大縮小 / 位置固定 (&F)...");
  QMenu* convert = sub(objectItem_, "ObjectConvertItem", "変換(&T)");
  add(convert, "ObjectConvertPolygonItem", "多角形に変換(&P)");
  add(convert, "ObjectConvertFrameItem", "フレームに変換(&F)");
  add(convert, "ObjectConvertFrameRectItem", "矩形フレームに変換(&K)");
  convert->addSeparator();
  add(convert, "ObjectConvertImageItem", "画像をクリップボードにコピー(&I)");
  objectItem_->addSeparator();
  QMenu* importMenu = sub(objectItem_, "ObjectImportItem", "インポート(&I)");
  QAction* importFile = add(importMenu, "ObjectImportFileItem", "ファイルから(&F)...");
  connect(importFile, &QAction::triggered, this, [this] { ObjectImportFileItemClick(); });
  QAction* exportItem = add(objectItem_, "ObjectExportItem", "エクスポート(&E)...");
  connect(exportItem, &QAction::triggered, this, [this] { ObjectExportItemClick(); });
  objectItem_->addSeparator();
  QAction* property = add(objectItem_, "ObjectPropertyItem", "プロパティ(&P)...");
  connect(property, &QAction::triggered, this, [this] { ObjectPropertyItemClick(); });
  objectItem_->addSeparator();
  add(objectItem_, "ObjectDeleteItem", "削除(&D)");
  // Enabled states are worked out each time the menu is about to open, so edits need not keep the
  // entries current.
  connect(objectItem_, &QMenu::aboutToShow, this, [this] { ObjectItemClick(); });
  ConnectCommands();

  selectItem_ = mainMenu_->addMenu(QStringLiteral("選択(&S)"));
  selectItem_->setObjectName(QStringLiteral("SelectItem"));
  selectItem_->menuAction()->setObjectName(QStringLiteral("SelectItem"));
  QAction* all = add(selectItem_, "SelectAllItem", "全てのオブジェクトを選択(&A)");
  QAction* inverse = add(selectItem_, "SelectInverseItem", "選択状態の反転(&I)");
  connect(all, &QAction::triggered, this, [this] { SelectAllItemClick(); });
  connect(inverse, &QAction::triggered, this, [this] { SelectInverseItemClick(); });
  connect(selectItem_, &QMenu::aboutToShow, this, [this] { SelectItemClick(); });

  // Captions without mnemonics: the numbers are typed as they stand.
  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(QStringLiteral("PopupMenu"));
  for (size_t i = 0; i < kHalftoneLines.size(); ++i) {
    const int lines = kHalftoneLines[i];
    // A line count of 60, for instance, would give the caption 60L and the object name L60Item.
    // The slot captures the number by value, since the loop variable is gone by the time the entry
    // is clicked.
    QAction* a = popupMenu_->addAction(QString::number(lines) + QLatin1Char('L'));
    a->setObjectName(QStringLiteral("L%1Item").arg(lines));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, lines] { SetHalftoneLine(lines); });
    lineItems_[i] = a;
  }
}

void TFormObject::LoadIcons() {
  for (int i = 0; i < neet::CMangaViewObject::kIconSlots; ++i) {
    neet::CImage32& icon = icons_[size_t(i)];
    // A missing icon and one of the wrong size are treated alike: the image is resized to 12 by
    // 12, so each slot hands the list an image of the same size.
    if (!neet::LoadResource(kIconNames[i], &icon) || icon.Width() != 12 || icon.Height() != 12) icon.Resize(12, 12);
    list_.SetLayerIcon(&icon, i);
  }
}

// Second half of the set-up, run once the settings can be read. The list gets its scroll bar
// first, then the window is placed and the icons are loaded; only after that is drawing let
// through.
void TFormObject::FormCreate(const neet::CConfigFile& store) {
  list_.Initialize(listHost_->VScrollBar());
  // A damaged file must not size the panel's image to gigabytes: the
  // placement is clamped to the screens and held to the menu and a row.
  QRect outer = platform::OuterGeometry(this);
  const QSize layout(kDefaultWidth / 2, neet::CMangaViewObject::kRowHeight + 40);
  if (platform::ReadPlacement(store, kObjectSection, layout, platform::AvailableScreenAreas(), outer)) {
    // Shown is the default here. Only a Visible value that can be read overrides it, so a stored
    // false leaves the window placed but not opened, and a missing value leaves it shown.
    SetShown(true);
    platform::ApplyPlacement(this, outer, true);
    bool visible = true;
    if (neet::ConfigGetBool(store, kObjectSection, "Visible", visible)) SetShown(visible);
    if (Shown()) ShowTool();
  } else {
    InitWindowPos();
  }
  LoadIcons();
  // A vector record left by an earlier run names windows of that run: an
  // empty record takes its place when this program owns the clipboard.
  ClearVectorClipboard();
  // Must be set before the call below, which would otherwise return at once and leave the list
  // without its first layout.
  created_ = true;
  FormResize();
}

void TFormObject::InitWindowPos() {
  // Left of the layer window (or of the layer window's default place),
  // bottom-aligned above the main window's status bar.
  const TMainWindowFrame m = MainWindowFrame(parentWidget());
  // With no layer window and a main frame at left 0 and 1600 wide, this gives 1598 less the layer
  // window's default width. This window then starts its own default width further left, so the two
  // stand side by side.
  const int layerLeft = FormLayer ? platform::OuterGeometry(FormLayer).left()
                                  : m.frame.left() + m.frame.width() - 2 - TFormLayer::kDefaultWidth;
  // In a low main window the bottom-aligned position could rise too far; minTop then wins, and the
  // window reaches lower instead.
  const int top = std::max(m.frame.top() + m.frame.height() - 4 - kDefaultHeight - m.statusHeight, m.minTop);
  platform::ApplyPlacement(this, QRect(layerLeft - kDefaultWidth, top, kDefaultWidth, kDefaultHeight), true);
  ShowTool();
}

// Stores Shown() and not isVisible(), because Shown() is the state that FormCreate sets again from
// the same key.
void TFormObject::SaveConfig(neet::CConfigFile& store) const {
  platform::WritePlacement(store, kObjectSection, platform::OuterGeometry(this), true);
  neet::ConfigSetBool(store, kObjectSection, "Visible", Shown());
}

DocumentWindow* TFormObject::Document() { return MainForm ? MainForm->AC() : nullptr; }

bool TFormObject::Waiting() { return neet::EventLocked() || neet::InLongOperation(); }

// Gives the layer and its index together, or null and -1 on any failure: no document, no engine,
// or an active index out of range. With three layers, 0 to 2 pass. The index is written before any
// test, so the pointer must not be null.
neet::CMangaLayer* TFormObject::ActiveLayerOf(DocumentWindow* document, int* index) {
  *index = -1;
  neet::CMangaEngine* engine = document ? document->Engine() : nullptr;
  if (!engine) return nullptr;
  const int i = engine->ActiveIndex();
  if (i < 0 || i >= engine->LayerNum()) return nullptr;
  *index = i;
  return engine->LayerAt(i);
}

// Null means there is no active layer or it is not a vector layer. The result points into the
// layer itself, so fetch it for each action and do not keep it past a change of layers.
TFormObject::Objects* TFormObject::ActiveVector() {
  int index = -1;
  neet::CMangaLayer* layer = ActiveLayerOf(Document(), &index);
  return layer && layer->TypeVector() ? &layer->Vectors() : nullptr;
}

void TFormObject::resizeEvent(QResizeEvent* event) {
  platform::ToolWindow::resizeEvent(event);
  FormResize();
}

// UpdateView skips a hidden window, so what changed in the meantime is brought into the list here.
void TFormObject::showEvent(QShowEvent* event) {
  platform::ToolWindow::showEvent(event);
  FormResize();
}

void TFormObject::FormResize() {
  if (!created_) return;
  DocumentWindow* document = Document();
  neet::CMangaView* view = document ? document->View() : nullptr;
  const QSize area = listHost_->Display()->size();
  // An empty display area is passed on as at least 1 by 1. The view may be null, which is how the
  // list learns that no document is open.
  list_.OnResize(listHost_->Display(), view, std::max(area.width(), 1), std::max(area.height(), 1));
  UpdateControl();
}

void TFormObject::UpdateView() {
  if (!created_ || !isVisible()) return;
  DocumentWindow* document = Document();
  list_.UpdateView(listHost_->Display(), document ? document->View() : nullptr);
  UpdateControl();
}

// Title and menus follow what the list last showed, not the document directly, so this belongs
// after a list update. Only a list of objects enables the two menus. A kind not named here leaves
// both title and menus untouched.
void TFormObject::UpdateControl() {
  int caption = -1;
  bool menus = false;
  switch (list_.ShownKind()) {
    case neet::CMangaViewObject::shownNothing:
      caption = 0;
      break;
    case neet::CMangaViewObject::shownRaster:
      caption = 1;
      break;
    case neet::CMangaViewObject::shownObjects:
      caption = 2;
      menus = true;
      break;
    default:
      return;
  }
  const QString title = neet::ToQString(::ObjectStr(caption));
  // Comparing first avoids a title change on each redraw, as this runs at the end of every list
  // update.
  if (windowTitle() != title) setWindowTitle(title);
  objectItem_->menuAction()->setEnabled(menus);
  selectItem_->menuAction()->setEnabled(menus);
}

// Brings the views in line after a change to the objects. Either argument may be null, and its
// step is then skipped. It ends in FormResize instead of UpdateView, so the list is laid out again
// even when the panel's size is the same.
void TFormObject::Refresh(DocumentWindow* child, neet::CMangaLayer* layer) {
  if (layer) layer->UpdateNavi();
  if (child) child->UpdateViewDirty();
  if (MainForm) MainForm->FormUpdate(update_flags::kNaviResize);
  if (FormLayer) FormLayer->UpdateView();
  if (FormUndo) FormUndo->UpdateControl();
  FormResize();
}

void TFormObject::UpdateRecentFont(const std::wstring& name) {
  // The leading :: is needed: inside the class, the plain name would find this member function and
  // not the free one.
  if (MainForm) ::UpdateRecentFont(MainForm->Config().recentFonts, name);
}

// ---- Menus ----

void TFormObject::ObjectItemClick() {
  DocumentWindow* document = Document();
  const TObjectMenuState m = ObjectMenuState(ObjectMenuInputOf(document ? document->Engine() : nullptr));
  const struct {
    const char* name;
    bool on;
  } items[] = {
      {"ObjectAddItem", m.add},
      {"ObjectAddComicItem", m.addComic},
      {"ObjectCopyItem", m.duplicate},
      {"ObjectDeleteItem", m.remove},
      {"ObjectTransformItem", m.transform},
      {"ObjectMoveItem", m.moveItems},
      {"ObjectCenterItem", m.moveItems},
      {"ObjectMirrorItem", m.moveItems},
      {"ObjectUpsideItem", m.moveItems},
      {"ObjectStretchItem", m.moveItems},
      {"ObjectStretchFixedItem", m.moveItems},
      {"ObjectImportItem", m.importItem},
      {"ObjectExportItem", m.exportItem},
      {"ObjectConvertItem", m.convert},
      {"ObjectConvertPolygonItem", m.convertPolygon},
      {"ObjectConvertFrameItem", m.convertFrame},
      {"ObjectConvertFrameRectItem", m.convertFrameRect},
      {"ObjectConvertImageItem", m.convertImage},
      {"ObjectPropertyItem", m.property},
  };
  for (const auto& item : items)
    if (QAction* a = Item(item.name)) a->setEnabled(item.on);
  // The import submenu's one entry follows it, so a shortcut cannot reach
  // a disabled import.
  if (QAction* a = Item("ObjectImportFileItem")) a->setEnabled(m.importItem);
}

void TFormObject::SelectItemClick() {
  DocumentWindow* document = Document();
  const TObjectMenuState m = ObjectMenuState(ObjectMenuInputOf(document ? document->Engine() : nullptr));
  // Both names are given in BuildMenus before this handler is connected, so the lookups find their
  // actions. Renaming one there needs the same change here.
  Item("SelectAllItem")->setEnabled(m.selectAll);
  Item("SelectInverseItem")->setEnabled(m.selectInverse);
}

// The document must not be null. The callers make sure of it by leaving when ActiveVector gives
// null, which it does whenever there is no document.
void TFormObject::AfterSelect(DocumentWindow* document) {
  document->FormResize();
  FormResize();
}

void TFormObject::SelectAllItemClick() {
  DocumentWindow* document = Document();
  Objects* objects = ActiveVector();
  if (!objects || Waiting()) return;
  for (int i = 0; i < objects->count(); ++i) objects->set_selected(i, true);
  AfterSelect(document);
}

void TFormObject::SelectInverseItemClick() {
  DocumentWindow* document = Document();
  Objects* objects = ActiveVector();
  if (!objects || Waiting()) return;
  // With three objects and only the second selected, the first and third end up selected. The
  // adjustment below comes after the loop so that it sees the finished selection, not a
  // half-inverted one.
  for (int i = 0; i < objects->count(); ++i) objects->set_selected(i, !objects->selected(i));
  objects->select_adjust();
  AfterSelect(document);
}

// ---- The panel ----

void TFormObject::FormMouseDown(int x, int y, neet::TButtonType button) {
  // No gesture begins: its moves and release then switch and drop nothing.
  if (Waiting() || (MainForm && !MainForm->EndTransforming())) return;
  // Kept for the release, where the list is given the button that began the gesture even if the
  // release names another one.
  pressedButton_ = button;
  const int32_t flags = list_.OnMouseDown(listHost_->Display(), ActView(), x, y, button);
  NoteEyeSwitched(flags);
  if (MainForm && flags) MainForm->FormUpdate(flags);
}

// Handles plain hovering as well as drags. Only a pressed gesture is held back during an
// operation; hover moves still reach the list.
void TFormObject::FormMouseMove(int x, int y) {
  // A gesture begun before the operation started sweeps no eye meanwhile.
  if (list_.Pressed() && Waiting()) return;
  const int32_t flags = list_.OnMouseMove(listHost_->Display(), ActView(), x, y);
  NoteEyeSwitched(flags);
  if (MainForm && flags) MainForm->FormUpdate(flags);
  // Notes that the cursor is over the list, so that CheckCursorInside can later tell that it has
  // left.
  cursorInside_ = true;
}

void TFormObject::FormMouseUp(int x, int y, neet::TButtonType button) {
  // Nor does it drop a row: without a document the list only ends it.
  neet::CMangaView* view = Waiting() ? nullptr : ActView();
  // The list is called even while waiting, with a null view, because it has to leave its pressed
  // state. Skipping the call would leave the gesture running after the operation.
  const int32_t flags = list_.OnMouseUp(listHost_->Display(), view, ActUndo(), x, y, pressedButton_);
  if (MainForm && flags) MainForm->FormUpdate(flags);
  // A dropped row is a step of the history, which the broadcast leaves to
  // the undo window's owner.
  if (flags == neet::kObjectListMoved && FormUndo) FormUndo->UpdateControl();
  UpdateControl();
  // A release made up for a lost one is not a user's click, so it opens no menu. The popup goes by
  // the button of this release, not by the stored one.
  if (!listHost_->EndingLostRelease()) ShowHalftonePopup(button);
}

void TFormObject::FormDblClick() {
  if (Waiting()) return;
  const int index = list_.OnDoubleClick(listHost_->Display(), ActView());
  // The dialogs wait for the user: PopupProp holds the wait cursor only
  // while it prepares them, never over one that is open.
  PopupProp(index);
}

// Opens the line menu on a right click, or on any button with Ctrl held, and only when the active
// layer has type layerType1 and the current dither is a halftone. In other cases the click has no
// further effect.
void TFormObject::ShowHalftonePopup(neet::TButtonType button) {
  if (button != neet::btnRight && !neet::IsKeydown(platform::VK_CONTROL)) return;
  int index = -1;
  const neet::CMangaLayer* layer = ActiveLayerOf(Document(), &index);
  if (!layer || layer->Type() != neet::layerType1 || !MainForm) return;
  const neet::CDither& dither = MainForm->System().Dither();
  if (dither.Type() != neet::ditherHalftone) return;
  // The check marks are set just before opening, since the dither can change elsewhere. If its
  // line count is not in the table, no entry is checked.
  for (size_t i = 0; i < kHalftoneLines.size(); ++i) lineItems_[i]->setChecked(kHalftoneLines[i] == dither.ScreenLines());
  popupMenu_->popup(QCursor::pos());
}

void TFormObject::SetHalftoneLine(int lines) {
  if (!MainForm) return;
  DocumentWindow* document = Document();
  // The dither belongs to the main window's system object, so lines can be set with no document
  // open; 600 is then used as the resolution.
  const int dpi = document && document->Engine() ? document->Engine()->Dpi() : 600;
  {
    // The inner block ends the wait cursor before the list is redrawn.
    neet::CWaitCursorScope wait;
    neet::CDither& dither = MainForm->System().Dither();
    dither.SetHalftoneInfo(lines, dpi);
    dither.SetType(neet::ditherHalftone);
  }
  UpdateView();
}

// Catches the cursor leaving without a last move event. On the first check that finds it outside,
// the list gets a move to -1, -1, a point outside any row; cursorInside_ is then false, so later
// checks send nothing. A pressed gesture is left alone, as it may go beyond the panel.
void TFormObject::CheckCursorInside() {
  if (list_.Pressed()) return;
  const QWidget* display = listHost_->Display();
  const bool inside = display->rect().contains(display->mapFromGlobal(QCursor::pos()));
  if (!inside && inside != cursorInside_) {
    const int32_t flags = list_.OnMouseMove(listHost_->Display(), ActView(), -1, -1);
    if (MainForm && flags) MainForm->FormUpdate(flags);
  }
  cursorInside_ = inside;
}

void TFormObject::AutoScroll() {
  platform::ScrollBar* bar = listHost_->VScrollBar();
  // Scrolling by itself is for row drags only: a press without a drag source, such as an eye
  // sweep, leaves the list where it is.
  if (!isVisible() || !list_.Pressed() || list_.DragSource() == -1 || !bar->Enabled()) return;
  const QWidget* display = listHost_->Display();
  const int y = display->mapFromGlobal(QCursor::pos()).y();
  int position = bar->Position();
  // In a display 200 high, y = -1 scrolls up and y = 201 scrolls down, while 0 to 200 leave the
  // position unchanged.
  if (y < 0)
    position -= kAutoScrollStep;
  else if (y > display->height())
    position += kAutoScrollStep;
  else
    return;
  neet::ForceSetScrollBar(bar, position);
  // The layer stores the position read back from the bar, not the computed one, so both agree if
  // the bar did not take the value as given.
  if (neet::CMangaLayer* layer = ActLayer()) layer->SetListScroll(bar->Position());
  UpdateView();
}

// Meant to be called repeatedly. It notices a new document, layer or object count without being
// told by whoever made the change. The stored pointers are only compared, so one that has outlived
// its object is not followed.
void TFormObject::WatchTick() {
  DocumentWindow* document = Document();
  int index = -1;
  const neet::CMangaLayer* layer = ActiveLayerOf(document, &index);
  // -1 stands for no vector layer and so differs from 0, an empty one; going from one to the other
  // counts as a change.
  const int count = layer && layer->TypeVector() ? layer->Vectors().count() : -1;
  if (document != watchedDocument_ || layer != watchedLayer_ || count != watchedCount_) {
    // The new values are stored before anything reacts to them, so one change is handled once.
    watchedDocument_ = document;
    watchedLayer_ = layer;
    watchedCount_ = count;
    // A cut record holds only while its layer keeps its object count: an
    // added or removed object voids it (its marks must go), an undo may
    // make it hold again.
    if (cutOnClipboard_) ChangeCutState();
    FormResize();
  }
  // Runs on each tick, changed or not: a row held beyond the edge goes on scrolling by one step
  // per tick while the mouse stands still.
  AutoScroll();
}

// ---- Wheel and keys: they act on the active document ----

void TFormObject::wheelEvent(QWheelEvent* event) {
  // Shares wheel_ with the list's wheel callback, so both routes use one state. Accepting the
  // event keeps Qt from offering it to the parent widget as well.
  WheelToDocument(wheel_, platform::WheelTurn(*event));
  event->accept();
}

// The base class handles the key first, so the redraw shows the state after it.
void TFormObject::keyPressEvent(QKeyEvent* event) {
  platform::ToolWindow::keyPressEvent(event);
  UpdateView();
}

void TFormObject::keyReleaseEvent(QKeyEvent* event) {
  platform::ToolWindow::keyReleaseEvent(event);
  UpdateView();
}

void TFormObject::OnFirstShow() {
  // The translator is reached through a pointer that may be null; the window then keeps the
  // captions given in the constructor and BuildMenus.
  if (ObjectWindowTranslator) ObjectWindowTranslator();
}
