#include "engine/base/config_file.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_system.h"

#include "app/windows/form_color.h"

#include <algorithm>

#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/colour_code.h"
#include "app/windows/document_wheel.h"
#include "app/windows/form_palette.h"
#include "platform/os/window_services.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"
#include "app/windows/default_place.h"
#include "platform/qt/window_placement.h"
#include "app/lang/translators.h"

namespace {

constexpr char kColorSection[] = "ColorWindow";
// Default outer size, and the navigator's default width it sits left of.
constexpr int kDefaultWidth = 212;
constexpr int kDefaultHeight = 196;
constexpr int kNaviWidth = 230;
// PaintBox at (56, 4) keeps 5 pixels right and 4 below it in the layout.
constexpr int kPaintBoxLeft = 56;
constexpr int kPaintBoxTop = 4;
constexpr int kPaintBoxRight = 5;
constexpr int kPaintBoxBottom = 4;
// Room kept between the caption column and the picker.
constexpr int kCaptionGap = 2;
const QRect kRectC(8, 4, 35, 35);
const QRect kRectT(8, 42, 35, 25);

neet::TBpp32 InterfaceBackground() {
  return MainForm ? MainForm->System().BGColor() : neet::Bpp32(platform::WindowServices::kHeadlessWindowColor);
}

QLabel* MakeLabel(QWidget* parent, int x, int y) {
  auto* label = new QLabel(parent);
  label->move(x, y);
  return label;
}

// Sets a label's text and grows it to fit, as an auto-sized label does.
void SetCaption(QLabel* label, const std::wstring& text) {
  label->setText(neet::ToQString(text));
  label->adjustSize();
}

// The font of the caption column left of the picker: the window's own, made
// smaller where the widest caption it can show would reach the picker (the
// column is as narrow as a small bitmap font once needed; a wider system font
// would paint the colour code over the picker's edge).
QFont CaptionColumnFont(QFont font, int room) {
  // Six of the widest hexadecimal digit, and the widest density caption.
  QFontMetrics metrics(font);
  const auto widest = [&metrics] {
    QChar wide = QLatin1Char('0');
    for (const QChar c : QStringLiteral("0123456789ABCDEF"))
      if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(wide)) wide = c;
    return QStringLiteral("#") + QString(6, wide);
  };
  const auto fits = [&] {
    return metrics.horizontalAdvance(widest()) <= room &&
           metrics.horizontalAdvance(QStringLiteral("[ 100 % ]")) <= room &&
           metrics.horizontalAdvance(QStringLiteral("R : 255")) <= room;
  };
  constexpr double kSmallest = 6.0;
  double size = font.pointSizeF();
  while (size > kSmallest && !fits()) {
    size = std::max(kSmallest, size - 0.5);
    font.setPointSizeF(size);
    metrics = QFontMetrics(font);
  }
  return font;
}

}  // namespace

