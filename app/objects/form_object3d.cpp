/*
 * Runs the modal editor for the 3D scene of a vector object. InitScene or GetStyle fills the
 * working copies list_ and scene_, BeginUse snapshots them, and the menu commands change them
 * until SetStyle writes them into an object. Commands finish through ListChanged when objects
 * come, go or change shape, or through Redraw when the layout stays as it was. The scene view, the
 * object list and the tool strip are painted on one surface that lies beneath the ordinary
 * controls, so PlaceControls, OnResize and UpdateView have to run in that order after a size
 * change. On closing, the working copies are compared with the snapshots to decide whether to ask.
 */
#include "engine/3d/model_files.h"
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/system_services.h"
#include "engine/edit/edit_scopes.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_vector.h"

#include "app/objects/form_object3d.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "app/objects/form_object3d_property.h"
#include "app/objects/scene_editor_model.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "engine/base/file_names.h"
#include "platform/os/file_dialogs.h"
#include "platform/qt/child_event_forwarder.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"

using namespace scene_editor;

namespace {

const neet::TBpp32 kStripWhite = neet::Bpp32(0xffffffffu);
const neet::TBpp32 kStripGrey = neet::Bpp32(0xffe8e8e8u);

// Menu bar: name, caption, shortcut (empty for none), checkable. A row with a
// null name is a separator; "{" opens a submenu named by the row and "}"
// closes it.
struct MenuRow {
  const char* name;
  const char* caption;
  // Empty for an item without a key and null in separator rows; BuildMenus tests for both.
  const char* shortcut;
  bool checkable;
};

// The names are keys: the command table in BuildMenus and the enabling in ObjectItemClick find the
// items by them through Item, so a name changed here must change there too.
const MenuRow kObjectMenu[] = {
    {"ObjectAddBoxItem", "ボックスを追加(&B)", "Ctrl+B", false},
    {"ObjectAddPlaneItem", "平面を追加(&P)", "Ctrl+P", false},
    {"ObjectAddRoofItem", "屋根を追加(&R)", "Ctrl+R", false},
    {"ObjectAddStairwayItem", "階段を追加(&S)", "Ctrl+S", false},
    {"ObjectAddFileItem", "ファイルから追加(&F)...", "Ctrl+F", false},
    {nullptr, nullptr, nullptr, false},
    {"ObjectGroundItem", "接地させる(&G)", "Ctrl+G", false},
    {"ObjectBillboardItem", "常に正面を向く(&M)", "", true},
    {"ObjectDupItem", "複製(&C)", "", false},
    {"{", nullptr, nullptr, false},
    {"ObjectConvertBoxItem", "ボックスに変換(&B)", "", false},
    {"ObjectConvertPlaneItem", "平面に変換(&P)", "", false},
    {"ObjectConvertRoofItem", "屋根に変換(&R)", "", false},
    {nullptr, nullptr, nullptr, false},
    {"ObjectConvertNormalItem", "法線を反転(&N)", "", false},
    {"ObjectConvertXItem", "X軸で反転(&X)", "", false},
    {"ObjectConvertYItem", "Y軸で反転(&Y)", "", false},
    {"ObjectConvertZItem", "Z軸で反転(&Z)", "", false},
    {nullptr, nullptr, nullptr, false},
    {"ObjectRotXItem", "X軸を中心に90度回転(&1)", "", false},
    {"ObjectRotYItem", "Y軸を中心に90度回転(&2)", "", false},
    {"ObjectRotZItem", "Z軸を中心に90度回転(&3)", "", false},
    {"}", nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {"ObjectDeleteItem", "削除(&D)", "", false},
    {"ObjectPropItem", "プロパティ(&O)...", "", false},
};

const MenuRow kCameraMenu[] = {
    {"CameraAddItem", "現在の視点を保存(&A)", "", false},
    {"CameraDefaultItem", "標準カメラに戻す(&C)", "Ctrl+C", false},
    {"CameraActiveItem", "オブジェクトに注目(&O)", "", false},
    {"CameraInitItem", "カメラを初期化(&I)", "", false},
};

// The first two items mirror flags of scene_ and get their marks when the menu opens. The overlay
// item holds its state itself: OnResize and ToggleOverlay read its check mark.
const MenuRow kSceneMenu[] = {
    {"SceneCullingItem", "裏面を隠す(&C)", "", true},
    {"SceneShadowingItem", "影を落とす(&S)", "", true},
    {"SceneOverlayItem", "キャンバスを重ねる(&O)", "Ctrl+O", true},
};

// The part after the last slash or backslash: "models\chair.obj" gives "chair.obj", a path without
// a separator comes back whole, and one that ends in a separator gives an empty name.
std::wstring FileName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Builds the window once; InitScene or GetStyle then prepares it for each use. The order matters:
// the pages exist before the controls that stand around them, OK exists before InstallHooks
// attaches to it, and PlaceControls comes last because it moves nearly everything made above it.
TFormObject3D::TFormObject3D(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("FormObject3D"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  // The column starts at its design size; WidenColumn raises the width later when the page control
  // has grown.
  pageWidth_ = kPageWidth;
  pageHeight_ = kPageHeight;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("MainMenu"));
  layout->setMenuBar(menuBar_);
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("Client"));
  layout->addWidget(client_);
  client_->installEventFilter(this);

  // The surface first, so every control lies above it.
  formSurface_ = new platform::ImageDisplayWidget(client_);
  formSurface_->setObjectName(QStringLiteral("FormSurface"));
  formSurface_->setMouseTracking(true);
  formSurface_->setFocusPolicy(Qt::NoFocus);
  formSurface_->installEventFilter(this);

  BuildMenus();
  BuildPages();
  pageControl_->installEventFilter(this);

  scrollBar_ = new QScrollBar(Qt::Vertical, client_);
  scrollBar_->setObjectName(QStringLiteral("ScrollBar"));
  scrollBar_->setEnabled(false);
  scrollAdapter_ = std::make_unique<platform::QtScrollBar>(scrollBar_);
  // The bar can report moves while the window is being set up, when there is nothing to draw yet.
  connect(scrollAdapter_.get(), &platform::QtScrollBar::userMoved, this, [this](int) {
    if (isVisible()) UpdateView();
  });

  panel_ = new QWidget(client_);
  panel_->setObjectName(QStringLiteral("Panel"));
  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), panel_);
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetDefaultButton(bitBtnOk_);
  statusBar_ = new QLabel(client_);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setFrameShape(QFrame::StyledPanel);
  statusBar_->setIndent(4);
  // The controls stand on the view's surface, which keeps whatever it last
  // showed at each place: after the window shrinks, the scene drawn when it
  // was larger would show through wherever a control paints no background.
  for (QWidget* control : std::initializer_list<QWidget*>{pageControl_, scrollBar_, panel_, statusBar_})
    control->setAutoFillBackground(true);

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer"));
  // 50 ms gives about 20 cursor updates a second. The timer runs from construction on, also
  // between uses, hence the visibility test in its handler.
  timer_->setInterval(50);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (isVisible()) UpdateCursor();
  });
  timer_->start();

  mouse_.SetHandlers({
      .down = [this](int x, int y, neet::TButtonType b) { FormMouseDown(x, y, b); },
      .up = [this](int x, int y, neet::TButtonType b) { FormMouseUp(x, y, b); },
      .move = [this](int x, int y) { FormMouseMove(x, y); },
      .doubleClick = [this](int, int, neet::TButtonType) { FormDblClick(); },
      .wheel = [this](int, int, int delta) { FormMouseWheel(wheel_.Add(delta)); },
  });
  // A drag whose release went to another window (the close question, a file
  // dialog, another program) would otherwise go on moving the object or the
  // camera wherever the pointer passed over the view afterwards.
  mouse_.SetEndLostReleases(true);

  // Creation: pictures, the scene bound to the list, the list view below
  // the pages, the tool strip and the view.
  BuildLabelImages();
  // The scene keeps working on list_ and the view on scene_, so later uses copy new contents into
  // these members instead of replacing them.
  scene_.Initialize(&list_);
  for (int k = 0; k < 3; ++k) scene_.axisLabel[k] = &axisLabels_[k];
  listView_.Initialize(scrollAdapter_.get(), kPageHeight + kPageTop);
  listView_.objects = &list_;
  listView_.scene = &scene_;
  toolStrip_.Resize(pageWidth_, kToolHeight);
  view_ = std::make_unique<neet::CScene3DView>(&scene_);
  InstallHooks();
  statusKind_ = statusNormal;

  // The layout takes the menu bar's height from the window, so it is added here for the client
  // area to come out at kClientHeight.
  resize(kClientWidth, kClientHeight + menuBar_->sizeHint().height());
  PlaceControls();
}

