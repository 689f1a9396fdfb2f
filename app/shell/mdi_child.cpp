#include "app/shell/mdi_child.h"

#include "engine/view/view_preview.h"

#include "engine/base/dialog.h"
#include "engine/base/file_names.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/text_encoding.h"
#include "engine/base/units.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/edit/edit_scopes.h"
#include "engine/image/image_view.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/tablet.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <charconv>

#include "app/registry/form_update.h"
#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_frame.h"
#include "app/windows/form_navi.h"
#include "app/shell/main_form.h"
#include "app/shell/progress_form.h"
#include "platform/os/debug_log.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/screen_cursors.h"

namespace {

constexpr int kStatusWidths[TMDIChild::kStatusPanels] = {80, 110, 110, 60, 50};
// A status panel asks for its design width, or more when its text needs
// more, but gives way to nothing: in a narrow window the bar squeezes the
// panels, each cutting its own text, instead of laying them past one
// another where one text is painted over the next.
class StatusPanelLabel : public QLabel {
 public:
  StatusPanelLabel(int designWidth, QWidget* parent) : QLabel(parent), designWidth_(designWidth) {}
  QSize sizeHint() const override {
    QSize hint = QLabel::sizeHint();
    hint.setWidth(std::max(hint.width(), designWidth_));
    return hint;
  }
  QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

 private:
  int designWidth_;
};

// Event mask of the two control hooks: wheel, key down, key up.
constexpr int kHookMask = CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp;
constexpr int kChildStrSaveQuestion = 5;
constexpr int kChildStrInvert = 6;
// The canvas area tested by CheckCursorInside is inset by this much.
constexpr int kInsideInset = 2;

// The interpolation filter of the transform panel, kept for the run.
int g_transformFilter = 1;

// The five material-operation icons, slots 0..4 of the view.
constexpr const char* kMaterialIcons[neet::CMangaViewAux::kMaterialIcons] = {
    "ImageMaterialRot", "ImageMaterialUp", "ImageMaterialDown", "ImageMaterialDelete", "ImageMaterialProp"};

QString Num(int64_t v) { return QString::number(v); }

// v with two decimals and a '.', whatever the user's locale.
QString Fixed2(double v) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
  return QString::fromLatin1(buffer, result.ec == std::errc() ? result.ptr - buffer : 0);
}

QString ChildText(int id) { return neet::ToQString(ChildStr(id)); }

}  // namespace

// ---- Creation ----

