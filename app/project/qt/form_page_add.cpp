/*
 * Collects the choice of what a page becomes and hands it over through TakeResult, without writing
 * a file. Execute fills the lists and the page setup from the project, then shows the dialog, and
 * OnShow clears the selections of the previous showing. From then on the control handlers keep
 * three things in step: the size manager's pixels, the row whose thumbnail was read, and the OK
 * button, which UpdateControl sets. The selected row and the row read are kept apart, so a
 * document that could not be read is not accepted. Page sizes are checked later, when the dialog
 * closes with OK.
 */
#include "app/project/qt/form_page_add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

#include "app/project/manga_project_view.h"
#include "app/project/new_canvas_preview.h"
#include "app/project/page_names.h"
#include "app/project/page_setup_check.h"
#include "app/project/paper_presets.h"
#include "app/project/qt/dialog_frame.h"
#include "app/project/qt/list_selection.h"
#include "app/project/qt/page_setup_controls.h"
#include "app/project/qt/typed_text.h"
#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/folder_listing.h"
#include "engine/base/number_strings.h"
#include "engine/edit/edit_scopes.h"
#include "platform/qt/change_events.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"

const QString TFormPageAdd::kDuplicateText = QStringLiteral("ファイル名が重複しています");
const QString TFormPageAdd::kInvalidText = QStringLiteral("無効なファイル名です");
const QString TFormPageAdd::kFileTabText = QStringLiteral("プロジェクトと同一フォルダのファイルのみ、追加できます");

namespace {

constexpr int kAddClientWidth = 327;
constexpr int kAddClientHeight = 342;
constexpr int kAddDefaultDpi = 600;
// The paper list: the comic rows of the new-canvas list, the same texts in
// every language.
const char* const kAddTypeItems[neet::kComicPresetCount] = {
    "投稿漫画 ( 25.8 x 36.4 cm )", "同人漫画 ( 21.0 x 29.8 cm )", "投稿漫画・見開き", "同人漫画・見開き"};
// The row order matters: TakeResult casts rows 1 to 3 directly to TLayerType.
const char* const kAddLayerItems[] = {"1bpp (モノクロ)", "8bpp (グレースケール)", "32bpp (カラー)", "Vector"};

// A file list and its preview, side by side under their caption.
void ListWithPreview(QWidget* page, QListWidget*& list, platform::ImageDisplayWidget*& preview) {
  list = new QListWidget(page);
  list->setGeometry(6, 22, 144, TFormPageAdd::kPreviewHeight);
  preview = new platform::ImageDisplayWidget(page);
  preview->setGeometry(154, 22, TFormPageAdd::kPreviewWidth, TFormPageAdd::kPreviewHeight);
}

// pagesOnly: only the names a project file keeps as they are; a page that
// took any other would come back blank at the book's next opening.
void FillList(QListWidget* list, const std::wstring& folder, bool pagesOnly) {
  // Refilling must not run the selection handlers, which would try to read a thumbnail from a
  // half-built list.
  const QSignalBlocker blocker(list);
  list->clear();
  if (folder.empty()) return;
  neet::CFileEnum files;
  files.ExtractAdd(L".zrp");
  files.ListUp(folder, false);
  for (const std::wstring& file : files.files) {
    // Rows hold the bare file name; ListClick, DropPagesOf and TakeResult put the folder in front
    // again where they need a path.
    const std::wstring name = neet::GetFileName(file);
    if (!pagesOnly || neet::IsGoodPageName(name)) list->addItem(neet::ToQString(name));
  }
}

}  // namespace

