/*
 * Edits the project's page-number style live. The handlers refresh the digit sample and the
 * enabling where a control affects them, and UpdateAdjust writes the controls into the project's
 * nombreInfo and has the project window redraw the numbers. Initialize names the project; without
 * one the controls still work but nothing is written. The font list is filled after construction,
 * by FirstInit or an activation that finds the main window's fonts, and its rows must keep the
 * order of that list because the sample looks the font up by row.
 */
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/document/text/font_list.h"
#include "engine/document/text/text_balloon.h"
#include "engine/image/blt_info.h"

#include "app/project/qt/form_project_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "app/project/manga_project_view.h"
#include "app/project/qt/dialog_frame.h"
#include "app/project/qt/form_nombre_adjust.h"
#include "app/project/qt/project_form.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "platform/qt/change_events.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/key_handlers.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"

namespace {

// The ranges a project file may hold: glyphs are capped at 512 pixels,
// which 512 points reach at 72 dpi; edges at the text renderer's limit.
constexpr double kMaxSize = 512.0;
constexpr int kMaxEdge = neet::CTextBalloon::kMaxEdge;
// At 600 dpi, 6 points are 6 × 600 / 72 = 50 pixels, less than the sample's height of 69.
constexpr double kSampleSize = 6.0;
constexpr int kSampleDpi = 600;

std::string Text(const QComboBox* box) { return box->currentText().trimmed().toStdString(); }

// Writes size only when every test passes, so a bad text leaves the caller's value alone. The
// finite test is needed beside the range: NaN is neither <= 0 nor > kMaxSize and would slip
// through.
bool SizeText(const QComboBox* box, double& size) {
  double v = 0;
  if (!neet::ParseTypedDouble(Text(box), v) || !std::isfinite(v) || v <= 0 || v > kMaxSize) return false;
  size = v;
  return true;
}

bool EdgeText(const QComboBox* box, bool asReal, int& edge) {
  double v = 0;
  int32_t whole = 0;
  if (asReal) {
    if (!neet::ParseTypedDouble(Text(box), v) || !std::isfinite(v)) return false;
    // Cut toward zero before the range test, so 3.9 counts as 3 and a fraction above kMaxEdge
    // still passes as kMaxEdge. The range test in turn keeps the int conversion from overflowing.
    v = std::trunc(v);
  } else {
    if (!neet::ParseTypedInt32(Text(box), whole)) return false;
    v = whole;
  }
  if (v < 0 || v > kMaxEdge) return false;
  edge = int(v);
  return true;
}

}  // namespace

