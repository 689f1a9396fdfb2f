// main() of the window tests: one QApplication for the whole program, with
// the window services and key-state filter installed as the program does.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/os/window_services.h"
#include "platform/qt/key_state_filter.h"
#include "platform/qt/qt_window_services.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  platform::QtWindowServices services;
  platform::InstallWindowServices(&services);
  platform::KeyStateFilter filter;
  app.installEventFilter(&filter);
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  platform::InstallWindowServices(nullptr);
  return result;
}
