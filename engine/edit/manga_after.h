#pragma once
// CMangaAfter: what an edit calls once it knows what to change.
//
// The mask fills blend one colour through a document-sized 8-bit coverage
// mask (values already multiplied by the tool's opacity, untouched tiles
// absent) into the active layer's image of the member's depth, through the
// active selection when it holds any tile. Each records the undo rectangle
// first and returns it in layer coordinates: the mask's tile area moved by
// the layer offset, cut to the selection's tile area. Without an active
// layer or selection, or when the blend would change no pixel, they record
// and change nothing and return the null rectangle. The caller picks the
// member by the layer's kind and runs LayerEdit with a result that is not
// null (a null one must leave the document unmarked).
//
// The notices refresh, in a fixed order, what derives from a changed layer,
// selection or vector object: mipmaps and thumbnails, the document's copy
// of the active layer or selection, the view's dirty area, the edit stamps.
// Layer rectangles are in layer coordinates; the offset is added only for
// the view. VectorEdit rectangles are in document coordinates.
#include <string>

#include "engine/image/blt_info.h"
#include "engine/image/pixel.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaEngine;
class CMangaLayer;
class CMangaSelect;
class CMangaUndo;
class CMangaVector;
class CMangaView;
class EditHub;

class CMangaAfter {
 public:
  static NRECT Fill32_(TBpp32 colour, CImageTile8& mask, CMangaEngine* document, CMangaUndo* undo,
                       const std::string& name);
  static NRECT Fill8_(TBpp32 colour, CImageTile8& mask, CMangaEngine* document, CMangaUndo* undo,
                      const std::string& name);
  static NRECT Fill1_(TBpp32 colour, CImageTile8& mask, CMangaEngine* document, CMangaUndo* undo,
                      const std::string& name);
  // The mask turned into a circular dot screen of the ruling (lines per
  // inch) at the resolution, then set (dark colour) or cleared (light
  // colour) on the 1-bit image.
  static NRECT Fill1HT_(TBpp32 colour, CImageTile8& mask, int lines, int dpi, CMangaEngine* document,
                        CMangaUndo* undo, const std::string& name);

  // The blends with which the fills lay the colour through coverage into an
  // image of each depth: a fully clear colour erases, and on 32-bit images
  // the layer's alpha lock keeps alpha. A preview of a fill uses them so
  // that it shows what the fill will do.
  static CBltInfo<TBpp32> FillBlend32(TBpp32 colour, bool protectAlpha);
  static CBltInfo<TBpp8> FillBlend8(TBpp32 colour);
  static CBltInfo<TBpp1> FillBlend1(TBpp32 colour);

  static void LayerEdit(CMangaView* view, CMangaLayer* layer, int x, int y, int w, int h);
  static void LayerEdit(CMangaView* view, CMangaLayer* layer, const NRECT& rect);
  static void LayerEdit(CMangaView* view, CMangaLayer* layer);
  // The whole-layer form; the document's copy is retaken only with retakeCopy.
  static void LayerEdit(CMangaView* view, CMangaLayer* layer, bool retakeCopy);
  static void LayerEditClear(CMangaView* view, CMangaLayer* layer);
  static void SelectEdit(CMangaView* view, CMangaSelect* select, int x, int y, int w, int h);
  static void SelectEditNew(CMangaView* view, CMangaSelect* select, int x, int y, int w, int h);
  static void SelectEditClear(CMangaView* view, CMangaSelect* select);
  static void SelectEditFill(CMangaView* view, CMangaSelect* select);
  static void VectorEdit(EditHub* hub, CMangaLayer* layer, CMangaVector* object);
  static void VectorEdit(EditHub* hub, CMangaLayer* layer, CMangaVector* object, int x, int y, int w, int h);
};

}  // namespace neet
