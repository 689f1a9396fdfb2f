// Every command a user runs from the menus on a rich document, undone and
// redone: undo must give back exactly what was there (pixels, properties,
// the layer tree, objects and their selection, the selection, the canvas),
// redo exactly what the command made, each command must be one step, and
// the document must read unchanged after undoing to its saved state.
#include "app/shell/mdi_child.h"

#include "engine/brush/manga_control.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/undo_types.h"
#include "engine/input/manga_event.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object.h"
#include "app/registry/window_registry.h"
#include "app/shell/dialog_makers.h"
#include "app/shell/rotate_commands.h"
#include "app/windows/form_canvas_reso.h"
#include "app/windows/form_canvas_size.h"
#include "app/windows/form_undo.h"
#include "app/windows/form_move.h"
#include "app/windows/form_zoom.h"
#include "platform/os/clipboard.h"
#include "platform/qt/action_list.h"
#include "platform/qt/modal_dialog.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/shell/main_window_fixture.h"

namespace menu_undo {

using neet::testing_fingerprint::AddObject;
using neet::testing_fingerprint::AddTiles;
using neet::testing_fingerprint::Hash;

// What a user can see or save, in named parts, so that a difference says
// where it lies.
using Snapshot = std::vector<std::pair<std::string, uint64_t>>;

void AddProp(Hash& h, const neet::TMangaLayerProp& p) {
  h.Add(int(p.mode)), h.Add(p.visible), h.Add(p.alpha), h.Add(p.color), h.Add(p.draft), h.Add(p.locked);
  h.Add(p.clipping), h.Add(p.protectAlpha), h.Add(p.masking), h.Add(p.maskingType), h.Add(p.effectType);
  h.Add(p.wcEdgePixel), h.Add(p.wcEdgeAlpha), h.Add(int(p.halftoneType)), h.Add(p.halftoneLine), h.Add(int(p.aa));
  h.Add(p.name);
}

Snapshot Take(const neet::CMangaEngine& doc) {
  Snapshot out;
  {
    Hash h;
    h.Add(doc.Width()), h.Add(doc.Height()), h.Add(doc.Dpi()), h.Add(doc.BGColor()), h.Add(doc.CheckerBG());
    out.emplace_back("canvas", h.value);
  }
  {
    Hash h;
    h.Add(doc.LayerNum()), h.Add(doc.ActiveIndex());
    for (int i = 0; i < doc.LayerNum(); ++i) h.Add(doc.LayerAt(i)->ID()), h.Add(doc.LayerAt(i)->ParentID());
    out.emplace_back("layer tree", h.value);
  }
  for (int i = 0; i < doc.LayerNum(); ++i) {
    const neet::CMangaLayer& l = *doc.LayerAt(i);
    Hash h;
    h.Add(int(l.Type())), h.Add(l.Group()), h.Add(l.OffsetX()), h.Add(l.OffsetY());
    AddProp(h, l.Prop());
    switch (l.Type()) {
      case neet::layerType1: AddTiles(h, l.Image1()); break;
      case neet::layerType8: AddTiles(h, l.Image8()); break;
      case neet::layerType32:
      case neet::layerTypeText: AddTiles(h, l.Image32()); break;
      default: break;
    }
    out.emplace_back("layer " + std::to_string(i) + " pixels and properties", h.value);
    Hash o;
    o.Add(l.Vectors().count());
    for (int k = 0; k < l.Vectors().count(); ++k) {
      AddObject(o, *l.Vectors()[k]);
      o.Add(l.Vectors().selected(k));
    }
    const auto& materials = l.Materials().Materials();
    o.Add(materials.count());
    for (int k = 0; k < materials.count(); ++k) {
      const neet::CMangaLayerOverlayProp& p = *materials[k];
      o.Add(p.x), o.Add(p.y), o.Add(p.mulx), o.Add(p.muly), o.Add(p.rot);
      o.Add(p.x0), o.Add(p.y0), o.Add(p.x1), o.Add(p.y1), o.Add(p.fw), o.Add(p.color);
    }
    out.emplace_back("layer " + std::to_string(i) + " objects", o.value);
  }
  for (int i = 0; i < doc.SelectNum(); ++i) {
    Hash h;
    h.Add(doc.SelectAt(i)->ShapeState());
    AddTiles(h, doc.SelectAt(i)->Mask());
    out.emplace_back("selection " + std::to_string(i), h.value);
  }
  return out;
}

// The parts that differ, by name; empty when equal.
std::string Differences(const Snapshot& a, const Snapshot& b) {
  std::string out;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
    out += (i < a.size() ? a[i].first : b[i].first) + "; ";
  }
  return out;
}

