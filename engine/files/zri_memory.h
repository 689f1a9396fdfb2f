#pragma once
// What reading a layered document (".zri" with its companion, or ".zrp")
// will hold in memory, found from the XML and the chunk headers alone, so
// that a process can refuse a document it cannot address before it reads
// and before anything open is touched. Layers are tiled: a huge canvas
// with few painted tiles costs little, while a file whose tiles add up to
// more than the address space cannot be held at all.
//
// Counted: the chunk file, which the reader loads as one block; each
// raster layer's tile grid (one pointer a tile); and the pixels of every
// tile its stream can create (the record count of a tile stream, at most
// the grid; for an older row stream, the tile rows its rows touch, whole).
// Mipmaps, thumbnails and materials are left out: they are a fraction of
// the tiles and are made later, as they are needed.
#include <cstdint>
#include <string>

namespace neet {

struct TZRIMemory {
  uint64_t fileBlock = 0;  // the chunk file, loaded whole
  uint64_t layers = 0;     // tile grids and tile pixels
  uint64_t Total() const noexcept { return fileBlock + layers; }
};

// False when the XML cannot be parsed or the chunk file not walked (the
// reader then reports the file itself). chunkOffset is where the chunks
// begin in the chunk file.
bool ReadZRIMemory(const std::wstring& xmlPath, const std::wstring& chunkPath, int64_t chunkOffset,
                   TZRIMemory* need);
bool ReadZRPMemory(const std::wstring& path, TZRIMemory* need);

// Whether a process whose largest block is largestBlock bytes and whose
// address space is addressSpace bytes can hold the document: the chunk file
// must be one block, and everything must fit the address space.
constexpr bool ZRIMemoryAddressable(const TZRIMemory& need, uint64_t largestBlock, uint64_t addressSpace) noexcept {
  return need.fileBlock <= largestBlock && need.layers <= addressSpace &&
         need.fileBlock <= addressSpace - need.layers;
}

}  // namespace neet
