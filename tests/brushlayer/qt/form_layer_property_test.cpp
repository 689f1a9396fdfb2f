// The layer property and halftone dialogs driven headless over a real
// document: loading by layer kind, the value labels, the canvas frame, the
// preview steering the view, live edits that the saved record undoes, the
// colour chooser, and the halftone dialog's typing and hidden filling.
#include "engine/document/manga_layer.h"
#include "engine/view/manga_view_event.h"
#include "tests/panels/layer_list_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "app/brushlayer/form_layer_halftone.h"
#include "app/brushlayer/form_layer_property.h"
#include "tests/support/stub_document_window.h"
#include "tests/windows/shell_fixture.h"

namespace {

using neet::layer_list_test::LayerListDocument;
namespace L = neet::layer_list_test;
using platform::ModalDialog;

// Drives two modal dialogs by synthetic mouse, key and input method events and checks what reaches
// the layers of a real document. The document stub here hands the dialogs the engine, view and
// undo of a test layer list and counts the resize requests they send back. The fixture publishes
// that stub through a fake shell, so a test makes a layer active, loads a dialog from it, sends
// events and then reads the layer, the labels or the view. Code that must act while a dialog is
// open is passed to SetModalAnswer first and runs inside ShowModal, its return value becoming the
// modal result.
class PropDocument : public StubDocumentWindow {
 public:
  neet::CMangaEngine* Engine() override { return &d.doc; }
  neet::CMangaView* View() override { return &d.view; }
  neet::CMangaUndo* Undo() override { return &d.undo; }
  void FormResize() override { ++resizes; }
  LayerListDocument d;
  int resizes = 0;
};

// Every field of the property record.
void ExpectSameProp(const neet::TMangaLayerProp& a, const neet::TMangaLayerProp& b) {
  // The checks are EXPECT and not ASSERT, so one run reports each field that differs. A field
  // added to the property record needs a line here too, or the undo tests will not notice it.
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.visible, b.visible);
  EXPECT_EQ(a.alpha, b.alpha);
  EXPECT_EQ(a.color, b.color);
  EXPECT_EQ(a.draft, b.draft);
  EXPECT_EQ(a.locked, b.locked);
  EXPECT_EQ(a.clipping, b.clipping);
  EXPECT_EQ(a.protectAlpha, b.protectAlpha);
  EXPECT_EQ(a.masking, b.masking);
  EXPECT_EQ(a.maskingType, b.maskingType);
  EXPECT_EQ(a.effectType, b.effectType);
  EXPECT_EQ(a.wcEdgePixel, b.wcEdgePixel);
  EXPECT_EQ(a.wcEdgeAlpha, b.wcEdgeAlpha);
  EXPECT_EQ(a.halftoneType, b.halftoneType);
  EXPECT_EQ(a.halftoneLine, b.halftoneLine);
  EXPECT_EQ(a.aa, b.aa);
  EXPECT_EQ(a.name, b.name);
}

// Member order matters: shell and services are built before the object that takes them, and the
// form comes last, so it is destroyed while the document and the shell still exist.
class FormLayerPropertyTest : public ::testing::Test {
 protected:
  FormLayerPropertyTest() : installed(shell, services) { shell.document = &doc; }
  // The modal answer is static and the tests' lambdas capture their locals by reference, so it is
  // cleared here before it can run in a later test with those locals gone.
  ~FormLayerPropertyTest() override { ModalDialog::SetModalAnswer({}); }

