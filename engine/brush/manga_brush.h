#pragma once
// CMangaBrush: the brush engine. It turns a stroke (CBrushStroke) into pixels
// of one layer: after every accepted pen sample the caller calls Update, which
// walks the newest stroke segment, places dabs at a spacing proportional to
// the dab radius, offers every dab to the drawing operation of each kind (only
// the engine's own kind acts), then composites the stroke into the layer and
// reports the layer rectangle that changed.
//
// Work images. The document owns up to seven tiled images per stroke; the
// engine only borrows them between Set32/Set8/Set1 and the next binding:
//   layer          the layer's pixels, changed in place (layer coordinates);
//   backup         the layer as it was before the stroke (layer coordinates);
//   density        8-bit coverage the circular kinds paint their dabs into;
//   inner density  8-bit coverage of the edge pen's inner disc;
//   colour buffer  32-bit colour of the airbrush and water colour (32-bit only);
//   mask           8-bit selection, null when nothing is selected;
//   blur buffer    cache of the blurred backup (blur kind; not on 1-bit).
// Density buffers, colour buffer and mask are in document coordinates: layer
// pixel (i, j) is their pixel (i + maskOffsetX, j + maskOffsetY). At stroke
// start the caller guarantees backup == layer, zero densities (unless the
// edge pen keeps them) and an empty colour buffer. stroke_target.h binds a
// document's images in one call.
//
// Files. The class spans several files, one group of operations each:
//   manga_brush.cpp         construction, binding, program-wide state;
//   manga_brush_update.cpp  Update, UpdateInit, the dab loop, stamp helpers;
//   brush_kind_pen.cpp      DrawPen, DrawErase, DrawEdge, DrawAir, DrawDot;
//   brush_composite.cpp     UpdateBlt32/8/1, BltStamp, Blend, BltTT_MT*;
//   brush_pattern.cpp       PatternBlt32/8/1;
//   brush_kind_wc.cpp       DrawWC, DrawStamp, DrawPattern, DrawBlur,
//                           DrawFinger, MixPaint;
//   brush_kind_bitmap.cpp   DrawBitmap, DrawScatter, DrawScatterWC,
//                           DrawBitmapWC;
//   manga_brush_script.cpp  InitLua, FreeLua, the script calls, DrawProgram;
//   manga_brush_script_draw.cpp  the Prog* shapes of scripts.
//
// Threads: the engine runs on the user-interface thread; the circle fills it
// calls may split large circles over workers and wait for them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/brush/brush_info.h"
#include "engine/brush/brush_stroke.h"
#include "engine/brush/brush_type.h"
#include "engine/brush/lua_sandbox.h"
#include "engine/draw/bezier_path.h"
#include "engine/image/blt_info.h"
#include "engine/image/dirty_rect.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/pixel.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

struct lua_State;

namespace neet {

template <class Pixel>
struct CCircleInfo;

// The options of one update, filled by the caller.
struct CMangaBrushUpdateInfo {
  double size = 10.0;                   // diameter in pixels: Width(1.0) of the definition
  TBpp32 color = Bpp32(0xff000000u);    // drawing colour
  TBpp32 colorBG = Bpp32(0xffffffffu);  // background colour
  bool showSize = false;                // the brush-size display is on
  bool antiAlias = true;
  bool dither = false;
  bool fineSpacing = false;             // dabs 1 % of the radius apart (replays after snapping)
};

// The per-dab record Update builds and hands to every drawing operation.
struct CMangaBrushParam {
  // Union of what the dabs of this update changed, layer coordinates.
  NRECT rect;
  CBrushStroke* stroke = nullptr;
  CMangaBrushUpdateInfo* info = nullptr;
  // Coverage sample grid of the dab, copied into circle requests.
  int32_t subDiv = 5;
  int32_t stepX = 1;
  int32_t stepY = 1;
  double radius = 0.0;      // dab radius in pixels
  double radiusFull = 0.0;  // radius at full pressure
  double radiusZero = 0.0;  // radius at zero pressure
  double x = 0.0;           // dab centre, layer coordinates
  double y = 0.0;
  int32_t opacity = 0;      // 0..255
  double travel = 0.0;      // distance from the previous drawn dab
  // Radius above which hard-edged dabs may use the span fill.
  double fastRadius = 10.0;
  // Set by DrawDot: the dab is the whole segment (x0, y0)–(x1, y1).
  bool segmentMode = false;
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;
  double segPressure = 1.0;
  double segLength = 0.0;
  // Set by DrawProgram: the update's rectangle is scriptRect.
  bool scriptRectOn = false;
  NRECT scriptRect;
  // Factor on radiusFull for the first dab's size-display rectangle.
  double rectScale = 1.0;
};

class CMangaBrush {
 public:
  CMangaBrush();
  // Releases the script state and what the engine owns; never a work image.
  ~CMangaBrush();
  CMangaBrush(const CMangaBrush&) = delete;
  CMangaBrush& operator=(const CMangaBrush&) = delete;

