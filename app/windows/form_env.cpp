/*
 * Builds a settings dialog of five tab pages and moves its values between the controls and the
 * main configuration, the engine-wide settings and the document lock. The constructor has the page
 * builders create the controls first, then adds buttons and status bar and connects the handlers.
 * Execute drives each use: it loads the stored values, runs the dialog and writes everything back
 * only after OK. While the dialog is open, UpdateControl keeps the dependent controls greyed and
 * holds OK back as long as a folder name in use is unacceptable.
 */
#include "engine/base/document_lock.h"
#include "engine/base/file_ops.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/document/manga_system.h"

#include "app/windows/form_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>

#include "app/settings/main_config.h"
#include "platform/qt/name_field.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"

namespace {

// The ids used here are 0 for a refused thumbnail folder name, 1 and 2 for the hints after the
// folder box is ticked or cleared, and 3 to 8 for the three pairs of list entries built by
// SetItems.
QString Env(int id) { return neet::ToQString(EnvStr(id)); }

// Coordinates count from the parent's corner, so a field given a group box as parent is placed
// inside that box, not on the page. ListAt and GroupAt work the same way.
QLineEdit* EditAt(QWidget* parent, const QString& name, int x, int y, int w) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, w, 21);
  return edit;
}

QComboBox* ListAt(QWidget* parent, const char* name, int x, int y, int w, bool editable = false) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setEditable(editable);
  // Typed text is the value, not a new suggestion: Enter must not add it.
  if (editable) list->setInsertPolicy(QComboBox::NoInsert);
  list->setGeometry(x, y, w, 21);
  return list;
}

QGroupBox* GroupAt(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h) {
  auto* box = new QGroupBox(text, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(x, y, w, h);
  return box;
}

// The entry's index is the stored value: for the tail list, 0 stands for text 3 and 1 for text 4.
// Swapping the two ids would change the meaning of settings already saved.
void SetItems(QComboBox* list, int first, int second) {
  list->clear();
  list->addItem(Env(first));
  list->addItem(Env(second));
  list->setCurrentIndex(0);
}

// A stored choice that no entry stands for (an edited or foreign settings
// file) shows the first entry, which is what the program makes of it,
// rather than an empty list.
void SelectStored(QComboBox* list, int value) { list->setCurrentIndex(value >= 0 && value < list->count() ? value : 0); }

// The rotation steps in the order of the list.
constexpr int kRotDegs[] = {90, 45, 30, 15};

// Serves twice, as the captions beside the six palette fields and as the names the reset button
// puts back. The order matches kLabels, kEdits and config.paletteNames, which are all walked with
// the same index.
const char* const kPaletteDefaults[6] = {"--", "A", "B", "C", "D", "E"};

}  // namespace

TFormEnv::TFormEnv(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormEnv"));
  setWindowTitle(QStringLiteral("環境設定"));
  setFixedSize(323, 326);
  pageControl_ = new QTabWidget(this);
  pageControl_->setObjectName(QStringLiteral("PageControl"));
  pageControl_->setGeometry(4, 4, 315, 268);
  struct Page {
    const char* name;
    const char* caption;
    void (TFormEnv::*build)(QWidget*);
  };
  // The order of the rows is the order of the tabs. Captions hold Japanese text and are read as
  // UTF-8, while the object names are plain ASCII. A new page needs a row here and a builder of
  // the same signature.
  static const Page kPages[] = {
      {"TabSheetSave", "保存", &TFormEnv::BuildSave},
      {"TabSheetGroup", "グループ名", &TFormEnv::BuildGroup},
      {"TabSheetLayer", "レイヤー", &TFormEnv::BuildLayer},
      {"TabSheetOther", "その他", &TFormEnv::BuildOther},
      {"TabSheetOther2", "その他 2", &TFormEnv::BuildOther2},
  };
  // The builders fill the member pointers that the connections below use, so this loop has to come
  // first. A builder must not call UpdateControl, because the status bar it writes to does not
  // exist yet. Each page starts without a parent; addTab gives it to the tab widget, which then
  // owns it.
  for (const Page& p : kPages) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(p.name));
    (this->*p.build)(page);
    pageControl_->addTab(page, QString::fromUtf8(p.caption));
  }
  pageControl_->setCurrentIndex(0);
  // Five tabs share 315 pixels: narrow padding keeps them all in view
  // without the scroll arrows.
  pageControl_->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
  PlaceButtons(156, 278);
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, 306, 323, 20);

  // clicked and textEdited report only what the user does, not setChecked or setText. Code that
  // fills the controls therefore has to call UpdateControl itself, as Execute does.
  connect(checkBoxThumb_, &QCheckBox::clicked, this, [this] { UpdateControl(); });
  connect(checkBoxThumbFolder_, &QCheckBox::clicked, this, [this] { CheckBoxThumbFolderClick(); });
  connect(checkBoxBackup_, &QCheckBox::clicked, this, [this] { UpdateControl(); });
  // Every edit of the names, typed or pasted, is checked at once.
  connect(editFolderThumb_, &QLineEdit::textEdited, this, [this] { UpdateControl(); });
  connect(editFolderBackup_, &QLineEdit::textEdited, this, [this] { UpdateControl(); });
  connect(buttonLabelInit_, &QPushButton::clicked, this, [this] { ButtonLabelInitClick(); });
}

