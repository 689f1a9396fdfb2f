/*
 * Edits the settings of a comic project: page count, first page, binding side, page numbers and
 * the paper setup. GetSetting loads a project's values into the controls, OnCloseQuery refuses OK
 * while CheckSetting reports a fault, and SetSetting checks again before it writes to the project.
 * The flag these checks take tells whether the page count counts. Size edits go through usm_, but
 * the checks, the stored values and normally the status line come from the typed texts.
 */
#include "app/project/qt/form_new_project.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

#include "app/project/manga_project_view.h"
#include "app/project/page_setup_check.h"
#include "app/project/paper_presets.h"
#include "app/project/qt/dialog_frame.h"
#include "app/project/qt/page_setup_controls.h"
#include "app/project/qt/typed_text.h"
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/panels/unit_size.h"
#include "platform/qt/change_events.h"
#include "platform/qt/qt_strings.h"

namespace {

// 436 in the layout; the paper list is widened so that its items show whole.
constexpr int kProjectClientWidth = 472;
constexpr int kProjectClientHeight = 215;
// NewProjectStr rows: binding sides 0-1, paper presets 2-3, layer kinds 4-7,
// then the refusals.
constexpr int kFeedEntry = 0;
constexpr int kFeedItems = 2;
constexpr int kTypeEntry = 2;
constexpr int kTypeItems = 2;
constexpr int kLayerEntry = 4;
constexpr int kProjectLayerItems = 4;
// Texts that CheckSetting returns itself; the faults of the paper setup get theirs from
// PageSetupFaultText.
constexpr int kPageCountFaultEntry = 8;
constexpr int kBeginFaultEntry = 9;


bool Int(const QComboBox* list, int& value) { return ComboInt(list, value); }

// The side in whole pixels as the project makes its pages: the typed size
// converted at dpi and truncated.
bool SidePixels(const QLineEdit* edit, int unit, int dpi, double& pixels) {
  // Cuts where the new-canvas dialog rounds: 25.8 cm at 600 dpi is 6094.49 pixels and gives 6094.
  // The result stays a double, so a huge size can reach the limit check without overflowing an
  // int.
  double typed = 0;
  if (!neet::ParseTypedDouble(edit->text().toStdString(), typed)) return false;
  pixels = std::trunc(neet::UnitToPixels(typed, dpi, unit, 0));
  // An infinite or undefined result counts as a text that does not parse.
  return std::isfinite(pixels);
}

}  // namespace

// Widens the paper group before the buttons and the status bar are made, and connects the handlers
// after the first selections, so that those set off nothing.
TFormNewProject::TFormNewProject(QWidget* parent) : platform::ModalDialog(parent) {
  SetUpDialog(this, neet::ToQString(MainStr(35)), kProjectClientWidth, kProjectClientHeight);

  GroupBoxProject = new QGroupBox(QStringLiteral("プロジェクト設定"), this);
  GroupBoxProject->setGeometry(8, 4, 184, 134);
  LabelPageNum = MakeLabel(GroupBoxProject, "ページ数", 10, 24);
  ComboBoxPageNum = MakeEditableList(GroupBoxProject, 100, 20, 66, {"15", "19", "31"}, QStringLiteral("8"));
  LabelPageBegin = MakeLabel(GroupBoxProject, "開始ページ", 10, 50);
  ComboBoxPageBegin = MakeEditableList(GroupBoxProject, 100, 46, 66, {"1", "2", "3", "4", "5"}, QStringLiteral("1"));
  ComboBoxFeed = new QComboBox(GroupBoxProject);
  ComboBoxFeed->setGeometry(10, 74, 164, 21);
  // Row 0 stands for direction 0 and row 1 for the other; GetSetting and SetSetting exchange the
  // row number with the project.
  for (int i = 0; i < kFeedItems; ++i) ComboBoxFeed->addItem(neet::ToQString(NewProjectStr(kFeedEntry + i)));
  CheckBoxNombre = new QCheckBox(QStringLiteral("ノンブル出力"), GroupBoxProject);
  CheckBoxNombre->move(10, 104);
  CheckBoxNombre->adjustSize();

  GroupBoxPage = new QGroupBox(QStringLiteral("用紙設定"), this);
  GroupBoxPage->setGeometry(200, 4, 264, 156);
  QStringList types, layers;
  for (int i = 0; i < kTypeItems; ++i) types << neet::ToQString(NewProjectStr(kTypeEntry + i));
  for (int i = 0; i < kProjectLayerItems; ++i) layers << neet::ToQString(NewProjectStr(kLayerEntry + i));
  const PageSetupGroup page = MakePageSetupGroup(GroupBoxPage, types, layers, 178);
  // The group's controls are copied into the members, through which the rest of the class reaches
  // them.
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
  // The paper presets read longer in Japanese and Chinese than in English
  // ("投稿漫画 ( 25.8 x 36.4 cm )"): the lists, their group and the dialog
  // grow by what the longest entry lacks, so that no caption loses its end.
  int lacking = 0;
  for (QComboBox* list : {ComboBoxType, ComboBoxLayer})
    lacking = std::max(lacking, list->sizeHint().width() - list->width());
  if (lacking > 0) {
    for (QComboBox* list : {ComboBoxType, ComboBoxLayer}) list->resize(list->width() + lacking, list->height());
    GroupBoxPage->resize(GroupBoxPage->width() + lacking, GroupBoxPage->height());
    setFixedSize(width() + lacking, height());
  }

  // The buttons stand in the left column, so the widening above does not move them. The status bar
  // is made once the dialog has its final width.
  MakeOkCancel(this, 20, 152, 80, 92, BitBtnOk, BitBtnCancel);
  statusLabel_ = MakeStatusBar(this, StatusBar);

  usm_.Init(EditWidth, ComboBoxX, EditHeight, ComboBoxY);
  // Gives usm_ a resolution before the handlers are connected.
  usm_.SetDpi(600);
  ComboBoxFeed->setCurrentIndex(0);
  ComboBoxType->setCurrentIndex(0);
  ComboBoxLayer->setCurrentIndex(0);

  OnTyped(EditWidth, [this] { EditKeyUp(true); });
  OnTyped(EditHeight, [this] { EditKeyUp(false); });
  OnTyped(ComboBoxDpi->lineEdit(), [this] { UpdateDpi(); });
  platform::OnSelect(ComboBoxDpi, [this] { UpdateDpi(); });
  platform::OnSelect(ComboBoxX, [this] { SelectSizeUnit(usm_, ComboBoxDpi, true); });
  platform::OnSelect(ComboBoxY, [this] { SelectSizeUnit(usm_, ComboBoxDpi, false); });
  platform::OnSelect(ComboBoxType, [this] { ComboBoxTypeSelect(); });
  // Comes after the selections and the setup of usm_, because it reads the edits, the units and
  // the resolution.
  UpdateStatusCaption();
  // The names the caption translations address.
  NameControls({NAMED(GroupBoxProject), NAMED(LabelPageNum), NAMED(LabelPageBegin), NAMED(CheckBoxNombre), NAMED(GroupBoxPage), NAMED(LabelWidth), NAMED(LabelHeight), NAMED(LabelType), NAMED(LabelReso), NAMED(LabelLayer), NAMED(BitBtnOk), NAMED(BitBtnCancel)});
}