  // Plays the part of the dialog's caller: makes the layer active, loads the form from it and
  // stores its present properties in SavedProp. The form does not restore anything itself in these
  // tests; a test that wants the old state passes SavedProp to SetProp.
  neet::CMangaLayer* Open(int index) {
    doc.d.doc.SetActive(index);
    neet::CMangaLayer* layer = doc.d.At(index);
    form.Initialize(layer);
    form.SavedProp = layer->Prop();
    return layer;
  }
  // A mouse event on the dialog's surface in client pixels.
  void Mouse(QEvent::Type type, int x, int y, bool held) {
    const QPointF p(x, y);
    // Qt names the button that caused the event apart from the buttons that are down. A move has
    // no causing button, and a release names the left button while held is false, because the
    // state is the one after the event.
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, p, form.mapToGlobal(p), changed, held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, without the event queue, so the caller can check the result on
    // the next line.
    QApplication::sendEvent(&form, &event);
  }
  // A full gesture: hover to the start, press, move with the button down, release. With equal
  // start and end points it serves as a click.
  void Drag(int x0, int y0, int x1, int y1) {
    Mouse(QEvent::MouseMove, x0, y0, false);
    Mouse(QEvent::MouseButtonPress, x0, y0, true);
    Mouse(QEvent::MouseMove, x1, y1, true);
    Mouse(QEvent::MouseButtonRelease, x1, y1, false);
  }
  static void AnswerChooser(const QColor* colour) {
    // Must be called before the click that opens the chooser, because the chooser blocks in its
    // own event loop and the timer fires inside that loop. The pointer itself is captured, so the
    // colour has to outlive the call; null means cancel.
    QTimer::singleShot(0, [colour] {
      if (auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
        if (colour) {
          chooser->setCurrentColor(*colour);
          chooser->accept();
        } else {
          chooser->reject();
        }
      }
    });
  }

  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed;
  PropDocument doc;
  TFormLayerProperty form;
};

TEST_F(FormLayerPropertyTest, InitializeByKind) {
  // The layer used here has no layer colour, so the colour controls are off and the channel labels
  // show dashes, while the edge effect is on offer. The tone layer below is the reverse case.
  Open(L::kTop);
  EXPECT_FALSE(form.LabelColor()->isEnabled());
  EXPECT_TRUE(form.ComboBoxEffect()->isEnabled());
  EXPECT_FALSE(form.ComboBoxAA()->isEnabled());
  EXPECT_FALSE(form.CheckBoxHalftone()->isEnabled());
  EXPECT_EQ(form.LabelR()->text(), QStringLiteral("R : ---"));
  EXPECT_EQ(form.LabelEffectValue()->text(), QStringLiteral("-"));
  EXPECT_EQ(form.ComboBoxMode()->count(), 11);
  EXPECT_EQ(form.EditName()->text(), QStringLiteral("Top"));

  Open(L::kTone);
  EXPECT_TRUE(form.LabelColor()->isEnabled());
  EXPECT_TRUE(form.CheckBoxHalftone()->isChecked());
  EXPECT_TRUE(form.ComboBoxHalftoneLine()->isEnabled());
  EXPECT_EQ(form.ComboBoxHalftoneLine()->currentText(), QStringLiteral("60"));
  EXPECT_EQ(form.ComboBoxHalftoneType()->currentIndex(), 0);
  EXPECT_FALSE(form.ComboBoxEffect()->isEnabled());
  // The palette starts from the layer's own colour.
  EXPECT_EQ(form.Palette().GetColor(), neet::Bpp32(0xffff0000u));

  Open(L::kFolder);
  // A folder gets one blend mode more than the 11 of the top layer, so the list has to be refilled
  // when the same form is loaded for another kind.
  EXPECT_EQ(form.ComboBoxMode()->count(), 12);
  // A folder's thumbnail is plain opaque white. Sampling each 17th pixel both ways is enough to
  // find a drawn picture, and ASSERT stops at the first wrong one.
  for (int y = 0; y < form.Thumb().Height(); y += 17)
    for (int x = 0; x < form.Thumb().Width(); x += 17) ASSERT_EQ(form.Thumb().PixelGet(x, y).Value(), 0xffffffffu);

  neet::CMangaLayer* vector = neet::testing_flatten::Append(doc.d.doc, neet::layerTypeVector, 40);
  vector->SetAA(neet::layerAAOff);
  // The appended layer is the last one, so its index is the layer count less one.
  Open(doc.d.doc.LayerNum() - 1);
  EXPECT_TRUE(form.ComboBoxAA()->isEnabled());
  EXPECT_EQ(form.ComboBoxAA()->currentIndex(), 2);
}

