// Compositing while a part is moved or the filter preview runs: the lifted
// pixels show only in whole redraws, and a moved grey part shows what the
// move will write.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"
#include "tests/view/view_document_support.h"

namespace neet {
namespace {

using testing_view::FirstDifference;

constexpr int kSide = 64;

// A layer of the kind painted over (8 … 23)², the same square selected and
// the layer active.
CMangaLayer* PrepareMove(CMangaEngine& doc, TLayerType type, uint8_t opacity) {
  EXPECT_TRUE(doc.Initialize(kSide, kSide));
  doc.SetCheckerBG(false);
  doc.SetBGColor(Bpp32(0xffffffffu));
  CMangaLayer* layer = testing_view::Append(doc, type, 1);
  layer->SetAlpha(opacity);
  layer->SetColor(Bpp32(0xff204080u));
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool inside = x >= 8 && x < 24 && y >= 8 && y < 24;
      if (type == layerType32) layer->Image32().PixelSet(x, y, Bpp32(inside ? 0xff00a000u : 0x80000000u));
      if (type == layerType8) layer->Image8().PixelSet(x, y, TBpp8(inside ? 0x40 : 0x20));
    }
  layer->OnUpdate();
  CMangaSelect* select = doc.ActiveSelect();
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x) select->Mask().PixelSet(x, y, TBpp8(255));
  select->OnUpdate();
  doc.SetActive(doc.LayerNum() - 1);
  return layer;
}

TEST(ViewDrawFloating, TheMovedPartShowsInWholeRedrawsOnly) {
  CMangaEngine doc(nullptr, nullptr);
  PrepareMove(doc, layerType32, 255);
  CMangaView view;
  view.Initialize(&doc);
  view.floating->BeginMovePart(true);
  view.floating->AddMovePartOfs(20.4, 0);
  CImage32 whole(kSide, kSide);
  view.draw->DrawCanvas(&whole, true, NRECT(0, 0, kSide, kSide), 0, 1.0, false, -1, 0);
  CImage32 partial(kSide, kSide);
  view.draw->DrawCanvas(&partial, false, NRECT(0, 0, kSide, kSide), 0, 1.0, false, -1, 0);
  EXPECT_EQ(whole.PixelGet(35, 15).Value(), 0xff00a000u);  // moved by 20
  EXPECT_NE(partial.PixelGet(35, 15).Value(), 0xff00a000u);
  EXPECT_EQ(whole.PixelGet(15, 15).Value(), 0xffffffffu);  // cut from its place
  EXPECT_EQ(partial.PixelGet(15, 15).Value(), 0xffffffffu);
}

// The whole canvas while the prepared layer's selected part is moved by
// (dx, dy), and after the move is written as the move edit writes it.
struct MovePictures {
  CImage32 preview{kSide, kSide};
  CImage32 written{kSide, kSide};
};
MovePictures PreviewAndWritten(CMangaEngine& doc, double dx, double dy) {
  MovePictures out;
  CMangaView view;
  view.Initialize(&doc);
  view.floating->BeginMovePart(true);
  view.floating->AddMovePartOfs(dx, dy);
  view.draw->DrawCanvas(&out.preview, true, NRECT(0, 0, kSide, kSide), 0, 1.0, false, -1, 0);
  view.floating->RestoreFloating(doc.ActiveLayer());
  view.floating->EndMovePart();
  doc.ActiveLayer()->OnUpdate();
  view.draw->DrawCanvas(&out.written, true, NRECT(0, 0, kSide, kSide), 0, 1.0, false, -1, 0);
  return out;
}

TEST(ViewDrawFloating, AMovedGreyPartPreviewsWhatTheMoveWrites) {
  for (const uint8_t opacity : {uint8_t(255), uint8_t(140)}) {
    SCOPED_TRACE(int(opacity));
    CMangaEngine doc(nullptr, nullptr);
    PrepareMove(doc, layerType8, opacity);
    const MovePictures pictures = PreviewAndWritten(doc, 5, 3);
    EXPECT_EQ(FirstDifference(pictures.preview, pictures.written), -1);
  }
}

