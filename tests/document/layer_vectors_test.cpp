/*
 * Tests the object list of vector layers in two steps. The list functions for selecting, deleting
 * and finding the insert position first run on a plain Item, which needs no document or drawing.
 * The same rules and the drawing are then checked on real objects through the layer and the
 * document, mostly with the VectorDoc fixture. Drawing tests compare output made in bands or tiles
 * with a reference drawn into one image in a single pass, so that a seam shows up as a differing
 * pixel.
 */
#include "engine/document/manga_layer_vectors.h"

#include <gtest/gtest.h>


#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_vector_render.h"
#include "engine/image/tile_blit.h"

namespace neet {
namespace {

// Stands in for a vector object with just the two properties that the list functions are asked
// about here.
struct Item {
  int type = 0;
  bool visible = true;
};
using List = class_array_sel<Item, 1024>;

// n objects; the flags of `selected` set, `current` current.
void Make(List& list, int n, std::vector<int> selected, int current) {
  // Types repeat as 0, 1, 2, 0, 1, 2, so objects 1 and 4 share a type and object 2 differs from
  // them.
  for (int i = 0; i < n; ++i) list.add()->type = i % 3;
  list.clear_selection();
  for (int i : selected) list.set_selected(i, true);
  // The objects and their selection flags are parallel arrays, each with a current index of its
  // own, and both have to agree.
  list.objects.set_current(current);
  list.flags.set_current(current);
}

// A new object goes right above the highest selected one. With 0, 1 and 6 selected and 1 current
// the answer is 7, so the current index does not decide it. With the last of 8 selected it is 8,
// which appends, and an empty list gives 0.
TEST(LayerVectors, AddIndex) {
  struct Case {
    int n;
    std::vector<int> selected;
    int current;
    int index;
  };
  const Case cases[] = {{0, {}, 0, 0}, {8, {2, 5}, 5, 6}, {8, {3}, 3, 4}, {8, {7}, 7, 8}, {8, {0, 1, 6}, 1, 7}};
  for (const Case& c : cases) {
    List list;
    Make(list, c.n, c.selected, c.current);
    EXPECT_EQ(VectorAddIndexOf(list), c.index) << c.n << " " << c.current;
  }
}

TEST(LayerVectors, SelectByIndexKeepsTheCurrentSelected) {
  List list;
  Make(list, 6, {0, 1}, 1);
  // The list replaces the old selection, its order does not matter, and 99 and -1 are skipped. The
  // current object was 1, which is no longer selected, so the current index has to move to a
  // selected one.
  VectorSelectIn(list, {4, 2, 99, -1});
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list.selected(i), i == 2 || i == 4) << i;
  EXPECT_TRUE(list.selected(list.current()));
  VectorSelectIn(list, {});
  EXPECT_TRUE(list.selected(list.current()));  // nothing listed: the current one stays selected
}

// The result tells whether the selected objects agree on one type. No selection counts as
// agreement but writes no type, so a caller has to preset the variable.
TEST(LayerVectors, SelectedType) {
  List list;
  Make(list, 6, {}, 0);
  list.clear_selection();
  auto typeOf = [](const Item& item) { return item.type; };
  int type = 42;
  EXPECT_TRUE(SelectedTypeOf(list, typeOf, &type));
  EXPECT_EQ(type, 42);  // nothing selected: untouched
  list.set_selected(1, true);
  list.set_selected(4, true);  // types 1 and 1
  EXPECT_TRUE(SelectedTypeOf(list, typeOf, &type));
  EXPECT_EQ(type, 1);
  list.set_selected(2, true);  // type 2
  EXPECT_FALSE(SelectedTypeOf(list, typeOf, &type));
}

// Deleting by pointer must take the flag out at the same index as the object. The flags start as 0
// 1 0 1 0. If object 2 went without its flag, the second deletion would hit the old 1 and 4
// instead of 1 and 3.
TEST(LayerVectors, DeleteByIdentityAndSelection) {
  List list;
  Make(list, 5, {1, 3}, 3);
  // Pointers are kept because indices shift with each deletion, while the remaining objects stay
  // at their addresses.
  const Item* keep = list[0];
  const Item* four = list[4];
  Item stranger;
  // The stranger is not in the list, so it must be passed over without removing anything.
  VectorDeleteFrom(list, {list[2], &stranger});
  ASSERT_EQ(list.count(), 4);
  EXPECT_EQ(list.flags.count(), 4);
  VectorDeleteSelected(list);
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list[0], keep);
  EXPECT_EQ(list[1], four);
  // Both selected objects are gone, yet the list must again end up with a selected current object.
  EXPECT_TRUE(list.selected(list.current()));
  list[1]->visible = false;
  EXPECT_TRUE(AnyVector(list, false, [](const Item& i) { return !i.visible; }));
}

}  // namespace
}  // namespace neet