TEST_F(FormLayerPropertyTest, GreyLabelsAndOffsetStatus) {
  doc.d.At(L::kTone)->SetColor(neet::Bpp32(0xff808080u));
  Open(L::kTone);
  EXPECT_EQ(form.LabelR()->text(), QStringLiteral("R : 128"));
  EXPECT_EQ(form.LabelB()->text(), QStringLiteral("B : 128"));
  // Density is how dark the grey is: 255 - 128 = 127, and 127 of 255 is 49.8 percent, shown cut to
  // 49 and not rounded to 50.
  EXPECT_EQ(form.LabelDensity()->text(), QStringLiteral("[ 49 % ]"));
  EXPECT_TRUE(form.StatusBar()->currentMessage().isEmpty());
  // One step more in blue, 129 against 128, and the colour is no longer a grey, so the density
  // label must go empty.
  doc.d.At(L::kTone)->SetColor(neet::Bpp32(0xff808081u));
  // The offset is set before Open because the status text is checked right after loading. The
  // unmoved layer above left the status bar empty.
  doc.d.At(L::kTone)->SetOffset(-20, 35);
  Open(L::kTone);
  EXPECT_EQ(form.LabelB()->text(), QStringLiteral("B : 129"));
  EXPECT_TRUE(form.LabelDensity()->text().isEmpty());
  EXPECT_EQ(form.StatusBar()->currentMessage(), QStringLiteral("ofsx:-20 ofsy:35"));
}

TEST_F(FormLayerPropertyTest, PreviewClickCentresTheViewOnThePointOfAMovedLayer) {
  neet::CMangaLayer* layer = doc.d.At(L::kTop);
  layer->SetOffset(100, 50);
  Open(L::kTop);
  // The coordinates below rest on this geometry: a thumbnail 199 pixels wide that starts 9 pixels
  // below the top of the preview box. ASSERT ends the test if it changes, since the later numbers
  // would mean nothing.
  ASSERT_EQ(form.Thumb().Width(), 199);
  ASSERT_EQ(form.ThumbY(), 9);
  const QRect box = TFormLayerProperty::kRectPreview;
  // The thumbnail's point (99, 99) is the layer's (31, 31).
  Mouse(QEvent::MouseMove, box.x() + 99, box.y() + 9 + 99, false);
  Mouse(QEvent::MouseButtonPress, box.x() + 99, box.y() + 9 + 99, true);
  double cx = 0, cy = 0;
  doc.d.view.GetViewCenter(cx, cy);
  // Layer point (31, 31) plus the offset (100, 50) gives the document point (131, 81). Without the
  // offset the view would land on (31, 31).
  EXPECT_NEAR(cx, 131, 1.0);
  EXPECT_NEAR(cy, 81, 1.0);
  // A drag keeps steering; the release changes no property.
  Mouse(QEvent::MouseMove, box.x() + 0, box.y() + 9, true);
  doc.d.view.GetViewCenter(cx, cy);
  EXPECT_NEAR(cx, 100, 1.0);
  EXPECT_NEAR(cy, 50, 1.0);
  Mouse(QEvent::MouseButtonRelease, box.x(), box.y() + 9, false);
  ExpectSameProp(layer->Prop(), form.SavedProp);
  // Tests one bit of the broadcasts the fake shell has gathered; other bits may be set as well.
  EXPECT_NE(shell.broadcasts & 0x10, 0);
}

TEST_F(FormLayerPropertyTest, NeedleLayersGetAThumbAndSafeClicks) {
  // Scaling 32760 pixels into the preview brings the one-pixel side far below a pixel, so each
  // thumbnail side has to be kept at 1 or more. Both orientations are tried, as width and height
  // can fail separately.
  for (const auto& size : {std::pair{1, 32760}, std::pair{32760, 1}}) {
    neet::CMangaLayer* layer = doc.d.At(L::kTone);
    ASSERT_TRUE(layer->Initialize(size.first, size.second));
    // The thumbnail has to be rebuilt after the layer changes size and before Open loads it into
    // the form.
    layer->ResizeThumb();
    Open(L::kTone);
    EXPECT_GE(form.Thumb().Width(), 1);
    EXPECT_GE(form.Thumb().Height(), 1);
    const QRect box = TFormLayerProperty::kRectPreview;
    // The corners can lie outside so thin a thumbnail. A division by a zero side would show up as
    // an infinite or undefined view centre.
    for (const QPoint& p : {box.topLeft(), box.center(), box.bottomRight()}) {
      Mouse(QEvent::MouseMove, p.x(), p.y(), false);
      Mouse(QEvent::MouseButtonPress, p.x(), p.y(), true);
      Mouse(QEvent::MouseButtonRelease, p.x(), p.y(), false);
      double cx = 0, cy = 0;
      doc.d.view.GetViewCenter(cx, cy);
      EXPECT_TRUE(std::isfinite(cx) && std::isfinite(cy));
    }
  }
}