TFormPageAdd::TFormPageAdd(QWidget* parent) : platform::ModalDialog(parent) {
  SetUpDialog(this, QStringLiteral("ページの追加"), kAddClientWidth, kAddClientHeight);

  PageControl = new QTabWidget(this);
  PageControl->setGeometry(4, 4, kAddClientWidth - 8, 244);
  TabSheetNew = new QWidget;
  TabSheetTemplate = new QWidget;
  TabSheetFile = new QWidget;
  PageControl->addTab(TabSheetNew, QStringLiteral("新規作成"));
  PageControl->addTab(TabSheetTemplate, QStringLiteral("テンプレートから新規作成"));
  PageControl->addTab(TabSheetFile, QStringLiteral("ファイルから作成"));
  // The layout's 327 pixels do not hold the three Japanese tab captions in
  // this font: the window grows until they show whole, never shrinks.
  const int width = std::max(kAddClientWidth, PageControl->tabBar()->sizeHint().width() + 16);
  // With a tab bar 400 pixels wide the window becomes 400 + 16 = 416 and the tab control 416 - 8 =
  // 408. The OK and Cancel buttons are placed from the same width, so they stay at the right edge.
  setFixedSize(width, kAddClientHeight);
  PageControl->resize(width - 8, PageControl->height());

  CheckBoxProject = new QCheckBox(QStringLiteral("プロジェクト設定を使用"), TabSheetNew);
  CheckBoxProject->move(8, 8);
  CheckBoxProject->adjustSize();
  CheckBoxProject->setChecked(true);
  GroupBoxPage = new QGroupBox(QStringLiteral("用紙設定"), TabSheetNew);
  GroupBoxPage->setGeometry(6, 32, 300, 160);
  QStringList types, layers;
  for (const char* item : kAddTypeItems) types << QString::fromUtf8(item);
  for (const char* item : kAddLayerItems) layers << QString::fromUtf8(item);
  const PageSetupGroup page = MakePageSetupGroup(GroupBoxPage, types, layers, 200);
  LabelWidth = page.labelWidth;
  LabelHeight = page.labelHeight;
  LabelType = page.labelType;
  LabelReso = page.labelReso;
  LabelLayer = page.labelLayer;
  EditWidth = page.size.width;
  EditHeight = page.size.height;
  ComboBoxX = page.size.unitX;
  ComboBoxY = page.size.unitY;
  ComboBoxType = page.type;
  ComboBoxDpi = page.dpi;
  ComboBoxLayer = page.layer;

  LabelTemplate = MakeLabel(TabSheetTemplate, "テンプレート一覧", 6, 4);
  ListWithPreview(TabSheetTemplate, ListBoxTemplate, PaintBoxTemplate);
  LabelZrp = MakeLabel(TabSheetFile, "*.zrp形式ファイル一覧", 6, 4);
  ListWithPreview(TabSheetFile, ListBox, PaintBox);

  LabelFilename = MakeLabel(this, "ファイル名", 10, 258);
  EditFilename = new QLineEdit(this);
  EditFilename->setGeometry(84, 254, 180, 21);
  LabelExt = MakeLabel(this, ".zrp", 268, 258);

  MakeOkCancel(this, width - 176, 286, 80, 88, BitBtnOk, BitBtnCancel);
  statusLabel_ = MakeStatusBar(this, StatusBar);

  // The size manager works on these four controls, so they have to exist before this call.
  usm_.Init(EditWidth, ComboBoxX, EditHeight, ComboBoxY);
  buffer_.Fill(neet::TBpp32{255, 255, 255, 255});

  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    UpdateControl();
    UpdateView();
  });
  platform::OnClick(CheckBoxProject, [this] { UpdateControl(); });
  // The user's tick by mouse or by key: both promise the project's setup.
  connect(CheckBoxProject, &QCheckBox::clicked, this, [this] { CheckBoxProjectClick(); });
  OnTyped(EditFilename, [this] { UpdateControl(); });
  OnTyped(EditWidth, [this] { EditKeyUp(true); });
  OnTyped(EditHeight, [this] { EditKeyUp(false); });
  platform::OnSelect(ComboBoxX, [this] { UnitSelect(true); });
  platform::OnSelect(ComboBoxY, [this] { UnitSelect(false); });
  platform::OnSelect(ComboBoxType, [this] { ComboBoxTypeSelect(); });
  platform::OnSelect(ComboBoxDpi, [this] { ComboBoxDpiSelect(); });
  // A typed resolution counts as a chosen one: left alone, the sizes shown
  // would be read at it while the page kept the pixels of the old one.
  OnTyped(ComboBoxDpi->lineEdit(), [this] { ComboBoxDpiSelect(); });
  // Rows chosen by mouse or keys; a click on the chosen row reads it again.
  auto templateClick = [this] { ListClick(ListBoxTemplate, templateFolder_, templateThumb_, templateRow_); };
  auto fileClick = [this] { ListClick(ListBox, projectFolder_, fileThumb_, fileRow_); };
  // Both signals are needed: a changed selection covers keys and mouse, while a click on the row
  // already selected changes nothing and arrives only as itemClicked. A click on a new row can
  // therefore read its file twice, which gives the same result.
  connect(ListBoxTemplate, &QListWidget::itemSelectionChanged, this, templateClick);
  connect(ListBoxTemplate, &QListWidget::itemClicked, this, templateClick);
  connect(ListBox, &QListWidget::itemSelectionChanged, this, fileClick);
  connect(ListBox, &QListWidget::itemClicked, this, fileClick);
  // The names the caption translations address.
  NameControls({NAMED(TabSheetNew), NAMED(TabSheetTemplate), NAMED(TabSheetFile), NAMED(CheckBoxProject), NAMED(GroupBoxPage), NAMED(LabelWidth), NAMED(LabelHeight), NAMED(LabelType), NAMED(LabelReso), NAMED(LabelLayer), NAMED(LabelTemplate), NAMED(LabelZrp), NAMED(LabelFilename), NAMED(BitBtnOk), NAMED(BitBtnCancel)});
}

