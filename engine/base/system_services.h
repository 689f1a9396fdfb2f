#pragma once
// The engine's thin services over the window system: key state, the
// millisecond clock, the message pump, the processor count, the wait cursor
// and whether the clipboard holds XML.
#include <cstdint>

namespace neet {

// True while the virtual key vk is down.
bool IsKeydown(uint16_t vk);

// Milliseconds of a monotonic clock, wrapping after about 49.7 days; compare
// ticks by unsigned difference.
uint32_t NTick();

void ProcessMessages();

// Logical processors, at least 1.
int NProcessorNum();

// Shows the wait cursor and returns a token for the cursor it covered.
int BeginWaitCursor();
void EndWaitCursor(int cursor);

// True when the clipboard's text parses as a well-formed XML document.
bool ClipboardIsXML();

}  // namespace neet
