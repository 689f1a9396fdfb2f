#pragma once
// A layered document's thumbnail, canvas size and summary, read without
// opening the document: for the open dialog's preview, the pages of a
// project and the template lists.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/document/comic_guide.h"

namespace neet {

class CImage32;

// Largest thumbnail side a file may claim (the writer makes at most 256).
constexpr int32_t kZRIMaxThumbSide = 4096;

// Reads the "Thumb" image of the document at xmlPath into image and the
// canvas size into width and height. The chunk file is loaded whole from
// chunkPath, its chunks starting chunkOffset bytes in, and must be exactly
// chunkLength bytes long. False when a file cannot be read or parsed, the
// root or "Thumb" is missing (the size may be written already), the chunk is
// missing, the size is not a number, or the thumbnail is not 1 … 4096 a side
// or its chunk holds fewer than width × height × 4 bytes; image is then
// unchanged.
bool OpenZRIThumb(CImage32* image, const std::wstring& xmlPath, const std::wstring& chunkPath, int64_t chunkOffset,
                  int64_t chunkLength, int* width, int* height);

// The same from XML text already in memory, reading only the thumbnail's
// chunk from the chunk file by seeking from header to header. The length
// is not checked.
bool OpenZRIThumbFast(CImage32* image, const std::vector<char>& xmlText, const std::wstring& chunkPath,
                      int64_t chunkOffset, int64_t chunkLength, int* width, int* height);

class CZRIDocumentInfo {
 public:
  int32_t width = 1;
  int32_t height = 1;
  int32_t dpi = 600;
  int32_t layerCount = 0;
  // Comic-page template objects found in vector layers; the template holds
  // the last one's values and means something only when the count is ≥ 1.
  int32_t templateCount = 0;
  TComicTemplate comicTemplate;

  // Width 1, height 1, dpi 600, no layers, no templates; the template
  // itself is kept.
  void Clear();
  // Reads the summary from the XML file alone. An absent or empty size or
  // resolution reads as 0. False when the file cannot be read or parsed,
  // has no root, or a size or resolution is not a number.
  bool Open(const std::wstring& path);
  // The same from XML text in memory.
  bool OpenText(const std::vector<char>& xmlText);
};

}  // namespace neet
