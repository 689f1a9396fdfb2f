#pragma once
// The materials of a layer inside the layered document: one "Material"
// child of the layer's "Layer" element per material, bottom first.
//
//   "bitmap"     "type", "width", "height", "bpp" (always "32"), "x", "y"
//                (the centre truncated toward zero), "mulx", "muly", "rot"
//                (radians), "bin" (prefix + material index)
//   "frameRect"  "type", "x0", "y0", "x1", "y1", "fw", "red", "green", "blue"
//   "framePoly"  "type", "num", "x0", "y0", "x1", "y1" … one pair per point,
//                "fw", "red", "green", "blue"
//
// Reals are written with six significant digits, the frame colour without
// its alpha. A placed image's pixels are one chunk of the companion file,
// container mode 1, holding the row stream of the picture (packed_tile.h).
#include <string>

#include <tinyxml2.h>

namespace neet {

class CMangaLayer;
class CPackerEncode;
class CPackerDecode;

// Appends the "Material" elements of the layer to layerElement and the
// pixels of its placed images to companion under prefix + index. False when
// a picture could not be packed or its chunk not added: the document is
// then not saved whole.
bool SaveLayerOverlay(CMangaLayer* layer, tinyxml2::XMLElement& layerElement, CPackerEncode* companion,
                      const std::string& prefix);

// Appends the materials the "Material" children describe to the layer's
// list, then redraws the list once. Absent or empty values take their
// defaults (placement 0, scale 1, rotation 0, rectangle (0, 0)-(100, 100),
// frame width 4, colour opaque black); a "type" of another word adds
// nothing. A placed image without companion or chunk has no pixels; a row
// stream cut inside a record keeps the rows before the cut. False, with
// the materials read so far kept and the list redrawn, at the first value
// that is not a number, and at the first material the list has no room
// for (1024 in all), which sets *overLimit when given.
bool OpenLayerOverlay(CMangaLayer* layer, const tinyxml2::XMLElement* layerElement, const CPackerDecode* companion,
                      const std::string& prefix, bool* overLimit = nullptr);

}  // namespace neet
