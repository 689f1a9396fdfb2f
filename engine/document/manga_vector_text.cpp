// Re-rendering a text object's balloon into its content image.
#include "engine/document/manga_vector_text.h"

#include "engine/image/image1.h"

namespace neet {

bool UpdateText(CMangaVector* object, CTextBalloon& balloon) {
  CTextScratch scratch;
  return UpdateText(object, balloon, scratch);
}

bool UpdateText(CMangaVector* object, CTextBalloon& balloon, CTextScratch& scratch) {
  if (!object) return false;
  const int x = object->rect.x, y = object->rect.y;
  const int dpi = object->DocumentDpi();
  // A text too large to render leaves the object's last picture rather than
  // wiping the words off the page; the caller says why. An object that
  // never had one takes the empty refusal as before.
  const bool pictured = object->prop.type == vectorTypeText &&
                        (object->bpp == 1 ? object->image1.Width() > 0 : object->image32.Width() > 0);
  if (pictured && !balloon.Fits(dpi)) return false;
  bool rendered;
  // Hard-edged text without edge or turn is exact as one bit per pixel.
  if (!object->prop.aa && balloon.edgePixel == 0 && balloon.rotation == 0) {
    CImage1 image;
    rendered = balloon.UpdateImage(&image, dpi);
    rendered = object->SetImg1(&image, vectorTypeText) && rendered;
  } else {
    balloon.color = object->prop.color;
    balloon.aa = object->prop.aa;
    // Straight into the object's tiles; then what SetImg32 does after its
    // copy.
    rendered = UpdateImage(balloon, &object->image32, dpi, scratch);
    object->prop.type = vectorTypeText;
    object->bpp = 32;
    object->rect.Set(0, 0, object->image32.Width(), object->image32.Height());
    object->OnImageUpdate();
  }
  object->rect.x = x;
  object->rect.y = y;
  return rendered;
}

}  // namespace neet
