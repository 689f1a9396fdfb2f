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
// - time: a budget of VM instructions and of milliseconds (NTick) covers
//   every protected call of the state, or of every state that shares one
//   TLuaBudget (one stroke, one reading of a script's declarations), checked
//   by a count hook. A budget that covers many calls may grow by a fixed
//   grant per call (a stroke grants it at every dab), but no single call may
//   spend more than the base limits. Once it is spent the state stays
//   stopped: the running call is aborted with an error, the hook then fires
//   at every instruction so that no pcall inside the script can keep it
//   running, xpcall message handlers are no longer called, and every later
//   protected call fails at once;
// - C code: string.find, match, gmatch and gsub refuse calls whose work
//   (text length times pattern length, and more for backtracking items)
//   could run for minutes or overflow the C stack ("pattern too complex for
//   this text"); string.rep refuses a result beyond the memory limit before
//   building it; unpack refuses ranges longer than the stack allows and
//   table.insert positions outside 1..#t + 1 (the library's own loops would
//   overflow or run for 2^31 steps);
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

// What one budget allows.
struct TLuaLimits {
  // Bytes one state may hold at once.
  size_t memoryBytes = size_t(64) << 20;
  // VM instructions of one budget (about 0.2 to 0.5 s).
  uint64_t instructions = 100000000;
  // Milliseconds of one budget, C functions included.
  uint32_t milliseconds = 3000;
  // What one TLuaBudget::Grant adds. A stroke grants it at every dab: a base
  // budget alone cut off long strokes of ordinary brushes (the built-in
  // scripts spend well under a millisecond and a few hundred instructions
  // per dab on average, but a long stroke has thousands of dabs). The grant
  // is many times that, leaving room for slower machines and larger pages,
  // so only a script far slower per dab than any real brush still runs out,
  // within a time bounded by how much slower it is.
  uint64_t grantInstructions = 2000000;
  uint32_t grantMilliseconds = 20;
};

// A time budget: its limits and what protected calls have spent of them.
// States opened one after another over the same budget share it; it must
// outlive them.
struct TLuaBudget {
  TLuaLimits limits;
  uint64_t instructions = 0;  // counted in steps of the hook period
  uint32_t milliseconds = 0;  // inside protected calls only
  // What the grants have added to the limits so far.
  uint64_t grantedInstructions = 0;
  uint64_t grantedMilliseconds = 0;
  bool exhausted = false;

  // Nothing spent and nothing granted; the limits stay.
  void Restart() {
    instructions = 0;
    milliseconds = 0;
    grantedInstructions = 0;
    grantedMilliseconds = 0;
    exhausted = false;
  }
  // One more call's share: the budget as a whole grows by the limits' grant.
  // A spent budget stays spent.
  void Grant() {
    grantedInstructions += limits.grantInstructions;
    grantedMilliseconds += limits.grantMilliseconds;
  }
};

// Why the last protected call failed beyond an ordinary script error.
enum class TLuaStop { none, timeOut };

// A new state with the libraries above and a budget of its own; null when
// it cannot be created.
lua_State* OpenLuaSandbox(const TLuaLimits& limits = TLuaLimits());
// The same spending the caller's budget (its memory limit holds per state).
lua_State* OpenLuaSandbox(TLuaBudget* budget);
// Closes the state; Lua code run while closing (none is expected) gets no
// budget.
void CloseLuaSandbox(lua_State* L);

// The text starts like a precompiled chunk: Lua takes any text whose first
// byte is ESC (the first byte of "\x1bLua") for bytecode.
bool IsLuaBinaryChunk(const char* text, size_t size);

// Runs fn with data as its light-userdata argument (index 1) in protected
// mode on what is left of the budget, and on no more than its base limits.
// 0 on success; otherwise the Lua error code, with the error message in
// *error (when error is not null); with the budget spent, an error at once.
// The stack is left as it was.
using TLuaProtectedFn = int (*)(lua_State* L);
int RunLuaProtected(lua_State* L, TLuaProtectedFn fn, void* data, std::string* error);
// The reason of the last failed RunLuaProtected.
TLuaStop LuaSandboxStop(lua_State* L);

// Inside a protected function: compiles text (size bytes, no binary chunk)
// as the chunk chunkName and pushes the function; raises the compile error.
void LoadLuaText(lua_State* L, const char* text, size_t size, const char* chunkName);

}  // namespace neet
