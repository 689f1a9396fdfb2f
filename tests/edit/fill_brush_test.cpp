/*
 * Runs EventFillBrush over short point lists on fake hubs and checks the pixels, undo steps and
 * edit mark left behind. Each raster case calls UpdateCopy once its document and selection are set
 * up, before the first stroke.
 */
#include <gtest/gtest.h>

#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/fill_brush.h"
#include "tests/edit/edit_hub_fake.h"

namespace neet {
namespace {

TEST(FillBrush, StrokesALineAsOneStep) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  hub.doc.UpdateCopy();
  EventFillBrush(&hub, {{20, 100}, {280, 100}}, false, false);
  CImageTile32& image = hub.doc.ActiveLayer()->Image32();
  EXPECT_GT(image.PixelGet(150, 100).a, 0);
  // Fifty rows below the line, so this also bounds how wide the stroke may spread.
  EXPECT_EQ(image.PixelGet(150, 150).a, 0);
  ASSERT_EQ(hub.undo.Count(), 1);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Brush (Shape)");
  EXPECT_EQ(hub.control.stroke.Count(), 0) << "the stroke is left empty";
}

TEST(FillBrush, APointTwiceIsOneDabAndOtherLayersAreLeftAlone) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType8));
  hub.doc.UpdateCopy();
  EventFillBrush(&hub, {{50, 50}, {50, 50}}, true, true);
  EXPECT_GT(hub.doc.ActiveLayer()->Image8().PixelGet(50, 50), 0);

  FakeEditHub vector;
  ASSERT_TRUE(vector.doc.Initialize(300, 200, layerTypeVector));
  // Three distinct points, so the empty history comes from the layer kind, not from too short a
  // path.
  EventFillBrush(&vector, {{50, 50}, {90, 90}, {120, 40}}, true, true);
  EXPECT_EQ(vector.undo.Count(), 0);
  // This hub already holds one step from the doubled point, so a count still at 1 means nothing
  // was added.
  EventFillBrush(&hub, {{50, 50}}, false, false);
  EXPECT_EQ(hub.undo.Count(), 1) << "one point is no stroke";
}

// A stroke that paints nothing (here: wholly outside the selection) must
// leave no step and no edit mark.
TEST(FillBrush, AStrokeThatChangesNothingRecordsNothing) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  // One selected pixel is enough to confine painting; it lies 90 rows above the stroke and 50
  // columns past its end.
  hub.doc.ActiveSelect()->Mask().PixelSet(250, 10, TBpp8(255));
  hub.doc.UpdateCopy();
  hub.doc.SetEdited(false);
  EventFillBrush(&hub, {{20, 100}, {200, 100}}, false, false);
  EXPECT_TRUE(hub.doc.ActiveLayer()->Image32().AllocatedRectDetail().IsNull());
  EXPECT_EQ(hub.undo.Count(), 0);
  EXPECT_FALSE(hub.doc.Edited());
  EXPECT_EQ(hub.densityClose, 1) << "the stroke still ends";
}

}  // namespace
}  // namespace neet
