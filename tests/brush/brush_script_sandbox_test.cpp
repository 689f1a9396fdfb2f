// Brush scripts are downloaded and shared: a hostile script must be
// contained, and the program must go on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "engine/base/messages/messages_window.h"
#include "engine/base/system_services.h"
#include "engine/base/text_encoding.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/lua_sandbox.h"
#include "engine/brush/manga_brush.h"
#include "platform/os/window_services.h"
#include "tests/brush/script_test_support.h"

namespace neet {
namespace {

using testing_brush::ScriptRig;
using testing_brush::WriteScript;

// Runs the script through CheckProgram; returns the error text. The budget
// is a tenth of the usual one in instructions, so that runaway scripts stop
// sooner; its clock is generous, so that a loaded or sanitized run still
// meets each case's own limit first (the clock has a test of its own).
std::string Check(const std::string& script) {
  testing_support::TempDir dir;
  CBrushInfo brush;
  brush.SetProgram();
  brush.scriptFile = WriteScript(dir, script);
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  CMangaBrush engine;
  engine.scriptBudget.limits.instructions /= 10;
  engine.scriptBudget.limits.milliseconds = 60000;
  EXPECT_FALSE(engine.CheckProgram(&stroke)) << script;
  return engine.scriptError;
}

TEST(BrushScriptSandboxTest, HostileScriptsFailCleanly) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"io.open('/etc/passwd')", "io"},
      {"os.execute('true')", "os"},
      {"dofile('/etc/passwd')", "dofile"},
      {"loadfile('/etc/passwd')", "loadfile"},
      {"require('io')", "require"},
      {"newproxy(true)", "newproxy"},
      {"debug.getregistry()", "getregistry"},
      {"debug.sethook(print, 'c')", "sethook"},
      {"assert(loadstring(string.dump(function() end)))", "binary"},
      {"local s, done = string.dump(function() end), false\n"
       "assert(load(function() if done then return nil end done = true return s end))",
       "binary"},
      {"while true do end", "too long"},
      {"function main() while true do end end", "too long"},
      {"function main() while true do pcall(function() while true do end end) end end", "too long"},
      {"function main() local co = coroutine.wrap(function() while true do end end) while true do pcall(co) end end",
       "too long"},
      // Out of budget first inside a coroutine: the main thread must not go on
      // catching one error per hook period.
      {"function main() local co = coroutine.create(function() while true do end end) coroutine.resume(co)\n"
       "  while true do pcall(function() for i = 1, 1e9 do end end) end end",
       "too long"},
      {"local function f(n) return f(n + 1) + 1 end function main() f(1) end", "stack overflow"},
      {"function main() local s = string.rep('x', 2^30) end", "memory"},
      {"function main() local t = {} for i = 1, 1e9 do t[i] = i end end", "memory"},
      {"function main() local s = 'x' for i = 1, 40 do s = s .. s end end", "memory"},
      {"function main() string.find(string.rep('a', 300000), string.rep('a?', 300000)) end", "too complex"},
      {"function main() string.find(string.rep('a', 40), string.rep('a*', 40) .. 'b') end", "too complex"},
      // Balances and back-references rescan the text in C at every attempt.
      {"function main() string.find(string.rep('(', 200000), '%b()') end", "too complex"},
      {"function main() string.find(string.rep('a', 20000), '(.-)%1b') end", "too complex"},
      // The library counts unpack's range in int: near 2^31 it pushed until
      // the program crashed.
      {"function main() unpack({}, 0, 2^31 - 1) end", "too many results"},
      {"function main() unpack({}, -2^31) end", "too many results"},
      {"function main() unpack({1, 2}, 1, 1e6) end", "too many results"},
      // ... and moved elements one by one from a far position: 2^31 steps.
      {"function main() table.insert({}, -2^31, 1) end", "out of bounds"},
      {"function main() table.insert({1}, 3, 1) end", "out of bounds"},
      // A message handler that loops ran inside the budget hook, where no
      // hook fires.
      {"function main() xpcall(error, function() while true do end end) end", "too long"},
      {"function main() while true do xpcall(function() while true do end end, function(m) return m end) end end",
       "too long"},
      // One pattern call costs text length times pattern length: a huge set
      // or a long literal on a long text ran for minutes in C.
      {"function main() string.find(string.rep('a', 1e5), '[' .. string.rep('b', 1e5) .. ']') end", "too complex"},
      {"function main() string.find(string.rep('a', 2e5), string.rep('a', 1e5) .. 'b') end", "too complex"},
      {"function main() string.find(string.rep('a', 2e5), string.rep('a', 1e5) .. 'b', 1, true) end", "too complex"},
      {"function main() error({}) end", "not a string"},
      {"setmetatable(_G, {__index = function(t, k) error('no ' .. k) end})", "no main"},
  };
  for (const Case& c : cases) {
    const std::string error = Check(c.script);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.script << "\n -> " << error;
  }
}