bool TFormNewProject::Dpi(int& dpi) const { return Int(ComboBoxDpi, dpi); }

void TFormNewProject::GetTemplateSize(QString& width, QString& height, int row) {
  // Rows outside the comic presets, -1 included, leave both texts as they are.
  if (row < 0 || row >= neet::kComicPresetCount) return;
  std::string w, h;
  neet::GetTemplateSize(w, h, row);
  width = QString::fromStdString(w);
  height = QString::fromStdString(h);
}

// Passes the texts on to the free function of the same name; without the leading :: the call would
// find this method instead.
void TFormNewProject::UpdateUSM(const QString& width, const QString& height) {
  ::UpdateUSM(usm_, ComboBoxDpi, width, height);
}

// Applies the first preset directly, because ComboBoxTypeSelect does nothing while the dialog is
// hidden. The selection is set after the sizes, and the status line last.
void TFormNewProject::InitTemplate() {
  ApplyPaperPreset(usm_, ComboBoxDpi, 0, neet::kComicPresetCount, true);
  ComboBoxType->setCurrentIndex(0);
  UpdateStatusCaption();
}

// Loads the binding side, the page numbers and the paper setup. The lists for the page count and
// the first page keep their content.
void TFormNewProject::GetSetting(const neet::CMangaProjectView& project) {
  ComboBoxFeed->setCurrentIndex(project.Dir() == 0 ? 0 : 1);
  CheckBoxNombre->setChecked(project.Nombre());
  ShowPageSetup(usm_, ComboBoxDpi, ComboBoxType, ComboBoxLayer, project);
}

// Returns the text of the first fault found, or an empty string when SetSetting may go ahead. With
// flag false the page count is not looked at, so its list may hold anything.
std::wstring TFormNewProject::CheckSetting(bool flag) const {
  int pages = 0, begin = 0;
  if (flag && (!Int(ComboBoxPageNum, pages) || pages < 1 || pages > kMaxPages))
    return NewProjectStr(kPageCountFaultEntry);
  // Refused rather than cut to the limit: the book would start elsewhere
  // than typed.
  if (!Int(ComboBoxPageBegin, begin) || begin < -neet::kProjectMaxBegin || begin > neet::kProjectMaxBegin)
    return NewProjectStr(kBeginFaultEntry);
  int dpi = 0;
  const bool dpiParsed = Dpi(dpi);
  double width = 0, height = 0;
  // Needs the resolution parsed above, since a size in cm or inches has no pixel count without it.
  // The limits are tested on the truncated sides, so 0.9 pixel is refused as 0.
  const bool sizeParsed = SidePixels(EditWidth, ComboBoxX->currentIndex(), dpi, width) &&
                          SidePixels(EditHeight, ComboBoxY->currentIndex(), dpi, height);
  return neet::PageSetupFaultText(neet::CheckPageSetup(sizeParsed, width, height, dpiParsed, dpi));
}

