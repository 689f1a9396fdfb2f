#pragma once
// A main window with its own settings folder and key filter, for tests that
// drive a document window's canvas with the mouse and the pen as Qt
// delivers them. The current tool is the program's own: tests later in the
// same process find it as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "app/shell/main_form.h"
#include "app/shell/mdi_child.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/image/tiled_image.h"
#include "platform/qt/key_state_filter.h"
#include "tests/shell/recording_services.h"

// Reports a pen attached, so the tablet reader opens.
class PenServices : public RecordingServices {
 public:
  bool TabletPresent() override { return true; }
};

inline std::vector<uint32_t> LayerPixels(const neet::CMangaLayer& layer) {
  const neet::CImageTile32& image = layer.Image32();
  std::vector<uint32_t> out;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) out.push_back(image.PixelGet(x, y).Value());
  return out;
}

// A pen event at the canvas point p (logical pixels) through the whole
// route: the main window's hook, then the mouse press or release Qt makes
// of a pen event left unaccepted, after it and on the pen's device, through
// the window as Qt sends it (so that a press brings a window behind forward).
inline void SendPen(TMainForm& form, QWidget* canvas, QEvent::Type type, QPointF p, double pressure,
                    bool eraser = false) {
  static const QPointingDevice* tip = new QPointingDevice(
      QStringLiteral("pen"), 77, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
      QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  static const QPointingDevice* end = new QPointingDevice(
      QStringLiteral("eraser"), 78, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
      QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  const QPointingDevice* device = eraser ? end : tip;
  const QPointF global = canvas->mapToGlobal(p);
  QTabletEvent event(type, device, form.mapFromGlobal(global), global, pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                     Qt::LeftButton, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
  event.setAccepted(false);
  QApplication::sendEvent(form.windowHandle(), &event);
  if (event.isAccepted() || type == QEvent::TabletMove) return;
  const bool press = type == QEvent::TabletPress;
  QMouseEvent mouse(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, form.mapFromGlobal(global),
                    global, Qt::LeftButton, press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier, device);
  QApplication::sendEvent(form.windowHandle(), &mouse);
}

class CanvasInputFixture : public ::testing::Test {
 public:
  // The brush is the plain one at the given radius.
  explicit CanvasInputFixture(int brushRadius) {
    services.answer = platform::MessageResult::Cancel;
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    qApp->installEventFilter(&keyFilter);
    form.FormCreate(&keyFilter);
    form.System().rulerShow = false;
    form.show();
    savedTool_.Copy(&neet::MangaTool());
    neet::MangaTool().SetBrushNormal();
    form.Control().brushMode = 0;
    form.Control().normalBrush.curR = brushRadius;
    form.Control().stroke.SetInfo(&form.Control().normalBrush);
  }
  ~CanvasInputFixture() override {
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList())
      if (auto* c = dynamic_cast<TMDIChild*>(sub->widget())) c->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qApp->removeEventFilter(&keyFilter);
    neet::MangaTool().Copy(&savedTool_);
    qunsetenv("XDG_CONFIG_HOME");
  }

  // A white colour document at 100 %, the active one.
  void OpenDocument(int width, int height) {
    child = form.CreateDocument(width, height, 600, neet::layerType32, true, neet::Bpp32(0xffffffff), -1);
    form.SetChildViewSetting(child);
    child->Zoom(1.0);
    QApplication::processEvents();
  }

  neet::CMangaTool savedTool_;
  QTemporaryDir home_;
  RecordingServices services;
  platform::KeyStateFilter keyFilter;
  TMainForm form;
  TMDIChild* child = nullptr;
};
