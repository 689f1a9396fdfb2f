#pragma once
// X11KeySymbols: the X server's keyboard map, read through the X11
// connection of the Qt application (XKB, by libxkbcommon). The map is loaded
// on first use and loaded again after the server announces a new keyboard or
// a changed map.
#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <memory>

#include "platform/qt/key_map.h"

struct xkb_context;
struct xkb_keymap;
struct xcb_connection_t;

namespace platform {

class X11KeySymbols final : public KeySymbols, public QAbstractNativeEventFilter {
 public:
  // Null when the application does not run on X11 or the server has no XKB.
  // The object watches the application's native events while it lives.
  static std::unique_ptr<X11KeySymbols> Create();
  ~X11KeySymbols() override;
  X11KeySymbols(const X11KeySymbols&) = delete;
  X11KeySymbols& operator=(const X11KeySymbols&) = delete;

  uint32_t Level0Symbol(uint32_t keycode, uint32_t nativeModifiers) override;
  uint32_t Level1Symbol(uint32_t keycode, uint32_t nativeModifiers) override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  X11KeySymbols(xcb_connection_t* connection, int32_t device, uint8_t xkbEvent, xkb_context* context);
  void Reload();
  uint32_t SymbolAt(uint32_t keycode, uint32_t nativeModifiers, uint32_t level);

  xcb_connection_t* m_connection;
  int32_t m_device;
  uint8_t m_xkbEvent;  // first event number of the XKB extension
  xkb_context* m_context;
  xkb_keymap* m_keymap = nullptr;
  bool m_stale = true;
};

}  // namespace platform
