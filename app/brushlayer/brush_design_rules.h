#pragma once
// The rules of the brush design dialog that need no display: which kinds its
// style list offers for a brush, the defaults a kind brings, the steps of the
// size arrows, the pressure exponent picked in the pressure box and the
// curve drawn there, and how a typed size is read. No Qt, so that the rules
// are tested headless; TFormBrushDesign applies them to its controls.
//
// Sizes are pixels (1..2000 as CBrushInfo keeps them); minimum widths are
// percent of the diameter.
#include <string>
#include <utility>
#include <vector>

#include "engine/brush/brush_info.h"

namespace brush_design {

// The style list shows the kinds of the brush's own group only, so a design
// never turns an ordinary brush into one that needs a file.
enum class TypeGroup { basic, script, bitmap };

struct TypeRow {
  neet::TBrushType type;
  int nameMessage;                     // BrushDesignStr number of its name
  void (neet::CBrushInfo::*setter)();  // the kind's preset
};

// The group of a kind; the kinds never stored in a list (6, 7, 8, 10) and
// unknown values give the basic group.
TypeGroup GroupOf(neet::TBrushType type);
// The rows of a group in list order.
const std::vector<TypeRow>& TypeRows(TypeGroup group);
// The row of a kind in its group's list; 0 for a kind not listed.
int TypeIndex(neet::TBrushType type);
// The preset of row index of the group applied to brush; an index outside
// the list applies nothing and returns false.
bool ApplyType(neet::CBrushInfo& brush, TypeGroup group, int index);

// The defaults a kind brings when the user picks it.
// Opacity follows the pressure for water colour, airbrush, scatter, scatter
// water colour, smudge and bitmap water colour.
bool DefaultOpacityByPressure(neet::TBrushType type);
// 10 px for the pen and the eraser, 50 for the rest.
double DefaultSize(neet::TBrushType type);
// 70 % for water colour and airbrush; 50 % for blur, pattern, bitmap,
// scatter, scatter water colour and bitmap water colour; 0 otherwise.
int DefaultMinimumWidth(neet::TBrushType type);

// The size after one click of the size arrows (direction +1 up, −1 down)
// from size v: half pixels below 10, whole pixels below 30, even pixels
// below 100, fives below 200 and tens above; clamped to 1..2000.
double StepSize(double v, int direction);

// The pressure exponent for a press at x of a pressure box `width` wide:
// left of the middle the curve bends up (x / half, at least 0.01), right of
// it down, from 1 to just under 4.
double ExponentFromX(int x, int width);

// The segments of the pressure curve in a box of side w, 4 px apart, as
// pixel points (x0, y0, x1, y1), y growing downward from the bottom w.
struct CurveSegment {
  int x0, y0, x1, y1;
};
std::vector<CurveSegment> CurveSegments(const neet::CBrushInfo& brush, int w);

// A typed number: the whole text a finite number in the "C" locale, blanks
// (also the wide one of an input method) at either end ignored. False leaves
// value as it was.
bool ParseNumber(const std::wstring& text, double& value);
// A typed size: the whole text a finite number ("nan", "inf", blanks and
// trailing text refused), clamped to 1..2000. False leaves size as it was.
bool ParseSize(const std::wstring& text, double& size);
// A size as the size box shows it: at most one decimal.
std::wstring SizeText(double size);

// A script file field names a file outside the script folder when it holds
// a folder part, in either separator ('/' or '\').
bool HasFolderPart(const std::wstring& path);

}  // namespace brush_design
