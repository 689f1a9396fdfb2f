/*
 * Answers which symbol a key gives at level 0 or 1 from a libxkbcommon keymap read off the X
 * server. Create checks for X11 and XKB before it builds the object and registers it as a native
 * event filter. The filter only marks the map stale; the next symbol lookup reloads it, so a burst
 * of map events costs one reload.
 */
#include "platform/qt/x11_key_symbols.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <QCoreApplication>
#include <QGuiApplication>

namespace platform {
namespace {

// XKB event kinds (the byte after the event number) that change the map.
constexpr uint8_t kXkbNewKeyboardNotify = 0;
constexpr uint8_t kXkbMapNotify = 1;

}  // namespace

std::unique_ptr<X11KeySymbols> X11KeySymbols::Create() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return nullptr;
  uint16_t major = 0, minor = 0;
  uint8_t event = 0, error = 0;
  // Must succeed before the device is asked for; event receives the number that the filter later
  // compares event types with.
  if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &major, &minor, &event, &error))
    return nullptr;
  const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
  if (device < 0) return nullptr;
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!context) return nullptr;
  // From here the object owns the context, and its destructor releases it.
  std::unique_ptr<X11KeySymbols> symbols(new X11KeySymbols(connection, device, event, context));
  app->installNativeEventFilter(symbols.get());
  return symbols;
}

X11KeySymbols::X11KeySymbols(xcb_connection_t* connection, int32_t device, uint8_t xkbEvent, xkb_context* context)
    : m_connection(connection), m_device(device), m_xkbEvent(xkbEvent), m_context(context) {}

X11KeySymbols::~X11KeySymbols() {
  // The application may already be gone when the object dies, and then there is no filter list to
  // leave.
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  xkb_keymap_unref(m_keymap);
  xkb_context_unref(m_context);
}

void X11KeySymbols::Reload() {
  // Cleared before the read, so a failed read is not repeated at every lookup; the next map event
  // sets it again.
  m_stale = false;
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(m_context, m_connection, m_device, XKB_KEYMAP_COMPILE_NO_FLAGS);
  // Keep the old map when the new one cannot be read.
  if (!keymap) return;
  xkb_keymap_unref(m_keymap);
  m_keymap = keymap;
}

uint32_t X11KeySymbols::Level0Symbol(uint32_t keycode, uint32_t nativeModifiers) {
  return SymbolAt(keycode, nativeModifiers, 0);
}

uint32_t X11KeySymbols::Level1Symbol(uint32_t keycode, uint32_t nativeModifiers) {
  return SymbolAt(keycode, nativeModifiers, 1);
}

// Gives 0 without a map or when the key has no symbol at that level, and the first symbol when it
// has several. A state of 0x4001 selects group 2, as 0x4001 >> 13 is 2.
uint32_t X11KeySymbols::SymbolAt(uint32_t keycode, uint32_t nativeModifiers, uint32_t level) {
  if (m_stale) Reload();
  if (!m_keymap) return 0;
  // The core state of an X key event carries the keyboard group in bits 13
  // and 14; a group beyond the key's own is brought into range by xkbcommon.
  const xkb_layout_index_t group = (nativeModifiers >> 13) & 3;
  const xkb_keysym_t* syms = nullptr;
  if (xkb_keymap_key_get_syms_by_level(m_keymap, keycode, group, level, &syms) < 1) return 0;
  return syms[0];
}

bool X11KeySymbols::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !message) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit only marks events sent by another client, so it is masked off before the type is
  // compared.
  const uint8_t type = event->response_type & 0x7f;
  if (type == XCB_MAPPING_NOTIFY) {
    m_stale = true;
  } else if (type == m_xkbEvent) {
    // All XKB events share one event number; xcb's generic struct calls the byte that tells them
    // apart pad0.
    const uint8_t kind = event->pad0;
    if (kind == kXkbNewKeyboardNotify || kind == kXkbMapNotify) m_stale = true;
  }
  // False lets Qt handle the event as well.
  return false;
}

}  // namespace platform