// Whether a part other than the selections (which are not saved with the
// document) differs.
bool SavedDataDiffers(const Snapshot& a, const Snapshot& b) {
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
    if ((i < a.size() ? a[i].first : b[i].first).rfind("selection", 0) != 0) return true;
  }
  return false;
}

// Message boxes: Yes to a question, OK to anything else.
class AgreeingServices : public RecordingServices {
 public:
  platform::MessageResult ShowMessageBox(platform::WindowHandle owner, const std::wstring& caption,
                                         const std::wstring& text, platform::MessageIcon icon,
                                         platform::MessageButtons buttons) override {
    RecordingServices::ShowMessageBox(owner, caption, text, icon, buttons);
    const bool question =
        buttons == platform::MessageButtons::YesNo || buttons == platform::MessageButtons::YesNoCancel;
    return question ? platform::MessageResult::Yes : platform::MessageResult::Ok;
  }
};

// Layers bottom up; a folder's members lie below it, and the draft layer,
// added over the member, below the folder too.
enum Layer : int { kColour, kGrey, kMono, kVector, kMember, kDraft, kFolder, kCount };

class MenuUndoTest : public MainWindowFixture {
 public:
  using MainWindowFixture::form;
  MenuUndoTest() {
    platform::InstallClipboard(&clipboard);
    layers.FormCreate(neet::CConfigFile{});
    layers.RotateLayer = [](int kind) {
      if (kind == 3)
        RotateLayerRad();
      else
        ::RotateLayer(kind);
    };
    FormLayer = &layers;
    objects.FormCreate(neet::CConfigFile{});
    FormObject = &objects;
    FormUndo = &undoWindow;
  }
  ~MenuUndoTest() override {
    platform::ModalDialog::SetModalAnswer({});
    FormUndo = nullptr;
    FormObject = nullptr;
    FormLayer = nullptr;
    platform::InstallClipboard(nullptr);
  }

