/*
 * Estimates the bytes a layered document will take in memory without decoding any pixels here.
 * Both entry points load the XML in their own way and pass it to one measuring routine, which
 * walks the chunk file into a map by name and then adds up grid and tile bytes for each raster
 * layer. A set of chunk names shared by the layers charges a chunk's tiles to the first layer that
 * names it. The caller's result is written only on success.
 */
#include "engine/files/zri_memory.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include <tinyxml2.h>

#include "engine/base/chunk_container.h"
#include "engine/base/file_access.h"
#include "engine/base/xml_helpers.h"
#include "engine/document/manga_engine.h"
#include "engine/files/zri_attributes.h"
#include "engine/files/zri_reader.h"
#include "engine/files/zri_single_file.h"
#include "engine/image/tiled_image.h"

namespace neet {
namespace {

using tinyxml2::XMLElement;

// What the walk keeps of a chunk: its header and the tile count a tile
// stream begins with (when the chunk holds at least that much).
struct TChunkHead {
  TPackerHeader header;
  uint32_t leadCount = 0;
  // Tells a stored count of zero from a chunk too short to hold a count.
  bool hasCount = false;
};

// A missing attribute reads as empty, since a std::string must not be built from null.
std::string Attribute(const XMLElement* e, const char* name) {
  const char* v = e->Attribute(name);
  return v ? v : "";
}

struct TLayerKind {
  const char* type;
  uint64_t tileBytes;
  uint64_t rowStreamBytes;  // stored bytes of a 64-pixel run of one row
};
// Types not listed here, such as "vector" and "folder", add nothing to the sum.
constexpr TLayerKind kRasterKinds[] = {
    {"32bpp", CImageTile32::kTileBytes, 64 * 4},
    {"text", CImageTile32::kTileBytes, 64 * 4},
    {"8bpp", CImageTile8::kTileBytes, 64},
    {"1bpp", CImageTile1::kTileBytes, 8},
};

// Bytes one raster layer of the given side will hold after reading.
uint64_t LayerBytes(const TLayerKind& kind, int32_t width, int32_t height, const XMLElement* e,
                    const std::map<std::string, TChunkHead>& chunks, std::set<std::string>& used) {
  const uint64_t edge = uint64_t(CImageTile32::kTileSize);
  // Rounds up, so a partly covered tile at the edge counts whole.
  const uint64_t across = (uint64_t(width) + edge - 1) / edge;
  const uint64_t down = (uint64_t(height) + edge - 1) / edge;
  const uint64_t grid = across * down;
  uint64_t bytes = grid * sizeof(void*);
  const std::string bin = Attribute(e, "bin");
  // The name is taken even when no such chunk exists, in the same order as the reader's
  // ReadPixels. The layer still pays for its grid.
  if (bin.empty() || !used.insert(bin).second) return bytes;
  const auto found = chunks.find(bin);
  if (found == chunks.end()) return bytes;
  const TChunkHead& chunk = found->second;
  uint64_t tiles = 0;
  if (Attribute(e, "binType") == "2") {
    // The reader leaves a compressed tile stream unread, so it adds no tiles. The count is only
    // what the file claims, hence the cap at the grid.
    if (chunk.header.mode == 0 && chunk.hasCount) tiles = std::min<uint64_t>(chunk.leadCount, grid);
  } else {
    // Each row record is its y and the row padded to a multiple of 64.
    const uint64_t record = 4 + (uint64_t(width) + 63) / 64 * kind.rowStreamBytes;
    // Each row may touch a different tile row. An "8bpp" layer 100 wide has records of 4 + 2 * 64
    // = 132 bytes, so 400 decoded bytes give 3 rows and at most 3 full tile rows.
    tiles = std::min<uint64_t>(chunk.header.decodedSize / record, down) * across;
  }
  return bytes + tiles * kind.tileBytes;
}

bool Measure(const tinyxml2::XMLDocument& xml, const std::wstring& chunkPath, int64_t chunkOffset,
             TZRIMemory* need) {
  std::map<std::string, TChunkHead> chunks;
  const bool walked = CPackerDecode::WalkDirect(
      chunkPath, chunkOffset, [&](const TPackerHeader& h, const uint8_t* lead, uint32_t leadBytes) {
        // The name may fill its field with no terminating zero, so the length is bounded.
        const std::string name(h.name, strnlen(h.name, sizeof h.name));
        TChunkHead head{h};
        if (leadBytes >= 4) {
          // Little-endian whatever the host: bytes 2, 1, 0, 0 give 258.
          head.leadCount = uint32_t(lead[0]) | uint32_t(lead[1]) << 8 | uint32_t(lead[2]) << 16 |
                           uint32_t(lead[3]) << 24;
          head.hasCount = true;
        }
        chunks.emplace(name, head);  // the first chunk of a name is the one read
        return true;
      });
  if (!walked) return false;

  TZRIMemory m;
  m.fileBlock = GetFileSize(chunkPath);
  std::set<std::string> used;
  const XMLElement* root = xml.FirstChildElement("Zarnip");
  const XMLElement* layers = root ? root->FirstChildElement("Layers") : nullptr;
  int count = 0;
  // Without a root or "Layers" element the loop does not run, and the file block alone is
  // reported.
  for (const XMLElement* e = layers ? layers->FirstChildElement("Layer") : nullptr;
       e && count < CMangaEngine::kMaxLayers; e = e->NextSiblingElement("Layer"), ++count) {
    int32_t width = 0, height = 0;
    if (ReadIntAttr(e, "width", width) != TAttrRead::ok || ReadIntAttr(e, "height", height) != TAttrRead::ok ||
        width < 1 || height < 1 || width > kZRIMaxLayerSide || height > kZRIMaxLayerSide)
      continue;
    const std::string type = Attribute(e, "type");
    for (const TLayerKind& kind : kRasterKinds)
      if (type == kind.type) m.layers += LayerBytes(kind, width, height, e, chunks, used);
  }
  *need = m;
  return true;
}

}  // namespace

bool ReadZRIMemory(const std::wstring& xmlPath, const std::wstring& chunkPath, int64_t chunkOffset,
                   TZRIMemory* need) {
  tinyxml2::XMLDocument xml;
  return need && LoadXmlFile(xml, xmlPath) && Measure(xml, chunkPath, chunkOffset, need);
}

bool ReadZRPMemory(const std::wstring& path, TZRIMemory* need) {
  std::vector<char> text;
  int64_t start = 0, end = 0;
  if (!need || !OpenZRPPrepareMem(path, text, &start, &end)) return false;
  tinyxml2::XMLDocument xml;
  if (xml.Parse(text.data(), text.size() - 1) != tinyxml2::XML_SUCCESS) return false;
  // The one file holds both XML and chunks, the latter from start on.
  return Measure(xml, path, start, need);
}

}  // namespace neet
