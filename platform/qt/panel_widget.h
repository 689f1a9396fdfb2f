#pragma once
// PanelWidget: the host of an owner-drawn panel of a tool window. A picture
// area (ImageDisplayWidget, mouse tracking on) that the panel draws into,
// with a vertical scroll bar on its right reached through the ScrollBar
// adapter. Resizes of the picture area and its mouse events, in the order
// of mouse_order.h and in the area's client pixels, go to the callbacks;
// so do the user's moves of the scroll bar (values set from code report
// nothing: the owner redraws after fitting the bar). The host draws
// nothing itself: owners show their image in Display() after each change.
#include <QWidget>
#include <functional>

#include "platform/qt/image_display_widget.h"
#include "platform/qt/mouse_order.h"
#include "platform/qt/qt_scroll_bar.h"

class QScrollBar;

namespace platform {

struct PanelCallbacks : MouseHandlers {
  std::function<void(int width, int height)> resize;
  std::function<void(int position)> scrolled;
};

class PanelWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PanelWidget(QWidget* parent = nullptr);

  void SetCallbacks(PanelCallbacks callbacks);
  // A drag whose release never reached the panel ends at the next move or
  // deactivation (MouseOrder::SetEndLostReleases); off by default, for
  // panels whose drags change documents or settings.
  void SetEndLostReleases(bool on) { order_.SetEndLostReleases(on); }
  bool EndingLostRelease() const { return order_.EndingLostRelease(); }

  ImageDisplayWidget* Display() const { return display_; }
  ScrollBar* VScrollBar() { return &adapter_; }
  QScrollBar* VScrollBarWidget() const { return bar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ImageDisplayWidget* display_;
  QScrollBar* bar_;
  QtScrollBar adapter_;
  MouseOrder order_;
  PanelCallbacks callbacks_;
};

}  // namespace platform