  // 300 × 200 at 600 dpi: a colour layer with a pattern; a grey layer with a
  // screen tone clipped onto it; a 1-bit layer; a vector layer with a
  // rectangle (selected) and an ellipse; a folder holding a masked colour
  // layer; a draft colour layer on top, and a soft selection.
  TMDIChild* NewDocument() {
    TMDIChild* child = form.CreateDocument(300, 200, 600, neet::layerType32, false, neet::Bpp32(0xffffffffu), -1);
    form.SetChildViewSetting(child);
    neet::CMangaEngine& doc = *child->Engine();
    int index = -1;
    neet::CMangaLayer* colour = doc.ActiveLayer();
    for (int y = 10; y < 150; ++y)
      for (int x = 20; x < 220; ++x) colour->Image32().PixelSet(x, y, neet::TBpp32{uint8_t(x), uint8_t(y), 40, 255});
    neet::CMangaLayer* grey = doc.AddLayer8(&index, false);
    for (int y = 30; y < 120; ++y)
      for (int x = 100; x < 200; ++x) grey->Image8().PixelSet(x, y, neet::TBpp8(uint8_t(y + 60)));
    grey->SetClipping(true);
    grey->SetHalftone(neet::halftoneCircle, 60, false);
    neet::CMangaLayer* mono = doc.AddLayer1(&index, false);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 300; x += 3) mono->Image1().PixelSet(x, y, neet::TBpp1(1));
    neet::CMangaLayer* vector = doc.AddLayerVector(&index, false);
    if (neet::CMangaVector* rect = doc.AddVector(vector, 0)) rect->SetRect(30, 40, 50, 60);
    if (neet::CMangaVector* ellipse = doc.AddVector(vector, 1)) ellipse->SetEllipse(150, 90, 70, 40);
    vector->Vectors().clear_selection();
    vector->Vectors().set_selected(0, true);
    doc.AddLayerFolder(&index, false);
    neet::CMangaLayer* member = doc.AddLayer32(&index, true);
    for (int y = 50; y < 90; ++y)
      for (int x = 60; x < 160; ++x) member->Image32().PixelSet(x, y, neet::TBpp32{200, 10, uint8_t(x), 180});
    member->SetMasking(true);
    neet::CMangaLayer* draft = doc.AddLayer32(&index, false);
    draft->Image32().PixelSet(5, 5, neet::TBpp32{1, 2, 3, 255});
    draft->SetDraft(true);
    for (int i = 0; i < doc.LayerNum(); ++i) doc.LayerAt(i)->OnUpdate();
    EXPECT_EQ(doc.LayerAt(kFolder)->Type(), neet::layerTypeFolder);
    EXPECT_EQ(doc.LayerAt(kMember)->ParentID(), doc.LayerAt(kFolder)->ID());
    neet::EventSelectEllipse(child->Hub(), 40, 30, 120, 90, 120, 90, neet::selectOpNew);
    child->Undo()->Clear();
    return child;
  }

  bool UndoEnabled() const { return undoWindow.ToolButtonUndo()->isEnabled(); }
  bool RedoEnabled() const { return undoWindow.ToolButtonRedo()->isEnabled(); }

  DialogMakers makers{form};
  AgreeingServices agreeing;
  platform::MemoryClipboard clipboard;
  TFormLayer layers{&form};
  TFormObject objects{&form};
  TFormUndo undoWindow{&form};
};

struct Case {
  const char* name;
  int layer;           // active before the command
  bool keepSelection;  // else nothing is selected
  std::function<void(MenuUndoTest&)> run;
  std::function<int(platform::ModalDialog&)> answer = nullptr;  // every dialog: OK when not given
  std::function<void(MenuUndoTest&, TMDIChild*)> prepare = nullptr;
};

// The rich document with the case's layer active, prepared, saved and with
// no step; every dialog the command opens answered as the case says.
TMDIChild* StartCase(MenuUndoTest& t, const Case& c) {
  TMDIChild* child = t.NewDocument();
  child->Engine()->SetActive(c.layer);
  if (!c.keepSelection) neet::EventSelectClear(child->Hub());
  if (c.prepare) c.prepare(t, child);
  child->Undo()->Clear();
  child->Undo()->MarkSaved();
  child->Core()->SetEdited(false);
  t.undoWindow.UpdateControl();
  platform::ModalDialog::SetModalAnswer(
      c.answer ? c.answer : [](platform::ModalDialog&) { return platform::kModalOk; });
  return child;
}