TEST_F(FormLayerPropertyTest, OpacitySliderLeavesASnappedColourAlone) {
  neet::CMangaLayer* layer = doc.d.At(L::kTone);
  // The slider must write the opacity alone. If it also wrote back a colour taken from the picker,
  // this grey could come back as a neighbouring value.
  layer->SetColor(neet::Bpp32(0xff7f7f7fu));
  Open(L::kTone);
  const QRect bar = TFormLayerProperty::kRectAlpha;
  Drag(bar.x() + 100, bar.center().y(), bar.x() + 60, bar.center().y());
  EXPECT_EQ(layer->Color(), neet::Bpp32(0xff7f7f7fu));
  EXPECT_LT(layer->Alpha(), 255);
  // The percent is cut, not rounded: an opacity of 128 gives 50.19 and reads 50%, and 127 gives
  // 49.8 and reads 49%.
  EXPECT_EQ(form.LabelAlpha()->text(), QString::number(int(layer->Alpha() / 255.0 * 100)) + "%");
  EXPECT_GT(doc.resizes, 0);
  // A drag in the picker's square does set the colour.
  const QRect grad = TFormLayerProperty::kRectGrad;
  Drag(grad.x() + 100, grad.y() + 10, grad.x() + 110, grad.y() + 20);
  EXPECT_NE(layer->Color(), neet::Bpp32(0xff7f7f7fu));
  // The layer takes exactly the colour the palette reports, whatever value the picker settled on.
  EXPECT_EQ(layer->Color(), form.Palette().GetColor());
}

// The arrow stops between whole opacities; the label shows the percent of
// the whole opacity the layer takes, as the layer window shows it after OK.
TEST_F(FormLayerPropertyTest, OpacityLabelIsThePercentOfTheLayersOpacity) {
  neet::CMangaLayer* layer = Open(L::kTop);
  const QRect bar = TFormLayerProperty::kRectAlpha;
  int differing = 0;  // places where the arrow's own percent is another
  // Clicks on each pixel column of the bar, since the two percents part only at some places. An
  // arrow at 127.6 would read 50 by itself, while a layer opacity of 127 reads 49.
  for (int dx = 0; dx < bar.width(); ++dx) {
    Drag(bar.x() + dx, bar.center().y(), bar.x() + dx, bar.center().y());
    const int percent = int(layer->Alpha() / 255.0 * 100);
    ASSERT_EQ(form.LabelAlpha()->text(), QString::number(percent) + "%") << "at " << dx << ", opacity " << int(layer->Alpha());
    if (int(form.AlphaBar().Pos(0) / 255.0 * 100) != percent) ++differing;
  }
  // Keeps the loop from passing for nothing: if the arrow never differed from the layer, the label
  // check could not tell which of the two it shows.
  EXPECT_GT(differing, 0) << "no place tells the two apart";
}

TEST_F(FormLayerPropertyTest, EveryLiveChangeIsUndoneBySavedProp) {
  // The two kinds complement each other: the tone layer has a colour and no edge effect, the top
  // layer an effect and no layer colour.
  for (int index : {int(L::kTone), int(L::kTop)}) {
    neet::CMangaLayer* layer = Open(index);
    const neet::TMangaLayerProp before = layer->Prop();
    // Runs inside ShowModal in place of the user, so the edits below reach the layer while the
    // dialog is open.
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      form.ComboBoxMode()->setCurrentIndex(3);
      // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
      // the test emits it by hand.
      Q_EMIT form.ComboBoxMode()->activated(3);
      form.CheckBoxDraft()->setChecked(true);
      form.EditName()->setText(QStringLiteral("renamed"));
      const QRect bar = TFormLayerProperty::kRectAlpha;
      Drag(bar.x() + 100, bar.center().y(), bar.x() + 30, bar.center().y());
      const QRect grad = TFormLayerProperty::kRectGrad;
      Drag(grad.x() + 60, grad.y() + 60, grad.x() + 70, grad.y() + 40);
      // True for the top layer and false for the tone layer, whose effect list is disabled.
      if (form.ComboBoxEffect()->isEnabled()) {
        form.ComboBoxEffect()->setCurrentIndex(2);
        Q_EMIT form.ComboBoxEffect()->activated(2);
        const QRect edge = TFormLayerProperty::kRectEffect;
        // The drag ends 100 pixels into the bar, so the edge width must pass 5. The label then has
        // to show the width the layer took, with its unit.
        Drag(edge.x() + 5, edge.center().y(), edge.x() + 100, edge.center().y());
        EXPECT_EQ(layer->EffectType(), 2);
        EXPECT_GT(layer->EffectWcPixel(), 5);
        EXPECT_EQ(form.LabelEffectValue()->text(), QString::number(layer->EffectWcPixel()) + " px");
      }
      // Shows that the edits did reach the layer; otherwise the comparison after the undo would
      // hold without anything having been undone.
      EXPECT_NE(layer->Mode(), before.mode);
      EXPECT_NE(layer->Alpha(), before.alpha);
      EXPECT_TRUE(layer->Draft());
      return platform::kModalCancel;
    });
    EXPECT_EQ(form.ShowModal(), platform::kModalCancel);
    // The name is the caller's to apply.
    EXPECT_EQ(layer->Name(), before.name);
    // Undoing is one SetProp with the record Open saved. The check compares with a separate copy,
    // so a SavedProp altered during the dialog would be noticed too.
    layer->SetProp(form.SavedProp);
    ExpectSameProp(layer->Prop(), before);
  }
}

