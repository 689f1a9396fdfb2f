#include "engine/base/config_file.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/edit/edit_scopes.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"

#include "app/brushlayer/form_brush_control.h"

#include <QCloseEvent>
#include <QCursor>
#include <QResizeEvent>
#include <QFontMetrics>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/brushlayer/brush_sizes.h"
#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_size.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/document_wheel.h"
#include "app/windows/form_color.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/window_placement.h"
#include "app/lang/translators.h"

namespace {

// The least height the brush window keeps when it gives room to this one.
constexpr int kLeastBrushHeight = 120;

constexpr const char* kBrushControlSection = "BrushControlWindow";
// Status-bar texts of BrushControlStr.
constexpr int kStrSizeReset = 0;
constexpr int kStrClickToReset = 1;
constexpr int kStrDiameter = 2;
constexpr int kStrMinWidth = 3;
constexpr int kStrOpacity = 4;
constexpr int kStrClickForList = 5;
// The picker stands this far from the window.
constexpr int kPickerGap = 10;
constexpr double kMaxPreviewSize = 2000;
constexpr int kOptionRow = 16;

// The pictures, in the panel's order: three row icons, two check boxes.
constexpr const char* kPictures[] = {"brush_control_size", "brush_control_rate", "brush_control_trans",
                                     "brush_control_unchecked", "brush_control_checked"};

// A window's least framed height: its layout's least client height and its
// frame's margins.
int LeastOuterHeight(const QWidget* window) {
  return window->minimumSize().expandedTo(window->minimumSizeHint()).height() +
         platform::OuterGeometry(window).height() - window->height();
}

// Gives the brush window's place (brush) least pixels of height by taking
// them from the top of the object window lying under it, while that keeps
// its own least height. The object window is looked up by name: its library
// stands on this one.
void TakeRoomFromObjectWindowBelow(QRect& brush, int least) {
  const QWidget* parent = FormBrush ? FormBrush->parentWidget() : nullptr;
  QWidget* object =
      parent ? parent->findChild<QWidget*>(QStringLiteral("TFormObject"), Qt::FindDirectChildrenOnly) : nullptr;
  if (!object || !object->isVisible()) return;
  QRect below = platform::OuterGeometry(object);
  const bool sameColumn = below.left() < brush.right() && brush.left() < below.right();
  const int top = brush.top() + least;
  if (!sameColumn || below.top() > brush.bottom() + 1 || below.bottom() + 1 - top < LeastOuterHeight(object)) return;
  below.setTop(top);
  brush.setBottom(top - 1);
  platform::ApplyPlacement(object, below, true);
}

}  // namespace

TFormBrushControl::TFormBrushControl(QWidget* mainWindow, const std::vector<double>* sizeList)
    : platform::ToolWindow(mainWindow), sizeList_(sizeList) {
  setObjectName(QStringLiteral("TFormBrushControl"));
  setWindowTitle(QStringLiteral("ブラシコントロール"));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  panelHost_ = new platform::PanelWidget(this);
  panelHost_->setObjectName(QStringLiteral("PanelHost"));
  panelHost_->VScrollBarWidget()->hide();
  layout->addWidget(panelHost_, 1);
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setFixedHeight(kStatusHeight);
  statusBar_->setSizeGripEnabled(false);
  layout->addWidget(statusBar_);

  platform::PanelCallbacks c;
  c.resize = [this](int, int) { FormResize(); };
  c.down = [this](int x, int y, neet::TButtonType b) { FormMouseDown(x, y, b); };
  c.move = [this](int x, int y) { FormMouseMove(x, y); };
  c.up = [this](int x, int y, neet::TButtonType b) { FormMouseUp(x, y, b); };
  c.wheel = [this](int, int, int delta) { WheelToDocument(wheel_, delta); };
  panelHost_->SetCallbacks(c);
  // A release lost to another window would leave a slider following the
  // pointer with no button held. The picker takes no activation, so its
  // showing ends nothing.
  panelHost_->SetEndLostReleases(true);

  picker_ = new TFormBrushSize(sizeList_, this);
}

TFormBrushControl::~TFormBrushControl() = default;

