#pragma once
// TFormTab: which tool windows the Tab key hides, one box per window in the
// order of CMainConfig::TabWindow.
#include <array>

#include "app/settings/main_config.h"
#include "app/windows/value_dialog.h"

class QCheckBox;
class QGroupBox;

class TFormTab : public ValueDialog {
  Q_OBJECT
 public:
  using Flags = std::array<bool, CMainConfig::kTabCount>;
  explicit TFormTab(QWidget* parent = nullptr);

  void SetFlags(const Flags& flags);
  Flags GetFlags() const;
  // The command: shows the dialog with the flags and copies the boxes back
  // only on OK. Returns the modal result.
  int Execute(Flags& flags);

  QCheckBox* CheckBox(int window) const { return boxes_[window]; }

 protected:
  void OnActivate() override;

 private:
  QGroupBox* groupBox_;
  std::array<QCheckBox*, CMainConfig::kTabCount> boxes_{};
};
