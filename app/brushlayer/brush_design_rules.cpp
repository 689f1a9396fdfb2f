/*
 * Holds the tables and arithmetic behind the brush design dialog; it keeps no state beyond
 * constant tables. GroupOf picks a kind's group, TypeRows gives that group's rows, and a row's
 * position is the index that TypeIndex returns and ApplyType takes back. The size functions keep
 * their results within the limits of CBrushInfo, and the parsers write their output only on
 * success.
 */
#include "app/brushlayer/brush_design_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/base/number_strings.h"
#include "engine/base/text_encoding.h"

namespace brush_design {

using neet::CBrushInfo;

TypeGroup GroupOf(neet::TBrushType type) {
  switch (type) {
    case neet::brushProgram: return TypeGroup::script;
    case neet::brushBitmap:
    case neet::brushBitmapWC:
    case neet::brushScatter:
    case neet::brushScatterWC:
    case neet::brushPattern: return TypeGroup::bitmap;
    default: return TypeGroup::basic;
  }
}

// The tables are built on first use and live until the program ends, so callers may keep the
// reference. Reordering rows changes both the list shown and the meaning of an index.
const std::vector<TypeRow>& TypeRows(TypeGroup group) {
  static const std::vector<TypeRow> basic = {
      {neet::brushPen, 0, &CBrushInfo::SetPen},     {neet::brushErase, 1, &CBrushInfo::SetErase},
      {neet::brushWC, 2, &CBrushInfo::SetWC},       {neet::brushAir, 3, &CBrushInfo::SetAir},
      {neet::brushEdge, 4, &CBrushInfo::SetEdge},   {neet::brushBlur, 5, &CBrushInfo::SetBlur},
      {neet::brushFinger, 6, &CBrushInfo::SetFinger},
  };
  static const std::vector<TypeRow> script = {{neet::brushProgram, 7, &CBrushInfo::SetProgram}};
  static const std::vector<TypeRow> bitmap = {
      {neet::brushBitmap, 8, &CBrushInfo::SetBitmap},       {neet::brushBitmapWC, 12, &CBrushInfo::SetBitmapWC},
      {neet::brushScatter, 9, &CBrushInfo::SetScatter},     {neet::brushScatterWC, 10, &CBrushInfo::SetScatterWC},
      {neet::brushPattern, 13, &CBrushInfo::SetPattern},
  };
  switch (group) {
    case TypeGroup::script: return script;
    case TypeGroup::bitmap: return bitmap;
    default: return basic;
  }
}

// Scatter, for example, gives 2, its place in the bitmap table. An unlisted kind falls back to 0,
// which cannot be told from a real match on the first row.
int TypeIndex(neet::TBrushType type) {
  const std::vector<TypeRow>& rows = TypeRows(GroupOf(type));
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].type == type) return int(i);
  return 0;
}

bool ApplyType(CBrushInfo& brush, TypeGroup group, int index) {
  const std::vector<TypeRow>& rows = TypeRows(group);
  if (index < 0 || size_t(index) >= rows.size()) return false;
  (brush.*rows[size_t(index)].setter)();
  return true;
}

bool DefaultOpacityByPressure(neet::TBrushType type) {
  switch (type) {
    case neet::brushWC:
    case neet::brushAir:
    case neet::brushScatter:
    case neet::brushScatterWC:
    case neet::brushFinger:
    case neet::brushBitmapWC: return true;
    default: return false;
  }
}

double DefaultSize(neet::TBrushType type) { return type == neet::brushPen || type == neet::brushErase ? 10.0 : 50.0; }

int DefaultMinimumWidth(neet::TBrushType type) {
  switch (type) {
    case neet::brushWC:
    case neet::brushAir: return 70;
    case neet::brushBlur:
    case neet::brushPattern:
    case neet::brushBitmap:
    case neet::brushScatter:
    case neet::brushScatterWC:
    case neet::brushBitmapWC: return 50;
    default: return 0;
  }
}

// The band is chosen by the size before the step, so at a boundary a step down uses the upper
// band's width: 200 goes to 190, 100 to 95 and 30 to 28.
double StepSize(double v, int direction) {
  const int d = direction < 0 ? -1 : 1;
  double size;
  if (v < 10) {
    size = v + 0.5 * d;
  } else {
    // v is finite and below the clamp here or far above it; the sums are
    // taken in 64 bits so that no typed size overflows.
    const double lifted = std::min(v, 1e9);
    if (lifted < 30) {
      // Dropping the fraction lands on whole pixels: 12.5 goes up to 13 and down to 11.
      size = std::trunc(lifted + d);
    } else if (lifted < 100) {
      // Clearing the lowest bit rounds down to an even number, so 35 goes up to 36 (from 37) and
      // down to 32 (from 33).
      size = double(int64_t(lifted + 2 * d) & ~int64_t(1));
    } else if (lifted < 200) {
      const int64_t t = int64_t(lifted + 5 * d);
      // Rounds down to a multiple of five after the step: 103 goes up to 105 (from 108) and down
      // to 95 (from 98).
      size = double(t - t % 5);
    } else {
      const int64_t t = int64_t(lifted + 10 * d);
      size = double(t - t % 10);
    }
  }
  return std::clamp(size, CBrushInfo::kMinDiameter, CBrushInfo::kMaxDiameter);
}

// In a box 100 wide, x = 25 gives 0.5, x = 50 gives 1 and x = 75 gives 2.5. The half width is at
// least 1, so a box of width 0 or 1 causes no division by zero.
double ExponentFromX(int x, int width) {
  const int half = std::max(width / 2, 1);
  if (x < half) {
    const double e = double(x) / half;
    return e <= 0 ? 0.01 : e;
  }
  return double(x - half) / half * 3.0 + 1.0;
}

// Each segment starts where the one before ended, which keeps the curve unbroken. Only full 4 px
// steps are drawn: a box of side 10 gets two segments and stops at x = 8.
std::vector<CurveSegment> CurveSegments(const CBrushInfo& brush, int w) {
  std::vector<CurveSegment> out;
  if (w <= 0) return out;
  double previous = w;
  for (int x = 0; x + 4 <= w; x += 4) {
    // The curve is sampled at the segment's right end as a fraction of the box; subtracting from w
    // turns it upright, as pixel rows grow downward.
    const double y = w - brush.Control(double(x + 4) / w) * w;
    out.push_back({int(x + 0.5), int(previous + 0.5), int(x + 4 + 0.5), int(y + 0.5)});
    previous = y;
  }
  return out;
}

bool ParseNumber(const std::wstring& text, double& value) {
  // An input method types its own wide blank (U+3000) with the space bar.
  constexpr const wchar_t* kBlanks = L" \t\u3000";
  // Text that is empty or all blanks stops at the next test; past it, the search from the end must
  // find a character, so the length below is at least 1.
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::wstring::npos) return false;
  const size_t last = text.find_last_not_of(kBlanks);
  return neet::ParseTypedDouble(std::wstring_view(text).substr(first, last - first + 1), value);
}

bool ParseSize(const std::wstring& text, double& size) {
  double v = 0;
  if (!ParseNumber(text, v)) return false;
  size = std::clamp(v, CBrushInfo::MinR(), CBrushInfo::kMaxDiameter);
  return true;
}

std::wstring SizeText(double size) { return neet::utf8_to_unicode(neet::DoubleToString(size, 1)); }

bool HasFolderPart(const std::wstring& path) { return path.find_first_of(L"/\\") != std::wstring::npos; }

}  // namespace brush_design
