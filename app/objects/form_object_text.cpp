// Engine headers before Qt's: Qt defines `slots` as a word of its own.
#include "engine/base/config_file.h"
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_text.h"
#include "engine/document/manga_vector_text.h"
#include "engine/document/text/font_list.h"
#include "engine/document/text/text_font.h"
#include "engine/edit/edit_scopes.h"
#include "engine/panels/panel_frame.h"
#include "engine/view/manga_view.h"

#include "app/objects/form_object_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <initializer_list>
#include <utility>
#include <QStatusBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/settings/main_config.h"
#include "engine/base/system_services.h"
#include "platform/qt/change_events.h"
#include "platform/qt/color_dialog.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/memo_text.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"

namespace {

// Both FormCreate and SaveConfig use this section name, so renaming it in one place alone would
// drop the window size, font and unit kept from earlier sessions.
const char kTextSection[] = "ObjectTextWindow";
constexpr int kSwatch = 24;
// The memo's letters keep this height whatever size is chosen for the text, so a tiny or huge
// setting still leaves the memo readable.
constexpr int kMemoPixels = 21;
constexpr int kSpinMiddle = 5000;
constexpr uint32_t kSwatchFrame = 0xffff0000u;
const wchar_t kSizeWarning[] = L"最大文字サイズ(512px) を越えています";
// An index into the same string table whose entries 0 to 2 fill the alignment box.
constexpr int kTextTooLarge = 3;  // ObjectTextStr

// A label named as in the layout, so the caption translations find it.
QLabel* Label(const char* name, const char* utf8, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(utf8), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// Swatches take colours as 0x00BBGGRR.
unsigned long ToDialog(neet::TBpp32 c) { return c.r | unsigned(c.g) << 8 | unsigned(c.b) << 16; }
// Undoes ToDialog: 0x00332211 has red 0x11 in its low byte and becomes 0xff112233. ToDialog drops
// the alpha, so a colour that passes through the dialog always comes back opaque.
neet::TBpp32 FromDialog(unsigned long v) {
  return neet::Bpp32(0xff000000u | uint32_t(v & 0xff) << 16 | uint32_t(v & 0xff00) | uint32_t(v >> 16 & 0xff));
}

std::wstring Text(const QComboBox* box) { return neet::FromQString(box->currentText()); }

// The boxes hold text, and WriteStyle parses that same text back. Whatever this form leaves out of
// a number is therefore gone from the carrier after the next SetStyle.
QString Decimals2(double v) { return QString::fromStdString(neet::DoubleToString(v, 2)); }

// An up-down used only for its direction: it stays mid-range.
platform::UpDown* SpinArrows(QWidget* parent) {
  auto* arrows = new platform::UpDown(parent);
  arrows->SetMin(1);
  arrows->SetMax(10000);
  arrows->SetPosition(kSpinMiddle);
  arrows->setFixedSize(16, 22);
  return arrows;
}

}  // namespace

// Builds the rows, gives the controls their starting values and only then connects the handlers,
// so the starting values mark no change. The font box stays empty here: FormCreate, SetFontList
// and then UpdateFontList must follow before it offers a choice.
TFormObjectText::TFormObjectText(QWidget* parent) : platform::ModalDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setSizeGripEnabled(true);
  resize(kClientWidth, kClientHeight);

  panel_ = new QWidget(this);
  auto* rows = new QVBoxLayout(panel_);
  rows->setContentsMargins(6, 6, 6, 2);
  rows->setSpacing(4);
  // Four rows, so that the default 523-pixel width holds every control.
  auto* row1 = new QHBoxLayout;
  auto* row2 = new QHBoxLayout;
  auto* row3 = new QHBoxLayout;
  auto* row4 = new QHBoxLayout;
  for (auto* row : {row1, row2, row3, row4}) {
    row->setSpacing(4);
    rows->addLayout(row);
  }

  row1->addWidget(Label("LabelFont", "フォント名", panel_));
  comboBoxFont_ = new QComboBox(panel_);
  comboBoxFont_->setMaxVisibleItems(25);
  comboBoxFont_->setMinimumWidth(120);
  row1->addWidget(comboBoxFont_, 1);
  upDownFont_ = new platform::UpDown(panel_);
  // The position only has to sit between the limits: a click tells a direction, and the handler
  // below puts it back to 5 and moves the font box itself.
  upDownFont_->SetMin(0);
  upDownFont_->SetMax(10);
  upDownFont_->SetPosition(5);
  upDownFont_->setFixedSize(16, 22);
  row1->addWidget(upDownFont_);
  speedButton_ = new QToolButton(panel_);
  speedButton_->setText(QStringLiteral(">>"));
  row1->addWidget(speedButton_);
  row1->addWidget(Label("LabelSize", "サイズ", panel_));
  comboBoxSize_ = new QComboBox(panel_);
  comboBoxSize_->setEditable(true);
  // An editable combo box completes what is typed from its list by default, so typing 1 could turn
  // into 10. Without a completer the number stays as typed.
  comboBoxSize_->setCompleter(nullptr);
  comboBoxSize_->setMaxVisibleItems(20);
  for (const char* s : {"3", "6", "8", "9", "10", "11", "12", "14", "18", "24", "30", "36", "48", "60", "72", "100"})
    comboBoxSize_->addItem(QString::fromLatin1(s));
  comboBoxSize_->setEditText(QStringLiteral("10"));
  comboBoxSize_->setFixedWidth(64);
  row1->addWidget(comboBoxSize_);
  upDownSize_ = SpinArrows(panel_);
  row1->addWidget(upDownSize_);
  row1->addWidget(Label("LabelUnit", "単位", panel_));
  comboBoxUnit_ = new QComboBox(panel_);
  comboBoxUnit_->addItem(QStringLiteral("pt"));
  comboBoxUnit_->addItem(QStringLiteral("pixel"));
  row1->addWidget(comboBoxUnit_);

