/*
 * Builds the layer window and carries its commands to the active layer of the current document.
 * The constructor makes the widgets and menus, but layout and drawing of the list wait until
 * FormCreate has read the settings and set created_. Commands look up the active layer anew
 * through ActiveLayerOf; those with an undo step push the old properties before changing the
 * layer, then mark the engine as edited and refresh the views. UpdateControl goes the other way
 * and loads the controls from the layer, with updatingControls_ raised so that the check boxes do
 * not write back. An opacity drag stays in alphaBar_ until the release applies it.
 */
#include "engine/base/config_file.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/system_services.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/manga_undo.h"
#include "engine/image/image_view.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"

#include "app/brushlayer/form_layer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>

#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/default_place.h"
#include "app/windows/form_control.h"
#include "app/windows/form_undo.h"
#include "app/windows/document_wheel.h"
#include "platform/qt/builtin_pixmaps.h"
#include "platform/qt/child_event_forwarder.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/mouse_up_after.h"
#include "platform/qt/menu_panel_frame.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/window_placement.h"
#include "app/lang/translators.h"

namespace {

// Placement, visibility, detail view and the custom layer presets are all stored under this one
// section, so changing the name loses the user's saved values.
constexpr char kLayerSection[] = "LayerWindow";
constexpr int kLayerOpHeight = 22;
constexpr int kLayerStatusHeight = 19;
constexpr int kScrollWidth = 17;
// The opacity bar's place within the panel. The bar itself works in its own coordinates from 0, 0,
// so only the width and height are shared with alphaBar_.
constexpr int kAlphaX = 68, kAlphaY = 28, kAlphaW = 100, kAlphaH = 17;
// Engine texts 98..109: "Through", "Normal" … "Burn".
constexpr int kBlendTextFirst = 98;
// Counts the folder-only mode 0 as well: a folder offers all 12 modes, another layer the 11 from
// mode 1 on.
constexpr int kBlendModes = 12;
// Layer window text of the status line: "Undo %0MB / Total %1MB".
constexpr int kLayerStatusLine = 8;


// The folder pictures carry coverage in red and the grey level in green.
void CoverageToAlpha(neet::CImage32& image) {
  // Works in place, a row at a time. Both source channels have to be read before the first write,
  // because red and green are themselves overwritten with the grey level. A pixel with red 200 and
  // green 90 becomes grey 90 with alpha 200.
  for (int y = 0; y < image.Height(); ++y) {
    neet::TBpp32* row = image.PixelAddressNC(0, y);
    for (int x = 0; x < image.Width(); ++x) {
      const uint8_t alpha = row[x].r;
      const uint8_t grey = row[x].g;
      row[x].r = row[x].g = row[x].b = grey;
      row[x].a = alpha;
    }
  }
}

}  // namespace