// The hooks go first, while this window and the controls they were set on are still whole; the
// members and child widgets are destroyed after this body.
TFormObject3D::~TFormObject3D() { hooks_.clear(); }

std::wstring TFormObject3D::Str(int id) { return ::Object3DStr(id); }

// Makes the three menus from the tables, then connects the commands by name. The items are enabled
// when a menu is about to open, but a shortcut works without opening it and meets the state left
// from the last time, so the object commands test their conditions again themselves.
void TFormObject3D::BuildMenus() {
  auto addItem = [this](QMenu* menu, const MenuRow& row) {
    QAction* a = menu->addAction(QString::fromUtf8(row.caption));
    a->setObjectName(QString::fromLatin1(row.name));
    a->setCheckable(row.checkable);
    if (row.shortcut && *row.shortcut) {
      a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
      // Scoped to this window, so that while it is modal its keys shadow the
      // main window's.
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      // A shortcut with this context works for the widgets its action was added to. Adding it to
      // the window makes the key work wherever the focus is inside the window, not just in the
      // menu.
      this->addAction(a);
    }
    return a;
  };
  auto build = [&](const char* name, const char* caption, const MenuRow* rows, size_t n) {
    QMenu* top = menuBar_->addMenu(QString::fromUtf8(caption));
    top->setObjectName(QString::fromLatin1(name));
    top->menuAction()->setObjectName(QString::fromLatin1(name));
    QMenu* menu = top;
    for (size_t i = 0; i < n; ++i) {
      const MenuRow& row = rows[i];
      if (!row.name) {
        menu->addSeparator();
      } else if (row.name[0] == '{') {
        menu = top->addMenu(QStringLiteral("変換(&T)"));
        menu->setObjectName(QStringLiteral("ObjectConvertItem"));
        // The submenu's own action carries the name as well: Item searches actions, and
        // ObjectItemClick greys out the whole submenu through it.
        menu->menuAction()->setObjectName(QStringLiteral("ObjectConvertItem"));
      } else if (row.name[0] == '}') {
        // Back to the top menu rather than to a remembered parent, so the tables can hold submenus
        // of one level only.
        menu = top;
      } else {
        addItem(menu, row);
      }
    }
    return top;
  };
  QMenu* object = build("ObjectItem", "オブジェクト(&O)", kObjectMenu, std::size(kObjectMenu));
  QMenu* camera = build("CameraItem", "カメラ(&C)", kCameraMenu, std::size(kCameraMenu));
  QMenu* scene = build("SceneItem", "シーン(&S)", kSceneMenu, std::size(kSceneMenu));
  // The marks and the enabling are worked out anew each time a menu opens, so the commands need
  // not keep them up to date.
  connect(object, &QMenu::aboutToShow, this, [this] { ObjectItemClick(); });
  connect(camera, &QMenu::aboutToShow, this, [this] { CameraItemClick(); });
  connect(scene, &QMenu::aboutToShow, this, [this] { SceneItemClick(); });

  const std::pair<const char*, std::function<void()>> commands[] = {
      {"ObjectAddBoxItem", [this] { AddBox(); }},
      {"ObjectAddPlaneItem", [this] { AddPlane(); }},
      {"ObjectAddRoofItem", [this] { AddRoof(); }},
      {"ObjectAddStairwayItem", [this] { AddStairway(); }},
      {"ObjectAddFileItem", [this] { AddFromFile(); }},
      {"ObjectGroundItem", [this] { Ground(); }},
      {"ObjectBillboardItem", [this] { ToggleBillboard(); }},
      {"ObjectDupItem", [this] { Duplicate(); }},
      {"ObjectConvertBoxItem", [this] { ConvertToBox(); }},
      {"ObjectConvertPlaneItem", [this] { ConvertToPlane(); }},
      {"ObjectConvertRoofItem", [this] { ConvertToRoof(); }},
      {"ObjectConvertNormalItem", [this] { InvertNormals(); }},
      {"ObjectConvertXItem", [this] { MirrorMesh(true, false, false); }},
      {"ObjectConvertYItem", [this] { MirrorMesh(false, true, false); }},
      {"ObjectConvertZItem", [this] { MirrorMesh(false, false, true); }},
      {"ObjectRotXItem", [this] { RotateMesh(true, false, false); }},
      {"ObjectRotYItem", [this] { RotateMesh(false, true, false); }},
      {"ObjectRotZItem", [this] { RotateMesh(false, false, true); }},
      {"ObjectDeleteItem", [this] { DeleteActive(); }},
      {"ObjectPropItem", [this] { Prop(list_.current()); }},
      {"CameraAddItem", [this] { SaveCamera(); }},
      {"CameraDefaultItem", [this] { DefaultCamera(); }},
      {"CameraActiveItem", [this] { LookAtActive(); }},
      {"CameraInitItem", [this] { ResetCamera(); }},
      {"SceneCullingItem", [this] { ToggleCulling(); }},
      {"SceneShadowingItem", [this] { ToggleShadowing(); }},
      {"SceneOverlayItem", [this] { ToggleOverlay(); }},
  };
  // The lookup needs the finished menus, which is why the commands are connected after the three
  // build calls.
  for (const auto& [name, run] : commands) connect(Item(name), &QAction::triggered, this, run);
}