// The names, ticks and sizes set here are only initial contents; Execute replaces them with the
// stored configuration before the dialog is shown.
void TFormEnv::BuildSave(QWidget* page) {
  auto* thumb = GroupAt(page, "GroupBoxThumb", QStringLiteral("自動サムネイル生成 (zrp/zri 形式保存時)"), 6, 2, 296, 108);
  checkBoxThumb_ = CheckBoxAt(thumb, "CheckBoxThumb", QStringLiteral("サムネイルを自動生成する"), 10, 18);
  checkBoxThumbFolder_ = CheckBoxAt(thumb, "CheckBoxThumbFolder", QStringLiteral("フォルダを作成し保存"), 10, 40);
  checkBoxThumbFolder_->setChecked(true);
  Caption(thumb, "LabelFolder", QStringLiteral("フォルダ名"), 28, 64);
  editFolderThumb_ = EditAt(thumb, QStringLiteral("EditFolderThumb"), 150, 61, 136);
  editFolderThumb_->setText(QStringLiteral("_thumb_"));
  Caption(thumb, "LabelLong", QStringLiteral("縦横の最大"), 10, 88);
  // Editable, so the four sizes are suggestions and another number may be typed. Execute parses
  // the text and limits it.
  comboBoxLong_ = ListAt(thumb, "ComboBoxLong", 150, 85, 90, true);
  comboBoxLong_->addItems({QStringLiteral("1024"), QStringLiteral("512"), QStringLiteral("256"), QStringLiteral("128")});
  comboBoxLong_->setEditText(QStringLiteral("256"));
  Caption(thumb, "LabelPixel", QStringLiteral("pixel"), 248, 88);
  // Click focus takes these controls out of the Tab order; they receive the keyboard only when
  // clicked.
  for (QWidget* w : {static_cast<QWidget*>(checkBoxThumb_), static_cast<QWidget*>(checkBoxThumbFolder_),
                     static_cast<QWidget*>(editFolderThumb_), static_cast<QWidget*>(comboBoxLong_)})
    w->setFocusPolicy(Qt::ClickFocus);

  auto* text = GroupAt(page, "GroupBoxText", QStringLiteral("テキストの自動保存 (zrp/zri形式保存時)"), 6, 112, 296, 44);
  checkBoxText_ = CheckBoxAt(text, "CheckBoxText", QStringLiteral("テキストオブジェクトの文字列をファイル保存"), 10, 20);

  auto* backup = GroupAt(page, "GroupBoxBackup", QStringLiteral("自動バックアップ (zrp/zri 形式保存時)"), 6, 158, 296, 68);
  checkBoxBackup_ = CheckBoxAt(backup, "CheckBoxBackup", QStringLiteral("上書き前にバックアップを作る"), 10, 20);
  Caption(backup, "LabelFolderBackup", QStringLiteral("フォルダ名"), 28, 44);
  editFolderBackup_ = EditAt(backup, QStringLiteral("EditFolderBackup"), 150, 41, 136);
  editFolderBackup_->setText(QStringLiteral("_backup_"));
  editFolderBackup_->setFocusPolicy(Qt::ClickFocus);
}

void TFormEnv::BuildGroup(QWidget* page) {
  Caption(page, "LabelPalette", QStringLiteral("パレット"), 12, 10);
  static const char* const kLabels[6] = {"LabelBrush__", "LabelBrushA", "LabelBrushB",
                                         "LabelBrushC", "LabelBrushD", "LabelBrushE"};
  static const char* const kEdits[6] = {"EditPalette__", "EditPaletteA", "EditPaletteB",
                                        "EditPaletteC", "EditPaletteD", "EditPaletteE"};
  for (int i = 0; i < 6; ++i) {
    Caption(page, kLabels[i], QString::fromLatin1(kPaletteDefaults[i]), 20, 36 + i * 28);
    editPalette_[i] = EditAt(page, QString::fromLatin1(kEdits[i]), 50, 33 + i * 28, 200);
    platform::MakeNameField(editPalette_[i]);
  }
  buttonLabelInit_ = new QPushButton(QStringLiteral("初期化"), page);
  buttonLabelInit_->setObjectName(QStringLiteral("ButtonLabelInit"));
  buttonLabelInit_->setGeometry(175, 204, 75, 25);
}

