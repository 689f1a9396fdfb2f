#include "engine/brush/lua_sandbox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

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

// One state's sandbox: its budget (its own or a shared one) and its memory
// in use; the allocator's user data, so that the hook and the allocator
// find it from the state alone.
struct TSandbox {
  TLuaBudget own;
  TLuaBudget* budget = &own;
  size_t used = 0;
  uint32_t callStart = 0;         // NTick at the start of the running call
  uint64_t callInstructions = 0;  // the budget's count at that start
  bool closing = false;
  TLuaStop stop = TLuaStop::none;
};

TSandbox* SandboxOf(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return static_cast<TSandbox*>(ud);
}

// Lua frees with nsize 0 and passes osize 0 with a null block (5.1). Growth
// beyond the limit is refused; shrinking never fails, as Lua requires.
void* Allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* box = static_cast<TSandbox*>(ud);
  if (nsize == 0) {
    std::free(ptr);
    box->used -= osize;
    return nullptr;
  }
  const size_t limit = box->budget->limits.memoryBytes;
  if (nsize > osize && (box->used > limit || nsize - osize > limit - box->used)) return nullptr;
  void* block = std::realloc(ptr, nsize);
  if (!block) return nsize <= osize ? ptr : nullptr;
  box->used = box->used - osize + nsize;
  return block;
}

// Milliseconds of the budget spent, the running call included.
uint64_t SpentMilliseconds(const TSandbox& box) {
  return uint64_t(box.budget->milliseconds) + uint32_t(NTick() - box.callStart);
}

// Whether the budget still allows the running call to go on: the budget as
// a whole with its grants, and the running call alone on the base limits (a
// long stroke's unspent grants must not let one runaway call freeze the
// program for minutes).
bool WithinBudget(const TSandbox& box) {
  const TLuaBudget& budget = *box.budget;
  const TLuaLimits& limits = budget.limits;
  const uint32_t callMilliseconds = uint32_t(NTick() - box.callStart);
  return budget.instructions <= limits.instructions + budget.grantedInstructions &&
         uint64_t(budget.milliseconds) + callMilliseconds <= limits.milliseconds + budget.grantedMilliseconds &&
         budget.instructions - box.callInstructions <= limits.instructions && callMilliseconds <= limits.milliseconds;
}

