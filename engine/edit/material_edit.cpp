/*
 * Edits the pictures and frame rectangles laid over the active pixel layer: adds, deletes, resets,
 * reorders and merges them. Each event first gathers the document, layer, index and undo history
 * into one record, and stops there if the layer has no pixels. The two adding events record undo
 * after the list has taken the new entry; the others record it first, while the old state is still
 * there. An entry's object and its flag sit in parallel tables, which must change at the same
 * index.
 */
#include "engine/edit/material_edit.h"

#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/image/blend_ops.h"
#include "engine/image/image_filter.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

// What an edit needs to know about its layer. The pointers are borrowed, and undo may be null, so
// it is tested before each use.
struct Target {
  CMangaEngine* document = nullptr;
  CMangaLayer* layer = nullptr;
  int index = -1;
  CMangaUndo* undo = nullptr;
};

// The active layer when it has pixels (and so a material list).
bool RasterTarget(EditHub* hub, Target& t) {
  t.document = hub ? hub->Document() : nullptr;
  t.layer = t.document ? t.document->ActiveLayer() : nullptr;
  if (!t.layer) return false;
  const TLayerType type = t.layer->Type();
  // Vector layers and folders stop here. Later code relies on this when it treats whatever is
  // neither 32- nor 8-bit as 1-bit.
  if (type != layerType1 && type != layerType8 && type != layerType32) return false;
  t.index = t.document->ActiveIndex();
  t.undo = hub->Undo();
  return true;
}

}  // namespace

bool EventAddMaterial(EditHub* hub, const CImage32& image, int x, int y, const std::string&) {
  Target t;
  if (!RasterTarget(hub, t)) return false;
  CMangaLayerOverlay& materials = t.layer->Materials();
  // A full list takes nothing: an undo step would name a material that
  // was never added and remove an existing one.
  if (!materials.CanAddMaterial()) return false;
  // The greying below needs a picture of its own, as the caller's is read-only.
  CImage32 picture;
  if (!picture.Copy(&image)) return false;
  if (t.layer->Type() != layerType32) picture.Filter(filterGrey, TBpp32{});
  CMangaLayerOverlayProp prop;
  prop.x = x;
  prop.y = y;
  if (!materials.AddImg(picture, prop, true)) return false;
  // Recorded only once the list has taken the picture, so a refused add leaves no step. The
  // history takes tiles, hence the second copy.
  if (t.undo) {
    CImageTile32 copy;
    if (copy.Copy(&picture)) t.undo->PushUndoMatAdd(t.layer, t.index, &copy, "Add Material");
  }
  t.document->Edit();
  return true;
}

bool EventAddMaterialKoma(EditHub* hub, int x, int y, int width, int height, int frameWidth, bool useColour,
                          const std::string&) {
  Target t;
  if (!RasterTarget(hub, t)) return false;
  CMangaLayerOverlay& materials = t.layer->Materials();
  if (!materials.CanAddMaterial()) return false;
  CMangaLayerOverlayProp prop;
  prop.x0 = x;
  prop.y0 = y;
  // Added as doubles, so a large x plus width cannot overflow an int. With x = 10 and width = 50
  // the right edge is 60.
  prop.x1 = double(x) + width;
  prop.y1 = double(y) + height;
  prop.fw = frameWidth;
  const CMangaControl* control = hub->Control();
  TBpp32 colour{0, 0, 0, 255};
  if (useColour && control) colour = control->Color();
  // A see-through drawing colour still gives an opaque frame.
  colour.a = 255;
  if (t.layer->Type() == layerType8) {
    const uint8_t grey = uint8_t(ARGB2Y(control ? control->Color() : TBpp32{0, 0, 0, 255}));
    colour = TBpp32{grey, grey, grey, 255};
  } else if (t.layer->Type() == layerType1) {
    const bool black = control && (control->Color1().v & 1);
    colour = black ? TBpp32{0, 0, 0, 255} : TBpp32{255, 255, 255, 255};
  }
  prop.color = colour;
  if (!materials.AddFrame(prop, true, true)) return false;
  if (t.undo) {
    // A frame has no picture, so its step gets an empty tile image.
    CImageTile32 none;
    t.undo->PushUndoMatAdd(t.layer, t.index, &none, "Add Material (Koma)");
  }
  t.document->Edit();
  return true;
}

