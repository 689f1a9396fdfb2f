#include "engine/base/number_strings.h"
#include "engine/brush/manga_control.h"
#include "engine/draw/polygon_fill.h"
#include "engine/draw/shape.h"

#include "app/objects/form_object_add_polygon.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "app/registry/shell_host.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/track_bar.h"
#include "platform/qt/up_down.h"

namespace {

constexpr int kPolygonCell = 5;
const neet::TBpp32 kPolygonCheckerGrey = neet::Bpp32(0xffe8e8e8u);
const neet::TBpp32 kWhite = neet::Bpp32(0xffffffffu);

}  // namespace

TFormObjectAddPolygon::TFormObjectAddPolygon(QWidget* parent) : ValueDialog(parent, true) {
  setObjectName(QStringLiteral("FormObjectAddPolygon"));
  setWindowTitle(QStringLiteral("多角形"));
  setFixedSize(320, 210);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl"));
  tabs_->setGeometry(8, 8, 304, 158);
  auto* sheet = new QWidget;
  sheet->setObjectName(QStringLiteral("TabSheetGear"));
  tabs_->addTab(sheet, QStringLiteral("歯車"));

  Caption(sheet, "LabelDia", QStringLiteral("直径"), 8, 13);
  editR_ = new QLineEdit(sheet);
  editR_->setObjectName(QStringLiteral("EditR"));
  editR_->setGeometry(52, 10, 60, 21);
  editR_->setAttribute(Qt::WA_InputMethodEnabled, false);
  comboBox_ = new QComboBox(sheet);
  comboBox_->setObjectName(QStringLiteral("ComboBox"));
  comboBox_->setGeometry(114, 10, 70, 21);
  comboBox_->addItems({QStringLiteral("pixel"), QStringLiteral("cm"), QStringLiteral("inch")});

  Caption(sheet, "LabelRound", QStringLiteral("丸み"), 8, 48);
  trackBar_ = new platform::TrackBar(sheet);
  trackBar_->setObjectName(QStringLiteral("TrackBar"));
  trackBar_->setGeometry(46, 42, 90, 30);
  trackBar_->SetMin(1);
  trackBar_->SetMax(100);
  trackBar_->SetFrequency(10);
  trackBar_->SetPosition(50);
  labelPer_ = Caption(sheet, "LabelPer", QStringLiteral("50%"), 138, 48);
  labelPer_->setMinimumWidth(30);

  Caption(sheet, "LabelVertex", QStringLiteral("角数"), 8, 89);
  editNum_ = new QLineEdit(sheet);
  editNum_->setObjectName(QStringLiteral("EditNum"));
  editNum_->setGeometry(52, 86, 44, 21);
  editNum_->setAttribute(Qt::WA_InputMethodEnabled, false);
  upDown_ = new platform::UpDown(sheet);
  upDown_->setObjectName(QStringLiteral("UpDown"));
  upDown_->setGeometry(96, 86, 16, 21);
  upDown_->SetMin(kMinCorners);
  upDown_->SetMax(kMaxCorners);
  upDown_->SetBuddy(editNum_);
  upDown_->SetPosition(5);

  paintBox_ = new platform::ImageDisplayWidget(sheet);
  paintBox_->setObjectName(QStringLiteral("PaintBox"));
  paintBox_->setGeometry(192, 10, kPreviewSide, kPreviewSide);
  PlaceButtons(154, 176);

  usm_.Init(editR_, comboBox_, nullptr, nullptr);
  usm_.Set(0, 0, 100, 0, dpi_);
  preview_.Resize(kPreviewSide, kPreviewSide);

  // A diameter not above 0 would make an outline with no area, which nobody
  // could see or pick: it is not taken, and ending the typing puts back the
  // last diameter, as the corner count's up-down does.
  connect(editR_, &QLineEdit::textEdited, this, [this] {
    const double before = usm_.widthPixels;
    usm_.OnWidthKeyUp(dpi_);
    diameterRefused_ = !(usm_.widthPixels > 0);
    if (diameterRefused_) usm_.widthPixels = before;
    UpdateGearView();
  });
  connect(editR_, &QLineEdit::editingFinished, this, [this] {
    if (diameterRefused_) usm_.SetX(usm_.widthPixels, dpi_);
    diameterRefused_ = false;
  });
  connect(comboBox_, &QComboBox::activated, this, [this] { usm_.OnSelectUnitX(dpi_); });
  connect(trackBar_, &QSlider::valueChanged, this, [this](int value) {
    UpdateGearView();
    labelPer_->setText(QString::number(value) + QLatin1Char('%'));
  });
  // Every change of the count's text, the user's and the arrows' alike. The
  // up-down takes each valid count as it is typed, so that one typed out of
  // range is put back to the last valid count when the typing ends, and the
  // preview follows that put-back text: it shows the star OK will make.
  connect(editNum_, &QLineEdit::textChanged, this, [this] {
    upDown_->Position();
    UpdateGearView();
  });
  upDown_->OnMouseUp = [this](Qt::MouseButton, int, int) { UpdateGearView(); };
}

// Drawn at each showing, not at creation: the dialog is made at start-up,
// hidden, and draws in the drawing colour of the moment it opens.
void TFormObjectAddPolygon::OnShow() { UpdateGearView(); }

void TFormObjectAddPolygon::SetDpi(int dpi) {
  dpi_ = dpi;
  usm_.SetDpi(dpi);
}

bool TFormObjectAddPolygon::Corners(int& corners) const {
  int32_t n = 0;
  if (!neet::ParseTypedInt32(editNum_->text().trimmed().toStdString(), n) || n < kMinCorners || n > kMaxCorners)
    return false;
  corners = n;
  return true;
}

bool TFormObjectAddPolygon::GetGear(double& radius, double& ratio, int& corners) const {
  radius = usm_.widthPixels * 0.5;
  ratio = trackBar_->Position() / 100.0;
  return Corners(corners);
}

std::vector<neet::CVector2<double>> TFormObjectAddPolygon::PreviewOutline() const {
  int n = 0;
  if (!Corners(n)) return {};
  neet::CShape shape;
  shape.Gear(kPreviewSide / 2, kPreviewSide / 2, kPreviewRadius, trackBar_->Position() / 100.0, n);
  return shape.points;
}

void TFormObjectAddPolygon::UpdateGearView() {
  for (int y = 0; y < kPreviewSide; ++y) {
    neet::TBpp32* row = preview_.PixelAddressNC(0, y);
    for (int x = 0; x < kPreviewSide; ++x) row[x] = ((x / kPolygonCell + y / kPolygonCell) % 2) ? kPolygonCheckerGrey : kWhite;
  }
  const std::vector<neet::CVector2<double>> outline = PreviewOutline();
  if (!outline.empty()) {
    neet::CPolygonInfo info;
    neet::TBpp32 colour = kWhite;
    if (MainForm) {
      colour = MainForm->Control().Color();
      info.antiAlias = MainForm->Control().fillAA;
    }
    colour.a = 255;
    neet::FillPolygon(&preview_, outline, colour, 255, &info);
  }
  preview_.Display(paintBox_, 0, 0);
}
