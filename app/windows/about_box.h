#pragma once
// TAboutBox: the program's picture, its version and a link to its home
// page. TAboutBox2: the libraries the program is built on, with the
// addresses of their projects.
#include "platform/qt/modal_dialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// "ver. " and the version the build gives the program.
QString AboutVersionText();

class TAboutBox : public platform::ModalDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // Opens the link's address in the web browser, under the wait cursor;
  // a browser that cannot be started is not reported.
  void LabelURLClick();

  QLabel* LabelURL() const { return labelURL_; }
  QPushButton* BitBtn1() const { return bitBtn1_; }
  QStatusBar* StatusBar() const { return statusBar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* image1_;
  QLabel* labelURL_;
  QPushButton* bitBtn1_;
  QStatusBar* statusBar_;
};

class TAboutBox2 : public platform::ModalDialog {
  Q_OBJECT
 public:
  explicit TAboutBox2(QWidget* parent = nullptr);

  QPlainTextEdit* Memo() const { return memo_; }
  QStatusBar* StatusBar() const { return statusBar_; }

 private:
  QLabel* image_;
  QPlainTextEdit* memo_;
  QPushButton* bitBtn_;
  QStatusBar* statusBar_;
};
