#pragma once
// The single-file document (".zrp"): a layered document's XML file and its
// companion chunk file packed into one file behind a 20-byte header.
//
//   0   8  "zripack" and a zero byte
//   8   4  reserved, 0
//   12  4  X, bytes of the XML part (little-endian unsigned)
//   16  4  B, bytes of the packed part
//   20  X  the XML file, byte for byte
//   20+X B the companion chunk file, byte for byte
//
// A well-formed file is exactly 20 + X + B bytes with X ≥ 1; every reader
// checks that (in 64 bits) before it reads a part. Work files live in a
// private folder (mode 0700) made for one operation and removed after it;
// the readers need none except OpenZRPPrepare's caller.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/progress.h"

namespace neet {

class CMangaEngine;
class CFontList;
class CImage32;
class CZRIDocumentInfo;
struct CZRIOpenInfo;

constexpr uint32_t kZRPHeaderBytes = 20;

// Writes the document as a single file at path (zlib: the tile codec).
// The target is replaced only by a complete file: on any failure the old
// file stays and false is returned. No work file outlives the call.
bool SaveZRPProject(CMangaEngine* document, const std::wstring& path, bool zlib, ProgressCallback callback);

// Checks the header and writes the XML part to a new private folder;
// *xmlPath names the file there, which RemoveZRPPrepared deletes with its
// folder (call it in every case once *xmlPath is not empty). *start and
// *end bound the packed part.
bool OpenZRPPrepare(const std::wstring& path, std::wstring* xmlPath, int64_t* start, int64_t* end);
void RemoveZRPPrepared(const std::wstring& xmlPath);

// Checks the header and reads the XML part, followed by one zero byte,
// into xml; reads nothing else of the file.
bool OpenZRPPrepareMem(const std::wstring& path, std::vector<char>& xml, int64_t* start, int64_t* end);

// Reads the single file into the document (zri_reader.h); false when the
// header is not valid.
bool OpenZRPProject(CMangaEngine* document, const std::wstring& path, CFontList* fonts, CZRIOpenInfo* info,
                    ProgressCallback callback);

// The thumbnail and canvas size. True whenever the header is valid; when
// no thumbnail can be read the image becomes 1 × 1 transparent.
bool OpenZRPThumb(CImage32* image, const std::wstring& path, int* width, int* height);

// The summary of the XML part; false when the header is not valid.
bool OpenZRPDocumentInfo(const std::wstring& path, CZRIDocumentInfo* info);

// True when the file is at least 20 bytes and exactly 20 + X + B long
// (the leading text is not compared).
bool IsValidZRPFile(const std::wstring& path);

}  // namespace neet
