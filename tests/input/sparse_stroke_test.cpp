// A stroke made of few pointer samples far apart, as a fast flick or a
// mouse on a busy machine gives them: the paint reaches every sample,
// through to the release.
#include <gtest/gtest.h>

#include <vector>

#include "engine/brush/manga_tool.h"
#include "tests/input/mouse_fixture.h"

namespace neet {
namespace {

class SparseStrokeTest : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    // The whole canvas in view at 100 %, so client and image agree in scale.
    view.ResizeView(320, 320);
    view.info->SetZoom(1);
    view.SetViewAt(128, 128, 160, 160);
    control.SetColor(Bpp32(0xff000000u));
  }
  // A press, a move to each image point and a release at the last one.
  void Stroke(const std::vector<std::pair<double, double>>& image) {
    std::vector<std::pair<double, double>> client;
    for (const auto& [x, y] : image) {
      const CVector2<double> c = Client(x, y);
      client.push_back({c.x, c.y});
    }
    Drag(client);
  }
  // Paint on the pixel or a neighbour: the dot pen lands on whole pixels.
  bool PaintedNear(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (doc->LayerAt(layer32)->Image32().PixelGet(x + dx, y + dy).a != 0) return true;
    return false;
  }
};

// The brush and the dot pen, with and without Bezier interpolation and a
// correction window: a straight flick of one move, and an L of two moves
// 160 pixels apart. The running average rounds the L's corner (it smooths
// what the pointer gave); the ends and the straight run are painted.
TEST_F(SparseStrokeTest, AFewSamplesFarApartArePaintedThroughToTheRelease) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> samples;
    std::vector<std::pair<int, int>> painted;
  };
  const Case cases[] = {
      {"flick", {{40, 60}, {200, 60}}, {{40, 60}, {198, 60}, {200, 60}}},
      {"L", {{40, 40}, {200, 40}, {200, 200}}, {{40, 40}, {200, 198}, {200, 200}}},
  };
  for (bool dot : {false, true})
    for (int bezier : {0, 1})
      for (int window : {0, 3})
        for (const Case& c : cases) {
          SCOPED_TRACE(testing::Message() << c.what << (dot ? " dot pen" : " brush") << " bezier " << bezier
                                          << " window " << window);
          doc->LayerAt(layer32)->Image32().Clear();
          if (dot) MangaTool().SetBrushDot();
          else MangaTool().SetBrushNormal();
          control.brushBezier = bezier;
          control.brushBuffer = window;
          Stroke(c.samples);
          for (const auto& [x, y] : c.painted) EXPECT_TRUE(PaintedNear(x, y)) << x << ", " << y;
          if (c.samples.size() == 2) {
            EXPECT_TRUE(PaintedNear(120, 60));
          }
          EXPECT_EQ(LastStep(), "Brush");
        }
}

}  // namespace
}  // namespace neet
