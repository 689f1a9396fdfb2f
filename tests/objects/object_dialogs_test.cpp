// The object dialogs driven headless: the add dialog's units and
// placement, the star preview and its corner count, the page template
// dialog's templates and conversions, the image dialog's values and live
// apply, and the property dialog's rules, rounding and target.
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "tests/windows/shell_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <cmath>
#include <functional>

#include "app/lang/translators.h"
#include "app/objects/form_object_add.h"
#include "app/objects/form_object_add_polygon.h"
#include "app/objects/form_object_comic.h"
#include "app/objects/form_object_img.h"
#include "app/objects/form_object_property.h"
#include "app/objects/form_object_text.h"
#include "app/objects/text_editor_model.h"
#include "app/objects/shape_placement.h"
#include "app/registry/window_registry.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/track_bar.h"
#include "platform/qt/up_down.h"
#include "tests/support/language_scope.h"
#include "tests/support/scheme_contrast.h"

namespace object_dialogs_test {

// Types text as the user does: the edit changes and its keys are released.
void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  Q_EMIT box->activated(index);
}

void Mouse(QWidget* target, QEvent::Type type, int x, int y) {
  const QPointF local(x, y);
  const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, local, target->mapToGlobal(local), changed, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

TEST(ShapePlacement, PlacesAndClamps) {
  struct Case {
    const char* what;
    int placement;
    double x, y, w, h;
    TShapeRect want;
  };
  const Case cases[] = {
      {"canvas centre", shapeAtCanvasCentre, 7, 7, 100, 50, {450, 325, 100, 50}},
      {"view centre", shapeAtViewCentre, 7, 7, 100, 50, {250 - 50, 120 - 25, 100, 50}},
      {"view centre, odd size", shapeAtViewCentre, 0, 0, 101.9, 51, {250 - 50, 120 - 25, 101, 51}},
      {"typed place", shapeAtPosition, 12.9, -3.7, 100, 50, {12, -3, 100, 50}},
      {"huge typed values", shapeAtPosition, 1e12, -1e12, 1e12, 1e300, {1000000, -1000000, 1000000, 1000000}},
      {"huge size at the canvas centre", shapeAtCanvasCentre, 0, 0, 1e12, NAN, {500 - 500000, 350, 1000000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TShapeRect r = PlaceShape(c.placement, c.x, c.y, c.w, c.h, 250.5, 120.2, 1000, 700);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
  }
}

TEST(FormObjectAdd, UnitsKeepThePixelsAndPlacementGatesThePosition) {
  TFormObjectAdd form;
  form.show();
  EXPECT_EQ(form.Placement(), shapeAtViewCentre);
  EXPECT_FALSE(form.EditX()->isEnabled());
  Choose(form.ComboBoxPos(), shapeAtPosition);
  EXPECT_TRUE(form.EditX()->isEnabled() && form.ComboBoxY()->isEnabled());
  // 2.54 cm at 600 dpi is 600 pixels, which shows as 1 inch.
  Choose(form.ComboBoxW(), 1);
  Type(form.EditW(), QStringLiteral("2.54"));
  EXPECT_DOUBLE_EQ(form.PixelW(), 600);
  Choose(form.ComboBoxW(), 2);
  EXPECT_EQ(form.EditW()->text(), QStringLiteral("1"));
  // 100.7 pixels: truncated after a unit switch, rounded after Initialize.
  Choose(form.ComboBoxH(), 0);
  Type(form.EditH(), QStringLiteral("100.7"));
  Choose(form.ComboBoxH(), 1);
  Choose(form.ComboBoxH(), 0);
  EXPECT_EQ(form.EditH()->text(), QStringLiteral("100"));
  form.Initialize(300);
  EXPECT_EQ(form.EditH()->text(), QStringLiteral("101"));
  EXPECT_DOUBLE_EQ(form.PixelH(), 100.7);
  // Text that is not a number keeps the size.
  Type(form.EditH(), QStringLiteral("abc"));
  EXPECT_DOUBLE_EQ(form.PixelH(), 100.7);
  // The manager refuses what leaves the int range; what it takes is held
  // to the placement's limit.
  Type(form.EditX(), QStringLiteral("1e9"));
  EXPECT_DOUBLE_EQ(form.PixelX(), 1e9);
  EXPECT_EQ(PlaceShape(form.Placement(), form.PixelX(), form.PixelY(), form.PixelW(), form.PixelH(), 0, 0, 10, 10).x,
            kShapePixelLimit);
}

TEST(FormObjectAddPolygon, StarOutlineAndCornerCount) {
  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed(shell, services);
  shell.control.SetColor(neet::Bpp32(0xffff0000u));
  TFormObjectAddPolygon form;
  form.EditNum()->setText(QStringLiteral("5"));
  form.TrackBar()->SetPosition(50);
  EXPECT_EQ(form.LabelPer()->text(), QStringLiteral("50%"));
  const std::vector<neet::CVector2<double>> star = form.PreviewOutline();
  ASSERT_EQ(star.size(), 10u);
  EXPECT_NEAR(star[0].x, 50, 1e-9);
  EXPECT_NEAR(star[0].y, 5, 1e-9) << "the first point straight above the centre";
  EXPECT_NEAR(std::hypot(star[1].x - 50, star[1].y - 50), 22.5, 1e-9);
  form.UpdateGearView();
  EXPECT_EQ(form.Preview().PixelAddressNC(50, 50)->r, 0xff) << "filled in the drawing colour";
  EXPECT_EQ(form.Preview().PixelAddressNC(0, 0)->g, 0xff) << "checker white";
  EXPECT_EQ(form.Preview().PixelAddressNC(5, 0)->g, 0xe8) << "checker grey";
  TFormObjectAddPolygon* f = &form;
  f->SetDpi(600);
  Type(form.EditR(), QStringLiteral("80"));
  for (const char* bad : {"2", "201", "x", ""}) {
    SCOPED_TRACE(bad);
    form.EditNum()->setText(QString::fromLatin1(bad));
    double radius = 0, ratio = 0;
    int n = 0;
    EXPECT_FALSE(form.GetGear(radius, ratio, n));
    EXPECT_DOUBLE_EQ(radius, 40);
    EXPECT_DOUBLE_EQ(ratio, 0.5);
  }
  form.EditNum()->setText(QStringLiteral("200"));
  double radius = 0, ratio = 0;
  int n = 0;
  EXPECT_TRUE(form.GetGear(radius, ratio, n));
  EXPECT_EQ(n, 200);
  form.EditNum()->setText(QString::fromUtf16(u"１２"));  // as an input method types it
  EXPECT_TRUE(form.GetGear(radius, ratio, n));
  EXPECT_EQ(n, 12);

  // "300" is out of range: the preview empties while it stands, and ending
  // the typing puts back 30, the last valid count, which OK would make.
  form.show();
  form.EditNum()->setFocus();
  Type(form.EditNum(), QStringLiteral("300"));
  EXPECT_TRUE(form.PreviewOutline().empty());
  EXPECT_EQ(form.Preview().PixelAddressNC(50, 50)->g, 0xff) << "no star while the count is invalid";
  QTest::keyClick(form.EditNum(), Qt::Key_Return);
  EXPECT_EQ(form.EditNum()->text(), QStringLiteral("30"));
  ASSERT_TRUE(form.GetGear(radius, ratio, n));
  EXPECT_EQ(n, 30);
  EXPECT_EQ(form.PreviewOutline().size(), 60u);
  EXPECT_EQ(form.Preview().PixelAddressNC(50, 50)->g, 0) << "the star OK makes is shown";
  // The arrows redraw too.
  form.UpDown()->Step(platform::UpDown::Button::Next);
  EXPECT_EQ(form.EditNum()->text(), QStringLiteral("31"));
  EXPECT_EQ(form.Preview().PixelAddressNC(50, 50)->g, 0);
}

// A diameter of 0 or below would add a polygon nobody can see: the last
// diameter stays, and comes back into the edit when the typing ends.
TEST(FormObjectAddPolygon, ADiameterNotAboveZeroIsPutBack) {
  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed(shell, services);
  TFormObjectAddPolygon form;
  form.SetDpi(600);
  form.show();
  form.EditR()->setFocus();
  Type(form.EditR(), QStringLiteral("80"));
  for (const char* bad : {"-50", "0"}) {
    SCOPED_TRACE(bad);
    Type(form.EditR(), QString::fromLatin1(bad));
    double radius = 0, ratio = 0;
    int n = 0;
    ASSERT_TRUE(form.GetGear(radius, ratio, n));
    EXPECT_DOUBLE_EQ(radius, 40);
    QTest::keyClick(form.EditR(), Qt::Key_Return);
    EXPECT_EQ(form.EditR()->text(), QStringLiteral("80"));
  }
}

TEST(FormObjectComic, TemplatesAndConversions) {
  neet::LanguageScope english(1);
  TFormObjectComic form;
  form.ComboBoxTemplateSelect(3);
  EXPECT_EQ(form.EditName()->text(), QStringLiteral("Doujin Manga (2-Page Spread)"));
  EXPECT_EQ(form.EditInnerWidth()->text(), QStringLiteral("15.0"));
  EXPECT_EQ(form.EditOuterHeight()->text(), QStringLiteral("25.7"));
  EXPECT_TRUE(form.CheckBoxOpen()->isChecked());
  EXPECT_TRUE(form.EditOpen()->isEnabled());
  EXPECT_EQ(form.UpDownCut()->Position(), 3);
  // A key released in a frame edit clears the template, keeping the values.
  QTest::keyClick(form.EditInnerWidth(), Qt::Key_End);
  EXPECT_EQ(form.ComboBoxTemplate()->currentIndex(), -1);
  EXPECT_EQ(form.EditInnerWidth()->text(), QStringLiteral("15.0"));

  neet::CMangaVector object;
  object.SetComic(L"page");
  object.prop.cutSize = 0.25;
  object.prop.openOffset = -1.2;
  object.prop.innerWidth = 18;
  form.GetStyle(&object);
  EXPECT_EQ(form.EditInnerWidth()->text(), QStringLiteral("18.00"));
  EXPECT_EQ(form.UpDownCut()->Position(), 3);
  EXPECT_EQ(form.UpDownOpen()->Position(), -12);
  EXPECT_FALSE(form.EditOpen()->isEnabled());
  neet::TMangaVectorProp out = object.prop;
  form.SetStyle(out);
  EXPECT_DOUBLE_EQ(out.cutSize, 0.3);
  EXPECT_DOUBLE_EQ(out.openOffset, -1.2);

  // A finish height that is not a number stops the writing after three.
  form.EditInnerWidth()->setText(QStringLiteral("11"));
  form.EditInnerHeight()->setText(QStringLiteral("12"));
  form.EditOuterWidth()->setText(QStringLiteral("13"));
  form.EditOuterHeight()->setText(QStringLiteral("1x"));
  form.CheckBoxOpen()->setChecked(true);
  neet::TMangaVectorProp partial;
  form.SetStyle(partial);
  EXPECT_DOUBLE_EQ(partial.innerWidth, 11);
  EXPECT_DOUBLE_EQ(partial.innerHeight, 12);
  EXPECT_DOUBLE_EQ(partial.outerWidth, 13);
  EXPECT_DOUBLE_EQ(partial.outerHeight, neet::TMangaVectorProp().outerHeight);
  EXPECT_FALSE(partial.open);

  // So does a negative length, which would mirror the guides; zero is a
  // length.
  for (QLineEdit* edit :
       {form.EditInnerWidth(), form.EditInnerHeight(), form.EditOuterWidth(), form.EditOuterHeight()})
    edit->setText(QStringLiteral("0"));
  form.EditOuterWidth()->setText(QStringLiteral("-22"));
  neet::TMangaVectorProp mirrored;
  form.SetStyle(mirrored);
  EXPECT_DOUBLE_EQ(mirrored.innerWidth, 0);
  EXPECT_DOUBLE_EQ(mirrored.innerHeight, 0);
  EXPECT_DOUBLE_EQ(mirrored.outerWidth, neet::TMangaVectorProp().outerWidth);
  EXPECT_DOUBLE_EQ(mirrored.outerHeight, neet::TMangaVectorProp().outerHeight);
}

// Each frame length has its caption between the row's caption and the
// edit, in every language, so the user can tell width from height.
TEST(FormObjectComic, EveryFrameLengthIsCaptionedBesideItsEdit) {
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    neet::LanguageScope scope(language);
    TFormObjectComic form;
    FormObjectComic = &form;
    if (language != 0) TranslateObjectComic();
    FormObjectComic = nullptr;
    for (const char* row : {"Inner", "Outer"}) {
      const QString r = QString::fromLatin1(row);
      QWidget* order[] = {form.findChild<QLabel*>(QStringLiteral("Label") + r),
                          form.findChild<QLabel*>(QStringLiteral("Label%1Width").arg(r)),
                          form.findChild<QLineEdit*>(QStringLiteral("Edit%1Width").arg(r)),
                          form.findChild<QLabel*>(QStringLiteral("Label%1Height").arg(r)),
                          form.findChild<QLineEdit*>(QStringLiteral("Edit%1Height").arg(r)),
                          form.findChild<QLabel*>(QStringLiteral("Label%1Cm").arg(r))};
      for (QWidget* w : order) ASSERT_NE(w, nullptr) << row;
      for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(order[i - 1]->geometry().right(), order[i]->x()) << row << " " << i;
      EXPECT_LE(order[5]->geometry().right(), order[5]->parentWidget()->width()) << row;
      if (language == 1) {
        EXPECT_EQ(static_cast<QLabel*>(order[1])->text(), QStringLiteral("Width"));
        EXPECT_EQ(static_cast<QLabel*>(order[3])->text(), QStringLiteral("Height"));
      }
    }
  }
}

class ObjectDialogDocument : public ::testing::Test {
 protected:
  ObjectDialogDocument() : installed(shell, services) {
    shell.document = &doc;
    doc.engine.Initialize(200, 200, neet::layerTypeVector);
    list = &doc.engine.ActiveLayer()->Vectors();
  }
  neet::CMangaVector* Add() {
    neet::CMangaVector* v = list->add();
    v->SetParent(&doc.engine);
    return v;
  }
  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed;
  window_test::FakeDocument doc;
  neet::CMangaLayer::VectorList* list = nullptr;
};

TEST_F(ObjectDialogDocument, ImageDialogValuesAndLiveApply) {
  neet::CMangaVector* image = Add();
  neet::CImage32 pixels;
  pixels.Resize(20, 10);
  image->SetImg32(&pixels, neet::vectorTypeImage);
  image->prop.zoomx = 2.0;
  image->prop.zoomy = 0.5;
  image->prop.dpi = 300;
  neet::CMangaVector* other = Add();  // the active object now
  other->SetImg32(&pixels, neet::vectorTypeImage);
  const neet::TMangaVectorProp otherBefore = other->prop;

  TFormObjectImg form;
  form.show();
  form.GetStyle(image);
  form.SetTarget(image);
  EXPECT_EQ(form.UpDownZoom()->Position(), 200);
  // A release over the surface applies at once, and only to the target.
  const int x = TFormObjectImg::kAlphaX + int(254.0 / 255.0 * (TFormObjectImg::kAlphaW - 1) + 0.5);
  Mouse(form.FormSurface(), QEvent::MouseButtonPress, TFormObjectImg::kAlphaX + 2, TFormObjectImg::kAlphaY + 10);
  Mouse(form.FormSurface(), QEvent::MouseMove, x, TFormObjectImg::kAlphaY + 10);
  Mouse(form.FormSurface(), QEvent::MouseButtonRelease, x, TFormObjectImg::kAlphaY + 10);
  EXPECT_EQ(form.LabelAlpha()->text(), TFormObjectImg::AlphaText(image->prop.alpha));
  EXPECT_EQ(image->prop.alpha, uint8_t(form.AlphaBar().Pos(0)));
  EXPECT_DOUBLE_EQ(image->prop.zoomx, 2.0) << "an untouched magnification keeps the stretch";
  EXPECT_DOUBLE_EQ(image->prop.zoomy, 0.5);
  EXPECT_EQ(other->prop.alpha, otherBefore.alpha);
  EXPECT_EQ(TFormObjectImg::AlphaText(254), QStringLiteral("99%"));
  // Another magnification applied live, then the one shown at opening
  // again: the document shows the object's own stretch once more.
  const auto release = [&] {
    Mouse(form.FormSurface(), QEvent::MouseButtonPress, 20, 220);
    Mouse(form.FormSurface(), QEvent::MouseButtonRelease, 20, 220);
  };
  Type(form.EditZoom(), QStringLiteral("300"));
  release();
  EXPECT_DOUBLE_EQ(image->prop.zoomx, 3.0);
  EXPECT_DOUBLE_EQ(image->prop.zoomy, 3.0);
  Type(form.EditZoom(), QStringLiteral("200"));
  release();
  EXPECT_DOUBLE_EQ(image->prop.zoomx, 2.0) << "back to the shown percentage";
  EXPECT_DOUBLE_EQ(image->prop.zoomy, 0.5);

  struct Case {
    const char* dpi;
    int32_t want;
  };
  for (const Case& c : {Case{"96", 96}, Case{"96.5", 300}, Case{"0", 300}, Case{"-5", 300}}) {
    SCOPED_TRACE(c.dpi);
    form.ComboBoxDpi()->setEditText(QString::fromLatin1(c.dpi));
    neet::TMangaVectorProp p = image->prop;
    p.dpi = 300;
    form.SetStyle(p);
    EXPECT_EQ(p.dpi, c.want);
  }
  form.UpDownZoom()->SetPosition(150);
  neet::TMangaVectorProp p = image->prop;
  form.SetStyle(p);
  EXPECT_DOUBLE_EQ(p.zoomx, 1.5);
  EXPECT_DOUBLE_EQ(p.zoomy, 1.5);
  image->prop.zoomx = 0.125;
  form.GetStyle(image);
  EXPECT_EQ(form.UpDownZoom()->Position(), 13);
}

// The arrow stops between whole opacities; each dialog's label shows the
// percent of the whole opacity the object takes, as the next opening does.
// The image dialog paints its own surface under its labels: on a dark
// scheme that surface is the scheme's window colour, so the light label text
// reads on it as the dark text does on a light scheme.
TEST_F(ObjectDialogDocument, ImageDialogLabelsStandOutOnADarkScheme) {
  neet::CMangaVector* image = Add();
  neet::CImage32 pixels;
  pixels.Resize(20, 10);
  image->SetImg32(&pixels, neet::vectorTypeImage);
  const auto labelShots = [&] {
    TFormObjectImg form;
    form.GetStyle(image);
    form.UpdateView();
    const QImage shown = form.grab().toImage();
    std::vector<QImage> out;
    // Each caption's text, not the controls its unsized box reaches over.
    for (const QLabel* label : form.findChildren<QLabel*>())
      if (!label->text().isEmpty())
        out.push_back(shown.copy(QRect(label->mapTo(&form, QPoint(0, 0)), label->sizeHint().boundedTo(label->size()))));
    return out;
  };
  const auto [light, dark] = scheme_test::InBothSchemes(labelShots);
  ASSERT_EQ(light.size(), dark.size());
  int lineCount = 0;
  for (size_t i = 0; i < light.size(); ++i) {
    const scheme_test::Lines lines = scheme_test::LinesOf(light[i], dark[i]);
    lineCount += lines.count;
    EXPECT_GE(lines.readable * 10, lines.count * 9) << "label " << i << ": " << lines.readable << " of " << lines.count;
  }
  EXPECT_GT(lineCount, 0);
}

TEST_F(ObjectDialogDocument, OpacityLabelsShowTheOpacityTheObjectTakes) {
  neet::CImage32 pixels;
  pixels.Resize(20, 10);
  neet::CMangaVector* image = Add();
  image->SetImg32(&pixels, neet::vectorTypeImage);
  neet::CMangaVector* rect = Add();
  rect->SetRect(0, 0, 10, 10);
  TFormObjectImg imageForm;
  imageForm.show();
  imageForm.GetStyle(image);
  imageForm.SetTarget(image);
  TFormObjectProperty propertyForm;
  propertyForm.show();
  propertyForm.GetStyle(rect);
  propertyForm.SetTarget(rect);
  struct Dialog {
    const char* what;
    QWidget* surface;
    int x, y, width;
    const QLabel* label;
    const neet::CMultiTrackBar* bar;
    std::function<QString(double)> text;
    const neet::CMangaVector* object;
  } dialogs[] = {
      {"image", imageForm.FormSurface(), TFormObjectImg::kAlphaX, TFormObjectImg::kAlphaY + 10,
       TFormObjectImg::kAlphaW, imageForm.LabelAlpha(), &imageForm.AlphaBar(), &TFormObjectImg::AlphaText, image},
      {"property", propertyForm.PaintBoxAlpha(), 0, 10, TFormObjectProperty::kAlphaW, propertyForm.LabelAlpha(),
       &propertyForm.AlphaBar(), &TFormObjectProperty::AlphaText, rect},
  };
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.what);
    int differing = 0;  // places where the arrow's own percent is another
    for (int dx = 0; dx < d.width; ++dx) {
      Mouse(d.surface, QEvent::MouseButtonPress, d.x + dx, d.y);
      Mouse(d.surface, QEvent::MouseButtonRelease, d.x + dx, d.y);
      const QString taken = d.text(d.object->prop.alpha);
      ASSERT_EQ(d.label->text(), taken) << "at " << dx << ", opacity " << int(d.object->prop.alpha);
      if (d.text(d.bar->Pos(0)) != taken) ++differing;
    }
    EXPECT_GT(differing, 0) << "no place tells the two apart";
  }
}

