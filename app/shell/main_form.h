#pragma once
// The main window.
#include <QMainWindow>

// The title of the program, with the suffix of this build's word size.
QString ProgramTitle();

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
};
