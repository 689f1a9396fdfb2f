// The document window's click-menu and transform-panel commands, files
// dropped on it, and the main window's clipboard, colour, grey-filter and
// snap-preset commands, driven as a user reaches them.
#include "app/shell/mdi_child.h"

#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/undo_types.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/brushlayer/form_layer.h"
#include "app/registry/window_registry.h"
#include "app/shell/command_rules.h"
#include "app/windows/form_bg_color.h"
#include "app/windows/form_koma_div.h"
#include "app/windows/form_name.h"
#include "platform/os/clipboard.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/up_down.h"
#include "tests/project/qt/dialog_driving.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/support/tile_pixels.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// Every pixel of a 32-bit layer image, row by row.
using test_support::Pixels;

QAction* MenuItem(QMenu* menu, const char* name) {
  return menu->findChild<QAction*>(QString::fromLatin1(name));
}

class DocumentCommandsTest : public MainWindowFixture {
 protected:
  DocumentCommandsTest() {
    FormKomaDiv = &komaDiv;
    FormName = &name;
    FormBgColor = &bgColor;
  }
  ~DocumentCommandsTest() override {
    platform::ModalDialog::SetModalAnswer({});
    FormKomaDiv = nullptr;
    FormName = nullptr;
    FormBgColor = nullptr;
    FormLayer = nullptr;
  }
  // Closing the window asks to save (the answer keeps it open).
  void ExpectCloseAsksToSave(TMDIChild* child) {
    services.messages.clear();
    services.answer = platform::MessageResult::Cancel;
    bool canClose = true;
    child->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].rfind(L"Save before closing?", 0), 0u);
  }
  // A 256 × 128 document whose layer holds a different colour in every pixel.
  TMDIChild* Patterned(neet::TLayerType type = neet::layerType32) {
    TMDIChild* child = form.CreateDocument(256, 128, 600, type, false, neet::Bpp32(0), -1);
    form.SetChildViewSetting(child);
    if (type == neet::layerType32) {
      neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
          layer.Image32().PixelSet(x, y, neet::TBpp32{uint8_t(x), uint8_t(3 * y), uint8_t(x ^ y), 255});
      layer.OnUpdate();
    }
    child->Undo()->Clear();
    return child;
  }
  // A vector layer holding one 200 × 100 frame at (10, 10), divided with
  // gutters of 5 pixels.
  TMDIChild* Framed() {
    form.System().frameMarginUnit = 1;
    form.System().frameMarginX = 5;
    form.System().frameMarginY = 5;
    TMDIChild* child = form.CreateDocument(400, 300, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
    child->Engine()->AddVector(child->Engine()->ActiveLayer(), 0)->SetFrameRect(10, 10, 200, 100, 1);
    return child;
  }
  // Framed, with no history, its click menu opened inside the frame and
  // every dialog answered OK and counted in `dialogs`.
  TMDIChild* FramedMenuOpen() {
    TMDIChild* child = Framed();
    child->Undo()->Clear();
    child->Hub()->MouseEvent().snapImageX = 100;
    child->Hub()->MouseEvent().snapImageY = 60;
    platform::ModalDialog::SetModalAnswer([this](platform::ModalDialog&) {
      ++dialogs;
      return platform::kModalOk;
    });
    return child;
  }
  int dialogs = 0;
  // The main menu's item of that name, as a click on it runs it.
  QAction* Item(const char* itemName) {
    QAction* item = form.MenuItem(QString::fromLatin1(itemName));
    EXPECT_NE(item, nullptr) << itemName;
    return item;
  }
  static std::string LastUndo(TMDIChild* child) {
    const neet::TUndoData* data = child->Undo()->NextUndo();
    return data ? data->name : std::string();
  }
  // A transform of the whole active layer with its panel shown.
  TMDIChild* Transforming() {
    TMDIChild* child = Patterned();
    form.BeginTransforming();
    EXPECT_TRUE(child->PanelTransform->isVisible());
    return child;
  }

  TFormKomaDiv komaDiv{&form};
  TFormName name{&form};
  TFormBgColor bgColor{&form};
};

// ---- Snap and shape items of the click menus ----

