#pragma once
// A small document for the layer list tests, shown in a 300 × 400 list at
// magnification 1 (rows 40 high, top of the stack first):
//
//   row  absolute  layer                                   ID  parent
//    0      6      "Top"     32-bit                         4    −1
//    1      5      "Folder"  folder, open                  10    −1
//    2      4      "Clip"    32-bit, clipped, depth 1      12    10
//    3      3      "Inner"   32-bit, depth 1               11    10
//    4      2      "Mask"    8-bit mask                     3    −1
//    5      1      "Tone"    8-bit, 60-line screen, red     2    −1
//    6      0      "Base"    32-bit                         1    −1
//
// "Top" is active. Keys are released before and after every test.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/ui_style.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/edit/manga_undo.h"
#include "engine/panels/layer_list_view.h"
#include "engine/view/manga_view.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"
#include "tests/document/flatten_support.h"
#include "tests/support/counting_display.h"
#include "tests/support/fake_scroll_bar.h"

namespace neet::layer_list_test {

enum Abs : int { kBase = 0, kTone = 1, kMask = 2, kInner = 3, kClip = 4, kFolder = 5, kTop = 6 };
constexpr int kRows = 7;
constexpr int kWidth = 300;
constexpr int kHeight = 400;

struct LayerListDocument {
  CMangaSystem system;
  CMangaEngine doc{nullptr, &system};
  CMangaView view;
  CMangaUndo undo;

  LayerListDocument() {
    using testing_flatten::Append;
    EXPECT_TRUE(doc.Initialize(64, 64));
    Name(Append(doc, layerType32, 1), L"Base");
    CMangaLayer* tone = Name(Append(doc, layerType8, 2), L"Tone");
    tone->SetHalftone(halftoneCircle, 60, true);
    tone->SetColor(Bpp32(0xffff0000));
    Name(Append(doc, layerType8, 3), L"Mask")->SetMasking(true);
    Name(Append(doc, layerType32, 11, 10), L"Inner");
    Name(Append(doc, layerType32, 12, 10), L"Clip")->SetClipping(true);
    Name(Append(doc, layerTypeFolder, 10), L"Folder");
    Name(Append(doc, layerType32, 4), L"Top");
    EXPECT_EQ(doc.LayerNum(), kRows);
    doc.SetActive(kTop);
    view.Initialize(&doc);
  }
  // Named, with thumbnails of the document's box.
  static CMangaLayer* Name(CMangaLayer* layer, const wchar_t* name) {
    layer->SetName(name);
    layer->ResizeThumb();
    layer->ClearThumb();
    return layer;
  }
  CMangaLayer* At(int i) { return doc.LayerAt(i); }
  // The names bottom up, comma separated.
  std::wstring Order() const {
    std::wstring s;
    for (int i = 0; i < doc.LayerNum(); ++i) s += doc.LayerAt(i)->Name() + L",";
    return s;
  }
};

// The document in a list of 300 × 400 with a bar and a display.
struct LayerListScene {
  LayerListScene() {
    list.Initialize(&bar, 0);
    list.OnResize(&d.view, kWidth, kHeight);
  }
  // The middle of row r.
  static int Mid(int r) { return r * 40 + 20; }

  int32_t Press(int x, int y, CMangaViewLayerEvent* event = nullptr, TButtonType button = btnLeft) {
    list.OnMouseMove(&d.view, x, y);
    return list.OnMouseDown(&display, &d.view, x, y, button, event);
  }
  int32_t Release() { return list.OnMouseUp(&display, &d.view, &d.undo, 0, 0, btnLeft); }
  // A plain drag of row `from`'s body to y.
  int32_t Drag(int from, int y) {
    Press(150, Mid(from));
    list.OnMouseMove(&d.view, 150, y);
    return Release();
  }

  LayerListDocument d;
  FakeScrollBar bar;
  CountingDisplay display;
  CMangaViewLayer list;
};

class LayerListTest : public ::testing::Test, public LayerListScene {
 protected:
  void SetUp() override { platform::ClearKeyState(); }
  void TearDown() override {
    platform::ClearKeyState();
    SetUIMag(1.0);
  }
  static void Key(uint16_t vk, bool down = true) { platform::SetKeyDown(vk, down); }
};

}  // namespace neet::layer_list_test