// ---- The layer and the document over real objects ----

namespace neet {
namespace {

// A document of w × h holding one vector layer (active) with a rectangle
// crossing row 256, an anti-aliased ellipse, a pressure stroke and a
// polygon, each visible, and a hidden rectangle.
struct VectorDoc {
  // Has to be declared before the layer pointer's use in the constructor, as the document holds
  // the layer and its objects.
  CMangaEngine doc{nullptr, nullptr};
  CMangaLayer* layer = nullptr;

  VectorDoc(int w, int h) {
    // Expectations rather than assertions, because the fatal gtest macros return from the function
    // and cannot be used in a constructor.
    EXPECT_TRUE(doc.Initialize(w, h, layerType32));
    int index = 0;
    layer = doc.AddLayerVector(&index, false);
    EXPECT_NE(layer, nullptr);
    // The tests address the objects by the order they are added in: 0 rectangle, 1 ellipse, 2
    // stroke, 3 polygon, 4 hidden rectangle.
    Add()->SetRect(10, 200, 120, 100);
    CMangaVector* e = Add();
    e->SetEllipse(60, 240, 90, 40);
    e->prop.aa = true;
    e->prop.color = Bpp32(0xff2040c0u);
    e->prop.alpha = 180;
    std::vector<CStrokePoint> stroke;
    // The 40 points zigzag over y = 250, 257 and 264, so the stroke crosses row 256 again and
    // again, while the pressure rises from 0.2 to 0.98.
    for (int i = 0; i < 40; ++i) stroke.push_back({5.0 + 4 * i, 250.0 + 7 * (i % 3), 0.2 + 0.02 * i});
    Add()->SetStroke(stroke, 6, 0.3, true);
    Add()->SetPolygon({{100, 10}, {140, 270}, {30, 262}}, false, 1.0);
    CMangaVector* hidden = Add();
    // As large as the canvas, so drawing it by mistake would show almost everywhere.
    hidden->SetRect(0, 0, w, h);
    hidden->prop.visible = false;
  }
  // Appends on top. AddVector also makes the new object the only selected one, so after the
  // constructor the selection is the hidden rectangle.
  CMangaVector* Add() { return doc.AddVector(layer, layer->Vectors().count()); }
};

::testing::AssertionResult SamePixels(const CImage32& a, const CImage32& b) {
  // Sizes are checked first, as the loop reads both images with the bounds of the first.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.PixelGet(x, y).Value() != b.PixelGet(x, y).Value())
        return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << "): " << std::hex
                                             << a.PixelGet(x, y).Value() << " against " << b.PixelGet(x, y).Value();
  return ::testing::AssertionSuccess();
}

// True only if all channels of each pixel are zero. The drawing tests use it to rule out that two
// blank images pass as equal.
bool Empty(const CImage32& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.PixelGet(x, y).Value() != 0) return false;
  return true;
}

// The visible objects drawn one by one as layer content at full size.
CImage32 ObjectsByHand(CMangaLayer& layer, int w, int h) {
  CImage32 image;
  image.Resize(w, h);
  image.Fill(TBpp32{});
  CRenderVectorInfo info;
  // Scale 1 and the layer's own anti-aliasing mode match what RenderObjects should use at full
  // size. Objects are drawn in list order, so later ones cover earlier ones.
  info.scaleX = info.scaleY = 1;
  info.aaMode = layer.AA();
  info.finalOutput = true;
  for (int i = 0; i < layer.Vectors().count(); ++i)
    if (layer.Vectors()[i]->prop.visible) layer.Vectors()[i]->RenderObject(&image, &info);
  return image;
}

CImage32 Flat(CImageTile32& tiles) {
  CImage32 image;
  image.Resize(tiles.Width(), tiles.Height());
  // Zeroed before the copy, so that pixels the tiles do not supply read as transparent.
  image.Fill(TBpp32{});
  CBltInfo<TBpp32> copy;
  copy.type = bltCopy;
  copy.alpha = 255;
  BltP(&copy, &image, 0, 0, tiles, 0, 0, tiles.Width(), tiles.Height());
  return image;
}

TEST(LayerObjects, CopyPropCopiesObjectsAndSelectionDeeply) {
  VectorDoc source(300, 300);
  CMangaLayer& from = *source.layer;
  from.VectorSelect({1, 3});
  from.Vectors().objects.set_current(1);
  // The line above moved the current index of the objects only; this brings the selection state
  // back in step before it is copied.
  from.Vectors().select_adjust();
  CMangaEngine other(nullptr, nullptr);
  ASSERT_TRUE(other.Initialize(300, 300));

  CMangaLayer copy;
  ASSERT_TRUE(copy.CopyProp(from, &other));
  ASSERT_EQ(copy.Vectors().count(), from.Vectors().count());
  EXPECT_EQ(copy.Vectors().current(), 1);
  for (int i = 0; i < from.Vectors().count(); ++i) {
    EXPECT_EQ(copy.Vectors().selected(i), from.Vectors().selected(i)) << i;
    // The copy must own separate objects that point to the document passed to CopyProp, not to the
    // one of the source.
    EXPECT_NE(copy.Vectors()[i], from.Vectors()[i]);
    EXPECT_EQ(copy.Vectors()[i]->parent, &other);
    EXPECT_EQ(copy.Vectors()[i]->prop.type, from.Vectors()[i]->prop.type);
  }
  EXPECT_EQ(copy.Vectors()[2]->strokePoints.size(), from.Vectors()[2]->strokePoints.size());

  // Editing the copy leaves the source alone.
  copy.Vectors()[0]->MoveOffset(7, 9);
  copy.Vectors()[3]->points[0].x = -50;
  // Deletes the copy's selected objects, 1 and 3. With shared objects the source would also show
  // the rectangle at x = 17 instead of 10.
  copy.VectorDelete();
  EXPECT_EQ(from.Vectors()[0]->rect.x, 10);
  EXPECT_EQ(from.Vectors()[3]->points[0].x, 100);
  EXPECT_EQ(from.Vectors().count(), 5);

  // A layer turned into another kind keeps no objects; copying itself
  // changes nothing.
  CMangaLayer raster;
  ASSERT_TRUE(copy.CopyProp(raster, nullptr));
  EXPECT_EQ(copy.Vectors().count(), 0);
  // Copying a layer onto itself must not drop the old objects before they have been read.
  ASSERT_TRUE(from.CopyProp(from, &source.doc));
  EXPECT_EQ(from.Vectors().count(), 5);
}

TEST(LayerObjects, SelectionAndDeletionBookkeeping) {
  VectorDoc d(300, 300);
  CMangaLayer& layer = *d.layer;
  // Stroke points and polygon corners count as vertices; the rectangles and the ellipse add none.
  EXPECT_EQ(layer.VertexNum(), 40 + 3);

  layer.VectorSelect({0, 3, 77});
  EXPECT_EQ(layer.VectorAddIndex(), 4);
  int32_t type = -1;
  EXPECT_FALSE(layer.SelectedVectorType(&type));  // rectangle and polygon
  // Objects 0 and 4 are both rectangles. That 4 is hidden makes no difference to the type query.
  layer.VectorSelect({0, 4});
  EXPECT_TRUE(layer.SelectedVectorType(&type));
  EXPECT_EQ(type, vectorTypeRect);

  const CMangaVector* stroke = layer.Vectors()[2];
  const CMangaVector* polygon = layer.Vectors()[3];
  // Removes the stroke although it is not selected. The selection of 0 and 4 has to shift to 0 and
  // 3 for the next deletion to hit the right objects.
  layer.VectorDelete({stroke});
  ASSERT_EQ(layer.Vectors().count(), 4);
  EXPECT_EQ(layer.Vectors()[2], polygon);
  EXPECT_EQ(layer.Vectors().flags.count(), 4);
  layer.VectorDelete();  // objects 0 and 3 (the old 4)
  ASSERT_EQ(layer.Vectors().count(), 2);
  EXPECT_EQ(layer.Vectors()[1], polygon);
  EXPECT_TRUE(layer.Vectors().selected(layer.Vectors().current()));

  // Other kinds answer for an empty list.
  CMangaLayer raster;
  EXPECT_EQ(raster.VectorAddIndex(), 0);
  EXPECT_FALSE(raster.VectorVisible());
  EXPECT_FALSE(raster.Rotable());
}

// Moving needs a selected, visible object of a movable kind, and rotating a selected one of a
// rotatable kind, hidden or not; a lock prevents both. A rectangle moves but does not rotate, and
// a comic template does neither. VectorVisible ignores selection and lock.
TEST(LayerObjects, MovableRotableVisible) {
  struct Case {
    TVectorType kind;
    bool visible, selected, locked;
    bool movable, rotable, shown;
  };
  const Case cases[] = {
      {vectorTypePolygon, true, true, false, true, true, true},
      {vectorTypePolygon, false, true, false, false, true, false},  // hidden: rotates, does not move
      {vectorTypePolygon, true, false, false, false, false, true},
      {vectorTypeRect, true, true, false, true, false, true},
      {vectorTypeComic, true, true, false, false, false, true},
      {vectorTypePolygon, true, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.Initialize(100, 100));
    int index = 0;
    CMangaLayer* layer = doc.AddLayerVector(&index, false);
    doc.AddVector(layer, 0)->SetRect(0, 0, 5, 5);  // another, unselected
    CMangaVector* v = doc.AddVector(layer, 1);
    if (c.kind == vectorTypePolygon) v->SetPolygon({{0, 0}, {9, 0}, {0, 9}}, false, 1);
    if (c.kind == vectorTypeRect) v->SetRect(1, 1, 4, 4);
    if (c.kind == vectorTypeComic) v->SetComic(L"page");
    v->prop.visible = c.visible;
    // Object 0 is hidden so that the expected visibility depends on the tested object alone.
    layer->Vectors()[0]->prop.visible = false;
    // The unselected case selects object 0 instead of passing an empty list, because an empty list
    // keeps the current object selected, and that is the one just added.
    layer->VectorSelect(c.selected ? std::vector<int>{1} : std::vector<int>{0});
    layer->SetLocked(c.locked);
    EXPECT_EQ(layer->Movable(), c.movable) << c.kind << c.visible << c.selected << c.locked;
    EXPECT_EQ(layer->Rotable(), c.rotable) << c.kind << c.visible << c.selected << c.locked;
    EXPECT_EQ(layer->VectorVisible(), c.shown) << c.kind << c.visible << c.selected << c.locked;
  }
}

TEST(LayerObjects, CentreAndTurnOfTheSelection) {
  VectorDoc d(300, 300);
  CMangaLayer& layer = *d.layer;
  layer.VectorSelect({0, 2, 3});  // rectangle (not rotatable), stroke, polygon
  double sx = 0, sy = 0, px = 0, py = 0, x = 0, y = 0;
  layer.Vectors()[2]->RegionCenter(&sx, &sy);
  layer.Vectors()[3]->RegionCenter(&px, &py);
  // The return value is the number of rotatable objects, and the centre is the mean of their
  // region centres. The rectangle is selected but enters neither.
  EXPECT_EQ(layer.VectorCenter(&x, &y), 2);
  EXPECT_DOUBLE_EQ(x, (sx + px) / 2);
  EXPECT_DOUBLE_EQ(y, (sy + py) / 2);
  // This form takes its indices from the argument and not from the selection; 99 and -4 are
  // skipped, leaving the polygon.
  EXPECT_EQ(layer.VectorCenter({3, 1, 99, -4}, &x, &y), 1);  // the ellipse does not rotate
  EXPECT_DOUBLE_EQ(x, px);

  const double angle = 0.5;
  layer.AddRoting(angle, 100, 100);
  EXPECT_DOUBLE_EQ(layer.Vectors()[3]->accumulatedRotation, angle);
  EXPECT_DOUBLE_EQ(layer.Vectors()[1]->accumulatedRotation, 0);
  // The corner (100, 10) lies 90 straight above the centre of rotation, so a turn by 0.5 shifts it
  // sideways by 90 · sin 0.5, about 43.
  EXPECT_NE(layer.Vectors()[3]->points[0].x, 100);

  CMangaLayer raster;
  x = y = 5;
  EXPECT_EQ(raster.VectorCenter(&x, &y), 0);
  // With nothing to rotate the outputs are set to 0, not left at their old 5.
  EXPECT_EQ(x, 0);
}

TEST(LayerObjects, TiledRenderingMatchesOneImageAcrossBandSeams) {
  // Height 300 ends in a partial band of 44 rows, 512 in a full one.
  for (int h : {300, 512}) {
    VectorDoc d(200, h);
    d.layer->SetAA(layerAAOn);
    CImageTile32 tiles;
    ASSERT_TRUE(tiles.Resize(200, h));
    d.layer->RenderObjects(&tiles, nullptr);
    const CImage32 expected = ObjectsByHand(*d.layer, 200, h);
    EXPECT_FALSE(Empty(expected));
    EXPECT_TRUE(SamePixels(Flat(tiles), expected)) << h;
    // The plain form at full size draws the same.
    CImage32 plain;
    plain.Resize(200, h);
    plain.Fill(TBpp32{});
    d.layer->RenderObjects(&plain);
    EXPECT_TRUE(SamePixels(plain, expected)) << h;
  }
}

// Exports draw a layer in bands of 256 rows. A crop mark that falls between
// two rows next to a band seam must come out once, where a whole-page
// drawing puts it: height 511 puts the centre marks at y = 255.5.
TEST(LayerObjects, CropMarksAcrossBandSeamsMatchOneImage) {
  struct Case {
    int w, h, dpi;
    bool open;
  };
  // Height 1023 has its centre at 511.5, again on a band seam. Height 767 has it at 383.5, which
  // is a seam of the 128-pixel tiles (3 × 128 = 384) but not of the 256-row bands.
  const Case cases[] = {{511, 511, 254, false}, {901, 511, 254, true}, {700, 1023, 350, false}, {1407, 767, 600, true}};
  for (const Case& c : cases) {
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.Initialize(c.w, c.h, layerType32));
    doc.SetDpi(c.dpi);
    int index = 0;
    CMangaLayer* layer = doc.AddLayerVector(&index, false);
    ASSERT_NE(layer, nullptr);
    CMangaVector* page = doc.AddVector(layer, 0);
    ASSERT_NE(page, nullptr);
    page->SetComic(L"page");
    page->prop.outerWidth = 2.1;
    page->prop.outerHeight = 2.9;
    page->prop.innerWidth = 1.5;
    page->prop.innerHeight = 2.2;
    page->prop.cutSize = 0.3;
    page->prop.open = c.open;
    CImageTile32 tiles;
    ASSERT_TRUE(tiles.Resize(c.w, c.h));
    layer->RenderObjects(&tiles, nullptr);
    const CImage32 expected = ObjectsByHand(*layer, c.w, c.h);
    EXPECT_FALSE(Empty(expected));
    EXPECT_TRUE(SamePixels(Flat(tiles), expected)) << c.w << " x " << c.h;
    // The flattened page (what exports and prints use) goes by 128-pixel
    // tiles in both directions: its black pixels are the marks.
    CImageTile32 flat;
    ASSERT_TRUE(flat.Resize(c.w, c.h));
    CRasterizeOption option;
    ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, 0, c.h, nullptr));
    const CImage32 printed = Flat(flat);
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        wrong += (printed.PixelGet(x, y).Value() == 0xff000000u) != (expected.PixelGet(x, y).a == 255);
    EXPECT_EQ(wrong, 0) << c.w << " x " << c.h;
  }
}

