#pragma once
// CMangaVector: one object of a vector layer — a rectangle, ellipse,
// polygon, panel frame, line, pressure stroke, placed image, text balloon,
// comic page template or 3D scene (TVectorType, vector_prop.h).
//
// Coordinates are document pixels. Rectangle-placed kinds (TypeRect) keep
// their place and size in `rect`; for image and text objects its size is the
// content image's size in pixels, and an image object is shown scaled by
// zoom × document dpi ÷ `dpi` (DisplayScaleX/Y). Point kinds keep `points`,
// strokes `strokePoints`.
//
// The object owns everything it holds but `parent` (the document, read for
// its size, resolution and snap state). It also keeps caches that rendering
// rewrites every time (`outline`, `bands`, `anchors`, the 3D results,
// `renderTime`); they are not part of the object's value and Copy leaves
// them out. A stroke's outline is the exception: it is kept while the
// stroke and the mapping it was built for stay the same (`strokeOutlineOf`).
//
// Files are split by concern: the object, its setters, moving and snapping in
// manga_vector.cpp; geometry in manga_vector_geometry.cpp; rendering in
// manga_vector_render.cpp (request record and line helpers in
// manga_vector_render.h); thumbnails in manga_vector_thumb.cpp; text
// re-rendering in manga_vector_text.cpp.
//
// Objects are used on the UI thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/objects3d_list.h"
#include "engine/3d/scene3d.h"
#include "engine/base/vector2.h"
#include "engine/document/text/text_balloon.h"
#include "engine/document/vector_prop.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/mipmap.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaAlign;
class CMangaDocumentBase;
struct CMangaGrid;
struct CRenderVectorInfo;

// One point of a pressure stroke: position in document pixels and pen
// pressure (0..1 as sampled; values outside are clamped when drawn).
struct CStrokePoint {
  double x = 0;
  double y = 0;
  double pressure = 0;
};

// Turns every point about (cx, cy) by angle radians (clockwise on a y-down
// screen for a positive angle); pressures stay.
void Rotate(std::vector<CStrokePoint>& points, double cx, double cy, double angle);

class CMangaVector {
 public:
  using Mipmap32 = CMipmapTile<CImageTile32, 7>;
  using Mipmap8 = CMipmapTile<CImageTile8, 7>;
  using Mipmap1 = CMipmapTile2<CImageTile1, CImageTile8, 7>;

  static constexpr int kMipLevels = 7;
  // Side of the square a thumbnail fits into.
  static constexpr int kThumbSide = 40;
  // Default size of a new 3D scene.
  static constexpr int k3DWidth = 640;
  static constexpr int k3DHeight = 480;
  // Resolution assumed for an image whose stored dpi is not positive.
  static constexpr int kDefaultDpi = 600;

  CMangaVector();
  ~CMangaVector();
  // The mipmaps point into the object: copies go through Copy.
  CMangaVector(const CMangaVector&) = delete;
  CMangaVector& operator=(const CMangaVector&) = delete;

  // ---- Life cycle and copying (manga_vector.cpp) ----

  void SetParent(CMangaDocumentBase* document) noexcept { parent = document; }
  // Makes this object a copy of src belonging to document: properties,
  // rotations, rect, the content of src's kind (text: balloon and image;
  // image: image and, when src has any, imageData; 3D: an independent copy
  // of the object list and the camera), points, stroke points of a stroke,
  // and thumbnails. Render caches are not copied. False when an image could
  // not be copied whole (the rest is copied).
  bool Copy(const CMangaVector* src, CMangaDocumentBase* document);

  // ---- Position (manga_vector.cpp) ----

  // Rectangle-placed kinds only: rect's x and y.
  void SetOffset(int x, int y);
  int OfsX() const noexcept { return rect.x; }
  int OfsY() const noexcept { return rect.y; }
  // Moves by whole pixels (saturating): rect kinds their rect, point kinds
  // their points, strokes their stroke points; the comic page template and
  // kind 0 stay.
  void MoveOffset(int dx, int dy);
  // Turns polygon, frame and line points and stroke points about (cx, cy);
  // other kinds (and `rotation`) are left alone.
  void AddRoting(double angle, double cx, double cy);
  // The coordinates AddRoting moves, appended in order (x and y only: a
  // turn keeps pressures).
  void AppendTurnable(std::vector<CVector2<double>>& out) const;
  // Sets those coordinates from `from`, starting at `at` and advancing it;
  // false, changing nothing, when too few remain.
  bool TakeTurnable(const std::vector<CVector2<double>>& from, size_t& at);
  // Back to where the pending layer rotation (accumulatedRotation) started:
  // the coordinates kept before it when they fit, else turned back by its
  // sum about (cx, cy). The pending turn itself is left to the caller.
  void TurnToStart(double cx, double cy);
  // Snaps by the align's canvas snap at the document resolution dpi: the
  // rect corner of rect kinds, every point of polygon, frame and line.
  void SnapOffset(const CMangaAlign* align, const CMangaGrid* grid, int dpi);

