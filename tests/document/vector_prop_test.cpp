/*
 * Checks the defaults of a vector object's properties and the yes/no questions asked of its type.
 * One test dirties a few fields, resets them with Init and holds the result against a newly
 * constructed object, so both routes must give the same values. The other runs a table of
 * member-function pointers against type numbers 0 to 31, building a new object for each check so
 * that no state carries over.
 */
#include "engine/document/vector_prop.h"

#include <gtest/gtest.h>

#include <set>

namespace neet {
namespace {

TEST(VectorProp, DefaultsAndInit) {
  TMangaVectorProp p;
  p.type = vectorTypeImage;
  p.name = L"x";
  p.dpi = 72;
  p.zoomx = 3;
  p.open = true;
  p.Init();
  const TMangaVectorProp d;
  // The cast gives both list elements the same pointer type; with &p left non-const, the element
  // type of the braced list could not be deduced.
  for (const TMangaVectorProp* r : {static_cast<const TMangaVectorProp*>(&p), &d}) {
    EXPECT_EQ(r->type, vectorTypeNone);
    EXPECT_TRUE(r->visible);
    EXPECT_TRUE(r->name.empty());
    EXPECT_EQ(r->color.Value(), 0xff000000u);
    EXPECT_EQ(r->alpha, 255);
    EXPECT_EQ(r->lineWidth, 1);
    EXPECT_EQ(r->dpi, 600);
    EXPECT_EQ(r->zoomx, 1.0);
    EXPECT_EQ(r->zoomy, 1.0);
    EXPECT_EQ(r->repeatx, 1);
    EXPECT_EQ(r->repeaty, 1);
    EXPECT_EQ(r->innerWidth, 18.0);
    EXPECT_EQ(r->innerHeight, 27.0);
    EXPECT_EQ(r->outerWidth, 22.0);
    EXPECT_EQ(r->outerHeight, 31.0);
    EXPECT_EQ(r->cutSize, 0.3);
    EXPECT_FALSE(r->open);
    EXPECT_TRUE(r->usePressure);
  }
}

// Every predicate over kinds 0..31: exactly the listed kinds answer true.
TEST(VectorProp, PredicatesOverAllKinds) {
  using Pred = bool (TMangaVectorProp::*)() const;
  struct Case {
    const char* name;
    Pred pred;
    std::set<int> kinds;
  };
  // Built by exclusion, since kind 30 alone must answer false: 31 of the 32 kinds go in.
  std::set<int> movable;
  for (int k = 0; k < 32; ++k)
    if (k != 30) movable.insert(k);
  const Case cases[] = {
      {"TypeVertex", &TMangaVectorProp::TypeVertex, {2, 5, 20, 21}},
      {"TypeRect", &TMangaVectorProp::TypeRect, {1, 3, 6, 11, 12, 31}},
      {"TypeFillRect", &TMangaVectorProp::TypeFillRect, {1, 3, 6}},
      {"TypePolygon", &TMangaVectorProp::TypePolygon, {2, 5, 21}},
      {"TypeStroke", &TMangaVectorProp::TypeStroke, {20}},
      {"LineWidthEnabled", &TMangaVectorProp::LineWidthEnabled, {5, 6, 20, 21}},
      {"SizeEnabled", &TMangaVectorProp::SizeEnabled, {1, 3, 6}},
      {"Fillable", &TMangaVectorProp::Fillable, {1, 2, 3, 4, 5, 20, 21}},
      {"Roundable", &TMangaVectorProp::Roundable, {1, 2}},
      {"Movable", &TMangaVectorProp::Movable, movable},
      {"Rotable", &TMangaVectorProp::Rotable, {2, 5, 20, 21}},
      {"MovableVertexRect", &TMangaVectorProp::MovableVertexRect, {1, 3, 6, 31}},
  };
  for (const Case& c : cases)
    for (int k = 0; k < 32; ++k) {
      TMangaVectorProp p;
      p.type = TVectorType(k);
      // Both directions fail the test: for Fillable, kind 4 must give true and kind 6 false.
      EXPECT_EQ((p.*c.pred)(), c.kinds.count(k) == 1) << c.name << " kind " << k;
    }
}

}  // namespace
}  // namespace neet
