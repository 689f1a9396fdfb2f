/*
 * Keeps the list of brush sizes offered to the user: it steps through the list, converts it to and
 * from editable text, lays out the picker grid, words the captions and loads or saves the file.
 * Stepping in both directions rests on NearestBrushSizeIndex and expects an ascending list. The
 * file methods share a flag for a damaged file still in place; Open sets it, and Save writes
 * nothing until that file has been moved aside.
 */
#include "app/brushlayer/brush_sizes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/base/file_access.h"
#include "engine/base/file_ops.h"
#include "engine/base/text_encoding.h"
#include "engine/base/units.h"
#include "engine/files/brush_size_file.h"

#include "app/brushlayer/brush_design_rules.h"

namespace {

constexpr double kMinSize = 1;
constexpr double kMaxSize = 2000;
// Larger than any gap between two sizes in 1..2000, so the first entry compared replaces it.
constexpr double kNoDistance = 99999;
constexpr int kColumns = kSizePickerWidth / kSizeCellWidth;

// Numbers are written in the "C" form whatever the user's locale.
std::wstring Format(double value, std::chars_format format, int precision) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
  // A number too long for the buffer, such as 1e100 in fixed form, becomes "0".
  if (result.ec != std::errc()) return L"0";
  return std::wstring(text, result.ptr);
}

// Half away from zero, as the captions round.
double RoundHalfAway(double v) { return std::round(v); }

}  // namespace

std::vector<double> BuiltInBrushSizes() {
  return {1,   2,   3,   4,   5,   6,   7,   8,   9,    10,   12,   15,   20,   30,   40,
          50,  70,  100, 150, 200, 250, 300, 400, 500,  700,  1000, 1200, 1500, 1700, 2000};
}

// The strict comparison lets the earlier entry win a tie: in the built-in list, 11 is as near to
// 10 as to 12 and gives the index of 10.
int NearestBrushSizeIndex(const std::vector<double>& list, double size) {
  if (list.empty()) return -1;
  int best = 0;
  double distance = kNoDistance;
  for (size_t i = 0; i < list.size(); ++i) {
    const double d = std::fabs(list[i] - size);
    if (d < distance) {
      distance = d;
      best = int(i);
    }
  }
  return best;
}

// The nearest entry is the answer when it already lies above size, otherwise the one after it.
// With the built-in list, 14 gives 15 directly, while 13 is nearest to 12 and moves on to 15. At
// the end of the list the last entry is returned.
double StepLarger(const std::vector<double>& list, double size) {
  const int i = NearestBrushSizeIndex(list, size);
  if (i < 0) return size;
  const double v = list[size_t(i)];
  return v <= size && size_t(i) + 1 < list.size() ? list[size_t(i) + 1] : v;
}

// Mirrors StepLarger: 13 gives 12 directly, while 14 is nearest to 15 and moves back to 12.
double StepSmaller(const std::vector<double>& list, double size) {
  const int i = NearestBrushSizeIndex(list, size);
  if (i < 0) return size;
  const double v = list[size_t(i)];
  return v >= size && i > 0 ? list[size_t(i) - 1] : v;
}

std::wstring BrushSizeText(double size) {
  // Whole numbers are written in plain digits, because the general form could switch to an
  // exponent.
  if (std::isfinite(size) && size == std::trunc(size) && std::fabs(size) < 1e15)
    return Format(size, std::chars_format::fixed, 0);
  return Format(size, std::chars_format::general, 15);
}

std::wstring BrushSizeListText(const std::vector<double>& list) {
  std::wstring text;
  for (double size : list) text += BrushSizeText(size) + L"\n";
  return text;
}

std::vector<double> ParseSizeList(const std::wstring& text) {
  std::vector<double> list;
  std::wistringstream lines(text);
  std::wstring line;
  while (std::getline(lines, line)) {
    // Text with Windows line ends leaves a carriage return here, which ParseNumber does not count
    // as a blank.
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    // The finite-only parser: "nan", "inf" and "1e999" are no sizes. Blanks
    // around a number are no reason to drop it.
    double value = 0;
    if (!brush_design::ParseNumber(line, value)) continue;
    // Out-of-range sizes are pulled in, not dropped: 0 becomes 1 and 5000 becomes 2000. Order and
    // duplicates stay as typed.
    list.push_back(std::clamp(value, kMinSize, kMaxSize));
  }
  if (list.empty()) list = BuiltInBrushSizes();
  return list;
}

// The fraction is cut, not rounded, from 100 up: 12.5 shows as "12.5" but 150.7 as "150".
std::wstring BrushSizeLabel(double size) {
  if (size != std::trunc(size) && size < 100) return Format(size, std::chars_format::fixed, 1);
  return Format(std::trunc(size), std::chars_format::fixed, 0);
}

int BrushSizePickerHeight(size_t count) {
  // Rounds up so that a partly filled last row gets its full height; no entries give height 0.
  const size_t rows = (count + kColumns - 1) / kColumns;
  return int(std::min<size_t>(rows, kSizePickerMaxRows)) * kSizeCellHeight;
}

// The strip to the right of the last whole column belongs to no cell. The row is not limited, so
// the caller must compare the result with the number of entries.
int BrushSizePickerCell(int x, int y, int width) {
  const int columns = width / kSizeCellWidth;
  if (x < 0 || y < 0 || x / kSizeCellWidth >= columns) return -1;
  return x / kSizeCellWidth + columns * (y / kSizeCellHeight);
}

std::wstring DiameterCaption(const std::wstring& label, double size, int dpi) {
  // Cutting to tenths first keeps 99.96 at "99.9" instead of letting the format round it to
  // "100.0".
  const double d = std::trunc(size * 10) / 10;
  std::wstring text = label + L": ";
  text += d >= 100 ? Format(RoundHalfAway(d), std::chars_format::fixed, 0) : Format(d, std::chars_format::fixed, 1);
  text += L" [px]";
  // Ten times the pixels in centimetres is the same number as the diameter in millimetres.
  if (dpi > 0) text += L"  " + Format(neet::Pixel2Cm(d * 10, dpi), std::chars_format::fixed, 2) + L" [mm]";
  return text;
}

std::wstring PercentCaption(const std::wstring& label, double ratio) {
  return label + L": " + Format(RoundHalfAway(ratio * 100), std::chars_format::fixed, 0) + L" [%]";
}

bool BrushSizeFile::Open(std::vector<double>& list) {
  const std::wstring path = FileName();
  if (!neet::IsFileExists(path)) return true;
  // Starts as a copy of the caller's list, so that a later difference shows the file was read even
  // when ok is false. A missing file has already returned true with the list unchanged.
  std::vector<double> read = list;
  const bool ok = neet::OpenBrushSize(path, read);
  // A readable file with no entries comes back as an empty list; a file
  // that could not be read leaves the list untouched.
  if (ok || read != list) {
    list = std::move(read);
    return true;
  }
  // Set before the call, which does nothing while the flag is clear. If the move fails the flag
  // stays set, and Save tries again.
  damagedInPlace_ = true;
  KeepDamagedFile();
  return false;
}

bool BrushSizeFile::KeepDamagedFile() {
  if (!damagedInPlace_) return true;
  std::wstring kept;
  if (!neet::KeepFileAside(folder_, L"brush_size.xml", kept)) return false;
  damagedInPlace_ = false;
  kept_ = kept;
  return true;
}

bool BrushSizeFile::Save(const std::vector<double>& list) {
  // The user's file is never written over while it could not be kept.
  if (!KeepDamagedFile()) return false;
  return neet::SaveBrushSize(FileName(), list);
}
