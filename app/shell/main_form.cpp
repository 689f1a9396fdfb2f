#include "app/shell/main_form.h"

QString ProgramTitle() {
  return sizeof(void*) == 8 ? QStringLiteral("zarnip+ (64bit)") : QStringLiteral("zarnip+ (32bit)");
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TMainForm"));
  setWindowTitle(ProgramTitle());
  resize(1024, 768);
}
