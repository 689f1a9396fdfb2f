#include "app/registry/document_window.h"

#include <random>

uint32_t DocumentWindow::NextDocumentClipboardId() {
  // Document windows are made on the UI thread only.
  static uint32_t next = [] {
    std::random_device device;
    return uint32_t(device());
  }();
  ++next;
  if (next == 0) ++next;
  return next;
}