void TFormPageAdd::FormCreate(const std::wstring& settingsFolder) {
  // An empty settings folder must stay empty here; "template/" alone would be a relative path, and
  // FillList and ListClick take an empty folder to mean there is nothing to list or read.
  templateFolder_ = settingsFolder.empty() ? std::wstring() : neet::AddFolderDelimiter(settingsFolder) + L"template/";
}

int TFormPageAdd::Execute(const neet::CMangaProjectView& project, int index) {
  const std::wstring folder = project.Folder();
  // The order counts: DropPagesOf needs the filled list and the folder prefix. GetSetting also
  // stores the project that NameTaken asks, so it has to run before OnShow judges the file name.
  UpdateList(folder);
  SetProjectFolder(folder);
  DropPagesOf(project);
  GetSetting(project);
  EditFilename->setText(neet::ToQString(neet::DefaultPageName(project, index)));
  return ShowModal();
}

bool TFormPageAdd::TakeResult(TPageAdd& result) const {
  const int tab = PageControl->currentIndex();
  const std::wstring name = neet::FromQString(EditFilename->text());
  // The file tab is settled before the name checks, because it takes an existing document and
  // ignores the name edit; target is left as the caller passed it.
  if (tab == 2) {
    if (!ReadSelected(ListBox, fileRow_)) return false;
    result.kind = TPageAdd::kFile;
    result.source = neet::FromQString(ListBox->item(fileRow_)->text());
    return true;
  }
  // The name and the disk are checked again here, since the OK button reflects only the last
  // UpdateControl and a file may have appeared since then.
  if (!neet::IsGoodPageName(name) || projectFolder_.empty()) return false;
  result.target = projectFolder_ + name + L".zrp";
  if (NameTaken(result.target)) return false;  // never over another document
  if (tab == 1) {
    if (!ReadSelected(ListBoxTemplate, templateRow_)) return false;
    result.kind = TPageAdd::kTemplate;
    result.source = templateFolder_ + neet::FromQString(ListBoxTemplate->item(templateRow_)->text());
    return true;
  }
  result.kind = TPageAdd::kNew;
  // Clamping comes before the conversion because casting a double outside the range of int is
  // undefined. A width of 2480.9 pixels becomes 2480.
  auto truncated = [](double v) { return int(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)); };
  // The controls are read whether or not the project's setup is ticked: Execute and a renewed tick
  // have already loaded that setup into them.
  result.width = truncated(usm_.widthPixels);
  result.height = truncated(usm_.heightPixels);
  if (!Dpi(result.dpi)) result.dpi = kAddDefaultDpi;
  const int layer = ComboBoxLayer->currentIndex();
  // Row 0, and -1 for no selection, both give layerType1; rows 1 to 3 are cast.
  result.layerType = layer >= 1 && layer <= 3 ? neet::TLayerType(layer) : neet::layerType1;
  result.preset = ComboBoxType->currentIndex();
  return true;
}

void TFormPageAdd::UpdateList(const std::wstring& folder) {
  neet::CWaitCursorScope wait;
  FillList(ListBox, folder.empty() ? folder : neet::AddFolderDelimiter(folder), true);
  FillList(ListBoxTemplate, templateFolder_, false);
}

void TFormPageAdd::DropPagesOf(const neet::CMangaProjectView& project) {
  const QSignalBlocker blocker(ListBox);
  // Walking from the bottom keeps the rows still to be visited in place: removing row 2 of 4 moves
  // row 3 up, which has already been checked. takeItem gives up ownership of the item, so it is
  // deleted here.
  for (int row = ListBox->count() - 1; row >= 0; --row)
    if (project.PageIncluded(projectFolder_ + neet::FromQString(ListBox->item(row)->text())))
      delete ListBox->takeItem(row);
}

