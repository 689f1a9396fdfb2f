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
// The whole content of a file that a writer of the project made; empty when
// it cannot be read.
std::string FileBytes(const std::wstring& path);
// A path in the private folder for a writer to write to.
std::wstring ScratchPath(const char* name);
// Varied pixels over the whole image (both bit values on a 1-bit image),
// for seeds that the writers make.
void FillPattern(CImageTile32& image);
void FillPattern(CImageTile8& image);
void FillPattern(CImageTile1& image);

}  // namespace neet::fuzz
