/*
 * Runs the modal dialog that edits one brush. GetBrushInfo copies a brush into brush_ and fills
 * the controls, and after OK SetBrushInfo writes the result into a target, partly from the
 * controls and partly from brush_. Until then the caller's brush is not written, so a cancel has
 * nothing to undo. UpdatePreview renders the sample stroke into an image and UpdateView puts the
 * images and slider values on screen, so a change that affects the stroke calls them in that
 * order. SetFolders has to run before brushes with bare script or bitmap names are loaded.
 */
#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/file_ops.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/base/system_services.h"
#include "engine/brush/brush_preview.h"
#include "engine/draw/line_draw.h"
#include "engine/edit/edit_scopes.h"
#include "engine/panels/panel_frame.h"

#include "app/brushlayer/form_brush_design.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/brushlayer/brush_design_rules.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"
#include "platform/qt/name_field.h"

namespace {

// The pressure square's side is also the width of its image and of the pointer range for the
// exponent, so one box pixel is one image pixel.
constexpr int kPressX = 216, kPressY = 64, kPressSide = 80;
constexpr int kPrevX = 8, kPrevY = 152, kPrevW = 432, kPrevH = 160;
constexpr int kSliderW = 100, kSliderH = 17;
// Half of the arrows' range of 0 to 10000, which leaves room for clicks in both directions. The
// position itself is not used as a size.
constexpr int kUpDownMiddle = 5000;
// Largest size the sample stroke is drawn with, as its box is 160 pixels high.
constexpr int kPreviewSizeCap = 100;
constexpr int kDesignFileNotFound = 11;
constexpr int kDesignNotCopied = 26;  // BrushStr
const neet::TBpp32 kBlack = neet::Bpp32(0xff000000);
const neet::TBpp32 kWhite = neet::Bpp32(0xffffffff);
const neet::TBpp32 kBlue = neet::Bpp32(0xff0000ff);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  label->adjustSize();
  return label;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->move(x, y);
  box->adjustSize();
  return box;
}

platform::ImageDisplayWidget* MakeBox(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* box = new platform::ImageDisplayWidget(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(x, y, w, h);
  return box;
}

std::wstring Text(const QString& text) { return text.toStdWString(); }

}  // namespace