void TFormEnv::BuildLayer(QWidget* page) {
  auto* group = GroupAt(page, "GroupBoxLayer", QStringLiteral("レイヤー名の候補"), 6, 4, 296, 228);
  // Fourteen fields in two columns and seven rows, filled row by row: i = 0 sits at 10, 22, i = 1
  // beside it at 152, 22, and i = 13 at 152, 196. Object names count from 1, so index 13 is
  // EditLayer14, while config.layerNames counts from 0.
  for (int i = 0; i < 14; ++i)
    editLayer_[i] = EditAt(group, QStringLiteral("EditLayer%1").arg(i + 1), 10 + (i % 2) * 142, 22 + (i / 2) * 29, 134);
  for (QLineEdit* edit : editLayer_) platform::MakeNameField(edit);
}

void TFormEnv::BuildOther(QWidget* page) {
  Caption(page, "LabelFrame", QStringLiteral("枠線オブジェクトの間隔 (フレーム分割)"), 10, 8);
  // Builds one gap field with its arrows and stores both through the reference parameters, so the
  // members are set when it returns. The arrows' object name comes from the edit's:
  // EditFrameMarginX gives UpDownFrameMarginX. The edit starts at x + 36 and is 40 wide, so the
  // arrows at x + 76 touch its right edge.
  auto margin = [&](const char* label, const QString& caption, const char* editName, int x, int value,
                    QLineEdit*& edit, platform::UpDown*& upDown) {
    Caption(page, label, caption, x, 32);
    edit = EditAt(page, QString::fromLatin1(editName), x + 36, 29, 40);
    // With the input method off, digits reach the field directly instead of passing through
    // Japanese composition.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    upDown = new platform::UpDown(page);
    upDown->setObjectName(QString::fromLatin1(editName).replace(QStringLiteral("Edit"), QStringLiteral("UpDown")));
    upDown->setGeometry(x + 76, 29, 16, 21);
    upDown->SetMin(0);
    upDown->SetMax(CMainConfig::kFrameMarginMax);
    upDown->SetBuddy(edit);
    upDown->SetPosition(value);
    upDown->SetKeepsTypedText(true);  // OK takes the typed gap by TakeTyped
  };
  margin("LabelLeftRight", QStringLiteral("左右"), "EditFrameMarginX", 10, 2, editFrameMarginX_, upDownFrameMarginX_);
  margin("LabelUpDown", QStringLiteral("上下"), "EditFrameMarginY", 110, 6, editFrameMarginY_, upDownFrameMarginY_);
  Caption(page, "LabelUnit", QStringLiteral("単位"), 210, 32);
  comboBoxFrameMarginUnit_ = ListAt(page, "ComboBoxFrameMarginUnit", 240, 29, 60);
  comboBoxFrameMarginUnit_->addItems({QStringLiteral("mm"), QStringLiteral("pixel")});
  comboBoxFrameMarginUnit_->setCurrentIndex(0);
  checkBoxSkipGrid_ = CheckBoxAt(page, "CheckBoxSkipGrid", QStringLiteral("ブラシスナップ中はグリッドを表示しない"), 10, 66);
  checkBoxNavi_ = CheckBoxAt(page, "CheckBoxNavi", QStringLiteral("ナビゲータを常に高品質表示 (高負荷)"), 10, 92);
  checkBoxLock_ = CheckBoxAt(page, "CheckBoxLock", QStringLiteral("ファイルのロック機構を有効にする"), 10, 118);
  labelLockUser_ = Caption(page, "LabelLockUser", QStringLiteral("ロックユーザー名"), 28, 147);
  editLockUser_ = EditAt(page, QStringLiteral("EditLockUser"), 150, 144, 150);
  platform::MakeNameField(editLockUser_);
}

