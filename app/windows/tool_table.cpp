/*
 * Links tool numbers to the tool object and draws the grid of tool icons. A number is a row in
 * kRows: ApplyTool calls that row's setter, and ToolIndex finds the number again by asking the
 * tool's predicates. The grid functions share kCell as the cell pitch, so hit testing, canvas size
 * and drawing have to change together. DrawGrid paints from back to front: background, icon, then
 * the focus ring of the active cell.
 */
#include "app/windows/tool_table.h"

#include <array>

#include "engine/brush/manga_tool.h"
#include "engine/draw/line_draw.h"
#include "engine/image/blt_info.h"
#include "engine/image/image32.h"

#include "platform/qt/dark_scheme.h"

namespace tool_table {

namespace {

using T = neet::CMangaTool;

// The position in this array is the tool number, and kProbes repeats those numbers by hand. Moving
// or inserting a row therefore means renumbering the probes too.
constexpr std::array<ToolRow, kToolCount> kRows = {{
    {&T::SetBrushNormal, "ImageBrushBrush", "ActionToolBrush"},
    {&T::SetBrushEraser, "ImageBrushErase", "ActionToolEraser"},
    {&T::SetBrushDot, "ImageBrushDot", "ActionToolDot"},
    {&T::SetBrushStamp, "ImageBrushStamp", "ActionToolStamp"},
    {&T::SetFillRect, "ImageFillRect", "ActionToolFillRect"},
    {&T::SetFillEllipse, "ImageFillEllipse", "ActionToolFillEllipse"},
    {&T::SetFillPolygon, "ImageFillPoly", "ActionToolFillPolygon"},
    {&T::SetFillLine, "ImageFillLine", "ActionToolLine"},
    {&T::SetFillFrame, "ImageFillFrame", "ActionToolFrame"},
    {&T::SetFillFrameRect, "ImageFillFrameRect", "ActionToolFrameRect"},
    {&T::SetPath, "ImagePathObject", "ActionToolObject"},
    {&T::SetDiv, "ImageKnife", "ActionToolDivide"},
    {&T::SetFillBucket, "ImageFillBucket", "ActionToolBucket"},
    {&T::SetGrad, "ImageMaterialGrad", "ActionToolGrad"},
    {&T::SetText, "ImageText", "ActionToolText"},
    {&T::SetMove, "ImageMove", "ActionToolMove"},
    {&T::SetSelectRect, "ImageSelectRect", "ActionToolSelectRect"},
    {&T::SetSelectEllipse, "ImageSelectEllipse", "ActionToolSelectEllipse"},
    {&T::SetSelectPolygon, "ImageSelectPoly", "ActionToolSelectPolygon"},
    {&T::SetSelectRope, "ImageSelectNawa", "ActionToolSelectLasso"},
    {&T::SetSelectWand, "ImageSelectWand", "ActionToolSelectMagic"},
    {&T::SetSelectPen, "ImageSelectPen", "ActionToolSelectPen"},
    {&T::SetViewSpoit, "ImageViewSpoit", "ActionToolSpoit"},
    {&T::SetViewRuler, "ImageViewRuler", "ActionToolRuler"},
    {&T::SetViewMove, "ImageViewMove", "ActionToolHandMove"},
    {&T::SetViewRot, "ImageViewRot", "ActionToolHandRot"},
}};

// Rows 1..25 in the order their predicates are asked; the brush (0) is what
// remains.
struct Probe {
  bool (T::*is)() const;
  int index;
};
// The array size is fixed by kToolCount, so leaving out an entry would still compile but leave a
// null member pointer for ToolIndex to call.
constexpr std::array<Probe, kToolCount - 1> kProbes = {{
    {&T::IsBrushErase, 1},     {&T::IsBrushDot, 2},        {&T::IsBrushStamp, 3},
    {&T::IsFillRect, 4},       {&T::IsFillEllipse, 5},     {&T::IsFillPolygon, 6},
    {&T::IsFillLine, 7},       {&T::IsFillFrame, 8},       {&T::IsFillFrameRect, 9},
    {&T::IsPath, 10},          {&T::IsDiv, 11},            {&T::IsFillBucket, 12},
    {&T::IsGrad, 13},          {&T::IsText, 14},           {&T::IsMove, 15},
    {&T::IsSelectRect, 16},    {&T::IsSelectEllipse, 17},  {&T::IsSelectPolygon, 18},
    {&T::IsSelectRope, 19},    {&T::IsSelectWand, 20},     {&T::IsSelectPen, 21},
    {&T::IsViewSpoit, 22},     {&T::IsViewRuler, 23},      {&T::IsViewMove, 24},
    {&T::IsViewRot, 25},
}};

}  // namespace

// There is no range check here, unlike in ApplyTool; the caller must pass 0..kToolCount - 1.
const ToolRow& Row(int i) { return kRows[static_cast<size_t>(i)]; }

bool ApplyTool(int index, neet::CMangaTool& tool) {
  if (index < 0 || index >= kToolCount) return false;
  (tool.*kRows[static_cast<size_t>(index)].set)();
  return true;
}

int ToolIndex(const neet::CMangaTool& tool) {
  for (const Probe& p : kProbes) {
    // The first predicate that holds decides, so the order matters if two can be true for the same
    // tool.
    if ((tool.*p.is)()) return p.index;
  }
  return 0;
}

int CaptionIndex(const neet::CMangaTool& tool) {
  // Outside the table only the plain brush falls back to row 0.
  const int index = ToolIndex(tool);
  // Row 0 from ToolIndex means either the plain brush or no match at all; asking IsBrushBrush
  // tells them apart, and -1 stands for no match.
  return index == 0 && !tool.IsBrushBrush() ? -1 : index;
}

int OnIndex(int x, int y, int columns, int count) {
  // Negative positions must go first: integer division truncates towards zero, so -1 / kCell would
  // otherwise hit column or row 0.
  if (x < 0 || y < 0) return -1;
  const int column = x / kCell;
  if (column >= columns) return -1;
  const int index = column + columns * (y / kCell);
  // The last row may be partly filled. With 26 tools in 4 columns, column 2 of row 6 gives 2 + 4 ×
  // 6 = 26, which is past the end.
  return index < count ? index : -1;
}

void MakeAlphaImage(neet::CImage32& image) {
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const neet::TBpp32 p = image.PixelGet(x, y);
      // Green becomes the grey level and red the opacity; the source's blue and alpha are dropped.
      image.PixelSetNC(x, y, neet::TBpp32{p.g, p.g, p.g, p.r});
    }
  }
}

