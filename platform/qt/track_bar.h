#pragma once
// The standard track bar of the dialogs: a QSlider with the class library's
// property names. Its OnChange (change_events.h: valueChanged) fires for the
// user and for code, also when a new range moves the position.
// Defaults: horizontal, range 0..10, position 0, ticks below the groove every
// Frequency positions, arrows move 1, page keys 2.
#include <QSlider>

namespace platform {

class TrackBar : public QSlider {
 public:
  explicit TrackBar(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Horizontal)
      : QSlider(orientation, parent) {
    setRange(0, 10);
    setTickPosition(orientation == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
    setTickInterval(1);
    setSingleStep(1);
    setPageStep(2);
  }

  int Position() const { return value(); }
  // Clamped into [Min, Max].
  void SetPosition(int position) { setValue(position); }
  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  // A minimum above the maximum raises the maximum and the other way round.
  void SetMin(int min) { setMinimum(min); }
  void SetMax(int max) { setMaximum(max); }
  int Frequency() const { return tickInterval(); }
  void SetFrequency(int every) { setTickInterval(every); }
  void SetLineSize(int step) { setSingleStep(step); }
  void SetPageSize(int step) { setPageStep(step); }
};

}  // namespace platform