TEST(BrushScriptSandboxTest, OrdinaryUseStillWorks) {
  testing_support::TempDir dir;
  CBrushInfo brush;
  brush.SetProgram();
  brush.scriptFile = WriteScript(dir,
                                 "function main()\n"
                                 "  assert(loadstring('return 1 + 1')() == 2)\n"
                                 "  local parts = {'return ', '3'}\n"
                                 "  assert(load(function() return table.remove(parts, 1) end)() == 3)\n"
                                 "  assert(('a=b'):match('^(%w+)=(%w+)$') == 'a')\n"
                                 "  assert(('f(a(b))'):match('%b()') == '(a(b))' and ('xyxy'):find('(..)%1') == 1)\n"
                                 "  assert(select(2, ('a  b   c'):gsub('%s+', ' ')) == 2)\n"
                                 "  assert(string.find('x.y', '.', 1, true) == 2)\n"
                                 "  assert(string.rep('ab', 3) == 'ababab' and string.rep('', 1e9) == '')\n"
                                 "  assert(type(debug.traceback()) == 'string')\n"
                                 "  assert(pcall(error, 'caught') == false)\n"
                                 "  assert(math.floor(2.5) == 2 and table.concat({1, 2}, ',') == '1,2')\n"
                                 "  assert(select('#', unpack({1, 2, 3})) == 3 and select(2, unpack({1, 2, 3}, 2)) == 3)\n"
                                 "  assert(unpack({}, 2, 1) == nil and select('#', unpack({}, 1, 3)) == 3)\n"
                                 "  local t = {'b'} table.insert(t, 1, 'a') table.insert(t, 3, 'c') table.insert(t, 'd')\n"
                                 "  assert(table.concat(t) == 'abcd')\n"
                                 "  local ok, m = xpcall(function() error('x', 0) end, function(e) return 'got ' .. e end)\n"
                                 "  assert(not ok and m == 'got x' and select(2, xpcall(function() return 7 end, print)) == 7)\n"
                                 "  assert(('key = value'):match('^([%w_]+)%s*=%s*([%w_]+)$') == 'key')\n"
                                 "end\n");
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  CMangaBrush engine;
  EXPECT_TRUE(engine.CheckProgram(&stroke)) << engine.scriptError;
}

TEST(BrushScriptSandboxTest, PrecompiledScriptFileIsRefused) {
  testing_support::TempDir dir;
  CBrushInfo brush;
  brush.SetProgram();
  brush.scriptFile = WriteScript(dir, std::string("\x1bLuaQ\x00\x01\x04\x08", 9) + "garbage");
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  CMangaBrush engine;
  EXPECT_FALSE(engine.CheckProgram(&stroke));
  EXPECT_NE(engine.scriptError.find("binary"), std::string::npos);
  EXPECT_TRUE(IsLuaBinaryChunk("\x1b", 1));
  EXPECT_FALSE(IsLuaBinaryChunk("-- \x1bLua", 8));
}

// Records the message boxes the engine shows.
class RecordingServices : public platform::WindowServices {
 public:
  void ProcessMessages() override {}
  int BeginWaitCursor() override { return 0; }
  void EndWaitCursor(int) override {}
  platform::MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring&, const std::wstring& t,
                                         platform::MessageIcon, platform::MessageButtons) override {
    texts.push_back(t);
    return platform::MessageResult::Ok;
  }
  std::wstring ClipboardText() override { return {}; }
  void SetClipboardText(const std::wstring&) override {}
  std::vector<std::wstring> texts;
};