  // ---- Binding (manga_brush.cpp) -------------------------------------------

  // Clear every image field, store the given ones and set depth. The stroke
  // is not used.
  void Set32(CBrushStroke* stroke, CImageTile32* layer, CImageTile32* backup, CImageTile8* density,
             CImageTile8* innerDensity, CImageTile32* color, CImageTile8* mask, CImageTile32* blur);
  void Set8(CBrushStroke* stroke, CImageTile8* layer, CImageTile8* backup, CImageTile8* density,
            CImageTile8* innerDensity, CImageTile8* mask, CImageTile8* blur);
  void Set1(CBrushStroke* stroke, CImageTile1* layer, CImageTile1* backup, CImageTile8* density,
            CImageTile8* innerDensity, CImageTile8* mask);
  // depth 0, every image field null.
  void ClearSet();
  // Pattern textures of the stamp tool, tiled over the layer; any may be null.
  void SetTexture(CImage32* t32, CImage8* t8, CImage1* t1);
  void SetProtectAlpha(bool on) { protectAlpha = on; }
  void SetMaskOffset(int x, int y) {
    maskOffsetX = x;
    maskOffsetY = y;
  }
  // seed = NTick().
  void UpdateSeed();
  void SetType(TBrushType kind) { type = kind; }
  // A layer of the bound depth is there to draw on.
  bool LayerBound() const {
    return (depth == 32 && layer32) || (depth == 8 && layer8) || (depth == 1 && layer1);
  }
  TBrushType Type() const { return type; }
  // False for the kinds that cannot draw on 1-bit layers (water colour, blur,
  // scatter water colour, smudge, bitmap water colour).
  static bool Enabled(TBrushType kind, int depth);

  // ---- Drawing (manga_brush_update.cpp) ------------------------------------

  // Draws the newest segment: the one ending three points (Bezier) or two
  // points (straight) before the newest, smoothing its end point first when
  // smooth and the stroke's smooth setting are on. Script and bitmap kinds
  // wait until the stroke has enough points.
  bool Update(CBrushStroke* stroke, NRECT* rect, CMangaBrushUpdateInfo* info, bool smooth);
  // The dab loop over stroke positions from <= pos < to, then compositing.
  // True when a dab was drawn; *rect receives the changed layer rectangle
  // (null when nothing changed). A from below the previous update's to, or a
  // range of several segments starting at the first point, restarts the
  // stroke (the first dab is drawn whatever its spacing).
  bool Update(CBrushStroke* stroke, NRECT* rect, CMangaBrushUpdateInfo* info, int from, int to);
  // The same with every segment drawn from its start point (shape outlines).
  bool UpdateShape(CBrushStroke* stroke, NRECT* rect, CMangaBrushUpdateInfo* info, int from, int to);
  // Start of a stroke: picks up the water colour under the first point and
  // remembers it as the previous dab.
  void UpdateInit(CBrushStroke* stroke, CMangaBrushUpdateInfo* info);