  checkBoxBold_ = new QCheckBox(QString::fromUtf8("太字"), panel_);
  checkBoxItalic_ = new QCheckBox(QString::fromUtf8("イタリック"), panel_);
  checkBoxUnder_ = new QCheckBox(QString::fromUtf8("下線"), panel_);
  checkBoxStrike_ = new QCheckBox(QString::fromUtf8("打ち消し"), panel_);
  for (QCheckBox* box : {checkBoxBold_, checkBoxItalic_, checkBoxUnder_, checkBoxStrike_}) row2->addWidget(box);
  row2->addWidget(Label("LabelColor", "文字色", panel_));
  paintBoxColor_ = new platform::ImageDisplayWidget(panel_);
  paintBoxColor_->setFixedSize(kSwatch, kSwatch);
  row2->addWidget(paintBoxColor_);
  checkBoxAA_ = new QCheckBox(QStringLiteral("Anti-aliasing"), panel_);
  checkBoxColumn_ = new QCheckBox(QString::fromUtf8("縦書き"), panel_);
  row2->addWidget(checkBoxAA_);
  row2->addWidget(checkBoxColumn_);
  row2->addStretch(1);

  row3->addWidget(Label("LabelCharMargin", "字間", panel_));
  comboBoxCharMargin_ = new QComboBox(panel_);
  comboBoxCharMargin_->setEditable(true);
  comboBoxCharMargin_->setCompleter(nullptr);
  for (int i = 0; i <= 5; ++i) comboBoxCharMargin_->addItem(QString::number(i));
  comboBoxCharMargin_->setEditText(QStringLiteral("0"));
  comboBoxCharMargin_->setFixedWidth(56);
  row3->addWidget(comboBoxCharMargin_);
  upDownCM_ = SpinArrows(panel_);
  row3->addWidget(upDownCM_);
  row3->addWidget(Label("LabelLineMargin", "行間", panel_));
  comboBoxLineMargin_ = new QComboBox(panel_);
  comboBoxLineMargin_->setEditable(true);
  comboBoxLineMargin_->setCompleter(nullptr);
  for (int i = 0; i <= 8; ++i) comboBoxLineMargin_->addItem(QString::number(i));
  comboBoxLineMargin_->setEditText(QStringLiteral("0"));
  comboBoxLineMargin_->setFixedWidth(56);
  row3->addWidget(comboBoxLineMargin_);
  upDownLM_ = SpinArrows(panel_);
  row3->addWidget(upDownLM_);
  row3->addWidget(Label("LabelAlign", "文字揃え", panel_));
  comboBoxAlign_ = new QComboBox(panel_);
  // The position in this list is the value stored in the balloon's align field, so the order of
  // the three strings must not change.
  for (int i = 0; i < 3; ++i) comboBoxAlign_->addItem(NStr(i));
  comboBoxAlign_->setCurrentIndex(0);
  row3->addWidget(comboBoxAlign_);
  row3->addWidget(Label("LabelRot", "回転", panel_));
  editRot_ = new QLineEdit(panel_);
  editRot_->setFixedWidth(44);
  row3->addWidget(editRot_);
  upDownRot_ = new platform::UpDown(panel_);
  upDownRot_->SetMin(-180);
  upDownRot_->SetMax(180);
  upDownRot_->SetBuddy(editRot_);
  upDownRot_->SetPosition(0);
  // 200 typed is half a turn, not the 20 typed on the way.
  upDownRot_->SetLimitsTyped(true);
  upDownRot_->setFixedSize(16, 22);
  row3->addWidget(upDownRot_);
  row3->addWidget(Label("LabelDeg", "度", panel_));
  row3->addStretch(1);

