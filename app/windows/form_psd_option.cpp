/*
 * Offers one set of PSD controls for two uses, saving a single document and exporting project
 * pages. Each use has its own prepare call, to be made before the dialog is shown. The project
 * call forces some boxes and parks the user's own marks in documentChoice_, and the next document
 * call puts them back. UpdateControl derives the enabled states and the depth from document_ or
 * the active window, and runs both from the prepare calls and from the merge box.
 */
#include "engine/base/config_file.h"
#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_engine.h"

#include "app/windows/form_psd_option.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/windows/page_range.h"
#include "platform/qt/change_events.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"

TFormPSDOption::TFormPSDOption(QWidget* parent) : ValueDialog(parent, true) {
  setObjectName(QStringLiteral("FormPSDOption"));
  setWindowTitle(QStringLiteral("PSD保存オプション"));
  CheckBoxCompress = CheckBoxAt(this, "CheckBoxCompress", QStringLiteral("圧縮 (PackBits)"), 12, 10);
  CheckBoxCombine = CheckBoxAt(this, "CheckBoxCombine", QStringLiteral("レイヤーを統合した状態で保存"), 12, 34);
  // These marks are the defaults: the merge box keeps its mark when the settings hold no value for
  // it.
  CheckBoxCompress->setChecked(true);
  CheckBoxCombine->setChecked(true);
  LabelDepth = Caption(this, "LabelDepth", QStringLiteral("色深度"), 28, 62);
  LabelDepth->adjustSize();
  ComboBoxBpp = new QComboBox(this);
  ComboBoxBpp->setObjectName(QStringLiteral("ComboBoxBpp"));
  // The list must have its items before the geometry below, which asks the box for the width they
  // need.
  FillDepths();
  CheckBoxColor = CheckBoxAt(this, "CheckBoxColor", QStringLiteral("レイヤーカラーを黒か白に強制する"), 28, 86);
  CheckBoxHalftone = CheckBoxAt(this, "CheckBoxHalftone", QStringLiteral("ハーフトーン情報を無視する"), 28, 108);
  CheckBoxIgnoreText = CheckBoxAt(this, "CheckBoxIgnoreText", QStringLiteral("テキストオブジェクトを無視する"), 28, 130);

  GroupBoxRange = new QGroupBox(QStringLiteral("出力範囲"), this);
  GroupBoxRange->setObjectName(QStringLiteral("GroupBoxRange"));
  EditBegin = new QLineEdit(GroupBoxRange);
  EditBegin->setObjectName(QStringLiteral("EditBegin"));
  EditBegin->setGeometry(12, 24, 44, 21);
  UpDownBegin = new platform::UpDown(GroupBoxRange);
  UpDownBegin->setObjectName(QStringLiteral("UpDownBegin"));
  UpDownBegin->SetBuddy(EditBegin);
  LabelKara = Caption(GroupBoxRange, "LabelKara", QStringLiteral("から"), 78, 27);
  LabelKara->adjustSize();
  EditTo = new QLineEdit(GroupBoxRange);
  EditTo->setObjectName(QStringLiteral("EditTo"));
  UpDownTo = new platform::UpDown(GroupBoxRange);
  UpDownTo->setObjectName(QStringLiteral("UpDownTo"));
  UpDownTo->SetBuddy(EditTo);
  for (platform::UpDown* upDown : {UpDownBegin, UpDownTo}) {
    upDown->SetMin(1);
    upDown->SetPosition(1);
  }

  // The depth list starts after its label, whichever language the label is
  // in, and is wide enough for its items; the window grows to the widest box.
  const int listX = std::max(90, LabelDepth->x() + LabelDepth->width() + 8);
  // A 40-pixel label puts the list at 90 with a width of 213 - 90 - 8 = 115, and the window stays
  // 213 wide if nothing else is wider. A 70-pixel label puts it at 106, where 99 would be left;
  // the minimum of 110 applies and the window grows to 106 + 110 + 8 = 224.
  ComboBoxBpp->setGeometry(listX, 58, std::max({110, kClientWidth - listX - 8, ComboBoxBpp->sizeHint().width()}), 22);
  const int toX = LabelKara->x() + LabelKara->width() + 8;
  EditTo->setGeometry(toX, 24, 44, 21);
  UpDownBegin->setGeometry(EditBegin->geometry().right() + 1, 24, 16, 21);
  UpDownTo->setGeometry(EditTo->geometry().right() + 1, 24, 16, 21);
  int width = kClientWidth;
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxCompress, CheckBoxCombine, CheckBoxColor, CheckBoxHalftone,
                                                    CheckBoxIgnoreText, ComboBoxBpp})
    width = std::max(width, w->x() + w->width() + 8);
  GroupBoxRange->setGeometry(8, 160, width - 16, 60);
  PlaceButtons(width - 166, 248);
  setFixedSize(width, kClientHeight);

  // Connected last, so that the marks set above do not run UpdateControl while some of its
  // controls are still null.
  platform::OnClick(CheckBoxCombine, [this] { UpdateControl(); });
}