  // Stamp helpers of the bitmap and scatter kinds.
  // The stroke at pos and 0.01 further on: its direction at the dab.
  bool GetXY(CBrushStroke* stroke, int i, double pos, double& x0, double& y0, double& x1, double& y1);
  // Even scratch size (plus 2) holding a w × h tip turned by angle and scaled.
  void MwMh(int w, int h, double scale, double angle, int* outW, int* outH);
  // Rotation of a tip from the along, angle and random-rotation slots.
  void ApplyRotParam2(CBrushInfo* brush, int slotAlong, int slotAngle, int slotRandom, double& angle);
  void ApplyRotParam(CBrushInfo* brush, int slotAlong, int slotRandom, double& angle);

  // ---- Drawing operations, one per kind; each returns at once unless type
  // is its kind, adds what it changed to param->rect and sets drawn when it
  // counts the dab. step = travel / radius (1.0 at the first dab).
  // Pen, eraser, edge pen, airbrush, dot kinds (brush_kind_pen.cpp).
  void DrawPen(CMangaBrushParam* param, double step, bool& drawn);
  void DrawErase(CMangaBrushParam* param, double step, bool& drawn);
  void DrawEdge(CMangaBrushParam* param, double step, bool& drawn);
  void DrawAir(CMangaBrushParam* param, double step, bool& drawn);
  void DrawDot(CMangaBrushParam* param, int i, bool& drawn);
  // The common start of the circular kinds: false for a dab closer than
  // threshold × radius to the previous drawn one (never the first dab of a
  // stroke); otherwise the dab's square, 2 pixels beyond the radius, is added
  // to param->rect.
  bool BeginCircleDab(CMangaBrushParam* param, double step, double threshold) const;
  // Water colour, clone stamp, pattern, blur, smudge.
  void DrawWC(CMangaBrushParam* param, double step, bool& drawn);
  void DrawStamp(CMangaBrushParam* param, double step, bool& drawn);
  void DrawPattern(CMangaBrushParam* param, double step, bool& drawn);
  void DrawBlur(CMangaBrushParam* param, double step, bool& drawn);
  void DrawFinger(CMangaBrushParam* param, double step, bool& drawn);
  // Bitmap and scatter kinds; i is the segment, pos the stroke position.
  void DrawBitmap(CMangaBrushParam* param, int i, double step, double pos, bool& drawn);
  void DrawScatter(CMangaBrushParam* param, int i, double step, double pos, bool& drawn);
  void DrawScatterWC(CMangaBrushParam* param, int i, double step, double pos, bool& drawn);
  void DrawBitmapWC(CMangaBrushParam* param, int i, double step, double pos, bool& drawn);
  // Brush script: one call of the script's main per dab.
  void DrawProgram(CMangaBrushParam* param, int i, double step, double pos, bool& drawn);
  // The water-colour paint of the stroke mixes with what lies under the dab
  // at (x, y) of radius r and is refilled toward the brush colour; the two
  // slots hold the kind's mixing and refill values (brush_kind_wc.cpp).
  void MixPaint(CBrushInfo* brush, int mixSlot, int refillSlot, double x, double y, double r);

  // ---- Compositing (brush_composite.cpp, brush_pattern.cpp) ----------------

  // Make the layer show the stroke so far inside R (layer coordinates).
  void UpdateBlt32(CBrushInfo* brush, CMangaBrushUpdateInfo* info, NRECT* r);
  void UpdateBlt8(CBrushInfo* brush, CMangaBrushUpdateInfo* info, NRECT* r);
  void UpdateBlt1(CBrushInfo* brush, CMangaBrushUpdateInfo* info, NRECT* r);
  // Clone copy: source pixel (j + sx, i + sy) composited over layer pixel
  // (j, i) of the rectangle with the density at (j + mx, i + my).
  void BltStamp(CImageTile32* layer, CImageTile32* source, int x, int y, int w, int h, CImageTile8* density, int sx,
                int sy, int mx, int my);
  // Layer pixels of R become backup and blurred copy mixed by the density.
  void Blend(NRECT* r, CImageTile32* layer, CImageTile32* blurred, CImageTile32* backup, CImageTile8* density);
  void Blend(NRECT* r, CImageTile8* layer, CImageTile8* blurred, CImageTile8* backup, CImageTile8* density);
  // The pattern kind: the texture or stamp tip where the density covers.
  void PatternBlt32(CBrushInfo* brush, CMangaBrushUpdateInfo* info, NRECT* r);
  void PatternBlt8(CBrushInfo* brush, NRECT* r);
  void PatternBlt1(CBrushInfo* brush, NRECT* r);
  // R of the density buffer (read at R + mask offset) onto the bound layer.
  void BltTT_MT32(CBltInfo<TBpp32>* request, NRECT* r);
  void BltTT_MT8(CBltInfo<TBpp8>* request, NRECT* r);

