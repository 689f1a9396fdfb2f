#pragma once
// TFormNew: the new-canvas dialog behind File > New. Its size page collects
// a canvas (size in pixels, cm or inches, resolution, first layer kind,
// transparent or coloured background, optional paper preset); its template
// page picks a ".zrp" document of the template folder to open as a new
// document. Created once and kept: size, units, resolution, layer kind,
// background and the recent sizes ("style.xml") persist between uses and,
// through section "NewWindow" of the settings, between runs.
//
// Sizes live in the size manager as pixel doubles; the edits show them in
// their units. A unit switch shows the pixels truncated; a preset, a recent
// size or a resolution change shows them rounded (halves away from zero),
// and so does the status line. The canvas made on OK has the rounded sizes.
//
// OK on the size page is refused, with a message, while a text is not a
// number, a rounded side lies outside 1..32760 or the resolution outside
// 1..9600 (page_setup_check.h).
#include <string>

#include "engine/document/manga_layer_kind.h"
#include "engine/files/canvas_presets.h"
#include "engine/image/image_view.h"
#include "engine/panels/qt/unit_size_manager.h"
#include "platform/qt/modal_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace neet {
class CConfigFile;
}
namespace platform {
class ImageDisplayWidget;
}

// The canvas File > New makes from the size page.
struct TNewCanvas {
  int width = 0;   // pixels
  int height = 0;
  int dpi = 0;
  neet::TLayerType layerType = neet::layerType1;
  bool filled = false;  // an opaque background of colour instead of a transparent one
  neet::TBpp32 colour{255, 255, 255, 255};
  int preset = -1;  // paper row (paper_presets.h), -1 none; rows 0-3 add a comic-frame template
};

class TFormNew : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr const char* kSection = "NewWindow";
  static constexpr int kDefaultSide = 2000;
  static constexpr int kPreviewWidth = 121;
  static constexpr int kPreviewHeight = 153;
  static constexpr int kSwatchWidth = 29;
  static constexpr int kSwatchHeight = 21;

  explicit TFormNew(QWidget* parent = nullptr);

  // Reads section "NewWindow" (values clamped into their ranges) and
  // "style.xml" of the settings folder (ending in a separator; empty: no
  // settings folder, nothing kept). The template folder is its "template/".
  void FormCreate(const neet::CConfigFile& store, const std::wstring& settingsFolder);
  // Writes section "NewWindow" and the recent sizes to "style.xml"; false
  // when "style.xml" could not be written (its old content then stays).
  bool SaveConfig(neet::CConfigFile& store) const;

  // File > New's showing: the recent sizes refilled, no preset, the delete
  // button disabled; returns the modal result. On OK, SizePage() tells
  // which page to read: TakeCanvas, else TemplateFilename.
  int Execute();
  bool SizePage() const;
  // The size page's canvas; also puts its size first in the recent sizes.
  // False, nothing stored, when the resolution or a size text is not a
  // number (OK refuses that, so only a caller without OK meets it).
  bool TakeCanvas(TNewCanvas& canvas);
  // The template folder + the selected template's name; empty when none is
  // selected or the file is gone.
  std::wstring TemplateFilename() const;
  const std::wstring& TemplateFolder() const { return templateFolder_; }

  // The width and height texts of a paper row; other rows leave them.
  static void GetTemplateSize(QString& width, QString& height, int row);

  void UpdateStyle();
  void UpdateStatusCaption();
  void UpdateView();
  void UpdateTemplateList();
  void UpdateDpi();

  const neet::CUnitSizeManager& SizeManager() const { return usm_; }
  const neet::CMangaStyles& Styles() const { return styles_; }
  neet::TBpp32 Colour() const { return colour_; }
  QString StatusText() const;

  // Controls, by their names in the layout.
  QTabWidget* PageControl;
  QWidget* TabSheetSize;
  QWidget* TabSheetTemplate;
  QLabel* LabelWidth;
  QLabel* LabelHeight;
  QLabel* LabelType;
  QLabel* LabelReso;
  QLabel* LabelLayer;
  QLabel* LabelBG;
  QLabel* LabelPreview;
  QLabel* LabelStyle;
  QLabel* LabelPreview2;
  QLabel* LabelTemplateFile;
  QLineEdit* EditWidth;
  QLineEdit* EditHeight;
  QComboBox* ComboBoxX;
  QComboBox* ComboBoxY;
  QComboBox* ComboBoxType;
  QComboBox* ComboBoxDpi;
  QComboBox* ComboBoxLayer;
  QComboBox* ComboBoxAlpha;
  platform::ImageDisplayWidget* PaintBoxColor;
  platform::ImageDisplayWidget* PaintBoxPreview;
  QListWidget* ListBoxStyle;
  QPushButton* ButtonDelete;
  QListWidget* ListBoxTemplate;
  platform::ImageDisplayWidget* PaintBoxPreview2;
  QPushButton* ButtonTemplate;
  QPushButton* BitBtnOk;
  QPushButton* BitBtnCancel;
  QStatusBar* StatusBar;

 protected:
  void OnShow() override;
  void OnActivate() override;
  void OnCloseQuery(bool& canClose) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildSizePage();
  void BuildTemplatePage();
  void FitStyleList();
  void FitSizeColumn();
  void GrowFor(QWidget* control);
  // The resolution typed in ComboBoxDpi; false when it is not an integer.
  bool Dpi(int& dpi) const;
  void ClearPreset();
  // Focus rule (size page: the width edit, all selected) and OK rule.
  void FocusAndOkRule();

  void EditWidthKeyUp();
  void EditHeightKeyUp();
  void ComboBoxXSelect();
  void ComboBoxYSelect();
  void ComboBoxTypeSelect();
  void PaintBoxColorMouseDown();
  void ListBoxStyleClick();
  void RemoveStyle();
  void ListBoxTemplateClick();
  void ListBoxTemplateDblClick();
  void ButtonTemplateClick();

  neet::CUnitSizeManager usm_;
  neet::TBpp32 colour_{255, 255, 255, 255};
  neet::CMangaStyles styles_;
  neet::CImage32 templateThumb_;
  bool templateRead_ = false;
  int templateWidth_ = 1;
  int templateHeight_ = 1;
  neet::CImageViewWin32 swatch_{kSwatchWidth, kSwatchHeight};
  neet::CImageViewWin32 preview_{kPreviewWidth, kPreviewHeight};
  std::wstring settingsFolder_;
  std::wstring templateFolder_;
  QLabel* statusLabel_;
};