  checkBoxEdge_ = new QCheckBox(QString::fromUtf8("ふち取り"), panel_);
  row4->addWidget(checkBoxEdge_);
  checkBoxPreview_ = new QCheckBox(QString::fromUtf8("プレビュー"), panel_);
  checkBoxPreview_->setChecked(true);
  row4->addWidget(checkBoxPreview_);
  row4->addStretch(1);
  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), panel_);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), panel_);
  // The names the caption translations address.
  setObjectName(QStringLiteral("FormObjectText"));
  for (auto [widget, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
           {checkBoxBold_, "CheckBoxBold"}, {checkBoxItalic_, "CheckBoxItalic"}, {checkBoxUnder_, "CheckBoxUnder"},
           {checkBoxStrike_, "CheckBoxStrike"}, {checkBoxAA_, "CheckBoxAA"}, {checkBoxColumn_, "CheckBoxColumn"},
           {checkBoxEdge_, "CheckBoxEdge"}, {checkBoxPreview_, "CheckBoxPreview"}, {bitBtnOk_, "BitBtnOk"},
           {bitBtnCancel_, "BitBtnCancel"}})
    widget->setObjectName(QString::fromLatin1(name));
  row4->addWidget(bitBtnOk_);
  row4->addWidget(bitBtnCancel_);

  panelEdge_ = new QWidget(this);
  auto* edgeRow = new QHBoxLayout(panelEdge_);
  edgeRow->setContentsMargins(6, 0, 6, 2);
  edgeRow->setSpacing(4);
  edgeRow->addWidget(Label("LabelEdgeColor", "ふち色", panelEdge_));
  paintBoxEdge_ = new platform::ImageDisplayWidget(panelEdge_);
  paintBoxEdge_->setFixedSize(kSwatch, kSwatch);
  edgeRow->addWidget(paintBoxEdge_);
  edgeRow->addWidget(Label("LabelEdgeWidth", "ふち幅", panelEdge_));
  editEdge_ = new QLineEdit(panelEdge_);
  editEdge_->setFixedWidth(44);
  edgeRow->addWidget(editEdge_);
  upDownEdge_ = new platform::UpDown(panelEdge_);
  // The smallest width is 1 because 0 is how a balloon says it has no edge. That state belongs to
  // CheckBoxEdge, see WriteStyle and ReadStyle.
  upDownEdge_->SetMin(1);
  upDownEdge_->SetMax(neet::CTextBalloon::kMaxEdge);
  upDownEdge_->SetBuddy(editEdge_);
  upDownEdge_->SetPosition(1);
  upDownEdge_->SetLimitsTyped(true);
  upDownEdge_->setFixedSize(16, 22);
  edgeRow->addWidget(upDownEdge_);
  edgeRow->addStretch(1);
  // TimerTimer shows and hides this panel to follow CheckBoxEdge; the check box has no handler of
  // its own for it.
  panelEdge_->hide();

  memo_ = new platform::MemoText(this);
  statusBar_ = new QStatusBar(this);
  // The dialog already has a size grip, switched on above, and a second one in the status bar
  // would double it.
  statusBar_->setSizeGripEnabled(false);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(panel_);
  column->addWidget(panelEdge_);
  // Only the memo has a stretch factor, so it takes all the height gained when the window grows.
  column->addWidget(memo_, 1);
  column->addWidget(statusBar_);

  timer_ = new QTimer(this);
  timer_->setInterval(100);
  popupMenu_ = new QMenu(this);
  // The menu keeps a fixed set of actions, one per recent-font slot, which FillRecentFontMenu
  // renames and hides as needed. Each action captures its slot by value, so the slot number must
  // match the order in the settings.
  for (int i = 0; i < kRecentFonts; ++i) {
    recentFontItems_[size_t(i)] = popupMenu_->addAction(QString());
    connect(recentFontItems_[size_t(i)], &QAction::triggered, this, [this, i] { SelectRecentFont(i); });
  }

  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetCancelButton(bitBtnCancel_);
  // OK re-checks the text itself after committing a composition.
  connect(bitBtnOk_, &QPushButton::clicked, this, [this] { OkClick(); });

  // The images need their size before the UpdateView call at the end of the constructor draws into
  // them.
  colorImage_.Resize(kSwatch, kSwatch);
  edgeImage_.Resize(kSwatch, kSwatch);
  // The swatches are plain display widgets, so their clicks are caught in eventFilter.
  paintBoxColor_->installEventFilter(this);
  paintBoxEdge_->installEventFilter(this);

  // The activated signal comes only from a choice by the user, not from setCurrentIndex. Code that
  // changes the font on the user's behalf, such as StepFont and SelectRecentFont, must therefore
  // call AfterFontSelect itself, while ReadStyle can set the box without these side effects.
  connect(comboBoxFont_, &QComboBox::activated, this, [this] { AfterFontSelect(); });
  upDownFont_->OnClick = [this](platform::UpDown::Button b) {
    upDownFont_->SetPosition(5);
    StepFont(b == platform::UpDown::Button::Next);
  };
  connect(speedButton_, &QToolButton::clicked, this, [this] {
    // The menu is refilled at each opening, since both the recent fonts and the font now chosen
    // may have changed since the last one.
    FillRecentFontMenu();
    popupMenu_->popup(QCursor::pos());
  });
  connect(comboBoxSize_, &QComboBox::activated, this, [this] {
    UpdateMemoStyle();
    MarkChange();
  });
  connect(comboBoxSize_, &QComboBox::editTextChanged, this, [this] { MarkChange(); });
  // Gives a number box its arrows. The click reads the box's text, steps it by the rule for sizes
  // or for spacings, and writes it back; when the step function refuses, the box and the preview
  // stay as they are.
  auto spin = [this](platform::UpDown* arrows, QComboBox* box, bool size) {
    arrows->OnClick = [this, arrows, box, size](platform::UpDown::Button b) {
      // Back to the middle after each click, so that the arrows never reach a limit and stop
      // reporting one direction.
      arrows->SetPosition(kSpinMiddle);
      std::wstring text = Text(box);
      const bool up = b == platform::UpDown::Button::Next;
      if (!(size ? neet::StepTextSize(text, up) : neet::StepTextSpacing(text, up))) return;
      box->setEditText(neet::ToQString(text));
      UpdateMemoStyle();
      MarkChange();
    };
  };
  spin(upDownSize_, comboBoxSize_, true);
  spin(upDownCM_, comboBoxCharMargin_, false);
  spin(upDownLM_, comboBoxLineMargin_, false);
  connect(comboBoxUnit_, &QComboBox::activated, this, [this] {
    UpdateMemoStyle();
    UpdateChild();
  });
  for (QComboBox* box : {comboBoxCharMargin_, comboBoxLineMargin_})
    connect(box, &QComboBox::editTextChanged, this, [this] { MarkChange(); });
  // Enter in a box confirms the dialog; the value typed must not join the
  // box's fixed list of choices.
  for (QComboBox* box : {comboBoxSize_, comboBoxCharMargin_, comboBoxLineMargin_})
    box->setInsertPolicy(QComboBox::NoInsert);
  for (QCheckBox* box : {checkBoxBold_, checkBoxItalic_, checkBoxUnder_, checkBoxStrike_, checkBoxColumn_, checkBoxEdge_})
    platform::OnClick(box, [this] { UpdateChild(); });
  connect(comboBoxAlign_, &QComboBox::activated, this, [this] {
    if (isVisible()) UpdateChild();
  });
  platform::OnClick(checkBoxAA_, [this] {
    if (isVisible()) UpdateChild();
  });
  // Switching the preview on draws at once. Switching it off only stops further previews: the last
  // one stays on the page.
  platform::OnClick(checkBoxPreview_, [this] {
    if (checkBoxPreview_->isChecked()) UpdateChild();
  });
  upDownEdge_->OnClick = [this](platform::UpDown::Button) { MarkChange(); };
  connect(editEdge_, &QLineEdit::textEdited, this, [this] { MarkChange(); });
  upDownRot_->OnClick = [this](platform::UpDown::Button) { MarkChange(); };
  // textChanged also reports changes made by code, unlike the textEdited used for the edge width.
  // When ReadStyle sets the angle, the updating flag is what keeps this from counting as a change
  // by the user.
  connect(editRot_, &QLineEdit::textChanged, this, [this] { MarkChange(); });
  memo_->OnChange = [this] { MarkChange(); };
  memo_->OnActivity = [this] { clock_.Renew(neet::NTick()); };
  connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
  UpdateView();
}