  // ---- Brush scripts ---------------------------------------------------------

  // Opens a fresh Lua state and loads the brush's script.
  void InitLua(CBrushStroke* stroke);
  // Closes the state, frees the scratch images, clears g_currentBrush.
  void FreeLua();
  bool CheckProgram(CBrushStroke* stroke);
  bool GetProgramParam(CBrushStroke* stroke, int i, std::wstring& name, int* min, int* max, int* def);
  bool GetProgramMark(CBrushStroke* stroke, bool* mark);
  bool GetProgramDefault(CBrushStroke* stroke, double* size, double* minRatio);
  // The script's closing call.
  void LastProgram(CBrushStroke* stroke, double x, double y, double pressure);
  // g_brushScriptMode = m for m 0 or 1.
  static void SetBrushScriptMode(int m);
  void SetProgCanvas(int width, int height, int dpi, double angle);
  void AddLuaRect(NRECT* r);
  void AddLuaRect(int x, int y);
  // Shapes and pixels drawn by scripts, in layer pixels.
  void ProgPolygon(std::vector<CVector2<double>>& poly, TBpp32 colour, uint8_t opacity);
  void ProgPolygons(std::vector<std::vector<CVector2<double>>>& polys, TBpp32 colour, uint8_t opacity);
  void ProgRect(int x, int y, int width, int height, TBpp32 colour, uint8_t opacity);
  void ProgCircle(double x, double y, double r, TBpp32 colour, uint8_t opacity, bool hard, double power);
  TBpp32 ProgPixelGet(int x, int y);
  int ProgPixelGetAlpha(int x, int y);
  void ProgPixelSet(int x, int y, int r, int g, int b, int a);
  // Results of one call into the script (manga_brush_script.cpp).
  struct TScriptResults;
  // The scratch images of the script shapes, sized like the bound layer
  // (scratch8 like a layer of any depth); created when missing, null when no
  // layer of the depth is bound or memory is short.
  CImageTile32* Scratch32();
  CImageTile8* Scratch8();
  CImageTile1* Scratch1();

  // ---- State. Written directly where the brush events and the script
  // functions need to (erasing, seed, the script members).

  TBrushType type = brushNone;  // may differ from the definition's kind
  int32_t depth = 0;            // 32, 8 or 1: the bound group of images; 0 none
  bool shapeMode = false;       // only during UpdateShape
  CImageTile32* layer32 = nullptr;
  CImageTile32* backup32 = nullptr;
  CImageTile8* density32 = nullptr;
  CImageTile8* innerDensity32 = nullptr;
  CImageTile32* color32 = nullptr;
  CImageTile8* mask32 = nullptr;
  CImageTile32* blur32 = nullptr;
  CImageTile8* layer8 = nullptr;
  CImageTile8* backup8 = nullptr;
  CImageTile8* density8 = nullptr;
  CImageTile8* innerDensity8 = nullptr;
  CImageTile8* mask8 = nullptr;
  CImageTile8* blur8 = nullptr;
  CImageTile1* layer1 = nullptr;
  CImageTile1* backup1 = nullptr;
  CImageTile8* density1 = nullptr;
  CImageTile8* innerDensity1 = nullptr;
  CImageTile8* mask1 = nullptr;
  bool protectAlpha = false;
  int32_t maskOffsetX = 0;  // layer to document: + maskOffsetX, + maskOffsetY
  int32_t maskOffsetY = 0;
  int64_t seed = 0;
  // The stroke erases (eraser key or pen end, transparent colour, erasing a
  // selection mask).
  bool erasing = false;
  CImage32* texture32 = nullptr;
  CImage8* texture8 = nullptr;
  CImage1* texture1 = nullptr;
  double lastX = 0.0;  // centre of the previous drawn dab
  double lastY = 0.0;
  NRECT lastRect;      // rectangle of the previous update of this stroke
  int32_t lastTo = 0;  // end index of the previous update
  bool firstDab = true;

