#pragma once
// An input hub bound to a 256 × 256 document with a 32-bit, an 8-bit, a
// 1-bit and a vector layer (bottom to top), its view on a recording window,
// an undo history, a drawing state with a pen brush, the program-wide tool
// reset to the brush, an open tablet reader, the fake clock and the
// key-state table, all fresh for each test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/edit/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/input/tablet.h"
#include "engine/view/manga_view.h"
#include "platform/os/key_state.h"
#include "tests/input/fake_window_services.h"
#include "tests/support/fake_clock.h"
#include "tests/view/view_fixture.h"

namespace neet {

class HubTest : public ::testing::Test {
 public:  // table rows arrange the fixture from outside
  static constexpr int kSide = 256;

  void SetUp() override {
    platform::ClearKeyState();
    system.rulerShow = false;
    doc = std::make_unique<CMangaEngine>(&align, &system);
    ASSERT_TRUE(doc->Initialize(kSide, kSide, layerType32));
    ASSERT_NE(doc->AddLayer8(&layer8, false), nullptr);
    ASSERT_NE(doc->AddLayer1(&layer1, false), nullptr);
    ASSERT_NE(doc->AddLayerVector(&layerVector, false), nullptr);
    ASSERT_TRUE(BindHub(*doc, view, control, tablet, undo, hub, 10));
  }

  // The view on the document, the program-wide tool reset to the brush
  // with a pen brush of the radius, an open tablet reader, and the hub
  // bound to them; false when the tablet reader did not open.
  static bool BindHub(CMangaEngine& doc, CMangaView& view, CMangaControl& control, CTablet& tablet,
                      CMangaUndo& undo, CMangaEvent& hub, int radius) {
    view.Initialize(&doc);
    view.ResizeView(200, 150);
    CMangaTool fresh;
    MangaTool().Copy(&fresh);
    MangaTool().keepDensity = false;
    MangaTool().SetBrushNormal();
    control.normalBrush.curR = radius;
    control.stroke.SetInfo(&control.normalBrush);
    if (!tablet.Initialize(nullptr, 0)) return false;
    hub.Initialize(&view, &MangaTool(), &undo, &control, &tablet);
    return true;
  }
  void TearDown() override { platform::ClearKeyState(); }

  // A key going down or up, in the key-state table and then at the hub.
  int Press(uint16_t key) {
    platform::SetKeyDown(key, true);
    return hub.OnKeyDown(&display, key);
  }
  int Release(uint16_t key) {
    platform::SetKeyDown(key, false);
    return hub.OnKeyUp(&display, key);
  }

  testing_support::FakeClock clock;
  FakeWindowServices services;
  CMangaSystem system;
  CMangaAlign align;
  std::unique_ptr<CMangaEngine> doc;
  int layer32 = 0, layer8 = -1, layer1 = -1, layerVector = -1;
  CMangaView view;
  CMangaUndo undo;
  CMangaControl control;
  CTablet tablet;
  CMangaEvent hub;
  RecordingDisplay display;
};

}  // namespace neet
