// Every command a user runs from the menus on a rich document, undone and
// redone: undo must give back exactly what was there (pixels, properties,
// the layer tree, objects and their selection, the selection, the canvas),
// redo exactly what the command made, each command must be one step, and
// the document must read unchanged after undoing to its saved state.
#include "tests/shell/rich_document_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace menu_undo {

// Checks the undo history by running a table of commands, each on its own new document, and
// comparing snapshots of the engine. A Case holds callables that do no work until its turn comes:
// StartCase builds the starting state from it and installs its dialog answer, then the test takes
// a snapshot, runs the command and compares. The small helpers above the tables only build those
// callables, so whatever they need later is captured by value. The dialog answer is shared by all
// dialogs, so it has to be set before the command and taken back after it.
struct Case {
  const char* name;
  int layer;           // active before the command
  bool keepSelection;  // else nothing is selected
  std::function<void(MenuUndoTest&)> run;
  std::function<int(platform::ModalDialog&)> answer = nullptr;  // every dialog: OK when not given
  // Runs before the undo list is cleared, so what it changes belongs to the starting state and
  // never counts as a step.
  std::function<void(MenuUndoTest&, TMDIChild*)> prepare = nullptr;
};

// The rich document with the case's layer active, prepared, saved and with
// no step; every dialog the command opens answered as the case says.
TMDIChild* StartCase(MenuUndoTest& t, const Case& c) {
  TMDIChild* child = t.NewDocument();
  child->Engine()->SetActive(c.layer);
  if (!c.keepSelection) neet::EventSelectClear(child->Hub());
  // Comes after the selection is cleared, so a case can make its own: "select all twice" starts
  // without a selection and selects everything here. The dialog answer is not installed yet, so a
  // preparation cannot rely on it.
  if (c.prepare) c.prepare(t, child);
  // The tests expect a count of exactly 1 or 0 after the command, so steps recorded by the
  // preparation have to go. The saved mark is then set on the empty list, which is where one undo
  // must lead back to.
  child->Undo()->Clear();
  child->Undo()->MarkSaved();
  // The tests read this flag together with the undo list's Changed(). Left set by a preparation,
  // it could make a command that touches nothing saved read as an edit.
  child->Core()->SetEdited(false);
  // The list was emptied directly, not by a command, and a command that records nothing may give
  // no later cause to refresh the window.
  t.undoWindow.UpdateControl();
  platform::ModalDialog::SetModalAnswer(
      c.answer ? c.answer : [](platform::ModalDialog&) { return platform::kModalOk; });
  return child;
}

// Keeps only the pointer, so the name must outlive the returned callable, as a string literal
// does. The action is looked up when the case runs, on the fixture passed in then.
std::function<void(MenuUndoTest&)> Item(const char* action) {
  return [action](MenuUndoTest& t) {
    platform::TAction* a = t.form.Action(QString::fromLatin1(action));
    // ASSERT leaves only this lambda: the failure is recorded, and the test goes on with its
    // checks for the same case.
    ASSERT_TRUE(a) << action;
    a->Execute(nullptr);
  };
}

// Fills in the size fields of a Dialog and accepts it. An empty text leaves its field as the
// dialog set it: TypeSize<TFormCanvasReso>({}, {}, "300") skips width and height and types only
// the dpi.
template <class Dialog>
std::function<int(platform::ModalDialog&)> TypeSize(const QString& width, const QString& height,
                                                     const QString& dpi = {}) {
  return [=](platform::ModalDialog& dialog) {
    auto* d = dynamic_cast<Dialog*>(&dialog);
    // The same answer is called for every dialog the command opens, so one of another type is
    // simply accepted.
    if (!d) return platform::kModalOk;
    // Must come before the typing: with the proportions tied, entering the height could change the
    // width just entered. 250 by 150, for example, does not have the proportions of 300 by 200.
    d->CheckBoxAspect()->setChecked(false);
    for (auto [edit, text] : {std::pair{d->EditWidth(), width}, {d->EditHeight(), height}}) {
      if (text.isEmpty()) continue;
      edit->setText(text);
      // QLineEdit sends textEdited only for a user's typing, not for setText, so it is sent by
      // hand to run what the dialog connects to it.
      Q_EMIT edit->textEdited(text);
    }
    // Decided at compile time, so a Dialog without EditDpi() still compiles. For such a dialog a
    // dpi argument has no effect.
    if constexpr (std::is_same_v<Dialog, TFormCanvasReso>) {
      if (!dpi.isEmpty()) {
        d->EditDpi()->setText(dpi);
        Q_EMIT d->EditDpi()->textEdited(dpi);
      }
    }
    return platform::kModalOk;
  };
}