TFormProjectExport::TFormProjectExport(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormProjectExport"));
  setWindowTitle(QStringLiteral("ノンブル設定 (プロジェクト)"));

  GroupBoxNom = new QGroupBox(QStringLiteral("ノンブル設定"), this);
  QWidget* g = GroupBoxNom;
  LabelLocation = Caption(g, "LabelLocation", QStringLiteral("位置"), 10, 24);
  LabelFont = Caption(g, "LabelFont", QStringLiteral("フォント"), 10, 52);
  LabelSize = Caption(g, "LabelSize", QStringLiteral("サイズ"), 10, 80);
  int captionWidth = 0;
  for (QLabel* label : {LabelLocation, LabelFont, LabelSize}) {
    label->adjustSize();
    captionWidth = std::max(captionWidth, label->width());
  }
  // The controls start at 70 unless the captions need more: a widest caption of 60 gives 10 + 60 +
  // 8 = 78, while one of 52 or less stays at 70.
  const int x = std::max(70, 10 + captionWidth + 8);
  ComboBoxAlign = new QComboBox(g);
  ComboBoxAlign->setGeometry(x, 20, 120, 22);
  ComboBoxFont = new QComboBox(g);
  ComboBoxFont->setGeometry(x, 48, 190, 22);
  ComboBoxPt = MakeEditableList(g, x, 76, 60,
                                {QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
                                 QStringLiteral("18"), QStringLiteral("22")},
                                QStringLiteral("10"));
  LabelPt = Caption(g, "LabelPt", QStringLiteral("pts"), x + 66, 80);
  CheckBoxEdge = CheckBoxAt(g, "CheckBoxEdge", QStringLiteral("白ふち"), 10, 106);
  LabelEdge = Caption(g, "LabelEdge", QStringLiteral("ふち幅"), 100, 108);
  LabelEdge->adjustSize();
  // The list starts 8 pixels after whichever ends further right, the check box or the label, so a
  // longer translation of either does not run under it.
  const int edgeX = std::max(CheckBoxEdge->x() + CheckBoxEdge->width(), LabelEdge->x() + LabelEdge->width()) + 8;
  QStringList widths;
  for (int i = 1; i <= 8; ++i) widths << QString::number(i);
  ComboBoxEdge = MakeEditableList(g, edgeX, 104, 50, widths, QStringLiteral("3"));
  LabelPixel = Caption(g, "LabelPixel", QStringLiteral("px"), edgeX + 56, 108);
  MakeShiftRow(g, 132, "EditInsideMm", "UpDownInside", "LabelInside", "mm 内側に調整して配置", EditInsideMm,
               UpDownInside, LabelInside);
  MakeShiftRow(g, 156, "EditUpperMm", "UpDownUpper", "LabelUpper", "mm 上側に調整して配置", EditUpperMm,
               UpDownUpper, LabelUpper);
  NameControls({NAMED(GroupBoxNom), NAMED(ComboBoxAlign), NAMED(ComboBoxFont), NAMED(ComboBoxPt),
                NAMED(ComboBoxEdge)});

  // The window grows to its widest line, whichever language it shows.
  int width = kClientWidth;
  // These positions count from the group box, which is 16 pixels narrower than the window; the 24
  // therefore leaves 8 pixels free inside its right edge.
  for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxFont, LabelPt, LabelPixel, LabelInside, LabelUpper})
    width = std::max(width, w->x() + w->width() + 24);
  GroupBoxNom->setGeometry(8, 4, width - 16, 182);
  PaintBox = new platform::ImageDisplayWidget(this);
  PaintBox->setObjectName(QStringLiteral("PaintBox"));
  PaintBox->setGeometry(8, 191, kSampleWidth, kSampleHeight);
  PlaceButtons(width - 166, 264);
  setFixedSize(width, kClientHeight);

  // FormCreate: the placements from the message table, the first chosen.
  for (int i = 0; i < 4; ++i) ComboBoxAlign->addItem(neet::ToQString(ProjectExportStr(i)));
  ComboBoxAlign->setCurrentIndex(0);

  // Connected after the rows are added and the first is chosen, so that filling does not reach the
  // handler. The placement is no part of the sample, so UpdateView is not called.
  platform::OnSelect(ComboBoxAlign, [this] {
    UpdateControl();
    UpdateAdjust();
  });
  platform::OnSelect(ComboBoxFont, [this] {
    UpdateView();
    UpdateAdjust();
  });
  platform::OnSelect(ComboBoxEdge, [this] {
    UpdateView();
    UpdateAdjust();
  });
  platform::OnKeyUp(ComboBoxEdge->lineEdit(), [this](uint16_t, Qt::KeyboardModifiers) {
    UpdateView();
    UpdateAdjust();
  });
  // The sample has a fixed size, so a new point size concerns only the style.
  platform::OnSelect(ComboBoxPt, [this] { UpdateAdjust(); });
  platform::OnKeyUp(ComboBoxPt->lineEdit(), [this](uint16_t, Qt::KeyboardModifiers) { UpdateAdjust(); });
  // The box shows its sample and enabling whenever it changes; the style
  // takes the flag only from the user's own tick, mouse or Space key: the
  // project window ticks the box from the style while it prepares the
  // dialog, before the other controls hold the style's values.
  platform::OnClick(CheckBoxEdge, [this] {
    UpdateView();
    UpdateControl();
  });
  connect(CheckBoxEdge, &QCheckBox::clicked, this, [this] { UpdateAdjust(); });
  for (QLineEdit* edit : {EditInsideMm, EditUpperMm})
    platform::OnKeyUp(edit, [this](uint16_t, Qt::KeyboardModifiers) { UpdateAdjust(); });
  for (platform::UpDown* upDown : {UpDownInside, UpDownUpper})
    upDown->OnMouseUp = [this](Qt::MouseButton, int, int) { UpdateAdjust(); };
  // No handler has run yet, so the enabling is matched to the starting state here.
  UpdateControl();
}

