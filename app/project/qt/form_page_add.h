#pragma once
// TFormPageAdd: what a blank page of a project becomes. Three tabs: a new
// empty document with the project's page setup or one typed here, a copy of
// a ".zrp" template of the template folder, or a ".zrp" document already in
// the project folder that no page of the book has yet. The first two ask
// for the new file's name, which must be a valid name not yet used in the
// project folder nor by a page of the book. The dialog creates nothing: the
// project window prepares it (Execute), shows it and acts on TakeResult.
//
// Unlike the new-canvas and new-project dialogs, a resolution change keeps
// the pixel size here. OK on the new tab is refused, with a message, while
// the page setup cannot be made (page_setup_check.h).
#include <string>

#include "engine/document/manga_layer_kind.h"
#include "engine/image/image_view.h"
#include "engine/panels/qt/unit_size_manager.h"
#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace neet {
class CMangaProjectView;
}
namespace platform {
class ImageDisplayWidget;
}

// What the page becomes, by the tab that was active on OK.
struct TPageAdd {
  enum Kind { kNew, kTemplate, kFile };
  Kind kind = kNew;
  // kNew and kTemplate: the document to write, project folder + name + ".zrp".
  std::wstring target;
  // kNew: the empty document (sizes truncated), the preset row (-1 none,
  // 0-3 with a comic-frame template) and the kind of its first layer.
  int width = 0;
  int height = 0;
  int dpi = 600;
  neet::TLayerType layerType = neet::layerType1;
  int preset = -1;
  // kTemplate: the template to copy; kFile: the chosen file's bare name,
  // which becomes the page's file unchanged.
  std::wstring source;
};

class TFormPageAdd : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr int kPreviewWidth = 154;
  static constexpr int kPreviewHeight = 187;
  // Texts of the status line, the same in every language.
  static const QString kDuplicateText;
  static const QString kInvalidText;
  static const QString kFileTabText;

  explicit TFormPageAdd(QWidget* parent = nullptr);

  // The template folder is "template/" of the settings folder (ending in a
  // separator; empty: no templates).
  void FormCreate(const std::wstring& settingsFolder);

  // The project window's preparation for page index of project, then the
  // dialog shown; the modal result. The project is read again when the
  // user re-ticks "use the project settings" and must outlive the dialog's
  // showing.
  int Execute(const neet::CMangaProjectView& project, int index);
  // On OK: what the page becomes. False when the active tab has nothing
  // to take, or the name is invalid or taken (OK refuses those).
  bool TakeResult(TPageAdd& result) const;

  // Lists the ".zrp" files of folder (the project folder) whose names a
  // page can keep (IsGoodPageName) and those of the template folder, in
  // the order found.
  void UpdateList(const std::wstring& folder);
  void SetProjectFolder(const std::wstring& folder);
  // Takes the book's own page documents off the file list (after
  // UpdateList and SetProjectFolder): a second page on one document would
  // draw over the first.
  void DropPagesOf(const neet::CMangaProjectView& project);
  // The project's page setup in the page-setup controls.
  void GetSetting(const neet::CMangaProjectView& project);
  void UpdateControl();
  void UpdateView();
  void UpdateUSM(const QString& width, const QString& height);

  const neet::CUnitSizeManager& SizeManager() const { return usm_; }
  QString StatusText() const;

  QTabWidget* PageControl;
  QWidget* TabSheetNew;
  QWidget* TabSheetTemplate;
  QWidget* TabSheetFile;
  QCheckBox* CheckBoxProject;
  QGroupBox* GroupBoxPage;
  QLabel* LabelWidth;
  QLabel* LabelHeight;
  QLabel* LabelType;
  QLabel* LabelReso;
  QLabel* LabelLayer;
  QLineEdit* EditWidth;
  QLineEdit* EditHeight;
  QComboBox* ComboBoxX;
  QComboBox* ComboBoxY;
  QComboBox* ComboBoxType;
  QComboBox* ComboBoxDpi;
  QComboBox* ComboBoxLayer;
  QLabel* LabelTemplate;
  QListWidget* ListBoxTemplate;
  platform::ImageDisplayWidget* PaintBoxTemplate;
  QLabel* LabelZrp;
  QListWidget* ListBox;
  platform::ImageDisplayWidget* PaintBox;
  QLabel* LabelFilename;
  QLineEdit* EditFilename;
  QLabel* LabelExt;
  QPushButton* BitBtnOk;
  QPushButton* BitBtnCancel;
  QStatusBar* StatusBar;

 protected:
  // Every showing starts with nothing chosen and the project's setup.
  void OnShow() override;
  void OnCloseQuery(bool& canClose) override;

 private:
  bool Dpi(int& dpi) const;
  // A new document at path would take a file on disk or the document of a
  // page of the book, which keeps its name while its file is away.
  bool NameTaken(const std::wstring& path) const;
  // Reads the thumbnail of the selected row of list (folder + its name)
  // into thumb; readRow becomes that row when it could. UpdateControl when
  // the file exists.
  void ListClick(QListWidget* list, const std::wstring& folder, neet::CImage32& thumb, int& readRow);
  // The selected row of list has been read: it may be taken.
  static bool ReadSelected(const QListWidget* list, int readRow);
  // Ticked again by the user: the project's page setup comes back.
  void CheckBoxProjectClick();
  bool& Waits(bool width);
  void EditKeyUp(bool width);
  void UnitSelect(bool width);
  void ComboBoxTypeSelect();
  void ComboBoxDpiSelect();

  neet::CUnitSizeManager usm_;
  // A side's cm or inch text came while the resolution was not a number:
  // until the user changes that size again, the text shown is what counts,
  // read at each resolution, instead of the pixels a new resolution keeps.
  bool widthWaits_ = false;
  bool heightWaits_ = false;
  std::wstring projectFolder_;
  std::wstring templateFolder_;
  const neet::CMangaProjectView* project_ = nullptr;
  // The row whose file was read last (-1: none since the showing). A row
  // that cannot be read leaves the last thumbnail on show but is never
  // taken: OK needs the selected row to be the one read.
  int fileRow_ = -1;
  int templateRow_ = -1;
  neet::CImage32 fileThumb_;
  neet::CImage32 templateThumb_;
  neet::CImageViewWin32 buffer_{kPreviewWidth, kPreviewHeight};
  QLabel* statusLabel_;
};
