/*
 * Turns wheel movement into whole zoom steps for the active document, sent at the cursor's screen
 * position.
 */
#include "app/windows/document_wheel.h"

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/form_input.h"

#include <QCursor>

void WheelToDocument(platform::WheelSteps& steps, int delta) {
  // Added before the document check, so movement without a document still passes through steps.
  const int notches = steps.Add(delta);
  DocumentWindow* document = MainForm ? MainForm->AC() : nullptr;
  if (document == nullptr) return;
  const QPoint at = QCursor::pos();
  for (int i = 0; i < notches; ++i) document->FormMouseWheel(120, at.x(), at.y());
  for (int i = 0; i < -notches; ++i) document->FormMouseWheel(-120, at.x(), at.y());
}