// A dialog closed while a drag is held (Escape or Enter before the release)
// takes the drag with it: the next opening leaves the layer alone until the
// user presses again.
TEST_F(FormLayerPropertyTest, ClosingMidDragLeavesNoDragArmed) {
  const QRect grad = TFormLayerProperty::kRectGrad;
  const QRect bar = TFormLayerProperty::kRectAlpha;
  const QPoint drags[] = {{grad.x() + 60, grad.y() + 60}, {bar.x() + 100, bar.center().y()}};
  for (const QPoint& start : drags) {
    SCOPED_TRACE(start.y());
    neet::CMangaLayer* layer = Open(L::kTone);
    // Presses on the picker or the slider, drags, and ends the dialog with no release event, which
    // leaves the drag open at closing time.
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      Mouse(QEvent::MouseMove, start.x(), start.y(), false);
      Mouse(QEvent::MouseButtonPress, start.x(), start.y(), true);
      Mouse(QEvent::MouseMove, start.x() - 30, start.y() + 20, true);
      return platform::kModalCancel;
    });
    EXPECT_EQ(form.ShowModal(), platform::kModalCancel);
    // Takes back what the broken-off drag did, so the second opening starts from the layer's first
    // state.
    layer->SetProp(form.SavedProp);

    Open(L::kTone);
    // Both the record and the label are read after the reopening, because they stand for what the
    // passing pointer must not change.
    const neet::TMangaLayerProp before = layer->Prop();
    const QString label = form.LabelAlpha()->text();
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      // The pointer only passes over the picker and the slider, then
      // clicks the empty corner of the dialog.
      Mouse(QEvent::MouseMove, grad.x() + 20, grad.y() + 100, false);
      Mouse(QEvent::MouseMove, bar.x() + 10, bar.center().y(), false);
      EXPECT_EQ(form.LabelAlpha()->text(), label);
      Mouse(QEvent::MouseMove, 240, 380, false);
      Mouse(QEvent::MouseButtonPress, 240, 380, true);
      Mouse(QEvent::MouseButtonRelease, 240, 380, false);
      return platform::kModalOk;
    });
    EXPECT_EQ(form.ShowModal(), platform::kModalOk);
    // No SetProp comes between closing and this check, so a stray edit would still be on the
    // layer.
    ExpectSameProp(layer->Prop(), before);
  }
}

TEST_F(FormLayerPropertyTest, ColourChooserRoundTripAndCancel) {
  neet::CMangaLayer* layer = Open(L::kTone);
  const QPoint swatch = TFormLayerProperty::kRectSwatch.center();
  const QColor red(255, 0, 0);
  // The answer is queued first; the click on the swatch does not return until the chooser has
  // closed.
  AnswerChooser(&red);
  Drag(swatch.x(), swatch.y(), swatch.x(), swatch.y());
  EXPECT_EQ(layer->Color(), neet::Bpp32(0xffff0000u));
  // Set on the layer behind the form's back. A cancelled chooser must write nothing, and a colour
  // written back from the earlier red would differ from this one.
  layer->SetColor(neet::Bpp32(0xff123456u));
  AnswerChooser(nullptr);
  Drag(swatch.x(), swatch.y(), swatch.x(), swatch.y());
  EXPECT_EQ(layer->Color(), neet::Bpp32(0xff123456u));
  // The swatch is idle for a layer without a layer colour.
  Open(L::kTop);
  const neet::TBpp32 colour = doc.d.At(L::kTop)->Color();
  // No chooser answer is queued for this click, since none may open.
  Drag(swatch.x(), swatch.y(), swatch.x(), swatch.y());
  EXPECT_EQ(doc.d.At(L::kTop)->Color(), colour);
}