void TFormEnv::BuildOther2(QWidget* page) {
  Caption(page, "LabelTail", QStringLiteral("テールスイッチ"), 10, 10);
  comboBoxTail_ = ListAt(page, "ComboBoxTail", 20, 28, 280);
  Caption(page, "LabelRotDeg", QStringLiteral("表示の回転角度"), 10, 64);
  comboBoxRotDeg_ = ListAt(page, "ComboBoxRotDeg", 20, 82, 80);
  // Entry i stands for kRotDegs[i]. Execute converts in both directions by that index, so the list
  // must keep the table's order and must not be sorted or extended on its own.
  for (int deg : kRotDegs) comboBoxRotDeg_->addItem(QString::number(deg));
  Caption(page, "LabelDeg", QStringLiteral("度"), 108, 85);
  Caption(page, "LabelDragZoom", QStringLiteral("ドラッグズーム"), 10, 118);
  comboBoxDragType_ = ListAt(page, "ComboBoxDragType", 20, 136, 280);
  comboBoxDragDir_ = ListAt(page, "ComboBoxDragDir", 20, 162, 280);
  checkBoxRightSpoit_ = CheckBoxAt(page, "CheckBoxRightSpoit", QStringLiteral("右ボタンでのスポイト"), 10, 198);
  // The lists in the interface language in force now.
  SetItems(comboBoxTail_, 3, 4);
  SetItems(comboBoxDragType_, 5, 6);
  SetItems(comboBoxDragDir_, 7, 8);
}

// Decides whether a name may serve as a subfolder for thumbnails or backups. Blank names, names
// made only of dots and names that IsBareFileName rejects are refused. For example, " .. " trims
// to ".." and fails, while "a." passes the dot test because one character is not a dot.
bool TFormEnv::IsGoodFolderName(const QString& name) {
  // "." and ".." (and names Windows would trim to them) would put the files
  // into the document's own folder or its parent, over what is there.
  const QString trimmed = name.trimmed();
  // Starts false for an empty name, since a loop over no characters would otherwise leave it true;
  // emptiness is tested separately in the result.
  bool onlyDots = !trimmed.isEmpty();
  for (QChar c : trimmed) onlyDots = onlyDots && c == QLatin1Char('.');
  return !trimmed.isEmpty() && !onlyDots && neet::IsBareFileName(neet::FromQString(name));
}

// Recomputes every dependent state from the current boxes and names, so it can be called at any
// time and as often as needed once the constructor has finished.
void TFormEnv::UpdateControl() {
  const bool thumb = checkBoxThumb_->isChecked();
  const bool folder = checkBoxThumbFolder_->isChecked();
  checkBoxThumbFolder_->setEnabled(thumb);
  comboBoxLong_->setEnabled(thumb);
  editFolderThumb_->setEnabled(thumb && folder);
  // The folder check follows the box even with thumbnails off, so that a
  // refused name keeps OK disabled until it is corrected.
  const bool thumbGood = !folder || IsGoodFolderName(editFolderThumb_->text());
  BitBtnOk()->setEnabled(thumbGood);
  statusBar_->showMessage(thumbGood ? QString() : Env(0));
  const bool backup = checkBoxBackup_->isChecked();
  editFolderBackup_->setEnabled(backup);
  // The thumbnail check has already set OK, so the backup name may only take it away, never give
  // it back. With backups off the name is not looked at.
  if (backup && BitBtnOk()->isEnabled()) BitBtnOk()->setEnabled(IsGoodFolderName(editFolderBackup_->text()));
}

// The hint has to follow UpdateControl, which clears or replaces the status text itself; in the
// other order the hint would vanish at once.
void TFormEnv::CheckBoxThumbFolderClick() {
  UpdateControl();
  statusBar_->showMessage(Env(checkBoxThumbFolder_->isChecked() ? 1 : 2));
}

// Changes only the fields. The configuration receives the default names when OK is pressed, and
// Cancel leaves the stored names as they were.
void TFormEnv::ButtonLabelInitClick() {
  for (int i = 0; i < 6; ++i) editPalette_[i]->setText(QString::fromLatin1(kPaletteDefaults[i]));
}

void TFormEnv::OnActivate() { FocusOk(); }