  // Script state. The Lua state is owned: FreeLua closes it.
  lua_State* lua = nullptr;
  // The scripts' time: one budget for a whole stroke (load, every main and
  // last; each dab grants its share), for one test, and for all declaration
  // reads of one engine.
  TLuaBudget scriptBudget;
  bool scriptLoaded = false;
  bool scriptAA = true;
  NRECT luaRect;  // pixels touched by the current script call
  std::unique_ptr<CImageTile32> scratch32;
  std::unique_ptr<CImageTile8> scratch8;
  std::unique_ptr<CImageTile1> scratch1;
  CVector2<double> scriptDir;
  CVector2<double> scriptNormal;
  std::vector<CVector2<double>> scriptPolygon;
  CBezierPath scriptPath;
  TBpp32 scriptFore{};
  TBpp32 scriptBG{};
  int32_t canvasWidth = 1;
  int32_t canvasHeight = 1;
  int32_t canvasDpi = 600;
  double canvasAngle = 0.0;
  double scriptWidth = 1.0;
  double scriptWidthMax = 1.0;
  double scriptWidthMin = 0.5;
  double scriptOpacity = 1.0;
  int32_t scriptParams[CBrushProperty::kSlots] = {};
  CVector2<double> basePoint{-1.0, -1.0};  // document pixels; (-1, -1) when none
  IPOINT baseOffset;
  std::string scriptError;
  // Cells touched by script drawing (layer coordinates); cleared after
  // every update.
  CDirtyRect dirty;

 private:
  // Calls the script's global function name with the numbers as arguments,
  // asking for resultCount results, in protected mode with the script's
  // time and memory budget (a call over budget stops the script, see
  // ScriptStopped). The results land in *out; *error gets the message of a
  // failed call. onlyIfFunction: a global that is not a function is not
  // called (false, no error).
  bool CallScript(const char* name, const double* args, int argCount, int resultCount, bool onlyIfFunction,
                  TScriptResults* out, std::string* error);
  // The script loaded afresh, one call made as CallScript makes it, and the
  // state closed again: the test and the declaration readers.
  bool CallOnce(CBrushStroke* stroke, const char* name, const double* args, int argCount, int resultCount,
                TScriptResults* out, std::string* error);
  // After a script failed during a stroke (its load, a call of main, or a
  // call over its budget): the script is stopped for the rest of the stroke
  // and the user is told why when the stroke closes (not while previewing).
  void ScriptStopped();
  // The script loaded afresh for a stroke, on a fresh budget; a script that
  // fails to load is stopped as ScriptStopped says.
  void StartStrokeScript(CBrushStroke* stroke);
  // The message of ScriptStopped, once, at the stroke's closing call.
  void TellScriptStopped();
  // A stop of this stroke the user is still to be told of.
  bool scriptStopToTell = false;

  // The dab of the pen and the eraser: into the density buffer on 32- and
  // 8-bit layers (a span fill when hard-edged, large and unmasked), straight
  // into the layer on 1-bit layers with the given bit. False when no image
  // of the depth is bound.
  bool FillHardDab(CMangaBrushParam* param, const CCircleInfo<TBpp8>& densityRequest, TBpp1 bit, bool soft);
};

// Program-wide state of the brush engine; user-interface thread only.
// True while a brush preview is being drawn.
extern bool g_drawingPreview;
// The engine whose script is running; every script function acts on it.
extern CMangaBrush* g_currentBrush;
// The script folder, ending with a separator.
extern std::wstring g_brushScriptRoot;
// Script strokes started since program start.
extern int32_t g_brushScriptCount;
// Drawing mode of the running script: 0 onto the layer, 1 into the density.
extern int32_t g_brushScriptMode;
// Interface language of scripts: "ja", "en" or "zh".
extern std::string g_brushScriptLang;
// A script is drawing a brush preview.
extern bool g_brushScriptPreview;

}  // namespace neet