TEST_F(DocumentCommandsTest, SnapItemsSetTheSharedSnapAndTheCentresFollowThePress) {
  TMDIChild* child = Patterned();
  neet::CMangaAlign& align = *form.SharedAlign();
  neet::CMangaEventMouse& mouse = child->Hub()->MouseEvent();
  mouse.pressImageX = 33.75;
  mouse.pressImageY = 20.5;

  MenuItem(child->PopupMenuBrush, "ItemSnapRad")->trigger();
  EXPECT_EQ(align.Brush(), neet::alignBrushRadial);
  MenuItem(child->PopupMenuBrush, "ItemSnapCenter")->trigger();
  EXPECT_EQ(align.Brush(), neet::alignBrushRadial);
  EXPECT_EQ(align.centerX, 33);
  EXPECT_EQ(align.centerY, 20);

  MenuItem(child->PopupMenuBrush, "ItemSnapCurve")->trigger();
  MenuItem(child->PopupMenuBrush, "ItemCurveSnapCenter")->trigger();
  EXPECT_TRUE(align.fixedCentreSet);
  EXPECT_DOUBLE_EQ(align.fixedCentre.x, 33.75);
  EXPECT_DOUBLE_EQ(align.fixedCentre.y, 20.5);
  MenuItem(child->PopupMenuBrush, "ItemCurveSnapCenterEnd")->trigger();
  EXPECT_FALSE(align.fixedCentreSet);
  const bool fixed = align.noScale;
  MenuItem(child->PopupMenuBrush, "ItemCurveSnapFixed")->trigger();
  EXPECT_EQ(align.noScale, !fixed);
  MenuItem(child->PopupMenuBrush, "ItemCurveSnapFixed")->trigger();
  EXPECT_EQ(align.noScale, fixed);

  MenuItem(child->PopupMenuBrush, "ItemSnapWay")->trigger();
  EXPECT_EQ(align.Brush(), neet::alignBrushParallel);
  EXPECT_TRUE(align.editing);
  EXPECT_EQ(align.parallelPoint.x, 33);
  EXPECT_EQ(align.parallelPoint.y, 20);
  MenuItem(child->PopupMenuBrush, "ItemSnapNone")->trigger();
  EXPECT_EQ(align.Brush(), neet::alignBrushNone);

  MenuItem(child->PopupMenuShape, "ItemShapeRuler2")->trigger();
  EXPECT_EQ(align.Shape(), neet::alignShapeMm);
  MenuItem(child->PopupMenuShape, "ItemShapeNone")->trigger();
  EXPECT_EQ(align.Shape(), neet::alignShapeNone);
}

TEST_F(DocumentCommandsTest, ParallelCommandStartsThenCancelsTheDirectionPick) {
  // Without a document only the kind changes.
  form.DoSnapBrush(1);
  neet::CMangaAlign& align = *form.SharedAlign();
  EXPECT_EQ(align.Brush(), neet::alignBrushParallel);
  EXPECT_FALSE(align.editing);

  TMDIChild* child = Patterned();
  align.SetBrush(neet::alignBrushNone);
  child->Hub()->MouseEvent().pointerImageX = 70.9;
  child->Hub()->MouseEvent().pointerImageY = 12.2;
  Item("SnapBrushParaItem")->trigger();
  EXPECT_EQ(align.Brush(), neet::alignBrushParallel);
  EXPECT_TRUE(align.editing);
  EXPECT_EQ(align.parallelPoint.x, 70);
  EXPECT_EQ(align.parallelPoint.y, 12);
  Item("SnapBrushParaItem")->trigger();
  EXPECT_FALSE(align.editing);
  EXPECT_EQ(align.Brush(), neet::alignBrushParallel);
  child->StartRulerNone();
  EXPECT_EQ(align.Brush(), neet::alignBrushNone);
  // A curve being placed gives way to the direction pick.
  align.SetBrush(neet::alignBrushCurve);
  align.editing = true;
  form.DoSnapBrush(1);
  EXPECT_EQ(align.Brush(), neet::alignBrushParallel);
  EXPECT_TRUE(align.editing);
}

// ---- Frame division ----

// The gaps between the cells of a 2 × 2 division of a 100 × 50 frame at
// (10, 10), typed as the user types them.
TEST_F(DocumentCommandsTest, DivisionDialogGapsAreReadByTheirRules) {
  const struct {
    const char* x;
    const char* y;
    int gapX, gapY;
  } cases[] = {{"x", "5", 0, 0}, {"5", "x", 5, 0}, {"-3", "4", 0, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " / " + c.y);
    TMDIChild* child = form.CreateDocument(400, 300, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
    neet::CMangaEngine& engine = *child->Engine();
    neet::CMangaLayer* layer = engine.ActiveLayer();
    engine.AddVector(layer, 0)->SetFrameRect(10, 10, 100, 50, 1);
    child->Undo()->Clear();
    child->Hub()->MouseEvent().snapImageX = 40.7;
    child->Hub()->MouseEvent().snapImageY = 30.2;
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      komaDiv.UpDownRow()->SetPosition(2);
      komaDiv.UpDownColumn()->SetPosition(2);
      testing_support::Choose(komaDiv.ComboBoxFrameMarginUnit(), 1);
      testing_support::TypeInto(komaDiv.EditFrameMarginX(), QString::fromLatin1(c.x));
      testing_support::TypeInto(komaDiv.EditFrameMarginY(), QString::fromLatin1(c.y));
      return platform::kModalOk;
    });
    MenuItem(child->PopupMenuDiv, "KomaDivItem3")->trigger();
    auto& objects = layer->Vectors();
    ASSERT_EQ(objects.count(), 4);
    std::set<int> xs, ys;
    int w = 0, h = 0;
    for (int i = 0; i < 4; ++i) {
      xs.insert(objects[i]->rect.x);
      ys.insert(objects[i]->rect.y);
      w = objects[i]->rect.w;
      h = objects[i]->rect.h;
    }
    ASSERT_EQ(xs.size(), 2u);
    ASSERT_EQ(ys.size(), 2u);
    EXPECT_EQ(*xs.rbegin() - (*xs.begin() + w), c.gapX);
    EXPECT_EQ(*ys.rbegin() - (*ys.begin() + h), c.gapY);
    EXPECT_EQ(child->Undo()->Count(), 1);
  }
  // Cancel divides nothing.
  TMDIChild* child = Active();
  const int count = child->Engine()->ActiveLayer()->Vectors().count();
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalCancel; });
  MenuItem(child->PopupMenuShape, "KomaDivItem")->trigger();
  EXPECT_EQ(child->Engine()->ActiveLayer()->Vectors().count(), count);
}

