#pragma once
// Reading a layered document (zri_writer.h gives the format) into a
// document: a new one, or, in import mode, the open one whose canvas stays
// and above whose layers the file's layers are added.
//
// The reader is tolerant of what other writers leave out: an absent or
// empty attribute takes its default, an unknown word its fallback, an
// unknown element is ignored and a layer that cannot be built is skipped.
// It is strict about what would break the document: a layer side outside
// 1 … 100000 or an offset beyond ±100000 skips the layer, non-finite reals
// count as absent, a chunk backs one layer only and a tile stream is not
// read from a compressed chunk (the pixels stay empty), and after reading
// the layer tree is repaired (below).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/progress.h"

namespace neet {

class CMangaEngine;
class CFontList;

struct CZRIOpenInfo {
  // Append the file's layers to the document, leaving its canvas (size,
  // resolution, background, rulers, guide, times) as it is.
  bool import = false;
  // Set by the reader when the file holds more layers than the document
  // has room for, or a layer more objects or materials than a layer holds
  // (1024 each):
  // the read then fails, so that the caller can say why.
  bool overLimit = false;
};

// Largest layer side and offset magnitude a document may carry.
constexpr int32_t kZRIMaxLayerSide = 100000;
// Layer IDs above this are renumbered on reading, like negative and
// duplicate ones.
constexpr int32_t kZRIMaxLayerID = 1 << 24;

// Reads the XML file at xmlPath with its chunks, which start chunkOffset
// bytes into the file at chunkPath; that file must be exactly chunkLength
// bytes long.
//
// A pair a killed save left mixed is first put back (RecoverZRIPair, when
// the chunks are a file of their own); chunkLength is then the restored
// file's length.
//
// False, with the document untouched, when the chunk file cannot be read
// or has another length, the XML and the chunks carry different save
// tokens (zri_save_token.h: files of two saves), the XML cannot be read or
// is not well-formed, or a
// canvas value of the root (size, resolution, background, times, rulers,
// comic guide) is not a number. False, keeping what was read, when a
// material or object-counter value of a layer is not a number, when a
// layer's pixel chunk is there but cannot be read whole (a tile that does
// not decode) or when memory runs out for a layer: reading stops there. So
// when the document has no room for the next layer, or a layer holds more
// objects or materials than a layer can (info->overLimit is then set): a
// document without them would pass for the file. True otherwise, also
// without root or "Layers" (a new document then holds one 32-bit layer).
//
// After reading, the layer tree is repaired whatever the file held: an ID
// that is negative, above kZRIMaxLayerID or already taken by a layer below
// is renumbered (parents follow); a parent must be a folder above the
// layer, else the layer moves to the top level; members are brought
// directly below their folder as one block, keeping their order. So no
// file can give a cycle or a scattered folder.
bool OpenZRIProject(CMangaEngine* document, const std::wstring& xmlPath, const std::wstring& chunkPath,
                    int64_t chunkOffset, int64_t chunkLength, CFontList* fonts, CZRIOpenInfo* info,
                    ProgressCallback callback);

// The same with the XML text in memory (need not end with a zero byte).
bool OpenZRIProjectText(CMangaEngine* document, const std::vector<char>& xmlText, const std::wstring& chunkPath,
                        int64_t chunkOffset, int64_t chunkLength, CFontList* fonts, CZRIOpenInfo* info,
                        ProgressCallback callback);

// The layer-tree repair described above, on the whole document.
void RepairLayerTree(CMangaEngine& document);

}  // namespace neet
