/*
 * Shows the snap modes as a strip of cells and writes the user's choice into align_. The strip has
 * two pages, brush modes and shapes, and UpdateSnapView picks the page that fits the current tool.
 * A press on a cell sets the mode, ends a running definition and calls UpdateControl, which works
 * out the button, the title and the picture again. BeginSetting starts the definition of the
 * current brush mode by setting align_.editing and clearing the earlier points. UpdateControl can
 * also set that flag itself, when a curve or vanishing point still lacks points.
 */
#include "engine/base/config_file.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"

#include "app/windows/form_align.h"
#include "app/windows/form_navi.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <cmath>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/builtin_pixmaps.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"
#include "app/windows/default_place.h"
#include "platform/qt/window_placement.h"

namespace {

constexpr char kAlignSection[] = "AlignWindow";
constexpr int kClientWidth = 184;
constexpr int kClientHeight = 29;

// Indexed by the brush mode's value, with entry 0 for the separate off cell. kBrushNames follows
// the same order, so a new mode needs its entry at the same place in both.
const char* const kBrushIcons[TFormAlign::kCells + 1] = {
    "align_brush_off",    "align_brush_para",   "align_brush_xy",    "align_brush_four",
    "align_brush_concent", "align_brush_circle", "align_brush_curve", "align_brush_3d"};
const char* const kShapeIcons[4] = {"align_shape_off", "align_shape_grid", "align_shape_cm", "align_shape_mm"};
// The curve box's buttons in the snap state's order: close, flip, mirror, rotate.
const char* const kCurveIcons[neet::CMangaAlign::kIcons] = {"curve_close", "curve_updown", "curve_mirror",
                                                             "curve_rotate"};
// Message entries of the brush modes 1..7 and the shapes 1..3.
constexpr int kBrushNames[TFormAlign::kCells + 1] = {0, 83, 84, 89, 86, 87, 88, 85};
constexpr int kShapeNames[4] = {0, 90, 91, 92};

// Modes whose definition the button starts.
bool Definable(neet::TMangaAlignBrush mode) {
  // These two modes have nothing to define, so the button stays disabled for them.
  return mode != neet::alignBrushNone && mode != neet::alignBrushCrisscross;
}

}  // namespace

TFormAlign::TFormAlign(QWidget* mainWindow) : platform::ToolWindow(mainWindow) {
  setObjectName(QStringLiteral("TFormAlign"));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  SetCloseButton(false);
  setFixedSize(kClientWidth, kClientHeight);

  paintBoxBrushOff_ = new platform::ImageDisplayWidget(this);
  paintBoxBrushOff_->setGeometry(4, 6, kCell, kCell);
  paintBoxBrush_ = new platform::ImageDisplayWidget(this);
  paintBoxBrush_->setGeometry(26, 6, kCell * kCells, kCell);
  // The window takes the presses and maps them to cells.
  paintBoxBrushOff_->setAttribute(Qt::WA_TransparentForMouseEvents);
  paintBoxBrush_->setAttribute(Qt::WA_TransparentForMouseEvents);

  speedButtonBrush_ = new QToolButton(this);
  speedButtonBrush_->setGeometry(158, 4, 23, 22);
  speedButtonBrush_->setAutoRaise(true);
  speedButtonBrush_->setIcon(platform::BuiltinIcon("align_brush_para"));
  speedButtonBrush_->setToolTip(NStr(1));
  connect(speedButtonBrush_, &QToolButton::clicked, this, [this] { SpeedButtonBrushClick(); });
}

std::wstring TFormAlign::Str(int n) { return ::AlignStr(n); }

QString TFormAlign::NStr(int n) { return neet::ToQString(Str(n)); }

void TFormAlign::FormCreate(const neet::CConfigFile& store) {
  page_ = 0;
  // The default place is used only when no stored placement could be restored.
  if (!platform::RestoreToolWindow(this, store, kAlignSection)) InitWindowPos();
  UpdateControl();
  for (int i = 0; i <= kCells; ++i) neet::LoadResource(kBrushIcons[i], &brushIcons_[i]);
  for (int i = 0; i < 4; ++i) neet::LoadResource(kShapeIcons[i], &shapeIcons_[i]);
  imageOff_.Resize(kCell, kCell);
  imageStrip_.Resize(kCell * kCells, kCell);
  for (int i = 0; i < neet::CMangaAlign::kIcons; ++i) {
    neet::CImage32 icon;
    // An icon that fails to load or has another size is skipped, and the snap state keeps the
    // entry it had.
    if (neet::LoadResource(kCurveIcons[i], &icon) && icon.Width() == neet::CMangaAlign::kIconSide &&
        icon.Height() == neet::CMangaAlign::kIconSide)
      align_.icons[i] = icon;
  }
  // The earlier UpdateControl ran before the icons were loaded and the images sized, so this call
  // is the one that draws the real cells.
  UpdateView();
}

