// Brush scripts: loading a script into a fresh Lua state, the calls the
// system makes into it and the per-dab call of the dab loop.
//
// Protocol (globals of the script, all optional except main):
//   main(x, y, pressure)  once per dab (layer pixels, pressure 0..1);
//   last(x, y, pressure)  once when the stroke closes, if it is a function;
//   param1() .. param10() name (UTF-8), min, max, default of a slot;
//   use_base()            true when the script wants a base point;
//   default_size()        diameter in pixels and width ratio at pressure 0.
// Every stroke loads the script afresh at its first dab, so globals live for
// one stroke. The script state is sandboxed (lua_sandbox.h) and the whole
// stroke runs on one time budget (scriptBudget), which every dab grows by a
// fixed grant: a script that runs out of it is stopped for the rest of the
// stroke with a message to the user when the stroke closes. Any other error in main, or a script that fails to load
// at the stroke's start, ends the script for the rest of the stroke the same
// way, with one message: a stroke that silently draws nothing leaves the
// user no clue why. A script that fails to load is loaded once per stroke,
// not at every dab: a script failing at every dab would otherwise cost its
// error's time once per dab.
#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <lua.h>
}

#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/geometry.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/text_encoding.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/lua_sandbox.h"
#include "engine/brush/manga_brush.h"
#include "engine/draw/sample_count.h"

