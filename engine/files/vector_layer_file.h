#pragma once
// The vector-layer file: a vector layer's objects as "S" elements, either in
// a standalone file (root "VL" with the canvas size) or under an element of
// the layered document, with the pixels of image and text objects in the
// document's chunk container.
//
// Standalone file:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <VL w="canvas width" h="canvas height"> one <S .../> per object </VL>
//
// Every "S" starts with the attributes all kinds share, in this order:
//   "c"       RRGGBB upper-case hex of the colour, only when it is not opaque
//             black; read with alpha forced to 0xFF
//   "aa"      "true"/"false"
//   "name"    UTF-8
//   "visible" "true"/"false" (read only when not empty)
//   "alpha"   0..255 (read only when not empty: its low eight bits; a text
//             that is not an integer leaves 255)
//   "rot"     radians (never written; read when not empty)
// then "type" and the kind's own attributes (a stroke has no "type"):
//   "rect" 1, "poly" 2, "ellipse" 3, "frame" 5, "frect" 6, "img" 11,
//   "text" 12, no type 20 (stroke), "line" 21, "comic" 30, "3d" 31.
// An unknown "type" keeps the object with its common attributes, kind 0.
//
// Numbers are written by ToString unless a kind says "general"
// (DoubleToString without decimals). Flags read as true only for "true".
// Point lists ("p") are numbers separated by single commas; reading drops
// empty pieces, and a last group cut short repeats the last piece.
//
// Image and text pixels: the entry prefix + decimal object index, mode 1,
// holding the row stream of packed_tile.h; the element names it in "bin".
//
// Reading never clears the layer: objects are appended, each becoming the
// current and only selected object. A number that does not read (letters,
// blanks, "nan", "inf", out of range) stops the reading at that attribute:
// the objects read so far stay, the thumbnails are refreshed and the reader
// returns false. So does a point list of more than kMaxObjectPoints points
// (or vertices), and an object the layer has no room for (1024 in all,
// counting those it held before) or a 3D scene object beyond the 1024 a
// scene holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include <tinyxml2.h>

#include "engine/base/progress.h"

namespace neet {

// The most points one object's list may hold when read: far more than a
// stroke drawn by hand (a point per input event) or an outline made in the
// editor ever holds. Every point costs time on each redraw, so a file
// holding more is refused rather than redrawn for minutes.
constexpr size_t kMaxObjectPoints = 65536;

class CMangaLayer;
class CPackerEncode;
class CPackerDecode;
class CFontList;
class CTextBalloon;
struct TComicTemplate;

// Appends one "S" element per object of the layer to parent; with a chunk
// writer the pixels of image and text objects go into entries named prefix +
// object index. False when the layer is null or a pixel entry could not be
// added (every element is still written). flag has no effect.
bool SaveVectorLayer(const CMangaLayer* layer, tinyxml2::XMLElement& parent, bool flag,
                     CPackerEncode* chunks, const std::string& prefix);
// Fills an empty document with the declaration and the "VL" root holding
// the layer's objects (no chunk container: images carry no pixels).
bool SaveVectorLayer(int width, int height, const CMangaLayer* layer, tinyxml2::XMLDocument& doc,
                     bool flag);
// Writes the standalone file through a temporary file renamed over path;
// false, with the old file kept, when any step fails.
bool SaveVectorLayer(int width, int height, const CMangaLayer* layer, const std::wstring& path,
                     bool flag);

// Appends one object to the layer per "S" child of element; image and text
// pixels from the entries named by prefix when a chunk reader is given.
// fonts gives text objects the character set of their face (0 without it).
// overLimit, when given, tells whether the reading stopped because the
// layer had no room for the next object (or a 3D scene for its next one).
bool OpenVectorLayer(CMangaLayer* layer, const tinyxml2::XMLElement* element,
                     CPackerDecode* chunks, const std::string& prefix, CFontList* fonts,
                     ProgressCallback progress, bool* overLimit = nullptr);
// Reads the first "VL" element of the document; false, adding nothing,
// when there is none. "w" and "h" are not read.
bool OpenVectorLayer(CMangaLayer* layer, const tinyxml2::XMLDocument& doc, CFontList* fonts,
                     ProgressCallback progress, bool* overLimit = nullptr);
// Reads a standalone file; false, adding nothing, when it cannot be read or
// is not well-formed XML. With width and height given, they receive the
// canvas size the file carries (see VectorLayerCanvasSize).
bool OpenVectorLayer(CMangaLayer* layer, const std::wstring& path, CFontList* fonts,
                     ProgressCallback progress, int32_t* width = nullptr, int32_t* height = nullptr,
                     bool* overLimit = nullptr);
// The canvas size of the "VL" root ("w" and "h"); false, leaving both as
// they were, when either is missing, not a whole number or not above 0.
bool VectorLayerCanvasSize(const tinyxml2::XMLDocument& doc, int32_t& width, int32_t& height);

// The comic page template of an "S" element: the five sizes and the spread
// offset (missing or empty: 0) and the spread flag ("true" only). Every
// field is assigned; a size that is not a number leaves that field and the
// ones after it as they were and returns false.
bool GetComicTemplateInfo(const tinyxml2::XMLElement* element, TComicTemplate& info);

// The text-balloon attributes shared by text objects and text layers:
// "type"="text", "font", "unit", "cs", "lm", "cm", "column", "bold",
// "italic", "strike", "under", "align", "edgePixel" and "edgeColor" (only
// with an edge), "rotRad", then one "Line" child with "text" per line.
void SetTextProperty(tinyxml2::XMLElement* element, const CTextBalloon& balloon);
// Sets the balloon from such an element and appends its lines. A size,
// margin, edge width or rotation that is not a number ends the numbers
// there (those before it are set, the rest keep their values) without
// failing; the lines are still read. fonts may be null (character set 0).
void GetTextProperty(const tinyxml2::XMLElement* element, CTextBalloon& balloon,
                     const CFontList* fonts);

// The number form of the file: an integral value as the whole integer
// (beyond the int32 range too), any other as DoubleToString(value, 3).
// A value that is not finite is written as "0".
std::string ToString(double value);

// Truncate value toward zero to a multiple of 1/8, 1/128 and 1/1024.
void PrecLimit1(double& value);
void PrecLimit2(double& value);
void PrecLimit3(double& value);

}  // namespace neet
