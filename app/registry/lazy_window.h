#pragma once
// LazyWindow: a global window instance made on its first use. Most dialogs
// are opened rarely or never in a run; making them all at start delayed the
// first paint of the main window. The program installs a maker; the first
// get() or -> calls it, and the window then lives for the run as before.
//
// It reads like the plain pointer it replaces: it tests true when the window
// exists or can be made, and assigning a pointer (a test's own window, or
// null) sets the instance and drops the maker. Code that must not make the
// window just to ask it something (saving placements, translating captions
// of windows already made) uses Made().
template <class T>
class LazyWindow {
 public:
  using Maker = T* (*)();

  constexpr LazyWindow() = default;
  LazyWindow(const LazyWindow&) = delete;
  LazyWindow& operator=(const LazyWindow&) = delete;

  LazyWindow& operator=(T* window) {
    window_ = window;
    make_ = nullptr;
    made_ = nullptr;
    return *this;
  }
  // The window is made by make on first use; until then Made() is null.
  // made runs once the instance is set (a translator reaches the window
  // through it).
  void SetMaker(Maker make, void (*made)() = nullptr) {
    window_ = nullptr;
    make_ = make;
    made_ = made;
  }

  T* get() {
    if (!window_ && make_) {
      // Dropped first: a window that reaches its own instance while it is
      // being made gets null instead of a second window.
      Maker make = make_;
      make_ = nullptr;
      window_ = make();
      if (window_ && made_) made_();
    }
    return window_;
  }
  T* operator->() { return get(); }
  T& operator*() { return *get(); }
  T* Made() const { return window_; }
  explicit operator bool() const { return window_ != nullptr || make_ != nullptr; }

 private:
  T* window_ = nullptr;
  Maker make_ = nullptr;
  void (*made_)() = nullptr;
};
