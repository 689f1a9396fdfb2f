// Placeholder bodies of operations whose owners have not landed yet: no
// move, no transform, no filter preview.
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"

namespace neet {

// The scroll cache's DrawShown passes its tiles by when this is true, so a constant false never
// forces that path.
bool CMangaViewFloating::MoveActive() const { return false; }
double CMangaViewFloating::MovePartOfsX(bool) const { return 0; }
double CMangaViewFloating::MovePartOfsY(bool) const { return 0; }
double CMangaViewFloating::TransformOfsX() const { return 0; }
double CMangaViewFloating::TransformOfsY() const { return 0; }
double CMangaViewFloating::TransformRot() const { return 0; }
// The neutral factor is 1, as in the fields' initial values; 0 would collapse a picture scaled by
// it.
double CMangaViewFloating::TransformZoomX() const { return 1; }
double CMangaViewFloating::TransformZoomY() const { return 1; }
void CMangaViewFloating::StoreTransformV() {}
NRECT CMangaViewFloating::FloatingRect() const { return {}; }
bool CMangaViewFloating::Perspective() const { return true; }
// Null means that there is no image, so callers must test the pointer before reading pixels.
CImageTile32* CMangaViewFloating::FloatingImage32(int) { return nullptr; }
CImageTile8* CMangaViewFloating::FloatingImage8(int) { return nullptr; }
CImageTile1* CMangaViewFloating::FloatingImage1() { return nullptr; }

bool CMangaViewFilter::Active() const { return false; }
CImageTile32& CMangaViewFilter::Work32() {
  // A reference cannot be null, so a default-constructed image stands in; being static, it
  // outlives the call and is shared by all callers.
  static CImageTile32 none;
  return none;
}
CImageTile8& CMangaViewFilter::Work8() {
  static CImageTile8 none;
  return none;
}
CImageTile1& CMangaViewFilter::Work1() {
  static CImageTile1 none;
  return none;
}

}  // namespace neet