TEST_F(ObjectDialogDocument, PropertyDialogRulesAndTarget) {
  TFormObjectProperty form;
  neet::CMangaVector* rect = Add();
  rect->SetRect(0, 0, 10, 10);
  form.GetStyle(rect);
  form.SetTarget(rect);
  EXPECT_FALSE(form.CheckBoxAA()->isEnabled());
  form.CheckBoxRound()->setChecked(true);
  EXPECT_TRUE(form.CheckBoxAA()->isEnabled());
  EXPECT_TRUE(rect->prop.round) << "applied live to the target";
  form.CheckBoxRound()->setChecked(false);
  EXPECT_FALSE(form.CheckBoxAA()->isEnabled());
  // Filling the dialog never changes the object.
  rect->prop.round = true;
  rect->prop.aa = false;
  const neet::TMangaVectorProp before = rect->prop;
  form.GetStyle(rect);
  EXPECT_EQ(rect->prop.round, before.round);
  EXPECT_EQ(rect->prop.aa, before.aa);

  neet::CMangaVector* frame = Add();
  frame->SetFrame({{0, 0}, {10, 0}, {10, 10}}, 4);
  form.GetStyle(frame);
  form.SetTarget(frame);
  EXPECT_TRUE(form.EditLineWidth()->isEnabled());
  for (auto [typed, want] : {std::pair{"2.5", 3}, std::pair{"-2.5", -3}, std::pair{"7", 7}}) {
    SCOPED_TRACE(typed);
    Type(form.EditLineWidth(), QString::fromLatin1(typed));
    EXPECT_EQ(frame->prop.lineWidth, want);
  }
  // The arrows step whole pixels, never below 1; not in cm.
  Type(form.EditLineWidth(), QStringLiteral("1"));
  form.UpDownLineWidth()->Step(platform::UpDown::Button::Prev);
  EXPECT_EQ(form.EditLineWidth()->text(), QStringLiteral("1"));
  form.UpDownLineWidth()->Step(platform::UpDown::Button::Next);
  EXPECT_EQ(frame->prop.lineWidth, 2);
  Choose(form.ComboBoxWidth(), 1);
  EXPECT_FALSE(form.UpDownLineWidth()->isEnabled());
  form.GetStyle(frame);
  EXPECT_EQ(form.ComboBoxWidth()->currentIndex(), 0) << "reopening starts in pixels";

  // An ellipse: only opacity, anti-aliasing and colour are written.
  neet::CMangaVector* ellipse = Add();
  ellipse->SetEllipse(0, 0, 10, 10);
  form.GetStyle(ellipse);
  neet::TMangaVectorProp p = ellipse->prop;
  p.lineWidth = 77;
  p.round = true;
  p.roundRate = 0.3;
  form.SetColour(neet::Bpp32(0x00102030u));
  form.SetStyle(p);
  EXPECT_EQ(p.lineWidth, 77);
  EXPECT_TRUE(p.round);
  EXPECT_DOUBLE_EQ(p.roundRate, 0.3);
  EXPECT_EQ(p.color.a, 255);
  EXPECT_EQ(p.color.b, 0x30);

  // A live opacity drag reaches the target only; the spare record puts it
  // back as the object window does on Cancel.
  form.show();
  form.GetStyle(rect);
  form.SetTarget(rect);
  form.Spare = rect->prop;
  const uint8_t frameAlpha = frame->prop.alpha;
  QWidget* bar = form.PaintBoxAlpha();
  Mouse(bar, QEvent::MouseButtonPress, 2, 10);
  Mouse(bar, QEvent::MouseMove, 70, 10);
  Mouse(bar, QEvent::MouseButtonRelease, 70, 10);
  EXPECT_LT(rect->prop.alpha, 255);
  EXPECT_EQ(frame->prop.alpha, frameAlpha);
  EXPECT_EQ(ellipse->prop.alpha, 255) << "the active object is not the target";
  rect->prop = form.Spare;
  EXPECT_EQ(rect->prop.alpha, 255);
  EXPECT_EQ(TFormObjectProperty::AlphaText(254), QStringLiteral("100%"));
}

