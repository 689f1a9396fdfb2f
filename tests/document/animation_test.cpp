// Animation frames and onion skins.
#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "tests/document/flatten_support.h"

namespace neet {
namespace {

using testing_flatten::Append;
using testing_flatten::Canvas;
using testing_flatten::Paint;

// An image may have its full width and height and still count as empty: what matters is whether it
// has allocated pixels.
bool Empty(const CImageTile8& image) { return image.AllocatedRect().IsNull(); }

// Frame 0: folder 2 holding layer 1; frame 1: folder 5 holding folder 4
// holding layer 3 (two deep); frame 2: layer 6.
void BuildFrames(CMangaEngine& doc) {
  Canvas(doc, 200, 150);
  // The last argument of Append names the enclosing folder by its id. Children stand before their
  // folder in the list, and since the ids run from 1, a layer's index is its id minus one.
  Paint(Append(doc, layerType32, 1, 2), 200, 150, 0xff000000u);
  Append(doc, layerTypeFolder, 2);
  CMangaLayer* deep = Append(doc, layerType8, 3, 4);
  deep->Image8().PixelSet(150, 140, TBpp8(255));
  Append(doc, layerTypeFolder, 4, 5)->SetMode(layerModeThrough);
  Append(doc, layerTypeFolder, 5);
  CMangaLayer* last = Append(doc, layerType32, 6);
  last->Image32().PixelSet(3, 4, Bpp32(0xffffffffu));  // white: no darkness
  last->Image32().PixelSet(5, 4, Bpp32(0xff000000u));
}

TEST(Animation, FramesAreTopLevelLayersAndNestedLayersShareThem) {
  CMangaEngine doc(nullptr, nullptr);
  BuildFrames(doc);
  CMangaEngineAnimation& animation = doc.Animation();
  const int frames[] = {0, 0, 1, 1, 1, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(animation.FrameIndex(i), frames[i]) << i;
  EXPECT_EQ(animation.FrameIndex(6), -1);
  // A frame is answered with its top-level layer, here the outer folder at index 4, not with the
  // drawing at index 2 inside it.
  EXPECT_EQ(animation.LayerIndex(1), 4);
  EXPECT_EQ(animation.LayerIndex(3), -1);
  EXPECT_EQ(animation.GetExportLayerIndex(), (std::vector<int>{1, 4, 5}));
  // Index 2 lies two folders deep in frame 1, yet stepping starts from the frame: forward to layer
  // 5, back to the folder at index 1.
  doc.SetActive(2);
  EXPECT_EQ(animation.NextIndex(), 5);
  EXPECT_EQ(animation.PrevIndex(), 1);
  doc.SetActive(5);
  EXPECT_EQ(animation.NextIndex(), -1);
}

TEST(Animation, OnionSkinsOfTheFirstAndLastFrames) {
  CMangaEngine doc(nullptr, nullptr);
  BuildFrames(doc);
  CMangaEngineAnimation& animation = doc.Animation();
  // The onion skins are switched on before a layer is chosen; the test then relies on SetActive to
  // bring both images up to date.
  animation.SetOn(true);

  doc.SetActive(0);  // frame 0: no previous frame
  EXPECT_EQ(animation.CurrentFrame(), 0);
  EXPECT_TRUE(Empty(animation.PrevImage()));
  EXPECT_EQ(animation.NextImage().Width(), 200);
  EXPECT_EQ(int(animation.NextImage().PixelGet(150, 140)), 255);
  EXPECT_EQ(int(animation.NextImage().PixelGet(0, 0)), 0);
  // Level 1 has half the size, so (75, 70) averages the four pixels from (150, 140) to (151, 141).
  // One is 255 and three are 0, which gives 63 after integer division.
  EXPECT_EQ(int(animation.NextMip().Level(1)->PixelGet(75, 70)), 255 / 4);

  doc.SetActive(5);  // the last frame: no next frame
  EXPECT_EQ(animation.CurrentFrame(), 2);
  EXPECT_TRUE(Empty(animation.NextImage()));
  EXPECT_FALSE(Empty(animation.PrevImage()));
  EXPECT_TRUE(animation.LayerVisible(5));
  EXPECT_FALSE(animation.LayerVisible(2));

  // An invalid layer is frame −1: no previous image, frame 0 next.
  animation.UpdateOnion(99);
  EXPECT_TRUE(Empty(animation.PrevImage()));
  // Frame 0 is painted black all over, so any pixel of its skin has full darkness, unlike the
  // single dot of frame 1.
  EXPECT_EQ(int(animation.NextImage().PixelGet(10, 10)), 255);
  // With no current frame there is no frame to show, so every layer is hidden.
  animation.SetActiveFromLayer(99);
  for (int i = 0; i < doc.LayerNum(); ++i) EXPECT_FALSE(animation.LayerVisible(i));
}

TEST(Animation, SingleFrameHasNoNeighbours) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 10, 10);
  Append(doc, layerType32, 1);
  CMangaEngineAnimation& animation = doc.Animation();
  animation.SetOn(true);
  doc.SetActive(0);
  // The lone layer is still a frame to export, although it has no neighbours to step to or to draw
  // as a skin.
  EXPECT_EQ(animation.GetExportLayerIndex().size(), 1u);
  EXPECT_TRUE(Empty(animation.PrevImage()));
  EXPECT_TRUE(Empty(animation.NextImage()));
  EXPECT_EQ(animation.NextIndex(), -1);
  EXPECT_EQ(animation.PrevIndex(), -1);
}

}  // namespace
}  // namespace neet