TEST_F(DocumentCommandsTest, RowAndColumnItemsCutTheFrameAtTheSnappedPointer) {
  TMDIChild* child = Framed();
  neet::CMangaLayer* layer = child->Engine()->ActiveLayer();
  child->Hub()->MouseEvent().snapImageX = 100.9;
  child->Hub()->MouseEvent().snapImageY = 60.6;
  MenuItem(child->PopupMenuBrush, "RowDivItem2")->trigger();
  ASSERT_EQ(layer->Vectors().count(), 2);
  // The upper piece ends above row 60, the lower one starts below it.
  EXPECT_LT(layer->Vectors()[1]->rect.y + layer->Vectors()[1]->rect.h, 60);
  EXPECT_GT(layer->Vectors()[0]->rect.y, 60);
  child->Hub()->MouseEvent().snapImageY = 30;
  MenuItem(child->PopupMenuDiv, "ColumnDivItem3")->trigger();
  EXPECT_EQ(layer->Vectors().count(), 3);
  EXPECT_EQ(child->Undo()->Count(), 2);
}

// A locked frame layer keeps its frames whole from the click menus as from
// the frame tool, and says why; the division dialog is not even asked.
TEST_F(DocumentCommandsTest, DivisionItemsOnALockedLayerAreRefusedWithAMessage) {
  TMDIChild* child = FramedMenuOpen();
  neet::CMangaLayer* layer = child->Engine()->ActiveLayer();
  layer->SetLocked(true);
  const struct {
    QMenu* menu;
    const char* item;
  } items[] = {{child->PopupMenuBrush, "RowDivItem2"},
               {child->PopupMenuDiv, "ColumnDivItem3"},
               {child->PopupMenuShape, "KomaDivItem"}};
  for (const auto& c : items) {
    SCOPED_TRACE(c.item);
    services.messages.clear();
    MenuItem(c.menu, c.item)->trigger();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], L"Cannot edit because the layer is locked");
    EXPECT_EQ(layer->Vectors().count(), 1);
    EXPECT_EQ(child->Undo()->Count(), 0);
    EXPECT_FALSE(child->Engine()->Edited());
  }
  EXPECT_EQ(dialogs, 0);

  layer->SetLocked(false);
  services.messages.clear();
  MenuItem(child->PopupMenuBrush, "RowDivItem2")->trigger();
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(layer->Vectors().count(), 2);
}

// A hidden frame layer keeps its frames whole from the click menus, as the
// frame tool leaves them, and the division dialog is not asked.
TEST_F(DocumentCommandsTest, DivisionItemsOnAHiddenLayerLeaveItsFramesWhole) {
  TMDIChild* child = FramedMenuOpen();
  neet::CMangaLayer* layer = child->Engine()->ActiveLayer();
  layer->SetVisible(false);
  for (const char* item : {"RowDivItem2", "ColumnDivItem2", "KomaDivItem2"}) {
    SCOPED_TRACE(item);
    MenuItem(child->PopupMenuBrush, item)->trigger();
    EXPECT_EQ(layer->Vectors().count(), 1);
    EXPECT_EQ(child->Undo()->Count(), 0);
    EXPECT_FALSE(child->Engine()->Edited());
  }
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(services.messages.empty());
}

// ---- Transform panel ----

TEST_F(DocumentCommandsTest, TurnButtonsStepFifteenDegreesMirroredTheOtherWay) {
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "plain");
    TMDIChild* child = Patterned();
    if (mirrored) form.SetView(0);
    ASSERT_EQ(child->View()->info->UseMirror(), mirrored);
    form.BeginTransforming();
    ASSERT_TRUE(child->PanelTransform->isVisible());
    for (int i = 0; i < 3; ++i) QTest::mouseClick(child->SpeedButtonRight, Qt::LeftButton);
    const double expected = (mirrored ? -45.0 : 45.0) * kPi / 180.0;
    EXPECT_NEAR(std::remainder(child->View()->floating->TransformRot() - expected, 2 * kPi), 0.0, 1e-9);
    EXPECT_TRUE(child->BitBtnOk->isEnabled());
    QTest::mouseClick(child->SpeedButtonLeft, Qt::LeftButton);
    const double back = (mirrored ? -30.0 : 30.0) * kPi / 180.0;
    EXPECT_NEAR(std::remainder(child->View()->floating->TransformRot() - back, 2 * kPi), 0.0, 1e-9);
    child->CancelTransform();
  }
}

