// Re-rendering a text layer's balloon into the layer's colour image.
#include "engine/document/manga_layer_text.h"

#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer.h"
#include "engine/image/image32.h"
#include "engine/image/mipmap.h"

namespace neet {

namespace {

int DocumentDpi(const CMangaLayer& layer) {
  return layer.Owner() ? layer.Owner()->Dpi() : CMangaDocumentBase::kDefaultDpi;
}

}  // namespace

bool UpdateText(CMangaLayer* layer, CTextBalloon& balloon) {
  if (!layer) return false;
  CImage32 image;
  const bool rendered = balloon.UpdateImage(&image, DocumentDpi(*layer));
  // A text too large to render leaves the layer's last picture rather than
  // wiping the words off the page; the caller says why.
  if (!rendered && layer->Image32().Width() > 0 && layer->Image32().Height() > 0) return false;
  return UpdateText(layer, balloon, image) && rendered;
}

bool UpdateText(CMangaLayer* layer, CTextBalloon&, const CImage32& image) {
  if (!layer) return false;
  // The rendering replaces the colour pixels; the text offsets place it in
  // the document, and the layer's stored size is left as it is.
  const bool copied = layer->Image32().Copy(&image);
  layer->Mip32().Resize();
  UpdateMipmapFast(layer->Mip32());
  layer->ResizeThumb();
  layer->UpdateThumb();
  return copied;
}

}  // namespace neet
