#include "engine/base/system_services.h"

#include <tinyxml2.h>

#include "engine/base/text_encoding.h"
#include "platform/os/clock.h"
#include "platform/os/key_state.h"
#include "platform/os/window_services.h"
#include "platform/os/workers.h"

namespace neet {

bool IsKeydown(uint16_t vk) { return platform::IsKeyDown(vk); }

uint32_t NTick() { return platform::TickMs(); }

void ProcessMessages() { platform::Services().ProcessMessages(); }

int NProcessorNum() { return platform::ProcessorCount(); }

int BeginWaitCursor() { return platform::Services().BeginWaitCursor(); }

void EndWaitCursor(int cursor) { platform::Services().EndWaitCursor(cursor); }

bool ClipboardIsXML() {
  // The Unicode text, not a code-page rendering of it, so that non-ASCII
  // characters reach the parser intact.
  std::wstring text = platform::Services().ClipboardText();
  if (text.empty()) return false;
  tinyxml2::XMLDocument doc;
  return doc.Parse(unicode_to_utf8(text).c_str()) == tinyxml2::XML_SUCCESS;
}

}  // namespace neet