// Every control is refilled from the arguments on each call, so edits left over from a cancelled
// round do not reappear. Any result other than OK returns before the first write, leaving config,
// system and lock untouched.
int TFormEnv::Execute(CMainConfig& config, neet::CMangaSystem& system, neet::CLockInfo& lock, bool documentOpen) {
  using neet::FromQString;
  using neet::ToQString;
  checkBoxThumb_->setChecked(config.thumbSave);
  checkBoxThumbFolder_->setChecked(config.thumbFolder);
  editFolderThumb_->setText(ToQString(config.thumbFolderName));
  comboBoxLong_->setEditText(QString::number(config.thumbWidth));
  checkBoxText_->setChecked(config.textSave);
  UpdateControl();
  checkBoxBackup_->setChecked(config.autoBackup);
  editFolderBackup_->setText(ToQString(config.autoBackupFolderName));
  // Repeated because the backup box and name were set after the first call. OK depends on both
  // folder names, and this run judges them as loaded, so a stored name that is not acceptable
  // disables OK from the start.
  UpdateControl();
  SelectStored(comboBoxTail_, config.tailMode);
  upDownFrameMarginX_->SetPosition(system.frameMarginX);
  upDownFrameMarginY_->SetPosition(system.frameMarginY);
  SelectStored(comboBoxFrameMarginUnit_, system.frameMarginUnit);
  checkBoxSkipGrid_->setChecked(system.skipGrid);
  // The lock cannot change under open documents: their locks were taken
  // (or not) with the switch as it is.
  for (QWidget* w : {static_cast<QWidget*>(checkBoxLock_), static_cast<QWidget*>(editLockUser_),
                     static_cast<QWidget*>(labelLockUser_)})
    w->setEnabled(!documentOpen);
  checkBoxLock_->setChecked(lock.Enabled());
  editLockUser_->setText(ToQString(lock.UserName()));
  checkBoxNavi_->setChecked(config.naviHQ);
  for (int i = 0; i < 6; ++i) editPalette_[i]->setText(ToQString(config.paletteNames[i]));
  for (int i = 0; i < 14; ++i) editLayer_[i]->setText(ToQString(config.layerNames[i]));
  // Turns the stored angle into a list index: 30 is found at index 2. An angle missing from the
  // table, such as 60, shows the first entry, 90, and OK then stores 90.
  const int* rot = std::find(std::begin(kRotDegs), std::end(kRotDegs), system.viewRotDeg);
  comboBoxRotDeg_->setCurrentIndex(rot == std::end(kRotDegs) ? 0 : static_cast<int>(rot - std::begin(kRotDegs)));
  SelectStored(comboBoxDragType_, system.dragZoomType);
  SelectStored(comboBoxDragDir_, system.dragZoomDir);
  checkBoxRightSpoit_->setChecked(system.rightSpoit);

  const int result = ShowModal();
  if (result != platform::kModalOk) return result;

  config.thumbSave = checkBoxThumb_->isChecked();
  config.thumbFolder = checkBoxThumbFolder_->isChecked();
  config.thumbFolderName = FromQString(editFolderThumb_->text());
  config.textSave = checkBoxText_->isChecked();
  config.autoBackup = checkBoxBackup_->isChecked();
  config.autoBackupFolderName = FromQString(editFolderBackup_->text());
  // currentIndex is -1 when a list has no selection; the maximum turns that into 0, the first
  // choice, so no negative mode is stored. The other lists below follow the same rule.
  config.tailMode = std::max(0, comboBoxTail_->currentIndex());
  // Written even when documents are open. The lock controls are disabled then, so the user cannot
  // have altered them.
  lock.SetEnabled(checkBoxLock_->isChecked());
  lock.SetUserName(FromQString(editLockUser_->text()));
  config.naviHQ = checkBoxNavi_->isChecked();
  // The arrows were told to keep typed text, so a gap entered by keyboard is collected here by
  // TakeTyped.
  system.frameMarginX = upDownFrameMarginX_->TakeTyped();
  system.frameMarginY = upDownFrameMarginY_->TakeTyped();
  system.frameMarginUnit = std::max(0, comboBoxFrameMarginUnit_->currentIndex());
  system.skipGrid = checkBoxSkipGrid_->isChecked();
  const int rotIndex = comboBoxRotDeg_->currentIndex();
  // The range test protects the table access: without a selection the index is -1, and the angle
  // in force stays.
  if (rotIndex >= 0 && rotIndex < static_cast<int>(std::size(kRotDegs))) system.viewRotDeg = kRotDegs[rotIndex];
  system.dragZoomType = std::max(0, comboBoxDragType_->currentIndex());
  system.dragZoomDir = std::max(0, comboBoxDragDir_->currentIndex());
  system.rightSpoit = checkBoxRightSpoit_->isChecked();
  // Text that does not parse as a number keeps the former size. A number is brought into 1 to
  // kThumbWidthMax, so 0 becomes 1 and 512 stays 512 if the maximum allows it.
  int32_t width = 0;
  if (neet::ParseTypedInt32(comboBoxLong_->currentText().trimmed().toStdString(), width))
    config.thumbWidth = std::clamp(width, 1, CMainConfig::kThumbWidthMax);
  for (int i = 0; i < 6; ++i) config.paletteNames[i] = FromQString(editPalette_[i]->text());
  for (int i = 0; i < 14; ++i) config.layerNames[i] = FromQString(editLayer_[i]->text());
  return result;
}
