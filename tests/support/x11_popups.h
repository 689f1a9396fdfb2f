#pragma once
// What the tests with the real program on an X server read of the screen.
// Include after Qt and GoogleTest: Xlib's macros clash with them.
#include <X11/Xlib.h>

#include <algorithm>

namespace x11_test {

// The height of the tallest mapped pop-up (override-redirect) window on the
// screen; 0 when none is shown.
inline int TallestPopup(Display* display) {
  Window root = DefaultRootWindow(display), parent, *children = nullptr;
  unsigned count = 0;
  int tallest = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect &&
        attributes.map_state == IsViewable)
      tallest = std::max(tallest, attributes.height);
  }
  if (children) XFree(children);
  return tallest;
}

}  // namespace x11_test