namespace neet {

namespace {

// Dabs closer than this share of the dab size to the previous one are
// skipped before any Lua call.
constexpr double kScriptStep = 0.01;
// Script files beyond this size are refused rather than read.
constexpr uint64_t kMaxScriptBytes = uint64_t(16) << 20;
constexpr int kMaxResults = 4;
// The brush-window message "The script does not perform properly."
constexpr int kScriptFailsMessage = 12;
// Diameter and width-ratio limits of default_size.
constexpr double kMinDefaultSize = 1.0;
constexpr double kMaxDefaultSize = 2000.0;

struct TLoadJob {
  const char* text = nullptr;
  size_t size = 0;
  const char* chunkName = nullptr;
};

int RegisterFunctions(lua_State* L) {
  CBrushScript::Register(L);
  return 0;
}

// Compiles and runs the script text once; it defines the globals.
int LoadAndRun(lua_State* L) {
  const auto* job = static_cast<const TLoadJob*>(lua_touserdata(L, 1));
  LoadLuaText(L, job->text, job->size, job->chunkName);
  lua_call(L, 0, 0);
  return 0;
}

// The script path: a bare file name lies in the script folder.
std::wstring ScriptPath(const std::wstring& file) {
  if (g_brushScriptRoot.empty() || file.find_first_of(L"\\/") != std::wstring::npos) return file;
  return g_brushScriptRoot + file;
}

std::string ChunkName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return "=" + unicode_to_utf8(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

}  // namespace

// What a protected call hands back: up to four results as numbers, the
// first as a truth value and, when asked for, as text.
struct CMangaBrush::TScriptResults {
  double numbers[kMaxResults] = {};
  bool truth = false;
  std::string* text = nullptr;  // set by the caller to receive result 1
  bool hasText = false;
};

namespace {

struct TScriptCall {
  const char* name = nullptr;
  const double* args = nullptr;
  int argCount = 0;
  int resultCount = 0;
  bool onlyIfFunction = false;
  bool called = false;
  CMangaBrush::TScriptResults* out = nullptr;
};

// Runs in protected mode: no C++ object with a destructor lives here.
int CallGlobal(lua_State* L) {
  auto* call = static_cast<TScriptCall*>(lua_touserdata(L, 1));
  lua_getfield(L, LUA_GLOBALSINDEX, call->name);
  if (call->onlyIfFunction && lua_type(L, -1) != LUA_TFUNCTION) return 0;
  for (int k = 0; k < call->argCount; ++k) lua_pushnumber(L, call->args[k]);
  lua_call(L, call->argCount, call->resultCount);
  call->called = true;
  CMangaBrush::TScriptResults* out = call->out;
  if (!out || call->resultCount <= 0) return 0;
  const int first = lua_gettop(L) - call->resultCount + 1;
  for (int k = 0; k < std::min(call->resultCount, kMaxResults); ++k) out->numbers[k] = lua_tonumber(L, first + k);
  out->truth = lua_toboolean(L, first) != 0;
  const int kind = lua_type(L, first);
  if (out->text && (kind == LUA_TSTRING || kind == LUA_TNUMBER)) {
    size_t size = 0;
    const char* s = lua_tolstring(L, first, &size);
    out->text->assign(s, size);
    out->hasText = true;
  }
  return 0;
}

}  // namespace

bool CMangaBrush::CallScript(const char* name, const double* args, int argCount, int resultCount, bool onlyIfFunction,
                             TScriptResults* out, std::string* error) {
  if (!lua) return false;
  g_currentBrush = this;
  TScriptCall call;
  call.name = name;
  call.args = args;
  call.argCount = argCount;
  call.resultCount = resultCount;
  call.onlyIfFunction = onlyIfFunction;
  call.out = out;
  return RunLuaProtected(lua, CallGlobal, &call, error) == 0 && call.called;
}

void CMangaBrush::ScriptStopped() {
  scriptLoaded = false;
  // Told when the stroke closes, not amid its dabs: a message box opened
  // there runs its own event loop, which would end the stroke by the pen's
  // release while the stroke is still being drawn.
  scriptStopToTell = !g_drawingPreview && !g_brushScriptPreview;
}

void CMangaBrush::StartStrokeScript(CBrushStroke* stroke) {
  scriptStopToTell = false;
  scriptBudget.Restart();
  InitLua(stroke);
  // No script file at all is no error: that brush just draws nothing.
  if (!scriptLoaded && !scriptError.empty()) ScriptStopped();
}

void CMangaBrush::InitLua(CBrushStroke* stroke) {
  FreeLua();
  g_currentBrush = this;
  g_brushScriptMode = 0;
  scriptWidth = 1.0;
  scriptWidthMax = 1.0;
  scriptWidthMin = 0.5;
  scriptOpacity = 1.0;
  CBrushInfo* brush = stroke ? stroke->Info() : nullptr;
  for (int i = 0; i < CBrushProperty::kSlots; ++i) scriptParams[i] = brush ? brush->prop.values[i] : 0;
  scriptPolygon.clear();
  scriptPath.Clear();

  // Work images of the shapes, at the size of the bound layer.
  int width = 0, height = 0;
  if (depth == 32 && layer32) {
    if (mask32 || protectAlpha || erasing) Scratch32();
    width = layer32->Width(), height = layer32->Height();
  } else if (depth == 8 && layer8) {
    width = layer8->Width(), height = layer8->Height();
  } else if (depth == 1 && layer1) {
    if (mask1 || erasing) Scratch1();
    width = layer1->Width(), height = layer1->Height();
  }
  if (width > 0 && height > 0) {
    Scratch8();
    dirty.Resize(width, height, 128);
  }

  scriptLoaded = false;
  scriptError.clear();
  lua = OpenLuaSandbox(&scriptBudget);
  if (!lua) {
    scriptError = "not enough memory";
    return;
  }
  if (RunLuaProtected(lua, RegisterFunctions, nullptr, &scriptError) != 0) return;

  const std::wstring path = ScriptPath(brush ? brush->scriptFile : std::wstring());
  if (path.empty()) return;
  CFileRead file;
  const uint64_t fileSize = GetFileSize(path);
  if (fileSize > kMaxScriptBytes) {
    scriptError = "the script file is too large";
    return;
  }
  // A missing, unreadable or empty file is an empty script. The text ends at
  // its first zero byte.
  const char* text = "";
  size_t size = 0;
  if (fileSize > 0 && file.Open(path) && file.data) {
    text = reinterpret_cast<const char*>(file.data.get());
    size = size_t(std::find(file.data.get(), file.data.get() + file.size, uint8_t(0)) - file.data.get());
  }
  const std::string chunkName = ChunkName(path);
  TLoadJob job{text, size, chunkName.c_str()};
  if (RunLuaProtected(lua, LoadAndRun, &job, &scriptError) == 0) scriptLoaded = true;
}

void CMangaBrush::FreeLua() {
  CloseLuaSandbox(lua);
  lua = nullptr;
  scriptLoaded = false;
  scratch32.reset();
  scratch8.reset();
  scratch1.reset();
  if (g_currentBrush == this) g_currentBrush = nullptr;
}

bool CMangaBrush::CallOnce(CBrushStroke* stroke, const char* name, const double* args, int argCount, int resultCount,
                           TScriptResults* out, std::string* error) {
  // The readers run on an engine of their own, bound to no layer: the images
  // this one holds are those of its last stroke, which a later edit may have
  // freed (a combine rebuilds the layers), and a stroke under way keeps its
  // script state and its place as the engine the script functions draw on.
  CMangaBrush* const drawing = g_currentBrush;
  const int32_t mode = g_brushScriptMode;
  // The base-point question is asked of the drawing engine at every pen
  // move, amid its strokes: the declaration readers leave the error of a
  // script state this engine holds open alone, or the reason a stroke's
  // script stopped was gone by the time the stroke closed and told it.
  const bool ownError = lua == nullptr || error == &scriptError;
  const bool ok = [&] {
    CMangaBrush reader;
    // What the script functions tell of the drawing, as this engine holds it.
    reader.SetProgCanvas(canvasWidth, canvasHeight, canvasDpi, canvasAngle);
    reader.seed = seed;
    reader.scriptFore = scriptFore;
    reader.scriptBG = scriptBG;
    reader.basePoint = basePoint;
    reader.baseOffset = baseOffset;
    reader.scriptDir = scriptDir;
    reader.scriptNormal = scriptNormal;
    reader.scriptBudget = scriptBudget;
    reader.InitLua(stroke);
    if (ownError) scriptError = reader.scriptError;
    const bool called = reader.scriptLoaded && reader.CallScript(name, args, argCount, resultCount, false, out, error);
    // A call over budget is kept like a load error: the declaration readers
    // stop asking such a script.
    if (ownError && !called && reader.scriptLoaded && error && LuaSandboxStop(reader.lua) == TLuaStop::timeOut)
      scriptError = *error;
    // Reads made one after another share the budget the caller started.
    scriptBudget = reader.scriptBudget;
    return called;
  }();
  g_currentBrush = drawing;
  g_brushScriptMode = mode;
  return ok;
}

bool CMangaBrush::CheckProgram(CBrushStroke* stroke) {
  scriptBudget.Restart();
  const double args[3] = {0.0, 0.0, 1.0};
  TScriptResults results;
  return CallOnce(stroke, "main", args, 3, 1, &results, &scriptError);
}

bool CMangaBrush::GetProgramParam(CBrushStroke* stroke, int i, std::wstring& name, int* min, int* max, int* def) {
  static const char* const kNames[CBrushProperty::kSlots] = {"param1", "param2", "param3", "param4", "param5",
                                                             "param6", "param7", "param8", "param9", "param10"};
  std::string text, error;
  TScriptResults results;
  results.text = &text;
  if (!CallOnce(stroke, kNames[unsigned(i) < unsigned(CBrushProperty::kSlots) ? i : 0], nullptr, 0, 4, &results,
                &error))
    return false;
  // A first result that is neither text nor a number gives no name.
  name = results.hasText ? utf8_to_unicode(text) : std::wstring();
  int lo = TruncToInt32(results.numbers[1]), hi = TruncToInt32(results.numbers[2]);
  if (lo > hi) std::swap(lo, hi);
  if (min) *min = std::max(lo, 0);
  if (max) *max = std::min(hi, 100);
  if (def) *def = TruncToInt32(results.numbers[3]);
  return true;
}

bool CMangaBrush::GetProgramMark(CBrushStroke* stroke, bool* mark) {
  TScriptResults results;
  std::string error;
  if (!CallOnce(stroke, "use_base", nullptr, 0, 1, &results, &error)) return false;
  if (mark) *mark = results.truth;
  return true;
}

bool CMangaBrush::GetProgramDefault(CBrushStroke* stroke, double* size, double* minRatio) {
  TScriptResults results;
  std::string error;
  if (!CallOnce(stroke, "default_size", nullptr, 0, 2, &results, &error)) return false;
  // Results that are not numbers (NaN included) read as 0.
  auto number = [](double v) { return v == v ? v : 0.0; };
  if (size) *size = std::clamp(number(results.numbers[0]), kMinDefaultSize, kMaxDefaultSize);
  if (minRatio) *minRatio = std::clamp(number(results.numbers[1]), 0.0, 1.0);
  return true;
}

void CMangaBrush::LastProgram(CBrushStroke* stroke, double x, double y, double pressure) {
  // The stroke's colours are those its dabs were drawn with.
  const bool dabsDrawn = !firstDab;
  if (firstDab) StartStrokeScript(stroke);
  CBrushInfo* brush = stroke ? stroke->Info() : nullptr;
  if (brush) {
    scriptWidth = scriptWidthMax = brush->Width(1.0);
    scriptWidthMin = brush->Width(0.0);
    scriptOpacity = brush->alpha;
  }
  if (scriptLoaded && lua) {
    const double args[3] = {x, y, pressure};
    TScriptResults results;
    std::string error;
    // The area of this call alone; the dabs' areas are already reported.
    luaRect.SetNull();
    // Errors of last are not kept; a call over budget still stops the script.
    if (!CallScript("last", args, 3, 1, true, &results, &error) && LuaSandboxStop(lua) == TLuaStop::timeOut) {
      scriptError = error;
      ScriptStopped();
    }
    // In mode 1 what last drew is coverage in the density buffer, which no
    // later update of the stroke composites: it goes onto the layer here,
    // as each update does with its dabs'.
    if (brush && dabsDrawn && g_brushScriptMode == 1 && !luaRect.IsNull() && (depth == 32 || depth == 8)) {
      CMangaBrushUpdateInfo info;
      info.color = scriptFore;
      info.colorBG = scriptBG;
      NRECT area = luaRect;
      area.Extend(2, 2);
      luaRect.Add(area);
      if (depth == 32) UpdateBlt32(brush, &info, &area);
      else UpdateBlt8(brush, &info, &area);
      dirty.SetNull();
    }
  }
  TellScriptStopped();
}

void CMangaBrush::TellScriptStopped() {
  if (!scriptStopToTell) return;
  scriptStopToTell = false;
  ShowDialog(nullptr, BrushStr(kScriptFailsMessage) + L"\n" + utf8_to_unicode(scriptError), DT_EXCLAMATION, DB_OK);
}

void CMangaBrush::DrawProgram(CMangaBrushParam* param, int i, double step, double pos, bool& drawn) {
  if (type != brushProgram) return;
  param->scriptRectOn = true;
  if (!firstDab && step < kScriptStep) return;
  CBrushStroke* stroke = param->stroke;
  if (!stroke || !param->info) return;
  double x = 0, y = 0, pressure = 0, length = 0;
  stroke->GetInterpolate(i, pos - std::floor(pos), &x, &y, &pressure, &length);
  // A script that fails to load is not loaded again at the next dab, as a
  // first dab that drew nothing would have it: it would fail the same way,
  // at the cost of its load (up to the whole budget) every time. The dab of
  // the attempt counts as drawn, so the stroke goes on without the script.
  bool loadFailed = false;
  if (firstDab) {
    StartStrokeScript(stroke);
    loadFailed = !scriptLoaded && !scriptError.empty();
  }
  if (!g_currentBrush) return;

  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  GetXY(stroke, i, pos, x0, y0, x1, y1);
  CVector2<double> dir(x1 - x, y1 - y);
  const double len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  if (len != 0.0) {
    dir.x /= len;
    dir.y /= len;
  }
  scriptDir = dir;
  const double quarter = std::cos(kPi / 2.0);
  scriptNormal = CVector2<double>(dir.x * quarter - dir.y, dir.y * quarter + dir.x);

  const CBrushInfo* brush = stroke->Info();
  scriptFore = param->info->color;
  scriptBG = param->info->colorBG;
  scriptOpacity = brush ? brush->alpha : 1.0;
  scriptAA = param->info->antiAlias;
  baseOffset = IPOINT{maskOffsetX, maskOffsetY};
  scriptWidth = 2.0 * param->radius;
  scriptWidthMax = 2.0 * param->radiusFull;
  scriptWidthMin = 2.0 * param->radiusZero;

  luaRect.SetNull();
  drawn = true;
  if (scriptLoaded && lua) {
    const double args[3] = {x, y, pressure};
    TScriptResults results;
    // Every dab adds its share to the stroke's budget: a long stroke of a
    // sound brush runs to its end, a script slow at every dab still stops.
    scriptBudget.Grant();
    if (!CallScript("main", args, 3, 1, false, &results, &scriptError)) ScriptStopped();
  } else {
    drawn = loadFailed;
  }
  // The first dab always reports its pixel.
  if (firstDab && luaRect.IsNull()) AddLuaRect(TruncToInt32(x), TruncToInt32(y));
  param->scriptRect.Add(luaRect);
}

void CMangaBrush::SetBrushScriptMode(int m) {
  if (m == 0 || m == 1) g_brushScriptMode = m;
}

void CMangaBrush::SetProgCanvas(int width, int height, int dpi, double angle) {
  canvasWidth = width;
  canvasHeight = height;
  canvasDpi = dpi;
  canvasAngle = angle;
}

}  // namespace neet
