/*
 * Translates the names used by the windows into the names of built-in pictures and loads them.
 * Load asks PictureName for the translation and passes the result to neet::LoadResource. The table
 * is constant and no state is kept between calls, so calls need no particular order.
 */
#include "app/windows/form_resource.h"

#include <cstring>

#include "engine/image/image_view.h"

namespace {

// One row of the table: name is what callers ask for, picture is what the loader is given. The two
// may be equal, as for "ImageMaterialRot".
struct Entry {
  const char* name;
  const char* picture;
};

// Tool icons (24 × 24, red = coverage, green = grey), the snap bar's cells
// (18 × 18), the curve-ruler buttons (20 × 20) and the material-overlay
// operations of the document windows (30 × 30).
constexpr Entry kEntries[] = {
    {"ImageBrushBrush", "tool_brush"},
    {"ImageBrushErase", "tool_eraser"},
    {"ImageBrushDot", "tool_dot"},
    {"ImageBrushStamp", "tool_stamp"},
    {"ImageFillRect", "tool_fill_rect"},
    {"ImageFillEllipse", "tool_fill_ellipse"},
    {"ImageFillPoly", "tool_fill_poly"},
    {"ImageFillLine", "tool_fill_line"},
    {"ImageFillFrame", "tool_fill_frame"},
    {"ImageFillFrameRect", "tool_fill_frame_rect"},
    {"ImagePathObject", "tool_path_object"},
    {"ImageKnife", "tool_knife"},
    {"ImageFillBucket", "tool_fill_bucket"},
    {"ImageMaterialGrad", "tool_grad"},
    {"ImageText", "tool_text"},
    {"ImageMove", "tool_move"},
    {"ImageSelectRect", "tool_select_rect"},
    {"ImageSelectEllipse", "tool_select_ellipse"},
    {"ImageSelectPoly", "tool_select_poly"},
    {"ImageSelectNawa", "tool_select_lasso"},
    {"ImageSelectWand", "tool_select_wand"},
    {"ImageSelectPen", "tool_select_pen"},
    {"ImageViewSpoit", "tool_spoit"},
    {"ImageViewRuler", "tool_ruler"},
    {"ImageViewMove", "tool_hand"},
    {"ImageViewRot", "tool_hand_rot"},
    {"ImageAlignBrushOff", "align_brush_off"},
    {"ImageAlignBrushPara", "align_brush_para"},
    {"ImageAlignBrushXY", "align_brush_xy"},
    {"ImageAlignBrushFour", "align_brush_four"},
    {"ImageAlignBrushConcent", "align_brush_concent"},
    {"ImageAlignBrushCircle", "align_brush_circle"},
    {"ImageAlignBrushCurve", "align_brush_curve"},
    {"ImageAlignBrush3D", "align_brush_3d"},
    {"ImageAlignShapeOff", "align_shape_off"},
    {"ImageAlignShapeGrid", "align_shape_grid"},
    {"ImageAlignShapeCm", "align_shape_cm"},
    {"ImageAlignShapeMm", "align_shape_mm"},
    {"ImageCurveClose", "curve_close"},
    {"ImageCurveRotate", "curve_rotate"},
    {"ImageCurveUpdown", "curve_updown"},
    {"ImageCurveMirror", "curve_mirror"},
    {"ImageMaterialRot", "ImageMaterialRot"},
    {"ImageMaterialUp", "ImageMaterialUp"},
    {"ImageMaterialDown", "ImageMaterialDown"},
    {"ImageMaterialDelete", "ImageMaterialDelete"},
    {"ImageMaterialProp", "ImageMaterialProp"},
};

}  // namespace

// Searches the table from the top for an exact, case-sensitive match: "ImageSelectNawa" gives
// "tool_select_lasso", while "tool_select_lasso" itself gives null because the picture column is
// not searched. The returned text is a literal that lives as long as the program, so the caller
// must not free it.
const char* TFormResource::PictureName(const char* name) {
  if (!name) return nullptr;
  for (const Entry& e : kEntries) {
    if (std::strcmp(e.name, name) == 0) return e.picture;
  }
  return nullptr;
}

bool TFormResource::Load(const char* name, neet::CImage32* image) {
  const char* picture = PictureName(name);
  // The tests run left to right, so the loader is reached only with a known picture and a non-null
  // image; a null name already ends as a null picture.
  return picture && image && neet::LoadResource(picture, image);
}
