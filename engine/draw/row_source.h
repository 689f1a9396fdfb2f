#pragma once
// CRowSource: rows of 32-bit pixels produced on demand, read by the fast
// flood fill (flood_fill.h). The open document implements it with its cache
// of merged-image rows, so a fill never needs the whole document flattened;
// tests implement it over a plain image.
//
// Contract for implementers:
// - Width() and Height() are the size of the image the rows belong to.
// - CacheLine(y, withSelection) returns row y as Width() pixels, or null when
//   y is outside 0 .. Height() − 1, or when withSelection is set and there is
//   no selection. With withSelection set, the selection is blended into the
//   row so that a selected and an unselected pixel of one colour differ.
// - A row returned stays valid and unchanged until the caller that asked for
//   it returns (the fill keeps the pointer for the rest of its run).
// - HasSelection() tells whether rows can be asked for with withSelection.
// The fill calls CacheLine at most once per row and never from more than one
// thread.
#include "engine/image/pixel.h"

namespace neet {

class CRowSource {
 public:
  virtual ~CRowSource() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool HasSelection() const = 0;
  virtual const TBpp32* CacheLine(int y, bool withSelection) = 0;
};

}  // namespace neet
