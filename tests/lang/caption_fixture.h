#pragma once
// What the caption tests share: the translators by name and the windows
// that have been built, each made the way the program makes it and
// installed as its global instance for the test's lifetime.
#include "tests/windows/shell_fixture.h"

#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>

namespace caption_test {

using Translator = void (*)();

// Every translator of translators.h by name.
const std::map<std::string, Translator>& Translators();

// A built window: the widget the translator works on. Destroying it clears
// the global instance again.
struct BuiltWindow {
  QWidget* window = nullptr;
  std::function<void()> release;
  ~BuiltWindow() {
    if (release) release();
  }
};

// Makes the window of a translator; null for a window not built yet.
std::unique_ptr<BuiltWindow> Build(const std::string& translator);
// Whether Build knows the translator's window (one table entry per window).
bool Buildable(const std::string& translator);
// Components a built window does not have yet (it is still being built) or
// whose text it sets itself at run time: their rows are left out of the
// binding check, and the list shrinks as the window grows.
const std::set<std::string>& NotYetInWindow(const std::string& translator);

// The fakes every window but the main one expects, and a private settings
// folder.
class Environment {
 public:
  Environment();
  ~Environment();
  window_test::FakeShell shell;
  window_test::FakeServices services;

 private:
  QTemporaryDir home_;
  std::unique_ptr<window_test::Installed> installed_;
};

}  // namespace caption_test