// Searches the menu bar with its menus and submenus first, then the actions added to the window
// itself. The first match wins, and null means that no action has the name.
QAction* TFormObject3D::Item(const char* name) const {
  const QString n = QString::fromLatin1(name);
  for (QAction* a : menuBar_->findChildren<QAction*>())
    if (a->objectName() == n) return a;
  for (QAction* a : actions())
    if (a->objectName() == n) return a;
  return nullptr;
}

// This and the three lookups below search the page control at any depth by object name and type.
// They give null when nothing fits, also when the name belongs to a control of another type.
QWidget* TFormObject3D::Page(const char* name) const {
  return pageControl_->findChild<QWidget*>(QString::fromLatin1(name));
}
QLineEdit* TFormObject3D::Edit(const char* name) const {
  return pageControl_->findChild<QLineEdit*>(QString::fromLatin1(name));
}
QLabel* TFormObject3D::Label(const char* name) const {
  return pageControl_->findChild<QLabel*>(QString::fromLatin1(name));
}
platform::UpDown* TFormObject3D::UpDown(const char* name) const {
  return pageControl_->findChild<platform::UpDown*>(QString::fromLatin1(name));
}

void TFormObject3D::BuildLabelImages() {
  static const char* const kLabels[3] = {"scene3d_axis_x", "scene3d_axis_y", "scene3d_axis_z"};
  static const char* const kTools[3] = {"scene3d_tool_select", "scene3d_tool_move", "scene3d_tool_rot"};
  for (int k = 0; k < 3; ++k) {
    neet::LoadResource(kLabels[k], &axisLabels_[k]);
    // A tool icon that cannot be loaded still gets the size of its slot, so DrawToolStrip has an
    // image of the expected size to place and shade.
    if (!neet::LoadResource(kTools[k], &toolIcons_[k])) toolIcons_[k].Resize(kToolWidth, kToolHeight);
  }
}

// Attaches the wheel hooks to the page controls named below and to OK. It needs the finished pages
// and the OK button, so the constructor calls it near its end.
void TFormObject3D::InstallHooks() {
  static const char* const kWheelOnly[] = {
      "EditBoxDivLong",     "EditBoxDivShort",      "EditPlaneDivLong",       "EditPlaneDivShort",
      "EditBoxX",           "EditBoxY",             "EditBoxZ",               "EditPlaneX",
      "EditPlaneZ",         "UpDownBoxDivLong",     "UpDownBoxDivShort",      "UpDownPlaneDivLong",
      "UpDownPlaneDivShort", "TrackBarCameraAngle", "EditRoofDivLong",        "EditRoofDivShort",
      "EditStairwayDivLong", "EditStairwayDivShort", "EditStairwayStep",      "EditRoofX",
      "EditRoofY",          "EditRoofZ",            "EditStairwayX",          "EditStairwayY",
      "EditStairwayZ",      "TrackBarRoofCenter",   "ComboBoxPlaneTemplate",  "EditObjX",
      "EditObjY",           "EditObjZ",             "CheckBoxObjAspect",      "CheckBoxDefaultCamera",
  };
  for (const char* name : kWheelOnly) {
    QWidget* control = pageControl_->findChild<QWidget*>(QString::fromLatin1(name));
    // A name without a control on the pages is passed over, so a control can be taken off a page
    // without touching this list first.
    if (!control) continue;
    hooks_.push_back(std::make_unique<CHookMessage>());
    hooks_.back()->Set(this, control, CHookMessage::kWheel);
  }
  // OK hands the wheel over through the hook and its keys through the
  // window's filter below, which keeps Enter and Escape for the button.
  hooks_.push_back(std::make_unique<CHookMessage>());
  hooks_.back()->Set(this, bitBtnOk_, CHookMessage::kWheel);
  bitBtnOk_->installEventFilter(this);
}

