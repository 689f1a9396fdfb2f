#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/system_services.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_event.h"

#include "app/windows/form_toolbar.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_align.h"
#include "app/windows/form_color.h"
#include "app/windows/form_control.h"
#include "app/windows/form_resource.h"
#include "app/windows/document_wheel.h"
#include "platform/qt/dark_scheme.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/form_input.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/window_placement.h"
#include "app/lang/translators.h"

namespace {

constexpr char kToolSection[] = "ToolWindow";

// The windows a tool change refreshes, through the registry. A window whose
// class is not built yet has no call here; its issue adds it beside the
// null check.
class RegistryDependants : public ToolbarDependants {
 public:
  void ControlUpdateToolView(const neet::CImage32& image) override {
    if (FormControl) FormControl->UpdateToolView(image);
  }
  void BrushChangeMode() override {
    if (FormBrush && FormToolbar && FormToolbar->ChangeBrushPage) FormToolbar->ChangeBrushPage();
  }
  void AlignUpdateSnapView() override {
    if (FormAlign) FormAlign->UpdateSnapView();
  }
  void ControlEnableDisable() override {
    if (FormControl) FormControl->EnableDisable();
  }
  void ControlUpdatePanel() override {
    if (FormControl) FormControl->UpdatePanel();
  }
  void ControlUpdateView() override {
    if (FormControl) FormControl->UpdateView();
  }
  // The brush-control window lies above this folder: the update
  // broadcast's brush-control refresh runs its InitBrush, view and caption.
  void BrushControlInitBrush() override {
    if (FormBrushControl && MainForm) MainForm->FormUpdate(update_flags::kBrushControl);
  }
  void BrushControlUpdateView() override {
    if (!FormBrushControl) return;
  }
  void BrushControlUpdateCaption() override {
    if (!FormBrushControl) return;
  }
  void ControlSetToolCaption(const std::wstring& text) override {
    if (FormControl) FormControl->SetToolCaption(text);
  }
  bool ColorWindowFrame(QRect* frame) override {
    if (!FormColor) return false;
    *frame = platform::OuterGeometry(FormColor);
    return true;
  }
};

RegistryDependants registryDependants;

// Every open document window, the active one among them.
std::vector<DocumentWindow*> OpenDocuments() {
  std::vector<DocumentWindow*> documents = MainForm ? MainForm->Documents() : std::vector<DocumentWindow*>{};
  if (DocumentWindow* active = ActDocument();
      active && std::find(documents.begin(), documents.end(), active) == documents.end())
    documents.push_back(active);
  return documents;
}

// The selection's mask without its empty tiles, and the ants' outline
// traced from it again.
void TraceOutline(DocumentWindow* document) {
  neet::CMangaEngine* engine = document->Engine();
  if (neet::CMangaSelect* select = engine ? engine->ActiveSelect() : nullptr) {
    select->Mask().Optimize();
    select->Ants().GetRegion(select->Mask());
  }
}

}  // namespace

TFormToolbar::TFormToolbar(QWidget* mainWindow)
    : platform::ToolWindow(mainWindow), dependants_(&registryDependants) {
  setObjectName(QStringLiteral("TFormToolbar"));
  setWindowTitle(QStringLiteral("ツール"));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  SetCloseButton(false);
  setMouseTracking(true);

  paintBox_ = new platform::ImageDisplayWidget(this);
  // The window takes the mouse and maps it to cells.
  paintBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);
  outlineTimer_ = new QTimer(this);
  outlineTimer_->setSingleShot(true);
  outlineTimer_->setInterval(kOutlineWaitMs);
  connect(outlineTimer_, &QTimer::timeout, this, [this] { TraceOwedOutlines(); });
  ResizeCanvas();
}

TFormToolbar::~TFormToolbar() = default;

void TFormToolbar::SetDependants(ToolbarDependants* dependants) {
  dependants_ = dependants ? dependants : &registryDependants;
}

std::wstring TFormToolbar::Str(int n) { return ::ToolbarStr(n); }

QString TFormToolbar::NStr(int n) { return neet::ToQString(Str(n)); }

int TFormToolbar::ToolIndex() { return tool_table::ToolIndex(neet::MangaTool()); }