TFormColor::TFormColor(QWidget* mainWindow) : platform::ToolWindow(mainWindow) {
  setObjectName(QStringLiteral("TFormColor"));
  setWindowTitle(QStringLiteral("カラー"));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setMouseTracking(true);
  resize(kClientWidth, kClientHeight);
  setMinimumSize(kPaintBoxLeft + 1, kPaintBoxTop + 1);

  paintBoxC_ = new platform::ImageDisplayWidget(this);
  paintBoxC_->setGeometry(kRectC);
  paintBoxT_ = new platform::ImageDisplayWidget(this);
  paintBoxT_->setGeometry(kRectT);
  paintBox_ = new platform::ImageDisplayWidget(this);
  paintBox_->setGeometry(kPaintBoxLeft, kPaintBoxTop, 135, 151);
  // The window takes the mouse over the paint areas itself.
  for (QWidget* box : {static_cast<QWidget*>(paintBoxC_), static_cast<QWidget*>(paintBoxT_),
                       static_cast<QWidget*>(paintBox_)})
    box->setAttribute(Qt::WA_TransparentForMouseEvents);

  labelR_ = MakeLabel(this, 8, 73);
  labelG_ = MakeLabel(this, 8, 89);
  labelB_ = MakeLabel(this, 8, 105);
  labelRGB_ = MakeLabel(this, 4, 123);
  labelRGB_->setCursor(Qt::PointingHandCursor);
  labelRGB_->installEventFilter(this);
  labelDensity_ = MakeLabel(this, 6, 139);
  // The colour code label starts furthest left but has the longest text;
  // the density label, two pixels further right, is measured the same.
  const QFont column = CaptionColumnFont(font(), kPaintBoxLeft - 8 - kCaptionGap);
  for (QLabel* label : {labelR_, labelG_, labelB_, labelRGB_, labelDensity_}) label->setFont(column);

  popupMenu_ = new QMenu(this);
  copyItem_ = popupMenu_->addAction(QStringLiteral("Copy"));
  copySharpItem_ = popupMenu_->addAction(QStringLiteral("Copy #"));
  popupMenu_->addSeparator();
  setItem_ = popupMenu_->addAction(QStringLiteral("Set"));
  connect(copyItem_, &QAction::triggered, this, [this] { CopyItemClick(); });
  connect(copySharpItem_, &QAction::triggered, this, [this] { CopySharpItemClick(); });
  connect(setItem_, &QAction::triggered, this, [this] { SetItemClick(); });

  mouse_.SetHandlers({
      .down = [this](int x, int y, neet::TButtonType b) { FormMouseDown(x, y, b); },
      .up = [this](int x, int y, neet::TButtonType b) { FormMouseUp(x, y, b); },
      .move = [this](int x, int y) { FormMouseMove(x, y); },
      .doubleClick = nullptr,
      .wheel = [this](int, int, int delta) { WheelToDocument(wheel_, delta); },
  });
  // A drag whose release went to another window would go on picking
  // colours wherever the pointer passed over the picker afterwards.
  mouse_.SetEndLostReleases(true);
}

QRect TFormColor::PaintBoxRect() const { return paintBox_->geometry(); }
QRect TFormColor::PaintBoxCRect() const { return kRectC; }
QRect TFormColor::PaintBoxTRect() const { return kRectT; }

void TFormColor::LayoutPaintBox() {
  paintBox_->setGeometry(kPaintBoxLeft, kPaintBoxTop,
                         std::max(width() - kPaintBoxLeft - kPaintBoxRight, 1),
                         std::max(height() - kPaintBoxTop - kPaintBoxBottom, 1));
}

void TFormColor::FormCreate(const neet::CConfigFile& store) {
  Type = 0;
  QRect outer = platform::OuterGeometry(this);
  // Read through the shared placement: a damaged file cannot make the
  // window, and the picker images that follow its size, larger than a
  // screen or put it off every screen.
  if (platform::ReadPlacement(store, kColorSection, QSize(kClientWidth, kClientHeight), platform::AvailableScreenAreas(),
                              outer)) {
    int32_t type = 0;
    if (neet::ConfigGetNum(store, kColorSection, "Type", type)) {
      Type = type;
      palette_.SetType(Type);
      Type = palette_.Type();
    }
    SetShown(true);
    platform::ApplyPlacement(this, outer, true);
    bool visible = Shown();
    if (neet::ConfigGetBool(store, kColorSection, "Visible", visible)) SetShown(visible);
    if (Shown()) ShowTool();
  } else {
    InitWindowPos();
  }
  LayoutPaintBox();
  palette_.SetType(Type);
  palette_.Initialize();
  palette_.OnResize(paintBox_->width(), paintBox_->height());
  created_ = true;
  if (MainForm && !ActStrokeRunning()) {
    neet::CMangaControl& control = MainForm->Control();
    control.color = neet::Bpp32(0xff000000u);
    control.colorBG = neet::Bpp32(0xffffffffu);
    palette_.InitColor();
  }
  UpdateView();
}

void TFormColor::InitWindowPos() {
  // Left of the navigator's default place: 2 pixels inside the main
  // window's right edge, 8 pixels below its menu bar.
  const TMainWindowFrame m = MainWindowFrame(parentWidget());
  const int naviLeft = m.frame.left() + m.frame.width() - 2 - kNaviWidth;
  platform::ApplyPlacement(this, QRect(naviLeft - kDefaultWidth, m.minTop, kDefaultWidth, kDefaultHeight), true);
  LayoutPaintBox();
  ShowTool();
}

