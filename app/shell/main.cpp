#include <QApplication>

#include "app/shell/main_form.h"
#include "app/shell/progress_form.h"
#include "engine/base/dialog.h"
#include "platform/os/clipboard.h"
#include "platform/os/progress_window.h"
#include "platform/os/window_services.h"
#include "platform/qt/key_state_filter.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_window_services.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);

  platform::QtWindowServices services;
  platform::InstallWindowServices(&services);
  platform::QtClipboard clipboard;
  platform::InstallClipboard(&clipboard);
  platform::KeyStateFilter keyFilter;
  app.installEventFilter(&keyFilter);

  TMainForm mainForm;
  neet::SetDialogTitle(ProgramTitle().toStdWString());
  TFormProgress progressForm(&mainForm);
  platform::InstallProgressWindow(&progressForm);
  mainForm.show();
  int result = app.exec();

  platform::InstallProgressWindow(nullptr);
  platform::InstallClipboard(nullptr);
  platform::InstallWindowServices(nullptr);
  return result;
}
