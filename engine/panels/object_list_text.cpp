/*
 * Supplies what a list row shows for a vector object: an icon slot, a line naming its kind with
 * key figures, and its name. Each function chooses by the object's type and keeps nothing between
 * calls, so they can be used in any order.
 */
#include "engine/panels/object_list_text.h"

#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_vector.h"

namespace neet {

namespace {

// Engine message numbers of the kind words.
enum : int {
  // These are lookup keys for S(), so each must stay equal to its word's number among the engine
  // messages.
  kRect = 11,
  kRectRound = 12,
  kEllipse = 13,
  kPolygon = 14,
  kLine = 15,
  kStroke = 17,
  kImage = 18,
  kFrame = 19,
  kFrameRect = 20,
  kComic = 21,
  k3D = 22,
  kWidth = 38,
  kVertex = 39,
  kText = 40,
  kTextAA = 41,
};

std::wstring Num(long long n) { return std::to_wstring(n); }

// " [Width w px n Vertex]".
std::wstring WidthAndPoints(const CMangaVector& o, size_t points) {
  // A line width of 3 and 12 points give "3 px 12" between the two words. The leading space
  // separates the bracket from the kind word that callers put in front.
  return L" [" + S(kWidth) + L" " + Num(o.prop.lineWidth) + L" px " + Num(static_cast<long long>(points)) + L" " +
         S(kVertex) + L"]";
}

}  // namespace

// Slot 0 is a real icon, that of text, so only −1 means that there is none.
int ObjectKindIconSlot(TVectorType kind) {
  switch (kind) {
    case vectorTypeRect: return 1;
    case vectorTypePolygon: return 2;
    case vectorTypeEllipse: return 3;
    case vectorTypeFrame: return 6;
    case vectorTypeFrameRect: return 10;
    case vectorTypeImage: return 4;
    case vectorTypeText: return 0;
    case vectorTypeStroke: return 5;
    case vectorTypeLine: return 7;
    case vectorTypeComic: return 8;
    case vectorType3D: return 9;
    default: return -1;
  }
}

std::wstring ObjectKindText(const CMangaVector& o) {
  const TMangaVectorProp& p = o.prop;
  switch (p.type) {
    case vectorTypeRect: return S(p.round ? kRectRound : kRect);
    case vectorTypePolygon:
      return S(kPolygon) + L" [" + Num(static_cast<long long>(o.points.size())) + L" " + S(kVertex) + L"]";
    case vectorTypeEllipse: return S(kEllipse);
    case vectorTypeFrame: return S(kFrame) + WidthAndPoints(o, o.points.size());
    case vectorTypeFrameRect: return S(kFrameRect) + L" [" + S(kWidth) + L" " + Num(p.lineWidth) + L" px " + L"]";
    case vectorTypeImage: return S(kImage) + L" [" + Num(o.bpp) + L"bpp]";
    case vectorTypeText: return S(p.aa ? kTextAA : kText);
    // A stroke's count comes from strokePoints, unlike the frame, line and polygon cases, which
    // count points.
    case vectorTypeStroke: return S(kStroke) + WidthAndPoints(o, o.strokePoints.size());
    case vectorTypeLine: return S(kLine) + WidthAndPoints(o, o.points.size());
    case vectorTypeComic: return S(kComic);
    case vectorType3D: return S(k3D);
    default: return {};
  }
}

// Only the kinds listed here can get the suffix; an image, comic or 3D object shows its plain name
// even when aa is set.
std::wstring ObjectNameText(const CMangaVector& o) {
  const TMangaVectorProp& p = o.prop;
  bool hasAA = false;
  switch (p.type) {
    case vectorTypeRect:
    case vectorTypePolygon:
    case vectorTypeEllipse:
    case vectorTypeFrame:
    case vectorTypeFrameRect:
    case vectorTypeText:
    case vectorTypeStroke:
    case vectorTypeLine: hasAA = true; break;
    default: break;
  }
  return hasAA && p.aa ? p.name + L" (AA)" : p.name;
}

}  // namespace neet
