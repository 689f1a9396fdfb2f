#include <QApplication>

#include "app/shell/main_form.h"
#include "engine/base/dialog.h"
#include "platform/os/window_services.h"
#include "platform/qt/key_state_filter.h"
#include "platform/qt/qt_window_services.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);

  platform::QtWindowServices services;
  platform::InstallWindowServices(&services);
  platform::KeyStateFilter keyFilter;
  app.installEventFilter(&keyFilter);

  TMainForm mainForm;
  neet::SetDialogTitle(ProgramTitle().toStdWString());
  mainForm.show();
  int result = app.exec();

  platform::InstallWindowServices(nullptr);
  return result;
}