TEST_F(DocumentCommandsTest, ApplyCommitsOneStepAndCancelPutsThePixelsBack) {
  TMDIChild* child = Patterned();
  neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
  const std::vector<uint32_t> before = Pixels(layer.Image32());
  form.BeginTransforming();
  QTest::mouseClick(child->SpeedButtonRight, Qt::LeftButton);
  QTest::mouseClick(child->BitBtnCancel, Qt::LeftButton);
  EXPECT_FALSE(child->PanelTransform->isVisible());
  EXPECT_FALSE(child->View()->floating->TransformMode());
  EXPECT_EQ(Pixels(layer.Image32()), before);
  EXPECT_EQ(child->Undo()->Count(), 0);

  form.BeginTransforming();
  QTest::mouseClick(child->SpeedButtonRight, Qt::LeftButton);
  QTest::mouseClick(child->BitBtnOk, Qt::LeftButton);
  EXPECT_FALSE(child->PanelTransform->isVisible());
  EXPECT_FALSE(child->View()->floating->TransformMode());
  EXPECT_NE(Pixels(child->Engine()->ActiveLayer()->Image32()), before);
  EXPECT_EQ(child->Undo()->Count(), 1);
}

TEST_F(DocumentCommandsTest, EscapeGivesUpTheTransformUnlessAHandleIsHeld) {
  TMDIChild* child = Patterned();
  const std::vector<uint32_t> before = Pixels(child->Engine()->ActiveLayer()->Image32());
  // From the canvas, from the panel's own controls (which pass the key on)
  // and from the main window, as a tool window hands its keys over.
  const struct {
    const char* name;
    QWidget* target;
  } cases[] = {{"canvas", child->CanvasWidget},
               {"turn button", child->SpeedButtonRight},
               {"filter box", child->ComboBoxFilter},
               {"main window", &form}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form.BeginTransforming();
    QTest::mouseClick(child->SpeedButtonRight, Qt::LeftButton);
    ASSERT_TRUE(child->View()->floating->TransformMode());
    QTest::keyClick(c.target, Qt::Key_Escape);
    EXPECT_FALSE(child->PanelTransform->isVisible());
    EXPECT_FALSE(child->View()->floating->TransformMode());
    EXPECT_EQ(Pixels(child->Engine()->ActiveLayer()->Image32()), before);
    EXPECT_EQ(child->Undo()->Count(), 0);
  }
  // Under a held button the drag goes on to its release.
  form.BeginTransforming();
  QTest::mousePress(child->CanvasWidget, Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_TRUE(child->Hub()->MousePressed());
  QTest::keyClick(child->CanvasWidget, Qt::Key_Escape);
  EXPECT_TRUE(child->View()->floating->TransformMode());
  QTest::mouseRelease(child->CanvasWidget, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::keyClick(child->CanvasWidget, Qt::Key_Escape);
  EXPECT_FALSE(child->View()->floating->TransformMode());
}

TEST_F(DocumentCommandsTest, PerspectiveBoxAndFilterChoiceReachTheTransform) {
  TMDIChild* child = Transforming();
  QTest::mouseClick(child->CheckBoxPersp, Qt::LeftButton);
  EXPECT_FALSE(child->View()->floating->Perspective());
  QTest::mouseClick(child->CheckBoxPersp, Qt::LeftButton);
  EXPECT_TRUE(child->View()->floating->Perspective());

  // Only the user's choice is remembered for the next window.
  child->ComboBoxFilter->setCurrentIndex(0);
  EXPECT_EQ(form.CreateDocument(32, 32, 600, neet::layerType32, false, neet::Bpp32(0), -1)->ComboBoxFilter->currentIndex(), 1);
  testing_support::Choose(child->ComboBoxFilter, 2);
  EXPECT_EQ(form.CreateDocument(32, 32, 600, neet::layerType32, false, neet::Bpp32(0), -1)->ComboBoxFilter->currentIndex(), 2);
  testing_support::Choose(child->ComboBoxFilter, 1);
}

// ---- Dropped files ----

TEST_F(DocumentCommandsTest, DroppedFilesBecomeLayersInTheirOrderWhateverTheNameLength) {
  TFormLayer layerWindow(&form);
  FormLayer = &layerWindow;
  TMDIChild* child = Patterned();
  const fs::path png = fs::path(ZARNIP_TESTDATA) / "pngsuite";
  // A folder path far beyond 259 characters: the name is taken whole.
  QString deep = tmp_.path();
  for (int i = 0; i < 3; ++i) deep += "/" + QString(100, QChar('a' + i));
  ASSERT_TRUE(QDir().mkpath(deep));
  const QString longName = deep + "/grey.png";
  ASSERT_TRUE(QFile::copy(QString::fromStdWString((png / "basn0g08.png").wstring()), longName));
  ASSERT_GT(longName.size(), 300);

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdWString((png / "basn2c08.png").wstring())),
                QUrl::fromLocalFile(longName),
                QUrl::fromLocalFile(QString::fromStdWString((fs::path(ZARNIP_TESTDATA) / "bmpsuite/g/pal1wb.bmp").wstring()))});
  const int layers = child->Engine()->LayerNum();
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(child, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(child, &drop);
  ASSERT_EQ(child->Engine()->LayerNum(), layers + 3);
  // Each new layer goes above the active one: the last dropped is on top.
  const neet::CMangaEngine& engine = *child->Engine();
  std::vector<neet::TLayerType> added;
  for (int i = 0; i < engine.LayerNum(); ++i) added.push_back(engine.LayerAt(i)->Type());
  const std::vector<neet::TLayerType> topThree(added.end() - 3, added.end());
  EXPECT_EQ(topThree, (std::vector<neet::TLayerType>{neet::layerType32, neet::layerType8, neet::layerType1}));
  EXPECT_EQ(child->Undo()->Count(), 3);
}

