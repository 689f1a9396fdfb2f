#pragma once
// The layered document on disk: an XML file (".zri", root "Zarnip") holding
// the structure and every property, and beside it a companion chunk file
// (the same path with the extension ".zribin") holding the thumbnail and the
// pixels, named by the XML.
//
// XML, in the order written (values: integers in decimal, booleans
// "true"/"false", reals with six significant digits, colours as eight
// upper-case hexadecimal digits A R G B, texts in UTF-8):
//   Zarnip      width height dpi checkerBG bgColorR bgColorG bgColorB
//               saveToken                (zri_save_token.h)
//     CreateTime  time timeString          (seconds since 1970, local time)
//     UpdateTime  time timeString rev
//     Thumb       width height bin="thumb"
//     Snaps       Snap name type + rad (para) | x y (radial, circle) |
//                 ellipse (curve); curve and vanish rulers hold "point" x y
//     ComicGuide  visible spread outerWidth outerHeight innerWidth
//                 innerHeight nuritashi spineWidth   (only when present)
//     Layers      active; one Layer per layer, bottom first:
//       ofsx ofsy width height mode alpha visible protectAlpha locked
//       clipping masking maskingType group id draft parentId name
//       [folderOpen] [effect wcEdgePx wcEdgeAlpha] [vectorCount aa]
//       binType="2" bin="layer<i>img" [color halftoneType halftoneLine]
//       [tofsx tofsy taa color] type
//       children: vector objects "S", materials "Material"
//
// Companion chunks, in order: "saveToken" (mode 0: the root's saveToken),
// "thumb" (mode 1: width × height × 4 bytes
// B G R A, rows from the top), then per layer i: "layer<i>img" (mode 0: the
// tile stream of 32-, 8- and 1-bit layers, and of a text layer's rendering
// after its materials), "layer<i>vector<n>" (vector-object pixels),
// "layer<i>overlay<n>" (material pixels).
#include <string>

#include "engine/base/progress.h"

namespace neet {

class CMangaEngine;

// The companion path of an XML path: the extension replaced by ".zribin",
// or ".zribin" appended to a name without one; where no file has that name,
// a file of it but for letter case. ZRIDocumentPath: the XML path of a
// companion path alike.
std::wstring ZRICompanionPath(const std::wstring& path);
std::wstring ZRIDocumentPath(const std::wstring& companionPath);

// Writes the document to path and its companion file. zlib selects the
// tile codec (true zlib, false snappy). Both files are completed as
// temporary files first and put in place only when both are whole, the
// companion first: on any failure (a file not creatable, a write, a chunk
// over 2 GiB, a tile that does not compress) nothing existing is replaced
// and false is returned. On success the creation time is set when it was 0
// and the revision counter goes up by one; bitmap layers lose their empty
// tiles either way (no pixel changes).
bool SaveZRIProject(CMangaEngine* document, const std::wstring& path, bool zlib, ProgressCallback callback);

}  // namespace neet
