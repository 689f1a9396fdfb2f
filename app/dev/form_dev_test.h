#pragma once
// TFormDevTest: the developer's drawing test window. Each button redraws
// the window image (the size of the client area) from scratch to show the
// output of a few drawing primitives, or reports in the caption: spans,
// circles with the raise-only flag, a timed stroke through a compact
// document facade, short lines of fractional ends, and holding memory on
// purpose (up to the probe budget of memory_probe.h, released at the end).
#include <memory>

#include "engine/image/image_view.h"
#include "platform/qt/modal_dialog.h"

class QPushButton;

namespace neet {
class CMangaMobile;
class LeakHeap;
class ProbeMemory;
}  // namespace neet
namespace platform {
class ImageDisplayWidget;
}

class TFormDevTest : public platform::ModalDialog {
  Q_OBJECT
 public:
  explicit TFormDevTest(QWidget* parent = nullptr);
  ~TFormDevTest() override;

  // Shows the window image in the window.
  void UpdateView();

  void ButtonLineClick();
  void ButtonCircleClick();
  void ButtonStrokeClick();
  void ButtonLine2Click();
  void ButtonLeakPossibleClick();
  void ButtonLeakRoughClick();
  // The stroke of the benchmark path at zoom 0.25; the caption becomes its
  // milliseconds.
  void Stroke();
  // Takes memory and keeps it; the caption gives the megabytes.
  void Leak(bool fine);

  // The stroke's canvas side (3000 unless a test shrinks it, with the path
  // and brush in proportion) and the memory Leak takes (the system's).
  void SetStrokeCanvas(int side) { strokeCanvas_ = side; }
  void SetProbeMemory(neet::ProbeMemory* memory);

  const neet::CImageViewWin32& WindowImage() const { return image_; }
  platform::ImageDisplayWidget* Display() const { return display_; }

  QPushButton* ButtonLine;
  QPushButton* ButtonCircle;
  QPushButton* ButtonStroke;
  QPushButton* ButtonLine2;
  QPushButton* ButtonLeakPossible;
  QPushButton* ButtonLeakRough;

 protected:
  // Centred on the screen at each showing.
  void OnShow() override;
  // FormResize: the window image follows the client size.
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The 8-bit picture as black ink over the backdrop, then shown.
  template <class Image8>
  void ShowInk(Image8& ink);
  void DrawBackdrop();

  neet::CImageViewWin32 image_;
  platform::ImageDisplayWidget* display_;
  int strokeCanvas_ = 3000;
  neet::ProbeMemory* probeMemory_;
  std::unique_ptr<neet::LeakHeap> leaked_;
};
