#pragma once
// The out-of-memory message, shown wherever an operation could not get the
// memory it needed: the text, a blank line, then the need in megabytes and
// " MB". The windows and the edits show the same box.
#include <cstdint>

namespace neet {

// For a 32-bit image of width × height pixels.
void ShowNoMemory(int64_t width, int64_t height);
// For a need given in bytes.
void ShowNoMemoryBytes(double bytes);

}  // namespace neet