// ---- Clipboard ----

class ClipboardCommandsTest : public DocumentCommandsTest {
 protected:
  ClipboardCommandsTest() { platform::InstallClipboard(&board); }
  ~ClipboardCommandsTest() override { platform::InstallClipboard(nullptr); }
  platform::QtClipboard board;
};

TEST_F(ClipboardCommandsTest, CopyThenPasteRoundTripsTheSelectedPixels) {
  TMDIChild* child = Patterned();
  neet::EventSelectRect(child->Hub(), 50, 40, 60, 30, 60, 30, neet::selectOpNew);
  const neet::CImageTile32& source = child->Engine()->ActiveLayer()->Image32();
  Item("EditCopyItem")->trigger();
  const int layers = child->Engine()->LayerNum();
  Item("EditPasteItem")->trigger();
  ASSERT_EQ(child->Engine()->LayerNum(), layers + 1);
  neet::CMangaLayer& pasted = *child->Engine()->ActiveLayer();
  ASSERT_EQ(pasted.Type(), neet::layerType32);
  int differing = 0;
  for (int y = 40; y < 70; ++y)
    for (int x = 50; x < 110; ++x)
      differing += pasted.Image32().PixelGet(x - pasted.OffsetX(), y - pasted.OffsetY()).Value() !=
                   source.PixelGet(x, y).Value();
  EXPECT_EQ(differing, 0);

  // A picture on the clipboard is pasted as a picture even over a vector
  // layer (where it becomes an image object), not as copied objects.
  TMDIChild* vector = form.CreateDocument(256, 128, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
  form.DoPaste();
  EXPECT_EQ(vector->Engine()->ActiveLayer()->Vectors().count(), 1);
  EXPECT_EQ(LastUndo(vector), "Paste (32bpp)");
}

TEST_F(ClipboardCommandsTest, CutOnALockedLayerIsRefusedWithAMessage) {
  TMDIChild* child = Patterned();
  neet::EventSelectRect(child->Hub(), 50, 40, 60, 30, 60, 30, neet::selectOpNew);
  neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
  layer.SetLocked(true);
  const std::vector<uint32_t> before = Pixels(layer.Image32());
  const int steps = child->Undo()->Count();
  services.messages.clear();
  Item("EditCutItem")->trigger();
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"Cannot edit because the layer is locked");
  EXPECT_EQ(Pixels(layer.Image32()), before);
  EXPECT_EQ(child->Undo()->Count(), steps);

  layer.SetLocked(false);
  Item("EditCutItem")->trigger();
  EXPECT_TRUE(services.messages.size() == 1u);
  EXPECT_EQ(layer.Image32().PixelGet(60, 50).a, 0);
  EXPECT_EQ(layer.Image32().PixelGet(10, 10).a, 255);
  EXPECT_EQ(child->Undo()->Count(), steps + 1);
}

// A picture pasted over a vector layer would become one of its objects: a
// locked layer refuses it as it refuses pasted objects, whatever the key
// reaching the command, and an unlocked one takes it.
TEST_F(ClipboardCommandsTest, PictureOverALockedVectorLayerIsRefusedWithAMessage) {
  TMDIChild* source = Patterned();
  neet::EventSelectRect(source->Hub(), 50, 40, 60, 30, 60, 30, neet::selectOpNew);
  form.DoCopy();
  TMDIChild* child = form.CreateDocument(256, 128, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
  neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
  layer.SetLocked(true);
  services.messages.clear();
  form.DoPaste();
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"Cannot edit because the layer is locked");
  EXPECT_EQ(layer.Vectors().count(), 0);
  EXPECT_EQ(child->Undo()->Count(), 0);
  EXPECT_EQ(child->Engine()->LayerNum(), 1);

  layer.SetLocked(false);
  form.DoPaste();
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(layer.Vectors().count(), 1);
}