// Sets the geometry from the client size: the view's surface fills everything, and the column of
// pages, list and OK panel keeps its width at the right edge. The panel and the status bar are
// measured from the bottom, so a height change goes to the list. Call it again whenever pageWidth_
// or pageHeight_ changes.
void TFormObject3D::PlaceControls() {
  const int w = client_->width();
  const int h = client_->height();
  formSurface_->setGeometry(0, 0, w, h);
  const int left = w - pageWidth_;
  pageControl_->setGeometry(left, kPageTop, pageWidth_, pageHeight_);
  // The list is painted on the surface and is no widget, so its origin has to be moved by hand;
  // OnResize sets its left edge.
  listView_.top = kPageTop + pageHeight_;
  // The bar begins on the last pixel row of the pages and stops one row short of the OK panel. In
  // a very low window the height would turn negative and is held at 0.
  const int barTop = kPageTop + pageHeight_ - 1;
  // Right against the list and wholly inside the window.
  scrollBar_->setGeometry(w - kScrollWidth, barTop, kScrollWidth,
                          std::max(0, h - barTop - kStatusHeight - kPanelHeight - 1));
  panel_->setGeometry(left, h - kStatusHeight - kPanelHeight, pageWidth_, kPanelHeight);
  // With a column 300 wide the button runs from 300 - 85 - 8 = 207 to 292, which leaves 8 pixels
  // at the right; the second term centres it in the panel's height.
  bitBtnOk_->setGeometry(pageWidth_ - 85 - 8, (kPanelHeight - 25) / 2, 85, 25);
  statusBar_->setGeometry(0, h - kStatusHeight, w, kStatusHeight);
}

// Takes over a page control that has already been made wider. If it went from 200 to 230, the
// column becomes 230 and the window 30 wider. A maximized or full-screen window cannot grow, so
// there the view gives up the 30 pixels.
void TFormObject3D::WidenColumn() {
  // The gain has to be worked out before pageWidth_ takes the new width.
  const int extra = pageControl_->width() - pageWidth_;
  pageWidth_ = pageControl_->width();
  toolStrip_.Resize(pageWidth_, kToolHeight);
  // The view keeps its size: the window grows by what the column gained.
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) resize(width() + extra, height());
  PlaceControls();
  if (isVisible()) OnResize();
}

// True for key 32, the space bar among the virtual keys, when it is on its way to this window or a
// widget inside it. Other keys, other windows and a hidden editor give false. A separate dialog
// opened from here does not count as inside, since isAncestorOf stops at window borders.
bool TFormObject3D::IgnoreKeyMessage(const QObject* receiver, int virtualKey) const {
  if (!isVisible() || virtualKey != 32) return false;
  // A key reaches the window system's window first, then the focused widget.
  if (const auto* window = qobject_cast<const QWindow*>(receiver)) return window == windowHandle();
  const auto* widget = qobject_cast<const QWidget*>(receiver);
  return widget && (widget == this || isAncestorOf(widget));
}

// Starts a new scene that holds just the stage, a floor plane. ObjectRect must be set by the
// caller beforehand: the picture's proportions are taken from it, and BeginUse lays the window out
// with it.
void TFormObject3D::InitScene() {
  list_.Clear();
  neet::CObject3D* stage = list_.Add(nullptr);
  neet::TBpp32 colour = neet::CObject3D::ColorDefault();
  colour.a = 255;
  stage->color = colour;
  // The sides stand in the ratio of the divisions set on the next line: 364 / 4 and 273 / 3 are
  // both 91, which makes the floor's cells square.
  stage->SetPlaneXZ(364, 273, 1, 1);
  stage->SetDivision(4, 3);
  stage->SetBottom(0);
  stage->stage = true;
  stage->name = Str(12);
  // The qualified call reaches the camera's reset in the base class. The scene's own Initialize,
  // used in the constructor, is the one that takes the object list.
  scene_.CCamera3D::Initialize();
  view_->pictureSize = AspectRect(ObjectRect);
  BeginUse();
}

// Loads the working copies from object, which itself stays untouched until SetStyle; null changes
// nothing. BeginUse has to come last, because it snapshots what was loaded.
void TFormObject3D::GetStyle(const neet::CMangaVector* object) {
  if (!object) return;
  list_.Copy(object->objects3D.get());
  scene_.Copy(&object->scene);
  view_->pictureSize = AspectRect(object->rect);
  ObjectRect = object->rect;
  BeginUse();
}

// The common end of InitScene and GetStyle. The snapshots it takes are what OnCloseQuery compares
// with, so list_ and scene_ must be complete by now; an edit made before this call would not count
// as a change.
void TFormObject3D::BeginUse() {
  // Every use starts in select mode with nothing to ask about on closing.
  view_->mode = 0;
  view_->changed = false;
  openedList_.Copy(&list_);
  openedScene_.Copy(&scene_);
  statusKind_ = statusNormal;
  // The last use's status line named its mode and values, not this scene's.
  statusBar_->clear();
  // The controls take the new scene's values first; OnResize then fits the view to the new
  // ObjectRect and fetches the overlay again if it is switched on.
  UpdateControl();
  OnResize();
}