void TFormToolbar::FormCreate(const neet::CConfigFile& store) {
  cursorInside_ = false;
  hover_ = -1;
  iconCount_ = 0;
  for (int i = 0; i < tool_table::kToolCount; ++i) {
    neet::CImage32& icon = icons_[iconCount_];
    // A missing picture leaves a blank cell; the tool stays selectable.
    if (!TFormResource::Load(tool_table::Row(i).icon, &icon) ||
        icon.Width() != tool_table::kCell || icon.Height() != tool_table::kCell) {
      icon.Resize(tool_table::kCell, tool_table::kCell);
      icon.Fill(neet::Bpp32(0));
    }
    tool_table::MakeAlphaImage(icon);
    ++iconCount_;
  }
  ResizeCanvas();

  if (!platform::RestoreToolWindow(this, store, kToolSection)) InitWindowPos();
  UpdateView();
}

void TFormToolbar::ResizeCanvas() {
  const tool_table::GridSize grid = tool_table::CanvasSize(columns_, iconCount_ ? iconCount_ : tool_table::kToolCount);
  setFixedSize(grid.width, grid.height + kStatusHeight);
  paintBox_->setGeometry(0, 0, grid.width, grid.height);
  statusBar_->setGeometry(0, grid.height, grid.width, kStatusHeight);
  back_.Resize(grid.width, grid.height);
}

void TFormToolbar::InitWindowPos() {
  // The client keeps the grid's size with its margin: the narrower size
  // this placement once computed cut off the right column's focus frame.
  // Shown first, so the frame's width is known where the window manager
  // tells it at once.
  ShowTool();
  QRect outer = platform::OuterGeometry(this);
  QRect colour;
  if (dependants_->ColorWindowFrame(&colour)) {
    outer.moveTopLeft(QPoint(colour.left() - 2 - outer.width(), colour.top()));
  } else {
    // Without a colour window: near the top right of the primary screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    outer.moveTopLeft(QPoint(area.right() - 260 - outer.width(), area.top() + 40));
  }
  outer = platform::ClampPlacement(outer, size(), platform::AvailableScreenAreas());
  platform::ApplyPlacement(this, outer, false);
}

void TFormToolbar::SaveConfig(neet::CConfigFile& store) const {
  platform::WritePlacement(store, kToolSection, platform::OuterGeometry(this), false);
  neet::ConfigSetBool(store, kToolSection, "Visible", Shown());
}

void TFormToolbar::SetActiveTool(int index, bool automatic) {
  if (index < 0 || index >= iconCount_) return;
  neet::CMangaSystem* system = MainForm ? &MainForm->System() : nullptr;
  const bool quickMaskBefore = system && system->quickMask;
  if (system) system->quickMask = false;
  tool_table::ApplyTool(index, neet::MangaTool());
  if (system && index == tool_table::kSelectPen) system->quickMask = true;

  if (system && quickMaskBefore != system->quickMask) {
    // The quick mask is shown on every open document and the selection pen
    // may have painted any of them: each drops its empty tiles, traces the
    // outline the ants walk again and loses (or gains) the tint. A stroke
    // the pen is still drawing goes on painting the mask until its button
    // comes up, so its document's outline is traced once it has ended.
    const int cursor = quickMaskBefore ? neet::BeginWaitCursor() : 0;
    for (DocumentWindow* document : OpenDocuments()) {
      if (quickMaskBefore && document->StrokeRunning())
        OweOutline(document);
      else if (quickMaskBefore)
        TraceOutline(document);
      document->UpdateView();
    }
    if (quickMaskBefore) neet::EndWaitCursor(cursor);
  }
  if (DocumentWindow* document = ActDocument()) {
    // A drag of anchors or objects ends where it is, its edit finished as
    // its release would finish it.
    if (neet::CMangaEvent* event = document->Hub()) {
      const int flags = event->EndAnchorDrag(document->Handle());
      if (flags && MainForm) MainForm->FormUpdate(flags);
    }
  }

  UpdateControlToolImage(index);
  dependants_->BrushChangeMode();
  dependants_->AlignUpdateSnapView();
  dependants_->ControlEnableDisable();
  dependants_->ControlUpdatePanel();
  dependants_->ControlUpdateView();
  dependants_->BrushControlInitBrush();
  dependants_->BrushControlUpdateView();
  dependants_->BrushControlUpdateCaption();
  UpdateView();
  UpdateCaption();
  // The main window's hint names what the new tool does, not the old one's
  // keys, and the pointer resting on the canvas shows the new tool's
  // picture, before the pointer next moves.
  if (DocumentWindow* document = ActDocument()) {
    if (neet::CMangaEvent* event = document->Hub()) event->SetCaptionDefault();
    document->UpdateCaption();
    document->UpdateToolCursor();
  }
  if (!automatic) RememberChoice();
}