TFormObjectText::~TFormObjectText() = default;

std::wstring TFormObjectText::Str(int i) { return ::ObjectTextStr(i); }

QString TFormObjectText::NStr(int i) { return neet::ToQString(Str(i)); }

// Must run before UpdateFontList, which selects the font at the index read here. ClientWidth
// stands for the whole section: when it is missing, the other values are not read either and the
// defaults remain.
void TFormObjectText::FormCreate(const neet::CConfigFile& store) {
  updating_ = false;
  clock_.Clear();
  comboBoxUnit_->setCurrentIndex(0);
  lastFontIndex_ = 0;
  int width = kClientWidth;
  if (neet::ConfigGetNum(store, kTextSection, "ClientWidth", width)) {
    int height = kClientHeight, font = 0, unit = 0;
    neet::ConfigGetNum(store, kTextSection, "ClientHeight", height);
    if (neet::ConfigGetNum(store, kTextSection, "LastFontIndex", font)) lastFontIndex_ = std::max(font, 0);
    // An index the unit box does not have is ignored, which leaves pt selected.
    if (neet::ConfigGetNum(store, kTextSection, "LastUnitIndex", unit) && unit >= 0 && unit < comboBoxUnit_->count())
      comboBoxUnit_->setCurrentIndex(unit);
    // A damaged file cannot make the window vanish or fill the desktop, and
    // a size kept on a larger screen cannot push the buttons beyond this one.
    QSize most(4000, 3000);
    if (const QScreen* shown = screen()) most = most.boundedTo(shown->availableGeometry().size());
    // On a screen with 1366 x 728 usable pixels, a stored 5000 x 100 becomes 1366 x 150. The inner
    // std::max keeps the upper bound from falling below the lower one, for which std::clamp has no
    // defined result.
    resize(std::clamp(width, 200, std::max(200, most.width())), std::clamp(height, 150, std::max(150, most.height())));
  }
}

