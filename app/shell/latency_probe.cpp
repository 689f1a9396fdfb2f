#include "app/shell/latency_probe.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

namespace {

bool IsCanvas(const QObject* object) {
  return object->isWidgetType() && object->objectName() == QLatin1String("CanvasWidget");
}

bool IsPointerInput(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
      return true;
    case QEvent::MouseMove:
      // Hovering draws nothing; a held button draws.
      return static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
    default:
      return false;
  }
}

}  // namespace

LatencyProbe::LatencyProbe() {
  const QString path = qEnvironmentVariable("ZARNIP_LATENCY_LOG");
  if (path.isEmpty()) return;
  log_.setFileName(path);
  if (!log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
  clock_.start();
  qApp->installEventFilter(this);
}

bool LatencyProbe::eventFilter(QObject* watched, QEvent* event) {
  if (IsPointerInput(event) && IsCanvas(watched)) {
    canvas_ = watched;
    since_ = clock_.nsecsElapsed();
  } else if (event->type() == QEvent::Paint && watched == canvas_ && since_ >= 0) {
    // The canvas paints from pixels already composed: what is left after
    // this is one copy of the painted rectangle.
    log_.write(QByteArray::number((clock_.nsecsElapsed() - since_) / 1000) + '\n');
    log_.flush();
    since_ = -1;
  }
  return false;
}
