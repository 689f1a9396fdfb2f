#pragma once
// CBrushStroke: the input stroke together with the brush definition it is
// drawn with (borrowed; null until set).
#include "engine/brush/brush_info.h"
#include "engine/brush/stroke.h"

namespace neet {

class CBrushStroke : public CStroke {
 public:
  CBrushStroke() = default;

  void SetInfo(CBrushInfo* brush) { info = brush; }
  CBrushInfo* Info() const { return info; }

  CBrushInfo* info = nullptr;
};

}  // namespace neet