TEST(BrushScriptSandboxTest, RunawayStrokeEndsWithOneMessage) {
  RecordingServices services;
  platform::InstallWindowServices(&services);
  ScriptRig s(8,
              "calls = 0\n"
              "function main(x, y) calls = calls + 1 bs_pixel_set(x, y, 0, 0, 0, 255)\n"
              "  if calls == 3 then while true do end end end\n"
              "function last() while true do end end\n");
  s.rig.Point(5.0, 5.0);
  s.rig.Point(20.0, 5.0);
  s.Draw();
  s.rig.engine.LastProgram(&s.rig.stroke, 20.0, 5.0, 1.0);
  platform::InstallWindowServices(nullptr);
  ASSERT_EQ(services.texts.size(), 1u);
  EXPECT_NE(services.texts[0].find(L"too long"), std::wstring::npos);
  EXPECT_FALSE(s.rig.engine.scriptLoaded);
  // The dabs before the stop drew; the ones after did not call main.
  const CImageTile8& layer = *s.rig.buffers.Layer8();
  EXPECT_EQ(layer.PixelGet(5, 5).v, 255);
  EXPECT_EQ(layer.PixelGet(15, 5).v, 0);

  // The next stroke with a sound script draws.
  s.SetScript("function main(x, y) bs_pixel_set(x, y, 0, 0, 0, 255) end");
  EXPECT_TRUE(s.Draw());
  EXPECT_EQ(layer.PixelGet(15, 5).v, 255);
}

// Draws a stroke from (5, 5) to (25, 5) and closes it, with the given
// budget of instructions; returns the messages the user was shown.
std::vector<std::wstring> StrokeMessages(ScriptRig& s, uint64_t instructions) {
  RecordingServices services;
  platform::InstallWindowServices(&services);
  s.rig.engine.scriptBudget.limits.instructions = instructions;
  s.rig.engine.scriptBudget.limits.milliseconds = 1000000;
  s.rig.Point(5.0, 5.0);
  s.rig.Point(25.0, 5.0);
  s.Draw();
  s.rig.engine.LastProgram(&s.rig.stroke, 25.0, 5.0, 1.0);
  platform::InstallWindowServices(nullptr);
  return services.texts;
}

// A dab that marks its pixel and spends some 1e6 instructions.
const char kCostlyDabs[] =
    "function main(x, y) bs_pixel_set(x, y, 0, 0, 0, 255) for i = 1, 1e6 do end end\n"
    "function last() end\n";

int DabsDrawn(ScriptRig& s, int y) {
  int dabs = 0;
  for (int x = 0; x < s.rig.buffers.Layer8()->Width(); ++x) dabs += s.rig.buffers.Layer8()->PixelGet(x, y).v != 0;
  return dabs;
}

TEST(BrushScriptSandboxTest, OneBudgetCoversTheWholeStroke) {
  // Each dab stays well under the budget but spends four times its grant:
  // the stroke is stopped after a few dabs.
  ScriptRig s(8, kCostlyDabs);
  s.rig.engine.scriptBudget.limits.grantInstructions = 250000;
  const std::vector<std::wstring> messages = StrokeMessages(s, 3500000);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(L"too long"), std::wstring::npos);
  const int dabs = DabsDrawn(s, 5);
  EXPECT_GE(dabs, 3);
  EXPECT_LE(dabs, 6);
}

TEST(BrushScriptSandboxTest, LongStrokeOfSoundDabsRunsToItsEnd) {
  // Each dab spends half its grant; the stroke as a whole spends several
  // times the base budget. It was cut off after a few dabs with "ran too
  // long", as a long stroke of a built-in brush was on a large page.
  ScriptRig reference(8, kCostlyDabs);
  StrokeMessages(reference, uint64_t(1) << 40);
  const int every = DabsDrawn(reference, 5);
  ASSERT_GE(every, 10);

  ScriptRig s(8, kCostlyDabs);
  s.rig.engine.scriptBudget.limits.grantInstructions = 2000000;
  EXPECT_TRUE(StrokeMessages(s, 3500000).empty());
  EXPECT_EQ(DabsDrawn(s, 5), every);
  EXPECT_FALSE(s.rig.engine.scriptBudget.exhausted);
}

