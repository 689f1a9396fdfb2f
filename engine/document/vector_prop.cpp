/*
 * Tells which features a vector object's kind has, and copies the comic page settings between the
 * property record and a TComicTemplate. The predicates depend on type alone, and nearly all test
 * it against a list through OneOf. A kind absent from a list gets false, so a new kind must be
 * added to each list that applies.
 */
#include "engine/document/vector_prop.h"

#include <initializer_list>

namespace neet {

namespace {

bool OneOf(TVectorType type, std::initializer_list<TVectorType> kinds) {
  for (TVectorType k : kinds)
    if (type == k) return true;
  return false;
}

}  // namespace

bool TMangaVectorProp::TypeVertex() const {
  return OneOf(type, {vectorTypePolygon, vectorTypeFrame, vectorTypeStroke, vectorTypeLine});
}

bool TMangaVectorProp::TypeRect() const {
  return OneOf(type, {vectorTypeRect, vectorTypeEllipse, vectorTypeFrameRect, vectorTypeImage, vectorTypeText,
                      vectorType3D});
}

bool TMangaVectorProp::TypeFillRect() const {
  return OneOf(type, {vectorTypeRect, vectorTypeEllipse, vectorTypeFrameRect});
}

// These kinds and the stroke together make up TypeVertex, so the lists have to change together.
bool TMangaVectorProp::TypePolygon() const {
  return OneOf(type, {vectorTypePolygon, vectorTypeFrame, vectorTypeLine});
}

bool TMangaVectorProp::TypeStroke() const { return type == vectorTypeStroke; }

bool TMangaVectorProp::LineWidthEnabled() const {
  return OneOf(type, {vectorTypeFrame, vectorTypeFrameRect, vectorTypeStroke, vectorTypeLine});
}

bool TMangaVectorProp::SizeEnabled() const {
  return OneOf(type, {vectorTypeRect, vectorTypeEllipse, vectorTypeFrameRect});
}

bool TMangaVectorProp::Fillable() const {
  return OneOf(type, {vectorTypeRect, vectorTypePolygon, vectorTypeEllipse, vectorTypeReserved4, vectorTypeFrame,
                      vectorTypeStroke, vectorTypeLine});
}

bool TMangaVectorProp::Roundable() const { return OneOf(type, {vectorTypeRect, vectorTypePolygon}); }

// Excludes a single kind, so a new kind, and vectorTypeNone too, counts as movable.
bool TMangaVectorProp::Movable() const { return type != vectorTypeComic; }

bool TMangaVectorProp::Rotable() const { return TypeVertex(); }

bool TMangaVectorProp::MovableVertexRect() const {
  return OneOf(type, {vectorTypeRect, vectorTypeEllipse, vectorTypeFrameRect, vectorType3D});
}

TComicTemplate ComicTemplateOf(const TMangaVectorProp& p) {
  // Values are matched by position, so two widths or heights in the wrong order would still
  // compile.
  return TComicTemplate{p.innerWidth, p.innerHeight, p.outerWidth, p.outerHeight, p.cutSize, p.open, p.openOffset};
}

// Writes the same seven fields that ComicTemplateOf reads and leaves the rest of the record alone.
void SetComicTemplate(TMangaVectorProp& p, const TComicTemplate& t) {
  p.innerWidth = t.innerWidth;
  p.innerHeight = t.innerHeight;
  p.outerWidth = t.outerWidth;
  p.outerHeight = t.outerHeight;
  p.cutSize = t.cutSize;
  p.open = t.open;
  p.openOffset = t.openOffset;
}

}  // namespace neet
