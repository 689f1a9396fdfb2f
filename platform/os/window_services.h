#pragma once
// What the engine asks of the window system: the message pump, the wait
// cursor, message boxes, the clipboard's text, the window colour and whether a
// pen tablet is attached. The window side installs its implementation at
// start-up; until then (and in engine tests) a headless one answers: no
// messages, no cursor, message boxes answer 0, empty clipboard, light grey
// windows, no tablet.
#include <cstdint>
#include <string>

namespace platform {

// An opaque top-level window, or nullptr for none.
using WindowHandle = void*;

enum class MessageIcon { None, Information, Exclamation, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageResult { None = 0, Ok = 1, Cancel = 2, Yes = 3, No = 4, Retry = 5 };

class WindowServices {
 public:
  virtual ~WindowServices() = default;

  // Handles every event waiting for the UI thread, then returns.
  virtual void ProcessMessages() = 0;

  // Shows the wait cursor and returns a token for the cursor it covers;
  // EndWaitCursor(token) shows that cursor again. Calls nest.
  virtual int BeginWaitCursor() = 0;
  virtual void EndWaitCursor(int token) = 0;

  // A modal message box. Escape or closing the box answers Cancel where
  // Cancel is offered.
  virtual MessageResult ShowMessageBox(WindowHandle owner, const std::wstring& caption,
                                       const std::wstring& text, MessageIcon icon,
                                       MessageButtons buttons) = 0;

  // The clipboard's Unicode text, empty when it holds none.
  virtual std::wstring ClipboardText() = 0;
  virtual void SetClipboardText(const std::wstring& text) = 0;

  // The colour of window backgrounds as 0xAARRGGBB; without a window
  // system opaque light grey (240, 240, 240).
  virtual uint32_t WindowBackgroundColor() { return kHeadlessWindowColor; }
  static constexpr uint32_t kHeadlessWindowColor = 0xfff0f0f0;

  // True when a pen (a stylus-type pointing device) is attached.
  virtual bool TabletPresent() { return false; }
};

WindowServices& Services();

// Installs the window side's services (not owned); nullptr restores the
// headless ones.
void InstallWindowServices(WindowServices* services);

}  // namespace platform
