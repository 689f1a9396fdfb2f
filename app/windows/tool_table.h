#pragma once
// The tool window's table of the 26 tools and the drawing of its grid, free
// of Qt so the engine's images and tests can use it directly.
//
// Tool index i (0..25) names one row: the setter that makes the tool current
// in neet::CMangaTool, the name of its icon in the picture store
// (TFormResource) and the main window's action that chooses it. The names
// shown to the user are ToolbarStr(i). Other windows and the settings refer
// to tools by these indices.
//
// The grid: cells of kCell × kCell pixels in kColumns columns, row-major.
// Icons are drawn one pixel in from their cell (cell corner + 1), while hit
// tests start cells at multiples of kCell; both as the window always did.
#include <cstdint>

#include "engine/image/pixel.h"

namespace neet {
class CImage32;
class CMangaTool;
}  // namespace neet

namespace tool_table {

constexpr int kToolCount = 26;
constexpr int kCell = 24;
constexpr int kColumns = 2;
// Index of the selection pen, the one tool that turns the quick mask on.
constexpr int kSelectPen = 21;
// The focus frame's colour, 0xAARRGGBB.
constexpr uint32_t kFocusColour = 0xff316ac5;
// Opacity of a hovered cell that is not the active one.
constexpr uint8_t kHoverOpacity = 128;
// The tool-options window's copy of the current icon.
constexpr int kToolImageWidth = 24;
constexpr int kToolImageHeight = 22;

struct ToolRow {
  void (neet::CMangaTool::*set)();
  const char* icon;    // picture-store name, e.g. "ImageBrushBrush"
  const char* action;  // the main window's action
};

// Row i; i must lie in 0..kToolCount − 1.
const ToolRow& Row(int i);

// Makes tool index current in tool (the row's setter); false, nothing
// changed, for an index outside the table.
bool ApplyTool(int index, neet::CMangaTool& tool);

// The row the tool state belongs to; 0 (the brush) for a state outside the
// table (zoom tools, extension tools, sub-tools not listed). Every move
// sub-tool maps to 15 and every path sub-tool to 10.
int ToolIndex(const neet::CMangaTool& tool);

// The row whose name the tool-options caption shows; −1 (an empty caption)
// for a state outside the table. Differs from ToolIndex only there.
int CaptionIndex(const neet::CMangaTool& tool);

// The tool under client point (x, y) of the grid, −1 outside.
int OnIndex(int x, int y, int columns = kColumns, int count = kToolCount);

// A captured icon (red = coverage, green = grey) becomes grey with alpha:
// each 0xAARRGGBB pixel turns into alpha RR, grey GG.
void MakeAlphaImage(neet::CImage32& image);

// The 24 × 24 focus frame with softened corners at cell corner (x, y).
void DrawFocus(neet::CImage32* image, int x, int y);

// The grid client size: columns × 24 + 2 wide, rows × 24 + 2 high (a
// partial last row counts), without the status bar below it.
struct GridSize {
  int width;
  int height;
};
GridSize CanvasSize(int columns = kColumns, int count = kToolCount);

// Draws the whole grid into back (already sized): background bg, every
// icon alpha-blended at its cell, the hovered one at half opacity unless it
// is the active one, the focus frame on the active one. With lightLines (a
// dark window behind) the icons' grey lines are drawn turned over in
// lightness, so black lines show white.
void DrawGrid(neet::CImage32* back, const neet::CImage32* icons, int count, int columns, int active,
              int hover, neet::TBpp32 bg, bool lightLines);

// The tool-options window's image of an icon: 24 × 22, opaque white, the
// icon at (0, 0), a black frame at opacity 64.
void DrawToolImage(neet::CImage32* image, const neet::CImage32& icon);

// A one-pixel black frame at the given opacity along the image's edges,
// each corner drawn once (an image of side 1 takes 1 for its last index).
// Also frames the tool-options window's stamp previews.
void DrawFrame(neet::CImage32* image, uint8_t opacity);

}  // namespace tool_table