// A document holding all the layers it can takes no picture, pasted or read
// from a file: nothing changes, and the user is told why.
TEST_F(ClipboardCommandsTest, PictureIntoAFullDocumentIsRefusedWithAMessage) {
  TMDIChild* child = Patterned();
  neet::EventSelectRect(child->Hub(), 50, 40, 60, 30, 60, 30, neet::selectOpNew);
  form.DoCopy();
  neet::CMangaEngine& engine = *child->Engine();
  for (int index = 0; engine.CanAddLayer();) ASSERT_NE(engine.AddLayer8(&index, false), nullptr);
  ASSERT_EQ(engine.LayerNum(), neet::CMangaEngine::kMaxLayers);
  const int steps = child->Undo()->Count();
  const std::wstring picture = (fs::path(ZARNIP_TESTDATA) / "pngsuite" / "basn2c08.png").wstring();
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"paste", [&] { form.DoPaste(); }},
      {"picture file", [&] { child->AddImage(picture.c_str()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine.SetEdited(false);
    services.messages.clear();
    c.act();
    EXPECT_EQ(engine.LayerNum(), neet::CMangaEngine::kMaxLayers);
    EXPECT_EQ(child->Undo()->Count(), steps);
    EXPECT_FALSE(engine.Edited());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], L"Nothing was added: the document already has the most layers it can hold.");
  }
}

// Inverting a selection of the whole canvas selects nothing: copy then
// takes the whole layer, as with no selection, instead of an empty picture
// that wiped the clipboard; undo brings the whole selection back.
TEST_F(ClipboardCommandsTest, InvertingAWholeSelectionLeavesNothingSelected) {
  TMDIChild* child = Patterned();
  neet::CMangaEngine& engine = *child->Engine();
  const std::vector<uint32_t> source = Pixels(engine.ActiveLayer()->Image32());
  Item("SelectAllItem")->trigger();
  Item("SelectInverseItem")->trigger();
  EXPECT_FALSE(SelectionNotEmpty(engine));
  EXPECT_EQ(LastUndo(child), "Select (Inverse)");
  Item("EditCopyItem")->trigger();
  const int layers = engine.LayerNum();
  Item("EditPasteItem")->trigger();
  ASSERT_EQ(engine.LayerNum(), layers + 1);
  const neet::CMangaLayer& pasted = *engine.ActiveLayer();
  EXPECT_EQ(pasted.OffsetX(), 0);
  EXPECT_EQ(pasted.OffsetY(), 0);
  EXPECT_EQ(Pixels(pasted.Image32()), source);

  form.UndoRedo(0);
  form.UndoRedo(0);
  EXPECT_TRUE(engine.ActiveSelect()->Mask().AllocatedRectDetail().Same(neet::NRECT(0, 0, 256, 128)));
  form.UndoRedo(1);
  EXPECT_FALSE(SelectionNotEmpty(engine));
}

// ---- Grey filters ----

TEST_F(DocumentCommandsTest, GreyFilterOnAMovedLayerChangesExactlyTheSelectedPixels) {
  for (const int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    TMDIChild* child = Patterned();
    neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
    layer.SetOffset(-128, 0);
    // Canvas (10, 20) .. (39, 49) is layer (138, 20) .. (167, 49).
    neet::EventSelectRect(child->Hub(), 10, 20, 30, 30, 30, 30, neet::selectOpNew);
    const std::vector<uint32_t> before = Pixels(layer.Image32());
    Item(kind == 0 ? "FilterColorMonoYItem" : "FilterColorMonoRGBItem")->trigger();
    const std::vector<uint32_t> after = Pixels(layer.Image32());
    ASSERT_EQ(after.size(), before.size());
    int outside = 0, inside = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 256; ++x) {
        const size_t i = size_t(y) * 256 + size_t(x);
        const bool selected = x >= 138 && x < 168 && y >= 20 && y < 50;
        const neet::TBpp32 p = layer.Image32().PixelGet(x, y);
        if (selected)
          inside += p.r == p.g && p.g == p.b;
        else
          outside += after[i] != before[i];
      }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, 30 * 30);
    EXPECT_EQ(LastUndo(child), kind == 0 ? "Filter (Mono/Y)" : "Filter (Mono/RGB)");
    form.UndoRedo(0);
    EXPECT_EQ(Pixels(layer.Image32()), before);
  }
}

// ---- Background and colours ----

TEST_F(DocumentCommandsTest, CheckerboardAndBackgroundColourAreUndoableSteps) {
  TMDIChild* child = Patterned();
  neet::CMangaEngine& engine = *child->Engine();
  const bool checker = engine.CheckerBG();
  Item("ViewCheckerItem")->trigger();
  Item("ViewCheckerItem")->trigger();
  EXPECT_EQ(engine.CheckerBG(), checker);
  EXPECT_EQ(child->Undo()->Count(), 2);
  EXPECT_EQ(LastUndo(child), "BG Color");
  form.UndoRedo(0);
  EXPECT_EQ(engine.CheckerBG(), !checker);
  child->Undo()->Clear();

  const neet::TBpp32 white = engine.BGColor();
  const neet::TBpp32 red{0, 0, 255, 255};
  // The dialog previews into the document as the user picks.
  auto pick = [&](int result) {
    platform::ModalDialog::SetModalAnswer([&, result](platform::ModalDialog&) {
      engine.SetBGColor(red);
      return result;
    });
  };
  pick(platform::kModalCancel);
  Item("ViewBGColorItem")->trigger();
  EXPECT_EQ(engine.BGColor().Value(), white.Value());
  EXPECT_EQ(child->Undo()->Count(), 0);
  pick(platform::kModalOk);
  Item("ViewBGColorItem")->trigger();
  EXPECT_EQ(engine.BGColor().Value(), red.Value());
  ASSERT_EQ(child->Undo()->Count(), 1);
  EXPECT_EQ(LastUndo(child), "BG Color");
  form.UndoRedo(0);
  EXPECT_EQ(engine.BGColor().Value(), white.Value());
}