void EventDeleteMaterial(EditHub* hub, const std::string&) {
  Target t;
  if (!RasterTarget(hub, t)) return;
  CMangaLayerOverlay& materials = t.layer->Materials();
  auto& table = materials.Materials();
  if (table.count() == 0 || !table.objects.valid(table.current())) return;
  if (t.undo) t.undo->PushUndoMatDelete(t.layer, t.index, "Delete Material");
  t.document->Edit();
  // Kept in a local so that both tables lose the same entry even if the first erase shifts the
  // current position. Erasing from one alone would pair later flags with the wrong objects.
  const int c = table.current();
  table.flags.erase(c);
  table.objects.erase(c);
  table.select_adjust();
  materials.Update();
}

void EventResetMaterial(EditHub* hub, bool resetScale, bool resetRotation, const std::string& name) {
  Target t;
  if (!RasterTarget(hub, t)) return;
  CMangaLayerOverlay& materials = t.layer->Materials();
  CMangaLayerOverlayData* current = materials.Materials().at(materials.Materials().current());
  if (!current) return;
  // Already at its own scale and upright: nothing to reset, no step.
  const bool scaled = resetScale && (current->mulx != 1.0 || current->muly != 1.0);
  const bool turned = resetRotation && current->rot != 0;
  if (!scaled && !turned) return;
  // Recorded before the fields change, as the step has to keep the old scale and rotation.
  if (t.undo) t.undo->PushUndoMatMove(t.layer, t.index, name);
  t.document->Edit();
  if (resetScale) current->mulx = current->muly = 1.0;
  if (resetRotation) current->rot = 0;
  materials.Update();
}

namespace {

// Moves the current material one place by step (+1 up, -1 down).
void MoveMaterial(EditHub* hub, int step, const std::string& name) {
  Target t;
  if (!RasterTarget(hub, t)) return;
  CMangaLayerOverlay& materials = t.layer->Materials();
  auto& table = materials.Materials();
  const int c = table.current();
  // Both ends of the move must exist: with three materials and the last (index 2) current, a step
  // of +1 asks for index 3 and is refused.
  if (table.count() == 0 || !table.objects.valid(c) || !table.objects.valid(c + step)) return;
  if (t.undo) t.undo->PushUndoMatInsert(t.layer, t.index, c, c + step, name);
  t.document->Edit();
  table.flags.insert(c + step, c);
  table.objects.insert(c + step, c);
  materials.Update();
}

}  // namespace

void EventUpperMaterial(EditHub* hub, const std::string& name) { MoveMaterial(hub, +1, name); }

void EventLowerMaterial(EditHub* hub, const std::string& name) { MoveMaterial(hub, -1, name); }

void EventMergeMaterial(EditHub* hub, const std::string& name) {
  Target t;
  if (!RasterTarget(hub, t)) return;
  CMangaLayerOverlay& materials = t.layer->Materials();
  if (!materials.Exists()) return;
  // Merging changes the layer's pixels as well as the list, so it records a layer step and not a
  // material one.
  if (t.undo) t.undo->PushUndoLayer(t.layer, t.index, name);
  t.document->Edit();
  CImageTile32& shown = materials.Image();
  // The overlay is placed by canvas position, the layer's image by its own offset. With OffsetX
  // 128, canvas column 200 is painted into image column 72.
  const int dx = -t.layer->OffsetX(), dy = -t.layer->OffsetY();
  switch (t.layer->Type()) {
    case layerType32: {
      CBltInfo<TBpp32> info;
      info.type = bltNormalDA;
      BltTT(&info, t.layer->Image32(), dx, dy, shown, 0, 0, shown.Width(), shown.Height());
      break;
    }
    case layerType8: {
      CBltInfo<TBpp8> info;
      info.type = bltNormalDA;
      BltTT(&info, t.layer->Image8(), dx, dy, shown, 0, 0, shown.Width(), shown.Height());
      break;
    }
    default: {
      CBltInfo<TBpp1> info;
      info.type = bltNormal;
      BltTT(&info, t.layer->Image1(), dx, dy, shown, 0, 0, shown.Width(), shown.Height());
      break;
    }
  }
  CMangaAfter::LayerEdit(hub->View(), t.layer);
  // Comes last because shown refers to the overlay's own image, which the blit above still reads.
  materials.Clear();
}

}  // namespace neet