// Writes the working copies into object and makes its object list if it has none. The editor keeps
// its own copies, so the object does not depend on this window afterwards.
void TFormObject3D::SetStyle(neet::CMangaVector* object) const {
  if (!object) return;
  if (!object->objects3D) object->objects3D = std::make_unique<neet::CObjects3DList>();
  object->objects3D->Copy(&list_);
  object->scene.Copy(&scene_);
  // Ties the copied scene to the object's own list, as the constructor ties scene_ to list_. The
  // editor's list will be overwritten by the next use and must not serve a stored object.
  object->scene.Initialize(object->objects3D.get());
  object->objects3D->AfterEdit();
}

// Whether SetStyle would alter object. A missing object, or one without an object list, counts as
// different.
bool TFormObject3D::Changes(const neet::CMangaVector* object) const {
  return !object || !object->objects3D || !object->objects3D->SameAs(list_) || !object->scene.SameAs(scene_);
}

// Renders the scene and then shows the whole surface. A hidden window is skipped, as OnShow draws
// it when it appears; a view without area leaves out the rendering but still shows the list and
// the tool strip.
void TFormObject3D::UpdateView() {
  if (!isVisible()) return;
  if (viewWidth_ > 0 && viewHeight_ > 0) view_->UpdateView(formSurface_);
  UpdateDisplay();
}

void TFormObject3D::Redraw() { UpdateView(); }

// The end of commands that add, remove or reshape objects: first the controls follow the active
// object, then the list and view are laid out, then the scene is rendered.
void TFormObject3D::ListChanged() {
  UpdateControl();
  OnResize();
  Redraw();
}

// Makes a name from a text entry and a running number. Kinds 1 to 7 use counters 0 to 6, and a
// kind outside that range is clamped to the nearest. The number comes from the counter and not
// from the objects present.
std::wstring TFormObject3D::NextName(int entry, int kind) {
  int32_t& counter = list_.primitiveCount[std::clamp(kind, 1, 7) - 1];
  // The counters come from the file: a damaged one may hold any number.
  counter = counter < 0 ? 1 : counter < INT32_MAX ? counter + 1 : counter;
  return Str(entry) + std::to_wstring(counter);
}

// ---- Layout and drawing ----

void TFormObject3D::OnResize() {
  // Works out the sizes of view and list from the client area and passes them on. It does nothing
  // without an active document, whose canvas the overlay is taken from.
  if (!ActDocument()) return;
  const Layout l = ClientLayout(client_->width(), client_->height(), pageWidth_, pageHeight_);
  viewWidth_ = l.viewWidth;
  viewHeight_ = l.viewHeight;
  QAction* overlay = Item("SceneOverlayItem");
  if (overlay && overlay->isChecked() && ObjectRect.w > 0 && ObjectRect.h > 0 && viewWidth_ > 0 &&
      viewHeight_ > 0) {
    neet::CWaitCursorScope wait;
    // The canvas picture is fetched at the size the image has inside the view, so it must be
    // fetched again after every size change. That can take a while, hence the wait cursor.
    const neet::NRECT fitted = view_->ImgRect(viewWidth_, viewHeight_);
    if (fitted.w > 0 && fitted.h > 0) {
      if (neet::CMangaEngine* engine = ActDocument()->Engine()) engine->GetOverlay3D(ObjectRect, fitted, backdrop_);
    }
  }
  if (viewWidth_ > 0 && viewHeight_ > 0) view_->OnResize(formSurface_, viewWidth_, viewHeight_);
  listView_.left = client_->width() - pageWidth_;
  if (l.listWidth > 0 && l.listHeight > 0) listView_.OnResize(l.listWidth, l.listHeight);
  UpdateDisplay();
}

// Paints the three tool icons side by side over a checker pattern and darkens those not in use.
// With mode 1, the icons at 0 and 2 are shaded and the middle one stays bright, so the order of
// the icons has to match the mode numbers.
void TFormObject3D::DrawToolStrip() {
  toolStrip_.FillChecker(kStripWhite, kStripGrey, 8);
  // Kept between calls, since its size does not change and the strip is painted on every display.
  static neet::CImage32 shade(kToolWidth, kToolHeight);
  shade.Fill(neet::Bpp32(0xff000000u));
  for (int k = 0; k < 3; ++k) {
    toolStrip_.Blt(k * kToolWidth, 0, &toolIcons_[k]);
    if (k != view_->mode) toolStrip_.Blt(k * kToolWidth, 0, &shade, 64);
  }
}

// Puts the view, the list and the tool strip on the surface without rendering the scene; call
// UpdateView when the scene itself has changed. The layout is worked out afresh, so a list without
// room is left out.
void TFormObject3D::UpdateDisplay() {
  if (viewWidth_ > 0 && viewHeight_ > 0) view_->Display(formSurface_);
  const Layout l = ClientLayout(client_->width(), client_->height(), pageWidth_, pageHeight_);
  if (l.listWidth > 0 && l.listHeight > 0) listView_.UpdateView(formSurface_);
  DrawToolStrip();
  toolStrip_.Display(formSurface_, client_->width() - pageWidth_, 0);
}

void TFormObject3D::OnShow() {
  // Before the caption fitting that follows: it then widens the page
  // control where a page needs more room, and the column follows it.
  ReserveValueLabels();
  FitPageHeight();
  PlaceControls();
  OnResize();
  UpdateView();
  UpdateCaption();
  // The window's keys (1/2/3, the zoom keys) work at once.
  bitBtnOk_->setFocus();
}

// ---- Menu state ----

