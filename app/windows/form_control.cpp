/*
 * Builds the tool option window with a panel of controls for each group of tools, shows the panel
 * that suits the current tool, and carries the controls' values into the main window's drawing
 * state. The controls are created once under object names, and tables of those names drive both
 * the periodic copy in UpdateTimer and the loading and saving of settings. Values that need
 * conversion or an immediate effect, such as fill width, fill opacity and brush mode, go through
 * their own handlers instead. The constructor must build the panels before anything looks a
 * control up by name, and FormCreate then restores the settings and picks the first panel.
 */
#include "engine/base/arith.h"
#include "engine/base/config_file.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_layer.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"

#include "app/windows/form_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <cmath>

#include "app/brushlayer/form_brush.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_align.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/stamp_preview.h"
#include "app/windows/tool_table.h"
#include "platform/qt/change_events.h"
#include "platform/qt/child_event_forwarder.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"
#include "platform/qt/window_placement.h"
#include "app/lang/translators.h"

namespace {

constexpr char kControlSection[] = "ControlWindow";
// Stands in for the document's resolution when no document is open or its own is not positive, so
// conversions always have a positive divisor.
constexpr int kDefaultDpi = 600;
constexpr int kStampSide = 50;

using K = TFormControl::Kind;
// Gives the address of a drawing state member as an untyped pointer, so the compiler cannot check
// the entry's kind against the member. UpdateTimer writes bool for Check, int64_t for Check64 and
// Index64, int32_t for Index and Position, and double for Ratio. An entry with the wrong kind
// would write the wrong number of bytes into the state.
#define FIELD(member) [](neet::CMangaControl& c) -> void* { return &c.member; }

// Every control that feeds the drawing state, and those kept only in the
// settings (no field).
const std::vector<TFormControl::Binding> kBindings = {
    {"ComboBoxBrushBuffer", K::Index64, FIELD(brushBuffer)},
    {"CheckBoxBrushBezier", K::Check64, FIELD(brushBezier)},
    {"CheckBoxBrushPress", K::Check, FIELD(brushPress)},
    {"CheckBoxBrushAA", K::Check, FIELD(brushAA)},
    {"CheckBoxBrushDither", K::Check, FIELD(brushDither)},
    {"CheckBoxErasePressureSize", K::Check, FIELD(eraserBrush.pressWidth)},
    {"CheckBoxErasePressureTrans", K::Check, FIELD(eraserBrush.pressTrans)},
    {"CheckBoxEraseFade", K::Check, FIELD(eraserBrush.softEdge)},
    {"CheckBoxEraseDither", K::Check, FIELD(eraseDither)},
    {"UpDownDot", K::Position, FIELD(dotSize)},
    {"ComboBoxStampMode", K::Index64, FIELD(stampMode)},
    {"ComboBoxStampType", K::Index64, FIELD(stampType)},
    {"CheckBoxFillAA", K::Check, FIELD(fillAA)},
    {"CheckBoxFillCenter", K::Check, FIELD(fillCenter)},
    {"CheckBoxFillOddEven", K::Check, FIELD(fillOddEven)},
    {"CheckBoxFillAspect", K::Check, FIELD(fillAspect)},
    {"CheckBoxFillRound", K::Check, FIELD(fillRound)},
    {"UpDownFillRound", K::Ratio, FIELD(fillRoundRatio)},
    {"ComboBoxBucketType", K::Index, FIELD(bucketType)},
    {"UpDownBucketExtend", K::Position, FIELD(bucketExtend)},
    {"CheckBoxBucketAA", K::Check, FIELD(bucketAA)},
    {"CheckBoxBucketProtect", K::Check, FIELD(bucketProtect)},
    {"ComboBoxGradType", K::Index, FIELD(gradType)},
    {"ComboBoxGradWrap", K::Index, FIELD(gradWrap)},
    {"ComboBoxGradFill", K::Index, FIELD(gradFill)},
    {"CheckBoxSelectAA", K::Check, FIELD(selectAA)},
    {"CheckBoxSelectCenter", K::Check, FIELD(selectCenter)},
    {"CheckBoxSelectOddEven", K::Check, FIELD(selectOddEven)},
    {"CheckBoxSelectAspect", K::Check, FIELD(selectAspect)},
    {"CheckBoxSelectRound", K::Check, FIELD(selectRound)},
    {"UpDownSelectRound", K::Ratio, FIELD(selectRoundRatio)},
    {"ComboBoxWandType", K::Index, FIELD(wandType)},
    {"UpDownWandExtend", K::Position, FIELD(wandExtend)},
    {"CheckBoxWandRef", K::Check, FIELD(wandRef)},
    {"CheckBoxWandAA", K::Check, FIELD(wandAA)},
    {"CheckBoxSelectPenAA", K::Check, FIELD(selectPenAA)},
    {"CheckBoxEnvDiv", K::Check, FIELD(divEnv)},
    {"UpDownDivWidth", K::Position, FIELD(divWidth)},
    {"ComboBoxDivWidthUnit", K::Index, FIELD(divWidthUnit)},
    {"UpDownDivHeight", K::Position, FIELD(divHeight)},
    {"ComboBoxDivHeightUnit", K::Index, FIELD(divHeightUnit)},
    {"CheckBoxMoveActive", K::Check, FIELD(moveActive)},
    {"CheckBoxSpoitIgnore", K::Check, FIELD(spoitIgnoreLayerColor)},
    {"CheckBoxSpoitDraft", K::Check, FIELD(spoitIgnoreDraft)},
    // Read by the text tool itself when it makes a text object.
    {"CheckBoxTextAA", K::Check, nullptr},
};
#undef FIELD

// Section "ControlWindow" after "Left", "Top" and "Visible", in the order it
// is written. A control's key takes the control's state: a check box as
// bool, a list's index or an up-down's position as num. The eraser sizes
// and the fill width are written apart.
struct Setting {
  const char* key;
  const char* control;  // null: written apart
};
// The four entries without a control keep their place in the written order, and SaveConfig
// recognises them by key. A bound control that is absent here, such as CheckBoxBrushPress or the
// rounding rows, is not stored and starts with the state BuildPanels gives it.
constexpr Setting kSettings[] = {
    {"BrushAA", "CheckBoxBrushAA"},
    {"BrushBezier", "CheckBoxBrushBezier"},
    {"BrushDot", "UpDownDot"},
    {"BrushStamp", "ComboBoxStampType"},
    {"BrushStampMode", "ComboBoxStampMode"},
    {"BrushBuffer", "ComboBoxBrushBuffer"},
    {"ErasePressureSize", "CheckBoxErasePressureSize"},
    {"ErasePressureTrans", "CheckBoxErasePressureTrans"},
    {"EraseSoftEdge", "CheckBoxEraseFade"},
    {"MoveActive2", "CheckBoxMoveActive"},
    {"EraserR", nullptr},
    {"EraserMinR", nullptr},
    {"EraserAlpha", nullptr},
    {"FillAA", "CheckBoxFillAA"},
    {"FillWidth", nullptr},
    {"FillOddEven", "CheckBoxFillOddEven"},
    {"FillBucketExtend", "UpDownBucketExtend"},
    {"FillBucketType", "ComboBoxBucketType"},
    {"FillBucketAA", "CheckBoxBucketAA"},
    {"FillBucketProtect", "CheckBoxBucketProtect"},
    {"SelectAA", "CheckBoxSelectAA"},
    {"SelectOddEven", "CheckBoxSelectOddEven"},
    {"SelectWandExtend", "UpDownWandExtend"},
    {"SelectWandType", "ComboBoxWandType"},
    {"SelectPenAA", "CheckBoxSelectPenAA"},
    {"SelectWandRef", "CheckBoxWandRef"},
    {"SelectWandAA", "CheckBoxWandAA"},
    {"GradType", "ComboBoxGradType"},
    {"GradWrap", "ComboBoxGradWrap"},
    {"GradFill", "ComboBoxGradFill"},
    {"SpoitIgnoreColor", "CheckBoxSpoitIgnore"},
    {"SpoitIgnoreDraft", "CheckBoxSpoitDraft"},
    {"DivideValueX", "UpDownDivWidth"},
    {"DivideValueY", "UpDownDivHeight"},
    {"DivideUnitX", "ComboBoxDivWidthUnit"},
    {"DivideUnitY", "ComboBoxDivHeightUnit"},
    {"TextAA", "CheckBoxTextAA"},
};

// Controls whose keys and wheel go to the window (and so to the main
// window), besides every check box and radio button.
constexpr const char* kHookedOthers[] = {"ComboBoxBrushType", "EditDivWidth", "EditDivHeight", "ComboBoxDivWidthUnit",
                                         "ComboBoxDivHeightUnit"};

// Null while there is no main window, so callers test the result before they touch the drawing
// state.
neet::CMangaControl* Drawing() { return MainForm ? &MainForm->Control() : nullptr; }

// Creates a child that its parent owns. The object name is more than a label: Control() finds the
// widget by it, and the binding and settings tables refer to it, so it must be unique within the
// window and agree with the tables.
template <class T>
T* Make(QWidget* parent, const char* name, int x, int y, int w, int h) {
  T* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

// A label, check box or radio button at (x, y) as wide as its caption.
template <class T>
T* MakeText(QWidget* parent, const char* name, int x, int y, const QString& text) {
  T* widget = new T(text, parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->move(x, y);
  widget->adjustSize();
  return widget;
}

// These labels have an empty name and so cannot be reached through Control(). BuildPanels renames
// the ones that are moved or enabled later.
QLabel* Label(QWidget* parent, int x, int y, const QString& text) {
  return MakeText<QLabel>(parent, "", x, y, text);
}

// The entries are caption numbers for NStr, while the drawing state and the settings hold the
// position in the list. In the stamp type list {2, 3, 4}, for example, caption 4 is stored as
// index 2. Reordering the entries would therefore change the meaning of stored settings.
QComboBox* List(QWidget* parent, const char* name, int x, int y, int w, std::initializer_list<int> entries) {
  QComboBox* list = Make<QComboBox>(parent, name, x, y, w, 20);
  for (int n : entries) list->addItem(TFormControl::NStr(n));
  list->setCurrentIndex(0);
  return list;
}

platform::UpDown* Arrows(QWidget* parent, const char* name, int x, int y, int min, int max, int position) {
  platform::UpDown* arrows = Make<platform::UpDown>(parent, name, x, y, 16, 20);
  arrows->SetMin(min);
  arrows->SetMax(max);
  arrows->SetPosition(position);
  return arrows;
}

// A number edit with its up-down attached.
platform::UpDown* NumberEdit(QWidget* parent, const char* edit, const char* upDown, int x, int y, int w, int min,
                             int max, int position) {
  QLineEdit* line = Make<QLineEdit>(parent, edit, x, y, w, 20);
  platform::UpDown* arrows = Arrows(parent, upDown, x + w, y, min, max, position);
  arrows->SetBuddy(line);
  arrows->SetPosition(position);
  arrows->SetLimitsTyped(true);
  return arrows;
}

// The rounding row: check box, "曲率", the editable list of ratios with its
// up-down (0..100 in steps of 5) and "%".
void RoundRow(QWidget* panel, const char* box, const char* label, const char* list, const char* upDown, int y) {
  MakeText<QCheckBox>(panel, box, 4, y, QStringLiteral("丸める"));
  MakeText<QLabel>(panel, label, 74, y + 2, QStringLiteral("曲率"));
  QComboBox* ratios = Make<QComboBox>(panel, list, 104, y, 48, 20);
  ratios->setEditable(true);
  // The list offers its five ratios; a ratio typed and entered is taken
  // without joining them.
  ratios->setInsertPolicy(QComboBox::NoInsert);
  for (const char* r : {"100", "80", "60", "40", "20"}) ratios->addItem(QString::fromLatin1(r));
  ratios->setEditText(QStringLiteral("100"));
  // The up-down is the bound control of the row, not the list. Its whole percent is divided by 100
  // in UpdateTimer, so 80 becomes a ratio of 0.8 in the drawing state.
  platform::UpDown* arrows = Arrows(panel, upDown, 152, y, 0, 100, 100);
  arrows->SetIncrement(5);
  arrows->SetBuddy(ratios);
  arrows->SetPosition(100);
  arrows->SetLimitsTyped(true);
  Label(panel, 170, y + 2, QStringLiteral("%"));
}

}  // namespace

const std::vector<TFormControl::Binding>& TFormControl::Bindings() { return kBindings; }

std::wstring TFormControl::Str(int n) { return ::ControlStr(n); }

QString TFormControl::NStr(int n) { return neet::ToQString(Str(n)); }

TFormControl::TFormControl(QWidget* mainWindow) : platform::ToolWindow(mainWindow) {
  setObjectName(QStringLiteral("TFormControl"));
  setWindowTitle(QStringLiteral("ツールオプション"));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  SetCloseButton(false);
  // The fixed 185-pixel panels were laid out for an 11-pixel sans.
  QFont small = font();
  // The font is set before BuildPanels because MakeText sizes each widget to its caption and the
  // panels then grow to enclose their children. Set afterwards, those measurements would belong to
  // another font.
  small.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
  small.setPixelSize(11);
  setFont(small);

  paintBoxTool_ = Make<platform::ImageDisplayWidget>(this, "PaintBoxTool", 4, 4, 24, 22);
  labelTool_ = MakeText<QLabel>(this, "LabelTool", 36, 8, QString());
  labelTool_->resize(kPanelWidth - 40, 16);
  BuildPanels();
  // Runs parallel to kBindings: bound_[i] is the widget of entry i, looked up once here so that
  // the timer need not search the children by name at every tick. It has to follow BuildPanels, or
  // the lookups would give null.
  for (const Binding& b : kBindings) bound_.push_back(Control(b.control));
  InstallKeyHooks();
  for (const char* name : {"ComboBoxBrushBuffer", "ComboBoxStampMode", "ComboBoxStampType"})
    Control(name)->setAttribute(Qt::WA_InputMethodEnabled, false);
  ConnectHandlers();

  // Handlers that cannot wait for the next tick, such as EnableDisable and
  // ComboBoxStampModeSelect, call UpdateTimer directly.
  TimerUpdate.setInterval(kTimerMs);
  connect(&TimerUpdate, &QTimer::timeout, this, [this] { UpdateTimer(); });

  // The fill width: pixels, 15, at the resolution of no document.
  fillWidth_.Init(static_cast<QLineEdit*>(Control("EditFillWidth")), static_cast<QComboBox*>(Control("ComboBoxFillWidth")),
                  nullptr, nullptr);
  fillWidth_.Set(0, 0, 15, 1, kDefaultDpi);
  // Remembers the resolution at which widthPixels was worked out. SetFillWidth divides by it when
  // the width has to follow another document, so the two must be updated together.
  fillWidthDpi_ = kDefaultDpi;
  for (neet::CImageViewWin32& preview : stampPreview_) preview.Resize(kStampSide, kStampSide);
  // The same size SizeFor gives for the normal brush panel: header, drawing-mode strip and panel.
  // UpdatePanel replaces it once a tool is known.
  setFixedSize(kPanelWidth, kHeader + panelBrushType_->height() + panelBrush_->height());
}

// The hooks are created without a parent, so the window has to delete them. This body runs before
// the base class destroys the child widgets, so each hook goes before the control it watches.
TFormControl::~TFormControl() {
  for (CHookMessage* hook : hooks_) delete hook;
}

// Searches the whole tree of children, so controls inside panels are found from the window. It
// returns null for an unknown name, and callers cast and use the result unchecked: a control
// renamed in BuildPanels must be renamed in the tables and handlers too.
QWidget* TFormControl::Control(const char* name) const { return findChild<QWidget*>(QString::fromLatin1(name)); }

// A panel's enabled flag doubles as the mark of being in use: BeforeUpdatePanel and CurrentPanel
// test it instead of visibility. Each panel therefore starts disabled as well as hidden, and
// UpdatePanel changes both together.
QFrame* TFormControl::AddPanel(const char* name, int height, bool bevel) {
  QFrame* panel = Make<QFrame>(this, name, 0, kHeader, kPanelWidth, height);
  panel->setFrameShape(bevel ? QFrame::Panel : QFrame::NoFrame);
  panel->setFrameShadow(QFrame::Raised);
  panel->setEnabled(false);
  panel->hide();
  panels_.push_back(panel);
  return panel;
}

// The checked states, indexes and positions given here are also the defaults: FormCreate changes a
// control only when the settings hold a usable value for it.
void TFormControl::BuildPanels() {
  panelBrushType_ = AddPanel("PanelBrushType", 28, false);
  // The seven captions stand at indexes 0 to 6, and that index is written straight into brushMode.
  List(panelBrushType_, "ComboBoxBrushType", 4, 4, 177, {20, 21, 22, 23, 24, 25, 26});

  QFrame* p = panelBrush_ = AddPanel("PanelBrush", 82, false);
  MakeText<QLabel>(p, "LabelLatency", 4, 6, QStringLiteral("手ぶれ補正"));
  QComboBox* buffer = Make<QComboBox>(p, "ComboBoxBrushBuffer", 100, 3, 60, 20);
  // The entries run from 0 to 20 in order, so the index UpdateTimer copies into brushBuffer is
  // also the number shown. An entry inserted out of order would break that.
  for (int i = 0; i <= 20; ++i) buffer->addItem(QString::number(i));
  buffer->setMaxVisibleItems(21);
  buffer->setCurrentIndex(0);
  MakeText<QCheckBox>(p, "CheckBoxBrushBezier", 4, 27, QStringLiteral("曲線補完"))->setChecked(true);
  MakeText<QCheckBox>(p, "CheckBoxBrushPress", 100, 27, QStringLiteral("筆圧適用"))->setChecked(true);
  MakeText<QCheckBox>(p, "CheckBoxBrushAA", 4, 45, QStringLiteral("アンチエイリアシング"))->setChecked(true);
  MakeText<QCheckBox>(p, "CheckBoxBrushDither", 4, 63, QStringLiteral("ディザ"));

  p = panelErase_ = AddPanel("PanelErase", 88, false);
  MakeText<QCheckBox>(p, "CheckBoxErasePressureSize", 4, 4, QStringLiteral("筆圧サイズ"))->setChecked(true);
  MakeText<QCheckBox>(p, "CheckBoxErasePressureTrans", 4, 24, QStringLiteral("筆圧透明度"));
  MakeText<QCheckBox>(p, "CheckBoxEraseFade", 4, 44, QStringLiteral("ソフトエッジ"));
  MakeText<QCheckBox>(p, "CheckBoxEraseDither", 4, 64, QStringLiteral("ディザ合成"));

  p = panelDot_ = AddPanel("PanelDot", 37, false);
  NumberEdit(p, "EditDot", "UpDownDot", 4, 8, 40, 1, 3, 1);
  Label(p, 66, 10, QStringLiteral("pixel"));

  p = panelStamp_ = AddPanel("PanelStamp", 117, false);
  MakeText<QLabel>(p, "LabelStampMode", 4, 6, QStringLiteral("モード"));
  // List selects the first entry, which is copy mode; this second call makes pattern mode, index
  // 1, the default.
  List(p, "ComboBoxStampMode", 60, 3, 120, {0, 1})->setCurrentIndex(1);
  MakeText<QLabel>(p, "LabelStampType", 4, 30, QStringLiteral("タイプ"));
  comboBoxStampType_ = List(p, "ComboBoxStampType", 60, 27, 120, {2, 3, 4});
  comboBoxStampType_->setCurrentIndex(1);
  paintBoxStamp_ = Make<platform::ImageDisplayWidget>(p, "PaintBoxStamp", 4, 56, kStampSide, kStampSide);
  paintBoxStamp2_ = Make<platform::ImageDisplayWidget>(p, "PaintBoxStamp2", 60, 56, kStampSide, kStampSide);

  p = panelFill_ = AddPanel("PanelFill", 129, true);
  MakeText<QLabel>(p, "LabelFillOpacity", 4, 6, QStringLiteral("濃度"));
  paintBoxFillAlpha_ = Make<platform::ImageDisplayWidget>(p, "PaintBoxFillAlpha", 40, 4, 62, 18);
  // The panel takes the mouse over the slider (PanelFillMouse).
  paintBoxFillAlpha_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The bar works in the paint box's own pixels, hence the origin at 0, 0 and the same 62 by 18
  // size. Its values are percent from 0 to 100. The mouse handlers subtract the box's place in the
  // panel before they call it.
  fillAlphaBar_.InitPos(0, 0, 62, 18);
  fillAlphaBar_.InitRange(0, 100, 100);
  fillAlphaBar_.AddPos(100);
  NumberEdit(p, "EditFillAlpha", "UpDownFillAlpha", 106, 3, 36, 1, 100, 100);
  Label(p, 162, 6, QStringLiteral("%"))->setObjectName(QStringLiteral("LabelFillAlphaPercent"));
  MakeText<QLabel>(p, "LabelFillWidth", 4, 30, QStringLiteral("線幅"));
  Make<QLineEdit>(p, "EditFillWidth", 40, 27, 50, 20);
  // This position is not the width, and no edit is attached to it. UpDownFillWidthClick takes only
  // the direction of the click and steps the number in the edit itself; starting at 5000 keeps the
  // position far from both ends of its range.
  Arrows(p, "UpDownFillWidth", 90, 27, 0, 10000, 5000);
  QComboBox* units = Make<QComboBox>(p, "ComboBoxFillWidth", 108, 27, 72, 20);
  // Pixel must stay the first entry: the stepping arrows are enabled only at index 0.
  for (const char* u : {"pixel", "cm", "inch"}) units->addItem(QString::fromLatin1(u));
  MakeText<QCheckBox>(p, "CheckBoxFillAA", 4, 50, QStringLiteral("アンチエイリアシング"))->setChecked(true);
  MakeText<QCheckBox>(p, "CheckBoxFillCenter", 4, 68, QStringLiteral("中央"));
  MakeText<QCheckBox>(p, "CheckBoxFillAspect", 70, 68, QStringLiteral("縦横比固定"));
  MakeText<QCheckBox>(p, "CheckBoxFillOddEven", 4, 86, QStringLiteral("奇偶規則"));
  // This has to add the last label of the panel, because the statement after it names the last
  // QLabel found. A label added in between would take the name, and EnableDisable would then
  // switch the wrong one.
  RoundRow(p, "CheckBoxFillRound", "LabelFillRoundRate", "ComboBoxFillRound", "UpDownFillRound", 105);
  // The "%" of the rounding row is named: it is enabled with the row.
  p->findChildren<QLabel*>().back()->setObjectName(QStringLiteral("LabelFillRoundRatePercent"));

  p = panelBucket_ = AddPanel("PanelBucket", 110, true);
  MakeText<QLabel>(p, "LabelRefBucket", 4, 7, QStringLiteral("参照"));
  List(p, "ComboBoxBucketType", 50, 4, 130, {5, 6});
  MakeText<QLabel>(p, "LabelBucketExpand", 4, 33, QStringLiteral("拡張"));
  NumberEdit(p, "EditBucketExtend", "UpDownBucketExtend", 50, 30, 40, 0, 32, 0);
  Label(p, 112, 33, QStringLiteral("px"));
  MakeText<QCheckBox>(p, "CheckBoxBucketAA", 4, 56, QStringLiteral("アンチエイリアシング"));
  MakeText<QCheckBox>(p, "CheckBoxBucketProtect", 4, 78, QStringLiteral("主線の保護"))->setChecked(true);

  p = panelGrad_ = AddPanel("PanelGrad", 85, true);
  MakeText<QLabel>(p, "LabelGradType", 4, 7, QStringLiteral("形状"));
  List(p, "ComboBoxGradType", 50, 4, 130, {7, 8, 9});
  MakeText<QLabel>(p, "LabelGradWrap", 4, 33, QStringLiteral("ラップ"));
  List(p, "ComboBoxGradWrap", 50, 30, 130, {10, 11, 12});
  MakeText<QLabel>(p, "LabelGradFill", 4, 59, QStringLiteral("塗り"));
  List(p, "ComboBoxGradFill", 50, 56, 130, {13, 14});

  p = panelSelect_ = AddPanel("PanelSelect", 81, true);
  MakeText<QCheckBox>(p, "CheckBoxSelectAA", 4, 4, QStringLiteral("アンチエイリアシング"))->setChecked(true);
  MakeText<QCheckBox>(p, "CheckBoxSelectCenter", 4, 22, QStringLiteral("中央"));
  MakeText<QCheckBox>(p, "CheckBoxSelectAspect", 70, 22, QStringLiteral("縦横比固定"));
  MakeText<QCheckBox>(p, "CheckBoxSelectOddEven", 4, 40, QStringLiteral("奇偶規則"));
  RoundRow(p, "CheckBoxSelectRound", "LabelSelectRoundRatio", "ComboBoxSelectRound", "UpDownSelectRound", 58);

  p = panelWand_ = AddPanel("PanelWand", 111, true);
  MakeText<QLabel>(p, "LabelRefWand", 4, 7, QStringLiteral("参照"));
  List(p, "ComboBoxWandType", 50, 4, 130, {5, 6});
  MakeText<QLabel>(p, "LabelWandExpand", 4, 33, QStringLiteral("拡張"));
  NumberEdit(p, "EditWandExtend", "UpDownWandExtend", 50, 30, 40, 0, 32, 0);
  Label(p, 112, 33, QStringLiteral("px"));
  MakeText<QCheckBox>(p, "CheckBoxWandRef", 4, 56, QStringLiteral("選択範囲も参照する"))->setChecked(true);
  MakeText<QCheckBox>(p, "CheckBoxWandAA", 4, 78, QStringLiteral("アンチエイリアシング"));

  p = panelSelectPen_ = AddPanel("PanelSelectPen", 79, true);
  MakeText<QRadioButton>(p, "RadioButtonSelectPen", 4, 4, QStringLiteral("ペン"))->setChecked(true);
  MakeText<QRadioButton>(p, "RadioButtonSelectErase", 80, 4, QStringLiteral("消しゴム"));
  MakeText<QCheckBox>(p, "CheckBoxSelectPenAA", 4, 28, QStringLiteral("アンチエイリアシング"))->setChecked(true);

  p = panelPath_ = AddPanel("PanelPath", 94, true);
  MakeText<QRadioButton>(p, "RadioButtonVertex", 4, 4, QStringLiteral("選択・操作"))->setChecked(true);
  MakeText<QRadioButton>(p, "RadioButtonVertexAdd", 4, 24, QStringLiteral("(+) 頂点の追加"));
  MakeText<QRadioButton>(p, "RadioButtonVertexDelete", 4, 44, QStringLiteral("(-) 頂点の削除"));
  MakeText<QRadioButton>(p, "RadioButtonVertexPick", 4, 64, QStringLiteral("線の変形"));

  p = panelDiv_ = AddPanel("PanelDiv", 94, true);
  MakeText<QCheckBox>(p, "CheckBoxEnvDiv", 4, 4, QStringLiteral("環境設定の値を使う"))->setChecked(true);
  MakeText<QLabel>(p, "LabelDivWidth", 4, 32, QStringLiteral("左右の間隔"));
  NumberEdit(p, "EditDivWidth", "UpDownDivWidth", 84, 29, 38, 1, 1000, 4);
  List(p, "ComboBoxDivWidthUnit", 139, 29, 44, {})->addItems({QStringLiteral("px"), QStringLiteral("mm")});
  MakeText<QLabel>(p, "LabelDivHeight", 4, 58, QStringLiteral("上下の間隔"));
  NumberEdit(p, "EditDivHeight", "UpDownDivHeight", 84, 55, 38, 1, 1000, 4);
  List(p, "ComboBoxDivHeightUnit", 139, 55, 44, {})->addItems({QStringLiteral("px"), QStringLiteral("mm")});
  // List chose index 0 while these two lists were still empty, where it has no effect, so the
  // choice is made again now that px and mm are in them.
  for (const char* name : {"ComboBoxDivWidthUnit", "ComboBoxDivHeightUnit"})
    static_cast<QComboBox*>(Control(name))->setCurrentIndex(0);

  p = panelText_ = AddPanel("PanelText", 36, true);
  MakeText<QCheckBox>(p, "CheckBoxTextAA", 4, 9, QStringLiteral("アンチエイリアシング"));

  p = panelMove_ = AddPanel("PanelMove", 36, true);
  MakeText<QCheckBox>(p, "CheckBoxMoveActive", 4, 9, QStringLiteral("クリック位置のレイヤーを選択"));

  p = panelSpoit_ = AddPanel("PanelSpoit", 59, true);
  MakeText<QCheckBox>(p, "CheckBoxSpoitIgnore", 4, 8, QStringLiteral("レイヤーカラーを無視する"));
  MakeText<QCheckBox>(p, "CheckBoxSpoitDraft", 4, 32, QStringLiteral("下書きレイヤーを無視する"))->setChecked(true);

  p = panelNone_ = AddPanel("PanelNone", 33, true);
  MakeText<QLabel>(p, "LabelNoToolOption", 4, 9, QStringLiteral("ツール設定はありません"));

  // A check box is as tall as its caption's font needs, taller than the rows
  // the panels were laid out with leave under the last one: each panel grows
  // to show its controls whole.
  for (QFrame* panel : panels_)
    panel->resize(panel->width(), std::max(panel->height(), panel->childrenRect().bottom() + 1));
  // The brush group's panels sit below the drawing-mode strip.
  for (QFrame* panel : {panelBrush_, panelErase_, panelDot_, panelStamp_})
    panel->move(0, kHeader + panelBrushType_->height());
}

// Finds check boxes and radio buttons by type, so a new one is hooked without being listed, while
// a list or an edit has to be added to kHookedOthers. It must run after BuildPanels, and every
// hook is kept for the destructor.
void TFormControl::InstallKeyHooks() {
  std::vector<QWidget*> hooked;
  for (QCheckBox* box : findChildren<QCheckBox*>()) hooked.push_back(box);
  for (QRadioButton* button : findChildren<QRadioButton*>()) hooked.push_back(button);
  for (const char* name : kHookedOthers) hooked.push_back(Control(name));
  for (QWidget* control : hooked) {
    auto* hook = new CHookMessage;
    hook->Set(this, control, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
    hooks_.push_back(hook);
  }
}

// Connects only what needs more than the periodic copy. A control whose value may wait up to one
// tick needs just its entry in kBindings. The four helpers cast without a check, so the name
// passed must belong to a widget of that type.
void TFormControl::ConnectHandlers() {
  auto box = [this](const char* name) { return static_cast<QCheckBox*>(Control(name)); };
  auto list = [this](const char* name) { return static_cast<QComboBox*>(Control(name)); };
  auto arrows = [this](const char* name) { return static_cast<platform::UpDown*>(Control(name)); };
  auto radio = [this](const char* name) { return static_cast<QRadioButton*>(Control(name)); };

  QComboBox* brushType = list("ComboBoxBrushType");
  platform::OnSelect(brushType, [brushType] {
    const int index = brushType->currentIndex();
    // The brush mode has no entry in kBindings, so it is written here. The range test covers the
    // seven entries and drops the index of -1 that a list without a choice reports.
    if (neet::CMangaControl* c = Drawing(); c && index >= 0 && index <= 6) c->brushMode = index;
  });
  for (const char* name : {"ComboBoxGradType", "ComboBoxGradWrap", "ComboBoxGradFill"})
    platform::OnSelect(list(name), [this] { UpdateView(); });
  platform::OnClick(box("CheckBoxFillRound"), [this] { EnableDisable(); });
  platform::OnClick(box("CheckBoxSelectRound"), [this] { EnableDisable(); });
  platform::OnSelect(list("ComboBoxWandType"), [this] { EnableDisable(); });
  // Choosing a rounding value turns rounding on.
  for (const auto& [boxName, listName, arrowsName] :
       {std::tuple{"CheckBoxFillRound", "ComboBoxFillRound", "UpDownFillRound"},
        std::tuple{"CheckBoxSelectRound", "ComboBoxSelectRound", "UpDownSelectRound"}}) {
    QCheckBox* round = box(boxName);
    // EnableDisable copies the controls into the drawing state before it judges them, so it sees
    // the rounding just switched on and frees the antialiasing box of a rectangle in the same
    // step.
    auto roundOn = [this, round] {
      round->setChecked(true);
      EnableDisable();
    };
    platform::OnSelect(list(listName), roundOn);
    arrows(arrowsName)->OnMouseDown = [roundOn](Qt::MouseButton, int, int) { roundOn(); };
  }
  const char* vertices[] = {"RadioButtonVertex", "RadioButtonVertexAdd", "RadioButtonVertexDelete",
                            "RadioButtonVertexPick"};
  // The position of each name in the array is the mode handed to the tool, 0 to 3. The mode is
  // captured by value, since the loop variable is gone when a button is clicked.
  for (int mode = 0; mode < 4; ++mode)
    platform::OnClick(radio(vertices[mode]), [this, mode] { RadioButtonVertexClick(mode); });
  // These two choices live in the system settings rather than the drawing state, so the binding
  // table cannot carry them: 0 is the pen and 1 the eraser.
  platform::OnClick(radio("RadioButtonSelectPen"), [] {
    if (MainForm) MainForm->System().quickMaskPaint = 0;
  });
  platform::OnClick(radio("RadioButtonSelectErase"), [] {
    if (MainForm) MainForm->System().quickMaskPaint = 1;
  });
  platform::OnClick(box("CheckBoxEnvDiv"), [this] { UpdateDivControl(); });
  // Choosing "Pattern" also shows a hidden brush window, where the pattern
  // is picked, once the brush window is in the registry.
  platform::OnSelect(list("ComboBoxStampMode"), [this] { ComboBoxStampModeSelect(); });

  // Fill width.
  QComboBox* units = list("ComboBoxFillWidth");
  // The lookup helper is captured by copy because it is a local of this function, which has long
  // returned when a unit is chosen.
  platform::OnSelect(units, [this, units, arrows] {
    // Only the number shown changes: reading the shortened number back
    // would change the width at every switch of unit (15 pixels at 600 dpi
    // became 12 through inches).
    fillWidth_.OnSelectUnitX(CurrentDpi());
    // The arrows step by whole pixels, so they are of use only while the number shown is in
    // pixels.
    arrows("UpDownFillWidth")->setEnabled(units->currentIndex() == 0);
  });
  arrows("UpDownFillWidth")->OnClick = [this](platform::UpDown::Button b) {
    UpDownFillWidthClick(b == platform::UpDown::Button::Next);
  };
  Control("EditFillWidth")->installEventFilter(this);
  // Text that comes without a key-up of its own (an input method's
  // commit, a paste from the edit's menu, a drop) counts as typed too: the
  // edit shows it, so the fill must take it.
  connect(static_cast<QLineEdit*>(Control("EditFillWidth")), &QLineEdit::textEdited, this,
          [this] { EditFillWidthKeyUp(); });

  // Fill opacity: the slider sets it when released, the up-down at each
  // step, the edit at each key and at text put in without one.
  // The panel's pixels to the paint box's.
  auto boxX = [this] { return paintBoxFillAlpha_->x(); };
  auto boxY = [this] { return paintBoxFillAlpha_->y(); };
  // The box's place is read at each event instead of being fixed here, because PlaceFillAlphaRow
  // may move the slider to the right of a longer caption after these handlers are set.
  fillAlphaMouse_.SetHandlers({
      .down = [this, boxX, boxY](int x, int y, neet::TButtonType) { PaintBoxFillAlphaMouseDown(x - boxX(), y - boxY()); },
      .up = [this, boxX, boxY](int x, int y, neet::TButtonType) { PaintBoxFillAlphaMouseUp(x - boxX(), y - boxY()); },
      .move = [this, boxX, boxY](int x, int y) { PaintBoxFillAlphaMouseMove(x - boxX(), y - boxY()); },
      .doubleClick = nullptr,
      .wheel = nullptr,
  });
  // The slider lets the mouse through to the panel, so the filter has to sit on the panel.
  panelFill_->installEventFilter(this);
  arrows("UpDownFillAlpha")->OnClick = [this](platform::UpDown::Button) { UpDownFillAlphaClick(); };
  Control("EditFillAlpha")->installEventFilter(this);
  connect(static_cast<QLineEdit*>(Control("EditFillAlpha")), &QLineEdit::textEdited, this,
          [this] { EditFillAlphaKeyUp(); });
}

bool TFormControl::eventFilter(QObject* watched, QEvent* event) {
  // The panel's mouse over the slider, in the paint box's pixels.
  if (watched == panelFill_ && event->type() != QEvent::Wheel) {
    if (fillAlphaMouse_.Handle(event)) return true;
  }
  // Repeats from a held key are skipped and the text is read at the real release. The event is not
  // consumed, so the edit still receives it.
  if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    if (watched == Control("EditFillWidth")) EditFillWidthKeyUp();
    if (watched == Control("EditFillAlpha")) EditFillAlphaKeyUp();
  }
  return platform::ToolWindow::eventFilter(watched, event);
}

// The result is always positive, which SetFillWidth relies on when it divides by a resolution
// stored from here.
int TFormControl::CurrentDpi() {
  DocumentWindow* document = ActDocument();
  neet::CMangaEngine* engine = document ? document->Engine() : nullptr;
  return engine && engine->Dpi() > 0 ? engine->Dpi() : kDefaultDpi;
}

// Brings the width to the active document's resolution. A width in pixels is simply read again, as
// a pixel count does not depend on it. A length is scaled: 15 pixels at 600 dpi become 7.5 at 300
// dpi and 15 again on return. A width cut to the maximum on the way does not regain its former
// length.
void TFormControl::SetFillWidth() {
  const int dpi = CurrentDpi();
  if (fillWidth_.widthUnit == 0) {
    ReadFillWidth();
    return;
  }
  // The length scales with the resolution: reading back the shortened
  // number shown would change it (15 pixels at 600 dpi show as 0.06 cm,
  // which is 14.17 pixels).
  fillWidth_.widthPixels = std::min(fillWidth_.widthPixels * dpi / fillWidthDpi_, kMaxFillWidth);
  fillWidthDpi_ = dpi;
}

void TFormControl::EditFillWidthKeyUp() { ReadFillWidth(); }

// Converts the edit's text through fillWidth_ at the current resolution and corrects the result
// without touching the text. A result that is zero, negative or not finite gives way to the
// previous width, and one above the maximum becomes the maximum. The finite test is needed on its
// own, since NaN would pass both comparisons.
void TFormControl::ReadFillWidth() {
  const double before = fillWidth_.widthPixels;
  fillWidthDpi_ = CurrentDpi();
  fillWidth_.OnWidthKeyUp(fillWidthDpi_);
  const double now = fillWidth_.widthPixels;
  if (!std::isfinite(now) || now <= 0)
    fillWidth_.widthPixels = before;
  else if (now > kMaxFillWidth)
    fillWidth_.widthPixels = kMaxFillWidth;
}

void TFormControl::UpDownFillWidthClick(bool up) {
  // A step of one would mean a whole centimetre or inch in the other units, so it is refused there
  // even if a click arrives.
  if (fillWidth_.widthUnit != 0) return;
  auto* edit = static_cast<QLineEdit*>(Control("EditFillWidth"));
  int32_t value = 0;
  if (!neet::ParseTypedInt32(edit->text().trimmed().toStdU16String(), value)) return;
  // The step stays within the widths the fill takes.
  const int top = static_cast<int>(kMaxFillWidth);
  // The value is compared with the maximum before one is added, so even the largest typed integer
  // cannot overflow on the way up. From a number above the maximum, either button lands on the
  // maximum. Stepping down from 1 gives 0, which the next line turns back into 1.
  value = up ? (value >= top ? top : value + 1) : (value > top ? top : value - 1);
  value = std::max(1, value);
  edit->setText(QString::number(value));
  // QLineEdit does not emit textEdited for text set by the program, so the new number has to be
  // read explicitly.
  ReadFillWidth();
}

// Every way of setting the opacity ends here. The percent is stored in the bar and read back from
// it, so slider and fill work from the same value, then scaled to 0..255: 1 % is 2.55 and becomes
// 3, 100 % becomes 255. The opacity is not in kBindings, so a path that skipped this method would
// leave the fill unchanged. Without a main window only the bar moves.
void TFormControl::ApplyFillAlpha(double percent) {
  fillAlphaBar_.SetPos(0, percent);
  // std::lround rounds halves away from zero: 50 % is 128.
  if (neet::CMangaControl* c = Drawing())
    c->fillAlpha = static_cast<int32_t>(std::lround(fillAlphaBar_.Pos(0) * 255 / 100.0));
}

void TFormControl::ShowFillAlpha() { fillAlphaBar_.Display(paintBoxFillAlpha_); }

void TFormControl::PaintBoxFillAlphaMouseDown(int x, int y) {
  fillAlphaBar_.OnMouseDown(x, y);
  ShowFillAlpha();
}

// The drag moves only the arrow; the opacity follows at the release.
void TFormControl::PaintBoxFillAlphaMouseMove(int x, int y) {
  if (!fillAlphaBar_.dragging) return;
  fillAlphaBar_.OnMouseMove(x, y);
  ShowFillAlpha();
}

void TFormControl::PaintBoxFillAlphaMouseUp(int x, int y) {
  // Read before the bar handles the release, which may end the drag. A release that no drag
  // preceded must not set the opacity.
  const bool dragged = fillAlphaBar_.dragging;
  fillAlphaBar_.OnMouseUp(x, y);
  ShowFillAlpha();
  if (!dragged) return;
  const double v = fillAlphaBar_.Pos(0);
  // The up-down keeps 1..100: an opacity of 0 is the slider's alone.
  static_cast<platform::UpDown*>(Control("UpDownFillAlpha"))->SetPosition(static_cast<int>(std::trunc(v)));
  ApplyFillAlpha(v);
}

void TFormControl::UpDownFillAlphaClick() {
  ApplyFillAlpha(static_cast<platform::UpDown*>(Control("UpDownFillAlpha"))->Position());
  ShowFillAlpha();
}

void TFormControl::EditFillAlphaKeyUp() {
  int32_t typed = 0;
  if (!neet::ParseTypedInt32(static_cast<QLineEdit*>(Control("EditFillAlpha"))->text().trimmed().toStdU16String(), typed))
    return;
  auto* arrows = static_cast<platform::UpDown*>(Control("UpDownFillAlpha"));
  // The opacity comes from the position read back, not from the typed number, so a number outside
  // 1 to 100 has the same effect on the fill as on the up-down. Text that is no integer has
  // already returned above and changes nothing.
  arrows->SetPosition(typed);
  ApplyFillAlpha(arrows->Position());
  ShowFillAlpha();
}

void TFormControl::UpdateFillAlpha() { ShowFillAlpha(); }

void TFormControl::ComboBoxStampModeSelect() {
  // The previews draw the drawing state's mode: it takes the new one now,
  // or they would keep the old mode's picture (copy mode redraws them only
  // when asked).
  UpdateTimer();
  UpdateView();
  // The pattern is picked in the brush window.
  if (static_cast<QComboBox*>(Control("ComboBoxStampMode"))->currentIndex() == 1 && FormBrush) {
    platform::ToolWindow* brush = FormBrush;
    // A brush window already on screen is left alone. Otherwise it is shown and also marked as
    // shown.
    if (!brush->isVisible()) {
      brush->ShowTool();
      brush->SetShown(true);
    }
  }
}

// The tool's mode changes first, so that the toolbar's remembered choice and the document's
// caption are updated with the new mode already in force.
void TFormControl::RadioButtonVertexClick(int mode) {
  neet::MangaTool().SetMode(mode);
  if (FormToolbar) FormToolbar->RememberChoice();
  if (DocumentWindow* document = ActDocument()) {
    if (neet::CMangaEvent* event = document->Hub()) event->SetCaptionDefault();
    document->UpdateCaption();
  }
}

// The division gaps can be edited only while the environment's values are not used. The box starts
// checked and has no stored key, so the call at the end of FormCreate greys the row. Greyed values
// are still copied into the drawing state by UpdateTimer.
void TFormControl::UpdateDivControl() {
  const bool own = !static_cast<QCheckBox*>(Control("CheckBoxEnvDiv"))->isChecked();
  for (const char* name : {"LabelDivWidth", "EditDivWidth", "UpDownDivWidth", "ComboBoxDivWidthUnit", "LabelDivHeight",
                           "EditDivHeight", "UpDownDivHeight", "ComboBoxDivHeightUnit"})
    Control(name)->setEnabled(own);
}

// A fixed pass over the table every 250 ms; it allocates nothing.
void TFormControl::UpdateTimer() {
  // The copy runs one way, from controls to drawing state. A bound field changed elsewhere is
  // overwritten at the next tick, so code that wants to change such an option has to change its
  // control.
  neet::CMangaControl* c = Drawing();
  if (!c) return;
  for (size_t i = 0; i < kBindings.size(); ++i) {
    const Binding& b = kBindings[i];
    // An entry without a field takes part in the table only by name; there is nowhere to copy its
    // value.
    if (!b.field) continue;
    void* field = b.field(*c);
    QWidget* control = bound_[i];
    switch (b.kind) {
      case Kind::Check:
        *static_cast<bool*>(field) = static_cast<QCheckBox*>(control)->isChecked();
        break;
      case Kind::Check64:
        *static_cast<int64_t*>(field) = static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0;
        break;
      case Kind::Index:
      case Kind::Index64: {
        // A list showing no item leaves the tool's value as it was: the
        // tools index their tables with it.
        const int index = static_cast<QComboBox*>(control)->currentIndex();
        if (index < 0) break;
        if (b.kind == Kind::Index)
          *static_cast<int32_t*>(field) = index;
        else
          *static_cast<int64_t*>(field) = index;
        break;
      }
      // A number typed past an end counts as that end, as it will show once
      // the typing is finished: read as the last number in range, "50" in
      // a box of 0 to 32 would be the 5 typed on the way.
      case Kind::Position:
        *static_cast<int32_t*>(field) = static_cast<platform::UpDown*>(control)->TypedLimited();
        break;
      // Percent to fraction: a typed 45 is stored as 0.45.
      case Kind::Ratio:
        *static_cast<double*>(field) = static_cast<platform::UpDown*>(control)->TypedLimited() / 100.0;
        break;
    }
  }
  // The width is taken from fillWidth_ and not from the edit, whose number may be in cm or inch
  // and shortened for display.
  c->fillWidth = fillWidth_.widthPixels;
  const int stampType = comboBoxStampType_->currentIndex();
  // The stamp type is also bound as an index; here the pattern brush gets its edge from it. Type 0
  // gives a hard edge, the others a soft one.
  if (stampType >= 0) c->patternBrush.softEdge = stampType != 0;
  // The pattern stamp follows the brush window's pattern, and its previews
  // are redrawn at every tick.
  if (neet::MangaTool().IsBrushStamp() && c->stampMode == 1) {
    if (CurrentPattern) {
      const PatternImages pattern = CurrentPattern();
      // All three are cleared before one is set, so at most the texture of the pattern's own depth
      // remains. Otherwise, after a change from a 32-bit to an 8-bit pattern, both would be
      // present at once.
      c->texture32 = nullptr;
      c->texture8 = nullptr;
      c->texture1 = nullptr;
      // A depth other than 1, 8 or 32 leaves the stamp without a pattern.
      if (pattern.depth == 32) c->texture32 = pattern.image32;
      if (pattern.depth == 8) c->texture8 = pattern.image8;
      if (pattern.depth == 1) c->texture1 = pattern.image1;
    }
    UpdateView();
  }
}

// A disabled panel is not in use and is already hidden, so only the panel or panels in use are
// touched.
void TFormControl::BeforeUpdatePanel(QFrame* panel) {
  if (!panel->isEnabled()) return;
  panel->setEnabled(false);
  panel->hide();
}

QFrame* TFormControl::CurrentPanel() const {
  for (QFrame* panel : panels_) {
    // The drawing-mode strip is enabled together with each brush panel, and stands first in the
    // list, so it would be returned in place of the tool's own panel if it were not skipped.
    // Before the first UpdatePanel no panel is enabled and the result is null.
    if (panel != panelBrushType_ && panel->isEnabled()) return panel;
  }
  return nullptr;
}

// Switches everything off and then exactly one tool panel on, plus the drawing-mode strip for
// brush tools. A tool that fits no group, or a view tool other than the eyedropper, gets the panel
// without options. Which controls inside a panel can be used is decided separately by
// EnableDisable.
void TFormControl::UpdatePanel() {
  for (QFrame* panel : panels_) BeforeUpdatePanel(panel);
  const neet::CMangaTool& tool = neet::MangaTool();
  QFrame* panel = panelNone_;
  if (tool.IsBrush()) {
    panelBrushType_->setEnabled(true);
    panelBrushType_->show();
    // The special brushes are tested first, and whatever is none of them gets the normal brush
    // panel.
    panel = tool.IsBrushStamp() ? panelStamp_ : tool.IsBrushErase() ? panelErase_ : tool.IsBrushDot() ? panelDot_ : panelBrush_;
  } else if (tool.IsFill()) {
    panel = tool.IsFillBucket() ? panelBucket_ : panelFill_;
  } else if (tool.IsGrad()) {
    panel = panelGrad_;
  } else if (tool.IsSelect()) {
    panel = tool.IsSelectWand() ? panelWand_ : tool.IsSelectPen() ? panelSelectPen_ : panelSelect_;
  } else if (tool.IsPath()) {
    panel = panelPath_;
  } else if (tool.IsView()) {
    panel = tool.IsViewSpoit() ? panelSpoit_ : panelNone_;
  } else if (tool.IsMove()) {
    panel = panelMove_;
  } else if (tool.IsDiv()) {
    panel = panelDiv_;
  } else if (tool.IsText()) {
    panel = panelText_;
  }
  setFixedSize(SizeFor(panel));
  panel->setEnabled(true);
  panel->show();
}

QSize TFormControl::SizeFor(const QFrame* panel) const {
  // These must be the same four panels that BuildPanels moves below the drawing-mode strip. One
  // missing here would have its lower end cut off by the height of the strip.
  const bool brush = panel == panelStamp_ || panel == panelErase_ || panel == panelDot_ || panel == panelBrush_;
  return QSize(panel->width(), panel->height() + kHeader + (brush ? panelBrushType_->height() : 0));
}

// Width and height are maximised separately, so the result has room for any tool's panel but need
// not equal the size of a single one.
QSize TFormControl::TallestSize() const {
  QSize tallest;
  for (const QFrame* panel : panels_)
    if (panel != panelBrushType_) tallest = tallest.expandedTo(SizeFor(panel));
  return tallest;
}

void TFormControl::EnableDisable() {
  // The antialiasing rules below read the rounding flags from the drawing state, which may lag a
  // just clicked box by up to one tick. Copying first brings them up to date.
  UpdateTimer();
  const neet::CMangaTool& tool = neet::MangaTool();
  neet::CMangaControl* c = Drawing();
  auto enable = [this](std::initializer_list<const char*> names, bool on) {
    for (const char* name : names) Control(name)->setEnabled(on);
  };
  if (tool.IsBrushBrush() && c) enable({"CheckBoxBrushDither"}, c->BrushNormal()->DitherEnabled());
  if (tool.IsFill()) {
    const bool line = tool.IsFillLine() || tool.IsFillFrame() || tool.IsFillFrameRect();
    enable({"EditFillWidth", "LabelFillWidth", "ComboBoxFillWidth"}, line);
    enable({"CheckBoxFillRound", "ComboBoxFillRound", "UpDownFillRound", "LabelFillRoundRate", "LabelFillRoundRatePercent"},
           tool.IsFillPolygon() || tool.IsFillRect());
    enable({"CheckBoxFillAspect", "CheckBoxFillCenter"}, tool.IsFillRect() || tool.IsFillEllipse() || tool.IsFillFrameRect());
    // A rectangle without rounding has the antialiasing option greyed, and rounding it brings the
    // option back. Without a drawing state the box stays enabled. The selection rectangle follows
    // the same rule below.
    enable({"CheckBoxFillAA"}, !(tool.IsFillRect() && c && !c->fillRound));
    enable({"CheckBoxFillOddEven"}, tool.IsFillPolygon());
  }
  if (tool.IsSelect()) {
    enable({"CheckBoxSelectOddEven"}, tool.IsSelectPolygon() || tool.IsSelectRope());
    enable({"CheckBoxSelectAspect", "CheckBoxSelectCenter"}, tool.IsSelectRect() || tool.IsSelectEllipse());
    enable({"CheckBoxSelectRound", "ComboBoxSelectRound", "UpDownSelectRound"}, tool.IsSelectPolygon() || tool.IsSelectRect());
    enable({"CheckBoxSelectAA"}, !(tool.IsSelectRect() && c && !c->selectRound));
    // Referring to the selection as well is offered only with the first entry of the wand's
    // reference list.
    enable({"CheckBoxWandRef"}, static_cast<QComboBox*>(Control("ComboBoxWandType"))->currentIndex() == 0);
  }
}

void TFormControl::UpdateView() {
  // Only the images on the current tool's panel are drawn, since the others are hidden.
  if (neet::MangaTool().IsFill()) UpdateFillAlpha();
  if (neet::MangaTool().IsBrushStamp()) DrawStampPreviews();
}

// Pattern mode: the pattern over preview 1. Copy mode: the active layer
// around the copy source in preview 1 and, once a stroke has begun, around
// the point being copied now in preview 2 (stamp_preview.h).
void TFormControl::DrawStampPreviews() {
  const neet::CMangaControl* c = Drawing();
  stamp_preview::Pattern pattern;
  stamp_preview::CopySource copy;
  bool picked = false;
  if (c) {
    pattern = {c->texture32, c->texture8, c->texture1};
    DocumentWindow* document = ActDocument();
    neet::CMangaEvent* event = document ? document->Hub() : nullptr;
    neet::CMangaEngine* engine = document ? document->Engine() : nullptr;
    // Any of the document, its engine or its active layer can be absent. Each step passes null on,
    // and the copy source then stays unset.
    const neet::CMangaLayer* layer = engine ? engine->ActiveLayer() : nullptr;
    if (c->stampMode == 0 && event && layer && event->MouseEvent().stampOriginTaken) {
      const neet::CMangaEventMouse& m = event->MouseEvent();
      copy.layer = layer;
      copy.sourceX = m.stampOriginX;
      copy.sourceY = m.stampOriginY;
      copy.second = !m.stampWaiting;
      // Truncated toward zero; far-off pointer positions saturate.
      copy.dx = neet::TruncToInt32(m.pointerImageX - m.stampTargetX);
      // The offset is how far the pointer is from the point where copying was applied first. With
      // a target of 100 and a pointer at 112.7 it is 12; at 87.3 it is -12, not -13.
      copy.dy = neet::TruncToInt32(m.pointerImageY - m.stampTargetY);
      picked = true;
    }
  }
  // Without a drawing state the mode passed is -1, which is neither copy nor pattern. A null copy
  // source tells the drawing that no source point has been taken.
  stamp_preview::Draw(&stampPreview_[0], &stampPreview_[1], c ? c->stampMode : -1, pattern, picked ? &copy : nullptr);
  stampPreview_[0].Display(paintBoxStamp_);
  stampPreview_[1].Display(paintBoxStamp2_);
}

void TFormControl::UpdateToolView(const neet::CImage32& image) {
  neet::CImageViewWin32 shown;
  shown.Copy(image);
  shown.Display(paintBoxTool_);
}

void TFormControl::SetToolCaption(const std::wstring& text) { labelTool_->setText(neet::ToQString(text)); }

// The boxes are greyed but keep their check marks, so UpdateTimer goes on copying their states
// into the drawing state.
void TFormControl::DisablePressureOptions() {
  for (const char* name : {"CheckBoxBrushPress", "CheckBoxErasePressureSize", "CheckBoxErasePressureTrans"})
    Control(name)->setEnabled(false);
}

// Judges by the devices registered with Qt at the time of the call. Only a stylus counts, so a
// touch screen or touchpad alone gives false.
bool TFormControl::HasPenTablet() {
  for (const QInputDevice* device : QInputDevice::devices()) {
    if (device->type() == QInputDevice::DeviceType::Stylus) return true;
  }
  return false;
}

void TFormControl::InitWindowPos() {
  // The window is shown before it is measured, because the size of its frame is known only once
  // the window system has one for it.
  ShowTool();
  QRect outer = platform::OuterGeometry(this);
  if (FormAlign) {
    const QRect bar = platform::OuterGeometry(FormAlign);
    // Directly below the alignment window. The height is added to the top because QRect::bottom()
    // would give one pixel less.
    outer.moveTopLeft(QPoint(bar.left(), bar.top() + bar.height()));
  } else {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // On the fallback area of 1024 by 768, right() is 1023, so the corner lands at 823, 260. The
    // clamp below then keeps the place within the available screens.
    outer.moveTopLeft(QPoint(area.right() - 200, area.top() + 260));
  }
  platform::ApplyPlacement(this, platform::ClampPlacement(outer, size(), platform::AvailableScreenAreas()), false);
}

// Restores the window's place first, then the controls, the fill width and the eraser, and only
// then chooses the panel. A missing key leaves the control as BuildPanels made it, so a first
// start with empty settings needs no separate path.
void TFormControl::FormCreate(const neet::CConfigFile& store) {
  if (!platform::RestoreToolWindow(this, store, kControlSection)) InitWindowPos();
  for (const Setting& s : kSettings) {
    if (!s.control) continue;
    QWidget* control = Control(s.control);
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
      bool on = box->isChecked();
      if (neet::ConfigGetBool(store, kControlSection, s.key, on)) box->setChecked(on);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
      int32_t index = 0;
      // An index the list does not have would leave it showing nothing:
      // the control keeps its default.
      if (neet::ConfigGetNum(store, kControlSection, s.key, index) && index >= 0 && index < list->count())
        list->setCurrentIndex(index);
    } else if (auto* arrows = qobject_cast<platform::UpDown*>(control)) {
      int32_t position = 0;
      if (neet::ConfigGetNum(store, kControlSection, s.key, position)) arrows->SetPosition(position);
    }
  }
  // Pixels whatever unit was in use; a width the fill would not take is
  // no setting (the default stays), one above the maximum is the maximum.
  int32_t width = 0;
  if (neet::ConfigGetNum(store, kControlSection, "FillWidth", width) && width > 0) {
    const int32_t taken = std::min<int32_t>(width, static_cast<int32_t>(kMaxFillWidth));
    // The width goes through the edit and ReadFillWidth, so the text shown, the pixel width and
    // the resolution stored with it all agree. Setting widthPixels alone would leave the edit
    // showing 15.
    static_cast<QLineEdit*>(Control("EditFillWidth"))->setText(QString::number(taken));
    ReadFillWidth();
  }
  if (neet::CMangaControl* c = Drawing()) {
    // Sizes from the file are brought into the brush's own ranges; a value
    // that is no finite number is ignored.
    neet::CBrushInfo& eraser = c->eraserBrush;
    double value = 0;
    if (neet::ConfigGetReal(store, kControlSection, "EraserR", value) && std::isfinite(value)) {
      // Both radii take the stored value before ForceR brings them into the brush's range, so the
      // current size and the base size start out equal.
      eraser.curR = eraser.R = std::clamp(value, -1e9, 1e9);
      eraser.ForceR();
    }
    if (neet::ConfigGetReal(store, kControlSection, "EraserMinR", value) && std::isfinite(value)) eraser.SetRMin(value);
    if (neet::ConfigGetReal(store, kControlSection, "EraserAlpha", value) && std::isfinite(value))
      eraser.alpha = std::clamp(value, 0.0, 1.0);
  }
  for (neet::CImageViewWin32& preview : stampPreview_) preview.Resize(kStampSide, kStampSide);
  UpdatePanel();
  UpdateDivControl();
}

void TFormControl::SaveConfig(neet::CConfigFile& store) const {
  platform::WritePlacement(store, kControlSection, platform::OuterGeometry(this), false);
  neet::ConfigSetBool(store, kControlSection, "Visible", Shown());
  const neet::CMangaControl* c = MainForm ? &MainForm->Control() : nullptr;
  for (const Setting& s : kSettings) {
    // For an entry without a control the pointer is null, qobject_cast of null gives null, and the
    // entry falls through to the tests by key further down.
    QWidget* control = s.control ? Control(s.control) : nullptr;
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
      neet::ConfigSetBool(store, kControlSection, s.key, box->isChecked());
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
      // A list without a choice is written as -1, which FormCreate refuses on loading, so the
      // default then applies.
      neet::ConfigSetNum(store, kControlSection, s.key, list->currentIndex());
    } else if (auto* arrows = qobject_cast<platform::UpDown*>(control)) {
      // A number still being typed is saved as its limited value and not as the last position.
      neet::ConfigSetNum(store, kControlSection, s.key, arrows->TypedLimited());
    } else if (std::string(s.key) == "FillWidth") {
      // Whole pixels; a width under one pixel is kept as one, since a
      // stored 0 would bring back the default of 15.
      neet::ConfigSetNum(store, kControlSection, s.key, std::max(1, static_cast<int32_t>(std::trunc(fillWidth_.widthPixels))));
    } else if (c && std::string(s.key) == "EraserR") {
      // The eraser's values come from the drawing state, as no control here holds them. Without a
      // main window the three keys are not written.
      neet::ConfigSetReal(store, kControlSection, s.key, c->eraserBrush.curR);
    } else if (c && std::string(s.key) == "EraserMinR") {
      neet::ConfigSetReal(store, kControlSection, s.key, c->eraserBrush.minR);
    } else if (c && std::string(s.key) == "EraserAlpha") {
      neet::ConfigSetReal(store, kControlSection, s.key, c->eraserBrush.alpha);
    }
  }
}