  // ---- Content setters (manga_vector.cpp); each sets the kind ----

  void SetRect(double x, double y, double w, double h);
  void SetEllipse(double x, double y, double w, double h);
  // A negative w (h) first moves x (y) by it and turns positive.
  void SetFrameRect(double x, double y, double w, double h, double width);
  void SetPolygon(const std::vector<CVector2<double>>& pts, bool round, double roundRate);
  void SetLine(const std::vector<CVector2<double>>& pts, bool round, double roundRate, double width);
  void SetFrame(const std::vector<CVector2<double>>& pts, double width);
  void SetStroke(const std::vector<CStrokePoint>& pts, double width, double minWidth, bool usePressure);
  // Image content (kind: vectorTypeImage, or vectorTypeText for a rendered
  // text): bpp, the image, rect (0, 0, width, height), OnImageUpdate. False
  // when the image could not be copied whole.
  bool SetImg32(const CImageTile32& image, TVectorType kind);
  bool SetImg8(const CImageTile8& image, TVectorType kind);
  bool SetImg1(const CImageTile1& image, TVectorType kind);
  bool SetImg32(const CImage32* image, TVectorType kind);
  bool SetImg8(const CImage8* image, TVectorType kind);
  bool SetImg1(const CImage1* image, TVectorType kind);
  // Raw bytes kept with the object and copied by Copy; nothing reads them.
  void SetImg32Data(const uint8_t* bytes, int length, const std::wstring& label);
  // A text object; its image comes from UpdateText.
  void SetText(const std::wstring& name);
  void SetComic(const std::wstring& name);
  // A new, empty 3D scene of 640 × 480 (an old scene's objects go).
  void Set3D(const std::wstring& name);

  void ClearAnchor() { anchors.clear(); }
  // After the content image changed: UpdateMipmap, then the thumbnails
  // refitted and redrawn.
  void OnImageUpdate();
  // Points the mipmap of the image bpp names at it and rebuilds its levels.
  void UpdateMipmap();

  // Width and height of the image bpp names; 0 × 0 for another bpp.
  int ContentWidth() const noexcept;
  int ContentHeight() const noexcept;

  // ---- Geometry (manga_vector_geometry.cpp) ----

  // Document resolution (600 without a document), width and height (0).
  int DocumentDpi() const noexcept;
  int DocumentWidth() const noexcept;
  int DocumentHeight() const noexcept;
  // How an image object's pixels map to document pixels: zoom × document dpi
  // ÷ dpi, where a dpi of 0 or less counts as 600 and a zoom that is not a
  // positive finite number as 1. 1 for every other kind.
  double DisplayScaleX() const noexcept;
  double DisplayScaleY() const noexcept;
  // Copies across and down, at least 1 (image objects; 1 otherwise).
  int RepeatX() const noexcept;
  int RepeatY() const noexcept;

  // Handle index (0..7, clockwise from the top-left corner, corners and edge
  // middles) of the displayed rectangle; (0, 0) outside that range.
  CVector2<double> RectVertex(int index) const;
  static constexpr int RectVertexMax() { return 8; }
  // rect with an image object's displayed size.
  NRECT RectVertexRect() const;
  // Bounding rectangle in document pixels, never null or empty.
  NRECT RegionRect() const;
  void RegionCenter(double* cx, double* cy) const;
  // The anchors followed by the midpoint of each consecutive pair (the last
  // with the first).
  std::vector<CVector2<double>> Anchor2() const;
  // Scales with a canvas or layer resample; aboutOwnCorner keeps the
  // object's own corner in place.
  void Resample(double sx, double sy, bool aboutOwnCorner);
  // Follow a canvas turn or flip (document size before the change).
  void RotRight();
  void RotLeft();
  void Rot180();
  void Mirror();
  void UpsideDown();
  bool CanMoveCenter() const { return prop.type != vectorTypeComic; }
  // Centres the object on the canvas.
  void MoveCenter();

