#pragma once
// A document holding every layer kind (colour, grey with a screen tone,
// 1-bit, vector objects, a folder with a member, a draft layer) and a soft
// selection, in a main window with the layer, object and undo windows, and
// a fingerprint of all a user can see or save in it, in named parts.
// Shared by the tests that run every menu command and every canvas tool on
// it and undo and redo them.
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

inline void AddProp(Hash& h, const neet::TMangaLayerProp& p) {
  h.Add(int(p.mode)), h.Add(p.visible), h.Add(p.alpha), h.Add(p.color), h.Add(p.draft), h.Add(p.locked);
  h.Add(p.clipping), h.Add(p.protectAlpha), h.Add(p.masking), h.Add(p.maskingType), h.Add(p.effectType);
  h.Add(p.wcEdgePixel), h.Add(p.wcEdgeAlpha), h.Add(int(p.halftoneType)), h.Add(p.halftoneLine), h.Add(int(p.aa));
  h.Add(p.name);
}

inline Snapshot Take(const neet::CMangaEngine& doc) {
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
inline std::string Differences(const Snapshot& a, const Snapshot& b) {
  std::string out;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
    out += (i < a.size() ? a[i].first : b[i].first) + "; ";
  }
  return out;
}

// Whether a part other than the selections (which are not saved with the
// document) differs.
inline bool SavedDataDiffers(const Snapshot& a, const Snapshot& b) {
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

// Closes the case's document without the save question.
inline void EndCase(MenuUndoTest& t, TMDIChild* child) {
  child->Core()->SetEdited(false);
  t.form.MdiArea->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace menu_undo