std::wstring TFormBrushControl::Str(int n) { return BrushControlStr(n); }

uint32_t TFormBrushControl::Now() const { return Tick ? Tick() : neet::NTick(); }

int TFormBrushControl::ClientHeightFor(int options) {
  const int n = std::clamp(options, 0, int(neet::CBrushProperty::kSlots));
  return kOptionRow * n + kStatusHeight + kPreviewSide + (n > 0 ? 1 : 0);
}

int TFormBrushControl::ClientWidth(int frameWidth) const {
  // The longest status texts: every message, and a diameter of three digits
  // with its millimetres on a page of 350 dpi, the usual one for comics.
  const QFontMetrics metrics = statusBar_->fontMetrics();
  int text = metrics.horizontalAdvance(neet::ToQString(DiameterCaption(Str(kStrDiameter), 99.9, 350)));
  for (int id : {kStrSizeReset, kStrClickToReset, kStrMinWidth, kStrOpacity, kStrClickForList})
    text = std::max(text, metrics.horizontalAdvance(neet::ToQString(Str(id))));
  // The status bar draws its message 6 pixels from its left edge and 12
  // from its right one.
  constexpr int kStatusMargins = 18;
  return std::max({1, kOuterWidth - frameWidth, text + kStatusMargins});
}

void TFormBrushControl::FormCreate(const neet::CConfigFile& store) {
  lastCaption_ = 0;
  resetTime_ = 0;
  for (size_t i = 0; i < pictures_.size(); ++i) {
    // A missing picture draws nothing; the rows still work.
    if (!neet::LoadResource(kPictures[i], &pictures_[i])) pictures_[i].Resize(1, 1);
  }
  panel_.Initialize(&pictures_[0], &pictures_[1], &pictures_[2], &pictures_[3], &pictures_[4],
                    MainForm ? &MainForm->Control() : nullptr);
  resize(ClientWidth(0), ClientHeightFor(0) + kOptionRow * 3);
  if (!platform::RestoreToolWindow(this, store, kBrushControlSection)) InitWindowPos();
  InitBrush();
}

void TFormBrushControl::InitWindowPos() {
  SetShown(true);
  if (!isVisible()) ShowTool();
  QRect outer = platform::OuterGeometry(this);
  if (FormBrush) {
    QRect brush = platform::OuterGeometry(FormBrush);
    outer.moveTopLeft(QPoint(brush.left(), brush.top() - outer.height()));
    // On a low screen the column of colour, brush control, brush and object
    // windows is taller than the room: the brush list gives up height
    // rather than this window lying over the colour window above it.
    if (FormColor) {
      const QRect colour = platform::OuterGeometry(FormColor);
      const bool sameColumn = colour.left() < outer.right() && outer.left() < colour.right();
      if (sameColumn && outer.top() <= colour.bottom()) {
        outer.moveTop(colour.bottom() + 1);
        brush.setTop(std::min(outer.bottom() + 1, brush.bottom() - kLeastBrushHeight));
        // The brush window cannot be shorter than its layout allows: given
        // less, it would hang over the title bar of the object window below.
        if (const int least = LeastOuterHeight(FormBrush); brush.height() < least)
          TakeRoomFromObjectWindowBelow(brush, least);
        platform::ApplyPlacement(FormBrush, brush, true);
      }
    }
  }
  outer = platform::ClampPlacement(outer, size(), platform::AvailableScreenAreas());
  platform::ApplyPlacement(this, outer, false);
}

void TFormBrushControl::SaveConfig(neet::CConfigFile& store) const {
  const QRect outer = platform::OuterGeometry(this);
  // Its size is kept as the client's: it follows the brush.
  platform::WritePlacement(store, kBrushControlSection, outer, false);
  neet::ConfigSetNum(store, kBrushControlSection, "ClientWidth", width());
  neet::ConfigSetNum(store, kBrushControlSection, "ClientHeight", height());
  neet::ConfigSetBool(store, kBrushControlSection, "Visible", Shown());
}

