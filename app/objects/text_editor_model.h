#pragma once
// What the text editor decides without its controls: the size warning, the
// steps of its spin arrows, the memo's lines, the rotation in whole degrees
// and the preview clock. Texts are what the edit boxes hold; numbers are
// read and written in the "C" locale. The memo's lines are MemoText's
// (platform/qt).
#include <cstdint>
#include <string>

namespace neet {

// Largest character height the renderer takes, in pixels.
constexpr double kTextMaxPixels = 512;
// Resolution assumed without a document.
constexpr int kTextDefaultDpi = 300;

// The whole text as a number, full-width digits, point and signs read as
// their ASCII forms; false for anything else.
bool TextNumber(const std::wstring& text, double& value);
// The size box's text in pixels: unit 0 points at dpi (300 for dpi ≤ 0),
// unit 1 pixels; a text that is not a number counts as 10.
double TextSizePixels(const std::wstring& size, int unit, int dpi);
// True when that size exceeds the renderer's largest.
bool TextSizeTooLarge(const std::wstring& size, int unit, int dpi);

// One arrow step of the size box: ±0.5, at least 0.5, one decimal. False,
// text unchanged, when the text is not a number.
bool StepTextSize(std::wstring& text, bool up);
// One arrow step of a spacing box: ±0.5, no limit, at most two decimals.
bool StepTextSpacing(std::wstring& text, bool up);

// Radians shown as whole degrees (truncated toward zero) in -180..180,
// whole turns taken off, and back.
int RotationDegrees(double radians);
double RotationRadians(int degrees);

// The live preview waits until the editor has been left alone for more
// than half a second. Ticks are NTick milliseconds (compared by unsigned
// difference, so they may wrap).
class CTextPreviewClock {
 public:
  static constexpr uint32_t kQuiet = 500;

  // A change: a preview is pending from now.
  void Change(uint32_t now) {
    pending_ = true;
    last_ = now;
  }
  // Typing without a change postpones a pending preview.
  void Renew(uint32_t now) { last_ = now; }
  void Clear() { pending_ = false; }
  bool Pending() const { return pending_; }
  // True once, when a preview is due at now; it is then no longer pending.
  bool Due(uint32_t now) {
    if (!pending_ || uint32_t(now - last_) <= kQuiet) return false;
    pending_ = false;
    return true;
  }

 private:
  bool pending_ = false;
  uint32_t last_ = 0;
};

}  // namespace neet