void TFormPageAdd::SetProjectFolder(const std::wstring& folder) {
  projectFolder_ = folder.empty() ? folder : neet::AddFolderDelimiter(folder);
}

void TFormPageAdd::GetSetting(const neet::CMangaProjectView& project) {
  // Only the pointer is kept, for NameTaken and for a renewed tick of the check box; the project
  // is not owned.
  project_ = &project;
  ShowPageSetup(usm_, ComboBoxDpi, ComboBoxType, ComboBoxLayer, project);
  // The texts now come from the project, so a size left waiting by earlier typing no longer
  // counts.
  widthWaits_ = heightWaits_ = false;
}

bool TFormPageAdd::Dpi(int& dpi) const { return ComboInt(ComboBoxDpi, dpi); }

void TFormPageAdd::UpdateUSM(const QString& width, const QString& height) {
  ::UpdateUSM(usm_, ComboBoxDpi, width, height);
}

QString TFormPageAdd::StatusText() const { return statusLabel_->text(); }

void TFormPageAdd::UpdateControl() {
  GroupBoxPage->setEnabled(!CheckBoxProject->isChecked());
  const int tab = PageControl->currentIndex();
  bool ok = false;
  if (tab == 2) {
    statusLabel_->setText(kFileTabText);
    ok = ReadSelected(ListBox, fileRow_);
  } else {
    const std::wstring name = neet::FromQString(EditFilename->text());
    // Validity is tested before the path is built, so NameTaken is asked only about a usable name
    // in a known folder.
    if (!neet::IsGoodPageName(name) || projectFolder_.empty()) {
      statusLabel_->setText(kInvalidText);
    } else if (NameTaken(projectFolder_ + name + L".zrp")) {
      statusLabel_->setText(kDuplicateText);
    } else {
      statusLabel_->clear();
      ok = true;
    }
    // A good name is not enough on the template tab. The status line can be empty while OK stays
    // disabled, until the selected template has been read.
    if (tab == 1) ok = ok && ReadSelected(ListBoxTemplate, templateRow_);
  }
  for (QWidget* w : {static_cast<QWidget*>(LabelFilename), static_cast<QWidget*>(EditFilename),
                     static_cast<QWidget*>(LabelExt)})
    w->setEnabled(tab != 2);
  BitBtnOk->setEnabled(ok);
}

void TFormPageAdd::UpdateView() {
  const int tab = PageControl->currentIndex();
  if (tab == 2) {
    // The row mark decides whether a thumbnail is passed, since the image may still hold one from
    // an earlier showing.
    neet::DrawCheckerPreview(buffer_, fileRow_ >= 0 ? &fileThumb_ : nullptr);
    buffer_.Display(PaintBox);
  } else if (tab == 1) {
    neet::DrawCheckerPreview(buffer_, templateRow_ >= 0 ? &templateThumb_ : nullptr);
    buffer_.Display(PaintBoxTemplate);
  }
}

void TFormPageAdd::OnShow() {
  {
    const QSignalBlocker fileBlocker(ListBox), templateBlocker(ListBoxTemplate);
    ListBox->clearSelection();
    ListBox->setCurrentRow(-1);
    ListBoxTemplate->clearSelection();
    ListBoxTemplate->setCurrentRow(-1);
  }
  // The marks must be reset before UpdateControl and UpdateView, which use them to decide about OK
  // and the preview.
  fileRow_ = templateRow_ = -1;
  // Setting the tick from code does not emit clicked, so CheckBoxProjectClick does not run;
  // Execute has loaded the project's setup already.
  CheckBoxProject->setChecked(true);
  UpdateControl();
  UpdateView();
}

