#pragma once
// A document for the object list tests: a 32-bit layer "Base" (index 0) and
// above it the active vector layer "Shapes" (index 1) holding rectangles
// "o0" … "o{n−1}", shown in a 300 × 400 panel (rows 40 high, the last
// object first). Keys are released before and after every test.
#include <gtest/gtest.h>

#include <string>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/manga_undo.h"
#include "engine/panels/object_list_view.h"
#include "engine/view/manga_view.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"
#include "tests/document/flatten_support.h"
#include "tests/support/counting_display.h"
#include "tests/support/fake_scroll_bar.h"

namespace neet::object_list_test {

constexpr int kWidth = 300;
constexpr int kHeight = 400;

struct ObjectDocument {
  CMangaSystem system;
  CMangaEngine doc{nullptr, &system};
  CMangaView view;
  CMangaUndo undo;
  CMangaLayer* layer = nullptr;

  explicit ObjectDocument(int objects) {
    using testing_flatten::Append;
    EXPECT_TRUE(doc.Initialize(64, 64));
    Append(doc, layerType32, 1)->SetName(L"Base");
    layer = Append(doc, layerTypeVector, 2);
    layer->SetName(L"Shapes");
    doc.SetActive(1);
    for (int i = 0; i < objects; ++i) {
      CMangaVector* o = doc.AddVector(layer, -1);
      o->SetRect(4 * i, 4, 10, 10);
      o->prop.name = L"o" + std::to_wstring(i);
    }
    view.Initialize(&doc);
  }
  CMangaLayer::VectorList& Objects() { return layer->Vectors(); }
  // The names from index 0 up, comma separated.
  std::wstring Order() {
    std::wstring s;
    for (int i = 0; i < Objects().count(); ++i) s += Objects()[i]->prop.name + L",";
    return s;
  }
};

struct ObjectListScene {
  explicit ObjectListScene(int objects = 4) : d(objects) {
    panel.Initialize(&bar);
    panel.OnResize(&display, &d.view, kWidth, kHeight);
  }
  static int Mid(int r) { return r * 40 + 20; }
  // The host's move, then the press.
  int32_t Press(int x, int y) {
    panel.OnMouseMove(&display, &d.view, x, y);
    return panel.OnMouseDown(&display, &d.view, x, y, btnLeft);
  }
  int32_t Move(int x, int y) { return panel.OnMouseMove(&display, &d.view, x, y); }
  int32_t Release() { return panel.OnMouseUp(&display, &d.view, &d.undo, 0, 0, btnLeft); }

  ObjectDocument d;
  FakeScrollBar bar;
  CountingDisplay display;
  CMangaViewObject panel;
};

class ObjectListTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ClearKeyState(); }
  void TearDown() override { platform::ClearKeyState(); }
  static void Key(uint16_t vk, bool down = true) { platform::SetKeyDown(vk, down); }
};

}  // namespace neet::object_list_test