// The font is kept as its position in the font box, not by name, so the value has a meaning only
// together with the same font list.
void TFormObjectText::SaveConfig(neet::CConfigFile& store) const {
  neet::ConfigSetNum(store, kTextSection, "ClientWidth", width());
  neet::ConfigSetNum(store, kTextSection, "ClientHeight", height());
  neet::ConfigSetNum(store, kTextSection, "LastFontIndex", lastFontIndex_);
  neet::ConfigSetNum(store, kTextSection, "LastUnitIndex", comboBoxUnit_->currentIndex());
}

void TFormObjectText::UpdateFontList() {
  // The flag falls before the font list is looked at, so a call made without a list uses up the
  // only chance to fill the box.
  if (!fontListPending_) return;
  fontListPending_ = false;
  if (!fonts_) return;
  // Filling a combo box selects its first entry and signals it; the blocker keeps that and the
  // selection below from reaching any handler.
  QSignalBlocker quiet(comboBoxFont_);
  for (int i = 0; i < fonts_->FontNum(); ++i) comboBoxFont_->addItem(neet::ToQString(fonts_->FontName(i)));
  // An index beyond the list selects nothing: with 40 fonts, a stored 57 gives -1 and an empty
  // font name.
  comboBoxFont_->setCurrentIndex(lastFontIndex_ < comboBoxFont_->count() ? lastFontIndex_ : -1);
}

void TFormObjectText::UpdateColumnCheck() {
  // On Windows a face whose name starts with '@' is the variant with glyphs turned for vertical
  // writing. The check box follows only when the user picks a font; ReadStyle takes it from the
  // carrier, and the user may change it afterwards.
  checkBoxColumn_->setChecked(comboBoxFont_->currentText().startsWith(QLatin1Char('@')));
}

bool TFormObjectText::EnabledRecentFont() {
  if (!MainForm) return false;
  for (const std::wstring& name : MainForm->Config().recentFonts)
    if (!name.empty()) return true;
  return false;
}

