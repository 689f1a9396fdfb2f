#pragma once
// TFormObjectText: the modal text editor of text objects and text layers.
// The text is typed into a memo (input methods compose inline), the style
// is set by the controls, and while the editor is open the style is
// previewed on the edited carrier half a second after the user stops
// changing things (UpdateChild). GetStyle and SetStyle move the style
// between the controls and a carrier (a text object or a text layer); the
// commands that open the editor restore the carrier on Cancel and before
// they record the undo step on OK, so a preview leaves no trace.
//
// The font list is the main window's (SetFontList; no fonts without one);
// the recent fonts are the main settings' (MainForm->Config()).
#include <array>
#include <string>
#include <vector>

#include "app/objects/text_editor_model.h"
#include "engine/document/manga_vector.h"
#include "engine/document/text/text_scratch.h"
#include "engine/image/image_view.h"
#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;

namespace neet {
class CConfigFile;
class CFontList;
class CMangaLayer;
}  // namespace neet

namespace platform {
class ImageDisplayWidget;
class MemoText;
class UpDown;
}  // namespace platform

class TFormObjectText : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 523;
  static constexpr int kClientHeight = 316;
  static constexpr int kRecentFonts = 10;

  explicit TFormObjectText(QWidget* parent = nullptr);
  ~TFormObjectText() override;

  // Reads the "ObjectTextWindow" settings (size, last font, unit).
  void FormCreate(const neet::CConfigFile& store);
  void SaveConfig(neet::CConfigFile& store) const;
  // The main window's font list (not owned; set before UpdateFontList).
  void SetFontList(const neet::CFontList* fonts) { fonts_ = fonts; }

  // Fills ComboBoxFont from the font list on its first call only.
  void UpdateFontList();
  // Vertical writing exactly for an "@" face.
  void UpdateColumnCheck();
  // True when some recent font name is not empty.
  static bool EnabledRecentFont();
  // Chooses recent font i (0..9) when it is installed.
  void SelectRecentFont(int i);
  // Fills the recent-font menu (the SpeedButton opens it).
  void FillRecentFontMenu();

  // Carrier → controls, under the updating flag (no preview).
  void GetStyle(const neet::CMangaVector* object);
  void GetStyle(const neet::CMangaLayer* layer);
  // Controls → carrier; with text also the memo's lines (and the name from
  // the first). With text and an empty memo nothing is written.
  void SetStyle(neet::CMangaVector* object, bool text);
  void SetStyle(neet::CMangaLayer* layer, bool text);

  // The live preview on the active document (see the class comment).
  void UpdateChild();
  // The text object the preview restyles, while it is in the active vector
  // layer; null: the current object when it alone is selected (or the
  // active text layer).
  void SetTarget(neet::CMangaVector* object) { target_ = object; }
  neet::CMangaVector* Target() const { return target_; }
  // The memo's face and the size check.
  void UpdateMemoStyle();
  // Repaints both colour swatches.
  void UpdateView();
  // One 100 ms step of the timer (edge panel, OK button, due preview).
  void TimerTimer();
  // Marks a change (unless updating): a preview is due 500 ms from now.
  void MarkChange();

  static std::wstring Str(int i);
  static QString NStr(int i);

  neet::TBpp32 TextColor() const { return textColor_; }
  neet::TBpp32 EdgeColor() const { return edgeColor_; }
  void SetTextColor(neet::TBpp32 c);
  void SetEdgeColor(neet::TBpp32 c);
  int LastFontIndex() const { return lastFontIndex_; }
  bool Updating() const { return updating_; }
  bool PreviewPending() const { return clock_.Pending(); }

  // Controls, by their names.
  QComboBox* ComboBoxFont() const { return comboBoxFont_; }
  platform::UpDown* UpDownFont() const { return upDownFont_; }
  QToolButton* SpeedButton() const { return speedButton_; }
  QComboBox* ComboBoxSize() const { return comboBoxSize_; }
  platform::UpDown* UpDownSize() const { return upDownSize_; }
  QComboBox* ComboBoxUnit() const { return comboBoxUnit_; }
  QCheckBox* CheckBoxBold() const { return checkBoxBold_; }
  QCheckBox* CheckBoxItalic() const { return checkBoxItalic_; }
  QCheckBox* CheckBoxUnder() const { return checkBoxUnder_; }
  QCheckBox* CheckBoxStrike() const { return checkBoxStrike_; }
  platform::ImageDisplayWidget* PaintBoxColor() const { return paintBoxColor_; }
  QComboBox* ComboBoxCharMargin() const { return comboBoxCharMargin_; }
  platform::UpDown* UpDownCM() const { return upDownCM_; }
  QComboBox* ComboBoxLineMargin() const { return comboBoxLineMargin_; }
  platform::UpDown* UpDownLM() const { return upDownLM_; }
  QCheckBox* CheckBoxAA() const { return checkBoxAA_; }
  QCheckBox* CheckBoxColumn() const { return checkBoxColumn_; }
  QCheckBox* CheckBoxEdge() const { return checkBoxEdge_; }
  QComboBox* ComboBoxAlign() const { return comboBoxAlign_; }
  QLineEdit* EditRot() const { return editRot_; }
  platform::UpDown* UpDownRot() const { return upDownRot_; }
  QCheckBox* CheckBoxPreview() const { return checkBoxPreview_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }
  QWidget* PanelEdge() const { return panelEdge_; }
  platform::ImageDisplayWidget* PaintBoxEdge() const { return paintBoxEdge_; }
  QLineEdit* EditEdge() const { return editEdge_; }
  platform::UpDown* UpDownEdge() const { return upDownEdge_; }
  platform::MemoText* Memo() const { return memo_; }
  QStatusBar* StatusBar() const { return statusBar_; }
  QTimer* Timer() const { return timer_; }
  QMenu* PopupMenu() const { return popupMenu_; }
  QAction* RecentFontItem(int i) const { return recentFontItems_[size_t(i)]; }

  // The object as it was before the editor opened (the callers keep it).
  neet::CMangaVector copy;

 protected:
  void OnShow() override;
  void OnClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AfterFontSelect();
  void StepFont(bool up);
  // Controls → balloon, with the carrier's own anti-aliasing and colour
  // (a text object keeps them in its properties); false when nothing was
  // written (text asked for and the memo empty).
  bool WriteStyle(neet::CTextBalloon& balloon, bool& aa, neet::TBpp32& color, bool text) const;
  void ReadStyle(const neet::CTextBalloon& balloon, bool aa, neet::TBpp32 color);
  void ChooseColor(bool edge);
  void OkClick();
  // The memo's lines as written: none while the memo is hidden.
  std::vector<std::wstring> MemoLines() const;
  // Whether the memo's text in the dialog's style renders at the active
  // document's resolution (a rendering has a largest size).
  bool TextFits() const;
  bool PreviewFits();

  const neet::CFontList* fonts_ = nullptr;
  neet::CMangaVector* target_ = nullptr;
  bool fontListPending_ = true;
  int lastFontIndex_ = 0;
  neet::TBpp32 textColor_ = neet::Bpp32(0xff000000u);
  neet::TBpp32 edgeColor_ = neet::Bpp32(0xffffffffu);
  neet::CImageViewWin32 colorImage_;
  neet::CImageViewWin32 edgeImage_;
  bool updating_ = false;
  neet::CTextPreviewClock clock_;
  // The preview's rendering memory, kept while the editor is open.
  neet::CTextScratch scratch_;

  QWidget* panel_;
  QComboBox* comboBoxFont_;
  platform::UpDown* upDownFont_;
  QToolButton* speedButton_;
  QComboBox* comboBoxSize_;
  platform::UpDown* upDownSize_;
  QComboBox* comboBoxUnit_;
  QCheckBox* checkBoxBold_;
  QCheckBox* checkBoxItalic_;
  QCheckBox* checkBoxUnder_;
  QCheckBox* checkBoxStrike_;
  platform::ImageDisplayWidget* paintBoxColor_;
  QComboBox* comboBoxCharMargin_;
  platform::UpDown* upDownCM_;
  QComboBox* comboBoxLineMargin_;
  platform::UpDown* upDownLM_;
  QCheckBox* checkBoxAA_;
  QCheckBox* checkBoxColumn_;
  QCheckBox* checkBoxEdge_;
  QComboBox* comboBoxAlign_;
  QLineEdit* editRot_;
  platform::UpDown* upDownRot_;
  QCheckBox* checkBoxPreview_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
  QWidget* panelEdge_;
  platform::ImageDisplayWidget* paintBoxEdge_;
  QLineEdit* editEdge_;
  platform::UpDown* upDownEdge_;
  platform::MemoText* memo_;
  QStatusBar* statusBar_;
  QTimer* timer_;
  QMenu* popupMenu_;
  std::array<QAction*, kRecentFonts> recentFontItems_{};
};
