#pragma once
// Reading PSD pictures: the merged picture into one plain image, and the
// thumbnail resource for previews.
//
// Every reader checks the file as psd_read_sections.h states before any
// image is touched (8 bits per channel or 1-bit bitmap, version 1, sizes
// 1..32760, every section within its length), and sizes the image only
// once the first plane of the merged picture has decoded whole; a file
// refused before leaves the image as it was. Damage in a later plane fails
// the read and leaves what was decoded.
#include <string>

#include "engine/base/progress.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"

namespace neet {

class CMangaEngine;
class CMangaLayer;

// Decodes size bytes of a compressed thumbnail (JPEG) into the image.
using PsdThumbDecoder = bool (*)(CImage32* image, void* data, int size);

// The merged picture of a bitmap, greyscale, indexed or RGB file into a
// 32-bit image: bitmap set bits opaque black, else opaque white; grey
// opaque in red, green and blue (a second channel is its alpha); indexed
// through the palette, opaque; RGB with channel 3, when present, as alpha.
// Extra channels that resource 1053 marks as saved selections or spot
// colours are not alpha: such a picture is opaque.
// CMYK and other modes give false.
bool OpenPSD(const std::wstring& path, CImage32* image);

// The merged picture of a one-channel file at its own depth: a bitmap
// file into the 1-bit image (set = drawn), a greyscale file into the 8-bit
// image as ink (255 − grey). False for other files, or when the image of
// the file's depth is null.
bool OpenPSD(const std::wstring& path, CImage8* grey, CImage1* bits);

// The canvas size into *width and *height (when the header is valid) and
// the thumbnail into the image: the last resource 1036 (rows R, G, B), or
// else the last 1033 (rows B, G, R); raw thumbnails are read within their
// block, JPEG ones handed to the decoder (which may be null). Without a
// usable thumbnail the image becomes a 128 × 128 checkerboard of 16-pixel
// cells of grey 240 and 208, and the result is false.
bool OpenPSDThumb(const std::wstring& path, CImage32* image, int* width, int* height, PsdThumbDecoder decoder);

// The whole file into the document: canvas size, resolution, one layer per
// layer record (name, bounds and offsets, opacity times a pixel layer's
// fill opacity, blend mode, visibility, clipping (dropped where nothing
// below the layer in its group could be its base), protect alpha; a user
// mask multiplied into the alpha), folders
// from the section records with their members found by the dividers (which
// make no layer), a folder's mode from its section block's key when it
// has one, else from its record, and the target layer (or else the top
// one) active. A file without layer records becomes
// one layer of its depth (1-bit bitmap, 8-bit grey as ink, else 32-bit,
// opaque) holding the merged picture. With optimize a 32-bit layer is
// lowered to 8-bit or 1-bit when its pixels allow; with luminanceToAlpha
// every pixel becomes black ink whose alpha is its darkness. Pixels more
// than one canvas beyond the canvas edges are dropped.
// A file refused before its layers are read (bad header, records or any
// length outside its section, channel lengths the file does not hold)
// leaves the document as it was; so does one with more layers and folders
// than a document holds (group ends take no place), which sets *overLimit
// when given. An
// unsupported colour mode leaves it one empty 32-bit layer of the file's
// size. Damaged pixel data fails the read with the layers read so far.
bool OpenPSD(const std::wstring& path, CMangaEngine* document, bool optimize, bool luminanceToAlpha,
             ProgressCallback progress, bool* overLimit = nullptr);

// Sets the layer's blend mode from a PSD blend key, compared on all four
// bytes: "pass" through, "mul " multiply, "lddg" add, "over" overlay,
// "scrn" screen, "lite" lighten, "dark" darken, "diff" difference, "div "
// dodge, "idiv" burn. Any other key ("norm" included) leaves the mode as it
// is (a new layer's is normal); no key gives inverse.
void KeyToLayerMode(const char* key, CMangaLayer* layer);

}  // namespace neet