TMDIChild::TMDIChild(TMainForm& main) : QWidget(nullptr), main_(main) {
  setObjectName(QStringLiteral("TMDIChild"));
  setAttribute(Qt::WA_InputMethodEnabled, false);

  CanvasWidget = new platform::ImageDisplayWidget(this);
  CanvasWidget->setObjectName(QStringLiteral("CanvasWidget"));
  CanvasWidget->setFocusPolicy(Qt::StrongFocus);
  CanvasWidget->setMouseTracking(true);
  CanvasWidget->setAttribute(Qt::WA_InputMethodEnabled, false);
  CanvasWidget->setContextMenuPolicy(Qt::NoContextMenu);
  // The view works in the screen's own pixels: at 100 % one image pixel is
  // one screen pixel on a scaled desktop too.
  CanvasWidget->SetDevicePixels(true);

  ScrollBarX = new QScrollBar(Qt::Horizontal, this);
  ScrollBarX->setObjectName(QStringLiteral("ScrollBarX"));
  ScrollBarX->setFocusPolicy(Qt::NoFocus);
  ScrollBarX->setEnabled(false);
  ScrollBarY = new QScrollBar(Qt::Vertical, this);
  ScrollBarY->setObjectName(QStringLiteral("ScrollBarY"));
  ScrollBarY->setFocusPolicy(Qt::NoFocus);
  ScrollBarY->setEnabled(false);
  barX_ = new platform::QtScrollBar(ScrollBarX, this);
  barY_ = new platform::QtScrollBar(ScrollBarY, this);
  barX_->SetPage(0);
  barY_->SetPage(0);
  // The adapters report the user's moves only, so a bar the view sets from
  // code never scrolls the view a second time.
  connect(barX_, &platform::QtScrollBar::userMoved, this, [this] { ScrollBarXScroll(); });
  connect(barY_, &platform::QtScrollBar::userMoved, this, [this] { ScrollBarYScroll(); });

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  // The last panel, the pointer's coordinates and the measurements, takes
  // the rest of the bar: at its own width of 50 no coordinate pair fits.
  // The others ask for their widths at least and widen for a text that
  // needs more (a canvas of five-digit sides, a large size in cm).
  for (int i = 0; i < kStatusPanels; ++i) {
    StatusPanel[i] = new StatusPanelLabel(kStatusWidths[i], StatusBar);
    const bool last = i == kStatusPanels - 1;
    StatusBar->addWidget(StatusPanel[i], last ? 1 : 0);
  }
  // The bar's height, and the canvas's with it, must not follow what the
  // bar shows: a line of Japanese or Chinese may be drawn in faces of other
  // heights than the Latin one, or than an empty panel, and the canvas would
  // lose or gain a row whenever a caption changed. Each panel is as tall as
  // the tallest of these from the start.
  {
    QLabel sample;
    sample.setFont(StatusPanel[0]->font());
    int lineH = sample.sizeHint().height();
    sample.setText(QStringLiteral("Ag\u6F22\u5B57\u304B\u306A\u8FD9\u4E2A"));
    lineH = std::max(lineH, sample.sizeHint().height());
    for (QLabel* panel : StatusPanel) panel->setMinimumHeight(lineH);
  }

  BuildTransformPanel();
  BuildPopupMenus();
  resize(538, 435);
}

void TMDIChild::BuildTransformPanel() {
  PanelTransform = new QFrame(this);
  PanelTransform->setObjectName(QStringLiteral("PanelTransform"));
  PanelTransform->setFrameShape(QFrame::StyledPanel);
  PanelTransform->hide();
  LabelTransform = new QLabel(PanelTransform);
  LabelTransform->setObjectName(QStringLiteral("LabelTransform"));
  LabelTransform->setWordWrap(true);
  SpeedButtonLeft = new QToolButton(PanelTransform);
  SpeedButtonLeft->setObjectName(QStringLiteral("SpeedButtonLeft"));
  SpeedButtonLeft->setArrowType(Qt::LeftArrow);
  SpeedButtonLeft->setGeometry(8, 30, 25, 25);
  SpeedButtonRight = new QToolButton(PanelTransform);
  SpeedButtonRight->setObjectName(QStringLiteral("SpeedButtonRight"));
  SpeedButtonRight->setArrowType(Qt::RightArrow);
  SpeedButtonRight->setGeometry(36, 30, 25, 25);
  CheckBoxPersp = new QCheckBox(PanelTransform);
  CheckBoxPersp->setObjectName(QStringLiteral("CheckBoxPersp"));
  CheckBoxPersp->setChecked(true);
  CheckBoxPersp->move(70, 34);
  ComboBoxFilter = new QComboBox(PanelTransform);
  ComboBoxFilter->setObjectName(QStringLiteral("ComboBoxFilter"));
  ComboBoxFilter->setGeometry(190, 31, 170, 22);
  BitBtnOk = new QPushButton(PanelTransform);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setGeometry(370, 30, 75, 25);
  BitBtnCancel = new QPushButton(PanelTransform);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  BitBtnCancel->setGeometry(450, 30, 75, 25);
  connect(ComboBoxFilter, &QComboBox::activated, this, [](int index) { g_transformFilter = index; });
  // The progress window of a save or a filter lets clicks through to the
  // document windows: as the canvas, the panel waits until it is done, so
  // that no transform is turned, applied or given up inside it.
  connect(BitBtnOk, &QPushButton::clicked, this, [this] {
    if (!InputRefused()) ApplyTransform();
  });
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] {
    if (!InputRefused()) CancelTransform();
  });
  connect(SpeedButtonLeft, &QToolButton::clicked, this, [this] {
    if (!InputRefused()) TransformRot(false);
  });
  connect(SpeedButtonRight, &QToolButton::clicked, this, [this] {
    if (!InputRefused()) TransformRot(true);
  });
  connect(CheckBoxPersp, &QCheckBox::toggled, this, [this] { CheckBoxPerspClick(); });
}