TFormLayer::TFormLayer(QWidget* mainWindow) : platform::ToolWindow(mainWindow) {
  setObjectName(QStringLiteral("TFormLayer"));
  setWindowTitle(QStringLiteral("レイヤー"));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFont(platform::PanelFont(12));
  resize(kClientWidth, kClientHeight);
  // Tick and PopupProp are replaceable functions; these defaults use the engine's clock and the
  // window's own property popup.
  Tick = [] { return neet::NTick(); };
  PopupProp = [this](int index) { PopupLayerProp(index); };
  setAcceptDrops(true);

  const platform::MenuPanelFrame frame = platform::AddMenuPanelFrame(this);
  QVBoxLayout* layout = frame.layout;
  mainMenu_ = frame.menu;

  BuildPanel();
  layout->addWidget(panel_);

  listHost_ = platform::MakeListPanel(this, QStringLiteral("ListLayer"), kScrollWidth);
  listHost_->Display()->setFocusPolicy(Qt::ClickFocus);
  layout->addWidget(listHost_, 1);
  platform::PanelCallbacks c;
  c.resize = [this](int, int) { FormResize(); };
  c.down = [this](int x, int y, neet::TButtonType b) { FormMouseDown(x, y, b); };
  c.move = [this](int x, int y) { FormMouseMove(x, y); };
  c.up = [this](int x, int y, neet::TButtonType b) { FormMouseUp(x, y, b); };
  c.doubleClick = [this](int, int, neet::TButtonType) { FormDblClick(); };
  c.wheel = [this](int, int, int delta) { WheelToDocument(wheel_, delta); };
  // The position is stored in the document's engine before the redraw; without a document the list
  // is still redrawn.
  c.scrolled = [this](int position) {
    // Each document remembers its own place in the list.
    if (DocumentWindow* document = Document(); document && document->Engine())
      document->Engine()->SetLayerListScroll(position);
    UpdateView();
  };
  listHost_->SetCallbacks(c);
  // A release lost to another window would leave a row drag or an eye
  // sweep running on button-less moves.
  listHost_->SetEndLostReleases(true);

  BuildButtons();
  layout->addWidget(panelLayerOp_);
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setFixedHeight(kLayerStatusHeight);
  statusBar_->setSizeGripEnabled(false);
  layout->addWidget(statusBar_);

  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(QStringLiteral("PopupMenu"));
  popupFore2Layer_ = popupMenu_->addAction(QStringLiteral("描画色をレイヤーカラーに(&F)"));
  popupFore2Layer_->setObjectName(QStringLiteral("PopupFore2Layer"));
  popupLayer2Fore_ = popupMenu_->addAction(QStringLiteral("レイヤーカラーを描画色に(&L)"));
  popupLayer2Fore_->setObjectName(QStringLiteral("PopupLayer2Fore"));
  connect(popupFore2Layer_, &QAction::triggered, this, [this] { PopupFore2LayerClick(); });
  connect(popupLayer2Fore_, &QAction::triggered, this, [this] { PopupLayer2ForeClick(); });
  BuildMenus();

  // Wheel and keys over the blend box and the check boxes go to the
  // window: they zoom the document and never change the control.
  for (QWidget* control : {static_cast<QWidget*>(comboBoxMode_), static_cast<QWidget*>(checkBoxProtect_),
                           static_cast<QWidget*>(checkBoxLock_), static_cast<QWidget*>(checkBoxClipping_)}) {
    // hooks_ owns the hook objects, so they live as long as the window. The check boxes and the
    // blend box must exist by now, which is why this loop comes after BuildPanel.
    hooks_.push_back(std::make_unique<CHookMessage>());
    hooks_.back()->Set(this, control, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
  }
}

TFormLayer::~TFormLayer() = default;

void TFormLayer::BuildPanel() {
  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("Panel"));
  panel_->setFixedHeight(kPanelHeight);
  const QFont small = platform::PanelFont(11);
  auto label = [&](const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, panel_);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(small);
    l->move(x, y);
    l->adjustSize();
    return l;
  };
  labelMode_ = label("LabelMode", QStringLiteral("ブレンド"), 8, 10);
  labelAlpha_ = label("LabelAlpha", QStringLiteral("不透明度"), 8, 32);
  labelAlphaValue_ = label("LabelAlphaValue", QStringLiteral("100%"), 174, 32);
  labelAlphaValue_->setMinimumWidth(40);

  comboBoxMode_ = new QComboBox(panel_);
  comboBoxMode_->setObjectName(QStringLiteral("ComboBoxMode"));
  comboBoxMode_->setGeometry(68, 6, 100, 20);
  comboBoxMode_->setMaxVisibleItems(12);
  comboBoxMode_->setFocusPolicy(Qt::ClickFocus);
  comboBoxMode_->setAttribute(Qt::WA_InputMethodEnabled, false);
  // User choices only, and also the same item again: every choice is a step.
  connect(comboBoxMode_, &QComboBox::activated, this, [this](int index) { ComboBoxModeSelect(index); });

  paintBoxAlpha_ = new platform::ImageDisplayWidget(panel_);
  paintBoxAlpha_->setObjectName(QStringLiteral("PaintBoxAlpha"));
  paintBoxAlpha_->setGeometry(kAlphaX, kAlphaY, kAlphaW, kAlphaH);
  paintBoxAlpha_->installEventFilter(this);
  // Only the left button starts or ends a drag. Moves are passed on whatever the button, since
  // PaintBoxAlphaMouseMove itself checks whether a drag is running.
  alphaMouse_.SetHandlers({
      .down = [this](int x, int y, neet::TButtonType b) { if (b == neet::btnLeft) PaintBoxAlphaMouseDown(x, y); },
      .up = [this](int x, int y, neet::TButtonType b) { if (b == neet::btnLeft) PaintBoxAlphaMouseUp(x, y); },
      .move = [this](int x, int y) { PaintBoxAlphaMouseMove(x, y); },
      .doubleClick = {},
      .wheel = {},
  });
  // A release lost to another window would leave the value shown on the
  // bar unapplied; the moves of a pointer back with no button held end it.
  alphaMouse_.SetEndLostReleases(true);
  // Without tracking, Qt sends moves only while a button is held, and the button-less move that
  // ends a lost drag would not arrive.
  paintBoxAlpha_->setMouseTracking(true);
  alphaBar_.InitPos(0, 0, kAlphaW, kAlphaH);
  alphaBar_.InitRange(0, 255, 255);
  // This is the bar's single position, read and set elsewhere as index 0. It has the same 0 to 255
  // scale as a layer's alpha, so no conversion is needed between the two.
  alphaBar_.AddPos(255);

  // The boxes take no focus, so a click on one leaves the keyboard where it was. The width given
  // here is a minimum that the loop below may enlarge.
  auto box = [&](const char* name, const QString& text, int x, int width) {
    auto* b = new QCheckBox(text, panel_);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(small);
    b->setGeometry(x, 51, width, 18);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));
    return b;
  };
  checkBoxProtect_ = box("CheckBoxProtect", QStringLiteral("透明度保護"), 8, 74);
  checkBoxClipping_ = box("CheckBoxClipping", QStringLiteral("クリッピング"), 85, 74);
  checkBoxLock_ = box("CheckBoxLock", QStringLiteral("ロック"), 160, 48);
  // The designed widths were made for a narrower font: each box takes at
  // least its text's width and the next one starts after it.
  int x = 8;
  // x is the first free column. The protect box at 8 with width 74 ends at column 81, so x becomes
  // 83 and the clipping box stays at its designed 85. If the protect text needs 90 pixels, the box
  // ends at 97, x becomes 99 and the clipping box moves there. The boxes must be visited from left
  // to right for this to work.
  for (QCheckBox* b : {checkBoxProtect_, checkBoxClipping_, checkBoxLock_}) {
    b->setGeometry(std::max(x, b->x()), b->y(), std::max(b->width(), b->sizeHint().width()), b->height());
    x = b->geometry().right() + 2;
  }
  // OnClick fires for the program's own changes too; UpdateControl's loads
  // are kept out by the flag.
  connect(checkBoxProtect_, &QCheckBox::toggled, this, [this] {
    if (!updatingControls_) CheckBoxProtectClick();
  });
  connect(checkBoxLock_, &QCheckBox::toggled, this, [this] {
    if (!updatingControls_) CheckBoxLockClick();
  });
  // Clipping is not connected to toggled like the other two boxes: OnClipping inverts the layer's
  // own flag instead of reading the box, and UpdateControl then sets the box to match the layer.
  platform::OnMouseUpAfter(checkBoxClipping_, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
    if (button == Qt::LeftButton) OnClipping(false);
  });
}

