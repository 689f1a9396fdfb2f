#include "engine/brush/lua_sandbox.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "engine/base/system_services.h"

namespace neet {

namespace {

// Instructions between two looks at the budget.
constexpr int kHookPeriod = 1000;

const char kBinaryRefused[] = "binary chunks are not accepted";
const char kTooLong[] = "the script ran too long and was stopped";

// The limits and the use of one state; the allocator's user data, so that
// the hook and the allocator find it from the state alone.
struct TLuaBudget {
  TLuaLimits limits;
  size_t used = 0;
  uint64_t instructions = 0;
  uint32_t start = 0;
  bool exhausted = false;
  TLuaStop stop = TLuaStop::none;
};

TLuaBudget* BudgetOf(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return static_cast<TLuaBudget*>(ud);
}

// Lua frees with nsize 0 and passes osize 0 with a null block (5.1). Growth
// beyond the limit is refused; shrinking never fails, as Lua requires.
void* Allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* budget = static_cast<TLuaBudget*>(ud);
  if (nsize == 0) {
    std::free(ptr);
    budget->used -= osize;
    return nullptr;
  }
  if (nsize > osize && nsize - osize > budget->limits.memoryBytes - budget->used) return nullptr;
  void* block = std::realloc(ptr, nsize);
  if (!block) return nsize <= osize ? ptr : nullptr;
  budget->used = budget->used - osize + nsize;
  return block;
}

void Hook(lua_State* L, lua_Debug*) {
  TLuaBudget* budget = BudgetOf(L);
  if (!budget->exhausted) {
    budget->instructions += kHookPeriod;
    const bool overTime = uint32_t(NTick() - budget->start) > budget->limits.milliseconds;
    if (budget->instructions <= budget->limits.instructions && !overTime) return;
    budget->exhausted = true;
    budget->stop = TLuaStop::timeOut;
  }
  // From now on every instruction of this thread fails, wherever the script
  // catches errors. Hooks are per thread: a coroutine that ran out of budget
  // leaves its resumer with the ordinary period, so the resumer is switched
  // over here at its own next hook.
  lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
  luaL_where(L, 0);
  lua_pushstring(L, kTooLong);
  lua_concat(L, 2);
  lua_error(L);
}

// loadstring(s [, chunkname]) without binary chunks.
int SafeLoadString(lua_State* L) {
  size_t size = 0;
  const char* s = luaL_checklstring(L, 1, &size);
  const char* name = luaL_optstring(L, 2, s);
  if (IsLuaBinaryChunk(s, size)) {
    lua_pushnil(L);
    lua_pushstring(L, kBinaryRefused);
    return 2;
  }
  if (luaL_loadbuffer(L, s, size, name) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

// The reader of load(f): each piece comes from f; the first non-empty piece
// must not start a binary chunk. Slot 3 keeps the current piece alive.
const char* SafeReader(lua_State* L, void* ud, size_t* size) {
  bool* first = static_cast<bool*>(ud);
  luaL_checkstack(L, 2, "too many nested functions");
  lua_pushvalue(L, 1);
  lua_call(L, 0, 1);
  if (lua_isnil(L, -1)) {
    *size = 0;
    return nullptr;
  }
  if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
  lua_replace(L, 3);
  const char* piece = lua_tolstring(L, 3, size);
  if (*first && *size > 0) {
    *first = false;
    if (IsLuaBinaryChunk(piece, *size)) luaL_error(L, kBinaryRefused);
  }
  return piece;
}

// load(f [, chunkname]) without binary chunks.
int SafeLoad(lua_State* L) {
  const char* name = luaL_optstring(L, 2, "=(load)");
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 3);
  bool first = true;
  if (lua_load(L, SafeReader, &first, name) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

// Pattern matching runs in C, out of the hook's reach, and recurses once
// per quantified item: a hostile pattern could hang the program or overflow
// the C stack. A pattern is refused when the work it may take on the text
// exceeds kMaxPatternWork steps, estimated as (text length + 2) raised to the
// number of *, + and - items, %b balances and %1..%9 back-references (each
// may scan the rest of the text per attempt), plus one for a pattern not
// anchored with ^, which is tried at every position, times 2 per ? item.
constexpr double kMaxPatternWork = 1e9;

bool PatternTooComplex(size_t textSize, const char* p, size_t size, bool anchorable) {
  int expanding = 0, optional = 0;
  size_t i = 0;
  const bool anchored = anchorable && size > 0 && p[0] == '^';
  if (anchored) ++i;
  while (i < size) {
    if (p[i] == '%' && i + 1 < size && (p[i + 1] == 'b' || (p[i + 1] >= '1' && p[i + 1] <= '9'))) {
      // %bxy or %n: no quantifier applies to them.
      ++expanding;
      i += p[i + 1] == 'b' ? 4 : 2;
      continue;
    }
    // One single-character item: %x, [set] or any character.
    if (p[i] == '%') {
      i += 2;
    } else if (p[i] == '[') {
      ++i;
      if (i < size && p[i] == '^') ++i;
      do {
        if (i < size && p[i] == '%') ++i;
        ++i;
      } while (i < size && p[i] != ']');
      ++i;
    } else {
      ++i;
    }
    if (i < size) {
      if (p[i] == '*' || p[i] == '+' || p[i] == '-')
        ++expanding, ++i;
      else if (p[i] == '?')
        ++optional, ++i;
    }
  }
  const double steps = (expanding + (anchored ? 0 : 1)) * std::log(double(textSize) + 2.0) + optional * std::log(2.0);
  return steps > std::log(kMaxPatternWork);
}

// string.find, match, gmatch and gsub behind the check above; upvalue 1 is
// the library's function, upvalue 2 whether ^ anchors (not for gmatch),
// upvalue 3 whether a fourth argument can make the search plain (find).
int GuardedPattern(lua_State* L) {
  size_t textSize = 0, patternSize = 0;
  const char* text = lua_tolstring(L, 1, &textSize);
  const char* pattern = lua_tolstring(L, 2, &patternSize);
  const bool plain = lua_toboolean(L, lua_upvalueindex(3)) && lua_toboolean(L, 4);
  if (text && pattern && !plain &&
      PatternTooComplex(textSize, pattern, patternSize, lua_toboolean(L, lua_upvalueindex(2))))
    luaL_error(L, "pattern too complex for this text");
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// string.rep that refuses a result beyond the memory limit up front (the
// library would spend seconds in C building it, or looping on an empty
// string).
int GuardedRep(lua_State* L) {
  size_t size = 0;
  luaL_checklstring(L, 1, &size);
  const lua_Number n = luaL_checknumber(L, 2);
  if (size == 0 || !(n >= 1)) {
    lua_pushliteral(L, "");
    return 1;
  }
  if (n * double(size) > double(BudgetOf(L)->limits.memoryBytes)) luaL_error(L, "not enough memory");
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

void GuardStringLibrary(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
  const struct {
    const char* name;
    bool anchorable;
    bool plainArgument;
  } patterned[] = {{"find", true, true}, {"match", true, false}, {"gmatch", false, false}, {"gsub", true, false}};
  for (const auto& f : patterned) {
    lua_getfield(L, -1, f.name);
    lua_pushboolean(L, f.anchorable);
    lua_pushboolean(L, f.plainArgument);
    lua_pushcclosure(L, GuardedPattern, 3);
    lua_setfield(L, -2, f.name);
  }
  lua_getfield(L, -1, "rep");
  lua_pushcclosure(L, GuardedRep, 1);
  lua_setfield(L, -2, "rep");
  lua_pop(L, 1);
}

int OpenLibraries(lua_State* L) {
  const struct {
    const char* name;
    lua_CFunction open;
  } libs[] = {{"", luaopen_base},
              {LUA_MATHLIBNAME, luaopen_math},
              {LUA_STRLIBNAME, luaopen_string},
              {LUA_TABLIBNAME, luaopen_table},
              {LUA_DBLIBNAME, luaopen_debug}};
  for (const auto& lib : libs) {
    lua_pushcfunction(L, lib.open);
    lua_pushstring(L, lib.name);
    lua_call(L, 1, 0);
  }
  for (const char* name : {"dofile", "loadfile", "newproxy"}) {
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
  GuardStringLibrary(L);
  lua_pushcfunction(L, SafeLoadString);
  lua_setfield(L, LUA_GLOBALSINDEX, "loadstring");
  lua_pushcfunction(L, SafeLoad);
  lua_setfield(L, LUA_GLOBALSINDEX, "load");
  // debug keeps traceback alone: the rest reaches other functions' locals,
  // upvalues, metatables and the registry.
  lua_getfield(L, LUA_GLOBALSINDEX, LUA_DBLIBNAME);
  lua_getfield(L, -1, "traceback");
  lua_newtable(L);
  lua_insert(L, -2);
  lua_setfield(L, -2, "traceback");
  lua_setfield(L, LUA_GLOBALSINDEX, LUA_DBLIBNAME);
  lua_pop(L, 1);
  return 0;
}

void ResetBudget(lua_State* L, TLuaBudget* budget) {
  budget->instructions = 0;
  budget->start = NTick();
  budget->exhausted = false;
  budget->stop = TLuaStop::none;
  lua_sethook(L, Hook, LUA_MASKCOUNT, kHookPeriod);
}

// The error object on the top as text, without calling into Lua (a number
// is formatted here: converting it in Lua could fail for memory).
std::string ErrorText(lua_State* L) {
  switch (lua_type(L, -1)) {
    case LUA_TSTRING: {
      size_t size = 0;
      const char* s = lua_tolstring(L, -1, &size);
      return std::string(s, size);
    }
    case LUA_TNUMBER: {
      char text[64];
      std::snprintf(text, sizeof text, "%.14g", double(lua_tonumber(L, -1)));
      return text;
    }
    default: return "(error object is not a string)";
  }
}

}  // namespace

bool IsLuaBinaryChunk(const char* text, size_t size) { return text && size > 0 && text[0] == LUA_SIGNATURE[0]; }

lua_State* OpenLuaSandbox(const TLuaLimits& limits) {
  // The budget is the allocator's user data and lives as long as the state:
  // CloseLuaSandbox deletes it after lua_close.
  auto* budget = new TLuaBudget;
  budget->limits = limits;
  lua_State* L = lua_newstate(Allocate, budget);
  if (!L) {
    delete budget;
    return nullptr;
  }
  if (RunLuaProtected(L, OpenLibraries, nullptr, nullptr) != 0) {
    CloseLuaSandbox(L);
    return nullptr;
  }
  return L;
}

void CloseLuaSandbox(lua_State* L) {
  if (!L) return;
  TLuaBudget* budget = BudgetOf(L);
  budget->exhausted = true;
  lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
  lua_close(L);
  delete budget;
}

int RunLuaProtected(lua_State* L, TLuaProtectedFn fn, void* data, std::string* error) {
  TLuaBudget* budget = BudgetOf(L);
  ResetBudget(L, budget);
  const int top = lua_gettop(L);
  const int status = lua_cpcall(L, fn, data);
  if (status != 0 && error) *error = ErrorText(L);
  lua_settop(L, top);
  return status;
}

TLuaStop LuaSandboxStop(lua_State* L) { return BudgetOf(L)->stop; }

void LoadLuaText(lua_State* L, const char* text, size_t size, const char* chunkName) {
  if (IsLuaBinaryChunk(text, size)) luaL_error(L, kBinaryRefused);
  if (luaL_loadbuffer(L, text, size, chunkName) != 0) lua_error(L);
}

}  // namespace neet
