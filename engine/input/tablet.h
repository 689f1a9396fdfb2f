#pragma once
// CTablet: the one pen-tablet reader of the program. It keeps the latest pen
// sample that the window side reports (platform::TabletMessage): position in
// screen pixels, pressure, orientation and whether the pen is in the tablet's
// sensing range. The main window owns it; every document's input hub reads
// it. UI thread only.
//
// Readings, each kept until the next sample changes it:
// - pressure 0..1 (a lifted pen, a release or leaving the range read 0);
// - azimuth 0..1: the direction the pen leans towards, a full turn clockwise
//   from screen up (0) over right (0.25);
// - altitude -1..1: 1 upright, 0 lying flat; negative for the eraser end
//   (-1 as it comes near, 0 again once the pen has left the range);
// - twist 0..1: the barrel rotation, a full turn.
// A device without tilt leaves azimuth 0 and altitude 0 (the eraser end -1,
// so that it still erases); one without rotation leaves twist 0.
#include "platform/os/tablet_message.h"
#include "platform/os/window_services.h"

class CTablet {
 public:
  // Opens the reader when a pen is attached; true when open. The mapping
  // mode (0 tablet extent, 1 primary screen) is kept as a setting only: the
  // window side already reports positions in screen pixels.
  bool Initialize(platform::WindowHandle window, int mode);
  // When open: takes the new mapping mode, checks that the pen is still
  // attached and forgets the proximity. When closed: nothing.
  void Reset(platform::WindowHandle window, int mode);
  // Reads one message; true when the reader is open (every kind is read).
  bool OnMessage(const platform::TabletMessage& message);
  // Samples arrive one at a time, so there is no queue to drain.
  void ClearCue() {}

  bool Opened() const { return m_open; }
  bool InProximity() const { return m_inProximity; }
  int MappingMode() const { return m_mappingMode; }
  double ScreenX() const { return m_screenX; }
  double ScreenY() const { return m_screenY; }
  double Pressure() const { return m_pressure; }
  double Azimuth() const { return m_azimuth; }
  double Altitude() const { return m_altitude; }
  double Twist() const { return m_twist; }
  // The pressure as the device reported it, before clamping.
  double RawPressure() const { return m_rawPressure; }

 private:
  void ReadSample(const platform::TabletMessage& message, double pressure);

  int m_mappingMode = 0;
  bool m_open = false;
  bool m_inProximity = false;
  double m_screenX = 0.0;
  double m_screenY = 0.0;
  double m_pressure = 0.0;
  double m_azimuth = 0.0;
  double m_altitude = 0.0;
  double m_twist = 0.0;
  double m_rawPressure = 0.0;
};