void TFormObject3D::ObjectItemClick() {
  // The items that need an object are switched off first, and the code further down turns on those
  // the active object allows. With no active object the function returns early and just the Add
  // items can be enabled.
  static const char* const kOff[] = {
      "ObjectBillboardItem",     "ObjectConvertItem",  "ObjectDeleteItem",   "ObjectGroundItem",
      "ObjectDupItem",           "ObjectConvertBoxItem", "ObjectConvertPlaneItem", "ObjectConvertRoofItem",
      "ObjectConvertNormalItem", "ObjectConvertXItem", "ObjectConvertYItem", "ObjectConvertZItem",
      "ObjectRotXItem",          "ObjectRotYItem",     "ObjectRotZItem"};
  for (const char* name : kOff) Item(name)->setEnabled(false);
  // Whatever adds to the list shares this limit, so Duplicate depends on it as well as the Add
  // items.
  const bool room = list_.count() < neet::CObjects3DList::kMaxObjects;
  for (const char* name :
       {"ObjectAddBoxItem", "ObjectAddPlaneItem", "ObjectAddRoofItem", "ObjectAddStairwayItem", "ObjectAddFileItem"})
    Item(name)->setEnabled(room);
  const neet::CObject3D* o = Active();
  if (!o) return;
  const bool stage = o->IsStage();
  const bool camera = o->kind == neet::prim3DCamera;
  const bool mesh = o->kind == neet::prim3DMesh;
  // The stage is itself a plane and would pass the tests for Box and Roof below. The greyed
  // submenu and the IsStage tests in the commands are what keep it from being converted.
  Item("ObjectConvertItem")->setEnabled(!stage);
  Item("ObjectDeleteItem")->setEnabled(!stage);
  Item("ObjectGroundItem")->setEnabled(!stage && !camera);
  Item("ObjectDupItem")->setEnabled(!stage && !camera && room);
  Item("ObjectBillboardItem")->setEnabled(!stage && !camera);
  Item("ObjectBillboardItem")->setChecked(o->billboard);
  // A shape can turn into the other two but not into itself: a roof offers box and plane. A
  // stairway or a camera passes none of these tests.
  Item("ObjectConvertBoxItem")->setEnabled(o->kind == neet::prim3DPlane || o->kind == neet::prim3DRoof);
  Item("ObjectConvertPlaneItem")->setEnabled(o->kind == neet::prim3DBox || o->kind == neet::prim3DRoof);
  Item("ObjectConvertRoofItem")->setEnabled(o->kind == neet::prim3DBox || o->kind == neet::prim3DPlane);
  for (const char* name : {"ObjectConvertNormalItem", "ObjectConvertXItem", "ObjectConvertYItem", "ObjectConvertZItem",
                           "ObjectRotXItem", "ObjectRotYItem", "ObjectRotZItem"})
    Item(name)->setEnabled(mesh);
}

// A saved view is an object in the list, so saving one needs a free place. A negative index means
// that no default camera has been set.
void TFormObject3D::CameraItemClick() {
  Item("CameraDefaultItem")->setEnabled(list_.DefaultCameraIndex() >= 0);
  Item("CameraAddItem")->setEnabled(list_.count() < neet::CObjects3DList::kMaxObjects);
}

void TFormObject3D::SceneItemClick() {
  Item("SceneCullingItem")->setChecked(scene_.culling);
  Item("SceneShadowingItem")->setChecked(scene_.shadowing);
}

// ---- Object commands ----

void TFormObject3D::AddBox() {
  // The name is taken once the object exists, so an add that fails uses up no number. The next
  // three commands follow the same pattern.
  if (neet::CObject3D* o = neet::SceneAddBox(list_, NewColor)) {
    o->name = NextName(13, neet::prim3DBox);
    ListChanged();
  }
}

void TFormObject3D::AddPlane() {
  if (neet::CObject3D* o = neet::SceneAddPlane(list_, NewColor)) {
    o->name = NextName(14, neet::prim3DPlane);
    ListChanged();
  }
}

void TFormObject3D::AddRoof() {
  if (neet::CObject3D* o = neet::SceneAddRoof(list_, NewColor)) {
    o->name = NextName(16, neet::prim3DRoof);
    ListChanged();
  }
}

void TFormObject3D::AddStairway() {
  if (neet::CObject3D* o = neet::SceneAddStairway(list_, NewColor)) {
    o->name = NextName(17, neet::prim3DStairway);
    ListChanged();
  }
}

void TFormObject3D::AddFromFile() {
  // Tested before the dialog, so nobody picks a file that could not be added. AddModelFile tests
  // again because it can be called directly with a path.
  if (list_.count() >= neet::CObjects3DList::kMaxObjects) return;
  platform::FileOpenRequest request;
  request.filter = L"3D-Model (*.obj;*.mqo)|*.obj;*.mqo|obj (*.obj)|*.obj|mqo (*.mqo)|*.mqo";
  request.multiple = false;
  std::vector<std::wstring> files;
  if (!platform::FileDialogs().OpenFiles(this, request, files) || files.empty()) return;
  AddModelFile(files.front());
}

