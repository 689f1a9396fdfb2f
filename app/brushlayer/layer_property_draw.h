#pragma once
// What the layer property dialog draws and computes, without a window: the
// layer thumbnail with the canvas frame, the preview box, the colour swatch,
// the value labels and the mapping of a preview click to a document point.
//
// All images are 0xAARRGGBB; the preview box is 199 × 216 and the swatch
// 32 × 32, both filled with a checkerboard of white and 0xFFE0E0E0 squares
// 6 pixels wide where nothing else is shown.
#include <string>

#include "engine/image/image32.h"

namespace neet {
class CMangaLayer;
}

namespace layer_property {

constexpr int kPreviewWidth = 199;
constexpr int kPreviewHeight = 216;
constexpr int kSwatchSize = 32;

// The thumbnail size: the largest rectangle of the layer's aspect inside the
// preview box, each side at least 1 (a 1 × 32760 layer would otherwise get
// a zero width, which the preview click divides by).
void ThumbSize(int layerWidth, int layerHeight, int* width, int* height);

// The layer's thumbnail at ThumbSize: 1-bit and 8-bit layers their coverage
// in black on white (whatever the layer colour), 32-bit, text and vector
// layers their colour thumbnail, folders white. When the layer is not at the
// canvas's place and size, a red frame (with a white one inside) marks
// where the canvas lies, both at opacity 192.
void BuildThumb(neet::CMangaLayer* layer, int canvasWidth, int canvasHeight, neet::CImage32& thumb);

// "ofsx:-20 ofsy:35" when either offset is not 0, else empty.
std::wstring OffsetText(int offsetX, int offsetY);

// The preview box: the checkerboard, the thumbnail centred at
// (width / 2 − thumb width / 2, height / 2 − thumb height / 2) and a black
// frame at opacity 128 around it; *x, *y receive the thumbnail's corner.
void DrawPreview(neet::CImage32& preview, const neet::CImage32& thumb, int* x, int* y);

// The swatch: the colour in a two-pixel red frame when the layer has a
// layer colour, else the checkerboard.
void DrawSwatch(neet::CImage32& swatch, bool hasColour, neet::TBpp32 colour);

// The colour value labels; all "---" and an empty density without a layer
// colour. The density, "[ N % ]" with N = (255 − mean) × 100 / 255 in
// integers, is shown for greys only.
struct TColourLabels {
  std::wstring r, g, b, density;
};
TColourLabels ColourLabels(bool hasColour, neet::TBpp32 colour);

// "N%" for an opacity 0..255, N = trunc(a / 255 × 100).
std::wstring AlphaText(double alpha);
// The edge-width and edge-opacity labels: "-" without an effect, else
// "W px" and "N %".
std::wstring EdgeWidthText(int effect, int pixels);
std::wstring EdgeAlphaText(int effect, double alpha);

// A point of the preview box, with the thumbnail at (thumbX, thumbY) and of
// size thumbW × thumbH, as a document point: the layer point (x − thumbX) ×
// layer width / thumbW (y alike with the heights) moved by the layer's
// offset. Saturated to int32.
void PreviewToDocument(int x, int y, int thumbX, int thumbY, int thumbW, int thumbH, const neet::CMangaLayer& layer,
                       int* docX, int* docY);

}  // namespace layer_property
