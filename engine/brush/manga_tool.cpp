/*
 * Holds the active tool group beside a separate mode for each of six groups, and answers questions
 * about the input a tool takes. SetMode and GetMode both reach the modes through ModeField, so a
 * new group with a mode needs a case there. The UI tests combine group and mode, but for brushes
 * they read brushMode from the control state.
 */
#include "engine/brush/manga_tool.h"

#include "engine/brush/manga_control.h"

namespace neet {

void CMangaTool::Copy(const CMangaTool* other) {
  if (!other) return;
  toolGroup = other->toolGroup;
  brushTool = other->brushTool;
  fillTool = other->fillTool;
  selectTool = other->selectTool;
  pathTool = other->pathTool;
  moveTool = other->moveTool;
  viewTool = other->viewTool;
  extNumber = other->extNumber;
}

// Null marks a group without a mode, such as groupText, so callers must test the result before
// using it.
int32_t CMangaTool::* CMangaTool::ModeField(int g) {
  switch (g) {
    case groupBrush: return &CMangaTool::brushTool;
    case groupFill: return &CMangaTool::fillTool;
    case groupPath: return &CMangaTool::pathTool;
    case groupSelect: return &CMangaTool::selectTool;
    case groupMove: return &CMangaTool::moveTool;
    case groupView: return &CMangaTool::viewTool;
    default: return nullptr;
  }
}

void CMangaTool::SetMode(int v) {
  // Writes the active group's mode only; in a group without one, v is dropped.
  if (int32_t CMangaTool::* field = ModeField(toolGroup)) this->*field = v;
}

int CMangaTool::GetMode(int g) const {
  const int32_t CMangaTool::* field = ModeField(g);
  // A 0 can mean either mode 0 or a group without modes.
  return field ? this->*field : 0;
}

bool CMangaTool::UIPolygon(const CMangaControl* control) const {
  // Without a control the brush shape is unknown, and the answer is false.
  if (IsBrush()) return control && (control->brushMode == 2 || control->brushMode == 3);
  if (IsFill()) return fillTool == 2 || fillTool == 3 || fillTool == 5;
  return IsSelectPolygon();
}

bool CMangaTool::UICurve(const CMangaControl* control) const {
  return IsBrush() && control && control->brushMode == 6;
}

bool CMangaTool::UIRect() const {
  if (IsFill()) return fillTool == 0 || fillTool == 1 || fillTool == 6;
  return IsSelect() && (selectTool == 0 || selectTool == 1);
}

bool CMangaTool::UIShiftSnap() const { return IsGrad() || IsViewRuler() || IsDiv(); }

bool CMangaTool::TypeEdit() const {
  switch (toolGroup) {
    case groupBrush:
    case groupFill:
    case groupPath:
    case groupMove:
    case groupText:
    case groupGrad:
      return true;
    default:
      return false;
  }
}

bool CMangaTool::ShapeSnappable() const {
  switch (toolGroup) {
    case groupFill:
    case groupPath:
    case groupDiv:
    case groupMove:
    case groupText:
    case groupGrad:
      return true;
    case groupSelect:
      return selectTool != 5;
    default:
      return false;
  }
}

CMangaTool& MangaTool() {
  // Built on the first call and shared by every caller.
  static CMangaTool tool;
  return tool;
}

}  // namespace neet