void TFormColor::ReflectType() {
  palette_.SetType(Type);
  palette_.Initialize();
  palette_.OnResize(paintBox_->width(), paintBox_->height());
  UpdateView();
}

void TFormColor::SaveConfig(neet::CConfigFile& store) const {
  platform::WritePlacement(store, kColorSection, platform::OuterGeometry(this), true);
  neet::ConfigSetBool(store, kColorSection, "Visible", Shown());
  neet::ConfigSetNum(store, kColorSection, "Type", Type);
}

void TFormColor::OnFirstShow() { TranslateColor(); }

void TFormColor::UpdateCaption() {
  if (!MainForm) return;
  const neet::TBpp32 c = MainForm->Control().Color();
  SetCaption(labelR_, L"R : " + std::to_wstring(c.r));
  SetCaption(labelG_, L"G : " + std::to_wstring(c.g));
  SetCaption(labelB_, L"B : " + std::to_wstring(c.b));
  SetCaption(labelDensity_, DensityStr(c));
  SetCaption(labelRGB_, L"#" + RGBStr(c));
}

void TFormColor::UpdateView() {
  const neet::TBpp32 background = InterfaceBackground();
  palette_.UpdateView(background);
  palette_.View().Display(paintBox_);
  if (MainForm) {
    const neet::CMangaControl& control = MainForm->Control();
    imageC_.Fill(background);
    neet::CColorPalette::DrawForeBG(&imageC_, control.color, control.colorBG, 35, 25, !control.transparent);
    imageC_.Display(paintBoxC_);
    imageT_.Fill(background);
    neet::CColorPalette::DrawToumei(&imageT_, 2, control.transparent);
    imageT_.Display(paintBoxT_);
  }
  UpdateCaption();
}

void TFormColor::OnSpoit2(bool clearPalette) {
  if (!MainForm) return;
  const int cursor = neet::BeginWaitCursor();
  pickedHere_ = false;
  palette_.OnSpoit(MainForm->Control().Color());
  UpdateView();
  UpdatePaletteView(clearPalette);
  MainForm->FormUpdate(update_flags::kControl);
  neet::EndWaitCursor(cursor);
}

void TFormColor::UpdatePaletteView(bool clearPalette) {
  if (!FormPalette || !MainForm) return;
  if (clearPalette) FormPalette->Grid().ClearIndex();
  FormPalette->Grid().SetColor(MainForm->Control().Color());
  FormPalette->UpdateView();
  FormPalette->UpdateControl();
}

void TFormColor::Init() {
  if (!MainForm) return;
  if (!ActStrokeRunning()) {
    MainForm->Control().InitColor();
    palette_.InitColor();
  }
  UpdateCaption();
}

void TFormColor::SwapForeBG() {
  if (!MainForm) return;
  if (!ActStrokeRunning()) SwapColours();
  UpdateView();
}

void TFormColor::SwapColours() {
  neet::CMangaControl& control = MainForm->Control();
  control.SwapColor();
  palette_.SwapColor();
  pickedHere_ = false;
  // The picker's slots hold only marker positions, set by this window. A
  // background colour chosen elsewhere (a palette swatch, a command) left
  // the other slot on an older colour: it now follows the new foreground,
  // or the picker would show one colour and the next resize would paint
  // with it.
  if (palette_.GetColor() != control.Color()) palette_.OnSpoit(control.Color());
}

void TFormColor::UpdateColor() {
  if (MainForm) MainForm->Control().SetColor(palette_.GetColor());
}

void TFormColor::PickColour() {
  if (!palette_.DraggingSquare() && !palette_.DraggingHue()) return;
  UpdateColor();
  pickedHere_ = true;
}

bool TFormColor::event(QEvent* event) {
  if (mouse_.Handle(event)) return true;
  return platform::ToolWindow::event(event);
}

