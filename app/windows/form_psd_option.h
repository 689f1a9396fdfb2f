#pragma once
// TFormPSDOption: how a document is written as PSD: compression, whether
// the layers are merged into one picture, and for a merged picture its
// depth and the treatment of layer colours, screen tones and text objects;
// for project pages also the range of pages. The caller prepares the
// controls for its document (EnableRange, the enabled states, UpdateControl),
// shows the dialog and reads the controls after OK. The merge choice is kept
// across runs ("PSDOptionWindow" / "LayerCombine").
#include <optional>

#include "app/windows/value_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
namespace neet {
class CConfigFile;
class CMangaEngine;
}
namespace platform {
class UpDown;
}

class TFormPSDOption : public ValueDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 213;
  static constexpr int kClientHeight = 284;
  static constexpr const char* kSection = "PSDOptionWindow";

  explicit TFormPSDOption(QWidget* parent = nullptr);

  // Fills the depth list and reads the kept merge choice.
  void FormCreate(const neet::CConfigFile& store);
  void SaveConfig(neet::CConfigFile& store) const;
  // The merged-picture controls follow the merge box, the depth is
  // preselected from the colours the document uses, and the halftone box
  // is enabled only when it has screen tones. The document is the one the
  // dialog is prepared for, else the active one; nothing without either.
  // Also runs when code changes the merge box.
  void UpdateControl();
  // The page range controls, all together.
  void EnableRange(bool enabled);
  // Prepares the dialog for saving one document: no range, the colour box
  // for coloured 1- and 8-bit layers, the merge box for several layers.
  void PrepareForDocument(const neet::CMangaEngine& document);
  // Prepares the dialog for exporting project pages numbered firstPage ..
  // firstPage + pageCount − 1: always merged, 8 bpp preselected, layer
  // colours forced, the whole range preset. The merge and colour boxes as
  // the user left them for documents come back at the next document (and
  // the merge choice is what SaveConfig keeps meanwhile).
  void PrepareForProject(int firstPage, int pageCount);

  QCheckBox* CheckBoxCompress = nullptr;
  QCheckBox* CheckBoxCombine = nullptr;
  QLabel* LabelDepth = nullptr;
  QComboBox* ComboBoxBpp = nullptr;
  QCheckBox* CheckBoxColor = nullptr;
  QCheckBox* CheckBoxHalftone = nullptr;
  QCheckBox* CheckBoxIgnoreText = nullptr;
  QGroupBox* GroupBoxRange = nullptr;
  QLineEdit* EditBegin = nullptr;
  platform::UpDown* UpDownBegin = nullptr;
  QLabel* LabelKara = nullptr;
  QLineEdit* EditTo = nullptr;
  platform::UpDown* UpDownTo = nullptr;

 protected:
  void OnActivate() override { FocusOk(); }
  void OnClose() override { document_ = nullptr; }

 private:
  // The two depths of the message table, item 0 selected.
  void FillDepths();
  // The document being saved, from PrepareForDocument until the dialog
  // closes: a window saved from the close question of the main window need
  // not be the active one, and the depth preselected from another
  // document would flatten a colour page into grey.
  const neet::CMangaEngine* document_ = nullptr;
  // The user's own merge and colour choices for documents, held while the
  // boxes show a project export's.
  struct DocumentChoice {
    bool combine;
    bool color;
  };
  std::optional<DocumentChoice> documentChoice_;
};