TFormBrushDesign::TFormBrushDesign(QWidget* parent)
    : platform::ModalDialog(parent), pressImage_(kPressSide, kPressSide), prevImage_(kPrevW, kPrevH) {
  setObjectName(QStringLiteral("FormBrushDesign"));
  setWindowTitle(QStringLiteral("ブラシのデザイン"));
  // A title bar without a close button, so the dialog is left through its own buttons or their
  // keys.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(kClientWidth, kClientHeight);

  labelName_ = MakeLabel(this, "LabelName", QStringLiteral("名前"), 8, 16);
  editName_ = new QLineEdit(this);
  editName_->setObjectName(QStringLiteral("EditName"));
  editName_->setGeometry(64, 13, 233, 21);
  platform::MakeNameField(editName_);
  labelStyle_ = MakeLabel(this, "LabelStyle", QStringLiteral("スタイル"), 8, 42);
  comboBoxType_ = new QComboBox(this);
  comboBoxType_->setObjectName(QStringLiteral("ComboBoxType"));
  comboBoxType_->setGeometry(64, 39, 133, 21);
  comboBoxType_->setMaxVisibleItems(9);

  labelSize_ = MakeLabel(this, "LabelSize", QStringLiteral("サイズ"), 8, 71);
  comboBoxWidth_ = new QComboBox(this);
  comboBoxWidth_->setObjectName(QStringLiteral("ComboBoxWidth"));
  comboBoxWidth_->setGeometry(64, 68, 57, 21);
  comboBoxWidth_->setEditable(true);
  // The default completer would extend a typed "1" to "10" from the list, and the key filter would
  // then take 10 as the size.
  comboBoxWidth_->setCompleter(nullptr);
  // Typed sizes are not added to the list when Return is pressed.
  comboBoxWidth_->setInsertPolicy(QComboBox::NoInsert);
  comboBoxWidth_->setMaxVisibleItems(20);
  comboBoxWidth_->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
  for (const char* size : {"2", "3", "5", "10", "20", "35", "50", "75", "100", "150", "200", "300", "500", "700",
                           "1000", "1500", "2000"})
    comboBoxWidth_->addItem(QString::fromLatin1(size));
  // Typed keys reach the list, the field's focus proxy, which hands them to
  // the field past the field's own filters: both are watched.
  comboBoxWidth_->installEventFilter(this);
  comboBoxWidth_->lineEdit()->installEventFilter(this);
  connect(comboBoxWidth_->lineEdit(), &QLineEdit::editingFinished, this, [this] { ShowTakenSize(); });
  // No buddy: the arrows only step the size box through UpDownSizeClick.
  upDownSize_ = new platform::UpDown(this);
  upDownSize_->setObjectName(QStringLiteral("UpDownSize"));
  upDownSize_->setGeometry(123, 68, 17, 21);
  upDownSize_->SetMin(0);
  upDownSize_->SetMax(10000);
  upDownSize_->SetPosition(kUpDownMiddle);
  labelPixle_ = MakeLabel(this, "LabelPixle", QStringLiteral("pixel"), 144, 71);

  labelMin_ = MakeLabel(this, "LabelMin", QStringLiteral("最小幅"), 8, 98);
  paintBoxMin_ = MakeBox(this, "PaintBoxMin", 64, 96, kSliderW, kSliderH);
  labelMinValue_ = MakeLabel(this, "LabelMinValue", QStringLiteral("---%"), 170, 98);
  // The label was sized to its placeholder and no layout widens it later, so room is kept for
  // texts such as "100%".
  labelMinValue_->setMinimumWidth(40);
  labelAlpha_ = MakeLabel(this, "LabelAlpha", QStringLiteral("不透明度"), 8, 122);
  paintBoxAlpha_ = MakeBox(this, "PaintBoxAlpha", 64, 120, kSliderW, kSliderH);
  labelAlphaValue_ = MakeLabel(this, "LabelAlphaValue", QStringLiteral("---%"), 170, 122);
  labelAlphaValue_->setMinimumWidth(40);
  // The sliders are images, not input widgets: eventFilter passes their mouse events to
  // SliderEvent. With tracking off, moves arrive while a button is held.
  for (QWidget* box : {static_cast<QWidget*>(paintBoxMin_), static_cast<QWidget*>(paintBoxAlpha_)}) {
    box->installEventFilter(this);
    box->setMouseTracking(false);
  }

  labelPressure_ = MakeLabel(this, "LabelPressure", QStringLiteral("筆圧調整"), kPressX, kPressY - 17);
  paintBoxPress_ = MakeBox(this, "PaintBoxPress", kPressX, kPressY, kPressSide, kPressSide);
  paintBoxPrev_ = MakeBox(this, "PaintBoxPrev", kPrevX, kPrevY, kPrevW, kPrevH);
  // The dialog takes the pointer over both boxes, in box coordinates.
  paintBoxPress_->setAttribute(Qt::WA_TransparentForMouseEvents);
  paintBoxPrev_->setAttribute(Qt::WA_TransparentForMouseEvents);

  checkBoxPressSize_ = MakeCheck(this, "CheckBoxPressSize", QStringLiteral("筆圧サイズ"), 312, 71);
  checkBoxPressTrans_ = MakeCheck(this, "CheckBoxPressTrans", QStringLiteral("筆圧透明度"), 312, 91);
  checkBoxIrinuki_ = MakeCheck(this, "CheckBoxIrinuki", QStringLiteral("入り抜き"), 312, 110);
  checkBoxSoft_ = MakeCheck(this, "CheckBoxSoft", QStringLiteral("ソフトエッジ"), 312, 130);

  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnOk_->setGeometry(312, 11, 75, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(312, 39, 75, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, kClientHeight - 20, kClientWidth, 20);

  // FormCreate: each slider over its whole box, 0..100, one arrow at 100.
  for (neet::CMultiTrackBar* track : {&trackMin_, &trackAlpha_}) {
    track->InitPos(0, 0, kSliderW, kSliderH);
    track->InitRange(0, 100, 100);
    track->AddPos(100);
  }
  comboBoxType_->setCurrentIndex(0);

  // The activated signal comes from a user's choice, not from code. Filling the list and setting
  // its index in GetBrushInfo therefore does not run ComboBoxTypeSelect, which would replace the
  // loaded size with the style's default.
  connect(comboBoxType_, &QComboBox::activated, this, [this] { ComboBoxTypeSelect(); });
  connect(comboBoxWidth_, &QComboBox::activated, this, [this] { UpdateWidth(); });
  upDownSize_->OnClick = [this](platform::UpDown::Button b) {
    UpDownSizeClick(b == platform::UpDown::Button::Next ? 1 : -1);
  };
  // Ties a check box to one bool of brush_ and redraws the sample. It listens to clicked, which
  // setChecked does not emit, so GetBrushInfo and SetDefaultSetting can set the boxes without a
  // redraw for each.
  auto copyCheck = [this](QCheckBox* box, bool neet::CBrushInfo::*field) {
    connect(box, &QCheckBox::clicked, this, [this, box, field] {
      brush_.*field = box->isChecked();
      UpdatePreview();
      UpdateView();
    });
  };
  copyCheck(checkBoxPressSize_, &neet::CBrushInfo::pressWidth);
  copyCheck(checkBoxPressTrans_, &neet::CBrushInfo::pressTrans);
  copyCheck(checkBoxSoft_, &neet::CBrushInfo::softEdge);
  // Typing, pasting and code alike: OK only with a name.
  connect(editName_, &QLineEdit::textChanged, this, [this] { EditNameChange(); });
}

std::wstring TFormBrushDesign::Str(int n) { return BrushDesignStr(n); }

QString TFormBrushDesign::NStr(int n) { return neet::ToQString(Str(n)); }

// In dialog coordinates. The mouse handlers subtract its top left corner, which gives 0 to 79
// inside the square.
QRect TFormBrushDesign::PressureBox() { return QRect(kPressX, kPressY, kPressSide, kPressSide); }

void TFormBrushDesign::SetFolders(const std::wstring& scriptFolder, const std::wstring& bitmapFolder) {
  scriptFolder_ = scriptFolder;
  bitmapFolder_ = bitmapFolder;
}

// Empties a bare file name that is not found in the folder and says so in the status bar. Names
// with a folder part are not looked up. The folder and the name are simply joined, so the folder
// must end with its separator. GetBrushInfo passes fields of brush_, so the caller's brush keeps
// its name at this point.
void TFormBrushDesign::CheckFile(std::wstring& file, const std::wstring& folder) {
  if (file.empty() || brush_design::HasFolderPart(file)) return;
  if (neet::IsFileExists(folder + file)) return;
  statusBar_->showMessage(NStr(kDesignFileNotFound) + QStringLiteral(" [") + neet::ToQString(file) + QStringLiteral("]"));
  file.clear();
}

// Loads a brush into the dialog without drawing anything; OnShow draws the first picture. With
// null the dialog keeps what it held before.
void TFormBrushDesign::GetBrushInfo(const neet::CBrushInfo* brush) {
  if (!brush) return;
  brush_.Copy(brush);
  // Cleared ahead of the CheckFile calls below, which may post a message about this brush's file.
  statusBar_->clearMessage();
  checkBoxPressSize_->setChecked(brush_.pressWidth);
  checkBoxPressTrans_->setChecked(brush_.pressTrans);
  checkBoxPressTrans_->setEnabled(brush_.type != neet::brushProgram);
  checkBoxIrinuki_->setChecked(brush_.iriNuki);
  checkBoxIrinuki_->setEnabled(brush_.type == neet::brushPen);
  checkBoxSoft_->setChecked(brush_.softEdge);
  checkBoxSoft_->setEnabled(brush_.SoftEdgeEnabled());
  editName_->setText(neet::ToQString(brush_.name));

  // The list is refilled before the index is set further down, because the index counts rows
  // within the type's group.
  UpdateBrushTypeCombo(brush_.type);
  const brush_design::TypeGroup group = brush_design::GroupOf(brush_.type);
  if (group == brush_design::TypeGroup::script) CheckFile(brush_.scriptFile, scriptFolder_);
  if (group == brush_design::TypeGroup::bitmap) CheckFile(brush_.bitmapFile, bitmapFolder_);
  comboBoxType_->setCurrentIndex(brush_design::TypeIndex(brush_.type));

  trackMin_.SetMinOp(100.0 * neet::CBrushInfo::MinRMin());
  // The brush holds fractions and the slider percent. Rounding matters, as 0.29 * 100 comes out
  // just under 29 and the label, which cuts decimals off, would show 28%.
  trackMin_.SetPos(0, std::round(brush_.minR * 100.0));
  trackAlpha_.SetPos(0, std::round(brush_.alpha * 100.0));
  ShowSize(brush_.curR);
  // Called directly because setText emits no textChanged when the text stays the same: an unnamed
  // brush in a still empty field would leave OK enabled.
  EditNameChange();
}

// Offers the styles of the type's own group, so choosing a row stays within that group.
void TFormBrushDesign::UpdateBrushTypeCombo(neet::TBrushType type) {
  comboBoxType_->clear();
  for (const brush_design::TypeRow& row : brush_design::TypeRows(brush_design::GroupOf(type)))
    comboBoxType_->addItem(NStr(row.nameMessage));
}

// Sets both the controls and brush_, since SetBrushInfo reads the controls while the sample stroke
// is drawn from brush_. For brushProgram it stops after the pressure setting and leaves size and
// minimum width as loaded.
void TFormBrushDesign::SetDefaultSetting(neet::TBrushType type) {
  const bool pressTrans = brush_design::DefaultOpacityByPressure(type);
  checkBoxPressTrans_->setChecked(pressTrans);
  brush_.pressTrans = pressTrans;
  if (type == neet::brushProgram) return;
  const double size = brush_design::DefaultSize(type);
  ShowSize(size);
  brush_.SetR(size);
  const int minimum = brush_design::DefaultMinimumWidth(type);
  trackMin_.SetPos(0, minimum);
  brush_.minR = double(float(minimum) / 100.0f);
}

// Applies the chosen style to a target, which is either brush_ itself, when the user picks a
// style, or the brush being written after OK. The list index is read within the group of the
// target's present type, so the target must already belong to the group the list shows.
void TFormBrushDesign::SetBrushType(neet::CBrushInfo* target) {
  if (!target) return;
  const int index = comboBoxType_->currentIndex();
  const brush_design::TypeGroup group = brush_design::GroupOf(target->type);
  // Cleared at the start, so that SetBrushInfo sees the outcome of this call and not of an earlier
  // one.
  scriptCopyFailed_ = false;
  brush_design::ApplyType(*target, group, index);
  if (group == brush_design::TypeGroup::bitmap) {
    target->bitmapFile = brush_.bitmapFile;
    target->material = stamps_;
  } else if (group == brush_design::TypeGroup::script && !brush_.scriptFile.empty()) {
    if (!brush_design::HasFolderPart(brush_.scriptFile)) {
      target->scriptFile = brush_.scriptFile;
    } else if (target != &brush_) {
      // A script from elsewhere is copied into the script folder, so the
      // brush keeps working when the original moves. Only the written brush
      // takes a copy: choosing the style again in the dialog must not leave
      // copies behind when the dialog is cancelled.
      const std::wstring source = brush_.scriptFile;
      // Seconds since the epoch are added to the base name, so a script "ink" becomes "ink_" and
      // that number, with its extension kept. FreeFileName then settles the final name in the
      // script folder.
      const std::wstring leaf = neet::GetFileName(source);
      const std::wstring ext = neet::GetFileExt(leaf);
      const std::wstring base = leaf.substr(0, leaf.size() - ext.size());
      std::wstring name;
      const bool named = neet::FreeFileName(scriptFolder_, base + L"_" + std::to_wstring(int64_t(std::time(nullptr))),
                                            ext, name);
      if (named && neet::NCopyFile(source, scriptFolder_ + name, true)) {
        target->scriptFile = name;
      } else {
        // A copy that broke off may have left part of a file, which is removed if a name had been
        // found. The brush then keeps the path of the original, and the flag makes SetBrushInfo
        // tell the user.
        if (named) neet::NRemoveFileInFolder(scriptFolder_, name);
        target->scriptFile = source;
        scriptCopyFailed_ = true;
      }
    }
  }
  trackMin_.SetMinOp(100.0 * neet::CBrushInfo::MinRMin());
}

// Writes the dialog's state into the target. The type goes first, because the script and the
// warning below depend on it.
void TFormBrushDesign::SetBrushInfo(neet::CBrushInfo* target) {
  if (!target) return;
  SetBrushType(target);
  if (scriptCopyFailed_)
    neet::ShowDialog(nullptr, BrushStr(kDesignNotCopied) + L"\n\n" + target->scriptFile, neet::DT_EXCLAMATION, neet::DB_OK);
  if (target->type != neet::brushProgram) target->scriptFile.clear();
  target->pressWidth = checkBoxPressSize_->isChecked();
  target->pressTrans = checkBoxPressTrans_->isChecked();
  // A disabled box does not apply to the style, so the target keeps its own value. The same holds
  // for the next box.
  if (checkBoxSoft_->isEnabled()) target->softEdge = checkBoxSoft_->isChecked();
  if (checkBoxIrinuki_->isEnabled()) target->iriNuki = checkBoxIrinuki_->isChecked();
  target->name = Text(editName_->text());
  // Percent back to a fraction: a slider at 35 is stored as 0.35.
  target->minR = trackMin_.Pos(0) / 100.0;
  target->alpha = trackAlpha_.Pos(0) / 100.0;
  // The curve's exponent and the option values have no control that holds them, so they come from
  // brush_ directly.
  target->control = brush_.control;
  target->prop = brush_.prop;
  // The box shows one decimal: while it still shows the size the dialog
  // holds, that size is written whole, so that a brush of 12.25 pixels
  // renamed here does not become 12.2.
  const std::wstring text = Text(comboBoxWidth_->currentText());
  // Text that is neither the shown size nor accepted by ParseSize leaves both sizes of the target
  // as they were.
  double size = 0;
  if (text == brush_design::SizeText(brush_.curR))
    target->curR = target->R = brush_.curR;
  else if (brush_design::ParseSize(text, size))
    target->curR = target->R = size;
}

// The style is applied first, as the defaults and the soft edge box depend on the new type. Size
// and minimum width typed before are replaced by the defaults, except for brushProgram. With
// brush_ as target no script is copied.
void TFormBrushDesign::ComboBoxTypeSelect() {
  SetBrushType(&brush_);
  SetDefaultSetting(brush_.type);
  checkBoxSoft_->setEnabled(brush_.SoftEdgeEnabled());
  UpdatePreview();
  UpdateView();
}

void TFormBrushDesign::ShowSize(double size) { comboBoxWidth_->setEditText(neet::ToQString(brush_design::SizeText(size))); }

// Puts the size really taken into the box when it differs from the number typed. Waiting until
// editing has finished keeps the text from changing under the user's hands; a number taken as
// typed keeps its own spelling.
void TFormBrushDesign::ShowTakenSize() {
  const std::wstring text = Text(comboBoxWidth_->currentText());
  double typed = 0, size = 0;
  if (brush_design::ParseNumber(text, typed) && brush_design::ParseSize(text, size) && size != typed) ShowSize(size);
}

// Follows typing and list choices. Text that ParseSize rejects leaves the last good size in
// brush_, and the box itself is not rewritten, so the cursor stays put.
void TFormBrushDesign::UpdateWidth() {
  double size = 0;
  if (!brush_design::ParseSize(Text(comboBoxWidth_->currentText()), size)) return;
  brush_.curR = brush_.R = size;
  UpdatePreview();
  UpdateView();
}

// Steps from the number visible in the box, not from brush_. If the text is not a number the click
// does nothing. The direction is 1 for the Next arrow and -1 for the other.
void TFormBrushDesign::UpDownSizeClick(int direction) {
  double v = 0;
  if (!brush_design::ParseNumber(Text(comboBoxWidth_->currentText()), v)) return;
  const double size = brush_design::StepSize(v, direction);
  brush_.curR = brush_.R = size;
  ShowSize(size);
  UpdatePreview();
  UpdateView();
}

void TFormBrushDesign::EditNameChange() { bitBtnOk_->setEnabled(!editName_->text().isEmpty()); }

void TFormBrushDesign::UpdatePreview() {
  neet::CWaitCursorScope wait;
  // The cap is applied to a copy: a brush of size 500 is sampled at 100 while brush_ keeps 500 for
  // SetBrushInfo.
  neet::CBrushInfo copy(brush_);
  copy.curR = std::min(copy.curR, double(kPreviewSizeCap));
  prevImage_.Fill(kWhite);
  neet::BrushPreview(&copy, &prevImage_, int(showTime_), true, 0);
  neet::DrawPanelFrame(&prevImage_, 0, 0, prevImage_.Width() - 1, prevImage_.Height() - 1, kBlack, 128);
}

// Redraws the pressure square from brush_ and shows the sample image as last rendered. Drags can
// call it for every move without paying for a new stroke.
void TFormBrushDesign::UpdateView() {
  const int w = pressImage_.Width(), h = pressImage_.Height();
  pressImage_.Fill(kWhite);
  neet::DrawPanelFrame(&pressImage_, 0, 0, w - 1, h - 1, kBlack, 128);
  neet::DrawLine(&pressImage_, w / 2, 0, w / 2, h, kBlue, 64);
  neet::DrawLine(&pressImage_, 0, h / 2, w, h / 2, kBlue, 64);
  for (const brush_design::CurveSegment& s : brush_design::CurveSegments(brush_, w))
    neet::DrawLineAA(&pressImage_, s.x0, s.y0, 255, s.x1, s.y1, 255, kBlack);
  texts_.Draw(&pressImage_, neet::DoubleToStringN(brush_.control, 2), 3, 3, 12, false, kBlack);
  pressImage_.Display(paintBoxPress_);
  trackMin_.Display(paintBoxMin_);
  trackAlpha_.Display(paintBoxAlpha_);
  prevImage_.Display(paintBoxPrev_);
  labelMinValue_->setText(QString::number(int(trackMin_.Pos(0))) + QStringLiteral("%"));
  labelAlphaValue_->setText(QString::number(int(trackAlpha_.Pos(0))) + QStringLiteral("%"));
}

// The dialog's first drawing. GetBrushInfo and SetDefaultSetting change values without touching
// the images, which would otherwise still show the previous brush.
void TFormBrushDesign::OnShow() {
  upDownSize_->SetPosition(kUpDownMiddle);
  // Taken once per showing and before UpdatePreview uses it, so the redraws of one showing pass
  // the same number to BrushPreview.
  showTime_ = neet::NTick();
  UpdatePreview();
  UpdateView();
}

void TFormBrushDesign::OnActivate() {
  // With the whole name selected, typing replaces it at once.
  editName_->setFocus();
  editName_->selectAll();
}

// The curve follows the pointer here, while the sample stroke waits for the button's release.
void TFormBrushDesign::SetExponentFromX(int x) {
  brush_.control = brush_design::ExponentFromX(x, kPressSide);
  UpdateView();
}

void TFormBrushDesign::mousePressEvent(QMouseEvent* event) {
  // A press outside the square, or with another button, ends a curve drag in progress.
  curveDrag_ = false;
  const QPoint p = platform::LogicalPixelOf(*event) - PressureBox().topLeft();
  if (!QRect(0, 0, kPressSide, kPressSide).contains(p)) return;
  if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
    brush_.control = 1.0;
    UpdateView();
  } else if (event->button() == Qt::LeftButton) {
    curveDrag_ = true;
    SetExponentFromX(p.x());
  }
}