// OK on the colour the paper already has changes nothing: no step, so the
// step just undone can still be redone. A preview taken back before OK is
// the same.
TEST_F(DocumentCommandsTest, BackgroundColourLeftAsItWasRecordsNoStep) {
  TMDIChild* child = Patterned();
  neet::CMangaEngine& engine = *child->Engine();
  const neet::TBpp32 white = engine.BGColor();
  Item("ViewCheckerItem")->trigger();
  form.UndoRedo(0);
  ASSERT_TRUE(child->Undo()->CanRedo());
  const int steps = child->Undo()->EditCount();
  for (bool previewed : {false, true}) {
    SCOPED_TRACE(previewed ? "previewed, then back" : "untouched");
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      if (previewed) {
        engine.SetBGColor(neet::TBpp32{0, 0, 255, 255});
        engine.SetBGColor(white);
      }
      return platform::kModalOk;
    });
    Item("ViewBGColorItem")->trigger();
    EXPECT_EQ(engine.BGColor().Value(), white.Value());
    EXPECT_EQ(child->Undo()->EditCount(), steps);
    EXPECT_TRUE(child->Undo()->CanRedo());
  }
}

// Both are saved with the document: after either, closing the window asks
// to save instead of dropping the change.
TEST_F(DocumentCommandsTest, CheckerboardAndBackgroundColourAskToBeSavedOnClose) {
  for (const char* item : {"ViewCheckerItem", "ViewBGColorItem"}) {
    SCOPED_TRACE(item);
    TMDIChild* child = Patterned();
    child->Core()->SetEdited(false);
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      child->Engine()->SetBGColor(neet::TBpp32{0, 0, 255, 255});
      return platform::kModalOk;
    });
    Item(item)->trigger();
    ASSERT_EQ(child->Undo()->Count(), 1);
    ExpectCloseAsksToSave(child);
  }
}

TEST_F(DocumentCommandsTest, ColourResetAndSwapWaitForTheStroke) {
  TMDIChild* child = Patterned();
  neet::CMangaControl& control = form.Control();
  const neet::TBpp32 red{0, 0, 255, 255};
  control.SetColor(red);
  Item("ColorSwapItem")->trigger();
  EXPECT_EQ(control.ColorBG().Value(), red.Value());
  EXPECT_EQ(control.Color().Value(), 0xffffffffu);

  child->Hub()->BrushEvent().running = true;
  Item("ColorInitItem")->trigger();
  EXPECT_EQ(control.ColorBG().Value(), red.Value());
  child->Hub()->BrushEvent().running = false;
  Item("ColorInitItem")->trigger();
  EXPECT_EQ(control.Color().Value(), 0xff000000u);
  EXPECT_EQ(control.ColorBG().Value(), 0xffffffffu);
}

// ---- Snap presets ----

TEST_F(DocumentCommandsTest, PresetsKeepTenNewestFirstAndARecalledOneMovesFirst) {
  TMDIChild* child = Patterned();
  neet::CMangaAlign& align = *form.SharedAlign();
  align.SetBrush(neet::alignBrushParallel);
  QString offered;
  int next = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    offered = name.EditName()->text();
    testing_support::TypeInto(name.EditName(), QStringLiteral("P%1").arg(next));
    return platform::kModalOk;
  });
  for (next = 0; next < 11; ++next) {
    align.angle = 0.1 * next;
    form.SaveSnap();
  }
  EXPECT_EQ(offered, "No Settings");
  std::vector<neet::CSnapData>& snaps = child->Engine()->Snaps();
  auto names = [&] {
    std::vector<std::wstring> out;
    for (const neet::CSnapData& s : snaps) out.push_back(s.name);
    return out;
  };
  ASSERT_EQ(snaps.size(), 10u);
  EXPECT_EQ(snaps.front().name, L"P10");
  EXPECT_EQ(snaps.back().name, L"P1");

  // The third from the menu: written back and moved first.
  align.angle = 0;
  QAction* third = form.MenuItem(QStringLiteral("Snap2Item"));
  ASSERT_NE(third, nullptr);
  third->trigger();
  EXPECT_DOUBLE_EQ(align.angle, 0.8);
  EXPECT_EQ(names(), (std::vector<std::wstring>{L"P8", L"P10", L"P9", L"P7", L"P6", L"P5", L"P4", L"P3", L"P2", L"P1"}));
  form.LoadSnap(0);
  EXPECT_EQ(snaps.front().name, L"P8");
  form.LoadSnap(10);
  form.LoadSnap(-1);
  EXPECT_EQ(snaps.size(), 10u);

  // Cancel stores nothing; an emptied name is kept empty.
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalCancel; });
  form.SaveSnap();
  EXPECT_EQ(snaps.front().name, L"P8");
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    name.EditName()->clear();
    return platform::kModalOk;
  });
  form.SaveSnap();
  EXPECT_EQ(snaps.front().name, L"");
  EXPECT_EQ(snaps.size(), 10u);
}

