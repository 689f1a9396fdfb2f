#pragma once
// The Lua 5.1 state brush scripts run in. Scripts are files users download
// and share, so the state treats them as hostile:
// - libraries: base, math, string, table and of debug only `traceback`;
//   `dofile`, `loadfile` and `newproxy` are removed, and `load`/`loadstring`
//   refuse precompiled chunks (bytecode can crash the interpreter); the
//   script text itself is loaded the same way (LoadLuaText);
// - memory: the allocator refuses to grow the state beyond a limit, so a
//   huge allocation fails inside Lua as an ordinary "not enough memory"
//   error;
// - time: every protected call gets a budget of VM instructions and of
//   milliseconds (NTick), checked by a count hook; a call over budget is
//   aborted with an error, and the hook then fires at every instruction so
//   that no pcall inside the script can keep it running;
// - C code: string.find, match, gmatch and gsub refuse patterns whose
//   backtracking could run for minutes or overflow the C stack on the given
//   text ("pattern too complex for this text"), and string.rep refuses a
//   result beyond the memory limit before building it;
// - errors: every call from C++ goes through RunLuaProtected, so no Lua error
//   (including out of memory in the API itself) ever reaches the panic
//   handler; deep recursion is Lua's "stack overflow" error.
//
// Lua raises errors by longjmp: a function handed to RunLuaProtected, and
// every C function registered with the state, must keep no C++ object with a
// destructor alive across a Lua API call that can raise.
#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;

namespace neet {

struct TLuaLimits {
  // Bytes the state may hold at once.
  size_t memoryBytes = size_t(64) << 20;
  // VM instructions of one protected call (about 0.2 to 0.5 s).
  uint64_t instructions = 100000000;
  // Milliseconds of one protected call, C functions included.
  uint32_t milliseconds = 3000;
};

// Why the last protected call failed beyond an ordinary script error.
enum class TLuaStop { none, timeOut };

// A new state with the libraries above; null when it cannot be created.
lua_State* OpenLuaSandbox(const TLuaLimits& limits = TLuaLimits());
// Closes the state; Lua code run while closing (none is expected) gets no
// budget.
void CloseLuaSandbox(lua_State* L);

// The text starts like a precompiled chunk: Lua takes any text whose first
// byte is ESC (the first byte of "\x1bLua") for bytecode.
bool IsLuaBinaryChunk(const char* text, size_t size);

// Runs fn with data as its light-userdata argument (index 1) in protected
// mode with a fresh budget. 0 on success; otherwise the Lua error code, with
// the error message in *error (when error is not null). The stack is left as
// it was.
using TLuaProtectedFn = int (*)(lua_State* L);
int RunLuaProtected(lua_State* L, TLuaProtectedFn fn, void* data, std::string* error);
// The reason of the last failed RunLuaProtected.
TLuaStop LuaSandboxStop(lua_State* L);

// Inside a protected function: compiles text (size bytes, no binary chunk)
// as the chunk chunkName and pushes the function; raises the compile error.
void LoadLuaText(lua_State* L, const char* text, size_t size, const char* chunkName);

}  // namespace neet
