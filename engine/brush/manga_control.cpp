/*
 * Sets up the built-in brushes and resolves which one a tool uses, with normalBrush standing in
 * when the selected list entry has expired.
 */
#include "engine/brush/manga_control.h"

#include <utility>

#include "engine/brush/manga_tool.h"

namespace neet {

CMangaControl::CMangaControl() {
  stroke.SetInfo(&normalBrush);
  eraserBrush.SetErase();
  eraserBrush.minR = 0.0;
  patternBrush.SetPattern();
  patternBrush.curR = 30.0;
}

CBrushInfo* CMangaControl::BrushNormal() {
  // The temporary lock ends on return, so the raw pointer stays valid only while another owner
  // keeps the entry.
  if (std::shared_ptr<CBrushInfo> brush = current.lock()) return brush.get();
  return &normalBrush;
}

CBrushInfo* CMangaControl::ToolBrush(const CMangaTool& tool) {
  if (tool.IsBrushErase()) return &eraserBrush;
  if (tool.IsBrushStamp()) return &patternBrush;
  return BrushNormal();
}

void CMangaControl::SwapColor() { std::swap(color, colorBG); }

void CMangaControl::InitColor() {
  color = Bpp32(0xff000000u);
  colorBG = Bpp32(0xffffffffu);
}

}  // namespace neet