void TFormColor::FormMouseDown(int x, int y, neet::TButtonType button) {
  held_ |= button;
  if (!MainForm) return;
  neet::CMangaControl& control = MainForm->Control();
  const QPoint p(x, y);
  if (kRectC.contains(p)) {
    if (control.transparent) {
      control.transparent = false;
    } else if (!ActStrokeRunning()) {
      SwapColours();
    }
    UpdateView();
    return;
  }
  if (kRectT.contains(p)) {
    control.transparent = true;
    UpdateView();
    return;
  }
  const int px = x - paintBox_->x();
  const int py = y - paintBox_->y();
  palette_.OnMouseDown(px, py, neet::btnLeft);
  if (held_ != 0) {
    palette_.OnMouseMove(px, py, neet::btnLeft);
    PickColour();
  }
  UpdateView();
}

void TFormColor::FormMouseMove(int x, int y) {
  if (held_ != 0) {
    palette_.OnMouseMove(x - paintBox_->x(), y - paintBox_->y(), neet::btnLeft);
    PickColour();
  }
  UpdateView();
}

void TFormColor::FormMouseUp(int x, int y, neet::TButtonType button) {
  held_ &= ~int(button);
  palette_.OnMouseUp(x - paintBox_->x(), y - paintBox_->y(), neet::btnLeft);
  UpdateView();
  if (MainForm) MainForm->FormUpdate(update_flags::kControl);
  UpdateCaption();
  UpdatePaletteView(true);
}

void TFormColor::resizeEvent(QResizeEvent* event) {
  platform::ToolWindow::resizeEvent(event);
  FormResize();
}

void TFormColor::FormResize() {
  LayoutPaintBox();
  if (!created_) return;
  // The picker keeps its markers at their pixel places, where the new square
  // shows another colour, and before the first press it is reset to black
  // and white on the foreground slot (after a swap the drawing colour is
  // white). Either way the markers go back onto the drawing colour, so a
  // resize moves it at most to the nearest colour the new square shows.
  // Only a colour picked here is read back: one chosen elsewhere (a palette
  // swatch, the eyedropper, a code, a swap) stays exactly as chosen, or it
  // would move a shade at every resize, such as the one the frame makes
  // when a window laid out hidden is first shown.
  const bool colourSet = palette_.ColourSet();
  palette_.OnResize(paintBox_->width(), paintBox_->height());
  if (MainForm) {
    palette_.OnSpoit(MainForm->Control().Color());
    if (colourSet && pickedHere_) UpdateColor();
  }
  UpdateView();
}

bool TFormColor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == labelRGB_) {
    // The label keeps the press, so its release is the label's own.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) return true;
    if (event->type() == QEvent::MouseButtonRelease) {
      LabelRGBMouseUp();
      return true;
    }
  }
  return platform::ToolWindow::eventFilter(watched, event);
}

void TFormColor::LabelRGBMouseUp() {
  const QPoint at = QCursor::pos();
  std::wstring shown;
  const bool code = ReadColourCode(platform::Services().ClipboardText(), &clipboardColour_, &shown);
  const neet::TBpp32 c = MainForm ? MainForm->Control().Color() : neet::Bpp32(0xff000000u);
  copyItem_->setText(neet::ToQString(L"Copy (" + RGBStr(c) + L")"));
  copySharpItem_->setText(neet::ToQString(L"Copy (#" + RGBStr(c) + L")"));
  setItem_->setEnabled(code);
  setItem_->setText(code ? neet::ToQString(L"Set (" + shown + L")") : QStringLiteral("Set"));
  popupMenu_->popup(at);
}

void TFormColor::CopyItemClick() {
  if (MainForm) platform::Services().SetClipboardText(RGBStr(MainForm->Control().Color()));
}

void TFormColor::CopySharpItemClick() {
  if (MainForm) platform::Services().SetClipboardText(L"#" + RGBStr(MainForm->Control().Color()));
}

void TFormColor::SetItemClick() {
  if (!MainForm) return;
  neet::TBpp32 c = clipboardColour_;
  c.a = 255;
  MainForm->Control().SetColor(c);
  MainForm->FormUpdate(update_flags::kColorPicked);
}