void TFormLayer::BuildButtons() {
  panelLayerOp_ = new QWidget(this);
  panelLayerOp_->setObjectName(QStringLiteral("PanelLayerOp"));
  panelLayerOp_->setFixedHeight(kLayerOpHeight);
  struct Button {
    const char* name;
    const char* picture;
    const char* hint;
    int x;
  };
  // The order is relied on elsewhere: UpdateControl treats entries 0 to 5 as the add buttons and 6
  // as remove, LayoutButtons moves entry 6, and the connects below use the same numbers. The x of
  // the remove button is only its first place.
  static const Button kButtons[7] = {
      {"SpeedButtonAdd1", "layer_add1", "1 bpp レイヤーを追加", 0},
      {"SpeedButtonAdd8", "layer_add8", "8 bpp レイヤーを追加", 20},
      {"SpeedButtonAdd32", "layer_add32", "32 bpp レイヤーを追加", 40},
      {"SpeedButtonAddVector", "layer_add_vector", "ベクターレイヤーを追加", 60},
      {"SpeedButtonAddCustom", "layer_add_custom", "カスタムレイヤーを追加", 84},
      {"SpeedButtonAddFolder", "layer_add_folder", "フォルダーを追加", 110},
      {"SpeedButtonRemove", "layer_remove", "レイヤーを削除", 213},
  };
  for (size_t i = 0; i < 7; ++i) {
    auto* b = new QToolButton(panelLayerOp_);
    b->setObjectName(QString::fromLatin1(kButtons[i].name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(platform::BuiltinIcon(kButtons[i].picture));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(QString::fromUtf8(kButtons[i].hint));
    b->setGeometry(kButtons[i].x, 1, 20, 20);
    speedButtons_[i] = b;
  }
  connect(speedButtons_[0], &QToolButton::clicked, this, [this] { AddLayer1(); });
  connect(speedButtons_[1], &QToolButton::clicked, this, [this] { AddLayer8(); });
  connect(speedButtons_[2], &QToolButton::clicked, this, [this] { AddLayer32(); });
  connect(speedButtons_[3], &QToolButton::clicked, this, [this] { AddLayerVector(); });
  connect(speedButtons_[4], &QToolButton::clicked, this, [this] { SpeedButtonAddCustomClick(); });
  connect(speedButtons_[5], &QToolButton::clicked, this, [this] { AddLayerFolder(); });
  connect(speedButtons_[6], &QToolButton::clicked, this, [this] { RemoveLayer(true); });
  popupMenuCustom_ = new QMenu(this);
  popupMenuCustom_->setObjectName(QStringLiteral("PopupMenuCustom"));
  // The captions are placeholders with the slot number. The slot is captured by value, so each
  // action keeps its own number after the loop has ended.
  for (int i = 0; i < kCustomSlots; ++i) {
    QAction* a = popupMenuCustom_->addAction(QStringLiteral("Undefined%1").arg(i));
    a->setObjectName(QStringLiteral("Custom%1Item").arg(i));
    connect(a, &QAction::triggered, this, [this, i] { AddCustomLayer(i); });
  }
}

void TFormLayer::BuildMenus() {
  layerItem_ = mainMenu_->addMenu(QStringLiteral("レイヤー(&L)"));
  layerItem_->setObjectName(QStringLiteral("LayerItem"));
  editItem_ = mainMenu_->addMenu(QStringLiteral("編集(&E)"));
  editItem_->setObjectName(QStringLiteral("EditItem"));
  convertItem_ = mainMenu_->addMenu(QStringLiteral("変換(&T)"));
  convertItem_->setObjectName(QStringLiteral("ConvertItem"));

  // Makes an entry with a caption and an object name but no handler. Entries that need one are
  // connected by command, by a connect beside them, or left for later wiring.
  auto add = [](QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  // Adds to the layer menu only and connects the entry to a member function without parameters.
  // Handlers with parameters, such as AddCustomLayer with its slot, need a lambda of their own.
  auto command = [&](const char* name, const QString& caption, void (TFormLayer::*handler)()) {
    QAction* a = add(layerItem_, name, caption);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
  };
  command("LayerAdd1Item", QStringLiteral("追加・1bpp / モノクロ(&M)"), &TFormLayer::AddLayer1);
  command("LayerAdd8Item", QStringLiteral("追加・8bpp / グレー(&G)"), &TFormLayer::AddLayer8);
  command("LayerAdd32Item", QStringLiteral("追加・32bpp / カラー(&T)"), &TFormLayer::AddLayer32);
  command("LayerAddVectorItem", QStringLiteral("追加・ベクター(&V)"), &TFormLayer::AddLayerVector);
  command("LayerAddFolderItem", QStringLiteral("追加・フォルダー(&F)"), &TFormLayer::AddLayerFolder);
  layerItem_->addSeparator();
  layerAddCustomItem_ = layerItem_->addMenu(QStringLiteral("追加・カスタム(&A)"));
  layerAddCustomItem_->setObjectName(QStringLiteral("LayerAddCustomItem"));
  for (int i = 0; i < kCustomSlots; ++i) {
    QAction* a = layerAddCustomItem_->addAction(QStringLiteral("Undefined%1").arg(i));
    a->setObjectName(QStringLiteral("LayerAddCustom%1Item").arg(i));
    connect(a, &QAction::triggered, this, [this, i] { AddCustomLayer(i); });
  }
  layerAddCustomItem_->addSeparator();
  QAction* current = add(layerAddCustomItem_, "LayerAddCustomCurrentItem", QStringLiteral("アクティブレイヤーの設定を保存(&A)..."));
  connect(current, &QAction::triggered, this, [this] { LayerAddCustomCurrentItemClick(); });
  command("LayerAddFileItem", QStringLiteral("追加・ファイルから(I)..."), &TFormLayer::LayerAddFileItemClick);
  layerItem_->addSeparator();
  command("LayerCopyItem", QStringLiteral("複製(&C)"), &TFormLayer::OnDuplicate);
  add(layerItem_, "LayerRasterItem", QStringLiteral("ラスタライズ(&R)..."));
  layerItem_->addSeparator();
  layerMaskItem_ = add(layerItem_, "LayerMaskItem", QStringLiteral("下のレイヤーのマスクにする(&K)"));
  layerMaskInverseItem_ = add(layerItem_, "LayerMaskInverseItem", QStringLiteral("下のレイヤーの逆マスクにする(&I)"));
  connect(layerMaskItem_, &QAction::triggered, this, [this] { OnMask(); });
  connect(layerMaskInverseItem_, &QAction::triggered, this, [this] { OnMaskInv(); });
  layerItem_->addSeparator();
  command("LayerPropertyItem", QStringLiteral("プロパティ(&P)..."), &TFormLayer::OnProp);
  layerItem_->addSeparator();
  command("LayerDeleteItem", QStringLiteral("削除(&D)"), &TFormLayer::OnDelete);
  connect(layerItem_, &QMenu::aboutToShow, this, [this] { LayerItemClick(); });

  add(editItem_, "EditMergeItem", QStringLiteral("下のレイヤーと結合(&M)"));
  add(editItem_, "EditMergeFolderItem", QStringLiteral("フォルダーを結合(&O)"));
  QMenu* rotate = editItem_->addMenu(QStringLiteral("回転・反転(&T)"));
  rotate->setObjectName(QStringLiteral("EditRotateItem"));
  add(rotate, "EditRotateMirrorItem", QStringLiteral("左右反転(&H)"));
  add(rotate, "EditRotateUpsideItem", QStringLiteral("上下反転(&V)"));
  add(rotate, "EditRotateRightItem", QStringLiteral("90度 (時計回り)(&R)"));
  add(rotate, "EditRotateLeftItem", QStringLiteral("90度 (反時計回り)(&L)"));
  add(rotate, "EditRotate180Item", QStringLiteral("180度(&1)"));
  add(rotate, "EditRotateRadItem", QStringLiteral("角度を指定して回転(&A)..."));
  add(editItem_, "EditStretchItem", QStringLiteral("拡大縮小(&S)..."));
  add(editItem_, "EditExpandItem", QStringLiteral("領域を拡張(&X)..."));
  add(editItem_, "EditContractItem", QStringLiteral("領域を縮小(&C)..."));
  add(editItem_, "EditHomogenItem", QStringLiteral("均一化(&U)..."));
  editItem_->addSeparator();
  add(editItem_, "EditFore2LayerItem", QStringLiteral("描画色 -> レイヤーカラー(&F)"));
  add(editItem_, "EditLayer2ForeItem", QStringLiteral("レイヤーカラー -> 描画色(&G)"));
  editItem_->addSeparator();
  etcDetailViewItem_ = add(editItem_, "EtcDetailViewItem", QStringLiteral("レイヤーの詳細表示(&D)"));
  etcDetailViewItem_->setCheckable(true);
  connect(etcDetailViewItem_, &QAction::triggered, this, [this] { EtcDetailViewItemClick(); });
  connect(editItem_, &QMenu::aboutToShow, this, [this] { EditItemClick(); });

  add(convertItem_, "Convert1bppItem", QStringLiteral("1bpp レイヤーに変換(&1)..."));
  add(convertItem_, "Convert8bppItem", QStringLiteral("8bpp レイヤーに変換(&8)..."));
  add(convertItem_, "Convert32bppItem", QStringLiteral("カラーレイヤーに変換(&C)..."));
  add(convertItem_, "ConvertHalftoneItem", QStringLiteral("網点を確定(&H)..."));
  add(convertItem_, "ConvertAlphaItem", QStringLiteral("不透明化(&O)..."));
  add(convertItem_, "ConvertBrightItem", QStringLiteral("線画に変換(&L)..."));
  connect(convertItem_, &QMenu::aboutToShow, this, [this] { ConvertItemClick(); });
  // Called last, when the layer, edit and convert menus are complete.
  ConnectLayerCommands();
}

void TFormLayer::LoadIcons() {
  // The position in this table is the icon number given to the list, so the entries have to keep
  // the order the list expects.
  static const char* const kKinds[neet::CMangaViewLayer::kLayerIconCount] = {
      "layer_kind_colour", "layer_kind_grey", "layer_kind_mono", "layer_kind_vector",
      "layer_kind_mask",   "layer_kind_mask_inv", "layer_kind_text"};
  for (int i = 0; i < neet::CMangaViewLayer::kLayerIconCount; ++i) {
    // The kind and pin pictures are passed by address and held in members, so the pointers stay
    // valid as long as the window's members do.
    neet::LoadResource(kKinds[i], &layerIcons_[size_t(i)]);
    list_.SetLayerIcon(&layerIcons_[size_t(i)], i);
  }
  neet::LoadResource("layer_pin", &pinIcons_[0]);
  neet::LoadResource("layer_pin2", &pinIcons_[1]);
  list_.SetPinIcon(&pinIcons_[0], 0);
  list_.SetPinIcon(&pinIcons_[1], 1);
  // One local image is reused for the remaining pictures, and the list is given one only after its
  // load succeeded. A failed load leaves that icon unset.
  neet::CImage32 icon;
  if (neet::LoadResource("layer_draft", &icon)) list_.SetDraftIcon(icon);
  if (neet::LoadResource("layer_lock", &icon)) list_.SetLockIcon(icon);
  if (neet::LoadResource("layer_clip", &icon)) list_.SetClipIcon(icon);
  const char* const kFolders[2] = {"layer_folder_open", "layer_folder_close"};
  // Index 0 is the open folder and 1 the closed one. The conversion to alpha must come before the
  // hand-over, because the loaded picture still has its coverage in red.
  for (int i = 0; i < 2; ++i) {
    if (!neet::LoadResource(kFolders[i], &icon)) continue;
    CoverageToAlpha(icon);
    list_.SetFolderIcon(icon, i);
  }
}

// Second stage of construction, run with the settings store. The list is initialised and given its
// icons first, then the window is placed, and only then is drawing opened by created_. Detail view
// starts on and stays on unless the store holds another value.
void TFormLayer::FormCreate(const neet::CConfigFile& store) {
  previewIndex_ = -1;
  previewDocument_ = nullptr;
  lastPress_ = 0;
  list_.Initialize(listHost_->VScrollBar(), 0);
  list_.SetDetailView(true);
  LoadIcons();

  QRect outer = platform::OuterGeometry(this);
  // The layout needs the panel, one row and the bar; the clamp keeps a
  // damaged file from sizing the list's image to gigabytes.
  const QSize layout(kClientWidth / 2, kPanelHeight + kLayerOpHeight + kLayerStatusHeight + 40);
  // Success takes the stored place and reads the two options. Failure falls back to the default
  // corner and shows the window, and the stored Visible and DetailView are then not read at all.
  if (platform::ReadPlacement(store, kLayerSection, layout, platform::AvailableScreenAreas(), outer)) {
    SetShown(true);
    platform::ApplyPlacement(this, outer, true);
    // Starts as true, so a store with a placement but no Visible entry shows the window.
    bool visible = true;
    if (neet::ConfigGetBool(store, kLayerSection, "Visible", visible)) SetShown(visible);
    bool detail = true;
    if (neet::ConfigGetBool(store, kLayerSection, "DetailView", detail)) list_.SetDetailView(detail);
    if (Shown()) ShowTool();
  } else {
    InitWindowPos();
  }
  // Outside the branch above, so the presets are read even when the stored placement could not be
  // used.
  ReadCustomLayerPresets(store, kLayerSection, custom_);
  // Has to be set before the next call: FormResize and UpdateView return at once while it is
  // false, and the list would get no size.
  created_ = true;
  FormResize();
  UpdateControl();
}

void TFormLayer::InitWindowPos() {
  // The main window's lower right corner, above its status bar.
  const TMainWindowFrame m = MainWindowFrame(parentWidget());
  // Lines up the right edge 2 pixels inside the main window's. The top is found the same way from
  // the bottom edge, less the status bar, but never lies above minTop, which matters when the main
  // window is low.
  const int left = m.frame.left() + m.frame.width() - 2 - kDefaultWidth;
  const int top = std::max(m.frame.top() + m.frame.height() - 4 - kDefaultHeight - m.statusHeight, m.minTop);
  // On a low screen the tool options and the undo window above reach down
  // into this corner; the list shortens rather than hide their controls.
  const QRect frame = ClearBelow(QRect(left, top, kDefaultWidth, kDefaultHeight), kMinDefaultHeight,
                                 {FormControl, FormUndo});
  platform::ApplyPlacement(this, frame, true);
  ShowTool();
}

// Writes the same entries that FormCreate reads; an entry added to one needs its counterpart in
// the other.
void TFormLayer::SaveConfig(neet::CConfigFile& store) const {
  platform::WritePlacement(store, kLayerSection, platform::OuterGeometry(this), true);
  neet::ConfigSetBool(store, kLayerSection, "Visible", Shown());
  neet::ConfigSetBool(store, kLayerSection, "DetailView", list_.DetailView());
  WriteCustomLayerPresets(store, kLayerSection, custom_);
}

// The current document is asked for at each use and not stored, so a command cannot act on a
// document that was current earlier. Null without a main window; callers check the result.
DocumentWindow* TFormLayer::Document() { return MainForm ? MainForm->AC() : nullptr; }

// Index and layer are valid together: the index is set to −1 first and changes only when the
// active index lies within 0 to LayerNum() − 1. A layer returned here also proves that the
// document and its engine exist, so the callers use both without another check.
neet::CMangaLayer* TFormLayer::ActiveLayerOf(DocumentWindow* document, int* index) {
  *index = -1;
  neet::CMangaEngine* engine = document ? document->Engine() : nullptr;
  if (!engine) return nullptr;
  const int i = engine->ActiveIndex();
  if (i < 0 || i >= engine->LayerNum()) return nullptr;
  *index = i;
  return engine->LayerAt(i);
}

// The event hub's history goes first, and the document's own is used only without a hub. The
// result may be null, with a hub as well as without, so callers test it and then carry out the
// change without an undo step.
neet::CMangaUndo* TFormLayer::History(DocumentWindow* document) {
  if (!document) return nullptr;
  if (neet::CMangaEvent* hub = document->Hub()) return hub->Undo();
  return document->Undo();
}

void TFormLayer::RefreshUndoWindow() {
  if (FormUndo) FormUndo->UpdateControl();
}

void TFormLayer::resizeEvent(QResizeEvent* event) {
  platform::ToolWindow::resizeEvent(event);
  LayoutButtons();
  FormResize();
}

void TFormLayer::showEvent(QShowEvent* event) {
  platform::ToolWindow::showEvent(event);
  LayoutButtons();
  FormResize();
}

// The button's width and 1 pixel are taken from the bar's right end: a bar 234 wide and a button
// 20 wide give 213. The lower bound of 0 keeps the button's left edge visible in a bar narrower
// than that.
void TFormLayer::LayoutButtons() {
  // The remove button keeps its right edge 1 pixel inside the bar's.
  QToolButton* remove = speedButtons_[6];
  remove->move(std::max(panelLayerOp_->width() - remove->width() - 1, 0), remove->y());
}

// Fits the list to its display before drawing, so changes that affect the layout come through here
// and not just through UpdateView. It also has to cope with having no document, when the view is
// null.
void TFormLayer::FormResize() {
  if (!created_) return;
  DocumentWindow* document = Document();
  neet::CMangaView* view = document ? document->View() : nullptr;
  const QSize area = listHost_->Display()->size();
  // A display that has no area yet is passed on as 1 by 1, so the list never gets a size of zero.
  list_.OnResize(view, std::max(area.width(), 1), std::max(area.height(), 1));
  // A preview belongs to the document it was drawn for.
  if (previewDocument_ && previewDocument_ != document) {
    previewIndex_ = -1;
    previewDocument_ = nullptr;
  }
  UpdateView();
}

void TFormLayer::UpdateView() {
  if (!created_) return;
  DocumentWindow* document = Document();
  list_.UpdateView(listHost_->Display(), document ? document->View() : nullptr);
  DrawAlphaBar();
}

void TFormLayer::DrawAlphaBar() { alphaBar_.Display(paintBoxAlpha_); }

// ---- Blend modes ----

void TFormLayer::SetBlendCombo(QComboBox* box, const neet::CMangaLayer* layer) {
  box->clear();
  const bool folder = layer && layer->Type() == neet::layerTypeFolder;
  // Mode 0 is offered to folders only, so other lists start at mode 1 and their indices are one
  // less than the mode. LayerMode2Index and Index2LayerMode make up for this shift and must change
  // along with it.
  for (int mode = folder ? 0 : 1; mode < kBlendModes; ++mode)
    box->addItem(neet::ToQString(neet::S(kBlendTextFirst + mode)));
  box->setCurrentIndex(LayerMode2Index(layer));
}

// A layer with mode 1 gives index 0, while a folder with mode 1 gives index 1. Without a layer the
// result is −1, which a combo box takes as no selection.
int TFormLayer::LayerMode2Index(const neet::CMangaLayer* layer) {
  if (!layer) return -1;
  return layer->Type() == neet::layerTypeFolder ? int(layer->Mode()) : int(layer->Mode()) - 1;
}

// The inverse of LayerMode2Index: index 10 is mode 11 for a layer and mode 10 for a folder. An
// index outside the list, including −1, falls back to the normal mode, so the cast to TLayerMode
// gets a number from 0 to 11.
int TFormLayer::Index2LayerMode(int index, bool folder) {
  if (folder) return index >= 0 && index < kBlendModes ? index : neet::layerModeNormal;
  return index >= 0 && index < kBlendModes - 1 ? index + 1 : neet::layerModeNormal;
}

void TFormLayer::ComboBoxModeSelect(int index) {
  int active = -1;
  DocumentWindow* document = Document();
  neet::CMangaLayer* layer = ActiveLayerOf(document, &active);
  if (!layer) return;
  neet::CWaitCursorScope wait;
  // The step stores the properties as they are now, so it has to be pushed before SetMode; pushed
  // later, it would record the new mode and undo would change nothing.
  if (neet::CMangaUndo* undo = History(document))
    undo->PushUndoLayerProp(active, layer->Prop(), "Layer Property (Blend)");
  layer->SetMode(neet::TLayerMode(Index2LayerMode(index, layer->Type() == neet::layerTypeFolder)));
  document->UpdateViewDirty();
  document->Engine()->Edit();
  if (MainForm) MainForm->FormUpdate(update_flags::kNaviResize);
  UpdateView();
  RefreshUndoWindow();
}

// ---- Opacity ----

QString TFormLayer::Per(int alpha) {
  // The cast cuts the fraction off instead of rounding: 128 is 50.2 and shows 50%, 254 is 99.6 and
  // shows 99%. Only the full 255 shows 100%.
  return QString::number(int(double(alpha) / 255.0 * 100.0)) + QLatin1Char('%');
}

// The press is also handled as a move, so the bar and the label show the value under the pointer
// before the mouse has moved at all.
void TFormLayer::PaintBoxAlphaMouseDown(int x, int y) {
  if (!Document()) return;
  alphaBar_.OnMouseDown(x, y);
  PaintBoxAlphaMouseMove(x, y);
}

// Hover moves arrive too, because of the mouse tracking. Only during a drag are the bar and the
// label refreshed; the layer itself is left alone until the release.
void TFormLayer::PaintBoxAlphaMouseMove(int x, int y) {
  alphaBar_.OnMouseMove(x, y);
  if (!alphaBar_.dragging) return;
  DrawAlphaBar();
  labelAlphaValue_->setText(Per(int(alphaBar_.Pos(0))));
}

// Without a drag or an active layer nothing is applied, but the code below still ends the drag.
// The value is taken from the bar before OnMouseUp, while the drag is still running.
void TFormLayer::PaintBoxAlphaMouseUp(int x, int y) {
  int active = -1;
  DocumentWindow* document = Document();
  neet::CMangaLayer* layer = alphaBar_.dragging ? ActiveLayerOf(document, &active) : nullptr;
  if (layer) {
    // The layer changes once, at the release, also for an unchanged value.
    neet::CWaitCursorScope wait;
    if (neet::CMangaUndo* undo = History(document))
      undo->PushUndoLayerProp(active, layer->Prop(), "Layer Property (Opacity)");
    layer->SetAlpha(uint8_t(std::clamp(int(alphaBar_.Pos(0)), 0, 255)));
    document->UpdateViewDirty();
    document->Engine()->Edit();
    UpdateView();
    if (MainForm) MainForm->FormUpdate(update_flags::kNaviResize);
    RefreshUndoWindow();
  }
  alphaBar_.OnMouseUp(x, y);
  // Cleared in every case, because UpdateControl leaves the bar and its label alone while dragging
  // is set; a flag left behind would keep the opacity display from following the layer.
  alphaBar_.dragging = false;
  DrawAlphaBar();
}

// ---- Flags ----

void TFormLayer::CheckBoxProtectClick() { SetFlagFromBox(checkBoxProtect_, false, &neet::CMangaLayer::SetProtectAlpha); }

// A call from the box uses the state the box already has; any other call inverts the box first. A
// disabled box means that the active layer is not 32-bit or that there is none, and the call then
// does nothing.
void TFormLayer::OnProtectAlpha(bool fromBox) {
  if (checkBoxProtect_->isEnabled()) SetFlagFromBox(checkBoxProtect_, !fromBox, &neet::CMangaLayer::SetProtectAlpha);
}

void TFormLayer::CheckBoxLockClick() {
  SetFlagFromBox(checkBoxLock_, false, &neet::CMangaLayer::SetLocked);
  UpdateView();
}

// The list is redrawn only when there was a layer to change.
void TFormLayer::OnLock(bool fromBox) {
  if (SetFlagFromBox(checkBoxLock_, !fromBox, &neet::CMangaLayer::SetLocked)) UpdateView();
}

// The box is the source of the new value: it is inverted first if asked, then its state is written
// to the layer through the given setter. Returns false only when there is no active layer, and the
// box is then left as it was.
bool TFormLayer::SetFlagFromBox(QCheckBox* box, bool invertBox, void (neet::CMangaLayer::*set)(bool)) {
  int active = -1;
  DocumentWindow* document = Document();
  neet::CMangaLayer* layer = ActiveLayerOf(document, &active);
  if (!layer) return false;
  if (invertBox) {
    // setChecked sends toggled, whose handler would call this function again for the same change;
    // the flag holds that handler back.
    updatingControls_ = true;
    box->setChecked(!box->isChecked());
    updatingControls_ = false;
  }
  // Both flags are remembered because the setter is a parameter and either may change. Writing the
  // value a flag already has leaves the document unmarked.
  const bool locked = layer->Locked(), protect = layer->ProtectAlpha();
  (layer->*set)(box->isChecked());
  // No undo step, but the flag is saved with the document: closing must
  // still ask to save it, and the close question asks the history too.
  if (layer->Locked() != locked || layer->ProtectAlpha() != protect) {
    document->Engine()->Edit();
    if (neet::CMangaUndo* undo = History(document)) undo->MarkChangedOutside();
  }
  return true;
}

void TFormLayer::OnClipping(bool /*unused*/) {
  int active = -1;
  DocumentWindow* document = Document();
  neet::CMangaLayer* layer = ActiveLayerOf(document, &active);
  if (!layer) return;
  neet::CMangaEngine* engine = document->Engine();
  // The rule of the check box: a masked layer never clips, and only a
  // layer with something to clip to starts clipping.
  if (layer->Masking() || (!layer->Clipping() && !engine->Clippable(active))) {
    // A click may have inverted the box already, so a refused change has to load the layer's real
    // state back into it.
    UpdateControl();
    return;
  }
  neet::CWaitCursorScope wait;
  if (neet::CMangaUndo* undo = History(document)) undo->PushUndoLayerProp(active, layer->Prop(), "Clipping");
  layer->SetClipping(!layer->Clipping());
  if (neet::CMangaView* view = document->View()) view->AddDirty();
  engine->Edit();
  if (MainForm) MainForm->FormUpdate(0x121);
  UpdateControl();
  RefreshUndoWindow();
}

namespace {

// The mask steps: none → normal / inverted, and a second press of the same
// kind removes it.
void StepMask(neet::CMangaLayer* layer, int kind) {
  // For example, kind 0 on an unmasked layer sets a normal mask, kind 1 then turns it into an
  // inverted one, and kind 1 again removes it. The last step leaves the type as it is, which does
  // no harm because masking sets it anew when it starts.
  if (!layer->Masking()) {
    layer->SetMasking(true);
    layer->SetMaskingType(kind);
  } else if (layer->MaskingType() == kind) {
    layer->SetMasking(false);
  } else {
    layer->SetMaskingType(kind);
  }
}

}  // namespace

void TFormLayer::OnMask() { MaskCommand(0); }

void TFormLayer::OnMaskInv() { MaskCommand(1); }

// Serves both mask commands, with kind 0 for normal and 1 for inverted. A layer that already masks
// can still be switched or released when nothing below it is maskable; that condition applies only
// to starting.
void TFormLayer::MaskCommand(int kind) {
  int active = -1;
  DocumentWindow* document = Document();
  neet::CMangaLayer* layer = ActiveLayerOf(document, &active);
  if (!layer) return;
  neet::CMangaEngine* engine = document->Engine();
  // As the menu: a clipped layer never masks, and only a layer with
  // something below to mask starts masking.
  if (layer->Clipping() || (!layer->Masking() && !engine->Maskable(active))) return;
  if (neet::CMangaUndo* undo = History(document)) undo->PushUndoLayerProp(active, layer->Prop(), "Mask");
  StepMask(layer, kind);
  UpdateControl();
  if (neet::CMangaView* view = document->View()) view->AddDirty();
  engine->Edit();
  if (MainForm) MainForm->FormUpdate(0x120);
  RefreshUndoWindow();
}

// FormResize and not UpdateView, because the list has to go through OnResize again after its
// display mode has changed.
void TFormLayer::EtcDetailViewItemClick() {
  list_.SetDetailView(!list_.DetailView());
  FormResize();
}

// ---- Controls and status ----

void TFormLayer::UpdateControl() {
  // Raised for the whole load: the setChecked calls below send toggled, and the handlers would
  // otherwise write the values back to the layer.
  updatingControls_ = true;
  int active = -1;
  DocumentWindow* document = Document();
  neet::CMangaLayer* layer = ActiveLayerOf(document, &active);
  if (layer) {
    neet::CMangaEngine* engine = document->Engine();
    comboBoxMode_->setEnabled(true);
    // Refilling the list needs no guard, since activated is sent for the user's choices only.
    SetBlendCombo(comboBoxMode_, layer);
    // During a drag the bar holds a value that the layer does not have yet; loading the layer's
    // alpha now would pull the bar back under the user's pointer.
    if (!alphaBar_.dragging) {
      alphaBar_.SetPosForce(0, layer->Alpha());
      labelAlphaValue_->setText(Per(layer->Alpha()));
    }
    labelAlphaValue_->setVisible(true);
    checkBoxLock_->setEnabled(true);
    checkBoxLock_->setChecked(layer->Locked());
    // A layer that already clips keeps the box enabled even when it has nothing left to clip to,
    // so clipping can still be turned off. Masking overrides this two lines below, so the order of
    // the calls matters.
    checkBoxClipping_->setEnabled(layer->Clipping() || engine->Clippable(active));
    checkBoxClipping_->setChecked(layer->Clipping());
    if (layer->Masking()) checkBoxClipping_->setEnabled(false);
    // For other layer types the box is shown cleared and disabled whatever the layer's flag says;
    // the flag itself is not touched.
    const bool colour = layer->Type() == neet::layerType32;
    checkBoxProtect_->setEnabled(colour);
    checkBoxProtect_->setChecked(colour && layer->ProtectAlpha());
    const bool canAdd = engine->CanAddLayer();
    // The six add buttons share one condition; remove, at index 6, has its own.
    for (size_t i = 0; i < 6; ++i) speedButtons_[i]->setEnabled(canAdd);
    speedButtons_[6]->setEnabled(engine->CanRemoveLayer());
  } else {
    // Without a layer the controls are emptied as well as disabled, so nothing of the previous
    // document remains visible. The bar returns to full opacity.
    comboBoxMode_->clear();
    comboBoxMode_->setEnabled(false);
    alphaBar_.SetPosForce(0, 255);
    labelAlphaValue_->setVisible(false);
    labelAlphaValue_->setText(QStringLiteral("255"));
    for (QCheckBox* box : {checkBoxProtect_, checkBoxLock_, checkBoxClipping_}) {
      box->setEnabled(false);
      box->setChecked(false);
    }
    for (QToolButton* button : speedButtons_) button->setEnabled(false);
  }
  updatingControls_ = false;
  DrawAlphaBar();
}

// An undo size between 1 byte and 10 MiB gets two decimals, so a small history does not read as
// zero: 1572864 bytes show as 1.50. Exactly 10485760 bytes show as 10, and an empty history as
// plain 0. The total is cut to whole MiB.
QString TFormLayer::StatusText(uint64_t undoBytes, uint64_t totalBytes) {
  constexpr uint64_t kTwoDecimalsBelow = 10ull * 1048576ull;
  QString undo;
  if (undoBytes != 0 && undoBytes < kTwoDecimalsBelow)
    undo = QString::number(double(undoBytes) / 1048576.0, 'f', 2);
  else
    undo = QString::number(undoBytes >> 20);
  QString line = neet::ToQString(LayerStr(kLayerStatusLine));
  // Plain replacement, because QString::arg knows place markers only from %1 upwards and would
  // leave %0 standing.
  line.replace(QStringLiteral("%0"), undo);
  line.replace(QStringLiteral("%1"), QString::number(totalBytes >> 20));
  return line;
}

void TFormLayer::UpdateStatus() {
  // Stays empty without a document, which clears the status line below.
  QString text;
  DocumentWindow* document = Document();
  if (document && document->Engine()) {
    // Kept in 64 bits all the way: a history past 2 GiB stays positive.
    const uint64_t undo = document->Undo() ? document->Undo()->Size() : 0;
    const uint64_t total =
        document->Engine()->Size() + undo + (document->View() ? document->View()->Size() : 0);
    text = StatusText(undo, total);
  }
  // An unchanged text is not set again, which spares the status bar a redraw when this is called
  // often.
  if (statusBar_->currentMessage() != text) statusBar_->showMessage(text);
}

// ---- Events ----

bool TFormLayer::eventFilter(QObject* watched, QEvent* event) {
  // Mouse events on the bar are translated by alphaMouse_ and end here, so the widget and the
  // window do not handle them a second time. A double click is passed on like a press.
  if (watched == paintBoxAlpha_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
        alphaMouse_.Handle(event);
        return true;
      // Passed to alphaMouse_ as well but not swallowed: the break leads to the base class, so the
      // normal handling of a deactivation still takes place.
      case QEvent::WindowDeactivate:
        alphaMouse_.Handle(event);
        break;
      default:
        break;
    }
  }
  return platform::ToolWindow::eventFilter(watched, event);
}

// Uses the same wheel_ as the list's wheel callback. Accepting the event keeps Qt from offering it
// to the parent too, where the same turn could be handled twice.
void TFormLayer::wheelEvent(QWheelEvent* event) {
  WheelToDocument(wheel_, platform::WheelTurn(*event));
  event->accept();
}

// The base class handles the key first, so the redraw and the cursor update that follow show the
// state after it. The release handler keeps the same order.
void TFormLayer::keyPressEvent(QKeyEvent* event) {
  platform::ToolWindow::keyPressEvent(event);
  UpdateView();
  UpdateCursor();
}

void TFormLayer::keyReleaseEvent(QKeyEvent* event) {
  platform::ToolWindow::keyReleaseEvent(event);
  UpdateView();
  UpdateCursor();
}

// The captions in the interface language, once, before the window first shows.
void TFormLayer::OnFirstShow() { TranslateLayer(); }