// Unlike TypeSize and MoveBy, this sends no textEdited after setting the texts, so a handler
// connected to that signal does not run.
std::function<int(platform::ModalDialog&)> StretchBy(const QString& x, const QString& y) {
  return [=](platform::ModalDialog& dialog) {
    if (auto* d = dynamic_cast<TFormZoom*>(&dialog)) {
      d->EditX()->setText(x);
      d->EditY()->setText(y);
    }
    return platform::kModalOk;
  };
}

// Types both fields even when a text is empty, and sends textEdited for each. "0" and "0" give the
// move that must record nothing.
std::function<int(platform::ModalDialog&)> MoveBy(const QString& x, const QString& y) {
  return [=](platform::ModalDialog& dialog) {
    if (auto* d = dynamic_cast<TFormMove*>(&dialog))
      for (auto [edit, text] : {std::pair{d->EditX(), x}, {d->EditY(), y}}) {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
      }
    return platform::kModalOk;
  };
}

// A new object on the vector layer, made by shape, and the only one
// selected.
std::function<void(MenuUndoTest&, TMDIChild*)> OnlySelected(std::function<void(neet::CMangaVector&)> shape) {
  return [shape](MenuUndoTest&, TMDIChild* child) {
    neet::CMangaEngine& doc = *child->Engine();
    neet::CMangaLayer* layer = doc.LayerAt(kVector);
    // Inserting at the current count puts the object last, which the selection below depends on.
    neet::CMangaVector* object = doc.AddVector(layer, layer->Vectors().count());
    ASSERT_TRUE(object);
    shape(*object);
    layer->Vectors().clear_selection();
    // The count now includes the new object: with two objects before, it went in at index 2, the
    // count is 3, and 3 - 1 selects it.
    layer->Vectors().set_selected(layer->Vectors().count() - 1, true);
  };
}

// The corners go round in order from (60, 60). The sides are not equal: 80 wide and 70 high.
std::vector<neet::CVector2<double>> Square() { return {{60, 60}, {140, 60}, {140, 130}, {60, 130}}; }