// The captions in the interface language, once, before the window first shows.
void TFormControl::OnFirstShow() {
  // The captions must be translated before the row is placed, because the placement measures the
  // translated opacity caption.
  TranslateControl();
  PlaceFillAlphaRow();
}

void TFormControl::PlaceFillAlphaRow() {
  // A translated opacity caption may be wider than the designed one: the
  // slider, its edit, up-down and "%" move right of it, keeping their
  // spacing, so the caption does not run under the slider.
  constexpr int kGap = 2;
  const QWidget* caption = Control("LabelFillOpacity");
  // A caption at x 4 that is 50 pixels wide ends before 54; with the gap the slider must start at
  // 56, so from 40 it moves by 16. Up to 34 pixels wide the shift is zero or less and nothing
  // moves. A second call finds the slider already in place and changes nothing.
  const int shift = caption->geometry().right() + 1 + kGap - paintBoxFillAlpha_->x();
  if (shift <= 0) return;
  int right = 0;
  for (const char* name : {"PaintBoxFillAlpha", "EditFillAlpha", "UpDownFillAlpha", "LabelFillAlphaPercent"}) {
    QWidget* part = Control(name);
    part->move(part->x() + shift, part->y());
    right = std::max(right, part->geometry().right() + 1);
  }
  // The panel only ever grows, and SizeFor takes the window's width from it, so the window becomes
  // wider for the fill tools alone.
  if (right > panelFill_->width()) panelFill_->resize(right, panelFill_->height());
  // The window has a fixed size, so if the fill panel is already in use the layout must run again
  // for the window to take the new width. Otherwise the next change of tool does it.
  if (CurrentPanel() == panelFill_) UpdatePanel();
}