void Hook(lua_State* L, lua_Debug*) {
  TSandbox* box = SandboxOf(L);
  TLuaBudget& budget = *box->budget;
  if (!budget.exhausted && !box->closing) {
    budget.instructions += kHookPeriod;
    if (WithinBudget(*box)) return;
    budget.exhausted = true;
  }
  box->stop = TLuaStop::timeOut;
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
// per quantified item: a hostile call could hang the program or overflow the
// C stack. A call is refused before it runs when the work it may take
// exceeds kMaxPatternWork steps. One attempt at one text position costs up to
// the pattern's length (a set is scanned whole for every character it is
// tried on, so it counts its full length); a pattern not anchored with ^ is
// attempted at every position, a plain search too; every *, + and - item,
// %b balance and %1..%9 back-reference may scan the rest of the text per
// attempt; every ? item doubles the attempts. So the estimate is
// (pattern length + 1) × (text length + 2) raised to the number of scanning
// items (plus one unless anchored) × 2 per ? item.
constexpr double kMaxPatternWork = 1e9;

double LogPatternWork(size_t textSize, const char* p, size_t size, bool anchorable, bool plain) {
  const double perText = std::log(double(textSize) + 2.0);
  const double perAttempt = std::log(double(size) + 1.0);
  if (plain) return perText + perAttempt;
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
  return (expanding + (anchored ? 0 : 1)) * perText + optional * std::log(2.0) + perAttempt;
}

// string.find, match, gmatch and gsub behind the check above; upvalue 1 is
// the library's function, upvalue 2 whether ^ anchors (not for gmatch),
// upvalue 3 whether a fourth argument can make the search plain (find).
int GuardedPattern(lua_State* L) {
  size_t textSize = 0, patternSize = 0;
  const char* text = lua_tolstring(L, 1, &textSize);
  const char* pattern = lua_tolstring(L, 2, &patternSize);
  const bool plain = lua_toboolean(L, lua_upvalueindex(3)) && lua_toboolean(L, 4);
  if (text && pattern &&
      LogPatternWork(textSize, pattern, patternSize, lua_toboolean(L, lua_upvalueindex(2)), plain) >
          std::log(kMaxPatternWork))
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
  if (n * double(size) > double(SandboxOf(L)->budget->limits.memoryBytes)) luaL_error(L, "not enough memory");
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

// unpack(t [, i [, j]]) as the library has it, with the count taken in 64
// bits: the library counts in int, and for a range near 2^31 the overflowed
// count passes its stack check and it pushes until it crashes.
int SafeUnpack(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  const int first = luaL_optint(L, 2, 1);
  const int last = lua_isnoneornil(L, 3) ? int(lua_objlen(L, 1)) : luaL_checkint(L, 3);
  if (first > last) return 0;
  const int64_t count = int64_t(last) - first + 1;
  if (count > INT_MAX || !lua_checkstack(L, int(count))) return luaL_error(L, "too many results to unpack");
  for (int i = first;; ++i) {
    lua_rawgeti(L, 1, i);
    if (i == last) break;
  }
  return int(count);
}

// table.insert(t, pos, v) only at positions 1..#t + 1: the library moves
// every element between pos and the end one by one, 2^31 of them for a
// position far below 1. Upvalue 1 is the library's function.
int GuardedInsert(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  if (lua_gettop(L) == 3) {
    const lua_Number position = luaL_checknumber(L, 2);
    if (!(position >= 1 && position <= lua_Number(lua_objlen(L, 1)) + 1))
      luaL_argerror(L, 2, "position out of bounds");
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 0);
  return 0;
}

// The message handler xpcall installs: upvalue 1 is the script's handler,
// called only while the budget lasts. Lua 5.1 calls the handler of an error
// raised by the hook inside the hook, where no hook runs: a handler that
// loops would never be stopped. Once the budget is spent the message goes
// back as it is.
int BudgetedHandler(lua_State* L) {
  if (SandboxOf(L)->budget->exhausted) return 1;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

// xpcall(f, handler) as the library has it, with the handler behind
// BudgetedHandler.
int SafeXpcall(lua_State* L) {
  luaL_checkany(L, 2);
  lua_settop(L, 2);
  lua_pushcclosure(L, BudgetedHandler, 1);
  lua_insert(L, 1);
  const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
  lua_pushboolean(L, status == 0);
  lua_replace(L, 1);
  return lua_gettop(L);
}

void GuardLibraries(lua_State* L) {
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
  lua_getfield(L, LUA_GLOBALSINDEX, LUA_TABLIBNAME);
  lua_getfield(L, -1, "insert");
  lua_pushcclosure(L, GuardedInsert, 1);
  lua_setfield(L, -2, "insert");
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
  GuardLibraries(L);
  lua_pushcfunction(L, SafeUnpack);
  lua_setfield(L, LUA_GLOBALSINDEX, "unpack");
  lua_pushcfunction(L, SafeXpcall);
  lua_setfield(L, LUA_GLOBALSINDEX, "xpcall");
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

// A state over the sandbox, which it then owns (CloseLuaSandbox deletes it
// after lua_close); null, with the sandbox deleted, on failure.
lua_State* OpenWith(TSandbox* box) {
  if (!box) return nullptr;
  lua_State* L = lua_newstate(Allocate, box);
  if (!L) {
    delete box;
    return nullptr;
  }
  // The libraries are opened outside the budget: they are our code, and a
  // spent budget should show as such at the script's first call.
  if (lua_cpcall(L, OpenLibraries, nullptr) != 0) {
    CloseLuaSandbox(L);
    return nullptr;
  }
  lua_sethook(L, Hook, LUA_MASKCOUNT, kHookPeriod);
  return L;
}

}  // namespace

bool IsLuaBinaryChunk(const char* text, size_t size) { return text && size > 0 && text[0] == LUA_SIGNATURE[0]; }

lua_State* OpenLuaSandbox(const TLuaLimits& limits) {
  auto* box = new (std::nothrow) TSandbox;
  if (box) box->own.limits = limits;
  return OpenWith(box);
}

lua_State* OpenLuaSandbox(TLuaBudget* budget) {
  if (!budget) return nullptr;
  auto* box = new (std::nothrow) TSandbox;
  if (box) box->budget = budget;
  return OpenWith(box);
}

void CloseLuaSandbox(lua_State* L) {
  if (!L) return;
  TSandbox* box = SandboxOf(L);
  box->closing = true;
  lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
  lua_close(L);
  delete box;
}

int RunLuaProtected(lua_State* L, TLuaProtectedFn fn, void* data, std::string* error) {
  TSandbox* box = SandboxOf(L);
  TLuaBudget& budget = *box->budget;
  if (budget.exhausted) {
    box->stop = TLuaStop::timeOut;
    if (error) *error = kTooLong;
    return LUA_ERRRUN;
  }
  box->stop = TLuaStop::none;
  // The count hook keeps counting from where the last call left it, so that
  // many short calls add up.
  box->callStart = NTick();
  box->callInstructions = budget.instructions;
  const int top = lua_gettop(L);
  const int status = lua_cpcall(L, fn, data);
  if (status != 0 && error) *error = ErrorText(L);
  lua_settop(L, top);
  budget.milliseconds = uint32_t(std::min<uint64_t>(SpentMilliseconds(*box), UINT32_MAX));
  return status;
}

TLuaStop LuaSandboxStop(lua_State* L) { return SandboxOf(L)->stop; }

void LoadLuaText(lua_State* L, const char* text, size_t size, const char* chunkName) {
  if (IsLuaBinaryChunk(text, size)) luaL_error(L, kBinaryRefused);
  if (luaL_loadbuffer(L, text, size, chunkName) != 0) lua_error(L);
}

}  // namespace neet