// Each row must start from a state its command really changes, or the test fails with "the command
// changed nothing". So "select clear" keeps the selection, and "frame to polygon" first makes a
// frame. Fields left off at the end of a row stay empty; a row with a preparation but no answer of
// its own has to write nullptr between them.
std::vector<Case> Cases() {
  using T = MenuUndoTest;
  return {
      // Edit menu.
      {"cut", kColour, true, Item("ActionEditCut")},
      {"fill", kGrey, true, Item("ActionEditFill")},
      {"clear", kColour, true, Item("ActionEditClear")},
      {"clear objects", kVector, false, Item("ActionEditClear")},
      {"paste", kMono, true,
       [](T& t) {
         // Gives the paste its content. The pair must end with a count of 1, so copying may not
         // record a step itself.
         Item("ActionEditCopy")(t);
         Item("ActionEditPaste")(t);
       }},
      {"crop", kColour, true, Item("ActionEditCrop")},
      {"resample", kColour, true, Item("ActionEditResample"), TypeSize<TFormCanvasReso>("150", "100")},
      {"resample dpi", kColour, true, Item("ActionEditResample"), TypeSize<TFormCanvasReso>({}, {}, "300")},
      {"canvas size", kColour, true, Item("ActionEditResize"), TypeSize<TFormCanvasSize>("250", "150")},
      {"turn right", kColour, true, Item("ActionEditRotateRight")},
      {"turn left", kVector, true, Item("ActionEditRotateLeft")},
      {"turn 180", kGrey, true, Item("ActionEditRotate180")},
      {"mirror", kMono, true, Item("ActionEditRotateMirror")},
      {"upside down", kColour, false, Item("ActionEditRotateUpside")},
      {"combine", kColour, false, Item("ActionEditLayerMerge")},
      {"delete drafts", kColour, false, Item("ActionEditDeleteDraft")},
      // Select menu.
      {"select all", kColour, true, Item("ActionSelectAll")},
      {"select clear", kColour, true, Item("ActionSelectClear")},
      {"select inverse", kColour, true, Item("ActionSelectInverse")},
      {"select expand", kColour, true, Item("ActionSelectExpand")},
      {"select contract", kColour, true, Item("ActionSelectContract")},
      {"select blur", kColour, true, Item("ActionSelectGauss")},
      {"select to rectangle", kColour, true, Item("ActionSelectRect")},
      {"select from layer", kGrey, true, Item("ActionSelectConvert")},
      {"select add layer", kMono, true, Item("ActionSelectConvertAdd")},
      {"select by colour", kColour, false, Item("ActionSelectFore")},
      {"border", kColour, true, Item("ActionSelectBorder")},
      // Filter menu.
      {"grey by luminance", kColour, true, Item("ActionFilterColorMonoY")},
      {"grey by average", kMember, false, Item("ActionFilterColorMonoRGB")},
      {"posterize", kColour, true, Item("ActionFilterColorPoster")},
      {"gaussian blur", kGrey, true, Item("ActionFilterBlurGauss")},
      {"mosaic", kColour, true, Item("ActionFilterPixelMosaic")},
      {"noise", kGrey, false, Item("ActionFilterPixelNoise")},
      {"clouds", kColour, true, Item("ActionFilterDrawCloud")},
      {"sand", kGrey, false, Item("ActionFilterDrawSand")},
      // View menu.
      {"checkerboard", kColour, false, Item("ActionViewTransBG")},
      // Layer menu.
      {"add 1-bit", kGrey, false, Item("ActionLayerAdd1")},
      {"add grey", kMember, false, Item("ActionLayerAdd8")},
      {"add colour", kColour, false, Item("ActionLayerAdd32")},
      {"add vector", kVector, false, Item("ActionLayerAddVector")},
      {"add folder", kMono, false, Item("ActionLayerAddFolder")},
      {"clipping", kMono, false, Item("ActionLayerClipping")},
      {"duplicate", kGrey, false, Item("ActionLayerDup")},
      {"duplicate folder", kFolder, false, Item("ActionLayerDup")},
      {"rasterize vector", kVector, false, Item("ActionLayerRaster")},
      {"rasterize folder", kFolder, false, Item("ActionLayerRaster")},
      {"mask", kMember, false, Item("ActionLayerMask")},
      {"mask inverted", kMember, false, Item("ActionLayerMaskInv")},
      {"merge down", kMono, false, Item("ActionLayerMergeDown")},
      {"merge folder", kFolder, false, Item("ActionLayerMergeFolder")},
      {"drawing colour to layer", kMono, false, Item("ActionLayerFore2Layer"), nullptr,
       [](T& t, TMDIChild*) { t.form.Control().SetColor(neet::TBpp32{0, 0, 255, 255}); }},
      // The layer window's Edit and Convert menus.
      {"to 1-bit", kColour, false, [](T& t) { t.layers.Convert1bppItemClick(); }},
      {"to grey", kMono, false, [](T& t) { t.layers.Convert8bppItemClick(); }},
      {"to colour", kGrey, false, [](T& t) { t.layers.Convert32bppItemClick(); }},
      {"fix halftone", kGrey, false, [](T& t) { t.layers.ConvertHalftoneItemClick(); }},
      {"opaque", kMember, false, [](T& t) { t.layers.ConvertAlphaItemClick(); }},
      {"line art", kColour, false, [](T& t) { t.layers.ConvertBrightItemClick(); }},
      {"stretch layer", kGrey, false, [](T& t) { t.layers.EditStretchItemClick(); },
       TypeSize<TFormCanvasReso>("150", "120")},
      {"flip layer", kColour, true, [](T& t) { t.layers.EditRotateMirrorItemClick(); }},
      {"flip layer upside", kMono, false, [](T& t) { t.layers.EditRotateUpsideItemClick(); }},
      {"turn layer right", kColour, false, [](T& t) { t.layers.EditRotateItemClick(0); }},
      {"turn layer 180", kGrey, false, [](T& t) { t.layers.EditRotateItemClick(2); }},
      {"expand area", kMono, false, [](T& t) { t.layers.EditExpandItemClick(); }},
      {"contract area", kGrey, false, [](T& t) { t.layers.EditContractItemClick(); }},
      {"homogenize", kGrey, false, [](T& t) { t.layers.EditHomogenItemClick(); }},
      // The object window's Object menu.
      {"duplicate object", kVector, false, [](T& t) { t.objects.ObjectCopyItemClick(); }},
      {"delete object", kVector, false, [](T& t) { t.objects.ObjectDeleteItemClick(); }},
      {"flip objects", kVector, false, [](T& t) { t.objects.ObjectMirrorItemClick(); }},
      {"flip objects upside", kVector, false, [](T& t) { t.objects.ObjectUpsideItemClick(); }},
      {"centre objects", kVector, false, [](T& t) { t.objects.ObjectCenterItemClick(); }},
      {"stretch objects", kVector, false, [](T& t) { t.objects.ObjectStretchItemClick(); }, StretchBy("200", "50")},
      {"stretch objects fixed", kVector, false, [](T& t) { t.objects.ObjectStretchFixedItemClick(); },
       StretchBy("150", "150")},
      {"move objects", kVector, false, [](T& t) { t.objects.ObjectMoveItemClick(); }, MoveBy("10", "5")},
      {"frame to polygon", kVector, false, [](T& t) { t.objects.ObjectConvertPolygonItemClick(); }, nullptr,
       OnlySelected([](neet::CMangaVector& o) { o.SetFrame(Square(), 3); })},
      {"polygon to frame", kVector, false, [](T& t) { t.objects.ObjectConvertFrameItemClick(); }, nullptr,
       OnlySelected([](neet::CMangaVector& o) { o.SetPolygon(Square(), false, 1.0); })},
      {"frame to frame rectangle", kVector, false, [](T& t) { t.objects.ObjectConvertFrameRectItemClick(); },
       nullptr, OnlySelected([](neet::CMangaVector& o) { o.SetFrame(Square(), 3); })},
      {"add rectangle", kVector, false, [](T& t) { t.objects.ObjectAddRectItemClick(); }},
      {"add polygon", kVector, false, [](T& t) { t.objects.ObjectAddPolygonItemClick(); }},
  };
}