void DrawFocus(neet::CImage32* image, int x, int y) {
  const neet::TBpp32 c = neet::Bpp32(kFocusColour);
  // The ring covers a 24 × 24 square. The straight sides stop two pixels short of each corner,
  // which the half-opaque pixels below round off.
  for (int i = 2; i <= 21; ++i) {
    image->PixelSet(x + i, y, c, 255);
    image->PixelSet(x + i, y + 23, c, 255);
    image->PixelSet(x, y + i, c, 255);
    image->PixelSet(x + 23, y + i, c, 255);
  }
  // Three pixels per corner: one on each side and one diagonally inside. The outermost pixel, such
  // as (0, 0), stays unpainted.
  static constexpr int kCorners[12][2] = {{1, 0},  {0, 1},  {1, 1},  {22, 0},  {23, 1},  {22, 1},
                                          {1, 23}, {0, 22}, {1, 22}, {22, 23}, {23, 22}, {22, 22}};
  for (const auto& p : kCorners) image->PixelSet(x + p[0], y + p[1], c, 128);
}

GridSize CanvasSize(int columns, int count) {
  // Rounds up to whole rows: 26 tools in 4 columns need 6 + 1 = 7. columns must not be 0.
  const int rows = count / columns + (count % columns != 0 ? 1 : 0);
  // The 2 extra pixels match the 1-pixel start offset of the cells in DrawGrid.
  return {columns * kCell + 2, rows * kCell + 2};
}

void DrawGrid(neet::CImage32* back, const neet::CImage32* icons, int count, int columns, int active,
              int hover, neet::TBpp32 bg, bool lightLines) {
  back->Fill(bg);
  neet::CBltInfo<neet::TBpp32> info;
  info.type = neet::bltNormal;
  neet::CImage32 turned;
  for (int i = 0; i < count; ++i) {
    const int x = (i % columns) * kCell + 1;
    const int y = (i / columns) * kCell + 1;
    // The active cell stays at full opacity even under the pointer.
    info.alpha = i == hover && i != active ? kHoverOpacity : 255;
    const neet::CImage32* icon = &icons[i];
    if (lightLines) {
      turned = icons[i];
      for (int py = 0; py < turned.Height(); ++py)
        for (int px = 0; px < turned.Width(); ++px)
          turned.PixelSetNC(px, py, neet::Bpp32(platform::LineArtOnDark(turned.PixelGet(px, py).Value())));
      // icon points at turned until the Blt below, so turned has to be declared outside this
      // block.
      icon = &turned;
    }
    back->Blt(&info, x, y, icon);
    // Drawn after the icon so that the ring lies on top of it.
    if (i == active) DrawFocus(back, x, y);
  }
}

void DrawToolImage(neet::CImage32* image, const neet::CImage32& icon) {
  image->Resize(kToolImageWidth, kToolImageHeight);
  image->Fill(neet::Bpp32(0xffffffff));
  neet::CBltInfo<neet::TBpp32> info;
  info.type = neet::bltNormal;
  image->Blt(&info, 0, 0, &icon);
  DrawFrame(image, 64);
}

void DrawFrame(neet::CImage32* image, uint8_t opacity) {
  // The far edges are kept at 1 or more, even for an image one pixel wide or high.
  const int r = image->Width() - 1 > 0 ? image->Width() - 1 : 1;
  const int b = image->Height() - 1 > 0 ? image->Height() - 1 : 1;
  const neet::TBpp32 black = neet::Bpp32(0xff000000);
  neet::DrawLine(image, 0, 0, r, 0, black, opacity);
  neet::DrawLine(image, 0, b, r, b, black, opacity);
  // The vertical sides leave out the first and last row, which the horizontal lines already cover.
  // Blending the corners twice would make them darker than the rest at partial opacity.
  neet::DrawLine(image, 0, 1, 0, b - 1, black, opacity);
  neet::DrawLine(image, r, 1, r, b - 1, black, opacity);
}

}  // namespace tool_table
