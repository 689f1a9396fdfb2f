// The view header comes before any Qt header: it has a member named like
// Qt's "slots" keyword macro.
#include "engine/view/manga_view.h"

#include "app/dev/form_dev_test.h"

#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <vector>

#include "app/dev/dev_bench_workloads.h"
#include "app/dev/dev_window_layout.h"
#include "app/dev/manga_mobile.h"
#include "app/dev/memory_probe.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/draw/circle_fill.h"
#include "engine/draw/line_draw.h"
#include "engine/edit/edit_scopes.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view_event.h"
#include "platform/qt/image_display_widget.h"

namespace {

constexpr int kTestClientWidth = 500;
constexpr int kTestClientHeight = 393;
// The reference side for the stroke test: path and brush are scaled by the chosen side over this
// one.
constexpr int kStrokeCanvas = 3000;

}  // namespace

TFormDevTest::TFormDevTest(QWidget* parent)
    : platform::ModalDialog(parent), strokeCanvas_(kStrokeCanvas), probeMemory_(&neet::SystemProbeMemory()) {
  setObjectName(QStringLiteral("FormDevTest"));
  setWindowTitle(QStringLiteral("Dev Test"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);

  // The window image lies under the buttons and fills the client area.
  display_ = new platform::ImageDisplayWidget(this);
  display_->setGeometry(0, 0, kTestClientWidth, kTestClientHeight);

  const DevButtonPlace<TFormDevTest> places[] = {
      {&ButtonLine, "ButtonLine", "Line", 8, 8, 49, &TFormDevTest::ButtonLineClick},
      {&ButtonCircle, "ButtonCircle", "Circle", 63, 8, 50, &TFormDevTest::ButtonCircleClick},
      {&ButtonStroke, "ButtonStroke", "Stroke", 119, 8, 74, &TFormDevTest::ButtonStrokeClick},
      {&ButtonLine2, "ButtonLine2", "Line 2", 199, 8, 58, &TFormDevTest::ButtonLine2Click},
      {&ButtonLeakPossible, "ButtonLeakPossible", "Leak (Possible)", 8, 39, 89,
       &TFormDevTest::ButtonLeakPossibleClick},
      {&ButtonLeakRough, "ButtonLeakRough", "Leak (Rough)", 103, 39, 90, &TFormDevTest::ButtonLeakRoughClick},
  };
  // Must follow the creation of display_: later siblings stack above earlier ones, so the buttons
  // stay visible and clickable.
  PlaceDevButtons<TFormDevTest>(this, places);
  resize(kTestClientWidth, kTestClientHeight);
  // Qt delays the resize event of a hidden window until it is shown, so the image gets its size
  // here and can be drawn on before that.
  image_.Resize(kTestClientWidth, kTestClientHeight);
}

// Defined here because the header only declares LeakHeap, and unique_ptr needs the complete type
// to delete it.
TFormDevTest::~TFormDevTest() = default;

void TFormDevTest::OnShow() { CentreOnScreen(this); }

void TFormDevTest::SetProbeMemory(neet::ProbeMemory* memory) {
  // The old heap was built on the old probe, so it is released before the pointer changes. The
  // next Leak then creates a heap on the new one; null selects the system's memory.
  leaked_.reset();
  probeMemory_ = memory ? memory : &neet::SystemProbeMemory();
}

void TFormDevTest::resizeEvent(QResizeEvent* event) {
  platform::ModalDialog::resizeEvent(event);
  display_->setGeometry(0, 0, width(), height());
  // Nothing is drawn at this point; the next button press makes a picture for the new size.
  image_.Resize(width(), height());
}

void TFormDevTest::UpdateView() { image_.Display(display_); }

void TFormDevTest::DrawBackdrop() {
  image_.FillChecker(neet::Bpp32(0xfff8f8f8u), neet::Bpp32(0xfff0f0f0u), 16);
}

// A template because the line test passes a CImage8 and the circle test a CImageTile8. It blends
// over whatever image_ holds, so DrawBackdrop has to come first or the previous picture would show
// through.
template <class Image8>
void TFormDevTest::ShowInk(Image8& ink) {
  // Each 8-bit value is the coverage of black ink (colour 0 stands for
  // opaque black).
  neet::CBltInfo<neet::TBpp32> info;
  info.type = neet::bltNormalDA;
  info.alpha = 255;
  info.colour = neet::TBpp32{};
  neet::BltAnyway(&info, image_, 0, 0, ink, 0, 0, ink.Width(), ink.Height());
  UpdateView();
}

void TFormDevTest::ButtonLineClick() {
  neet::CImage8 ink;
  // If the image cannot be allocated, the window keeps its previous picture.
  if (!ink.Resize(image_.Width(), image_.Height())) return;
  ink.Fill(neet::Bpp8(0));
  DrawBackdrop();
  struct Span {
    int x1, x2, firstRow, lastRow;
    uint8_t value, opacity;
  };
  // The order matters: the last entry, with value 0, lies inside both blocks before it (x 150 to
  // 200, rows 100 to 149) and so works on ink already laid down. Row 1100 and x 1200 fall outside
  // the starting 500 by 393 image, so these entries rely on DrawXLine clipping.
  const Span spans[] = {
      {100, 200, 100, 100, 255, 255}, {100, 200, 1100, 1100, 255, 255}, {200, 1200, 300, 300, 255, 255},
      {50, 250, 0, 199, 255, 128},    {100, 300, 50, 249, 255, 32},     {150, 200, 100, 149, 0, 200},
  };
  for (const Span& span : spans)
    for (int y = span.firstRow; y <= span.lastRow; ++y)
      ink.DrawXLine(span.x1, span.x2, y, neet::Bpp8(span.value), span.opacity);
  ShowInk(ink);
}

void TFormDevTest::ButtonCircleClick() {
  neet::CImageTile8 ink;
  if (!ink.Resize(image_.Width(), image_.Height())) return;
  DrawBackdrop();
  neet::CCircleInfo<neet::TBpp8> info;
  info.color = neet::Bpp8(128);
  info.alpha = 255;
  info.above = false;
  info.antiAlias = true;
  info.fade = false;
  info.fadePower = 1.0;
  neet::FillCircleAA8(&ink, nullptr, 0, 0, 100, 100, 50, &info);
  // Raise-only: where the circles overlap the larger 128 stays.
  info.color = neet::Bpp8(64);
  info.above = true;
  // This centre is 30 right of and 30 below the first, about 42 pixels away, so two circles of
  // radius 50 overlap.
  neet::FillCircleAA8(&ink, nullptr, 0, 0, 130, 130, 50, &info);
  ShowInk(ink);
}

void TFormDevTest::ButtonStrokeClick() { Stroke(); }

void TFormDevTest::Stroke() {
  const int side = strokeCanvas_;
  // Multiplied before dividing, as side / kStrokeCanvas alone would be 0 for any side below 3000.
  // With a kBenchSize of 5000, a side of 300 gives 500.
  const int benchSize = side * neet::kBenchSize / kStrokeCanvas;
  const double centre = side / 2.0;
  // One facade for the run, released with it.
  auto mobile = std::make_unique<neet::CMangaMobile>();
  mobile->system->multiThread = true;
  mobile->engine->SetCheckerBG(false);
  mobile->CanvasNew(side, side, 600);
  // A quarter of the canvas side matches the zoom of 0.25: a side of 3000 gives a view of 750,
  // which holds the whole canvas around its centre.
  mobile->OnResize(side / 4, side / 4);
  mobile->view->event->OnZoom(display_, 0.25);
  mobile->view->SetViewCenter(centre, centre);
  mobile->view->UpdateView(display_);
  neet::CBrushInfo* brush = mobile->control->BrushNormal();
  // Keeps the brush in proportion to the canvas: 500 at a side of 3000, 50 at 300.
  brush->SetR(500.0 * side / kStrokeCanvas);
  brush->R = brush->curR;
  std::vector<neet::CVector2<double>> points;
  neet::SetStroke(points, 200, benchSize);

  const neet::PenToolScope pen;
  // The clock starts after the canvas, the first view update and the path are ready, so the figure
  // covers the drawing and not the setup.
  const uint32_t start = neet::NTick();
  {
    // The inner block ends the wait cursor before the result is read and shown.
    neet::CWaitCursorScope wait;
    neet::DrawStroke(display_, *mobile, points);
  }
  const int32_t ms = int32_t(uint32_t(neet::NTick() - start));
  // The view's last picture stays in the display's backing image.
  GetDCImage(&image_, *display_, image_.Width(), image_.Height());
  setWindowTitle(QString::number(ms) + QStringLiteral(" ms"));
}

void TFormDevTest::ButtonLine2Click() {
  image_.Fill(neet::Bpp32(0xffffffffu));
  const neet::TBpp32 black = neet::Bpp32(0xff000000u);
  struct Line {
    double x0, y0, x1, y1;
    uint8_t opacity;
    int times;
  };
  // The ends fall at different places within a pixel: 10.8 to 11.2 crosses a column border though
  // only 0.4 long, 10.2 to 10.6 stays within one column, and 10.8 to 12.2 touches three. The last
  // line is drawn twice over itself at opacity 128.
  const Line lines[] = {
      {10.8, 101.0, 11.2, 101.1, 255, 1},
      {10.8, 151.0, 12.2, 151.1, 255, 1},
      {10.2, 201.0, 10.6, 201.1, 255, 1},
      {10.8, 251.0, 12.2, 251.1, 128, 2},
  };
  for (const Line& line : lines)
    for (int i = 0; i < line.times; ++i) neet::DrawLine(&image_, line.x0, line.y0, line.x1, line.y1, black, line.opacity);
  UpdateView();
}

void TFormDevTest::ButtonLeakPossibleClick() { Leak(true); }
void TFormDevTest::ButtonLeakRoughClick() { Leak(false); }

void TFormDevTest::Leak(bool fine) {
  neet::CWaitCursorScope wait;
  // Created at the first press and kept in the member, so the memory stays held after the handler
  // returns. It goes when SetProbeMemory is called or the window is destroyed.
  if (!leaked_) leaked_ = std::make_unique<neet::LeakHeap>(*probeMemory_);
  const neet::LeakHeap::Result result = leaked_->Leak(fine);
  QString caption = QString::number(result.megabytes) + QStringLiteral(" MB");
  // Tells a run that stopped at the limit from one that did not: 512 megabytes would read "512 MB
  // (limit)".
  if (result.limited) caption += QStringLiteral(" (limit)");
  setWindowTitle(caption);
}