// A stored preset is kept in the document's file but takes no undo step:
// closing a document whose only change is a new preset still asks to save.
TEST_F(DocumentCommandsTest, ANewPresetAsksToBeSavedOnClose) {
  TMDIChild* child = Patterned();
  child->Core()->SetEdited(false);
  form.SharedAlign()->SetBrush(neet::alignBrushRadial);
  form.SharedAlign()->editing = false;
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  Item("SnapAddItem")->trigger();
  ASSERT_EQ(child->Engine()->Snaps().size(), 1u);
  ExpectCloseAsksToSave(child);
  child->Core()->SetEdited(false);
}

// The presets' order is saved with the document: recalling one that moves
// to the top leaves a change that closing asks about; recalling the top one
// changes nothing.
TEST_F(DocumentCommandsTest, RecallingAPresetThatMovesFirstAsksToBeSavedOnClose) {
  TMDIChild* child = Patterned();
  neet::CMangaAlign& align = *form.SharedAlign();
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  for (neet::TMangaAlignBrush brush : {neet::alignBrushRadial, neet::alignBrushCircle}) {
    align.SetBrush(brush);
    align.editing = false;
    form.SaveSnap();
  }
  ASSERT_EQ(child->Engine()->Snaps().size(), 2u);
  const struct {
    const char* item;
    bool reorders;
  } cases[] = {{"Snap0Item", false}, {"Snap1Item", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // As just saved.
    child->Core()->SetEdited(false);
    child->Undo()->MarkSaved();
    Item(c.item)->trigger();
    EXPECT_EQ(align.Brush(), c.reorders ? neet::alignBrushRadial : neet::alignBrushCircle);
    if (c.reorders) {
      ExpectCloseAsksToSave(child);
    } else {
      services.messages.clear();
      bool canClose = true;
      child->FormCloseQuery(canClose);
      EXPECT_TRUE(canClose);
      EXPECT_TRUE(services.messages.empty());
    }
  }
  child->Core()->SetEdited(false);
}

// A preset brought back while another ruler is being placed ends that
// placement: the next click on the canvas leaves the recalled ruler as it
// was stored.
TEST_F(DocumentCommandsTest, RecalledPresetIsNotReshapedByTheNextClick) {
  TMDIChild* child = Patterned();
  neet::CMangaAlign& align = *form.SharedAlign();
  align.SetBrush(neet::alignBrushVanish);
  const neet::CVector2<double> placed[4] = {{10, 10}, {100, 20}, {10, 100}, {100, 90}};
  std::copy(std::begin(placed), std::end(placed), std::begin(align.vanish));
  align.vanishCount = 4;
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  form.SaveSnap();
  ASSERT_EQ(child->Engine()->Snaps().size(), 1u);

  // A curve being placed, then the vanishing point from the Snap menu.
  align.SetBrush(neet::alignBrushCurve);
  align.curve.clear();
  align.editing = true;
  Item("Snap0Item")->trigger();
  EXPECT_EQ(align.Brush(), neet::alignBrushVanish);
  EXPECT_FALSE(align.editing);

  double cx = 0, cy = 0;
  child->ViewVcl().ImageToClient(200, 60, cx, cy);
  QWidget* canvas = child->CanvasWidget;
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const QPointF p(cx, cy);
    QMouseEvent event(type, p, canvas->mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
  }
  EXPECT_EQ(align.vanishCount, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(align.vanish[i].x, placed[i].x) << i;
    EXPECT_EQ(align.vanish[i].y, placed[i].y) << i;
  }
  child->Core()->SetEdited(false);
}

// The store key runs with the menu closed: a snap state that a preset does
// not record, or a ruler still being placed, gives no preset (it would bring
// back a parallel ruler at a made-up angle) and asks no name.
TEST_F(DocumentCommandsTest, StoreKeyKeepsNoPresetOfAStateAPresetCannotHold) {
  TMDIChild* child = Patterned();
  neet::CMangaAlign& align = *form.SharedAlign();
  int asked = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    ++asked;
    return platform::kModalOk;
  });
  const struct {
    neet::TMangaAlignBrush brush;
    bool placing;
  } cases[] = {
      {neet::alignBrushNone, false},     {neet::alignBrushCrisscross, false}, {neet::alignBrush3D, false},
      {neet::alignBrushParallel, true},  {neet::alignBrushCurve, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "brush snap " << c.brush << (c.placing ? ", being placed" : ""));
    align.SetBrush(c.brush);
    align.editing = c.placing;
    Item("SnapAddItem")->trigger();
    EXPECT_TRUE(child->Engine()->Snaps().empty());
    EXPECT_EQ(asked, 0);
  }
  align.editing = false;
  align.SetBrush(neet::alignBrushRadial);
  Item("SnapAddItem")->trigger();
  ASSERT_EQ(child->Engine()->Snaps().size(), 1u);
  EXPECT_EQ(child->Engine()->Snaps()[0].kind, neet::CSnapData::kindRadial);
}

}  // namespace