void TFormBrushDesign::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = platform::LogicalPixelOf(*event) - PressureBox().topLeft();
  // Positions beyond the left or right edge are ignored, so the last exponent inside stays. The
  // height is not tested: the pointer may leave the square upwards or downwards and still drag.
  if (curveDrag_ && (event->buttons() & Qt::LeftButton) && p.x() >= 0 && p.x() < kPressSide) SetExponentFromX(p.x());
}

void TFormBrushDesign::mouseReleaseEvent(QMouseEvent*) {
  if (curveDrag_) {
    UpdatePreview();
    UpdateView();
  }
  curveDrag_ = false;
}

// Serves both sliders; the flag picks the field of brush_ to write. True tells eventFilter that
// the event is used up.
bool TFormBrushDesign::SliderEvent(neet::CMultiTrackBar& track, QEvent* event, bool opacity) {
  const QEvent::Type type = event->type();
  // The filter receives events of many kinds, and the cast below is valid for mouse events alone,
  // so the others are turned away first.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
  const QPoint p = platform::LogicalPixelOf(*static_cast<QMouseEvent*>(event));
  switch (type) {
    case QEvent::MouseButtonPress:
      track.OnMouseDown(p.x(), p.y());
      // The press position is passed on as a move too, so a click without any motion is treated
      // like a drag to that point.
      track.OnMouseMove(p.x(), p.y());
      UpdateView();
      return true;
    case QEvent::MouseMove:
      track.OnMouseMove(p.x(), p.y());
      if (track.dragging) UpdateView();
      return true;
    case QEvent::MouseButtonRelease:
      // While dragging, just the slider and its label change. On release the position, say 40, is
      // stored as 0.4 and the sample stroke is rendered once.
      track.OnMouseUp(p.x(), p.y());
      (opacity ? brush_.alpha : brush_.minR) = track.Pos(0) / 100.0;
      UpdatePreview();
      UpdateView();
      return true;
    default: return false;
  }
}

bool TFormBrushDesign::eventFilter(QObject* watched, QEvent* event) {
  if (watched == paintBoxMin_) {
    if (SliderEvent(trackMin_, event, false)) return true;
  } else if (watched == paintBoxAlpha_) {
    if (SliderEvent(trackAlpha_, event, true)) return true;
  } else if ((watched == comboBoxWidth_ || watched == comboBoxWidth_->lineEdit()) &&
             event->type() == QEvent::KeyRelease) {
    // On key release the box already holds the new text. The event still goes on to the base
    // class. Should both watched widgets report the same key, the second call reads the same text
    // and arrives at the same size.
    UpdateWidth();
  }
  return platform::ModalDialog::eventFilter(watched, event);
}