void TFormAlign::InitWindowPos() {
  // Below the navigator's default place at the top right. Measured from the
  // main window as the navigator measures itself: a bar at a fixed height
  // from the screen's top lay under the navigator once the main window's
  // menu moved it down, and so did the tool options placed below the bar.
  const TMainWindowFrame m = MainWindowFrame(parentWidget());
  // For a frame starting at 0 and 1920 wide this gives x = 1719, so the 184-pixel client area ends
  // about 16 pixels short of the right edge.
  move(m.frame.left() + m.frame.width() - 1 - 200, m.minTop + TFormNavi::kDefaultHeight + 12);
  ShowTool();
}

void TFormAlign::SaveConfig(neet::CConfigFile& store) const {
  platform::WritePlacement(store, kAlignSection, platform::OuterGeometry(this), false);
  neet::ConfigSetBool(store, kAlignSection, "Visible", Shown());
}

std::wstring TFormAlign::ChoiceName() const {
  // The title names the choice of the page on show. Entry 0 stands for no choice and has no
  // message, hence the fixed word.
  const int entry = page_ == 0 ? kBrushNames[align_.Brush()] : kShapeNames[align_.Shape()];
  return entry == 0 ? std::wstring(L"off") : neet::S(entry);
}

// The button ends up enabled only if the mode can be defined, a document is open and no definition
// is running. This method also changes align_.editing, so callers set the mode and the flag first
// and call it last.
void TFormAlign::UpdateControl() {
  const neet::TMangaAlignBrush mode = align_.Brush();
  bool enabled = Definable(mode);
  if (!enabled) align_.editing = false;
  if (DocumentWindow* document = ActDocument()) {
    if (align_.editing) enabled = false;
    // The canvas is redrawn as well, because the choice made here affects what the document shows.
    document->UpdateView();
  } else {
    enabled = false;
  }
  // The curve and the vanishing point stay in definition until enough
  // points are placed on the canvas.
  if (mode == neet::alignBrushCurve && align_.curve.size() < 2) {
    align_.editing = true;
    enabled = false;
  }
  // The same rule for the vanishing point, which needs a count of 4: at 3 the definition still
  // goes on.
  if (mode == neet::alignBrushVanish && align_.vanishCount <= 3) {
    align_.editing = true;
    enabled = false;
  }
  speedButtonBrush_->setEnabled(enabled);
  setWindowTitle(neet::ToQString(Str(0) + L" " + ChoiceName()));
  UpdateView();
}

// Dims one cell to mark it as not chosen. UpdateView copies the icons in again before it calls
// this, so the dimming starts from the icon each time.
void TFormAlign::Off(neet::CImage32* image, int x, int y) {
  image->Fill(x, y, kCell, kCell, neet::TBpp32{255, 255, 255, 255}, kDim);
  image->Fill(x, y, kCell, kCell, neet::TBpp32{0, 0, 0, 255}, kDim);
}

void TFormAlign::UpdateView() {
  if (page_ == 0) {
    imageOff_.Blt(0, 0, &brushIcons_[0], 0, 0, kCell, kCell);
    for (int k = 1; k <= kCells; ++k) imageStrip_.Blt((k - 1) * kCell, 0, &brushIcons_[k], 0, 0, kCell, kCell);
    if (align_.Brush() != neet::alignBrushNone) Off(&imageOff_, 0, 0);
    for (int k = 1; k <= kCells; ++k)
      if (k != align_.Brush()) Off(&imageStrip_, (k - 1) * kCell, 0);
  } else {
    const neet::TBpp32 background =
        MainForm ? MainForm->System().BGColor() : neet::TBpp32{240, 240, 240, 255};
    // Only three of the strip's cells have a shape icon. Without this fill the remaining cells
    // would still show the brush icons of the other page.
    imageStrip_.Fill(background);
    imageOff_.Blt(0, 0, &shapeIcons_[0], 0, 0, kCell, kCell);
    for (int k = 1; k <= 3; ++k) imageStrip_.Blt((k - 1) * kCell, 0, &shapeIcons_[k], 0, 0, kCell, kCell);
    if (align_.Shape() != neet::alignShapeNone) Off(&imageOff_, 0, 0);
    for (int k = 1; k <= 3; ++k)
      if (k != align_.Shape()) Off(&imageStrip_, (k - 1) * kCell, 0);
  }
  imageOff_.Display(paintBoxBrushOff_);
  imageStrip_.Display(paintBoxBrush_);
}

