#pragma once
// The input-hub fixture driven through the pointer: presses, moves and
// releases as the document window sends them, with the active layer the
// 32-bit one.
#include <string>
#include <utility>
#include <vector>

#include "engine/edit/undo_redo_act.h"
#include "engine/input/manga_event_mouse.h"
#include "tests/input/hub_fixture.h"
#include "tests/view/view_document_fixture.h"

namespace neet {

class MouseTest : public HubTest {
 public:  // table rows arrange the fixture from outside
  void SetUp() override {
    HubTest::SetUp();
    doc->SetActive(layer32);
  }
  CMangaEventMouse& Mouse() { return hub.MouseEvent(); }
  int Down(double x, double y, TButtonType b = buttonLeft) { return hub.OnMouseDown(&display, b, x, y, 1.0); }
  int Move(double x, double y, TButtonType b = buttonLeft) {
    clock.Advance(30);
    return hub.OnMouseMove(&display, b, x, y, 1.0);
  }
  int Up(double x, double y, TButtonType b = buttonLeft) { return hub.OnMouseUp(&display, b, x, y, 1.0); }
  // A press, moves along the points and a release at the last one, as the
  // window sends them.
  int Drag(const std::vector<std::pair<double, double>>& points, TButtonType b = buttonLeft) {
    Move(points[0].first, points[0].second, b);
    int r = Down(points[0].first, points[0].second, b);
    for (const auto& [x, y] : points) r |= Move(x, y, b);
    return r | Up(points.back().first, points.back().second, b);
  }
  // Opaque pixels of the 32-bit layer.
  int Painted() {
    int n = 0;
    for (uint32_t v : view_test::Pixels(doc->LayerAt(layer32)->Image32())) n += (v >> 24) != 0;
    return n;
  }
  std::string LastStep() { return undo.NextUndo() ? undo.NextUndo()->name : std::string(); }
  CVector2<double> Image(double x, double y) {
    CVector2<double> p;
    view.ClientToImage(x, y, p.x, p.y);
    return p;
  }
  CVector2<double> Client(double x, double y) {
    CVector2<double> p;
    view.ImageToClient(x, y, p.x, p.y);
    return p;
  }
};

}  // namespace neet
