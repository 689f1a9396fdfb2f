#pragma once
// Brush-size candidates: the diameters (pixels, 1..2000) that the larger
// and smaller size commands step through and the size picker offers. The
// list keeps the user's order: it is never sorted and may hold duplicates;
// "next" and "previous" mean list order, which is ascending only for the
// built-in list.
//
// The picker lays the candidates out in cells of 40 × 50 pixels, five to a
// row, at most ten rows. Everything here is free of Qt so the rules can be
// tested without a display.
#include <string>
#include <vector>

// The 30 built-in candidates, ascending.
std::vector<double> BuiltInBrushSizes();

// The index of the candidate nearest to size: the first of equally near
// ones (only a strictly smaller distance replaces the best, starting from
// 99999), 0 when none comes within 99999, −1 for an empty list.
int NearestBrushSizeIndex(const std::vector<double>& list, double size);

// The diameter after one step from size: the candidate after (before) the
// nearest one when the nearest is not above (below) size and one follows
// (precedes) it in the list; else the nearest itself. size itself for an
// empty list.
double StepLarger(const std::vector<double>& list, double size);
double StepSmaller(const std::vector<double>& list, double size);

// One editor line: a whole size without a point, any other with up to 15
// significant digits and no trailing zeros.
std::wstring BrushSizeText(double size);
// The editor's text: one line per candidate, in list order.
std::wstring BrushSizeListText(const std::vector<double>& list);
// The candidates of an editor's text: each line read as a finite number,
// blanks around it ignored (other lines, empty ones too, skipped silently),
// clamped to 1..2000, in order. No line with a value gives the built-in candidates.
std::vector<double> ParseSizeList(const std::wstring& text);

// The picker's label: the size truncated to a whole number, or with one
// decimal when it has a fraction and is below 100 (8.5 → "8.5", 150.5 →
// "150").
std::wstring BrushSizeLabel(double size);

// Picker geometry.
inline constexpr int kSizeCellWidth = 40;
inline constexpr int kSizeCellHeight = 50;
inline constexpr int kSizePickerWidth = 200;
inline constexpr int kSizePickerMaxRows = 10;
// The picker's height for n candidates: 50 a row, at most ten rows.
int BrushSizePickerHeight(size_t count);
// The cell under the client point (x, y) of a picker of the given width:
// x / 40 + columns × (y / 50), or −1 left of or above the picker and right
// of its columns. The cell is not checked against the candidates.
int BrushSizePickerCell(int x, int y, int width);

// The status text of the brush-control window's diameter: label + ": " +
// the size truncated to one decimal ("99.9", whole from 100 on, rounded
// half away from zero) + " [px]", and with dpi > 0 (a document is open)
// "  " + millimetres with two decimals + " [mm]".
std::wstring DiameterCaption(const std::wstring& label, double size, int dpi);
// label + ": " + round(ratio × 100) + " [%]" (minimum width, opacity).
std::wstring PercentCaption(const std::wstring& label, double ratio);

// The candidates file "brush_size.xml" in the settings folder (with the
// closing '/'). A file that cannot be read gives the built-in candidates
// and is put aside as "brush_size.xml.broken-<stamp>" when it is read, or
// at the latest before the first write, so the user's list is never lost
// to the defaults.
class BrushSizeFile {
 public:
  explicit BrushSizeFile(std::wstring folder) : folder_(std::move(folder)) {}
  std::wstring FileName() const { return folder_ + L"brush_size.xml"; }
  // The file's candidates into list (left as it is when the file is missing
  // or unreadable; a readable empty list gives an empty list). False only
  // for a file that exists and cannot be read.
  bool Open(std::vector<double>& list);
  // Writes the list atomically; an unreadable file not yet put aside is
  // put aside first, and while that fails nothing is written (false).
  bool Save(const std::vector<double>& list);
  // Where an unreadable file was kept; empty while none was.
  const std::wstring& KeptFile() const { return kept_; }

 private:
  bool KeepDamagedFile();

  std::wstring folder_;
  bool damagedInPlace_ = false;
  std::wstring kept_;
};