TEST_F(FormLayerPropertyTest, NamePresetsAndActivation) {
  // A single ampersand in a Qt menu text marks the shortcut letter, so the entry must double it,
  // while the name field must get the name with just one.
  shell.config.layerNames[0] = L"Line & Ink";
  // Items count from 0, so index 13 is the fourteenth name.
  shell.config.layerNames[13] = L"Undefined 14";
  Open(L::kTop);
  form.SpeedButtonClick();
  // The menu is closed again at once; its actions can be triggered without it being on screen.
  form.PopupMenu()->hide();
  EXPECT_EQ(form.LayerItem(0)->text(), QStringLiteral("Line && Ink"));
  form.LayerItem(0)->trigger();
  EXPECT_EQ(form.EditName()->text(), QStringLiteral("Line & Ink"));
  form.LayerItem(13)->trigger();
  EXPECT_EQ(form.EditName()->text(), QStringLiteral("Undefined 14"));
  // Activation gives the name field the focus and its whole text.
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.EditName()->selectedText(), form.EditName()->text());
    return platform::kModalOk;
  });
  EXPECT_EQ(form.ShowModal(), platform::kModalOk);
  // The real modal loop ends with the OK button.
  ModalDialog::SetModalAnswer({});
  QTimer::singleShot(0, [this] { form.BitBtnOk()->click(); });
  EXPECT_EQ(form.ShowModal(), platform::kModalOk);
}

// Builds on the property fixture for its shell, document and event helpers, and adds the second
// dialog, which is destroyed before them.
class FormLayerHalftoneTest : public FormLayerPropertyTest {
 protected:
  TFormLayerHalftone halftone;
};

TEST_F(FormLayerHalftoneTest, TypingAppliesEachKeyAndHiddenFillingDoesNot) {
  neet::CMangaLayer* tone = doc.d.At(L::kTone);
  // LoadControls is given a type and a line count but no layer, so the layer to edit is made
  // active here.
  doc.d.doc.SetActive(L::kTone);
  // Loads values that differ from the layer's own, none and 30. Filling the controls must not
  // count as an edit, so the layer keeps its circle screen at 60.
  halftone.LoadControls(neet::halftoneNone, 30);
  EXPECT_EQ(tone->HalftoneType(), neet::halftoneCircle);
  EXPECT_EQ(tone->HalftoneLine(), 60);
  EXPECT_FALSE(halftone.ComboBoxHalftoneLine()->isEnabled());
  // Loads the layer's real values, so the dialog opens with the halftone on and the controls
  // enabled.
  halftone.LoadControls(tone->HalftoneType(), tone->HalftoneLine());

  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    QLineEdit* edit = halftone.ComboBoxHalftoneLine()->lineEdit();
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(tone->HalftoneLine(), 60);  // the empty field applies nothing
    QTest::keyClick(edit, Qt::Key_4);
    // The lowest line count is 5, so the 4 typed on the way to 45 is raised to 5. The field keeps
    // the 4, and so the next key makes 45.
    EXPECT_EQ(tone->HalftoneLine(), 5);
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(tone->HalftoneLine(), 45);
    QTest::keyClick(edit, Qt::Key_A);
    // The letter gives no new number, and the last good value stays on the layer.
    EXPECT_EQ(tone->HalftoneLine(), 45);
    edit->setText(QStringLiteral("40"));
    halftone.ComboBoxHalftoneType()->setCurrentIndex(1);
    // Emitted by hand, as setCurrentIndex alone does not announce a user's choice.
    Q_EMIT halftone.ComboBoxHalftoneType()->activated(1);
    EXPECT_EQ(tone->HalftoneType(), neet::halftoneXLine);
    EXPECT_EQ(tone->HalftoneLine(), 40);
    // A copy, not a reference, so it keeps the lined screen when the preview is drawn again below.
    const neet::CImage32 lined = halftone.Preview();
    halftone.CheckBoxHalftone()->setChecked(false);
    EXPECT_EQ(tone->HalftoneType(), neet::halftoneNone);
    EXPECT_FALSE(halftone.ComboBoxHalftoneType()->isEnabled());
    // Without a screen the preview is the plain ramp.
    EXPECT_NE(halftone.Preview().PixelGet(100, 30), lined.PixelGet(100, 30));
    // Unticked, the screen goes even when the field holds no number.
    halftone.CheckBoxHalftone()->setChecked(true);
    edit->setText(QStringLiteral("4a"));
    halftone.CheckBoxHalftone()->setChecked(false);
    EXPECT_EQ(tone->HalftoneType(), neet::halftoneNone);
    return platform::kModalOk;
  });
  EXPECT_EQ(halftone.ShowModal(), platform::kModalOk);
  // Enter never appends the typed text to the list.
  EXPECT_EQ(halftone.ComboBoxHalftoneLine()->count(), 8);
}

