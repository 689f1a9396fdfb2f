#pragma once
// A widget that shows engine images. It keeps a backing image of its own size
// and paints from it; Show copies pixels into the backing image and repaints
// that rectangle before returning, so a picture drawn during a long operation
// is on screen at once. Where the widget grows, the new part shows the
// window colour until something is shown there. Plotted feedback pixels are
// written into the backing image too, so the next Show of their place covers
// them.
//
// Its pixels are logical ones unless SetDevicePixels turns on the screen's
// own: then the backing image, Show, Read and Plot count device pixels
// (ClientSize), and a 100 % view shows one image pixel per screen pixel on a
// scaled desktop too.
#include <QImage>
#include <QWidget>

#include "platform/os/image_display.h"

namespace platform {

class ImageDisplayWidget : public QWidget, public ImageDisplay {
  Q_OBJECT
 public:
  explicit ImageDisplayWidget(QWidget* parent = nullptr);

  void Show(const PixelSource& source, const CopyArea& area) override;
  void Read(uint8_t* pixels, int width, int height) override;
  void Plot(const int32_t* xy, size_t n, uint32_t rgb) override;

  void SetDevicePixels(bool on);
  // Pixels of the backing image per logical pixel: the screen's ratio with
  // device pixels, else 1.
  qreal Ratio() const;
  // The size in the pixels Show, Read and Plot count. With device pixels it
  // depends on where the widget lies in its window (DeviceSizeAt): moved by
  // a logical pixel at 150 %, it may change by one.
  QSize ClientSize() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Brings the backing image to the widget's size, keeping what it shows.
  void FitBacking();

  QImage backing_;  // Format_RGB32: the same bytes as the pixels shown
  bool devicePixels_ = false;
};

}  // namespace platform
