#pragma once
// The brush list file ("brush.xml"): the brushes of the brush window, the
// groups they are sorted into and the selected brush.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Root>
//     <Brushes>
//       <Brush type="pen" name="A" group="-1" R="10" minR="0" control="1"
//              alpha="1" pressWidth="true" pressTrans="false" iriNuki="false"/>
//     </Brushes>
//     <Groups><Group name="Inks" expand="true"/></Groups>
//     <Active index="0"/>
//     <Version ver="1"/>
//   </Root>
//
// "Brush" attributes, in this order: type (the kind's keyword; the kinds
// never stored in a list are written "pen"), name (UTF-8), group (index into
// the groups, -1 for none), R (diameter), minR, control (pressure exponent),
// alpha, pressWidth, pressTrans; then "file" for script brushes (the script)
// and for the kinds drawing with a tip image (the image), "softEdge" for the
// kinds that have one, "iriNuki" for pens, and "option0" .. "option(n-1)" for
// the n property slots in use (all ten for script brushes, whose scripts may
// be unreadable when the list is written). Numbers are in the general number
// format.
//
// Files without a version (or "ver" not a number) hold the slots of the
// bitmap and scatter kinds in their earlier order; the reader converts them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/brush/brush_info.h"

namespace neet {

// One group of the brush list.
struct CBrushListGroup {
  bool expand = true;  // its brushes are shown in the list
  std::wstring name;
};

// The brush list of the brush window and the panels that show it. Entries are
// shared: the drawing state draws with the selected entry itself, so an edit
// of the entry acts on the current brush at once.
using BrushList = std::vector<std::shared_ptr<CBrushInfo>>;

// A list of copies of the brushes, in order.
BrushList MakeBrushList(const std::vector<CBrushInfo>& brushes);
// Copies of the entries, in order; null entries are left out.
std::vector<CBrushInfo> BrushValues(const BrushList& list);

// What OpenBrush found.
enum class TBrushListRead {
  read,        // every brush was read whole
  readPartly,  // brushes were read, but not every one whole: a brush with a
               // number that cannot be read keeps its defaults after it
  missing,  // no file at the path
  damaged,  // a file that is no brush list (unreadable, not XML, no
            // "Root", or one holding neither "Brushes" nor "Groups") or
            // whose brushes could none be read whole
  noBrush,  // a brush list holding no brush (groups may have been read)
};

// Replaces the file at path atomically; false, with the old file kept, when
// it cannot be written.
bool SaveBrush(const std::wstring& path, const std::vector<CBrushInfo>& brushes,
               const std::vector<CBrushListGroup>& groups, int32_t active);

// False, with both lists unchanged, for a missing, unreadable or malformed
// file, one without "Root" or one whose "Root" holds neither "Brushes" nor
// "Groups". Otherwise each of "Brushes" and "Groups" that
// is present replaces its list, and "Active" gives *active. A brush with a
// number that cannot be read keeps the fields read before it, is still
// added, and does not count; the result is true when at least one brush was
// read whole (*outcome then tells whether all were).
//
// Everything read is brought into range: diameters to 1..2000, minR and
// alpha to 0..1, control to 0.01..4, the slots to their ranges; a group
// index outside the groups becomes -1. *active (may be null) always ends as
// an index into brushes, or -1 when brushes is empty: an index that is
// missing, empty, unreadable or outside 0..count-1 becomes 0.
// *outcome (may be null) tells why the result is false.
bool OpenBrush(const std::wstring& path, std::vector<CBrushInfo>& brushes,
               std::vector<CBrushListGroup>& groups, int32_t* active, TBrushListRead* outcome = nullptr);

}  // namespace neet
