#pragma once
// AppEventHook: the main window's view of every event of the application
// before it is dispatched (installed on the key-state filter). It
// - hands the pen's samples to the active document's input hub, each with
//   its own client position and pressure, or to the tablet reader with the
//   pen's readings in the status bar when no document is open;
// - turns the pen over to its eraser end: the tool becomes the eraser until
//   the tip is used again;
// - keeps Alt a tool modifier on a document: Alt with Space goes to the hub
//   instead of the window menu, and a held Alt's release goes to the hub
//   while a quick tap still opens the menu bar;
// - forgets the hub's held keys when the application loses the focus (keys
//   released in another program send no release here);
// - runs the main window's first activation once, also when no activation
//   comes (without a window manager the window may never become active);
// - is the tool windows' host: keys that no control of a tool window took
//   go to the active document, so held modifiers and tool keys work
//   whichever window has the focus.
//
// An application-wide filter sees a propagated event again at every parent;
// each event is acted on once, at its first delivery.
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "platform/qt/tablet_filter.h"
#include "platform/qt/tool_window.h"

class QEvent;
class QObject;
class QWidget;
class TMainForm;
class TMDIChild;
namespace neet {
class CMangaTool;
}
namespace platform {
class KeyStateFilter;
}

class AppEventHook : public platform::ToolWindowHost {
 public:
  // Installs itself on keyFilter (may be null: then it only serves calls).
  AppEventHook(TMainForm& main, platform::KeyStateFilter* keyFilter);
  ~AppEventHook() override;
  AppEventHook(const AppEventHook&) = delete;
  AppEventHook& operator=(const AppEventHook&) = delete;

  // True consumes the event.
  bool Handle(QObject* target, QEvent* event);

  // True while the pen's eraser end made the tool the eraser.
  bool EraserSwitched() const { return eraserSwitched_; }
  void ClearEraserSwitch() { eraserSwitched_ = false; }

  // A held Alt's release goes to the hub after this many milliseconds.
  static constexpr uint32_t kAltHoldMs = 401;

  void ToolKeyDown(uint16_t vk) override;
  void ToolKeyUp(uint16_t vk) override;
  void RestoreFocus() override;

 private:
  // True the first time an event is seen; its repeats at the parents false.
  bool FirstDelivery(QObject* target, QEvent* event);
  bool HandleKey(TMDIChild* child, QEvent* event);
  void TabletSample(const platform::TabletMessage& message, QPointF client);
  void TabletStatus();
  void EraserSwitch(TMDIChild* child);
  void DisarmMenuBarAlt();

  TMainForm& main_;
  platform::KeyStateFilter* keyFilter_;
  platform::TabletFilter tablet_;
  QPointer<QWidget> tabletCanvas_;
  // The document window the sample being read belongs to, while it is read.
  TMDIChild* sampleChild_ = nullptr;
  // The last event acted on: its object, type and time stamp. Qt builds an
  // event once and passes the same object up to each parent.
  const void* lastEvent_ = nullptr;
  int lastType_ = 0;
  uint64_t lastStamp_ = 0;
  int lastKey_ = 0;
  bool eraserSwitched_ = false;
  // The tool the user chose before the eraser end switched it.
  std::unique_ptr<neet::CMangaTool> rememberedTool_;
  bool activationQueued_ = false;
  // Runs out when an Alt held over a document has become a tool modifier.
  QTimer altHold_;
};