TEST(LayerObjects, SizeCountsObjectImages) {
  VectorDoc d(300, 300);
  // Taken after the fixture's objects exist, so the difference below is due to the picture alone.
  const uint64_t before = d.layer->Size();
  CImage32 picture;
  picture.Resize(200, 130);
  picture.Fill(Bpp32(0xff808080u));
  ASSERT_TRUE(d.Add()->SetImg32(&picture, vectorTypeImage));
  // Four 32-bit tiles and the first reduced level's tile at least.
  EXPECT_GE(d.layer->Size() - before, 5 * 65536u);
}

TEST(DocumentObjects, AddAccessCountAndCutMarks) {
  VectorDoc d(300, 300);
  CMangaEngine& doc = d.doc;
  const int vectorIndex = doc.ActiveIndex();
  EXPECT_EQ(doc.ActiveVectors(), &d.layer->Vectors());
  EXPECT_EQ(doc.VectorAt(vectorIndex, 2), d.layer->Vectors()[2]);
  // The fixture's objects have indices 0 to 4, so 5 is just past the end; a layer index out of
  // range also gives null.
  EXPECT_EQ(doc.VectorAt(vectorIndex, 5), nullptr);
  EXPECT_EQ(doc.VectorAt(99, 0), nullptr);
  EXPECT_EQ(doc.AddVector(doc.LayerAt(0), 0), nullptr);  // a 32-bit layer
  EXPECT_EQ(doc.AddVector(nullptr, 0), nullptr);

  // Inserted at its position, bound to the document, the only selected.
  CMangaVector* comic = doc.AddVector(d.layer, 1);
  ASSERT_NE(comic, nullptr);
  comic->SetComic(L"page");
  EXPECT_EQ(d.layer->Vectors()[1], comic);
  EXPECT_EQ(comic->parent, &doc);
  EXPECT_EQ(d.layer->Vectors().current(), 1);
  EXPECT_TRUE(d.layer->Vectors().selected(1));
  EXPECT_FALSE(d.layer->Vectors().selected(0));

  // Four visible objects of the fixture plus the comic template. Hiding the layer takes this count
  // to 0, while ComicTemplateNum goes on counting the template.
  EXPECT_EQ(doc.VisibleVectorObjectNum(), 5);  // the hidden one left out
  EXPECT_EQ(doc.ComicTemplateNum(), 1);
  d.layer->SetVisible(false);
  EXPECT_EQ(doc.VisibleVectorObjectNum(), 0);
  EXPECT_EQ(doc.ComicTemplateNum(), 1);

  d.layer->Vectors()[0]->prop.cut = true;
  comic->prop.cut = true;
  // Clears the cut mark on both objects that were given one, whatever their kind and though the
  // layer is hidden.
  doc.InitCutState();
  for (int i = 0; i < d.layer->Vectors().count(); ++i) EXPECT_FALSE(d.layer->Vectors()[i]->prop.cut);

  doc.SetActive(0);
  EXPECT_EQ(doc.ActiveVectors(), nullptr);
}

