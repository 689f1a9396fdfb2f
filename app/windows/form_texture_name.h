#pragma once
// TFormTextureName: the new name of a pattern file, without its extension.
// The caller tells it the pattern's folder and extension (SetPattern) and
// calls UpdateControl before showing it: OK is enabled only for a good file
// name that no file of the folder has yet, so the unchanged name opens with
// OK off and "The file name exists" in the status bar. No file is touched.
#include <string>

#include "app/windows/value_dialog.h"

class QLabel;
class QLineEdit;
class QStatusBar;

class TFormTextureName : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormTextureName(QWidget* parent = nullptr);

  // folder ends with a separator; ext has its dot (may be empty). An empty
  // folder (no pattern chosen) keeps OK off.
  void SetPattern(const std::wstring& folder, const std::wstring& ext);
  void UpdateControl();

  static std::wstring Str(int n);
  static QString NStr(int n);

  QLineEdit* EditName() const { return editName_; }
  QLabel* LabelExt() const { return labelExt_; }
  QStatusBar* StatusBar() const { return statusBar_; }

 protected:
  void OnActivate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::wstring folder_;
  std::wstring ext_;
  QLineEdit* editName_;
  QLabel* labelExt_;
  QStatusBar* statusBar_;
};
