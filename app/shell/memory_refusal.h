#pragma once
// The refusal, with the out-of-memory message (no_memory_message.h, used
// here unqualified), of a canvas or picture that this process cannot address:
// a 32-bit process holds no 32760 × 32760 image in one block, and a canvas
// whose flattened image cannot be allocated would fail later, at export or
// printing, with work already in it. Refused before any window is made, so
// the open documents stay as they were. Beside it, the refusal of a picture
// larger than any canvas, which says how large it is.
#include <cstdint>
#include <string>

#include "engine/base/no_memory_message.h"
#include "platform/os/window_services.h"

namespace neet {
struct TZRIMemory;
}

using neet::ShowNoMemory;
using neet::ShowNoMemoryBytes;

// True, after showing that message, when a flat 32-bit image of width ×
// height pixels cannot be one block of this process.
bool RefuseUnaddressable(int64_t width, int64_t height);

// True, after showing that message, when this process cannot hold a layered
// document that needs what `need` says (zri_memory.h).
bool RefuseUnaddressable(const neet::TZRIMemory& need);

// True, after saying how large the picture is and how large a canvas may
// be, when a side of a width × height picture passes the largest canvas
// side. source (a file name, or empty) follows the message.
bool RefuseBeyondCanvas(platform::WindowHandle owner, int64_t width, int64_t height, const std::wstring& source);