void TFormBrushControl::InitBrush() {
  const neet::CBrushInfo* brush = panel_.Brush();
  if (MainForm) {
    neet::CMangaControl& control = MainForm->Control();
    neet::CBrushInfo* toolBrush = control.ToolBrush(neet::MangaTool());
    // A running stroke keeps the brush it started with and hands the stroke
    // to the tool's brush when it ends; the sliders show that brush already.
    if (control.stroke.Count() == 0) control.stroke.SetInfo(toolBrush);
    brush = toolBrush;
  }
  panel_.sizeSlider.SetMinValue(neet::CBrushInfo::MinR());
  panel_.sizeSlider.SetValue(brush ? brush->curR : neet::CBrushInfo::MinR());
  panel_.minSlider.SetMinOp(neet::CBrushInfo::MinRMin());
  panel_.minSlider.SetPos(0, brush ? brush->minR : 0.0);
  panel_.opacitySlider.SetPos(0, brush ? brush->alpha : 1.0);
  // The frame around the client stays as it is; the client takes the rows.
  const QRect before = platform::OuterGeometry(this);
  const int frameWidth = before.width() - width();
  resize(ClientWidth(frameWidth), ClientHeightFor(brush ? brush->prop.count : 0));
  FollowOnBrushWindow(before);
}

// Sitting on the brush window, this window grows downwards with a brush of
// more rows (the stamp's colour row) and would lie over the brush window's
// menu bar; the brush window's top follows this window's bottom instead,
// its bottom staying, as long as its list keeps a usable height.
void TFormBrushControl::FollowOnBrushWindow(const QRect& before) {
  if (!FormBrush || !isVisible() || !FormBrush->isVisible()) return;
  const QRect after = platform::OuterGeometry(this);
  QRect brush = platform::OuterGeometry(FormBrush);
  const bool sitsOn = brush.top() == before.bottom() + 1 && brush.left() < before.right() && before.left() < brush.right();
  if (!sitsOn || after.bottom() == before.bottom()) return;
  if (brush.bottom() - after.bottom() < kLeastBrushHeight) return;
  brush.setTop(after.bottom() + 1);
  platform::ApplyPlacement(FormBrush, brush, true);
}

void TFormBrushControl::BrushChanged() {
  InitBrush();
  FormResize();
  UpdateCaption(0);
}

void TFormBrushControl::FormResize() {
  panel_.OnResize(panelHost_->Display()->width(), panelHost_->Display()->height());
  UpdateView();
}

void TFormBrushControl::resizeEvent(QResizeEvent* event) {
  platform::ToolWindow::resizeEvent(event);
  FormResize();
}

void TFormBrushControl::closeEvent(QCloseEvent* event) {
  if (picker_->isVisible()) picker_->hide();
  platform::ToolWindow::closeEvent(event);
}

void TFormBrushControl::UpdateView() {
  if (panel_.sizeSlider.dragging) UpdateCaption(0);
  if (panel_.minSlider.dragging) UpdateCaption(1);
  if (panel_.opacitySlider.dragging) UpdateCaption(2);
  double zoom = 1.0;
  if (DocumentWindow* document = ActDocument(); document && document->View() && document->View()->info)
    zoom = document->View()->info->zoom;
  panel_.UpdateView(panelHost_->Display(), zoom);
}

void TFormBrushControl::UpdateCaption(int index) {
  lastCaption_ = index;
  const neet::CBrushInfo* brush = panel_.Brush();
  if (!brush) return;
  std::wstring text;
  if (index == 0) {
    DocumentWindow* document = ActDocument();
    const int dpi = document && document->Engine() ? document->Engine()->Dpi() : 0;
    text = DiameterCaption(Str(kStrDiameter), brush->curR, dpi);
  } else if (index == 1) {
    text = PercentCaption(Str(kStrMinWidth), brush->minR);
  } else if (index == 2) {
    text = PercentCaption(Str(kStrOpacity), brush->alpha);
  }
  SetStatus(text);
}

void TFormBrushControl::SetStatus(const std::wstring& text) {
  const QString q = neet::ToQString(text);
  if (!q.isEmpty() && statusBar_->currentMessage() != q) statusBar_->showMessage(q);
}

QString TFormBrushControl::StatusText() const { return statusBar_->currentMessage(); }