TEST_F(MenuUndoTest, EveryCommandIsOneStepThatUndoAndRedoGiveBackExactly) {
  for (const Case& c : Cases()) {
    // All rows share the same checks, so this name is what tells which command a failure belongs
    // to.
    SCOPED_TRACE(c.name);
    TMDIChild* child = StartCase(*this, c);

    const Snapshot before = Take(*child->Engine());
    c.run(*this);
    const Snapshot after = Take(*child->Engine());
    // Taken back before undo and redo, so neither runs with the case's answer, nor does the next
    // case's preparation.
    platform::ModalDialog::SetModalAnswer({});
    // An empty text means no difference. Without this check a command that did nothing would pass
    // the undo and redo comparisons below.
    EXPECT_NE(Differences(before, after), "") << "the command changed nothing";
    // The list started empty. With two steps, the single undo below would stop halfway.
    EXPECT_EQ(child->Undo()->Count(), 1) << "one step";
    // Only a change to what is saved asks to save.
    const bool saved = SavedDataDiffers(before, after);
    // Both flags must be set for the document to read as edited, so a command that changes only
    // unsaved state has to leave at least one of them false.
    EXPECT_EQ(child->Core()->Edited() && child->Undo()->Changed(), saved) << "edited";
    EXPECT_TRUE(UndoEnabled());
    EXPECT_FALSE(RedoEnabled());

    form.Action(QStringLiteral("ActionEditUndo"))->Execute(nullptr);
    EXPECT_EQ(Differences(before, Take(*child->Engine())), "") << "undo";
    // Changed() alone is enough: once it is false the document reads unchanged, whatever Edited()
    // still says.
    EXPECT_FALSE(child->Undo()->Changed()) << "undone to the saved state";
    EXPECT_FALSE(UndoEnabled());
    EXPECT_TRUE(RedoEnabled());

    form.Action(QStringLiteral("ActionEditRedo"))->Execute(nullptr);
    // Compared with the snapshot taken after the command, so a redo that gives a merely similar
    // result fails.
    EXPECT_EQ(Differences(after, Take(*child->Engine())), "") << "redo";
    EXPECT_EQ(child->Core()->Edited() && child->Undo()->Changed(), saved) << "edited after redo";
    EXPECT_TRUE(UndoEnabled());
    EXPECT_FALSE(RedoEnabled());

    // Undoing a second time shows that the redo left the step able to restore the old state again,
    // not just once.
    form.Action(QStringLiteral("ActionEditUndo"))->Execute(nullptr);
    EXPECT_EQ(Differences(before, Take(*child->Engine())), "") << "undo again";

    // Reached even when a check failed, because EXPECT does not leave the loop body.
    EndCase(*this, child);
  }
}

}  // namespace menu_undo