// Checks everything before the first write, so a refused setting leaves the project as it was.
bool TFormNewProject::SetSetting(bool flag, neet::CMangaProjectView& project) const {
  if (!CheckSetting(flag).empty()) return false;
  // Every text parses now (CheckSetting): the steps that would stop at a
  // bad text all run.
  int pages = 0, begin = 0, dpi = 0;
  double width = 0, height = 0;
  Int(ComboBoxPageNum, pages);
  Int(ComboBoxPageBegin, begin);
  Dpi(dpi);
  neet::ParseTypedDouble(EditWidth->text().toStdString(), width);
  neet::ParseTypedDouble(EditHeight->text().toStdString(), height);
  // The one setter whose refusal is tested runs before the others, so that no other setting has
  // been written when it fails.
  if (flag && !project.SetPageNum(pages)) return false;
  project.SetPageBegin(begin);
  project.SetPageDir(ComboBoxFeed->currentIndex());
  project.SetNombre(CheckBoxNombre->isChecked());
  // Stored as typed, together with the units and the resolution below, and not as pixels; a page
  // set to 25.8 cm keeps that number.
  project.width = width;
  project.height = height;
  project.dpi = dpi;
  project.unitx = ComboBoxX->currentIndex();
  project.unity = ComboBoxY->currentIndex();
  project.type = ComboBoxType->currentIndex();
  const int layer = ComboBoxLayer->currentIndex();
  // Rows 1 to 3 are cast to the kind of the same number, and anything else, including no
  // selection, gives layerType1.
  project.layerType = layer >= 1 && layer <= 3 ? neet::TLayerType(layer) : neet::layerType1;
  return true;
}

void TFormNewProject::OnCloseQuery(bool& canClose) {
  if (ModalResult() != platform::kModalOk) return;
  // Whether the page count list is enabled serves as the flag: a disabled list is not checked, as
  // the user could not correct it.
  const std::wstring fault = CheckSetting(ComboBoxPageNum->isEnabled());
  if (fault.empty()) return;
  canClose = false;
  neet::ShowDialog(this, fault, neet::DT_EXCLAMATION, neet::DB_OK);
}

QString TFormNewProject::StatusText() const { return statusLabel_->text(); }

void TFormNewProject::UpdateStatusCaption() {
  // The size the pages will be made at, from the typed sizes as OK takes
  // them; while a text is being retyped, the size the dialog last read.
  double width = 0, height = 0;
  // The units stay 0 when a text does not parse, because the sizes then come from usm_ and are
  // pixels already.
  int unitx = 0, unity = 0, dpi = 0;
  if (Dpi(dpi) && neet::ParseTypedDouble(EditWidth->text().toStdString(), width) &&
      neet::ParseTypedDouble(EditHeight->text().toStdString(), height)) {
    unitx = ComboBoxX->currentIndex();
    unity = ComboBoxY->currentIndex();
  } else {
    // Both sides are replaced, even if the width had parsed, so the line does not mix a new side
    // with an old one.
    width = usm_.widthPixels;
    height = usm_.heightPixels;
  }
  int32_t w = 0, h = 0;
  neet::PageSetupPixels(width, unitx, height, unity, dpi, w, h);
  statusLabel_->setText(QStringLiteral("%1 * %2 pixel").arg(w).arg(h));
}

int TFormNewProject::PageDir() const { return ComboBoxFeed->currentIndex(); }

bool TFormNewProject::Nombre() const { return CheckBoxNombre->isChecked(); }

// Serves both edits, with width telling which one was typed in. The paper selection is cleared
// because the size no longer comes from it, and SetSetting then stores -1 as the type.
void TFormNewProject::EditKeyUp(bool width) {
  TakeTypedSize(usm_, ComboBoxDpi, width);
  ComboBoxType->setCurrentIndex(-1);
  UpdateStatusCaption();
}

void TFormNewProject::ComboBoxTypeSelect() {
  // A selection made while the dialog is hidden must not replace the sizes.
  if (!isVisible()) return;
  // The chosen row stays selected, so SetSetting can store it as the project's paper type.
  ApplyPaperPreset(usm_, ComboBoxDpi, ComboBoxType->currentIndex(), neet::kComicPresetCount, true);
  UpdateStatusCaption();
}

void TFormNewProject::UpdateDpi() {
  int dpi = 0;
  // While the resolution is not a number, the sizes, the status line and the paper selection stay
  // as they are.
  if (!Dpi(dpi)) return;
  usm_.UpdateDpi(dpi);
  UpdateStatusCaption();
  ComboBoxType->setCurrentIndex(-1);
}