// Reads a model file and adds it standing on the ground. The model is built and checked in a local
// object first, so a file that fails leaves list_ unchanged. False comes with a message for an
// unreadable or unknown file and without one when the list is full.
bool TFormObject3D::AddModelFile(const std::wstring& path) {
  if (list_.count() >= neet::CObjects3DList::kMaxObjects) return false;
  neet::CWaitCursorScope wait;
  // The lowered extension lets "CHAIR.OBJ" pass as well; with any other extension read stays false
  // and the message appears.
  const std::wstring ext = neet::LowerFileExt(path);
  neet::CVertices3D vertices;
  neet::CMesh3D faces;
  bool read = false;
  if (ext == L".obj")
    read = neet::OpenMayaObj(path, &vertices, &faces);
  else if (ext == L".mqo")
    read = neet::OpenMqo(path, &vertices, &faces);
  // A model must have something to show: its faces name its vertices.
  neet::CObject3D model;
  // A provisional size: the bounds are read from model after SetObj has taken the mesh, and
  // ModelSize then replaces these values with the real ones.
  double size[3] = {10, 30, 10};
  if (read) {
    vertices.AddClose();
    model.SetObj(&vertices, &faces, size[0], size[1], size[2]);
    ModelSize(model.meshBound, size[0], size[1], size[2]);
    // Coordinates too large to scale to 30 cm are not a model we can show
    // or store.
    read = model.vertices.Count() > 0 && model.faces.Count() > 0 && MeshSizeFits(model.meshBound, size);
  }
  if (!read) {
    neet::ShowDialog(this, Str(3), neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  neet::CObject3D* o = list_.Add(nullptr);
  if (!o) return false;
  neet::TBpp32 colour = NewColor;
  colour.a = 255;
  // The colour is set on model because the Copy below brings it along; size, ground height and
  // name are set on o after the copy, which would otherwise overwrite them.
  model.color = colour;
  o->Copy(&model);
  o->SetObj(size[0], size[1], size[2]);
  o->SetBottom(0);
  o->name = FileName(path);
  ListChanged();
  return true;
}

// Sets the object's bottom to height 0, the level InitScene gives the stage. The stage itself and
// cameras are left alone.
void TFormObject3D::Ground() {
  neet::CObject3D* o = Active();
  if (!o || o->IsStage() || o->kind == neet::prim3DCamera) return;
  o->SetBottom(0);
  Redraw();
}

void TFormObject3D::ToggleBillboard() {
  neet::CObject3D* o = Active();
  if (!o || o->IsStage() || o->kind == neet::prim3DCamera) return;
  o->billboard = !o->billboard;
  UpdateControl();
  Redraw();
}

void TFormObject3D::Duplicate() {
  neet::CObject3D* o = Active();
  if (!o || o->IsStage() || o->kind == neet::prim3DCamera) return;
  if (!list_.Duplicate(nullptr)) return;
  ListChanged();
}

// The box takes over the old shape's measures. A plane has no height and gets 1, so 50 by 30
// becomes 50 by 1 by 30; a roof passes on all three. Other kinds return without a redraw.
void TFormObject3D::ConvertToBox() {
  neet::CObject3D* o = Active();
  if (!o || o->IsStage()) return;
  if (o->kind == neet::prim3DPlane)
    o->SetBox(o->planeWidth, 1, o->planeDepth);
  else if (o->kind == neet::prim3DRoof)
    o->SetBox(o->roofWidth, o->roofHeight, o->roofDepth);
  else
    return;
  ListChanged();
}

// The height is dropped and not remembered: a box of 50 by 40 by 30 turned into a plane and back
// comes out 50 by 1 by 30.
void TFormObject3D::ConvertToPlane() {
  neet::CObject3D* o = Active();
  if (!o || o->IsStage()) return;
  if (o->kind == neet::prim3DBox)
    o->SetPlaneXZ(o->boxWidth, o->boxDepth, 1, 1);
  else if (o->kind == neet::prim3DRoof)
    o->SetPlaneXZ(o->roofWidth, o->roofDepth, 1, 1);
  else
    return;
  ListChanged();
}

// A box keeps its three measures, while a plane, having no height, gets one of 10.
void TFormObject3D::ConvertToRoof() {
  neet::CObject3D* o = Active();
  if (!o || o->IsStage()) return;
  if (o->kind == neet::prim3DBox)
    o->SetRoof(o->boxWidth, o->boxHeight, o->boxDepth, 0.5);
  else if (o->kind == neet::prim3DPlane)
    o->SetRoof(o->planeWidth, 10, o->planeDepth, 0.5);
  else
    return;
  ListChanged();
}

void TFormObject3D::InvertNormals() {
  neet::CObject3D* o = Active();
  if (!o || o->kind != neet::prim3DMesh) return;
  o->faces.Inverse();
  Redraw();
}

// Pass exactly one axis, as the menu does. One mirroring turns the faces inside out and the single
// Inverse below makes up for it; two mirrorings would cancel out and leave the Inverse one too
// many.
void TFormObject3D::MirrorMesh(bool x, bool y, bool z) {
  neet::CObject3D* o = Active();
  if (!o || o->kind != neet::prim3DMesh) return;
  o->vertices.Mirror(x, y, z);
  // Mirrored faces would face inwards.
  o->faces.Inverse();
  Redraw();
}

// Turns the vertices a quarter round one axis and brings size and bounds into line. A mesh of 10
// by 30 by 20 turned about X becomes 10 by 20 by 30. Pass one axis, as the menu does.
void TFormObject3D::RotateMesh(bool x, bool y, bool z) {
  neet::CObject3D* o = Active();
  if (!o || o->kind != neet::prim3DMesh) return;
  o->vertices.Rotate90(x, y, z);
  // The turn swaps the model's extents on the two turned axes. Its size
  // swaps with them, so that it keeps its look, and its bounds are taken
  // again: a file read records them from the vertices, and the size boxes
  // and the proportions work on them.
  double size[3] = {o->meshSize[0], o->meshSize[1], o->meshSize[2]};
  if (x) std::swap(size[1], size[2]);
  if (y) std::swap(size[0], size[2]);
  if (z) std::swap(size[0], size[1]);
  // GetBound writes through b straight into the object, so the new bounds are in place before
  // SetObj is called with the swapped size.
  double* b = o->meshBound;
  o->vertices.GetBound(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
  o->SetObj(size[0], size[1], size[2]);
  UpdateControl();
  Redraw();
}

void TFormObject3D::DeleteActive() {
  neet::CObject3D* o = Active();
  if (!o || !o->CanDelete()) return;
  // From here on o may point to a deleted object; the new active one has to be asked for again,
  // and there may be none.
  list_.DeleteActive();
  // The view moves to a camera that becomes active.
  if (const neet::CObject3D* next = Active(); next && next->kind == neet::prim3DCamera) scene_.Set(next->camera);
  ListChanged();
}

// Opens the property dialog on the object at index and does nothing when there is none. The dialog
// works on the live object, so colour and position are remembered first and put back on Cancel,
// while the name is written on OK alone.
void TFormObject3D::Prop(int index) {
  neet::CObject3D* o = list_.at(index);
  TFormObject3DProperty* dialog = FormObject3DProperty.get();
  if (!o || !dialog) return;
  const neet::TBpp32 colour = o->color;
  const neet::CVector3 position = o->position;
  dialog->GetProperty(o);
  // The boxes show the place to a tenth of a centimetre: a box left as it
  // was keeps the exact place (a model stood on the ground stays on it).
  QLineEdit* boxes[3] = {dialog->EditBoxX(), dialog->EditBoxY(), dialog->EditBoxZ()};
  QString shown[3];
  // Read after GetProperty has filled the boxes and before the user can type, so a later
  // difference means a real entry.
  for (int k = 0; k < 3; ++k) shown[k] = boxes[k]->text();
  dialog->SetTarget(o);
  dialog->OnColourReleased = [this] { UpdateView(); };
  dialog->BitBtnOk()->setEnabled(true);
  dialog->BitBtnCancel()->setEnabled(true);
  const int result = dialog->ShowModal();
  // The dialog object is shared and outlives this call. It must let go of the object, which may be
  // deleted later, and of the callback that refers to this window.
  dialog->SetTarget(nullptr);
  dialog->OnColourReleased = nullptr;
  if (result == platform::kModalOk) {
    o->name = neet::FromQString(dialog->EditName()->text());
    // A camera has no colour to hand on to new objects.
    if (dialog->LabelColor()->isEnabled()) NewColor = dialog->Colour();
    // Starts from the exact place. If x is 12.34 and its box showed 12.3, leaving the box alone
    // keeps 12.34, while typing 15 gives 15.
    double p[3] = {position.x, position.y, position.z};
    bool numbers = true;
    for (int k = 0; k < 3; ++k)
      numbers = numbers && ReadBack(boxes[k]->text().trimmed().toStdString(), shown[k].toStdString(), p[k]);
    // The three numbers are taken together: if one box cannot be read, none of them is stored.
    if (numbers) o->position = neet::CVector3(p[0], p[1], p[2]);
  } else {
    o->color = colour;
    o->color.a = 255;
    o->position = position;
  }
  UpdateControl();
  Redraw();
}

// ---- Camera commands ----

void TFormObject3D::SaveCamera() {
  // Saves the present view as a camera object in the list; nothing happens when the list takes no
  // more.
  int index = -1;
  neet::CObject3D* c = list_.Add(&index);
  if (!c) return;
  c->SetCamera(&scene_);
  c->name = NextName(15, neet::prim3DCamera);
  // The count already includes the camera just added, so 1 means that it is the first, and it
  // becomes the default without being asked for.
  if (list_.ObjectNum(neet::prim3DCamera) == 1) list_.SetDefaultCamera(index);
  ListChanged();
}

// Moves the view to the default camera's place. Without one there is no object to take it from and
// the view stays where it is.
void TFormObject3D::DefaultCamera() {
  const neet::CObject3D* c = list_.at(list_.DefaultCameraIndex());
  if (!c) return;
  scene_.Set(c->camera);
  UpdateControl();
  Redraw();
}

// Resets the camera first, so the result does not depend on where the view stood, then aims it at
// the object's position. The aim has to be set before SetAim is called.
void TFormObject3D::LookAtActive() {
  const neet::CObject3D* o = Active();
  if (!o) return;
  scene_.CCamera3D::Initialize();
  scene_.aim = o->position;
  scene_.SetAim();
  UpdateControl();
  Redraw();
}

// Resets the working view alone; the cameras saved in the list keep their places, so DefaultCamera
// can still return to one.
void TFormObject3D::ResetCamera() {
  scene_.CCamera3D::Initialize();
  UpdateControl();
  Redraw();
}

void TFormObject3D::ToggleCulling() {
  scene_.culling = !scene_.culling;
  Redraw();
}

void TFormObject3D::ToggleShadowing() {
  scene_.shadowing = !scene_.shadowing;
  Redraw();
}

void TFormObject3D::ToggleOverlay() {
  // Qt has already switched the check mark when the command runs, so this reads the new state.
  const bool on = Item("SceneOverlayItem")->isChecked();
  Redraw();
  // The view borrows the picture through a pointer to the member, and null takes it away. OnResize
  // sees the same check mark and fills backdrop_ when the overlay is on.
  view_->backdrop = on ? &backdrop_ : nullptr;
  OnResize();
}

// ---- Closing ----

void TFormObject3D::OnCloseQuery(bool& canClose) {
  // OK applies the edit: nothing is left to ask about.
  if (ModalResult() == platform::kModalOk) return;
  // Menus, pages, keys and dialogs edit the working copies without a drag:
  // whatever differs from what the window opened with would be lost as
  // surely as a moved camera.
  if (!list_.SameAs(openedList_) || !scene_.SameAs(openedScene_)) view_->changed = true;
  // The flag may also have been set while the view was being used, so equal copies do not clear
  // it. With nothing changed, canClose keeps the caller's value; otherwise the answer decides, and
  // Yes closes without applying the edit.
  if (!view_->changed) return;
  canClose = neet::ShowDialog(this, Str(22), neet::DT_INFORMATION, neet::DB_YESNO) == neet::DR_YES;
}

QString TFormObject3D::StatusText() const { return statusBar_->text(); }
