#pragma once
// One-shot zlib (RFC 1950) compression of a whole buffer. Sizes are in bytes.
// Both return false with outSize 0 on any failure, including output room too
// small and (for decoding) a truncated or corrupt stream.
#include <cstdint>

// Compresses srcSize bytes at the default level into dst (room for
// dstCapacity bytes); the compressed length goes to outSize. Room of
// ZlibEncodeBound(srcSize) bytes always suffices.
bool ZlibEncode(const void* src, int32_t srcSize, void* dst, int32_t& outSize, int32_t dstCapacity);
// Expands one complete zlib stream into dst; the expanded length goes to
// outSize.
bool ZlibDecode(const void* src, int32_t srcSize, void* dst, int32_t& outSize, int32_t dstCapacity);
// Output room that ZlibEncode always fits in (zlib's compressBound); 0 for a
// negative size.
uint64_t ZlibEncodeBound(int32_t srcSize);