TEST(DocumentObjects, FlatteningDrawsTheObjectsAcrossSliceSeams) {
  for (int h : {300, 512}) {
    VectorDoc d(200, h);
    CMangaEngine& doc = d.doc;
    d.layer->SetAlpha(200);
    CRasterizeOption option;
    CImage32 flat;
    ASSERT_TRUE(flat.Resize(200, h));
    ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));

    // The bottom 32-bit layer is empty: the result is the objects drawn
    // onto a transparent image with the layer's blend and opacity.
    CImage32 expected;
    expected.Resize(200, h);
    expected.Fill(TBpp32{});
    // The objects are drawn together first and the opacity of 200 is applied once to the result.
    // Applying it to each object would let the lower ones show through where they overlap.
    const CImage32 objects = ObjectsByHand(*d.layer, 200, h);
    CBltInfo<TBpp32> info;
    info.type = d.layer->MergeOp();
    info.alpha = 200;
    BltPP(&info, &expected, 0, 0, &objects, 0, 0, 200, h);
    EXPECT_TRUE(SamePixels(flat, expected)) << h;

    CImageTile32 tiles;
    ASSERT_TRUE(tiles.Resize(200, h));
    ASSERT_TRUE(doc.Raster().Rasterize(&tiles, &option, 0, h, nullptr));
    EXPECT_TRUE(SamePixels(Flat(tiles), expected)) << h;

    // A hidden layer leaves no trace.
    d.layer->SetVisible(false);
    // The target still holds the earlier drawing, so an empty result also shows that Rasterize
    // replaces old contents.
    ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));
    EXPECT_TRUE(Empty(flat));
  }
}

}  // namespace
}  // namespace neet