// A number typed past a box's range gives the object the nearest end, not
// the part typed on the way ("150" passes through 15) or the number held
// before.
TEST_F(ObjectDialogDocument, ANumberTypedPastItsRangeGivesTheNearestEnd) {
  TFormObjectComic comic;
  TFormObjectImg img;
  TFormObjectProperty property;
  neet::CMangaVector* page = Add();
  page->SetComic(L"page");
  comic.GetStyle(page);
  comic.CheckBoxOpen()->setChecked(true);  // the offset box takes keys
  neet::CMangaVector* image = Add();
  neet::CImage32 pixels;
  pixels.Resize(20, 10);
  image->SetImg32(&pixels, neet::vectorTypeImage);
  img.GetStyle(image);
  neet::CMangaVector* rect = Add();
  rect->SetRect(0, 0, 10, 10);
  property.GetStyle(rect);
  property.SetTarget(rect);
  TFormObjectText text;
  text.CheckBoxEdge()->setChecked(true);
  neet::CMangaVector* words = Add();
  words->SetText(L"x");
  words->balloon.AddLine(L"x");
  // What the text editor gives the balloon.
  auto balloon = [&]() -> const neet::CTextBalloon& {
    text.SetStyle(words, false);
    return words->balloon;
  };
  // What OK writes into the object, through the dialog's SetStyle.
  auto written = [](auto& form, const neet::CMangaVector* object, double neet::TMangaVectorProp::*field) {
    neet::TMangaVectorProp p = object->prop;
    form.SetStyle(p);
    return p.*field;
  };
  struct Row {
    const char* box;
    QLineEdit* edit;
    const char* typed;
    std::function<double()> applied;
    double expected;
  };
  const Row rows[] = {
      {"frame bleed", comic.EditCut(), "150", [&] { return written(comic, page, &neet::TMangaVectorProp::cutSize); }, 10.0},
      {"frame spread offset", comic.EditOpen(), "-150",
       [&] { return written(comic, page, &neet::TMangaVectorProp::openOffset); }, -10.0},
      {"image magnification", img.EditZoom(), "20000",
       [&] { return written(img, image, &neet::TMangaVectorProp::zoomx); }, 100.0},
      {"image repeats across", img.findChild<QLineEdit*>(QStringLiteral("EditRepeatX")), "2000",
       [&] {
         neet::TMangaVectorProp p = image->prop;
         img.SetStyle(p);
         return double(p.repeatx);
       },
       1024.0},
      {"rounding ratio", property.ComboBoxFillRound()->lineEdit(), "-20",
       [&] { return written(property, rect, &neet::TMangaVectorProp::roundRate); }, 0.0},
      {"text rotation", text.EditRot(), "200", [&] { return balloon().rotation; }, neet::RotationRadians(180)},
      {"text edge width", text.EditEdge(), "100", [&] { return double(balloon().edgePixel); },
       double(neet::CTextBalloon::kMaxEdge)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.box << " typed " << row.typed);
    ASSERT_NE(row.edit, nullptr);
    Type(row.edit, QString::fromLatin1(row.typed));
    EXPECT_DOUBLE_EQ(row.applied(), row.expected);
  }
}

}  // namespace
