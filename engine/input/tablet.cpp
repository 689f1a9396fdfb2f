#include "engine/input/tablet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Clamped to 0..1; NaN reads 0.
double ClampUnit(double value) { return value > 0.0 ? std::min(value, 1.0) : 0.0; }

// An angle in degrees as a fraction of a full turn, 0 <= result < 1.
double TurnFraction(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  double turn = std::fmod(degrees, 360.0);
  if (turn < 0.0) turn += 360.0;
  turn /= 360.0;
  return turn < 1.0 ? turn : 0.0;
}

}  // namespace

bool CTablet::Initialize(platform::WindowHandle, int mode) {
  m_mappingMode = mode;
  m_open = platform::Services().TabletPresent();
  return m_open;
}

void CTablet::Reset(platform::WindowHandle window, int mode) {
  if (!m_open) return;
  Initialize(window, mode);
  m_inProximity = false;
}

void CTablet::ReadSample(const platform::TabletMessage& message, double pressure) {
  m_screenX = message.x;
  m_screenY = message.y;
  m_rawPressure = pressure;
  m_pressure = ClampUnit(pressure);
  if (m_pressure > 0.0) m_inProximity = true;

  if (message.hasTilt) {
    // The pen's direction as a unit vector has horizontal part
    // (tan xTilt, tan yTilt) per unit of height.
    const double tx = std::tan(message.xTilt * kDegree);
    const double ty = std::tan(message.yTilt * kDegree);
    double upright = (90.0 - std::atan(std::hypot(tx, ty)) / kDegree) / 90.0;
    upright = std::isfinite(upright) ? std::clamp(upright, 0.0, 1.0) : 1.0;
    m_altitude = message.eraser ? -upright : upright;
    m_azimuth = (tx == 0.0 && ty == 0.0) ? 0.0 : TurnFraction(std::atan2(tx, -ty) / kDegree);
  } else {
    m_azimuth = 0.0;
    m_altitude = message.eraser ? -1.0 : 0.0;
  }
  m_twist = message.hasRotation ? TurnFraction(message.rotation) : 0.0;
}

bool CTablet::OnMessage(const platform::TabletMessage& message) {
  if (!m_open) return false;
  using Kind = platform::TabletMessage::Kind;
  switch (message.kind) {
    case Kind::Packet:
      ReadSample(message, message.pressure);
      break;
    case Kind::Release:
      // The pen is off the surface whatever pressure the driver reported
      // last: a stroke must close.
      ReadSample(message, 0.0);
      break;
    case Kind::EnterProximity:
      m_inProximity = true;
      // The end that comes near is the one the cursor and the next stroke
      // must show, before its first sample arrives.
      m_altitude = message.eraser ? -1.0 : 0.0;
      break;
    case Kind::LeaveProximity:
      // A pen taken away with a stroke open must close it, and its eraser
      // end no longer turns the mouse's brush into an eraser.
      m_inProximity = false;
      m_pressure = 0.0;
      m_rawPressure = 0.0;
      m_altitude = 0.0;
      break;
  }
  return true;
}
