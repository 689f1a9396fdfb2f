#pragma once
// The vector-layer file: a vector layer's objects as "S" elements, either in
// a standalone file (root "VL" with the canvas size) or under an element of
// the layered document, with image pixels in its chunk container.
#include <string>

#include "engine/base/progress.h"

namespace tinyxml2 {
class XMLElement;
}

namespace neet {

class CMangaLayer;
class CPackerEncode;
class CPackerDecode;
class CFontList;

// Appends one "S" element per object of the layer to parent; with a chunk
// writer the pixels of image objects go into entries named prefix + number.
bool SaveVectorLayer(const CMangaLayer* layer, tinyxml2::XMLElement& parent, bool flag,
                     CPackerEncode* chunks, const std::string& prefix);

// Appends one object to the layer per "S" child of element; image pixels
// from the entries named by prefix when a chunk reader is given.
bool OpenVectorLayer(CMangaLayer* layer, const tinyxml2::XMLElement* element,
                     CPackerDecode* chunks, const std::string& prefix, CFontList* fonts,
                     ProgressCallback progress);

}  // namespace neet
