#pragma once
// The page-setup controls that the new-canvas, new-project and add-page
// dialogs share: the width and height edits with their unit lists, the
// resolution list, and the paper presets applied to them through the
// dialog's size manager.
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace neet {
class CMangaProjectView;
class CUnitSizeManager;
}

struct SizeControls {
  QLineEdit* width;
  QComboBox* unitX;
  QLineEdit* height;
  QComboBox* unitY;
};

// Width row at (x, y), height row 26 below: an edit 66 wide without input
// method (sizes are digits), and a unit list "pixel", "cm", "inch" beside it.
SizeControls MakeSizeControls(QWidget* parent, int x, int y);
// The page-setup group of the project dialogs: the labels "幅", "高さ",
// "規格", "解像度", "レイヤー" at x 8 and their controls at x 78, rows 26
// apart from y 20; the paper and layer lists, listWidth wide, hold the
// items given and select none and the first.
struct PageSetupGroup {
  QLabel* labelWidth;
  QLabel* labelHeight;
  QLabel* labelType;
  QLabel* labelReso;
  QLabel* labelLayer;
  SizeControls size;
  QComboBox* type;
  QComboBox* dpi;
  QComboBox* layer;
};
PageSetupGroup MakePageSetupGroup(QWidget* group, const QStringList& types, const QStringList& layers, int listWidth);

// The editable resolution list: "1200" … "96", text "600", no completion.
QComboBox* MakeDpiCombo(QWidget* parent, int x, int y);

// The list's text as an integer (the whole text, "C" locale).
bool ComboInt(const QComboBox* list, int& value);

// The user chose a unit for one side (width or height): the size is shown
// in it at the list's resolution. Without a resolution nothing converts,
// and the unit list goes back to the unit the size is still shown in;
// false then.
bool SelectSizeUnit(neet::CUnitSizeManager& usm, const QComboBox* dpi, bool width);

// The user typed into one side's edit: the size is taken at the list's
// resolution. A size in pixels or percent needs none and is taken also while
// the resolution is being retyped, or the next resolution would show the
// old size again in place of the typed one; a cm or inch size then waits
// (false) for the owner to take it at the resolution typed next.
bool TakeTypedSize(neet::CUnitSizeManager& usm, const QComboBox* dpi, bool width);

// Both axes set in cm from the texts at the list's resolution
// (SetX/SetY, which rewrite the edits from the pixels); nothing when any
// of the three does not parse.
void UpdateUSM(neet::CUnitSizeManager& usm, const QComboBox* dpi, const QString& width, const QString& height);

// The paper preset row (below rows; others keep "10.0" × "10.0"): both
// axes switch to cm and take the row's texts. textsLast: the texts go into
// the edits after UpdateUSM (the edits keep "21.0"), else before it (the
// edits end as the pixels rewritten, "21").
void ApplyPaperPreset(neet::CUnitSizeManager& usm, const QComboBox* dpi, int row, int rows, bool textsLast);

// A project's page setup in the controls: units, sizes (cm and inch with up
// to four decimals, pixels truncated), resolution text, paper preset (none
// for a row the list does not hold) and layer kind; then the size manager
// takes them (Set), which rewrites both edits (at most two decimals, pixels
// rounded).
void ShowPageSetup(neet::CUnitSizeManager& usm, QComboBox* dpi, QComboBox* type, QComboBox* layer,
                   const neet::CMangaProjectView& project);
