#pragma once
// CBrushScript: what the rest of the program sets and reads about brush
// scripts (Lua files of extension ".bs", see manga_brush.h): the script
// folder, the interface language and the preview flag the scripts can query,
// the registration of the script functions in a new script state, and the
// reading of a script brush's parameter declarations into its definition.
//
// The script functions (all Lua globals named bs_*, 60 of them) act on the
// engine named by g_currentBrush. They read their arguments counting from
// the top of the stack (the last argument is the top; extra leading ones are
// ignored, missing ones read 0); a value that is not a number reads 0, and a
// number is clamped before it becomes an integer. Colour components and
// opacities use their low 8 bits. They never raise Lua errors of their own.
// Scripts cannot grow the polygon or the path without bound: vertices past
// kMaxScriptVertices and segments past kMaxScriptSegments are dropped, and a
// path that would flatten into more than kMaxFillVertices points is not
// filled.
#include <cstddef>
#include <string>

struct lua_State;

namespace neet {

class CBrushInfo;

class CBrushScript {
 public:
  // Far beyond what a brush shape needs, small enough that one fill stays
  // well under a second on a large canvas.
  static constexpr size_t kMaxScriptVertices = size_t(1) << 16;
  static constexpr int kMaxScriptSegments = 1 << 14;
  static constexpr size_t kMaxFillVertices = size_t(1) << 16;

  // Installs the script functions as globals of the state. Raises Lua
  // errors (out of memory): call it in protected mode.
  static void Register(lua_State* L);
  // The number of functions Register installs.
  static int FunctionCount();

  // The script folder (g_brushScriptRoot), ending with a separator.
  static void SetRoot(std::wstring root);
  static std::wstring GetRoot();
  // The interface language code of scripts (g_brushScriptLang): "ja", "en"
  // or "zh"; empty until set.
  static void SetLang(std::string lang);
  static std::string GetLang();
  // The brush preview is drawing (g_brushScriptPreview).
  static void SetPreview(bool on);
  static bool GetPreview();

  // For a script brush (kind 11): the slots get the names and ranges the
  // script declares in param1 .. param10 (count = the number declared; with
  // applyDefaults the values take the declared defaults), every value is
  // clamped into its range, useBase follows use_base, and with applyDefaults
  // the diameters and minR follow default_size (10 and 0 without it). The
  // script runs on an engine bound to no layer, so it draws nothing, and all
  // its reads share one time budget. Once the script fails to load or the
  // budget is spent, nothing further is read from it. Other kinds are left
  // unchanged.
  static void SetParam(CBrushInfo* info, bool applyDefaults);
};

}  // namespace neet