void TFormObjectText::FillRecentFontMenu() {
  neet::CWaitCursorScope wait;
  for (int i = 0; i < kRecentFonts; ++i) {
    const std::wstring name = MainForm ? MainForm->Config().recentFonts[size_t(i)] : std::wstring();
    QAction* item = recentFontItems_[size_t(i)];
    // A menu reads '&' as the mark of a shortcut letter: doubled, a name
    // such as "Fish & Chips" shows as it is.
    item->setText(neet::ToQString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
    item->setVisible(!name.empty());
    // The font already chosen is greyed out. The plain name is compared here, because the item's
    // own text has its ampersands doubled.
    item->setEnabled(neet::ToQString(name) != comboBoxFont_->currentText());
  }
}

void TFormObjectText::SelectRecentFont(int i) {
  if (i < 0 || i >= kRecentFonts || !MainForm) return;
  const QString name = neet::ToQString(MainForm->Config().recentFonts[size_t(i)]);
  if (name.isEmpty()) return;
  const int index = comboBoxFont_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A recent font that is no longer in the list is passed over and the present choice stays.
  if (index < 0) return;
  comboBoxFont_->setCurrentIndex(index);
  AfterFontSelect();
}

// Everything that follows from a font picked by the user, whichever control it came from. The
// vertical check is set before the change is marked, so the coming preview already has it. The
// index is remembered at once, without waiting for OK.
void TFormObjectText::AfterFontSelect() {
  UpdateColumnCheck();
  UpdateMemoStyle();
  MarkChange();
  lastFontIndex_ = comboBoxFont_->currentIndex();
}

void TFormObjectText::StepFont(bool up) {
  const int n = comboBoxFont_->count();
  if (n == 0) return;
  const int i = comboBoxFont_->currentIndex();
  // Up moves towards the start of the list, and the ends hold instead of wrapping. With nothing
  // selected (-1) both directions land on the first font: max(-2, 0) and min(0, n - 1) are both 0.
  comboBoxFont_->setCurrentIndex(up ? std::max(i - 1, 0) : std::min(i + 1, n - 1));
  AfterFontSelect();
}

void TFormObjectText::UpdateMemoStyle() {
  int dpi = 0;
  if (MainForm)
    if (DocumentWindow* document = MainForm->AC())
      if (neet::CMangaEngine* engine = document->Engine()) dpi = engine->Dpi();
  // This check only informs through the status bar. What actually holds back the preview and OK is
  // TextFits, which tries the whole text and not just the size number.
  const bool tooLarge = neet::TextSizeTooLarge(Text(comboBoxSize_), comboBoxUnit_->currentIndex(), dpi);
  statusBar_->showMessage(tooLarge ? neet::ToQString(kSizeWarning) : QString());
  const std::wstring face = Text(comboBoxFont_);
  const int32_t charset = fonts_ ? fonts_->Charset(face) : 0;
  QFont font = memo_->font();
  font.setFamilies({QString::fromStdString(neet::FontFamilyFor(face, charset))});
  font.setPixelSize(kMemoPixels);
  memo_->setFont(font);
}

void TFormObjectText::MarkChange() {
  // ReadStyle sets the controls through the same signals a user would cause. Without this test,
  // merely opening the editor would schedule a preview.
  if (!updating_) clock_.Change(neet::NTick());
}

// Changes the swatch only. No preview is scheduled, unlike a colour picked through ChooseColor.
void TFormObjectText::SetTextColor(neet::TBpp32 c) {
  textColor_ = c;
  UpdateView();
}

void TFormObjectText::SetEdgeColor(neet::TBpp32 c) {
  edgeColor_ = c;
  UpdateView();
}

void TFormObjectText::UpdateView() {
  const neet::TBpp32 red = neet::Bpp32(kSwatchFrame);
  for (auto [image, colour, box] : {std::tuple{&colorImage_, textColor_, paintBoxColor_},
                                    std::tuple{&edgeImage_, edgeColor_, paintBoxEdge_}}) {
    image->Fill(colour);
    neet::DrawPanelFrame(image, 0, 0, kSwatch - 1, kSwatch - 1, red, 255);
    // The second frame starts one pixel further in and its extents shrink by two, from 23 to 21,
    // so it lies just inside the first and the border looks thicker.
    neet::DrawPanelFrame(image, 1, 1, kSwatch - 3, kSwatch - 3, red, 255);
    image->Display(box);
  }
}

// A colour accepted in the dialog is previewed at once instead of waiting for the clock. On Cancel
// the stored colour is left alone, so its alpha also survives; the swatches are repainted either
// way.
void TFormObjectText::ChooseColor(bool edge) {
  unsigned long value = ToDialog(edge ? edgeColor_ : textColor_);
  if (neet::ColorDialog(this, 0, &value)) {
    (edge ? edgeColor_ : textColor_) = FromDialog(value);
    UpdateChild();
  }
  UpdateView();
}

bool TFormObjectText::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && (watched == paintBoxColor_ || watched == paintBoxEdge_)) {
    ChooseColor(watched == paintBoxEdge_);
    // The press counts as handled and goes no further; all other events take the base class's way.
    return true;
  }
  return platform::ModalDialog::eventFilter(watched, event);
}

void TFormObjectText::OnShow() {
  statusBar_->clearMessage();
  UpdateMemoStyle();
  if (memo_->isVisible() && memo_->isEnabled()) memo_->setFocus();
}

void TFormObjectText::OnClose() {
  timer_->stop();
  // The rendering memory serves repeated previews of one session and is given back when the editor
  // closes.
  scratch_.Free();
}

// Runs its own checks because the OK button's state is refreshed only by the timer, up to 100 ms
// late. Setting the result to kModalNone is what keeps the dialog open. A hidden memo means that
// only the style is being edited, so neither check applies.
void TFormObjectText::OkClick() {
  // A composition still open is committed first; an empty memo (visible)
  // at this moment would add an empty object.
  memo_->CommitComposition();
  if (!memo_->isHidden() && MemoLines().empty()) {
    bitBtnOk_->setEnabled(false);
    SetModalResult(platform::kModalNone);
    return;
  }
  // Text too large to draw would vanish from the page: the dialog stays
  // open with the text as typed, and the object or layer as it was.
  if (!memo_->isHidden() && !TextFits()) {
    SetModalResult(platform::kModalNone);
    statusBar_->showMessage(NStr(kTextTooLarge));
    neet::ShowDialog(this, Str(kTextTooLarge), neet::DT_EXCLAMATION, neet::DB_OK);
  }
}

// Fills a throwaway balloon through WriteStyle, so the text is tried with exactly the conversions
// a real SetStyle would apply, and the carrier is not touched. The colour is needed only as an
// argument.
bool TFormObjectText::TextFits() const {
  int dpi = neet::CMangaDocumentBase::kDefaultDpi;
  if (MainForm)
    if (DocumentWindow* document = MainForm->AC())
      if (neet::CMangaEngine* engine = document->Engine()) dpi = engine->Dpi();
  neet::CTextBalloon balloon;
  neet::TBpp32 color;
  // Nothing was written because the memo is empty. That counts as fitting here; emptiness is
  // refused elsewhere, in OkClick and through the OK button.
  if (!WriteStyle(balloon, balloon.aa, color, true)) return true;
  return balloon.Fits(dpi);
}