// A screen-toned layer shows its grey while a part of it is moved, as in a
// transform: the lifted part has no dots of its own until the move is
// written, so the dots alone would show the part cut out and nowhere else.
TEST(ViewDrawFloating, AMovedPartOfAScreenTonePreviewsItsGreyWhereTheMoveWritesIt) {
  for (const THalftoneType tone : {halftoneCircle, halftoneXLine}) {
    SCOPED_TRACE(int(tone));
    CMangaEngine doc(nullptr, nullptr);
    CMangaLayer* layer = PrepareMove(doc, layerType8, 255);
    layer->SetHalftone(tone, 30, true);
    layer->UpdateHalftone();
    const MovePictures pictures = PreviewAndWritten(doc, 20, 3);
    // What the move wrote, shown without its screen.
    layer->SetHalftone(halftoneNone, 30, true);
    layer->UpdateHalftone();
    CMangaView view;
    view.Initialize(&doc);
    CImage32 grey(kSide, kSide);
    view.draw->DrawCanvas(&grey, true, NRECT(0, 0, kSide, kSide), 0, 1.0, false, -1, 0);
    EXPECT_EQ(FirstDifference(pictures.preview, grey), -1);
  }
}

// A layer read with an offset (from a PSD, or after turning the canvas)
// previews its moved part where the release writes it. (Half-transparent
// colour over half-transparent colour rounds once more in the preview.)
TEST(ViewDrawFloating, AMovedPartOfAnOffsetLayerPreviewsWhereTheMoveWritesIt) {
  for (const TLayerType type : {layerType32, layerType8}) {
    SCOPED_TRACE(int(type));
    CMangaEngine doc(nullptr, nullptr);
    PrepareMove(doc, type, 255)->SetOffset(-6, 5);
    const MovePictures pictures = PreviewAndWritten(doc, 9, 4);
    int far = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const TBpp32 p = pictures.preview.PixelGet(x, y);
        const TBpp32 q = pictures.written.PixelGet(x, y);
        far += std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1;
      }
    EXPECT_EQ(far, 0);
  }
}

TEST(ViewDrawFloating, ATransformThatChangesNothingPreviewsTheLayerUnchanged) {
  for (const bool free : {false, true}) {
    SCOPED_TRACE(free);
    CMangaEngine doc(nullptr, nullptr);
    PrepareMove(doc, layerType32, 255);
    CMangaView view;
    view.Initialize(&doc);
    CImage32 before(kSide, kSide);
    view.draw->DrawCanvas(&before, true, NRECT(0, 0, kSide, kSide), 0, 1.0, false, -1, 0);
    if (free)
      view.floating->BeginTransformFree();
    else
      view.floating->BeginTransform();
    ASSERT_TRUE(view.floating->TransformMode());
    CImage32 preview(kSide, kSide);
    view.draw->DrawCanvas(&preview, true, NRECT(0, 0, kSide, kSide), 0, 1.0, false, -1, 0);
    EXPECT_EQ(FirstDifference(before, preview), -1);
    // The threaded composite draws the same preview.
    CImage32 threaded(kSide, kSide);
    view.draw->DrawCanvasMT(&threaded, NRECT(0, 0, kSide, kSide), 0, 1.0, false);
    EXPECT_EQ(FirstDifference(preview, threaded), -1);
  }
}

TEST(ViewDrawFloating, TheFilterPreviewStandsInForTheActiveLayer) {
  CMangaEngine doc(nullptr, nullptr);
  CMangaLayer* layer = PrepareMove(doc, layerType32, 255);
  CMangaView view;
  view.Initialize(&doc);
  view.ResizeView(kSide, kSide);
  view.filter->WorkUpdate();
  // A filter run on the work image.
  view.filter->work32.PixelSet(15 - layer->OffsetX(), 15 - layer->OffsetY(), Bpp32(0xffff0000u));
  CImage32 out(kSide, kSide);
  view.draw->DrawCanvas(&out, true, NRECT(0, 0, kSide, kSide), 0, 1.0, false, -1, 0);
  EXPECT_EQ(out.PixelGet(15, 15).Value(), 0xffff0000u);
  view.filter->WorkClear();
  view.draw->DrawCanvas(&out, true, NRECT(0, 0, kSide, kSide), 0, 1.0, false, -1, 0);
  EXPECT_EQ(out.PixelGet(15, 15).Value(), 0xff00a000u);
}

}  // namespace
}  // namespace neet