void TFormProjectExport::OnActivate() {
  UpdateFontList();
  FocusOk();
}

void TFormProjectExport::UpdateFontList() {
  // The flag stays set while the main window or its fonts are not there, so a later call tries
  // again. Once filled, calls end here, which avoids doubled rows and keeps the user's choice.
  if (!fontListPending_) return;
  const neet::CFontList* fonts = MainForm ? MainForm->Fonts() : nullptr;
  if (!fonts) return;
  for (int i = 0; i < fonts->FontNum(); ++i) ComboBoxFont->addItem(neet::ToQString(fonts->FontName(i)));
  if (ComboBoxFont->count() > 0) ComboBoxFont->setCurrentIndex(0);
  fontListPending_ = false;
  UpdateView();
}

void TFormProjectExport::UpdateView() {
  // Wipes the previous sample and gives the white edge something to stand out from. With no font
  // chosen, or when the text image cannot be made, this plain grey is what gets displayed.
  sample_.Fill(neet::Bpp32(0xff808080u));
  const neet::CFontList* fonts = MainForm ? MainForm->Fonts() : nullptr;
  const int index = ComboBoxFont->currentIndex();
  // The row in the box serves as the index into the font list; it is −1 while nothing is chosen.
  if (fonts && index >= 0 && index < fonts->FontNum()) {
    const std::wstring face = fonts->FontName(index);
    int edge = 0;
    // An unusable width draws the sample without an edge, whereas ReadStyle leaves the stored
    // width as it was.
    if (!EdgeText(ComboBoxEdge, false, edge)) edge = 0;
    neet::CTextBalloon balloon;
    balloon.SetFont(face, fonts->Charset(face));
    balloon.unit = 0;
    balloon.size = kSampleSize;
    balloon.aa = false;
    balloon.AddLine(L"0123456789");
    if (CheckBoxEdge->isChecked()) {
      balloon.edgeColor = neet::Bpp32(0xffffffffu);
      balloon.edgePixel = edge;
    }
    neet::CImage32 text;
    if (balloon.UpdateImage(&text, kSampleDpi)) {
      neet::CBltInfo<neet::TBpp32> over;
      over.type = neet::bltNormal;
      sample_.Blt(&over, 0, 0, &text, 0, 0, text.Width(), text.Height());
    }
  }
  sample_.Display(PaintBox);
}

void TFormProjectExport::ReadStyle(neet::CMangaNombreInfo& style, bool edgeAsReal) const {
  // currentIndex is −1 when nothing is chosen, which is stored as placement 0.
  style.position = std::max(0, ComboBoxAlign->currentIndex());
  style.adjustX = UpDownInside->TypedLimited();
  style.adjustY = UpDownUpper->TypedLimited();
  style.font = ComboBoxFont->currentText().toStdWString();
  style.edgeEnabled = CheckBoxEdge->isChecked();
  // Leaves before the edge is looked at: with 0 or 600 typed as the size, both size and edgePixel
  // keep their old values, though the fields above are already written.
  if (!SizeText(ComboBoxPt, style.size)) return;
  // The result needs no check, since a failed parse does not touch edgePixel.
  EdgeText(ComboBoxEdge, edgeAsReal, style.edgePixel);
}

void TFormProjectExport::UpdateAdjust() {
  if (!project_) return;
  ReadStyle(project_->nombreInfo, false);
  RedrawPage();
}

void TFormProjectExport::RedrawPage() {
  // Without a project window there is nothing to redraw; the style has already been written by
  // then.
  if (FormProject) FormProject->UpdateNombre(FormProject->FindChild());
}

void TFormProjectExport::UpdateControl() {
  const bool edge = CheckBoxEdge->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{LabelEdge, ComboBoxEdge, LabelPixel}) w->setEnabled(edge);
  // Row 3, the last of the four the constructor adds, is the hidden placement. Disabling does not
  // clear the shifts: ReadStyle still stores their values.
  const bool shifted = ComboBoxAlign->currentIndex() != 3;
  for (QWidget* w : std::initializer_list<QWidget*>{EditInsideMm, EditUpperMm, UpDownInside, UpDownUpper,
                                                    LabelInside, LabelUpper})
    w->setEnabled(shifted);
}