namespace menu_undo {

// A command that finds nothing to change records no step and leaves the
// document reading unchanged.
TEST_F(MenuUndoTest, CommandsThatChangeNothingRecordNothing) {
  // A row has nothing to change either because its preparation already brought about the result,
  // as in "opaque twice", or because the command finds nothing to work on. Emptying a layer goes
  // through the image that fits it: Image32 for kDraft, Image8 for kGrey, Image1 for kMono.
  const std::vector<Case> cases = {
      {"select all twice", kColour, false, Item("ActionSelectAll"), nullptr,
       [](MenuUndoTest&, TMDIChild* child) { neet::EventSelectAll(child->Hub()); }},
      {"clear nothing selected", kColour, false, Item("ActionSelectClear")},
      {"clear an empty layer", kDraft, false, Item("ActionEditClear"), nullptr,
       [](MenuUndoTest&, TMDIChild* child) { child->Engine()->LayerAt(kDraft)->Image32().Clear(); }},
      {"select from an empty layer", kDraft, false, Item("ActionSelectConvert"), nullptr,
       [](MenuUndoTest&, TMDIChild* child) { child->Engine()->LayerAt(kDraft)->Image32().Clear(); }},
      {"flip an empty layer", kDraft, false, [](MenuUndoTest& t) { t.layers.EditRotateMirrorItemClick(); }, nullptr,
       [](MenuUndoTest&, TMDIChild* child) { child->Engine()->LayerAt(kDraft)->Image32().Clear(); }},
      {"turn an empty layer", kDraft, false, [](MenuUndoTest& t) { t.layers.EditRotateItemClick(2); }, nullptr,
       [](MenuUndoTest&, TMDIChild* child) { child->Engine()->LayerAt(kDraft)->Image32().Clear(); }},
      {"turn an empty layer right", kDraft, false, [](MenuUndoTest& t) { t.layers.EditRotateItemClick(0); }, nullptr,
       [](MenuUndoTest&, TMDIChild* child) { child->Engine()->LayerAt(kDraft)->Image32().Clear(); }},
      {"turn an empty layer by an angle", kDraft, false, [](MenuUndoTest&) { RotateLayerRad(0.5); }, nullptr,
       [](MenuUndoTest&, TMDIChild* child) { child->Engine()->LayerAt(kDraft)->Image32().Clear(); }},
      {"opaque twice", kMember, false, [](MenuUndoTest& t) { t.layers.ConvertAlphaItemClick(); }, nullptr,
       [](MenuUndoTest& t, TMDIChild*) { t.layers.ConvertAlphaItemClick(); }},
      {"homogenize an empty layer", kGrey, false, [](MenuUndoTest& t) { t.layers.EditHomogenItemClick(); }, nullptr,
       [](MenuUndoTest&, TMDIChild* child) { child->Engine()->LayerAt(kGrey)->Image8().Clear(); }},
      {"expand an empty layer", kMono, false, [](MenuUndoTest& t) { t.layers.EditExpandItemClick(); }, nullptr,
       [](MenuUndoTest&, TMDIChild* child) { child->Engine()->LayerAt(kMono)->Image1().Clear(); }},
      {"move objects by nothing", kVector, false, [](MenuUndoTest& t) { t.objects.ObjectMoveItemClick(); },
       MoveBy("0", "0")},
      {"resample to the same size", kColour, false, Item("ActionEditResample"), TypeSize<TFormCanvasReso>("300", "200")},
      {"border around nothing", kColour, false, Item("ActionSelectBorder")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMDIChild* child = StartCase(*this, c);
    // Taken after the preparation, so the first "select all" or "opaque" is part of the state that
    // must stay as it is.
    const Snapshot before = Take(*child->Engine());
    c.run(*this);
    platform::ModalDialog::SetModalAnswer({});
    EXPECT_EQ(Differences(before, Take(*child->Engine())), "");
    // Needed besides the comparison: a step that restores identical content would pass that, yet
    // leave the user an undo with no visible effect.
    EXPECT_EQ(child->Undo()->Count(), 0) << "no step";
    EXPECT_FALSE(UndoEnabled());
    EndCase(*this, child);
  }
}

}  // namespace menu_undo