void TFormPageAdd::OnCloseQuery(bool& canClose) {
  // Cancel closes whatever the texts hold, and the other two tabs do not use the page setup, so
  // only OK on the new tab is checked.
  if (ModalResult() != platform::kModalOk || PageControl->currentIndex() != 0) return;
  int dpi = 0;
  double width = 0, height = 0;
  const bool dpiParsed = Dpi(dpi);
  const bool sizeParsed = neet::ParseTypedDouble(EditWidth->text().toStdString(), width) &&
                          neet::ParseTypedDouble(EditHeight->text().toStdString(), height);
  // The truncated pixels are checked because TakeResult hands over the same whole numbers: a side
  // of 0.9 pixels counts as 0.
  const neet::TPageSetupFault fault = neet::CheckPageSetup(sizeParsed, std::trunc(usm_.widthPixels),
                                                           std::trunc(usm_.heightPixels), dpiParsed, dpi);
  if (fault == neet::pageSetupOk) return;
  canClose = false;
  neet::ShowDialog(this, neet::PageSetupFaultText(fault), neet::DT_EXCLAMATION, neet::DB_OK);
}

bool TFormPageAdd::NameTaken(const std::wstring& path) const {
  // project_ is null until the first GetSetting; until then only the disk is asked.
  return neet::IsFileExists(path) || (project_ && project_->PageIncluded(path));
}

bool TFormPageAdd::ReadSelected(const QListWidget* list, int readRow) {
  // If row 2 was read and row 3 is then selected but cannot be read, readRow stays 2 and the
  // answer is false. Selecting row 2 again makes it true.
  return readRow >= 0 && SelectedRow(list) == readRow;
}

void TFormPageAdd::ListClick(QListWidget* list, const std::wstring& folder, neet::CImage32& thumb, int& readRow) {
  const int row = SelectedRow(list);
  if (row < 0 || folder.empty()) return;
  const std::wstring path = folder + neet::FromQString(list->item(row)->text());
  if (!neet::IsFileExists(path)) return;
  if (neet::ReadFittedThumbnail(path, kPreviewWidth, kPreviewHeight, thumb, nullptr, nullptr)) {
    // The mark moves only after a successful read, so it keeps naming the row whose thumbnail is
    // on show. UpdateControl below runs in either case, since a failed read must disable OK for
    // the new row.
    readRow = row;
    UpdateView();
  }
  UpdateControl();
}

void TFormPageAdd::CheckBoxProjectClick() {
  // Unticking keeps the values shown, so the project's setup is the starting point for the user's
  // own; only ticking reloads it.
  if (!CheckBoxProject->isChecked()) return;
  if (project_) GetSetting(*project_);
  UpdateControl();
}

bool& TFormPageAdd::Waits(bool width) { return width ? widthWaits_ : heightWaits_; }

void TFormPageAdd::EditKeyUp(bool width) {
  // A text that could not be taken leaves this side waiting, and ComboBoxDpiSelect then reads it
  // again at the next resolution.
  Waits(width) = !TakeTypedSize(usm_, ComboBoxDpi, width);
  // A typed size is no longer one of the listed papers; with the row cleared, TakeResult reports
  // preset -1.
  ComboBoxType->setCurrentIndex(-1);
}

void TFormPageAdd::UnitSelect(bool width) {
  // A unit change that does not succeed leaves the flag alone, so a waiting text is not forgotten.
  if (SelectSizeUnit(usm_, ComboBoxDpi, width)) Waits(width) = false;
}

void TFormPageAdd::ComboBoxTypeSelect() {
  if (!isVisible()) return;
  ApplyPaperPreset(usm_, ComboBoxDpi, ComboBoxType->currentIndex(), neet::kComicPresetCount, true);
  // Without a resolution the paper's cm texts are not sizes yet either.
  int dpi = 0;
  widthWaits_ = heightWaits_ = !Dpi(dpi);
}

void TFormPageAdd::ComboBoxDpiSelect() {
  int dpi = 0;
  // A half-typed or empty resolution changes neither the sizes nor the paper row.
  if (!Dpi(dpi)) return;
  // A length still waiting is read at each resolution typed, key by key
  // ("3", "30", "300"): taken once at the first, its pixels would be kept
  // through the rest and the page would shrink to a tenth.
  if (widthWaits_)
    TakeTypedSize(usm_, ComboBoxDpi, true);
  else
    usm_.SetX(usm_.widthPixels, dpi);
  // Each side is decided on its own. One that is not waiting keeps its pixels, so its physical
  // length changes: 6000 pixels are 10 inches at 600 dpi and 20 inches at 300.
  if (heightWaits_)
    TakeTypedSize(usm_, ComboBoxDpi, false);
  else
    usm_.SetY(usm_.heightPixels, dpi);
  // Pixels kept at another resolution make a different paper size, so the chosen paper row is
  // dropped.
  ComboBoxType->setCurrentIndex(-1);
}