void TFormToolbar::OweOutline(DocumentWindow* document) {
  if (std::find(owedOutlines_.begin(), owedOutlines_.end(), document) == owedOutlines_.end())
    owedOutlines_.push_back(document);
  outlineTimer_->start();
}

void TFormToolbar::TraceOwedOutlines() {
  const std::vector<DocumentWindow*> open = OpenDocuments();
  // The pen chosen again before the stroke ended: its next leaving traces.
  const bool quickMask = MainForm && MainForm->System().quickMask;
  std::vector<DocumentWindow*> waiting;
  for (DocumentWindow* document : owedOutlines_) {
    if (quickMask || std::find(open.begin(), open.end(), document) == open.end()) continue;
    // Nor inside an operation whose progress window lets this timer run.
    if (document->StrokeRunning() || neet::InLongOperation() || neet::EventLocked()) {
      waiting.push_back(document);
      continue;
    }
    const int cursor = neet::BeginWaitCursor();
    TraceOutline(document);
    neet::EndWaitCursor(cursor);
    document->UpdateView();
  }
  owedOutlines_ = std::move(waiting);
  if (!owedOutlines_.empty()) outlineTimer_->start();
}

void TFormToolbar::SetActiveTool() { SetActiveTool(ToolIndex(), false); }

void TFormToolbar::SetActiveToolAuto() { SetActiveTool(ToolIndex(), true); }

void TFormToolbar::UpdateView() {
  if (back_.Width() <= 0 || iconCount_ == 0) return;
  const neet::TBpp32 bg = MainForm ? MainForm->System().BGColor() : neet::Bpp32(0xfff0f0f0);
  tool_table::DrawGrid(&back_, icons_, iconCount_, columns_, ToolIndex(), hover_, bg, platform::IsDarkScheme());
  back_.Display(paintBox_);
}

void TFormToolbar::UpdateCaption() {
  const int index = tool_table::CaptionIndex(neet::MangaTool());
  dependants_->ControlSetToolCaption(index >= 0 ? Str(index) : std::wstring());
}

void TFormToolbar::UpdateControlToolImage(int index) {
  if (index < 0 || index >= iconCount_) return;
  tool_table::DrawToolImage(&toolImage_, icons_[index]);
  dependants_->ControlUpdateToolView(toolImage_);
}

void TFormToolbar::SetCursorInside(bool inside) {
  if (cursorInside_ && !inside) {
    hover_ = -1;
    UpdateView();
  }
  cursorInside_ = inside;
}

void TFormToolbar::CheckCursorInside() { SetCursorInside(rect().contains(mapFromGlobal(QCursor::pos()))); }

void TFormToolbar::mousePressEvent(QMouseEvent* event) {
  // A running operation's progress window pumps the events: no question and
  // no tool change inside it, as the Tool menu's keys are refused then.
  if (neet::InLongOperation()) return;
  // A pending free transform is settled first, whatever the button; a
  // cancelled question or any other button than the left selects nothing.
  const bool settled = MainForm ? MainForm->EndTransforming() : true;
  if (!settled || event->button() != Qt::LeftButton) return;
  const QPoint at = platform::LogicalPixelOf(*event);
  const int index = OnIndex(at.x(), at.y());
  if (index != -1) SetActiveTool(index, false);
}

void TFormToolbar::mouseMoveEvent(QMouseEvent* event) {
  cursorInside_ = true;
  const QPoint at = platform::LogicalPixelOf(*event);
  hover_ = OnIndex(at.x(), at.y());
  UpdateView();
}

void TFormToolbar::wheelEvent(QWheelEvent* event) {
  WheelToDocument(wheel_, platform::WheelTurn(*event));
  event->accept();
}

void TFormToolbar::leaveEvent(QEvent* event) {
  SetCursorInside(false);
  platform::ToolWindow::leaveEvent(event);
}

void TFormToolbar::showEvent(QShowEvent* event) {
  platform::ToolWindow::showEvent(event);
  UpdateView();
}

// The captions in the interface language, once, before the window first shows.
void TFormToolbar::OnFirstShow() { TranslateTool(); }