TEST(BrushScriptSandboxTest, ScriptThatFailsToLoadIsLoadedOncePerStroke) {
  // Its top level runs out of time: loading it again at every dab cost the
  // whole budget and a message per dab.
  ScriptRig s(8, "while true do end function main(x, y) bs_pixel_set(x, y, 0, 0, 0, 255) end");
  EXPECT_EQ(StrokeMessages(s, 1000000).size(), 1u);
  EXPECT_FALSE(s.rig.engine.scriptLoaded);
  EXPECT_EQ(s.rig.buffers.Layer8()->PixelGet(5, 5).v, 0);
}

TEST(BrushScriptSandboxTest, ScriptThatFailsInAStrokeTellsTheUserOnce) {
  // A script that fails while drawing drew nothing more and said nothing:
  // the user could not tell a broken script from a stroke that went amiss.
  struct Case {
    const char* script;
    const char* error;  // empty: no message
  } const cases[] = {
      {"function main(x, y) error('first dab') end", "first dab"},
      {"n = 0 function main(x, y) n = n + 1 if n == 3 then error('third dab') end end", "third dab"},
      {"function main(x, y) return nil + 1 end", "arithmetic"},
      {"function main( end", "test.bs:1:"},
      {"error('top level')", "top level"},
      {"x = 1", "nil"},  // no main: a file that vanished reads the same
      {"function main(x, y) bs_pixel_set(x, y, 0, 0, 0, 255) end", ""},
  };
  for (const Case& c : cases) {
    ScriptRig s(8, c.script);
    const std::vector<std::wstring> messages = StrokeMessages(s, s.rig.engine.scriptBudget.limits.instructions);
    if (!*c.error) {
      EXPECT_TRUE(messages.empty()) << c.script;
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << c.script;
    EXPECT_EQ(messages[0].rfind(BrushStr(12), 0), 0u) << c.script;
    EXPECT_NE(messages[0].find(utf8_to_unicode(c.error)), std::wstring::npos) << c.script;
    // Each stroke tells it again, once.
    EXPECT_EQ(StrokeMessages(s, s.rig.engine.scriptBudget.limits.instructions).size(), 1u) << c.script;
  }
  // A brush with no script file at all is no error.
  ScriptRig s(8, "");
  s.rig.brush.scriptFile.clear();
  EXPECT_TRUE(StrokeMessages(s, s.rig.engine.scriptBudget.limits.instructions).empty());

  // Told when the stroke closes, not amid its dabs: a message box's own
  // event loop would take the pen's release while the stroke is drawn.
  RecordingServices services;
  platform::InstallWindowServices(&services);
  s.SetScript("function main(x, y) error('amid') end");
  s.Draw();
  EXPECT_TRUE(services.texts.empty());
  s.rig.engine.LastProgram(&s.rig.stroke, 25.0, 5.0, 1.0);
  platform::InstallWindowServices(nullptr);
  EXPECT_EQ(services.texts.size(), 1u);
}

TEST(BrushScriptSandboxTest, MarkReadAmidAStrokeKeepsItsError) {
  // Every pen move asks the drawing engine whether the script wants a base
  // point; that read wiped the reason the stroke's script had stopped, and
  // the stroke closed with a message that gave none.
  ScriptRig s(8,
              "function use_base() return true end\n"
              "n = 0 function main(x, y) n = n + 1 if n == 2 then error('second dab') end end\n");
  RecordingServices services;
  platform::InstallWindowServices(&services);
  s.rig.Point(5.0, 5.0);
  s.rig.Point(25.0, 5.0);
  s.Draw();
  bool mark = false;
  EXPECT_TRUE(s.rig.engine.GetProgramMark(&s.rig.stroke, &mark));
  EXPECT_TRUE(mark);
  s.rig.engine.LastProgram(&s.rig.stroke, 25.0, 5.0, 1.0);
  platform::InstallWindowServices(nullptr);
  ASSERT_EQ(services.texts.size(), 1u);
  EXPECT_NE(services.texts[0].find(L"second dab"), std::wstring::npos);
}

TEST(BrushScriptSandboxTest, DeclarationReadsShareOneBudget) {
  // Every read loads the script afresh: its top level runs once per read
  // and spends 40 % of a budget each time.
  testing_support::TempDir dir;
  CBrushInfo brush;
  brush.SetProgram();
  std::string script = "for i = 1, 4e7 do end\n";
  for (int i = 1; i <= 10; ++i) script += "function param" + std::to_string(i) + "() return 'p', 0, 10, 5 end\n";
  brush.scriptFile = WriteScript(dir, script);
  CBrushScript::SetParam(&brush, true);
  EXPECT_LE(brush.prop.count, 2);
  EXPECT_EQ(brush.R, 10.0);
}

TEST(BrushScriptSandboxTest, OneCallCannotSpendTheGrantsOfOthers) {
  // A long stroke gathers grants its cheap dabs leave unspent; a dab that
  // then loops is still stopped on the base budget, not after minutes.
  struct Case {
    const char* name;
    uint64_t instructions, grantInstructions;
    uint32_t milliseconds, grantMilliseconds;
    const char* loop;
  } const cases[] = {
      {"instructions", 1000000, 1000000, 1000000, 0, "for i = 1, 1e9 do k = i end"},
      {"milliseconds", uint64_t(1) << 60, 0, 50, 1000,
       "local s = string.rep('ab', 1e5) while true do s:upper() k = k + 1 end"},
  };
  for (const Case& c : cases) {
    TLuaBudget budget;
    budget.limits.instructions = c.instructions;
    budget.limits.grantInstructions = c.grantInstructions;
    budget.limits.milliseconds = c.milliseconds;
    budget.limits.grantMilliseconds = c.grantMilliseconds;
    for (int i = 0; i < 10; ++i) budget.Grant();
    lua_State* L = OpenLuaSandbox(&budget);
    ASSERT_NE(L, nullptr);
    struct Job {
      static int Run(lua_State* state) {
        const char* loop = static_cast<const char*>(lua_touserdata(state, 1));
        LoadLuaText(state, loop, std::strlen(loop), "=loop");
        lua_call(state, 0, 0);
        return 0;
      }
    };
    lua_pushnumber(L, 0);
    lua_setfield(L, LUA_GLOBALSINDEX, "k");
    const uint32_t start = NTick();
    std::string error;
    EXPECT_NE(RunLuaProtected(L, Job::Run, const_cast<char*>(c.loop), &error), 0) << c.name;
    const uint32_t elapsed = NTick() - start;
    EXPECT_NE(error.find("too long"), std::string::npos) << c.name;
    lua_getfield(L, LUA_GLOBALSINDEX, "k");
    const double iterations = lua_tonumber(L, -1);
    lua_pop(L, 1);
    // On the base limits the loop runs some 5e5 times or 50 ms; on the
    // grants ten times longer.
    if (c.grantInstructions) {
      EXPECT_LT(iterations, double(c.instructions)) << c.name;
    }
    if (c.grantMilliseconds) {
      EXPECT_LT(elapsed, 5u * c.grantMilliseconds) << c.name;
    }
    CloseLuaSandbox(L);
  }
}

TEST(BrushScriptSandboxTest, CallsAreBoundedInTime) {
  // A budget in milliseconds also stops a script that spends its time in
  // the library's C functions.
  TLuaLimits limits;
  limits.instructions = uint64_t(1) << 60;
  limits.milliseconds = 50;
  lua_State* L = OpenLuaSandbox(limits);
  ASSERT_NE(L, nullptr);
  struct Job {
    static int Run(lua_State* state) {
      static const char kLoop[] = "local s = string.rep('ab', 1e5) while true do s:upper() end";
      LoadLuaText(state, kLoop, sizeof kLoop - 1, "=loop");
      lua_call(state, 0, 0);
      return 0;
    }
  };
  std::string error;
  EXPECT_NE(RunLuaProtected(L, Job::Run, nullptr, &error), 0);
  EXPECT_EQ(LuaSandboxStop(L), TLuaStop::timeOut);
  EXPECT_NE(error.find("too long"), std::string::npos);
  CloseLuaSandbox(L);
}

}  // namespace
}  // namespace neet