// A click into the line field gives the focus to the list itself (the field's
// focus proxy): the keys a user types arrive there, not at the field.
TEST_F(FormLayerHalftoneTest, KeysTypedWhereTheFocusIsApplyEachKey) {
  neet::CMangaLayer* tone = doc.d.At(L::kTone);
  doc.d.doc.SetActive(L::kTone);
  halftone.LoadControls(tone->HalftoneType(), tone->HalftoneLine());
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    QComboBox* list = halftone.ComboBoxHalftoneLine();
    list->lineEdit()->clear();
    const neet::CImage32 before = halftone.Preview();
    // The keys go to the list and not to its line edit, unlike in the test before. The 2 is below
    // the least line count and gives 5; with the 5 after it the field reads 25 and applies as it
    // stands.
    QTest::keyClick(list, Qt::Key_2);
    EXPECT_EQ(tone->HalftoneLine(), 5);
    QTest::keyClick(list, Qt::Key_5);
    EXPECT_EQ(list->currentText(), QStringLiteral("25"));
    EXPECT_EQ(tone->HalftoneLine(), 25);
    // The preview follows the typed screen.
    int changed = 0;
    // Compares the whole preview with the copy taken before typing and adds one for each pixel
    // that differs.
    for (int y = 0; y < before.Height(); ++y)
      for (int x = 0; x < before.Width(); ++x) changed += halftone.Preview().PixelGet(x, y) != before.PixelGet(x, y);
    EXPECT_GT(changed, 0);
    return platform::kModalCancel;
  });
  halftone.ShowModal();
}

// Text that comes without a key of its own: pasted from the field's menu,
// or committed by an input method (full-width digits, as a Japanese one
// gives them). Each applies at once and the preview follows.
TEST_F(FormLayerHalftoneTest, PastedAndInputMethodTextApplies) {
  neet::CMangaLayer* tone = doc.d.At(L::kTone);
  doc.d.doc.SetActive(L::kTone);
  halftone.LoadControls(tone->HalftoneType(), tone->HalftoneLine());
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    QLineEdit* edit = halftone.ComboBoxHalftoneLine()->lineEdit();
    const neet::CImage32 before = halftone.Preview();
    // Selecting everything makes the paste replace the old number instead of adding digits to it.
    edit->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("35"));
    edit->paste();
    EXPECT_EQ(tone->HalftoneLine(), 35);
    int changed = 0;
    for (int y = 0; y < before.Height(); ++y)
      for (int x = 0; x < before.Width(); ++x) changed += halftone.Preview().PixelGet(x, y) != before.PixelGet(x, y);
    EXPECT_GT(changed, 0);
    // Without this the committed digits would join the pasted 35.
    edit->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("２５"));
    // Sent straight to the line edit, as an input method would commit it; there is no key event to
    // react to.
    QCoreApplication::sendEvent(edit, &commit);
    // The field keeps the full-width digits as typed, while the layer gets the plain number 25:
    // the conversion happens in reading the text, not in the field.
    EXPECT_EQ(edit->text(), QStringLiteral("２５"));
    EXPECT_EQ(tone->HalftoneLine(), 25);
    return platform::kModalCancel;
  });
  // The result is not checked, because the edits were already verified on the layer while the
  // dialog was open.
  halftone.ShowModal();
}

}  // namespace
