// Random sequences of what a user can do to a document window at once:
// presses, moves and releases of both buttons anywhere (off the canvas too),
// keys pressed and released, the focus lost, double clicks, and shortcuts
// that change the tool, the brush figure, the selection pen, the active
// layer or its lock at any moment. Between drags nothing may stay running
// and the backup copies must equal the pixels, or the next step's undo
// record would be wrong.
#include <gtest/gtest.h>

#include <random>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/input/manga_event_brush.h"
#include "platform/os/virtual_keys.h"
#include "tests/input/mouse_fixture.h"

namespace neet {
namespace {

using view_test::Pixels;

TEST_F(MouseTest, RandomEventSequencesLeaveNothingRunningBetweenDrags) {
  std::mt19937 random(7);
  const uint16_t keys[] = {platform::VK_SHIFT, platform::VK_CONTROL, platform::VK_MENU, platform::VK_SPACE,
                           platform::VK_ESCAPE, 'Z', 'A'};
  constexpr int kKeys = sizeof(keys) / sizeof(keys[0]);
  const int layers[] = {layer32, layer8, layer1, layerVector};
  void (*const tools[])() = {
      [] { MangaTool().SetBrushNormal(); }, [] { MangaTool().SetBrushEraser(); }, [] { MangaTool().SetBrushDot(); },
      [] { MangaTool().SetSelectRect(); },  [] { MangaTool().SetSelectPolygon(); },
      [] { MangaTool().SetSelectRope(); },  [] { MangaTool().SetMove(); },       [] { MangaTool().SetFillBucket(); }};
  bool held[kKeys] = {};
  bool down = false;
  TButtonType button = buttonLeft;
  for (int step = 0; step < 6000; ++step) {
    SCOPED_TRACE(step);
    const double x = int(random() % 220) - 10, y = int(random() % 170) - 10;
    switch (random() % 16) {
      case 0:
        if (!down) {
          button = random() % 4 == 0 ? buttonRight : buttonLeft;
          Move(x, y, button);
          Down(x, y, button);
          down = true;
        }
        break;
      case 1:
        Up(x, y, button);
        down = false;
        break;
      case 2: {
        const int k = random() % kKeys;
        held[k] ? Release(keys[k]) : Press(keys[k]);
        held[k] = !held[k];
        break;
      }
      case 3: tools[random() % 8](); break;
      case 4: doc->SetActive(layers[random() % 4]); break;
      case 5: doc->ActiveLayer()->SetLocked(random() % 2); break;
      case 6: system.quickMask = random() % 3 == 0; break;
      case 7: control.brushMode = random() % 3 == 0 ? random() % 7 : 0; break;
      case 8: hub.OnMouseDouble(&display); break;
      case 9:  // the application loses the focus
        platform::ClearKeyState();
        hub.ClearKeyState(&display);
        for (bool& h : held) h = false;
        break;
      default: Move(x, y, button); break;
    }
    if (down) continue;
    ASSERT_FALSE(hub.BrushEvent().running);
    ASSERT_FALSE(Mouse().pressed);
    CMangaLayer& layer = *doc->ActiveLayer();
    if (layer.Type() == layerType32) {
      ASSERT_EQ(Pixels(layer.Image32()), Pixels(doc->LayerCopy32()));
    } else if (layer.Type() == layerType8) {
      ASSERT_EQ(Pixels(layer.Image8()), Pixels(doc->LayerCopy8()));
    } else if (layer.Type() == layerType1) {
      ASSERT_EQ(Pixels(layer.Image1()), Pixels(doc->LayerCopy1()));
    }
    ASSERT_EQ(Pixels(doc->ActiveSelect()->Mask()), Pixels(doc->SelectCopy()));
  }
}

}  // namespace
}  // namespace neet
