// Keys run their commands whatever state the menus would show: in a state
// where the drop-down greys an item, its command run by the key leaves the
// document, its history and the clipboard as they were, and says nothing.
#include "app/shell/mdi_child.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/select_edit.h"
#include "engine/input/manga_event.h"

#include <gtest/gtest.h>

#include <QAction>
#include <functional>
#include <vector>

#include "app/objects/form_object.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_rasterize_option.h"
#include "app/windows/form_select_border.h"
#include "platform/os/clipboard.h"
#include "platform/qt/modal_dialog.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/support/tile_pixels.h"

namespace greyed_item_keys {

class GreyedItemKeysTest : public MainWindowFixture {
 public:
  GreyedItemKeysTest() {
    platform::InstallClipboard(&clipboard);
    objects.FormCreate(neet::CConfigFile{});
    FormObject = &objects;
    options.FormCreate(nullptr);
    FormRasterizeOption = &options;
    FormSelectBorder = &border;
    // Every dialog answered OK as it comes.
    platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  }
  ~GreyedItemKeysTest() override {
    platform::ModalDialog::SetModalAnswer({});
    FormSelectBorder = nullptr;
    FormRasterizeOption = nullptr;
    FormObject = nullptr;
    platform::InstallClipboard(nullptr);
  }

  // A 64 × 48 document of the kind, a few pixels drawn on a colour layer.
  TMDIChild* Document(neet::TLayerType kind) {
    TMDIChild* child = form.CreateDocument(64, 48, 600, kind, false, neet::Bpp32(0), -1);
    neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
    if (kind == neet::layerType32) {
      for (int x = 0; x < 20; ++x) layer.Image32().PixelSet(x, 10, neet::TBpp32{200, 10, 30, 255});
      layer.OnUpdate();
    }
    return child;
  }

  // A colour document with a rectangle selected.
  static TMDIChild* Selected(GreyedItemKeysTest& t) {
    TMDIChild* child = t.Document(neet::layerType32);
    neet::EventSelectRect(child->Hub(), 10, 8, 20, 12, 20, 12, neet::selectOpNew);
    return child;
  }
  // Then a new layer of the kind, empty and active.
  template <neet::TLayerType kind>
  static TMDIChild* SelectedUnder(GreyedItemKeysTest& t) {
    TMDIChild* child = Selected(t);
    int index = -1;
    if (kind == neet::layerTypeFolder)
      child->Engine()->AddLayerFolder(&index, false);
    else
      child->Engine()->AddLayer32(&index, false);
    child->Engine()->SetActive(index);
    return child;
  }

  platform::MemoryClipboard clipboard;
  TFormObject objects{&form};
  TFormRasterizeOption options{&form};
  TFormSelectBorder border{&form};
};

TEST_F(GreyedItemKeysTest, AGreyedItemsKeyChangesNothing) {
  using Setup = std::function<TMDIChild*(GreyedItemKeysTest&)>;
  const struct {
    const char* what;
    void (TMainForm::*dropDown)();
    const char* item;
    Setup setup;
  } cases[] = {
      // Used to put an empty object record over the clipboard's picture.
      {"copy on a vector layer without objects", &TMainForm::EditItemClick, "EditCopyItem",
       [](GreyedItemKeysTest& t) { return t.Document(neet::layerTypeVector); }},
      {"cut on a vector layer without objects", &TMainForm::EditItemClick, "EditCutItem",
       [](GreyedItemKeysTest& t) { return t.Document(neet::layerTypeVector); }},
      // Used to flatten the only layer onto the paper colour as a step.
      {"combine with one layer", &TMainForm::EditItemClick, "EditLayerMergeItem",
       [](GreyedItemKeysTest& t) { return t.Document(neet::layerType32); }},
      // Used to record a step that put back the same rectangle.
      {"to rectangle on a rectangle", &TMainForm::SelectItemClick, "SelectRectItem", &Selected},
      {"to rectangle on the whole canvas", &TMainForm::SelectItemClick, "SelectRectItem",
       [](GreyedItemKeysTest& t) {
         TMDIChild* child = t.Document(neet::layerType32);
         neet::EventSelectAll(child->Hub());
         return child;
       }},
      // Used to throw the selection away, or to record a step adding
      // nothing.
      {"layer to selection from an empty layer", &TMainForm::SelectItemClick, "SelectConvertItem",
       &SelectedUnder<neet::layerType32>},
      {"add layer to selection from an empty layer", &TMainForm::SelectItemClick, "SelectConvertAddItem",
       &SelectedUnder<neet::layerType32>},
      // Used to mark the document edited for a border it never drew.
      {"selection border on a folder", &TMainForm::SelectItemClick, "SelectBorderItem",
       &SelectedUnder<neet::layerTypeFolder>},
  };
  for (const auto& c : cases) {
    TMDIChild* child = c.setup(*this);
    neet::CMangaEngine& engine = *child->Engine();
    neet::CMangaLayer* layer = engine.ActiveLayer();
    child->Core()->SetEdited(false);
    const int steps = child->Undo()->Count();
    const int layers = engine.LayerNum();
    const std::vector<uint32_t> pixels = test_support::Pixels(layer->Image32());
    const int shape = engine.ActiveSelect()->ShapeState();
    clipboard.Replace({{neet::kMimeText, "kept"}});
    services.messages.clear();

    QAction* item = form.MenuItem(QString::fromLatin1(c.item));
    ASSERT_NE(item, nullptr) << c.item;
    (form.*c.dropDown)();
    ASSERT_FALSE(item->isEnabled()) << c.what;
    // The drop-down has closed: the item is enabled again, as its key is.
    item->setEnabled(true);
    item->trigger();

    EXPECT_EQ(child->Undo()->Count(), steps) << c.what;
    EXPECT_FALSE(child->Core()->Edited()) << c.what;
    EXPECT_EQ(engine.LayerNum(), layers) << c.what;
    EXPECT_EQ(engine.ActiveLayer(), layer) << c.what;
    if (engine.ActiveLayer() == layer) {
      EXPECT_EQ(test_support::Pixels(layer->Image32()), pixels) << c.what;
    }
    EXPECT_EQ(engine.ActiveSelect()->ShapeState(), shape) << c.what;
    EXPECT_TRUE(neet::ClipboardIsText()) << c.what;
    EXPECT_FALSE(objects.ClipboardIsVector()) << c.what;
    EXPECT_TRUE(services.messages.empty()) << c.what;
    child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
  }
}

}  // namespace greyed_item_keys