std::vector<std::wstring> TFormObjectText::MemoLines() const { return memo_->Lines(); }

void TFormObjectText::TimerTimer() {
  if (!isVisible()) return;
  const bool edge = checkBoxEdge_->isChecked();
  // isVisibleTo tells whether the panel would show together with the dialog, so the layout is
  // touched only when the check box really changed.
  if (panelEdge_->isVisibleTo(this) != edge) panelEdge_->setVisible(edge);
  bool anyLine = false;
  // Lines that are all blank count as no text, so pressing Enter a few times does not enable OK.
  for (const std::wstring& line : MemoLines()) anyLine = anyLine || !line.empty();
  const bool ok = memo_->isHidden() || anyLine;
  if (bitBtnOk_->isEnabled() != ok) bitBtnOk_->setEnabled(ok);
  // The button state above must be settled first, since UpdateChild does nothing while OK is
  // disabled.
  if (!updating_ && clock_.Due(neet::NTick())) UpdateChild();
}

// Writes the dialog's state into the edited object or layer, renders it and redraws the view. It
// works on the document that is active now, and each missing piece on the way (window, engine,
// layer) simply means no preview.
void TFormObjectText::UpdateChild() {
  if (updating_ || !checkBoxPreview_->isChecked() || !bitBtnOk_->isEnabled() || !MainForm) return;
  DocumentWindow* document = MainForm->AC();
  neet::CMangaEngine* engine = document ? document->Engine() : nullptr;
  if (!engine) return;
  neet::CMangaLayer* layer = engine->ActiveLayer();
  if (!layer) return;
  if (neet::CMangaLayer::VectorList* objects = engine->ActiveVectors()) {
    neet::CMangaVector* object = nullptr;
    // The target is compared by address and not used until it is found in the active layer. If it
    // has been removed, or another layer is active, object stays null and nothing is drawn.
    if (target_) {
      // The row the editor was opened for, which need not be the current
      // one (a Ctrl+double-click leaves another current).
      for (int i = 0; i < objects->count() && !object; ++i)
        if ((*objects)[i] == target_) object = target_;
    } else {
      object = objects->at(objects->current());
      int selected = 0;
      for (int i = 0; i < objects->count(); ++i) selected += objects->selected(i) ? 1 : 0;
      // With several objects selected, restyling the current one alone would show a result that
      // does not stand for the selection.
      if (selected > 1) return;
    }
    if (!object || object->prop.type != neet::vectorTypeText) return;
    // Has to come before SetStyle: once the balloon is overwritten, the last good state would be
    // lost.
    if (!PreviewFits()) return;
    neet::CWaitCursorScope wait;
    // The rendering reads the balloon, so the style is written first, then the object is rendered,
    // and only then are the layer, the view and the window told to refresh.
    SetStyle(object, true);
    neet::UpdateText(object, object->balloon, scratch_);
    layer->OnUpdate();
    if (neet::CMangaView* view = document->View()) view->AddDirty();
    document->UpdateView();
    // The object window's list shows the object's new thumbnail and name.
    MainForm->FormUpdate(update_flags::kObjectResize);
  } else if (layer->Type() == neet::layerTypeText) {
    if (!PreviewFits()) return;
    neet::CWaitCursorScope wait;
    SetStyle(layer, true);
    neet::UpdateText(layer, layer->Text());
    if (neet::CMangaView* view = document->View()) view->AddDirty();
    document->UpdateView();
  }
}

bool TFormObjectText::PreviewFits() {
  // The preview of a text too large to draw leaves the last one standing
  // and says why; the message goes once the text fits again.
  const QString tooLarge = NStr(kTextTooLarge);
  if (!TextFits()) {
    statusBar_->showMessage(tooLarge);
    return false;
  }
  // Only this method's own message is cleared. The size warning set by UpdateMemoStyle has a
  // different text and stays.
  if (statusBar_->currentMessage() == tooLarge) statusBar_->clearMessage();
  return true;
}

