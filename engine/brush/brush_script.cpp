/*
 * Implements the functions through which a Lua brush script queries the current engine, builds
 * shapes and draws, and reads a script's declared settings into a brush definition. A callback
 * takes its arguments off the Lua stack, looks up the current engine, then passes the call on or
 * pushes results and returns their number. Polygon and path calls accumulate in the engine's
 * scriptPolygon and scriptPath, which bs_fill draws and empties. Callbacks that need an engine
 * fall back to fixed results or do nothing without one. SetParam works the other way round: it
 * creates its own engine and asks the script for its parameters, mark and default size.
 */
#include "engine/brush/brush_script.h"

#include <algorithm>
#include <cmath>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "engine/base/geometry.h"
#include "engine/base/random_numbers.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_brush.h"
#include "engine/draw/sample_count.h"
#include "engine/draw/shape.h"
#include "engine/image/blend_ops.h"

namespace neet {

namespace {

// Every function below is called by Lua, which raises errors by longjmp:
// the arguments are read first (reading never raises), and no C++ object
// with a destructor is alive when a result is pushed.

// Argument k (0-based) of a function declared with n arguments, counted from
// the top of the stack: the last argument is the top. A missing argument,
// or one that is not a number, reads 0.
double Num(lua_State* L, int n, int k) {
  // With n = 3 and five values on the stack, argument 0 is at index 3, so two extra leading values
  // are skipped. With one value the index is -1, which Lua would take as the top of the stack; the
  // test for 1 or more keeps a missing argument from reading another one's value.
  const int index = lua_gettop(L) - n + 1 + k;
  return index >= 1 ? double(lua_tonumber(L, index)) : 0.0;
}

int Int(lua_State* L, int n, int k) { return TruncToInt32(Num(L, n, k)); }

// The opaque colour of three integer arguments (low 8 bits each).
TBpp32 Colour(int r, int g, int b) { return TBpp32{uint8_t(b), uint8_t(g), uint8_t(r), 255}; }

// The list order is the order of the results in Lua, and the returned count tells Lua how many
// stack values to hand to the script.
int PushNumbers(lua_State* L, std::initializer_list<double> values) {
  for (double v : values) lua_pushnumber(L, v);
  return int(values.size());
}

int PushColour(lua_State* L, TBpp32 c) {
  lua_pushinteger(L, c.r);
  lua_pushinteger(L, c.g);
  lua_pushinteger(L, c.b);
  return 3;
}

int PushRect(lua_State* L, const FRECT& r) { return PushNumbers(L, {r.x, r.y, r.w, r.h}); }

// May be null, so callers test the result before using it.
CMangaBrush* Engine() { return g_currentBrush; }

template <int kSlot>
int bs_param(lua_State* L) {
  // The slot is a template argument because a plain Lua C function has no parameter that could
  // carry it; kFunctions binds slot 0 to bs_param1 and so on up to slot 9.
  CMangaBrush* e = Engine();
  lua_pushinteger(L, e ? e->scriptParams[kSlot] : 0);
  return 1;
}

int bs_setmode(lua_State* L) {
  // The mode is set through a static member, so this works without a current engine.
  CMangaBrush::SetBrushScriptMode(Int(L, 1, 0));
  return 0;
}

int bs_preview(lua_State* L) {
  lua_pushboolean(L, g_brushScriptPreview);
  return 1;
}

int bs_lang(lua_State* L) {
  // Lua makes its own copy of the string, so a later SetLang cannot disturb a value the script
  // already holds.
  lua_pushstring(L, g_brushScriptLang.empty() ? "en" : g_brushScriptLang.c_str());
  return 1;
}

// The value of a getter of the engine, 0 without one.
template <class Get>
int PushEngineNumber(lua_State* L, Get get) {
  // The getter runs only when an engine exists, so the lambdas passed in below need no null test
  // of their own.
  const CMangaBrush* e = Engine();
  lua_pushnumber(L, e ? double(get(*e)) : 0.0);
  return 1;
}

int bs_canvas_width(lua_State* L) {
  return PushEngineNumber(L, [](const CMangaBrush& e) { return e.canvasWidth; });
}
int bs_canvas_height(lua_State* L) {
  return PushEngineNumber(L, [](const CMangaBrush& e) { return e.canvasHeight; });
}
int bs_canvas_dpi(lua_State* L) {
  return PushEngineNumber(L, [](const CMangaBrush& e) { return e.canvasDpi; });
}
int bs_canvas_angle(lua_State* L) {
  return PushEngineNumber(L, [](const CMangaBrush& e) { return e.canvasAngle; });
}
int bs_width(lua_State* L) {
  return PushEngineNumber(L, [](const CMangaBrush& e) { return e.scriptWidth; });
}
int bs_width_max(lua_State* L) {
  return PushEngineNumber(L, [](const CMangaBrush& e) { return e.scriptWidthMax; });
}
int bs_width_min(lua_State* L) {
  return PushEngineNumber(L, [](const CMangaBrush& e) { return e.scriptWidthMin; });
}
int bs_opaque(lua_State* L) {
  return PushEngineNumber(L, [](const CMangaBrush& e) { return e.scriptOpacity; });
}

int bs_distance(lua_State* L) {
  const double dx = Num(L, 2, 0), dy = Num(L, 2, 1);
  // A zero vector yields 0 without a call to Distance, and so does a NaN argument, because the
  // comparison is then false.
  lua_pushnumber(L, dx * dx + dy * dy > 0.0 ? Distance(dx, dy) : 0.0);
  return 1;
}

int bs_grand(lua_State* L) {
  const double mean = Num(L, 2, 0), sd = Num(L, 2, 1);
  lua_pushnumber(L, Grand(mean, sd));
  return 1;
}

int bs_atan(lua_State* L) {
  const double x = Num(L, 2, 0), y = Num(L, 2, 1);
  // Scripts pass x first while Atan3 takes y first, hence the swapped order.
  lua_pushnumber(L, Atan3(y, x));
  return 1;
}

int bs_rotate(lua_State* L) {
  const double x = Num(L, 3, 0), y = Num(L, 3, 1), a = Num(L, 3, 2);
  // Turns the vector by a radians from the x axis towards the y axis: (1, 0) with a = pi/2 gives
  // about (0, 1).
  return PushNumbers(L, {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)});
}

int bs_ms(lua_State* L) {
  lua_pushinteger(L, lua_Integer(NTick()));
  return 1;
}

int bs_count(lua_State* L) {
  lua_pushinteger(L, g_brushScriptCount);
  return 1;
}

int bs_base(lua_State* L) {
  const CMangaBrush* e = Engine();
  // The pair (-1, -1) stands for no base point and is returned without the offset, so a script can
  // test for it. Any other point is made relative: (120, 80) with offset (100, 50) reads (20, 30).
  if (!e || (e->basePoint.x == -1.0 && e->basePoint.y == -1.0)) return PushNumbers(L, {-1.0, -1.0});
  return PushNumbers(L, {e->basePoint.x - e->baseOffset.x, e->basePoint.y - e->baseOffset.y});
}

int bs_fore(lua_State* L) {
  const CMangaBrush* e = Engine();
  return PushColour(L, e ? e->scriptFore : TBpp32{});
}

int bs_bg(lua_State* L) {
  const CMangaBrush* e = Engine();
  return PushColour(L, e ? e->scriptBG : TBpp32{});
}

int bs_forebg(lua_State* L) {
  const double t = Num(L, 1, 0);
  const CMangaBrush* e = Engine();
  if (!e) return PushColour(L, TBpp32{});
  TBpp32 c = e->scriptBG;
  // The foreground goes over a copy of the background, so the engine's own colours stay unchanged.
  // At t = 0.5 the opacity is 127; t has to stay within 0 to 1, since the cast keeps only the low
  // 8 bits.
  PixelSet(&c, &e->scriptFore, uint8_t(TruncToInt32(t * 255.0)));
  return PushColour(L, c);
}

int bs_pixel_get(lua_State* L) {
  const int x = Int(L, 2, 0), y = Int(L, 2, 1);
  CMangaBrush* e = Engine();
  const TBpp32 c = e ? e->ProgPixelGet(x, y) : TBpp32{};
  // The count PushColour returns is dropped because the alpha pushed next makes four results
  // instead of three.
  PushColour(L, c);
  lua_pushinteger(L, c.a);
  return 4;
}

int bs_pixel_get_alpha(lua_State* L) {
  const int x = Int(L, 2, 0), y = Int(L, 2, 1);
  CMangaBrush* e = Engine();
  lua_pushinteger(L, e ? e->ProgPixelGetAlpha(x, y) : 0);
  return 1;
}

int bs_pixel_set(lua_State* L) {
  int v[6];
  for (int k = 0; k < 6; ++k) v[k] = Int(L, 6, k);
  if (CMangaBrush* e = Engine()) e->ProgPixelSet(v[0], v[1], v[2], v[3], v[4], v[5]);
  return 0;
}

int bs_rect(lua_State* L) {
  int v[8];
  for (int k = 0; k < 8; ++k) v[k] = Int(L, 8, k);
  if (CMangaBrush* e = Engine()) e->ProgRect(v[0], v[1], v[2], v[3], Colour(v[4], v[5], v[6]), uint8_t(v[7]));
  return 0;
}

// Largest diameter drawn as a circle rather than as a polygon.
constexpr double kMaxCircleDiameter = 2000.0;

int bs_ellipse(lua_State* L) {
  const double x = Num(L, 9, 0), y = Num(L, 9, 1), w = Num(L, 9, 2), h = Num(L, 9, 3), angle = Num(L, 9, 4);
  const TBpp32 colour = Colour(Int(L, 9, 5), Int(L, 9, 6), Int(L, 9, 7));
  const uint8_t opacity = uint8_t(Int(L, 9, 8));
  CMangaBrush* e = Engine();
  if (!e) return 0;
  // The angle has no effect on a circle and is dropped in this branch. ProgCircle takes a radius,
  // hence the half of w. Unequal sides, or a circle of diameter 2001, go through a polygon outline
  // instead.
  if (w == h && w <= kMaxCircleDiameter) {
    e->ProgCircle(x, y, 0.5 * w, colour, opacity, true, 1.0);
  } else {
    CShape shape;
    shape.Ellipse(x, y, w, h, angle);
    e->ProgPolygon(shape.points, colour, opacity);
  }
  return 0;
}

int bs_air(lua_State* L) {
  const double x = Num(L, 8, 0), y = Num(L, 8, 1), size = Num(L, 8, 2), power = Num(L, 8, 3);
  const TBpp32 colour = Colour(Int(L, 8, 4), Int(L, 8, 5), Int(L, 8, 6));
  const uint8_t opacity = uint8_t(Int(L, 8, 7));
  // Uses the same engine call as bs_ellipse, but passes false and the script's power where that
  // one passes true and 1.0. The size is a diameter, so 30 becomes a radius of 15.
  if (CMangaBrush* e = Engine()) e->ProgCircle(x, y, 0.5 * size, colour, opacity, false, power);
  return 0;
}

int bs_dir(lua_State* L) {
  const CMangaBrush* e = Engine();
  // Both branches push two numbers, so a script that assigns two variables gets no nil when there
  // is no engine.
  return e ? PushNumbers(L, {e->scriptDir.x, e->scriptDir.y}) : PushNumbers(L, {0.0, 0.0});
}

int bs_normal(lua_State* L) {
  const CMangaBrush* e = Engine();
  return e ? PushNumbers(L, {e->scriptNormal.x, e->scriptNormal.y}) : PushNumbers(L, {0.0, 0.0});
}

// ---- The polygon -----------------------------------------------------------

template <class Edit>
int EditPolygon(Edit edit) {
  // The edit receives the engine's own polygon by reference, so its changes remain for later
  // calls. The 0 returned below means no results for Lua.
  if (CMangaBrush* e = Engine()) edit(e->scriptPolygon);
  return 0;
}

int bs_polygon(lua_State* L) {
  const double x = Num(L, 2, 0), y = Num(L, 2, 1);
  return EditPolygon([x, y](auto& poly) {
    // Tested before adding, so the polygon can reach 65,536 vertices but not exceed them.
    if (poly.size() < CBrushScript::kMaxScriptVertices) poly.emplace_back(x, y);
  });
}

int bs_polygon_move(lua_State* L) {
  const double dx = Num(L, 2, 0), dy = Num(L, 2, 1);
  return EditPolygon([dx, dy](auto& poly) {
    for (auto& p : poly) p.x += dx, p.y += dy;
  });
}

int bs_polygon_move_center(lua_State*) {
  return EditPolygon([](auto& poly) {
    // Keeps the divisions below from dividing by zero. The centre is the mean of the vertices, not
    // the middle of their bounding box: (0, 0), (6, 0), (0, 3) has its centre at (2, 1) and
    // becomes (-2, -1), (4, -1), (-2, 2).
    if (poly.empty()) return;
    double sx = 0.0, sy = 0.0;
    for (const auto& p : poly) sx += p.x, sy += p.y;
    sx /= double(poly.size());
    sy /= double(poly.size());
    for (auto& p : poly) p.x -= sx, p.y -= sy;
  });
}

int bs_polygon_rotate(lua_State* L) {
  const double a = Num(L, 1, 0);
  const double c = std::cos(a), s = std::sin(a);
  return EditPolygon([c, s](auto& poly) {
    // Both coordinates are computed from the old point before it is replaced; assigning x first
    // would feed the turned x into y. The turn is about the origin, so a shape has to be centred
    // there to rotate in place.
    for (auto& p : poly) p = CVector2<double>(p.x * c - p.y * s, p.x * s + p.y * c);
  });
}

int bs_polygon_mul(lua_State* L) {
  const double sx = Num(L, 2, 0), sy = Num(L, 2, 1);
  return EditPolygon([sx, sy](auto& poly) {
    // Scales about the origin, so a shape lying away from it also moves: (10, 4) times (2, 0.5)
    // becomes (20, 2). A negative factor mirrors.
    for (auto& p : poly) p.x *= sx, p.y *= sy;
  });
}

int bs_polygon_region(lua_State* L) {
  FRECT r;
  if (const CMangaBrush* e = Engine())
    for (const auto& p : e->scriptPolygon) r.Add(p.x, p.y);
  // A region that is still null after the loop is reported with a negative size, which a script
  // can tell from a real one.
  return PushRect(L, r.IsNull() ? FRECT(0, 0, -1, -1) : r);
}

int bs_polygon_clear(lua_State*) {
  return EditPolygon([](auto& poly) { poly.clear(); });
}

// ---- The Bezier path --------------------------------------------------------

template <class Edit>
int EditPath(Edit edit) {
  if (CMangaBrush* e = Engine()) edit(e->scriptPath);
  return 0;
}

// Segment-adding operators only while the path is below its size limit.
template <class Edit>
int GrowPath(Edit edit) {
  return EditPath([&edit](CBezierPath& path) {
    // An operator that arrives when the path holds 16,384 segments is ignored, while edits that
    // add nothing go through EditPath and keep working.
    if (path.Count() < CBrushScript::kMaxScriptSegments) edit(path);
  });
}

int bs_bezier_begin(lua_State* L) {
  const double x = Num(L, 2, 0), y = Num(L, 2, 1);
  return EditPath([x, y](CBezierPath& path) {
    // Clearing first makes the size limit irrelevant, so this uses EditPath rather than GrowPath;
    // a full path can still be restarted.
    path.Clear();
    path.SetM(x, y);
  });
}

int bs_bezier_m(lua_State* L) {
  const double x = Num(L, 2, 0), y = Num(L, 2, 1);
  return GrowPath([x, y](CBezierPath& path) { path.AddM(x, y); });
}

int bs_bezier_c(lua_State* L) {
  double v[6];
  for (int k = 0; k < 6; ++k) v[k] = Num(L, 6, k);
  // Capturing the local array by reference works because GrowPath runs the edit before it returns.
  return GrowPath([&v](CBezierPath& path) { path.AddC(v[0], v[1], v[2], v[3], v[4], v[5]); });
}

int bs_bezier_v(lua_State* L) {
  double v[4];
  for (int k = 0; k < 4; ++k) v[k] = Num(L, 4, k);
  return GrowPath([&v](CBezierPath& path) { path.AddV(v[0], v[1], v[2], v[3]); });
}

int bs_bezier_y(lua_State* L) {
  double v[4];
  for (int k = 0; k < 4; ++k) v[k] = Num(L, 4, k);
  return GrowPath([&v](CBezierPath& path) { path.AddY(v[0], v[1], v[2], v[3]); });
}

int bs_bezier_l(lua_State* L) {
  const double x = Num(L, 2, 0), y = Num(L, 2, 1);
  return GrowPath([x, y](CBezierPath& path) { path.AddL(x, y); });
}

int bs_bezier_move(lua_State* L) {
  const double dx = Num(L, 2, 0), dy = Num(L, 2, 1);
  return EditPath([dx, dy](CBezierPath& path) { path.Move(dx, dy); });
}

int bs_bezier_move_center(lua_State*) {
  return EditPath([](CBezierPath& path) { path.MoveCenter(); });
}

int bs_bezier_rotate(lua_State* L) {
  const double a = Num(L, 1, 0);
  return EditPath([a](CBezierPath& path) { path.Rotate(a); });
}

int bs_bezier_mul(lua_State* L) {
  const double sx = Num(L, 2, 0), sy = Num(L, 2, 1);
  return EditPath([sx, sy](CBezierPath& path) { path.Mul(sx, sy); });
}

int bs_bezier_region(lua_State* L) {
  FRECT r;
  if (const CMangaBrush* e = Engine()) {
    const CBezierPath& path = e->scriptPath;
    for (int i = 0; i < path.Count(); ++i) {
      const CBezier& x = *path.X(i);
      const CBezier& y = *path.Y(i);
      // Control points count as well as end points. A Bezier curve stays inside the hull of its
      // four points, so the box encloses it without flattening but can be larger: heights 0, 10,
      // 10, 0 give a box up to 10 though the curve reaches only 7.5.
      r.Add(x.p0, y.p0);
      r.Add(x.p1, y.p1);
      r.Add(x.p2, y.p2);
      r.Add(x.p3, y.p3);
    }
  }
  return PushRect(L, r.IsNull() ? FRECT(0, 0, -1, -1) : r);
}

int bs_bezier_clear(lua_State*) {
  return EditPath([](CBezierPath& path) { path.Clear(); });
}

// The points the path flattens into at its present quality, stopping once
// past the limit.
size_t FlattenedPoints(const CBezierPath& path) {
  size_t n = 0;
  // Ten segments of 8 subdivisions count as 90. Since the sum stops early, a result above the
  // limit says only that the limit is passed, not by how much.
  for (int i = 0; i < path.Count() && n <= CBrushScript::kMaxFillVertices; ++i) n += size_t(path.SubdivNum(i)) + 1;
  return n;
}

// Draws the polygon first and the path second, as separate shapes in the same colour and opacity,
// so a script may have built either or both.
int bs_fill(lua_State* L) {
  const TBpp32 colour = Colour(Int(L, 4, 0), Int(L, 4, 1), Int(L, 4, 2));
  const uint8_t opacity = uint8_t(Int(L, 4, 3));
  CMangaBrush* e = Engine();
  if (!e) return 0;
  if (!e->scriptPolygon.empty()) {
    e->ProgPolygon(e->scriptPolygon, colour, opacity);
    e->scriptPolygon.clear();
  }
  CBezierPath& path = e->scriptPath;
  if (path.Count() > 0) {
    // Has to come before the count, because the number of subdivisions depends on the quality in
    // force.
    path.SetSubdivQuality(1);
    if (FlattenedPoints(path) <= CBrushScript::kMaxFillVertices) {
      if (path.ManyParts()) {
        // Subpaths inside each other make holes.
        std::vector<std::vector<CVector2<double>>> polys;
        path.ExportVertex(polys);
        e->ProgPolygons(polys, colour, opacity);
      } else {
        std::vector<CVector2<double>> poly;
        path.ExportVertex(poly);
        e->ProgPolygon(poly, colour, opacity);
      }
    }
  }
  // Also runs when the path was too large to fill; otherwise it would stay and keep later fills
  // from drawing a path until the script cleared it.
  path.Clear();
  return 0;
}

struct TScriptFunction {
  const char* name;
  lua_CFunction function;
};

// Register and FunctionCount both work from this table, so a new function only needs an entry
// here. Two names may share one function, as bs_opaque and bs_opacity do.
constexpr TScriptFunction kFunctions[] = {
    {"bs_param1", bs_param<0>},
    {"bs_param2", bs_param<1>},
    {"bs_param3", bs_param<2>},
    {"bs_param4", bs_param<3>},
    {"bs_param5", bs_param<4>},
    {"bs_param6", bs_param<5>},
    {"bs_param7", bs_param<6>},
    {"bs_param8", bs_param<7>},
    {"bs_param9", bs_param<8>},
    {"bs_param10", bs_param<9>},
    {"bs_setmode", bs_setmode},
    {"bs_preview", bs_preview},
    {"bs_lang", bs_lang},
    {"bs_canvas_width", bs_canvas_width},
    {"bs_canvas_height", bs_canvas_height},
    {"bs_canvas_dpi", bs_canvas_dpi},
    {"bs_canvas_angle", bs_canvas_angle},
    {"bs_width", bs_width},
    {"bs_width_max", bs_width_max},
    {"bs_width_min", bs_width_min},
    {"bs_opaque", bs_opaque},
    {"bs_opacity", bs_opaque},
    {"bs_distance", bs_distance},
    {"bs_grand", bs_grand},
    {"bs_atan", bs_atan},
    {"bs_rotate", bs_rotate},
    {"bs_ms", bs_ms},
    {"bs_count", bs_count},
    {"bs_base", bs_base},
    {"bs_fore", bs_fore},
    {"bs_bg", bs_bg},
    {"bs_forebg", bs_forebg},
    {"bs_pixel_get", bs_pixel_get},
    {"bs_pixel_get_alpha", bs_pixel_get_alpha},
    {"bs_pixel_set", bs_pixel_set},
    {"bs_rect", bs_rect},
    {"bs_ellipse", bs_ellipse},
    {"bs_air", bs_air},
    {"bs_dir", bs_dir},
    {"bs_normal", bs_normal},
    {"bs_polygon", bs_polygon},
    {"bs_polygon_move", bs_polygon_move},
    {"bs_polygon_move_center", bs_polygon_move_center},
    {"bs_polygon_rotate", bs_polygon_rotate},
    {"bs_polygon_mul", bs_polygon_mul},
    {"bs_polygon_region", bs_polygon_region},
    {"bs_polygon_clear", bs_polygon_clear},
    {"bs_bezier_begin", bs_bezier_begin},
    {"bs_bezier_m", bs_bezier_m},
    {"bs_bezier_c", bs_bezier_c},
    {"bs_bezier_v", bs_bezier_v},
    {"bs_bezier_y", bs_bezier_y},
    {"bs_bezier_l", bs_bezier_l},
    {"bs_bezier_move", bs_bezier_move},
    {"bs_bezier_move_center", bs_bezier_move_center},
    {"bs_bezier_rotate", bs_bezier_rotate},
    {"bs_bezier_mul", bs_bezier_mul},
    {"bs_bezier_region", bs_bezier_region},
    {"bs_bezier_clear", bs_bezier_clear},
    {"bs_fill", bs_fill},
};

}  // namespace