void TFormAlign::UpdateSnapView() {
  const neet::CMangaTool& tool = neet::MangaTool();
  // A tool that can snap shapes takes precedence over brush snapping. With a tool that can do
  // neither, -1 leaves the page as it was.
  const int wanted = tool.ShapeSnappable() ? 1 : tool.BrushSnappable() ? 0 : -1;
  if (wanted >= 0 && wanted != page_) {
    // Shapes have no definition to start, so the button is shown on the brush page only.
    speedButtonBrush_->setVisible(wanted == 0);
    page_ = wanted;
    UpdateView();
  }
  UpdateControl();
}

int TFormAlign::CellAt(int x) {
  // Cells count from 1 because 0 means outside the strip: x from 0 to kCell - 1 gives 1, and x =
  // kCell gives 2.
  if (x < 0 || x >= kCell * kCells) return 0;
  return x / kCell + 1;
}

void TFormAlign::mousePressEvent(QMouseEvent* event) {
  const QPoint p = platform::LogicalPixelOf(*event);
  if (paintBoxBrushOff_->geometry().contains(p)) {
    PaintBoxBrushOffMouseDown();
  } else if (paintBoxBrush_->geometry().contains(p)) {
    // CellAt expects a position within the strip, so the strip's left edge is taken off.
    PaintBoxBrushMouseDown(p.x() - paintBoxBrush_->x());
  } else {
    platform::ToolWindow::mousePressEvent(event);
  }
}

void TFormAlign::PaintBoxBrushOffMouseDown() {
  // Only the page on show is switched off; the choice on the other page stays.
  if (page_ == 0)
    align_.SetBrush(neet::alignBrushNone);
  else
    align_.SetShape(neet::alignShapeNone);
  align_.editing = false;
  UpdateControl();
}

void TFormAlign::PaintBoxBrushMouseDown(int x) {
  const int cell = CellAt(x);
  if (page_ == 0) {
    // The cell number is used as the enum value, so the icons must stand in the order of the enum.
    if (cell >= 1) align_.SetBrush(static_cast<neet::TMangaAlignBrush>(cell));
  } else if (cell >= 1 && cell <= 3) {
    align_.SetShape(static_cast<neet::TMangaAlignShape>(cell));
  }
  align_.editing = false;
  UpdateControl();
}

void TFormAlign::SpeedButtonBrushClick() { BeginSetting(); }

// Starts the definition of the current brush mode. Without a document it returns at once; modes
// with nothing to define only hand back the focus.
void TFormAlign::BeginSetting() {
  DocumentWindow* document = ActDocument();
  if (document == nullptr) return;
  switch (align_.Brush()) {
    case neet::alignBrushParallel: {
      // A direction pick from the centre of the visible area.
      double cx = 0, cy = 0;
      // Without a view the centre stays at (0, 0).
      if (neet::CMangaView* view = document->View()) view->GetViewCenter(cx, cy);
      align_.SetBrush(neet::alignBrushParallel);
      align_.editing = true;
      // The drag that follows turns the ruler about this point.
      align_.parallelPoint = neet::IPOINT{static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
      // The drag's start is the ruler's own point, with the fractions of the view centre already
      // cut off.
      align_.editStart = align_.parallelPoint;
      UpdateControl();
      break;
    }
    case neet::alignBrushVanish:
    case neet::alignBrushRadial:
    case neet::alignBrushCircle:
    case neet::alignBrushCurve:
    case neet::alignBrush3D:
      align_.editing = true;
      align_.ellipse = false;
      align_.ellipseKey = false;
      align_.fixedCentreSet = false;
      // These modes share one reset, which clears the points of the curve and the vanishing point
      // whichever of them is active. Starting a definition therefore discards the earlier one.
      align_.InitVanish();
      align_.curve.clear();
      // Comes after the reset because it reads the point counts. It finds editing set, so the
      // button is disabled until the definition ends.
      UpdateControl();
      break;
    default:
      break;
  }
  // The press on the button may have taken the keyboard focus from the main window's side, so the
  // host is asked to restore it.
  if (platform::ToolWindowHost* host = platform::InstalledToolWindowHost()) host->RestoreFocus();
}