namespace {

// One item of a click menu: its name, its ChildStr caption, whether it
// carries a check mark; a null name is a separator.
struct MenuItem {
  const char* name;
  int caption;
  bool checkable;
};

constexpr MenuItem kBrushMenu[] = {
    {"ItemSnapNone", 10, true},         {"ItemSnapPara", 11, true},
    {"ItemSnapXY", 12, true},           {"ItemSnapFour", 13, true},
    {"ItemSnapRad", 14, true},          {"ItemSnapCircle", 15, true},
    {"ItemSnapCurve", 16, true},        {"ItemSnap3D", 17, true},
    {nullptr, 0, false},                {"ItemSnapWay", 18, false},
    {"ItemSnapCenter", 19, false},      {nullptr, 0, false},
    {"ItemCurveSnapCenter", 24, false}, {"ItemCurveSnapCenterEnd", 25, false},
    {"ItemCurveSnapFixed", 26, true},   {nullptr, 0, false},
    {"RowDivItem2", 27, false},         {"ColumnDivItem2", 28, false},
    {"KomaDivItem2", 29, false},
};
constexpr MenuItem kShapeMenu[] = {
    {"ItemShapeNone", 20, true}, {"ItemShapeGrid", 21, true},  {"ItemShapeRuler", 22, true},
    {"ItemShapeRuler2", 23, true}, {nullptr, 0, false},         {"RowDivItem", 27, false},
    {"ColumnDivItem", 28, false},  {"KomaDivItem", 29, false},
};
constexpr MenuItem kDivMenu[] = {
    {"RowDivItem3", 27, false}, {"ColumnDivItem3", 28, false}, {"KomaDivItem3", 29, false}};

template <size_t N>
QMenu* BuildMenu(QWidget* owner, const char* name, const MenuItem (&items)[N]) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(QString::fromLatin1(name));
  for (const MenuItem& item : items) {
    if (!item.name) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(ChildText(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setCheckable(item.checkable);
  }
  return menu;
}

}  // namespace

void TMDIChild::BuildPopupMenus() {
  PopupMenuBrush = BuildMenu(this, "PopupMenuBrush", kBrushMenu);
  PopupMenuShape = BuildMenu(this, "PopupMenuShape", kShapeMenu);
  PopupMenuDiv = BuildMenu(this, "PopupMenuDiv", kDivMenu);
  ConnectPopupMenus();
}

TMDIChild* TMDIChild::Create(TMainForm& main) {
  auto* child = new TMDIChild(main);
  QMdiSubWindow* sub = main.MdiArea->addSubWindow(child);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  child->setAcceptDrops(true);
  child->FormCreate();
  sub->show();
  // Shown windows do not always become active by themselves (another
  // window may hold the focus): the new document is the active one.
  main.MdiArea->setActiveSubWindow(sub);
  return child;
}

void TMDIChild::FormCreate() {
  hookFilter_.Set(this, ComboBoxFilter, kHookMask);
  hookPersp_.Set(this, CheckBoxPersp, kHookMask);
  cursorInside_ = false;
  InstallInput();

  core_ = std::make_unique<neet::CMangaEngine>(main_.SharedAlign(), &main_.System());
  view_.Initialize(core_.get());
  view_.SetScrollBars(barX_, barY_);
  event_.Initialize(&view_, &neet::MangaTool(), &undo_, &main_.Control(), main_.Tablet);

  for (int slot = 0; slot < neet::CMangaViewAux::kMaterialIcons; ++slot) {
    neet::CImage32 icon;
    if (neet::LoadResource(kMaterialIcons[slot], &icon) && icon.Width() == kMaterialIconSize &&
        icon.Height() == kMaterialIconSize)
      view_.aux->SetMaterialOpIcon(slot, icon);
  }

  // Windows cascade from the configured place, one step per window open.
  // A place or size kept from a larger screen (or read from a damaged
  // settings file) would open the window where the workspace, which does
  // not scroll, never shows it, and a view far larger than the screen costs
  // gigabytes: the window is held to the screen's size and, where it fits,
  // inside the workspace.
  const CMainConfig& config = main_.Config();
  const int count = static_cast<int>(main_.MdiArea->subWindowList().size());
  const int offset = kCascadeStep * std::max(0, count - 1);
  if (QWidget* sub = parentWidget()) {
    const QScreen* screen = main_.screen() ? main_.screen() : QGuiApplication::primaryScreen();
    const QSize most = screen ? screen->availableGeometry().size() : QSize(config.childWidth, config.childHeight);
    const QSize size(std::min(config.childWidth, most.width()), std::min(config.childHeight, most.height()));
    // Before the main window is shown its workspace has no size yet.
    const QSize space = main_.MdiArea->isVisible() ? main_.MdiArea->viewport()->size() : most;
    sub->resize(size);
    sub->move(std::clamp(config.childLeft + offset, 0, std::max(0, space.width() - size.width())),
              std::clamp(config.childTop + offset, 0, std::max(0, space.height() - size.height())));
  }
  FormResize();

  LabelTransform->setText(ChildText(30));
  CheckBoxPersp->setText(ChildText(31));
  CheckBoxPersp->adjustSize();
  BitBtnOk->setText(ChildText(33));
  BitBtnCancel->setText(ChildText(34));
  ComboBoxFilter->clear();
  for (int id : {35, 36, 37}) ComboBoxFilter->addItem(ChildText(id));
  ComboBoxFilter->setCurrentIndex(g_transformFilter);
}

TMDIChild::~TMDIChild() {
  // The scroll-bar adapters go with the widget; the view must not reach them.
  view_.SetScrollBars(nullptr, nullptr);
}

void TMDIChild::SetCore(neet::CMangaEngine* document) {
  if (!document) return;
  core_.reset(document);
  view_.Initialize(core_.get());
}

platform::ImageDisplay* TMDIChild::Handle() { return CanvasWidget; }

bool TMDIChild::Busy() const { return !core_ || core_->Busy(); }

// ---- Drawing ----

void TMDIChild::UpdateView() {
  if (Busy()) return;
  view_.UpdateView(Handle());
  UpdateCaption();
}

void TMDIChild::UpdateViewDirty() {
  if (Busy()) return;
  view_.UpdateViewDirty(Handle());
  UpdateCaption();
}

double TMDIChild::SetFilterInfo(neet::CFilterInfo* info) { return ColourPreviewInfo(&view_, info); }

void TMDIChild::FormPaint() {
  if (!core_) return;
  view_.DisplayView(Handle());
  UpdateCaption();
}

void TMDIChild::ResizeScrollBars() {
  view_.ResizeScrollBar();
  view_.CorrectScrollBar();
}

// Layer previews belong to the layer window, which draws them through the
// view; without it there is nothing to show.
void TMDIChild::ShowLayerPreview(int index) {
  // The layer window's hover preview: the one layer over the canvas.
  neet::DisplayLayerPreview(Handle(), View(), index);
}

void TMDIChild::LayOut() {
  const int w = width();
  const int h = height();
  const int statusH = StatusBar->sizeHint().height();
  int bottom = h - statusH;
  StatusBar->setGeometry(0, bottom, w, statusH);
  FitStatusPanels();
  bottom -= kScrollBarXHeight;
  ScrollBarX->setGeometry(0, bottom, w, kScrollBarXHeight);
  if (PanelTransform->isVisible()) {
    const int panelH = LayOutTransformPanel(w);
    bottom -= panelH;
    PanelTransform->setGeometry(0, bottom, w, panelH);
  }
  ScrollBarY->setGeometry(w - kScrollBarYWidth, 0, kScrollBarYWidth, std::max(0, bottom));
  CanvasWidget->setGeometry(0, 0, std::max(0, w - kScrollBarYWidth), std::max(0, bottom));
}

// The instruction wraps to the window's width; the controls go below it
// and the panel grows from its 64 pixels when the text needs more lines.
int TMDIChild::LayOutTransformPanel(int width) {
  constexpr int kMargin = 8;
  const int textW = std::max(1, width - 2 * kMargin);
  LabelTransform->setGeometry(kMargin, 6, textW, LabelTransform->heightForWidth(textW));
  const int top = LabelTransform->geometry().bottom() + 6;
  SpeedButtonLeft->move(kMargin, top);
  SpeedButtonRight->move(kMargin + 28, top);
  CheckBoxPersp->move(70, top + 4);
  const int comboX = std::max(190, CheckBoxPersp->geometry().right() + 12);
  ComboBoxFilter->move(comboX, top + 1);
  BitBtnOk->move(comboX + ComboBoxFilter->width() + 10, top);
  BitBtnCancel->move(BitBtnOk->geometry().right() + 6, top);
  return std::max(kPanelTransformHeight, top + BitBtnOk->height() + 6);
}

void TMDIChild::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TMDIChild::FormResize() {
  LayOut();
  if (Busy()) return;
  const QSize client = CanvasWidget->ClientSize();
  const int w = client.width();
  const int h = client.height();
  // A minimised or tiny window has no canvas to size the view to.
  if (w <= 0 || h <= 0) return;
  view_.event->OnResize(w, h);
  // The bars start disabled; once they are sized to a document they move it.
  barX_->SetEnabled(true);
  barY_->SetEnabled(true);
  view_.UpdateView(Handle());
  UpdateCaption();
  if (MainForm) MainForm->FormUpdate(update_flags::kNaviView);
}

template <class Text>
void TMDIChild::SetIfChanged(QLabel* label, const Text& text) {
  const QString value(text);
  if (label->text() == value) return;
  label->setText(value);
  ++captionWrites_;
}

// The measurements panel takes the rest of the bar. Where its text (a
// drag's range and size on a large canvas, a move's distance) would be cut
// there, the size panels give way from the right, the resolution first and
// the zoom last, for as long as the text needs their room; they come back
// as soon as it fits beside them. The bar keeps its one line, so the canvas
// keeps its height; a text too wide for the whole bar (a measurement across
// a huge canvas in a window of its first size) is set a little smaller,
// down to three quarters of the bar's size, rather than cut.
void TMDIChild::FitStatusPanels() {
  QLabel* last = StatusPanel[kStatusPanels - 1];
  QLayout* layout = StatusBar->layout();
  const bool measurable = layout && StatusBar->isVisible();
  const QFont base = StatusPanel[0]->font();
  if (last->font() != base) last->setFont(base);
  const int need = last->fontMetrics().horizontalAdvance(last->text());
  for (int shown = kStatusPanels - 1; shown >= 0; --shown) {
    for (int i = 0; i < kStatusPanels - 1; ++i) StatusPanel[i]->setVisible(i < shown);
    if (!measurable) return;
    layout->invalidate();
    layout->activate();
    if (last->contentsRect().width() >= need) return;
  }
  const int room = last->contentsRect().width();
  QFont smaller = base;
  const qreal size = base.pointSizeF();
  if (size <= 0) return;  // a face sized in pixels keeps its size
  for (qreal step = size - 0.5; step >= size * 0.75; step -= 0.5) {
    smaller.setPointSizeF(step);
    if (QFontMetrics(smaller).horizontalAdvance(last->text()) <= room) break;
  }
  last->setFont(smaller);
}

void TMDIChild::UpdateCaption() {
  if (!core_) return;
  // Every redraw of a changed view or canvas ends here, the pointer moved or
  // not.
  event_.FollowStillPointer();
  const int z = static_cast<int>(view_.info->zoom * 100.0);
  const std::wstring& path = core_->Title();
  QString caption;
  if (path == neet::CMangaCore::kDefaultTitle)
    caption = QStringLiteral("Untitled ( ") + Num(z) + QStringLiteral("% )");
  else
    caption = neet::ToQString(neet::GetFileName(path)) + QStringLiteral(" - ") + neet::ToQString(path) +
              QStringLiteral(" ( ") + Num(z) + QStringLiteral("% )");
  if (windowTitle() != caption) {
    setWindowTitle(caption);
    ++captionWrites_;
  }

  const int writes = captionWrites_;
  QString zoom = Num(z) + '%';
  if (view_.info->UseMirror()) zoom += ChildText(kChildStrInvert);
  SetIfChanged(StatusPanel[0], zoom);
  const int w = core_->Width();
  const int h = core_->Height();
  const int dpi = core_->Dpi();
  SetIfChanged(StatusPanel[1], Num(w) + " * " + Num(h) + " pixel");
  SetIfChanged(StatusPanel[2], Fixed2(neet::Pixel2Cm(w, dpi)) + " * " + Fixed2(neet::Pixel2Cm(h, dpi)) + " cm");
  SetIfChanged(StatusPanel[3], Num(dpi) + "dpi");
  SetIfChanged(StatusPanel[4], neet::ToQString(event_.statusText));
  if (captionWrites_ != writes) FitStatusPanels();

  main_.SetStatusText(neet::ToQString(event_.statusText2));
  SetIfChanged(main_.StatusPanel1, neet::ToQString(event_.hintText));
}

int TMDIChild::ScreenCursorOf(int value) {
  // Runs of consecutive values map onto runs of consecutive cursors.
  struct Run {
    int first, last, cursor;
  };
  static constexpr Run kRuns[] = {
      {1, 1, 5},    {2, 2, 52},   {3, 3, 57},   {4, 4, 53},   {6, 7, 15},   {8, 8, 29},   {10, 10, 6},
      {12, 14, 8},  {15, 17, 12}, {18, 18, 11}, {19, 20, 17}, {22, 23, 19}, {26, 26, 66}, {27, 31, 24},
      {32, 32, 30}, {33, 34, 31}, {35, 35, 33}, {37, 42, 34}, {43, 54, 40}, {55, 56, 54}, {58, 58, 56},
      {59, 59, 58}, {62, 62, 29},
  };
  if (value == neet::cursorBusy) return kCursorWait;
  if (value == neet::cursorText) return kCursorIBeam;
  if (value == neet::cursorNo) return kCursorForbidden;
  for (const Run& run : kRuns)
    if (value >= run.first && value <= run.last) return run.cursor + (value - run.first);
  return 0;
}

void TMDIChild::UpdateCursor(neet::TToolCursor value) {
  const int number = ScreenCursorOf(value);
  if (number == cursorNumber_) return;
  cursorNumber_ = number;
  switch (number) {
    case kCursorWait: CanvasWidget->setCursor(Qt::WaitCursor); break;
    case kCursorIBeam: CanvasWidget->setCursor(Qt::IBeamCursor); break;
    case kCursorForbidden: CanvasWidget->setCursor(Qt::ForbiddenCursor); break;
    case 0: CanvasWidget->setCursor(Qt::ArrowCursor); break;
    default: CanvasWidget->setCursor(platform::ScreenCursor(number)); break;
  }
}

// ---- Zoom and scrolling ----

void TMDIChild::ZoomIn(bool center) {
  neet::CWaitCursorScope wait;
  const int flags = center ? event_.OnWheelDownCenter(Handle()) : event_.OnWheelDown(Handle());
  UpdateCaption();
  if (MainForm) MainForm->FormUpdate(flags);
  // The navigator's "100%" button follows the zoom.
  if (FormNavi) FormNavi->UpdateControl();
}

void TMDIChild::ZoomOut(bool center) {
  neet::CWaitCursorScope wait;
  const int flags = center ? event_.OnWheelUpCenter(Handle()) : event_.OnWheelUp(Handle());
  UpdateCaption();
  if (MainForm) MainForm->FormUpdate(flags);
  if (FormNavi) FormNavi->UpdateControl();
}

void TMDIChild::Zoom(double factor) {
  neet::CWaitCursorScope wait;
  const int flags = event_.OnSetZoom(Handle(), factor);
  UpdateCaption();
  if (MainForm) MainForm->FormUpdate(flags);
  if (FormNavi) FormNavi->UpdateControl();
}

void TMDIChild::FitWindow() {
  if (!core_) return;
  neet::CWaitCursorScope wait;
  // Leaves the zoom alone when the canvas (less the rulers) is under 10
  // pixels a side.
  view_.event->OnZoomAdjust();
  FormResize();
  if (FormNavi) FormNavi->UpdateControl();
}

void TMDIChild::ScrollBarXScroll() {
  view_.EffectScrollBar();
  if (!Busy()) {
    view_.UpdateView(Handle());
    UpdateCaption();
  }
  if (MainForm) MainForm->FormUpdate(update_flags::kNaviView);
}

void TMDIChild::ScrollBarYScroll() { ScrollBarXScroll(); }

void TMDIChild::CheckCursorInside() {
  const QPoint p = mouseOrder_.PointerNow();
  const QRect area(kInsideInset, kInsideInset, view_.ClientWidth() - 2 * kInsideInset,
                   view_.ClientHeight() - 2 * kInsideInset);
  const bool inside = area.contains(p);
  if (inside == cursorInside_) return;
  const bool pressed = event_.MousePressed();
  if (event_.tablet && event_.tablet->Opened() && !pressed) event_.tablet->ClearCue();
  // The brush-size ring is drawn or taken away.
  if (main_.System().brushSizeShow && !pressed && !Busy()) view_.UpdateView(Handle());
  view_.SetCursorInside(inside);
  cursorInside_ = inside;
}

bool TMDIChild::TransformPending() const { return view_.floating && view_.floating->TransformMode(); }

bool TMDIChild::HistoryFree() const {
  // A pending transform holds the layer's pixels lifted out of it: a step
  // applied now would change the layer under them, and the transform's
  // apply or cancel would then write them into the wrong state.
  return !event_.MousePressed() && event_.pressPoints.empty() && !TransformPending();
}

bool TMDIChild::CanUndo() { return undo_.CanUndo() && HistoryFree(); }

std::vector<std::wstring> TMDIChild::StrokeDebugLines(const uint32_t (&ms)[neet::CMangaBench::kCount],
                                                      bool waterColour) {
  const uint64_t c = ms[0], e = ms[1], f = ms[2], g = ms[3];
  const uint64_t sum = c + e + f + g;
  auto part = [sum](const wchar_t* name, uint64_t t) {
    const uint64_t percent = sum ? t * 100 / sum : 0;
    return name + std::to_wstring(t) + L" (" + std::to_wstring(percent) + L" %)";
  };
  auto timer = [&ms](const wchar_t* name, int i) { return name + std::to_wstring(ms[i]); };
  std::vector<std::wstring> lines;
  if (c != 0)
    lines.push_back(part(L"draw ", c) + L", " + part(waterColour ? L"mm+wc " : L"mm ", e) + L", " +
                    part(L"view ", f) + L", " + part(L"ht ", g));
  lines.push_back(timer(L"draw:draw ", 11) + L", " + timer(L"draw:blt ", 12));
  if (waterColour)
    lines.push_back(timer(L"wc:get ", 13) + L", " + timer(L"wc:ext ", 14) + L", " + timer(L"wc:cpy ", 15) +
                    L", " + timer(L"wc:apl ", 16) + L", " + timer(L"wc:upd ", 17));
  lines.emplace_back();
  return lines;
}

void TMDIChild::StrokeDebugLog(bool show) {
  neet::CMangaBench& bench = *neet::MangaBench();
  platform::DebugLog* log = platform::InstalledDebugLog();
  if (show && log && log->Shown()) {
    uint32_t ms[neet::CMangaBench::kCount];
    for (int i = 0; i < neet::CMangaBench::kCount; ++i) ms[i] = bench.Ms(i);
    const neet::CMangaLayer* layer = core_ ? core_->ActiveLayer() : nullptr;
    const bool waterColour = layer && layer->EffectTypeWc() && layer->EffectWcPixel() > 0;
    for (const std::wstring& line : StrokeDebugLines(ms, waterColour)) log->PushString(neet::unicode_to_sjis(line));
  }
  bench.ClearBrush();
  bench.ClearMB();
  bench.ClearWCE();
}

std::wstring TMDIChild::ScrollDebugText() const {
  int filled = 0, count = 0;
  const int mb = view_.sc.ScrollCacheMB(&filled, &count);
  return L"SC: " + std::to_wstring(view_.sc.hitRate) + L" % , " + std::to_wstring(mb) + L" [MB] , " +
         std::to_wstring(filled) + L"/" + std::to_wstring(count) + L" [units]";
}

void TMDIChild::ScrollDebugLog(bool show) {
  platform::DebugLog* log = platform::InstalledDebugLog();
  if (show && log && log->Shown()) log->UpdateLabel(neet::unicode_to_sjis(ScrollDebugText()));
}

bool TMDIChild::CanRedo() { return undo_.CanRedo() && HistoryFree(); }

void TMDIChild::MarkHeldOnlyHere() {
  core_->SetEdited(true);
  undo_.MarkChangedOutside();
}

// ---- Closing ----

void TMDIChild::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

void TMDIChild::FormCloseQuery(bool& canClose) {
  // Asked whatever window is active: Quit reaches every document, and one
  // that is not the current window still holds work. Only a window whose
  // document is already gone has nothing to ask about.
  if (!core_) return;
  if ((view_.filter && view_.filter->Active()) || core_->Busy() || (FormProgress && FormProgress->isVisible()) ||
      neet::InLongOperation()) {
    canClose = false;
    return;
  }
  // A close by key while the button or pen is still down: the press ends
  // here as its release would, so that a stroke records its step and marks
  // the document before the question. A pen stroke that goes on keeps the
  // window until the pen comes up.
  if (const int flags = EndHeldPress(); flags && MainForm) MainForm->FormUpdate(flags);
  if (event_.BrushEvent().running) {
    canClose = false;
    return;
  }
  // A pending free transform is the user's to settle, by the same question
  // the menus ask: Cancel keeps it with the window, and Yes makes it a step
  // that the save question below then covers.
  if (!main_.EndTransforming(this)) {
    canClose = false;
    return;
  }
  // The history tells whether anything was done since the save; a state
  // undone back to the save point still asks, since its steps could be
  // redone.
  if (!core_->Edited() || !(undo_.PushedSinceSaved() || undo_.Changed())) return;
  const std::wstring text = ChildStr(kChildStrSaveQuestion) + L"\n\n" + core_->Title();
  switch (neet::ShowDialog(nullptr, text, neet::DT_QUESTION, neet::DB_YESNOCANCEL)) {
    case neet::DR_NO:
      canClose = true;
      break;
    case neet::DR_YES:
      canClose = SaveBeforeClose();
      break;
    default:
      canClose = false;
      break;
  }
}


void TMDIChild::FormClose() {
  if (core_) main_.LockRelease(core_->Title());
}
