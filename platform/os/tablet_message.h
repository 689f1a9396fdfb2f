#pragma once
// One event of a pen tablet as the window side reports it to the tablet
// reader: a pen sample (while hovering or touching), the pen lifted off the
// surface, or the pen entering or leaving the tablet's sensing range.
// Positions are in global (screen) pixels, sub-pixel kept.
namespace platform {

struct TabletMessage {
  enum class Kind { Packet, Release, EnterProximity, LeaveProximity };

  Kind kind = Kind::Packet;
  double x = 0.0;          // global position in pixels
  double y = 0.0;
  double pressure = 0.0;   // 0 (no contact) .. 1 (full pressure)
  double xTilt = 0.0;      // degrees from vertical, -60 .. 60, positive towards +x
  double yTilt = 0.0;      // degrees from vertical, positive towards the user (+y)
  double rotation = 0.0;   // barrel rotation in degrees, -180 .. 180
  bool hasTilt = false;    // the device reports xTilt and yTilt
  bool hasRotation = false;  // the device reports rotation
  bool eraser = false;     // the pen's eraser end touches or hovers
};

}  // namespace platform
