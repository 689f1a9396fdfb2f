#include "app/windows/document_wheel.h"

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/form_input.h"

void WheelToDocument(platform::WheelSteps& steps, int delta) {
  const int notches = steps.Add(delta);
  DocumentWindow* document = MainForm ? MainForm->AC() : nullptr;
  if (document == nullptr) return;
  for (int i = 0; i < notches; ++i) document->FormMouseWheelUp();
  for (int i = 0; i < -notches; ++i) document->FormMouseWheelDown();
}
