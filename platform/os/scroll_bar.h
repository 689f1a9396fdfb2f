#pragma once
// A scroll bar as the canvas view drives it. The bar scrolls over the range
// [Min(), Max()] (both inclusive) and shows Page() of it at a time, so its
// positions run from Min() to LastScrollPosition(Min(), Max(), Page()) and
// the last page ends exactly at Max(). A page of 0 or less means no page:
// the last position is then Max().
//
// Setting a value from code never reports a user move back to the caller:
// only the user's own moves reach whoever scrolls the view, otherwise every
// programmatic correction would scroll the view again. UI thread only.

namespace platform {

class ScrollBar {
 public:
  virtual ~ScrollBar() = default;

  // A reversed range (max < min) is taken as [min, min].
  virtual void SetRange(int min, int max) = 0;
  virtual int Min() const = 0;
  virtual int Max() const = 0;
  virtual void SetPage(int page) = 0;
  virtual int Page() const = 0;
  // The current position; a range or page change moves it into the new
  // positions without reporting a user move.
  virtual int Position() const = 0;
  // Clamped to the bar's positions.
  virtual void SetPosition(int position) = 0;
  // Distances of one arrow click and of one click on the track.
  virtual void SetSteps(int small, int large) = 0;
  virtual int SmallStep() const = 0;
  virtual int LargeStep() const = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // A disabled bar ignores the user; its values stay settable from code.
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

// The last position of a bar over [min, max] with the given page: max − page
// + 1 for a page of 1 or more, max without a page, never below min.
int LastScrollPosition(int min, int max, int page);

}  // namespace platform