// The one place where controls become a balloon, used for objects, layers and the trial in
// TextFits. Without text the balloon's lines are kept and only the style changes, which suits a
// carrier whose words are not being edited.
bool TFormObjectText::WriteStyle(neet::CTextBalloon& b, bool& aa, neet::TBpp32& color, bool text) const {
  const std::vector<std::wstring> lines = MemoLines();
  // Leaves before the first write, so an empty memo changes neither the words nor the style.
  if (text && lines.empty()) return false;
  if (text) {
    b.ClearLines();
    for (const std::wstring& line : lines) b.AddLine(line);
  }
  b.bold = checkBoxBold_->isChecked();
  b.italic = checkBoxItalic_->isChecked();
  b.strikeOut = checkBoxStrike_->isChecked();
  b.underline = checkBoxUnder_->isChecked();
  b.vertical = checkBoxColumn_->isChecked();
  // A box with nothing selected reports -1, which is stored as the first choice.
  b.unit = std::max(comboBoxUnit_->currentIndex(), 0);
  aa = checkBoxAA_->isChecked();
  b.align = std::max(comboBoxAlign_->currentIndex(), 0);
  color = textColor_;
  b.edgeColor = edgeColor_;
  // The width is written as 0 when the edge is off, even though the edit box keeps its number for
  // when it is switched on again.
  b.edgePixel = checkBoxEdge_->isChecked() ? upDownEdge_->TypedLimited() : 0;
  b.rotation = neet::RotationRadians(upDownRot_->TypedLimited());
  // The numbers stop at the first box that holds none.
  double v = 0;
  // With 12 as the size, no number in the character margin and 3 in the line margin, only the size
  // is written; both margins keep the values the balloon had.
  if (neet::TextNumber(Text(comboBoxSize_), v)) {
    b.size = v;
    if (neet::TextNumber(Text(comboBoxCharMargin_), v)) {
      b.charMargin = v;
      if (neet::TextNumber(Text(comboBoxLineMargin_), v)) b.lineMargin = v;
    }
  }
  // The font is always written.
  const std::wstring face = Text(comboBoxFont_);
  b.SetFont(face, fonts_ ? fonts_->Charset(face) : 0);
  return true;
}

void TFormObjectText::SetStyle(neet::CMangaVector* object, bool text) {
  // WriteStyle stands before the text test on purpose: the style is then written in both cases,
  // while the name follows the first line only when the words were written too.
  if (object && WriteStyle(object->balloon, object->prop.aa, object->prop.color, text) && text)
    object->prop.name = object->balloon.FirstLine();
}

void TFormObjectText::SetStyle(neet::CMangaLayer* layer, bool text) {
  if (!layer) return;
  neet::CTextBalloon& b = layer->Text();
  // A layer keeps anti-aliasing and colour in the balloon itself, where an object has them in its
  // properties, hence the different arguments for the same WriteStyle.
  if (WriteStyle(b, b.aa, b.color, text) && text) layer->SetName(b.FirstLine());
}

// Fills the controls from a carrier. The updating flag is up throughout, because many of these
// setters fire the handlers that mark changes or start a preview.
void TFormObjectText::ReadStyle(const neet::CTextBalloon& b, bool aa, neet::TBpp32 color) {
  updating_ = true;
  memo_->SetLines({});
  checkBoxBold_->setChecked(b.bold);
  checkBoxItalic_->setChecked(b.italic);
  checkBoxStrike_->setChecked(b.strikeOut);
  checkBoxUnder_->setChecked(b.underline);
  checkBoxColumn_->setChecked(b.vertical);
  checkBoxAA_->setChecked(aa);
  // Any unit other than 1 is shown as pt, and the next WriteStyle then stores 0 for it.
  comboBoxUnit_->setCurrentIndex(b.unit == 1 ? 1 : 0);
  comboBoxSize_->setEditText(Decimals2(b.size));
  comboBoxCharMargin_->setEditText(Decimals2(b.charMargin));
  comboBoxLineMargin_->setEditText(Decimals2(b.lineMargin));
  comboBoxAlign_->setCurrentIndex(b.align >= 0 && b.align < 3 ? b.align : 0);
  textColor_ = color;
  edgeColor_ = b.edgeColor;
  checkBoxEdge_->setChecked(b.edgePixel != 0);
  // Without an edge the box is set to 1, its lowest value, which becomes the starting width if the
  // user switches the edge on.
  upDownEdge_->SetPosition(b.edgePixel != 0 ? b.edgePixel : 1);
  upDownRot_->SetPosition(neet::RotationDegrees(b.rotation));
  // A font that is not installed leaves the one shown.
  const int font = comboBoxFont_->findText(neet::ToQString(b.face), Qt::MatchExactly | Qt::MatchCaseSensitive);
  // The last font index and the vertical check box are left alone, since AfterFontSelect does not
  // run for a change made by code. The memo's own face catches up in OnShow, through
  // UpdateMemoStyle.
  if (font >= 0) comboBoxFont_->setCurrentIndex(font);
  std::vector<std::wstring> lines;
  for (int i = 0; i < b.LineNum(); ++i) lines.push_back(b.Line(i));
  memo_->SetLines(lines);
  UpdateView();
  // Any change still pending from before belongs to the earlier contents; it is dropped before the
  // flag falls, so that it cannot trigger a preview of the newly read style.
  clock_.Clear();
  updating_ = false;
}

void TFormObjectText::GetStyle(const neet::CMangaVector* object) {
  if (object) ReadStyle(object->balloon, object->prop.aa, object->prop.color);
}

void TFormObjectText::GetStyle(const neet::CMangaLayer* layer) {
  if (layer) ReadStyle(layer->Text(), layer->Text().aa, layer->Text().color);
}
