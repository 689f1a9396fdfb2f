// The shortcut file read from any bytes: the table keeps its 138 entries in
// their order, a refused file leaves it exactly as it was, every key it
// takes is a key's name, and what it reads survives a write and a second
// read unchanged.
#include "app/settings/zarnip_shortcut.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  CZarnipShortcut table;
  table.Overwrite(CShortcutPattern(L"FileNewProject", true, true, true, L"F12"));
  AddWrittenSeed(seeds, [&table](auto& path) { return table.Save(path); });
  seeds.push_back("<Shortcut><Action id=\"FileNew\" ctrl=\"true\"/><Action id=\"FileQuit\" key=\"Q\"/>"
                  "<Other/><Action id=\"EditUndo\" key=\"Z\" ctrl=\"TRUE\"/></Shortcut>");
  return seeds;
}

}  // namespace neet::fuzz

namespace {

bool SameKeys(const CZarnipShortcut& a, const CZarnipShortcut& b) {
  if (a.table.size() != b.table.size()) return false;
  for (size_t i = 0; i < a.table.size(); ++i) {
    const CShortcutPattern& x = a.table[i];
    const CShortcutPattern& y = b.table[i];
    if (x.id != y.id || x.key != y.key || x.ctrl != y.ctrl || x.shift != y.shift || x.alt != y.alt) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring path = neet::fuzz::InputFile(data, size);
  if (path.empty()) return 0;
  const CZarnipShortcut defaults;
  CZarnipShortcut table;
  if (!table.Open(path)) {
    if (!SameKeys(table, defaults)) __builtin_trap();
    return 0;
  }
  if (table.table.size() != 138) __builtin_trap();
  if (!table.Save(path)) return 0;
  CZarnipShortcut again;
  if (!again.Open(path)) __builtin_trap();
  // Every key read is one that a key has (the list shows no shortcut that
  // runs nothing). Entries with flags but no key are not written.
  for (CShortcutPattern& entry : table.table) {
    if (!entry.key.empty() && CZarnipShortcut::KeyName(entry.key) != entry.key) __builtin_trap();
    if (entry.key.empty()) entry.ctrl = entry.shift = entry.alt = false;
  }
  if (!SameKeys(table, again)) __builtin_trap();
  return 0;
}