  // ---- Rendering (manga_vector_render.cpp) ----

  // Draws the object into the target under the request; false only for a
  // 3D scene wholly outside the target (or a null argument).
  bool RenderObject(CImage32* target, const CRenderVectorInfo* info);
  // Rebuilds outline, bands and (when asked) anchors in target pixels.
  bool UpdateEdgeCache(const CImage32* target, const CRenderVectorInfo* info);

  // ---- Thumbnails (manga_vector_thumb.cpp) ----

  // 8 when the thumbnail is thumb8 (image and text objects of 8- or 1-bit
  // content), else 32.
  int ThumbBpp() const;
  // Sizes both thumbnails to fit 40 × 40 with the object's proportions and
  // clears them (thumb32 opaque white, thumb8 0).
  void ResizeThumb();
  bool UpdateThumb(CImage32* thumb, CImage8* thumb8);
  bool UpdateThumb() { return UpdateThumb(&thumb32, &thumb8); }

  // ---- Data ----

  // Differs between any two objects made in one run, an object and its
  // copies included, and stays with the object wherever its list moves it:
  // a reference kept outside the list (the vector clipboard) finds it by
  // this after rows were reordered.
  const uint64_t serial;
  CMangaDocumentBase* parent = nullptr;
  TMangaVectorProp prop;
  // Which image holds the content of image and text objects: 32, 8 or 1.
  int32_t bpp = 0;
  CImageTile32 image32;
  CImageTile8 image8;   // coverage of prop.color
  CImageTile1 image1;   // drawn in prop.color
  Mipmap32 mip32;
  Mipmap8 mip8;
  Mipmap1 mip1;
  std::vector<uint8_t> imageData;
  std::wstring imageDataName;
  CTextBalloon balloon;
  // The scene's objects; null for every kind but a 3D scene.
  std::unique_ptr<CObjects3DList> objects3D;
  CScene3D scene;
  // Results of the last 3D rendering: where the scene image went on the
  // target, the object's position plus the move offset, and the offset of
  // the visible part inside the scene's full rectangle.
  NRECT sceneDrawRect;
  double sceneOriginX = 0;
  double sceneOriginY = 0;
  double sceneOffsetX = 0;
  double sceneOffsetY = 0;
  NRECT rect;
  std::vector<CVector2<double>> points;
  std::vector<CStrokePoint> strokePoints;
  CImage32 thumb32;
  CImage8 thumb8;
  // Handle points in document pixels, filled by rendering on request.
  std::vector<CVector2<double>> anchors;
  // Render caches in target pixels.
  std::vector<CVector2<double>> outline;
  std::vector<std::vector<CVector2<double>>> bands;
  // What the stroke outline in `outline` was built from. Every whole redraw
  // renders every object again, and building a pressure outline costs far
  // more than filling it: a stroke rendered again under the same mapping
  // takes the outline it already has. Every input of the build is kept,
  // the points by value, so the outline is reused only where building it
  // again would give the same one; any other build of `outline` forgets it.
  struct StrokeOutlineSource {
    bool valid = false;
    bool built = false;  // what the build returned
    double originX = 0, originY = 0, scaleX = 0, scaleY = 0, moveX = 0, moveY = 0;
    int targetW = 0, targetH = 0;
    int32_t lineWidth = 0;
    double minWidth = 0;
    bool usePressure = false;
    double rotation = 0;
    std::vector<CStrokePoint> points;
  } strokeOutlineOf;
  int64_t renderTime = 0;
  // Radians rectangle and ellipse outlines are turned by (set by the reader).
  double rotation = 0;
  // Sum of the layer rotation's turns since the rotation edit last took it.
  double accumulatedRotation = 0;
  // The turnable coordinates before the first of those turns (meaningful
  // while accumulatedRotation is not 0): a turn recorded or given up goes
  // back to them exactly, where turning back by the sum would drift.
  std::vector<CVector2<double>> turnStart;
};

// Re-renders a text object from the balloon at the document resolution,
// keeping its position: 1-bit when the object is not anti-aliased and the
// balloon has no edge and no rotation, else 32-bit in the object's colour
// and anti-aliasing (both written into the balloon).
// False when the rendering failed: a balloon too large to render leaves a
// text object's picture, place and colour as they were (an object without a
// picture yet holds the empty image).
bool UpdateText(CMangaVector* object, CTextBalloon& balloon);

}  // namespace neet