void TFormPSDOption::FillDepths() {
  // Clearing first lets FormCreate fill the list again without doubling the items.
  ComboBoxBpp->clear();
  ComboBoxBpp->addItem(neet::ToQString(PSDOptionStr(0)));
  ComboBoxBpp->addItem(neet::ToQString(PSDOptionStr(1)));
  ComboBoxBpp->setCurrentIndex(0);
}

void TFormPSDOption::FormCreate(const neet::CConfigFile& store) {
  FillDepths();
  bool combine = false;
  if (neet::ConfigGetBool(store, kSection, "LayerCombine", combine)) CheckBoxCombine->setChecked(combine);
}

void TFormPSDOption::SaveConfig(neet::CConfigFile& store) const {
  // After a project export the merge box still shows the forced mark. If the user had merging off,
  // the parked false is written here although the box is checked.
  neet::ConfigSetBool(store, kSection, "LayerCombine",
                      documentChoice_ ? documentChoice_->combine : CheckBoxCombine->isChecked());
}

void TFormPSDOption::UpdateControl() {
  const neet::CMangaEngine* prepared = document_;
  if (!prepared) {
    // The handler can run before a main window or a document exists, for instance when FormCreate
    // changes the merge box; everything then stays as it is.
    DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
    prepared = child ? child->Engine() : nullptr;
  }
  if (!prepared) return;
  const neet::CMangaEngine& document = *prepared;
  const bool merged = CheckBoxCombine->isChecked();
  LabelDepth->setEnabled(merged);
  ComboBoxBpp->setEnabled(merged);
  CheckBoxIgnoreText->setEnabled(merged);
  if (merged) {
    // Item 1 goes with 8 and item 0 with 32; any other value leaves the selection alone. This runs
    // each time merging is switched on, so a depth picked by hand is replaced after unticking and
    // ticking the box again.
    const int used = document.UsedColor();
    if (used == 8) ComboBoxBpp->setCurrentIndex(1);
    else if (used == 32) ComboBoxBpp->setCurrentIndex(0);
  }
  CheckBoxHalftone->setEnabled(document.IncludeHalftone());
}

void TFormPSDOption::EnableRange(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{GroupBoxRange, EditBegin, UpDownBegin, EditTo, UpDownTo, LabelKara})
    w->setEnabled(enabled);
}

void TFormPSDOption::PrepareForDocument(const neet::CMangaEngine& document) {
  // A held choice means the boxes still show a project export's marks. Resetting it afterwards
  // marks them as the user's own again.
  if (documentChoice_) {
    CheckBoxCombine->setChecked(documentChoice_->combine);
    CheckBoxColor->setChecked(documentChoice_->color);
    documentChoice_.reset();
  }
  // Only the address is kept, so the document must live until the dialog closes.
  document_ = &document;
  EnableRange(false);
  CheckBoxColor->setEnabled(document.IncludeColoredLayer());
  // One layer has nothing to merge; its check mark stays as the user left it.
  CheckBoxCombine->setEnabled(document.LayerNum() != 1);
  // Called directly because a merge box whose mark did not change sends no signal, and any run
  // during the restore above came before document_ was set.
  UpdateControl();
}

// A second export in a row keeps the choice already held, because by then the boxes show the first
// export's forced marks.
void TFormPSDOption::PrepareForProject(int firstPage, int pageCount) {
  // Forced below for the pages only: a project export must not turn the
  // user's next document save (or the kept choice) into a merged picture
  // with its colours forced.
  if (!documentChoice_) documentChoice_ = DocumentChoice{CheckBoxCombine->isChecked(), CheckBoxColor->isChecked()};
  // Cleared before the merge box changes, so its handler cannot read the document of an earlier
  // save.
  document_ = nullptr;
  EnableRange(true);
  // Pages are always written merged; checking by code runs the merge
  // handler, so the choices below come after it.
  CheckBoxCombine->setChecked(true);
  CheckBoxCombine->setEnabled(false);
  // Set here, not by the merge handler, which does nothing without an open
  // document and would leave a layered save's greyed-out choice applied.
  for (QWidget* w : std::initializer_list<QWidget*>{LabelDepth, ComboBoxBpp, CheckBoxIgnoreText}) w->setEnabled(true);
  // The merge handler may just have chosen item 0 because the active document uses 32; the pages
  // start from item 1 regardless.
  ComboBoxBpp->setCurrentIndex(1);
  CheckBoxColor->setChecked(true);
  CheckBoxColor->setEnabled(true);
  // The handler sets this box from the active document, which says nothing about the pages to be
  // exported.
  CheckBoxHalftone->setEnabled(true);
  SetPageRange(UpDownBegin, UpDownTo, firstPage, pageCount);
}
