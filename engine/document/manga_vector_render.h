#pragma once
// The request record for drawing one vector object (CRenderVectorInfo) and
// the thick guide lines the object renderer draws with.
//
// A document point (x, y) lands on the target at
//   ((x + moveX) × scaleX + originX, (y + moveY) × scaleY + originY).
// Every caller starts from the cleared record (all 0, markedVertex −1) and
// sets what it needs: layer content and flattening set finalOutput, the
// canvas view the anchors, move offsets and frame guides, thumbnails
// aaMode 1.
#include <cstdint>

#include "engine/image/image32.h"
#include "engine/image/pixel.h"

namespace neet {

struct CRenderVectorInfo {
  double originX = 0;  // target x of document x 0
  double originY = 0;
  double scaleX = 0;   // target pixels per document pixel
  double scaleY = 0;
  // The layer's anti-aliasing (TLayerAA): 0 each object by its own flag,
  // 1 on, 2 off.
  int32_t aaMode = 0;
  // Rebuild the object's anchors; also the 3D scene's handle display.
  bool collectAnchors = false;
  // A move in progress, document pixels.
  double moveX = 0;
  double moveY = 0;
  // Layer content: no comic template guides, no 3D scenes.
  bool finalOutput = false;
  bool hideText = false;
  // Red frame-division guides of a frame or frame rectangle, with the gaps
  // between frames in target pixels.
  bool frameGuides = false;
  int32_t gapX = 0;
  int32_t gapY = 0;
  // Point of the frame outline whose red cross guides are drawn; −1 none.
  int32_t markedVertex = -1;
};

// A one-pixel line (DrawLine) and its copy one pixel up (X2), or its copies
// one pixel up and down (X3); the Y forms copy one pixel left, or left and
// right.
void DrawLineX2(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t opacity);
void DrawLineX3(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t opacity);
void DrawLineY2(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t opacity);
void DrawLineY3(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t opacity);

}  // namespace neet
