// The enabling rules of the object window's menus as one table, the input
// read from a real layer (rectangles in both windings), and the recent
// fonts list.
#include "app/objects/object_menu_state.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/objects/recent_fonts.h"

namespace {

// Builds the input for a vector layer of n objects with s of them selected. As soon as there is
// one object, a current one is set: a movable rectangle, even when s is 0. Each test then
// overrides just the fields its row is about. Nothing checks that s stays within n.
TObjectMenuInput Vector(int n, int s, bool locked = false) {
  TObjectMenuInput in;
  in.vectorLayer = true;
  in.count = n;
  in.selected = s;
  in.locked = locked;
  if (n > 0) {
    in.hasCurrent = true;
    in.currentType = neet::vectorTypeRect;
    in.currentMovable = true;
  }
  return in;
}

// The menu state as a string of flags, in a fixed order, for a readable
// table: add, comic, duplicate, delete, transform, move items, import,
// export, convert, to polygon, to frame, to frame rect, copy image,
// property, select all, select inverse.
std::string Flags(const TObjectMenuState& m) {
  // Digit k of the string is element k of this array, and the table below compares whole strings.
  // A flag inserted in the middle shifts all later digits, so the column header and each expected
  // string have to change with it.
  const bool f[] = {m.add,     m.addComic,       m.duplicate,    m.remove,           m.transform,
                    m.moveItems, m.importItem,   m.exportItem,   m.convert,          m.convertPolygon,
                    m.convertFrame, m.convertFrameRect, m.convertImage, m.property, m.selectAll,
                    m.selectInverse};
  std::string s;
  for (bool b : f) s += b ? '1' : '0';
  return s;
}

TEST(ObjectMenuState, TruthTable) {
  struct Case {
    const char* what;
    TObjectMenuInput in;
    const char* flags;
  };
  TObjectMenuInput none;
  // These three inputs build on one another by copying, so neighbouring rows differ in one field.
  // Setting currentIsRect turns on just the twelfth digit, convertFrameRect. Locking then leaves
  // four digits on: add comic, move items, export and convert.
  TObjectMenuInput frame = Vector(1, 1);
  frame.currentType = neet::vectorTypeFrame;
  TObjectMenuInput frameRect = frame;
  frameRect.currentIsRect = true;
  TObjectMenuInput lockedFrame = frameRect;
  lockedFrame.locked = true;
  TObjectMenuInput polygon = Vector(1, 1);
  polygon.currentType = neet::vectorTypePolygon;
  TObjectMenuInput rectFrame = Vector(1, 1);
  rectFrame.currentType = neet::vectorTypeFrameRect;
  // The layer is locked here, yet the thirteenth digit, convertImage, is expected to stay on.
  TObjectMenuInput image = Vector(2, 1, true);
  image.currentType = neet::vectorTypeImage;
  TObjectMenuInput text = Vector(3, 1);
  text.currentType = neet::vectorTypeText;
  // The current type stays a rectangle; only selectedAllText differs from the "all selected" row.
  // That one field turns the property digit on although three objects are selected.
  TObjectMenuInput threeTexts = Vector(3, 3);
  threeTexts.selectedAllText = true;
  TObjectMenuInput mixed = Vector(3, 2);
  // Two fields are changed at once: the row expects add comic (second digit) and move items
  // (sixth) to be off, while duplicate, delete and transform stay on.
  TObjectMenuInput comic = Vector(1, 1);
  comic.currentType = neet::vectorTypeComic;
  comic.currentMovable = false;
  comic.comicTemplates = 1;
  const Case cases[] = {
      //                                   add cm du de tr mv im ex cv tp tf tr ci pr sa si
      {"no vector layer", none, "0000000000000000"},
      {"empty layer", Vector(0, 0), "1100001000000000"},
      {"locked empty layer", Vector(0, 0, true), "0100000000000000"},
      {"one of three selected", Vector(3, 1), "1111110110000111"},
      {"all selected", Vector(3, 3), "1101110100000000"},
      {"locked with objects", Vector(3, 1, true), "0100010110000011"},
      {"frame", frame, "1111110111000100"},
      {"frame, rectangle", frameRect, "1111110111010100"},
      {"locked frame: nothing converts", lockedFrame, "0100010110000000"},
      {"polygon", polygon, "1111110110100100"},
      {"frame rectangle", rectFrame, "1111110110100100"},
      {"image on a locked layer copies", image, "0100010110001011"},
      {"text", text, "1111110110001111"},
      {"three texts selected", threeTexts, "1101110100000100"},
      {"text and rectangle selected", mixed, "1101110100000011"},
      {"comic template present", comic, "1011100110000100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Flags(ObjectMenuState(c.in)), c.flags);
  }
}

// Checks the other half of the path: ObjectMenuInputOf reads the document, and its result is fed
// to ObjectMenuState, so the two are also tested joined.
TEST(ObjectMenuState, InputFromTheLayer) {
  neet::CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(100, 100, neet::layerTypeVector));
  neet::CMangaLayer* layer = doc.ActiveLayer();
  ASSERT_NE(layer, nullptr);
  struct Case {
    const char* what;
    std::vector<neet::CVector2<double>> points;
    bool rect;
  };
  // The sheared case lifts one corner from y 10 to 12, which is enough to lose the rectangle. In
  // the last case the fifth point (10, 20) lies on the left edge, so the outline is still the same
  // rectangle, but five points must not count as one.
  const Case cases[] = {
      {"clockwise", {{10, 10}, {50, 10}, {50, 40}, {10, 40}}, true},
      {"counter-clockwise", {{10, 10}, {10, 40}, {50, 40}, {50, 10}}, true},
      {"sheared", {{10, 10}, {50, 12}, {50, 40}, {10, 40}}, false},
      {"five points", {{10, 10}, {50, 10}, {50, 40}, {10, 40}, {10, 20}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the list first keeps count at 1 in each round. Nothing selects the frame by hand,
    // so the expected selected count of 1 also shows that a newly added object arrives selected.
    layer->Vectors().clear();
    neet::CMangaVector* frame = layer->Vectors().add();
    frame->SetFrame(c.points, 3);
    const TObjectMenuInput in = ObjectMenuInputOf(&doc);
    EXPECT_TRUE(in.vectorLayer);
    EXPECT_EQ(in.count, 1);
    EXPECT_EQ(in.selected, 1);
    EXPECT_EQ(in.currentType, neet::vectorTypeFrame);
    EXPECT_EQ(in.currentIsRect, c.rect);
    EXPECT_EQ(ObjectMenuState(in).convertFrameRect, c.rect);
  }
  // Two texts selected read as all text; a rectangle among them does not.
  layer->Vectors().clear();
  for (int i = 0; i < 2; ++i) layer->Vectors().add()->SetText(L"t");
  // Selects the first text explicitly, so that the check does not depend on what adding the second
  // one did to the selection.
  layer->Vectors().set_selected(0, true);
  EXPECT_TRUE(ObjectMenuInputOf(&doc).selectedAllText);
  layer->Vectors().add()->SetRect(0, 0, 5, 5);
  for (int i = 0; i < 3; ++i) layer->Vectors().set_selected(i, true);
  EXPECT_FALSE(ObjectMenuInputOf(&doc).selectedAllText);
  // A null document is valid input and reads as having no vector layer, the case that the table's
  // first row expects to disable everything.
  EXPECT_FALSE(ObjectMenuInputOf(nullptr).vectorLayer);
}

TEST(RecentFonts, MovesRepeatsToTheFrontAndDropsTheOldest) {
  std::array<std::wstring, 10> slots;
  for (int i = 0; i < 10; ++i) slots[size_t(i)] = L"F" + std::to_wstring(i);
  // F4 leaves slot 4 and goes to the front; F0 to F3 each move down one, so slot 4 now holds F3.
  // Slots from 5 on lie behind the gap and keep their fonts.
  UpdateRecentFont(slots, L"F4");
  EXPECT_EQ(slots[0], L"F4");
  EXPECT_EQ(slots[4], L"F3");
  EXPECT_EQ(slots[5], L"F5");
  // Using the font that is already in front changes nothing: F0 is still second.
  UpdateRecentFont(slots, L"F4");
  EXPECT_EQ(slots[0], L"F4");
  EXPECT_EQ(slots[1], L"F0");
  // A name not in the list pushes all ten entries down. The order becomes New, F4, F0, F1, F2, F3,
  // F5, F6, F7, F8, and F9 has no slot left.
  UpdateRecentFont(slots, L"New");
  EXPECT_EQ(slots[0], L"New");
  EXPECT_EQ(slots[1], L"F4");
  EXPECT_EQ(slots[9], L"F8") << "F9 dropped out";
  const auto before = slots;
  // An empty name is ignored. The whole array is compared, so a shift further down would show as
  // well.
  UpdateRecentFont(slots, L"");
  EXPECT_EQ(slots, before);
  // Empty slots of a fresh list fill from the front without duplicates.
  std::array<std::wstring, 10> fresh;
  // After A and B the list reads B, A. Using A again swaps them instead of adding a third entry,
  // so slot 2 stays empty.
  UpdateRecentFont(fresh, L"A");
  UpdateRecentFont(fresh, L"B");
  UpdateRecentFont(fresh, L"A");
  EXPECT_EQ(fresh[0], L"A");
  EXPECT_EQ(fresh[1], L"B");
  EXPECT_EQ(fresh[2], L"");
}

}  // namespace
