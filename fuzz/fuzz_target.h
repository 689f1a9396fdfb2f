#pragma once
// What every fuzz target defines, and the helpers the targets share.
//
// A target is one file NAME_fuzz.cpp that defines LLVMFuzzerTestOneInput
// (one input through one reader of untrusted bytes, every path of it) and
// FuzzSeeds (inputs that reach deep into that reader, made with the
// project's own writers or built byte by byte, so that no sample file is
// kept anywhere). A target must not leak, must not print and must stay
// well under a second per input; it may abort (__builtin_trap) when a
// property of the reader is broken, which the fuzzer then reports.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/image/tiled_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds();

// The path of a file in a private temporary folder holding the bytes, for
// readers that take a path; the same file is rewritten by the next call.
// Empty when the file cannot be written.
std::wstring InputFile(const uint8_t* data, size_t size);
// The image sized w × h with varied pixels (both bit values on a 1-bit
// image), for seeds that the writers make; false when it cannot be sized.
bool MakePattern(CImageTile32& image, int w, int h);
bool MakePattern(CImageTile8& image, int w, int h);
bool MakePattern(CImageTile1& image, int w, int h);
// Appends the file that write(path) writes, when it succeeds.
void AddWrittenSeed(std::vector<std::string>& seeds, const std::function<bool(const std::wstring& path)>& write);

}  // namespace neet::fuzz