void TFormBrushControl::FormMouseDown(int x, int y, neet::TButtonType button) {
  pressButton_ = button;
  panel_.OnMouseDown(x, y, button);
  neet::CBrushInfo* brush = panel_.Brush();
  if (x < kPreviewSide && y < kPreviewSide && brush && brush->curR != brush->R) {
    neet::CWaitCursorScope wait;
    brush->curR = brush->R;
    panel_.sizeSlider.SetValue(brush->curR);
    SetStatus(Str(kStrSizeReset));
    resetTime_ = Now();
    if (FormBrush) FormBrush->FormResize();
  }
  UpdateView();
  if (x < kPreviewSide) ShowPicker();
}

void TFormBrushControl::ShowPicker() {
  picker_->DoResize();
  const QRect outer = platform::OuterGeometry(this);
  int left = outer.left() - picker_->width() - kPickerGap;
  int top = outer.top();
  if (left <= 0) {
    left = outer.left();
    top = outer.top() + outer.height() + kPickerGap;
  }
  picker_->move(left, top);
  picker_->show();
}

void TFormBrushControl::FormMouseMove(int x, int y) {
  panel_.OnMouseMove(x, y, pressButton_);
  UpdateView();
  DocumentWindow* document = ActDocument();
  if (panel_.sizeSlider.dragging && document && document->View())
    document->View()->DisplayBrushSize(document->Handle(), std::min(panel_.sizeSlider.GetValue(), kMaxPreviewSize));
  // Only over the preview itself: a move reported from beyond the window's
  // left or top edge (the pointer over the picker) is not the preview.
  if (x >= 0 && y >= 0 && x < kPreviewSide && y < kPreviewSide) {
    // The reset message stays a moment, or it would be gone at once.
    if (Now() - resetTime_ > kResetHold) {
      // The press resets the brush this panel shows, which is the eraser's
      // or the stamp's own brush while those tools are chosen.
      const neet::CBrushInfo* current = panel_.Brush();
      SetStatus(Str(current && current->curR != current->R ? kStrClickToReset : kStrClickForList));
    }
  } else {
    UpdateCaption();
  }
}

void TFormBrushControl::FormMouseUp(int x, int y, neet::TButtonType button) {
  DocumentWindow* document = ActDocument();
  if (panel_.sizeSlider.dragging && document && document->View()) document->View()->DisplayView(document->Handle());
  panel_.OnMouseUp(x, y, button);
  UpdateView();
  if (FormBrush) {
    neet::CWaitCursorScope wait;
    FormBrush->FormResize();
  }
  // The picker's cell is read before hiding it forgets it.
  // A release that never came picks nothing: the user did not choose.
  const int cell = panelHost_->EndingLostRelease() ? -1 : picker_->Hover();
  // The picked size goes to the brush whose size the panel shows and the
  // tool draws with: with the eraser or stamp chosen, not the list's brush.
  neet::CBrushInfo* current = panel_.Brush();
  if (sizeList_ && cell >= 0 && size_t(cell) < sizeList_->size() && current) {
    current->curR = (*sizeList_)[size_t(cell)];
    current->ForceR();
    panel_.sizeSlider.SetValue(current->curR);
    // The brush window's preview stroke is drawn again with the picked size,
    // as after a slider drag.
    neet::CWaitCursorScope wait;
    if (FormBrush) FormBrush->FormResize();
    UpdateCaption(0);
    UpdateView();
  }
  if (picker_->isVisible()) picker_->hide();
}

void TFormBrushControl::CheckCursorInside() {
  if (panel_.pressed) return;
  const QPoint p = panelHost_->Display()->mapFromGlobal(PointerPos ? PointerPos() : QCursor::pos());
  const bool inside = QRect(0, 0, panel_.panel.Width(), panel_.panel.Height()).contains(p);
  if (cursorInside_ && !inside) {
    panel_.OnMouseMove(-1, -1, neet::btnLeft);
    UpdateView();
    UpdateCaption();
  }
  cursorInside_ = inside;
}

void TFormBrushControl::OnFirstShow() { TranslateBrushControl(); }
