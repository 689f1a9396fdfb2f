#include "engine/edit/layer_turn.h"

#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer.h"
#include "engine/image/rotate.h"

namespace neet {

namespace {

template <class Tile>
bool TurnImage(Tile& image, int kind, ProgressCallback callback) {
  Tile work;
  switch (kind) {
    case layerTurnRight: return RotRightTile(image, work, callback);
    case layerTurnLeft: return RotLeftTile(image, work, callback);
    case layerTurn180: return Rot180Tile(image, work, callback);
    default: return false;
  }
}

}  // namespace

bool TurnLayer(CMangaLayer& layer, int kind, ProgressCallback callback) {
  if (kind < layerTurnRight || kind > layerTurn180) return false;
  bool turned = false;
  int width = 0;
  int height = 0;
  switch (layer.Type()) {
    case layerType32:
      turned = TurnImage(layer.Image32(), kind, callback);
      width = layer.Image32().Width();
      height = layer.Image32().Height();
      break;
    // The tone (the 1-bit image of an 8-bit layer) is rendered anew below.
    case layerType8:
      turned = TurnImage(layer.Image8(), kind, callback);
      width = layer.Image8().Width();
      height = layer.Image8().Height();
      break;
    case layerType1:
      turned = TurnImage(layer.Image1(), kind, callback);
      width = layer.Image1().Width();
      height = layer.Image1().Height();
      break;
    default: return false;
  }
  if (!turned) return false;
  const CMangaDocumentBase* document = layer.Owner();
  const bool coversCanvasExactly = document && layer.OffsetX() == 0 && layer.OffsetY() == 0 &&
                                   width == document->Width() && height == document->Height() &&
                                   width == layer.Width() && height == layer.Height();
  if (coversCanvasExactly) {
    // The turned image already is what the move would make (the canvas
    // at the origin, all content inside): rebuild levels, thumbnails and
    // tone without copying every tile once more. The layer keeps its size,
    // so the thumbnail is sized first and drawn once, by the refresh.
    layer.ResizeThumb();
    layer.OnUpdate();
    return true;
  }
  // The move by nothing sizes every image and level to the turned content
  // and the canvas, then rebuilds levels, thumbnails and tone; the
  // thumbnail then takes the layer's new proportions.
  layer.Move(0, 0);
  layer.ResizeThumb();
  layer.UpdateThumb();
  return true;
}

}  // namespace neet