// Closes the case's document without the save question.
void EndCase(MenuUndoTest& t, TMDIChild* child) {
  child->Core()->SetEdited(false);
  t.form.MdiArea->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::function<void(MenuUndoTest&)> Item(const char* action) {
  return [action](MenuUndoTest& t) {
    platform::TAction* a = t.form.Action(QString::fromLatin1(action));
    ASSERT_TRUE(a) << action;
    a->Execute(nullptr);
  };
}

template <class Dialog>
std::function<int(platform::ModalDialog&)> TypeSize(const QString& width, const QString& height,
                                                     const QString& dpi = {}) {
  return [=](platform::ModalDialog& dialog) {
    auto* d = dynamic_cast<Dialog*>(&dialog);
    if (!d) return platform::kModalOk;
    d->CheckBoxAspect()->setChecked(false);
    for (auto [edit, text] : {std::pair{d->EditWidth(), width}, {d->EditHeight(), height}}) {
      if (text.isEmpty()) continue;
      edit->setText(text);
      Q_EMIT edit->textEdited(text);
    }
    if constexpr (std::is_same_v<Dialog, TFormCanvasReso>) {
      if (!dpi.isEmpty()) {
        d->EditDpi()->setText(dpi);
        Q_EMIT d->EditDpi()->textEdited(dpi);
      }
    }
    return platform::kModalOk;
  };
}

std::function<int(platform::ModalDialog&)> StretchBy(const QString& x, const QString& y) {
  return [=](platform::ModalDialog& dialog) {
    if (auto* d = dynamic_cast<TFormZoom*>(&dialog)) {
      d->EditX()->setText(x);
      d->EditY()->setText(y);
    }
    return platform::kModalOk;
  };
}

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
    neet::CMangaVector* object = doc.AddVector(layer, layer->Vectors().count());
    ASSERT_TRUE(object);
    shape(*object);
    layer->Vectors().clear_selection();
    layer->Vectors().set_selected(layer->Vectors().count() - 1, true);
  };
}

std::vector<neet::CVector2<double>> Square() { return {{60, 60}, {140, 60}, {140, 130}, {60, 130}}; }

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
    SCOPED_TRACE(c.name);
    TMDIChild* child = StartCase(*this, c);

    const Snapshot before = Take(*child->Engine());
    c.run(*this);
    const Snapshot after = Take(*child->Engine());
    platform::ModalDialog::SetModalAnswer({});
    EXPECT_NE(Differences(before, after), "") << "the command changed nothing";
    EXPECT_EQ(child->Undo()->Count(), 1) << "one step";
    // Only a change to what is saved asks to save.
    const bool saved = SavedDataDiffers(before, after);
    EXPECT_EQ(child->Core()->Edited() && child->Undo()->Changed(), saved) << "edited";
    EXPECT_TRUE(UndoEnabled());
    EXPECT_FALSE(RedoEnabled());

    form.Action(QStringLiteral("ActionEditUndo"))->Execute(nullptr);
    EXPECT_EQ(Differences(before, Take(*child->Engine())), "") << "undo";
    EXPECT_FALSE(child->Undo()->Changed()) << "undone to the saved state";
    EXPECT_FALSE(UndoEnabled());
    EXPECT_TRUE(RedoEnabled());

    form.Action(QStringLiteral("ActionEditRedo"))->Execute(nullptr);
    EXPECT_EQ(Differences(after, Take(*child->Engine())), "") << "redo";
    EXPECT_EQ(child->Core()->Edited() && child->Undo()->Changed(), saved) << "edited after redo";
    EXPECT_TRUE(UndoEnabled());
    EXPECT_FALSE(RedoEnabled());

    form.Action(QStringLiteral("ActionEditUndo"))->Execute(nullptr);
    EXPECT_EQ(Differences(before, Take(*child->Engine())), "") << "undo again";

    EndCase(*this, child);
  }
}

}  // namespace menu_undo

namespace menu_undo {

// A command that finds nothing to change records no step and leaves the
// document reading unchanged.
TEST_F(MenuUndoTest, CommandsThatChangeNothingRecordNothing) {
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
    const Snapshot before = Take(*child->Engine());
    c.run(*this);
    platform::ModalDialog::SetModalAnswer({});
    EXPECT_EQ(Differences(before, Take(*child->Engine())), "");
    EXPECT_EQ(child->Undo()->Count(), 0) << "no step";
    EXPECT_FALSE(UndoEnabled());
    EndCase(*this, child);
  }
}

}  // namespace menu_undo
