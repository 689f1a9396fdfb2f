#pragma once
// The names of the document window's click-menu items that are addressed by
// kind: the check marks (mdi_child_input.cpp) and the commands
// (mdi_child_commands.cpp) read the same tables.

// Brush snap kinds 0..7 (neet::TMangaAlignBrush) in the brush menu.
inline constexpr const char* kBrushSnapItems[] = {"ItemSnapNone", "ItemSnapPara",   "ItemSnapXY",    "ItemSnapFour",
                                                  "ItemSnapRad",  "ItemSnapCircle", "ItemSnapCurve", "ItemSnap3D"};
// Shape snap kinds 0..3 (neet::TMangaAlignShape) in the shape menu.
inline constexpr const char* kShapeSnapItems[] = {"ItemShapeNone", "ItemShapeGrid", "ItemShapeRuler",
                                                  "ItemShapeRuler2"};

// The three frame-division items each menu carries under its own names.
struct DivisionItems {
  const char* row;
  const char* column;
  const char* koma;
};
// In the order shape menu, brush menu, division menu.
inline constexpr DivisionItems kDivisionItems[] = {{"RowDivItem", "ColumnDivItem", "KomaDivItem"},
                                                   {"RowDivItem2", "ColumnDivItem2", "KomaDivItem2"},
                                                   {"RowDivItem3", "ColumnDivItem3", "KomaDivItem3"}};
