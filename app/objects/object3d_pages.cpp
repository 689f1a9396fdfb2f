// The shape pages of the 3D scene editor: one page for the kind of the
// active object, filled by UpdateControl and written back by the Effect
// operations as the user types, clicks the arrows or moves a bar.
#include "engine/base/geometry.h"
#include "engine/base/number_strings.h"
#include "engine/edit/edit_scopes.h"

#include "app/objects/form_object3d.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/objects/scene_editor_model.h"
#include "app/objects/shown_whole.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/key_map.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/set_text_if_changed.h"
#include "platform/qt/track_bar.h"
#include "platform/qt/up_down.h"

using namespace scene_editor;

namespace {

// Fills the number boxes and also makes the reference text that EffectObj hands to ReadBack. Both
// uses need the same decimals for a given box, or an untouched box no longer matches its own
// number.
QString Number(double value, int decimals) { return QString::fromStdString(neet::DoubleToString(value, decimals)); }

bool ReadDouble(const QLineEdit* edit, double& value) {
  return edit && neet::ParseTypedDouble(edit->text().trimmed().toStdString(), value);
}

// Parses into a local first, so value keeps its old content when the box is missing or its text is
// not an integer.
bool ReadInt(const QLineEdit* edit, int& value) {
  int32_t v = 0;
  if (!edit || !neet::ParseTypedInt32(edit->text().trimmed().toStdString(), v)) return false;
  value = v;
  return true;
}

// A null name is for captions that are never looked up again, such as "XYZ" and "cm". Texts come
// as UTF-8 because many of them are Japanese.
QLabel* PageCaption(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  if (name) l->setObjectName(QString::fromLatin1(name));
  l->move(x, y);
  l->adjustSize();
  return l;
}

// The object name matters beyond lookup: PageEditKeyUp chooses the page to write back from its
// prefix, and the axis or the kind of number from its ending. Input methods are off because the
// boxes take plain digits, not composed text.
QLineEdit* NumberEdit(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  auto* e = new QLineEdit(QString::fromLatin1(text), parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setGeometry(x, y, w, 21);
  e->setAttribute(Qt::WA_InputMethodEnabled, false);
  return e;
}

platform::UpDown* Arrows(QWidget* parent, const char* name, int x, int y) {
  auto* a = new platform::UpDown(parent);
  a->setObjectName(QString::fromLatin1(name));
  a->setGeometry(x, y, 16, 21);
  a->SetMin(kUpDownMin);
  a->SetMax(kUpDownMax);
  a->SetPosition(1);
  return a;
}

// The range is set before the position because a slider clamps its value to the range it has at
// that moment. No handler is connected yet when the pages are built, so the first position writes
// nothing back to the scene.
platform::TrackBar* Bar(QWidget* parent, const char* name, int min, int max, int every, int position, int x, int y,
                        int w) {
  auto* t = new platform::TrackBar(parent);
  t->setObjectName(QString::fromLatin1(name));
  t->SetMin(min);
  t->SetMax(max);
  t->SetFrequency(every);
  t->SetPosition(position);
  t->setGeometry(x, y, w, 26);
  return t;
}

// The long-side and then the short-side division through the setter, each
// stored as soon as it is read; false at the first box without an integer.
bool ReadDivisions(neet::CObject3D* o, const QLineEdit* longEdit, const QLineEdit* shortEdit) {
  int n = 0;
  if (!ReadInt(longEdit, n)) return false;
  // The other division is passed as the object holds it now. The second call likewise reads
  // divlong back from the object instead of reusing the typed number, so it keeps whatever the
  // first call stored.
  o->SetDivision(n, o->divshort);
  if (!ReadInt(shortEdit, n)) return false;
  o->SetDivision(o->divlong, n);
  return true;
}

// ReserveValueLabels measures with this suffix and EffectCamera shows it; sharing it keeps the
// reserved width right for the text shown.
const QString kDegrees = QStringLiteral(" deg");

// Indexed by axis, 0 to 2 for X, Y and Z, in step with meshSize and the size arrays of EffectObj
// and ObjSizeKeyUp.
const char* const kObjBoxes[3] = {"EditObjX", "EditObjY", "EditObjZ"};

// A box's new number, shown from its start when the user is not typing in
// it: setText leaves the caret at the end and a box scrolls to its caret, so
// a number wider than the narrow box would lose its first digits and sign.
void ShowPageNumber(QLineEdit* edit, const QString& text) {
  if (platform::SetTextIfChanged(edit, text) && !edit->hasFocus()) edit->setCursorPosition(0);
}

// Edit rows of a page: the three sizes and the two divisions.
constexpr int kRowSize = 6, kRowLong = 34, kRowShort = 58, kRowThird = 82;
// The division boxes hold up to four digits; what is left of the row after
// their arrows is the plane's cell-size caption ("100 cm").
constexpr int kDivEdit = 90, kDivEditWidth = 34, kDivArrows = kDivEdit + kDivEditWidth, kCellCaption = kDivArrows + 18;

void EnableAll(std::initializer_list<QWidget*> widgets, bool on) {
  for (QWidget* w : widgets)
    if (w) w->setEnabled(on);
}

}  // namespace

// Creates every control first, then hides the tabs, and only then installs the event filters and
// connects the signals. Setting the first texts and positions therefore cannot run the Effect
// operations on half-built pages. UpdateControl needs this method to have run, since it finds the
// controls by the names given here.
void TFormObject3D::BuildPages() {
  pageControl_ = new QTabWidget(client_);
  pageControl_->setObjectName(QStringLiteral("PageControl"));
  // The page is made without a parent; addTab gives it to the tab widget, which owns it from then
  // on.
  auto page = [this](const char* name, const char* tab) {
    auto* p = new QWidget;
    p->setObjectName(QString::fromLatin1(name));
    pageControl_->addTab(p, QString::fromLatin1(tab));
    return p;
  };
  // Three boxes are 44 wide and two are 60, so that either set fits the row. Three start at 30, 76
  // and 122 and put "cm" at 170; two start at 30 and 92 and put it at 156.
  auto sizes = [](QWidget* p, const char* axes, std::initializer_list<const char*> names, const char* text) {
    PageCaption(p, nullptr, axes, 4, kRowSize + 3);
    int x = 30;
    const int w = names.size() == 3 ? 44 : 60;
    for (const char* n : names) {
      NumberEdit(p, n, text, x, kRowSize, w);
      x += w + 2;
    }
    PageCaption(p, nullptr, "cm", x + 2, kRowSize + 3);
  };
  // The box starts at "1", the position Arrows gives its buttons. The arrows touch the box: it
  // begins at 90 and is 34 wide, so they stand at 124.
  auto division = [](QWidget* p, const char* label, const char* text, const char* edit, const char* arrows, int row) {
    PageCaption(p, label, text, 4, row + 3);
    NumberEdit(p, edit, "1", kDivEdit, row, kDivEditWidth);
    Arrows(p, arrows, kDivArrows, row);
  };

  QWidget* box = page("TabSheetBox", "Box");
  sizes(box, "XYZ", {"EditBoxX", "EditBoxY", "EditBoxZ"}, "100");
  division(box, "LabelBoxLong", "長辺の分割", "EditBoxDivLong", "UpDownBoxDivLong", kRowLong);
  division(box, "LabelBoxShort", "短辺の分割", "EditBoxDivShort", "UpDownBoxDivShort", kRowShort);

  QWidget* plane = page("TabSheetPlane", "Plane");
  sizes(plane, "XZ", {"EditPlaneX", "EditPlaneZ"}, "100");
  division(plane, "LabelPlaneLong", "長辺の分割", "EditPlaneDivLong", "UpDownPlaneDivLong", kRowLong);
  division(plane, "LabelPlaneShort", "短辺の分割", "EditPlaneDivShort", "UpDownPlaneDivShort", kRowShort);
  PageCaption(plane, "LabelPlaneLongValue", "100 cm", kCellCaption, kRowLong + 3)->setMinimumWidth(36);
  PageCaption(plane, "LabelPlaneShortValue", "100 cm", kCellCaption, kRowShort + 3)->setMinimumWidth(36);
  PageCaption(plane, "LabelPlaneTemplate", "定型", 4, kRowThird + 3);
  comboBoxPlaneTemplate_ = new QComboBox(plane);
  comboBoxPlaneTemplate_->setObjectName(QStringLiteral("ComboBoxPlaneTemplate"));
  comboBoxPlaneTemplate_->setGeometry(kDivEdit, kRowThird, 86, 21);
  // Items are added in template order, so the index the combo box reports is the one
  // PlaneTemplateAt takes.
  for (int i = 0; i < kPlaneTemplateCount; ++i)
    comboBoxPlaneTemplate_->addItem(QString::fromUtf8(PlaneTemplateAt(i).name));
  comboBoxPlaneTemplate_->setCurrentIndex(-1);

  QWidget* camera = page("TabSheetCamera", "Camera");
  // The bars leave their labels the room of their widest value ("-180 deg").
  PageCaption(camera, "LabelCameraAngle", "画角", 4, 9);
  // The bar works in whole degrees, from 30 to 130, with a tick every 10 and 90 to start with.
  trackBarCameraAngle_ = Bar(camera, "TrackBarCameraAngle", 30, 130, 10, 90, 40, 4, 88);
  PageCaption(camera, "LabelCameraAngleValue", "90 deg", 130, 9)->setMinimumWidth(40);
  PageCaption(camera, "LabelCameraRot", "回転", 4, 39);
  trackBarCameraRot_ = Bar(camera, "TrackBarCameraRot", -180, 180, 30, 0, 40, 34, 88);
  PageCaption(camera, "LabelCameraRotValue", "0 deg", 130, 39)->setMinimumWidth(40);
  checkBoxDefaultCamera_ = new QCheckBox(QStringLiteral("標準カメラ"), camera);
  checkBoxDefaultCamera_->setObjectName(QStringLiteral("CheckBoxDefaultCamera"));
  checkBoxDefaultCamera_->setFocusPolicy(Qt::ClickFocus);
  checkBoxDefaultCamera_->move(4, 72);
  checkBoxDefaultCamera_->adjustSize();
  buttonCameraUpdate_ = new QPushButton(QStringLiteral("更新"), camera);
  buttonCameraUpdate_->setObjectName(QStringLiteral("ButtonCameraUpdate"));
  // Narrow enough to stay on the page beside the longest caption of the
  // check box ("Default Camera"), which pushes it to the right.
  buttonCameraUpdate_->setGeometry(124, 70, 62, 23);

  QWidget* roof = page("TabSheetRoof", "Roof");
  sizes(roof, "XYZ", {"EditRoofX", "EditRoofY", "EditRoofZ"}, "100");
  division(roof, "LabelRoofLong", "長辺の分割", "EditRoofDivLong", "UpDownRoofDivLong", kRowLong);
  division(roof, "LabelRoofShort", "短辺の分割", "EditRoofDivShort", "UpDownRoofDivShort", kRowShort);
  PageCaption(roof, "LabelRoofCenter", "中央", 4, kRowThird + 3);
  // The bar counts hundredths of the ridge ratio: 0 to 100 stands for 0.0 to 1.0, and the middle
  // position 50 matches the first label "0.5".
  trackBarRoofCenter_ = Bar(roof, "TrackBarRoofCenter", 0, 100, 50, 50, 50, kRowThird - 3, 96);
  PageCaption(roof, "LabelRoofCenterValue", "0.5", 150, kRowThird + 3)->setMinimumWidth(30);

  QWidget* stairway = page("TabSheetStairway", "Stairway");
  sizes(stairway, "XYZ", {"EditStairwayX", "EditStairwayY", "EditStairwayZ"}, "100");
  division(stairway, "LabelStairwayLong", "長辺の分割", "EditStairwayDivLong", "UpDownStairwayDivLong", kRowLong);
  division(stairway, "LabelStairwayShort", "短辺の分割", "EditStairwayDivShort", "UpDownStairwayDivShort",
           kRowShort);
  division(stairway, "LabelStairwayStep", "段数", "EditStairwayStep", "UpDownStairwayStep", kRowThird);

  QWidget* obj = page("TabSheetObj", "Obj");
  sizes(obj, "XYZ", {"EditObjX", "EditObjY", "EditObjZ"}, "1");
  checkBoxObjAspect_ = new QCheckBox(QStringLiteral("比率を固定する"), obj);
  checkBoxObjAspect_->setObjectName(QStringLiteral("CheckBoxObjAspect"));
  checkBoxObjAspect_->move(4, kRowLong + 2);
  checkBoxObjAspect_->adjustSize();
  checkBoxObjAspect_->setChecked(true);

  // No tab is shown until an object chooses its page.
  for (int i = 0; i < pageControl_->count(); ++i) pageControl_->setTabVisible(i, false);

  // Must come after the last page is built, as only boxes that exist now are found. The filter
  // sends their key releases to PageEditKeyUp; a box added later would be shown but never written
  // back by typing.
  for (QLineEdit* e : pageControl_->findChildren<QLineEdit*>()) e->installEventFilter(this);
  const std::pair<const char*, const char*> arrows[] = {
      {"UpDownBoxDivLong", "EditBoxDivLong"},           {"UpDownBoxDivShort", "EditBoxDivShort"},
      {"UpDownPlaneDivLong", "EditPlaneDivLong"},       {"UpDownPlaneDivShort", "EditPlaneDivShort"},
      {"UpDownRoofDivLong", "EditRoofDivLong"},         {"UpDownRoofDivShort", "EditRoofDivShort"},
      {"UpDownStairwayDivLong", "EditStairwayDivLong"}, {"UpDownStairwayDivShort", "EditStairwayDivShort"},
      {"UpDownStairwayStep", "EditStairwayStep"},
  };
  for (const auto& [arrowName, editName] : arrows) {
    QLineEdit* edit = Edit(editName);
    const QString name = QString::fromLatin1(editName);
    // Changing the text from code raises no key release, so the page's Effect operation is called
    // here directly. Every name that is not a box, plane or roof falls to the stairway, so arrows
    // for another page need their own branch.
    UpDown(arrowName)->OnClick = [this, edit, name](platform::UpDown::Button b) {
      UpDownEdit(edit, b == platform::UpDown::Button::Next ? 1 : -1);
      if (name.startsWith(QLatin1String("EditBox")))
        EffectBox();
      else if (name.startsWith(QLatin1String("EditPlane")))
        EffectPlane();
      else if (name.startsWith(QLatin1String("EditRoof")))
        EffectRoof(true);
      else
        EffectStairway();
    };
  }
  // Passes false because UpdateControl itself moves this bar. Refilling the page from here would
  // enter UpdateControl again in the middle of its own work.
  connect(trackBarRoofCenter_, &QSlider::valueChanged, this, [this] { EffectRoof(false); });
  connect(trackBarCameraAngle_, &QSlider::valueChanged, this, [this] { CameraTrackBarChange(); });
  connect(trackBarCameraRot_, &QSlider::valueChanged, this, [this] { CameraTrackBarChange(); });
  // The class library's check box reports code changes too.
  connect(checkBoxDefaultCamera_, &QCheckBox::toggled, this, [this] {
    // EffectCamera stores the box's state in the object before UpdateControl reads it back. The
    // nested setChecked then finds the state already equal, and as toggled is sent only on a
    // change, the calls end there.
    EffectCamera();
    UpdateControl();
  });
  connect(buttonCameraUpdate_, &QPushButton::clicked, this, [this] {
    neet::CObject3D* o = Active();
    if (!o || o->kind != neet::prim3DCamera) return;
    // Copies the view as it stands in the scene into the camera, which is the only place on this
    // page where the bars' values reach the camera itself. The roll is in radians and the view
    // angle in degrees on both sides. UpdateControl then compares the two again to set the Update
    // button.
    o->camera.ax = scene_.aim.x;
    o->camera.ay = scene_.aim.y;
    o->camera.az = scene_.aim.z;
    o->camera.distance = scene_.distance;
    o->camera.rx = scene_.rotX;
    o->camera.ry = scene_.rotY;
    o->camera.rz = scene_.roll;
    o->camera.angle = scene_.viewAngle;
    UpdateControl();
    Redraw();
  });
  // The activated signal comes from the user's choice only, so resetting the index to -1 in code
  // applies no template.
  connect(comboBoxPlaneTemplate_, &QComboBox::activated, this, [this](int index) { PlaneTemplateSelect(index); });
}

// Measures every text a bar can show, 361 of them for the roll from -180 to 180, and makes the
// widest the label's minimum. It reads the bars' ranges, so it can run only after BuildPages, and
// it has to run again if the labels' font changes.
void TFormObject3D::ReserveValueLabels() {
  // A bar's label shows one of the bar's positions; a cell label the size
  // of a grid cell, which the designed "100 cm" stands for.
  auto positions = [](const platform::TrackBar* bar, bool ratio) {
    QStringList texts;
    for (int p = bar->Min(); p <= bar->Max(); ++p) texts << (ratio ? Number(p / 100.0, 2) : QString::number(p) + kDegrees);
    return texts;
  };
  const std::pair<const char*, QStringList> labels[] = {
      {"LabelCameraAngleValue", positions(trackBarCameraAngle_, false)},
      {"LabelCameraRotValue", positions(trackBarCameraRot_, false)},
      {"LabelRoofCenterValue", positions(trackBarRoofCenter_, true)},
      {"LabelPlaneLongValue", {QStringLiteral("100 cm")}},
      {"LabelPlaneShortValue", {QStringLiteral("100 cm")}},
  };
  for (const auto& [name, texts] : labels) {
    QLabel* label = Label(name);
    const QFontMetrics metrics(label->font());
    // What the label adds around its text (margins, indent).
    const int around = label->sizeHint().width() - metrics.horizontalAdvance(label->text());
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    // As a minimum, this width also holds against the adjustSize in EffectCamera, which would
    // otherwise shrink the label to its current text.
    label->setMinimumWidth(widest + around);
    // Sized for this font: a width taken under another would leave the
    // label short of its text or reaching past the page for nothing.
    label->resize(std::max(label->minimumWidth(), label->sizeHint().width()), label->height());
  }
}

// Finds the lowest bottom edge among the direct children of all pages and raises pageHeight_ so
// that it fits inside the tab frame. Hidden pages count too, so the height does not depend on
// which kind of object is active.
void TFormObject3D::FitPageHeight() {
  const int frame = pageControl_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pageControl_);
  // The part of the designed height left for a page's content. With a tab bar of 24 and a frame of
  // 2 it is kPageHeight - 28, so a control ending at 130 asks for a height of 158.
  const int room = kPageHeight - pageControl_->tabBar()->sizeHint().height() - 2 * frame;
  int needed = 0;
  for (int i = 0; i < pageControl_->count(); ++i)
    for (QWidget* c : pageControl_->widget(i)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    {
      // A caption takes the height of its text, which it grows to on show.
      const bool caption = qobject_cast<QLabel*>(c) || qobject_cast<QCheckBox*>(c);
      needed = std::max(needed, c->y() + std::max(c->height(), caption ? c->sizeHint().height() : 0));
    }
  // The height only grows: a later call with smaller needs leaves it as it is.
  pageHeight_ = std::max(pageHeight_, kPageHeight + needed - room);
}

// Moving a bar changes the scene's view but not the stored camera, so the Update button has to be
// judged again. The rest of the page needs no refill.
void TFormObject3D::CameraTrackBarChange() {
  EffectCamera();
  UpdateCameraButton();
}

void TFormObject3D::UpdateControl() {
  // A disabled item's shortcut does not fire: the items follow every change
  // of the active object and the list, not only the opening of their menu.
  ObjectItemClick();
  // These calls stand before the test for an active object, so the menu items also follow when the
  // scene becomes empty.
  CameraItemClick();
  SceneItemClick();
  neet::CObject3D* o = Active();
  // A scene without objects has no page to fill: the one shown still holds
  // the last object of another scene, whose values must not pass for this
  // scene's.
  pageControl_->setEnabled(o != nullptr);
  if (!o) return;
  neet::CWaitCursorScope wait;
  // Indexed by kind - 1, so the order must follow the numbers of the kinds. Kind 6 has no page:
  // for it, and for any number outside 1 to 7, the tab shown before stays.
  static const char* const kPages[] = {"TabSheetCamera", "TabSheetBox", "TabSheetPlane",
                                       "TabSheetRoof",   "TabSheetStairway", nullptr, "TabSheetObj"};
  const int k = int(o->kind);
  const char* pageName = k >= 1 && k <= 7 ? kPages[k - 1] : nullptr;
  if (QWidget* shown = pageName ? Page(pageName) : nullptr) {
    const int index = pageControl_->indexOf(shown);
    // The new tab is made visible and current before the others are hidden. Hiding the current tab
    // first would make the tab widget pick another one by itself.
    pageControl_->setTabVisible(index, true);
    pageControl_->setCurrentIndex(index);
    for (int i = 0; i < pageControl_->count(); ++i)
      if (i != index) pageControl_->setTabVisible(i, false);
  }
  auto show = [](QLineEdit* e, double v, int decimals) { ShowPageNumber(e, Number(v, decimals)); };
  // Reads the divisions from the object when called, so each case must call it after it has set
  // divlong to 1 for equal sides; earlier, the box would show the old count.
  auto showDivisions = [&](const char* longEdit, const char* shortEdit, const char* longArrows,
                           const char* shortArrows) {
    ShowPageNumber(Edit(longEdit), QString::number(o->divlong));
    ShowPageNumber(Edit(shortEdit), QString::number(o->divshort));
    UpDown(longArrows)->SetPosition(o->divlong);
    UpDown(shortArrows)->SetPosition(o->divshort);
  };
  switch (o->kind) {
    case neet::prim3DCamera: {
      // Read before setChecked, because a toggle runs EffectCamera, which writes defaultCamera. A
      // default camera's check box is disabled below, so the user replaces it by checking another
      // camera rather than by clearing this one.
      const bool isDefault = o->defaultCamera;
      checkBoxDefaultCamera_->setChecked(isDefault);
      // The toggle above may have refilled the page already; the object is
      // the same.
      checkBoxDefaultCamera_->setEnabled(!o->defaultCamera && list_.ObjectNum(neet::prim3DCamera) > 1);
      // The bar takes whole degrees, so 62.7 is shown at 62. The bound guards the conversion to
      // int, which is undefined for a value out of range; a NaN fails the comparison as well and
      // gives 90.
      const double angle = std::trunc(o->camera.angle);
      const int anglePos = std::fabs(angle) < 1e9 ? int(angle) : 90;
      if (trackBarCameraAngle_->Position() != anglePos) trackBarCameraAngle_->SetPosition(anglePos);
      // The camera holds its roll in radians. Rounding rather than truncating brings 30 degrees
      // back to 30 even when the conversion yields 29.999.
      const double roll = std::round(neet::Deg(o->camera.rz));
      const int rollPos = std::fabs(roll) < 1e9 ? int(roll) : 0;
      if (trackBarCameraRot_->Position() != rollPos) trackBarCameraRot_->SetPosition(rollPos);
      buttonCameraUpdate_->setEnabled(!scene_.IsSame(o->camera));
      break;
    }
    case neet::prim3DBox: {
      show(Edit("EditBoxX"), o->boxWidth, 2);
      show(Edit("EditBoxY"), o->boxHeight, 2);
      show(Edit("EditBoxZ"), o->boxDepth, 2);
      // With all sides equal there is no long side to divide, so the object's own divlong becomes
      // 1 and its row is disabled. A box of 100 × 100 × 100 is a cube; 100 × 100 × 50 has the row
      // enabled, starting from the stored count.
      const bool cube = o->boxWidth == o->boxHeight && o->boxHeight == o->boxDepth;
      if (cube) o->divlong = 1;
      showDivisions("EditBoxDivLong", "EditBoxDivShort", "UpDownBoxDivLong", "UpDownBoxDivShort");
      EnableAll({Label("LabelBoxLong"), Edit("EditBoxDivLong"), UpDown("UpDownBoxDivLong")}, !cube);
      break;
    }
    case neet::prim3DPlane: {
      // The list works as a command, not as a state: after any refill no template is selected,
      // even if the plane still has a template's measures.
      comboBoxPlaneTemplate_->setCurrentIndex(-1);
      show(Edit("EditPlaneX"), o->planeWidth, 2);
      show(Edit("EditPlaneZ"), o->planeDepth, 2);
      const bool square = o->planeWidth == o->planeDepth;
      if (square) o->divlong = 1;
      EnableAll({Label("LabelPlaneLong"), Edit("EditPlaneDivLong"), UpDown("UpDownPlaneDivLong")}, !square);
      showDivisions("EditPlaneDivLong", "EditPlaneDivShort", "UpDownPlaneDivLong", "UpDownPlaneDivShort");
      // A square leaves this caption blank along with its disabled long-side row; the short-side
      // caption below is shown in both cases.
      Label("LabelPlaneLongValue")->setText(square ? QString() : neet::ToQString(CellLabel(o->planeWidth, o->divlong)));
      Label("LabelPlaneShortValue")->setText(neet::ToQString(CellLabel(o->planeDepth, o->divshort)));
      break;
    }
    case neet::prim3DRoof: {
      show(Edit("EditRoofX"), o->roofWidth, 2);
      show(Edit("EditRoofY"), o->roofHeight, 2);
      show(Edit("EditRoofZ"), o->roofDepth, 2);
      const bool cube = o->roofWidth == o->roofHeight && o->roofHeight == o->roofDepth;
      if (cube) o->divlong = 1;
      EnableAll({Label("LabelRoofLong"), Edit("EditRoofDivLong"), UpDown("UpDownRoofDivLong")}, !cube);
      showDivisions("EditRoofDivLong", "EditRoofDivShort", "UpDownRoofDivLong", "UpDownRoofDivShort");
      // The bar wrote the ratio from whole per cent (0.29 × 100 is 28.999...).
      const double ridge = TruncShown(o->roofRidge * 100.0);
      // A ratio too large for an int, or a NaN, puts the ridge in the middle.
      const int ridgePos = std::fabs(ridge) < 1e9 ? int(ridge) : 50;
      // A moved bar writes the whole page back (EffectRoof(false)) as a
      // user's move does, so every box holds this roof's values by then, not
      // those of the roof shown before.
      if (trackBarRoofCenter_->Position() != ridgePos) trackBarRoofCenter_->SetPosition(ridgePos);
      break;
    }
    case neet::prim3DStairway: {
      show(Edit("EditStairwayX"), o->stairWidth, 2);
      show(Edit("EditStairwayY"), o->stepHeight, 2);
      show(Edit("EditStairwayZ"), o->stepDepth, 2);
      const bool cube = o->stairWidth == o->stepHeight && o->stepHeight == o->stepDepth;
      if (cube) o->divlong = 1;
      EnableAll({Label("LabelStairwayLong"), Edit("EditStairwayDivLong"), UpDown("UpDownStairwayDivLong")}, !cube);
      showDivisions("EditStairwayDivLong", "EditStairwayDivShort", "UpDownStairwayDivLong", "UpDownStairwayDivShort");
      UpDown("UpDownStairwayStep")->SetPosition(o->steps);
      ShowPageNumber(Edit("EditStairwayStep"), QString::number(o->steps));
      break;
    }
    case neet::prim3DMesh:
      // Mesh sizes are shown with one decimal, not two; EffectObj formats its reference text the
      // same way, so the two must change together.
      show(Edit("EditObjX"), o->meshSize[0], 1);
      show(Edit("EditObjY"), o->meshSize[1], 1);
      show(Edit("EditObjZ"), o->meshSize[2], 1);
      break;
    default:
      break;
  }
}

// Reads the sizes straight into the object from left to right and stops at the first box that
// holds no number. Stopping comes before UpdateControl, so a number still being typed is not
// overwritten; the sizes read before it stay stored.
void TFormObject3D::EffectBox() {
  neet::CObject3D* o = Active();
  if (!o || o->kind != neet::prim3DBox) return;
  if (!ReadDouble(Edit("EditBoxX"), o->boxWidth) || !ReadDouble(Edit("EditBoxY"), o->boxHeight) ||
      !ReadDouble(Edit("EditBoxZ"), o->boxDepth))
    return;
  o->Refresh();
  // The sizes are already in and refreshed when a division cannot be read; only the refill and the
  // redraw are left out until the next complete input.
  if (!ReadDivisions(o, Edit("EditBoxDivLong"), Edit("EditBoxDivShort"))) return;
  UpdateControl();
  Redraw();
}

void TFormObject3D::EffectPlane() {
  neet::CObject3D* o = Active();
  if (!o || o->kind != neet::prim3DPlane) return;
  if (!ReadDouble(Edit("EditPlaneX"), o->planeWidth) || !ReadDouble(Edit("EditPlaneZ"), o->planeDepth)) return;
  o->Refresh();
  if (!ReadDivisions(o, Edit("EditPlaneDivLong"), Edit("EditPlaneDivShort"))) return;
  UpdateControl();
  Redraw();
}

// With refresh true the whole page is filled again after a key or an arrow; the bar passes false.
// Apart from that the steps are those of EffectBox, with the ridge taken from the bar.
void TFormObject3D::EffectRoof(bool refresh) {
  neet::CObject3D* o = Active();
  if (!o || o->kind != neet::prim3DRoof) return;
  if (!ReadDouble(Edit("EditRoofX"), o->roofWidth) || !ReadDouble(Edit("EditRoofY"), o->roofHeight) ||
      !ReadDouble(Edit("EditRoofZ"), o->roofDepth))
    return;
  // Position 29 becomes 0.29, which UpdateControl turns back into 29.
  o->roofRidge = trackBarRoofCenter_->Position() / 100.0;
  o->Refresh();
  if (!ReadDivisions(o, Edit("EditRoofDivLong"), Edit("EditRoofDivShort"))) return;
  // UpdateControl does not write this label, so it changes only here, including when a refill
  // moves the bar to another roof's ridge.
  Label("LabelRoofCenterValue")->setText(Number(o->roofRidge, 2));
  if (refresh) UpdateControl();
  Redraw();
}

void TFormObject3D::EffectStairway() {
  neet::CObject3D* o = Active();
  if (!o || o->kind != neet::prim3DStairway) return;
  if (!ReadDouble(Edit("EditStairwayX"), o->stairWidth) || !ReadDouble(Edit("EditStairwayY"), o->stepHeight) ||
      !ReadDouble(Edit("EditStairwayZ"), o->stepDepth))
    return;
  // The step count is read before the setter is called, so that sizes and steps reach it together.
  // UpdateControl then shows the count the object kept, which may differ from the one typed.
  int n = 0;
  if (!ReadInt(Edit("EditStairwayStep"), n)) return;
  // The setter keeps the step count within what the renderer can draw.
  o->SetStairway(o->stairWidth, o->stepHeight, o->stepDepth, n);
  if (!ReadDivisions(o, Edit("EditStairwayDivLong"), Edit("EditStairwayDivShort"))) return;
  UpdateControl();
  Redraw();
}

void TFormObject3D::EffectObj() {
  neet::CObject3D* o = Active();
  if (!o || o->kind != neet::prim3DMesh) return;
  // Works on a copy, unlike the other pages: the mesh stays untouched until all three boxes are
  // read and the size is accepted.
  double size[3] = {o->meshSize[0], o->meshSize[1], o->meshSize[2]};
  for (int k = 0; k < 3; ++k) {
    const QLineEdit* e = Edit(kObjBoxes[k]);
    // The box shows a rounded size, 12.34 as "12.3". ReadBack is given that shown text beside the
    // box's own, so an untouched box can be told from a typed one and need not cost the mesh its
    // further digits.
    if (!e || !ReadBack(e->text().trimmed().toStdString(), Number(size[k], 1).toStdString(), size[k])) return;
  }
  if (!MeshSizeFits(o->meshBound, size)) return;
  o->SetObj(size[0], size[1], size[2]);
  UpdateControl();
  Redraw();
}

// Carries the bars into the scene's view, not into the camera, which takes them over when the
// Update button is clicked. It also runs when UpdateControl moves a bar or toggles the check box,
// so it must not refill the page itself.
void TFormObject3D::EffectCamera() {
  neet::CObject3D* o = Active();
  if (!o || o->kind != neet::prim3DCamera) return;
  scene_.viewAngle = trackBarCameraAngle_->Position();
  scene_.roll = neet::Rad(trackBarCameraRot_->Position());
  Label("LabelCameraAngleValue")->setText(QString::number(trackBarCameraAngle_->Position()) + kDegrees);
  Label("LabelCameraRotValue")->setText(QString::number(trackBarCameraRot_->Position()) + kDegrees);
  for (QLabel* l : {Label("LabelCameraAngleValue"), Label("LabelCameraRotValue")}) l->adjustSize();
  o->defaultCamera = checkBoxDefaultCamera_->isChecked();
  // The list is told only when the box is checked; clearing it just drops this object's flag.
  if (o->defaultCamera) list_.SetDefaultCamera(list_.current());
  Redraw();
}

// Steps from the text in the box, not from the arrows' position, so a count typed a moment ago is
// the starting point. Text that gives no value is left alone. Storing the result is up to the
// caller.
void TFormObject3D::UpDownEdit(QLineEdit* edit, int delta) {
  if (!edit) return;
  int value = 0;
  if (UpDownValue(edit->text().trimmed().toStdString(), delta, value)) edit->setText(QString::number(value));
}

void TFormObject3D::PlaneTemplateSelect(int index) {
  neet::CObject3D* o = Active();
  if (!o || o->kind != neet::prim3DPlane || index < 0 || index >= kPlaneTemplateCount) return;
  const PlaneTemplate& t = PlaneTemplateAt(index);
  // The size goes in first and the template's divisions after it through SetDivision, so the
  // template's counts are the last ones set.
  o->SetPlaneXZ(t.x, t.z, 1, 1);
  o->SetDivision(t.divLong, t.divShort);
  UpdateControl();
  Redraw();
}

// With the proportions locked, the typed axis sets the other two; otherwise, or when the typed
// text is no number, EffectObj alone handles the boxes.
void TFormObject3D::ObjSizeKeyUp(int axis) {
  neet::CObject3D* o = Active();
  if (!o || o->kind != neet::prim3DMesh) return;
  double typed = 0;
  if (checkBoxObjAspect_->isChecked() && ReadDouble(Edit(kObjBoxes[axis]), typed)) {
    double size[3] = {o->meshSize[0], o->meshSize[1], o->meshSize[2]};
    SizeFromAxis(o->meshBound, axis, typed, size);
    // Too large to keep the proportions: the model stays as it was rather
    // than be stretched along the typed axis alone.
    if (!MeshSizeFits(o->meshBound, size)) return;
    // The other two boxes must show the new sizes before EffectObj runs, as it reads all three and
    // would otherwise bring back the old numbers. Typing in Y rewrites X and Z only, so the box in
    // use is not disturbed at this step.
    o->SetObj(size[0], size[1], size[2]);
    for (int k = 0; k < 3; ++k)
      if (k != axis) ShowPageNumber(Edit(kObjBoxes[k]), Number(size[k], 1));
  }
  EffectObj();
}

// Called by eventFilter for the release of a key that is not repeating, when the box already holds
// the new text. The box's name alone decides what is written back.
void TFormObject3D::PageEditKeyUp(QLineEdit* edit, const QKeyEvent& key) {
  const uint16_t vk = platform::VirtualKeyFromEvent(key);
  // A decimal point just typed waits for its digits.
  const bool point = vk == platform::VK_DECIMAL || vk == platform::VK_OEM_PERIOD;
  const QString name = edit->objectName();
  // True for "EditBoxX", false for "EditBoxDivLong" and "EditStairwayStep". Only sizes take
  // decimals, so only they wait after a point; written back at once, "12." could be replaced by
  // the formatted number while the user is still typing.
  const bool size = !name.contains(QLatin1String("Div")) && !name.endsWith(QLatin1String("Step"));
  if (size && point) return;
  // The prefix picks the page, and a name that matches none does nothing. For the mesh the last
  // letter gives the axis: X is 0, Y is 1, and anything else counts as Z, 2.
  if (name.startsWith(QLatin1String("EditBox")))
    EffectBox();
  else if (name.startsWith(QLatin1String("EditPlane")))
    EffectPlane();
  else if (name.startsWith(QLatin1String("EditRoof")))
    EffectRoof(true);
  else if (name.startsWith(QLatin1String("EditStairway")))
    EffectStairway();
  else if (name.startsWith(QLatin1String("EditObj")))
    ObjSizeKeyUp(name.endsWith(QLatin1Char('X')) ? 0 : name.endsWith(QLatin1Char('Y')) ? 1 : 2);
}