void CBrushScript::Register(lua_State* L) {
  for (const TScriptFunction& f : kFunctions) {
    lua_pushcclosure(L, f.function, 0);
    // Stores the function under its name in the globals table and pops it, so the stack is level
    // again after each round.
    lua_setfield(L, LUA_GLOBALSINDEX, f.name);
  }
}

int CBrushScript::FunctionCount() { return int(std::size(kFunctions)); }

// These settings are program-wide rather than held per engine. The language and preview callbacks
// read them at each call, so a change takes effect without registering the functions again. The
// string getters return copies.
void CBrushScript::SetRoot(std::wstring root) { g_brushScriptRoot = std::move(root); }
std::wstring CBrushScript::GetRoot() { return g_brushScriptRoot; }
void CBrushScript::SetLang(std::string lang) { g_brushScriptLang = std::move(lang); }
std::string CBrushScript::GetLang() { return g_brushScriptLang; }
void CBrushScript::SetPreview(bool on) { g_brushScriptPreview = on; }
bool CBrushScript::GetPreview() { return g_brushScriptPreview; }

void CBrushScript::SetParam(CBrushInfo* info, bool applyDefaults) {
  if (!info || info->type != brushProgram) return;
  CBrushProperty& prop = info->prop;
  // Counted up again as declarations are read, so a script that fails at once leaves no slot in
  // use, although the old names and ranges remain in the arrays.
  prop.count = 0;
  // Only carries the definition, by borrowed pointer, to the engine's script queries; no input
  // points are added.
  CBrushStroke stroke;
  stroke.SetInfo(info);
  // An engine bound to no layer: the script's drawing does nothing. Every
  // read loads the script afresh, and all of them share the fresh engine's
  // one time budget; once the script failed to load or the budget is spent,
  // the rest is not asked (it would only fail the same way).
  CMangaBrush engine;
  const auto stopped = [&engine] { return !engine.scriptError.empty(); };
  for (int i = 0; i < CBrushProperty::kSlots && !stopped(); ++i) {
    std::wstring name;
    int min = 0, max = 0, def = 0;
    if (!engine.GetProgramParam(&stroke, i, name, &min, &max, &def)) continue;
    prop.names[i] = name;
    prop.mins[i] = min;
    prop.maxs[i] = max;
    if (applyDefaults) prop.values[i] = def;
    ++prop.count;
  }
  // Has to follow the loop, when the new ranges are in place: a kept value of 80 becomes 50 if the
  // script now declares 0 to 50. A declared default outside its own range is clamped too.
  prop.ForceValue();
  // Switched off first, so a failed or unanswered query does not leave the previous setting
  // behind.
  info->useBase = false;
  bool mark = false;
  if (!stopped() && engine.GetProgramMark(&stroke, &mark)) info->useBase = mark;
  if (applyDefaults) {
    // These values are stored as they are when an earlier error keeps the script from being asked.
    double size = 10.0, ratio = 0.0;
    if (!stopped()) engine.GetProgramDefault(&stroke, &size, &ratio);
    info->curR = size;
    info->R = size;
    info->minR = ratio;
  }
}

}  // namespace neet
