#pragma once
// CMangaTool: the tool the user has chosen, a group and, for each group with
// variants, the variant last chosen there (so returning to a group with a
// setter that names no variant restores it). MangaTool() is the program-wide
// instance; a second instance serves as a snapshot for temporary switches.
//
// Every group predicate is true when toolGroup has the group's value; every
// variant predicate also needs the group's variant field to hold the variant.
// Setters write toolGroup and, when they name one, the variant; nothing else.
#include <cstdint>

namespace neet {

class CMangaControl;

class CMangaTool {
 public:
  enum TGroup : int32_t {
    groupBrush = 0,
    groupFill = 1,
    groupPath = 3,
    groupDiv = 4,       // comic-frame division
    groupSelect = 5,
    groupMove = 6,
    groupView = 7,
    groupText = 8,
    groupGrad = 9,      // gradient
    groupExt = 10,      // extension tools; nothing sets this group
  };

  // Copies the group, the six variants and extNumber, not keepDensity.
  void Copy(const CMangaTool* other);

  bool IsBrush() const { return toolGroup == groupBrush; }
  bool IsBrushBrush() const { return IsVariant(groupBrush, brushTool, 0); }
  bool IsBrushDot() const { return IsVariant(groupBrush, brushTool, 1); }
  bool IsBrushStamp() const { return IsVariant(groupBrush, brushTool, 2); }
  bool IsBrushErase() const { return IsVariant(groupBrush, brushTool, 3); }
  void SetBrushNormal() { Set(groupBrush, brushTool, 0); }
  void SetBrushDot() { Set(groupBrush, brushTool, 1); }
  void SetBrushStamp() { Set(groupBrush, brushTool, 2); }
  void SetBrushEraser() { Set(groupBrush, brushTool, 3); }

  bool IsFill() const { return toolGroup == groupFill; }
  bool IsFillRect() const { return IsVariant(groupFill, fillTool, 0); }
  bool IsFillEllipse() const { return IsVariant(groupFill, fillTool, 1); }
  bool IsFillPolygon() const { return IsVariant(groupFill, fillTool, 2); }
  bool IsFillLine() const { return IsVariant(groupFill, fillTool, 3); }
  bool IsFillBucket() const { return IsVariant(groupFill, fillTool, 4); }
  bool IsFillFrame() const { return IsVariant(groupFill, fillTool, 5); }
  bool IsFillFrameRect() const { return IsVariant(groupFill, fillTool, 6); }
  void SetFillRect() { Set(groupFill, fillTool, 0); }
  void SetFillEllipse() { Set(groupFill, fillTool, 1); }
  void SetFillPolygon() { Set(groupFill, fillTool, 2); }
  void SetFillLine() { Set(groupFill, fillTool, 3); }
  void SetFillBucket() { Set(groupFill, fillTool, 4); }
  void SetFillFrame() { Set(groupFill, fillTool, 5); }
  void SetFillFrameRect() { Set(groupFill, fillTool, 6); }

  bool IsPath() const { return toolGroup == groupPath; }
  bool IsPathVertex() const { return IsVariant(groupPath, pathTool, 0); }
  bool IsPathAdd() const { return IsVariant(groupPath, pathTool, 1); }
  bool IsPathDelete() const { return IsVariant(groupPath, pathTool, 2); }
  bool IsPathPick() const { return IsVariant(groupPath, pathTool, 3); }
  void SetPath() { toolGroup = groupPath; }

  bool IsDiv() const { return toolGroup == groupDiv; }
  void SetDiv() { toolGroup = groupDiv; }

  bool IsSelect() const { return toolGroup == groupSelect; }
  bool IsSelectRect() const { return IsVariant(groupSelect, selectTool, 0); }
  bool IsSelectEllipse() const { return IsVariant(groupSelect, selectTool, 1); }
  bool IsSelectPolygon() const { return IsVariant(groupSelect, selectTool, 2); }
  bool IsSelectRope() const { return IsVariant(groupSelect, selectTool, 3); }
  bool IsSelectWand() const { return IsVariant(groupSelect, selectTool, 4); }
  bool IsSelectPen() const { return IsVariant(groupSelect, selectTool, 5); }
  void SetSelectRect() { Set(groupSelect, selectTool, 0); }
  void SetSelectEllipse() { Set(groupSelect, selectTool, 1); }
  void SetSelectPolygon() { Set(groupSelect, selectTool, 2); }
  void SetSelectRope() { Set(groupSelect, selectTool, 3); }
  void SetSelectWand() { Set(groupSelect, selectTool, 4); }
  void SetSelectPen() { Set(groupSelect, selectTool, 5); }

  bool IsMove() const { return toolGroup == groupMove; }
  bool IsMoveMove() const { return IsVariant(groupMove, moveTool, 0); }
  bool IsMoveRot() const { return IsVariant(groupMove, moveTool, 1); }
  void SetMove() { Set(groupMove, moveTool, 0); }
  void SetRot() { Set(groupMove, moveTool, 1); }

  bool IsView() const { return toolGroup == groupView; }
  bool IsViewMove() const { return IsVariant(groupView, viewTool, 0); }
  bool IsViewRot() const { return IsVariant(groupView, viewTool, 1); }
  bool IsViewSpoit() const { return IsVariant(groupView, viewTool, 2); }
  bool IsViewZoomIn() const { return IsVariant(groupView, viewTool, 3); }
  bool IsViewZoomOut() const { return IsVariant(groupView, viewTool, 4); }
  bool IsViewRuler() const { return IsVariant(groupView, viewTool, 5); }
  void SetViewMove() { Set(groupView, viewTool, 0); }
  void SetViewRot() { Set(groupView, viewTool, 1); }
  void SetViewSpoit() { Set(groupView, viewTool, 2); }
  void SetViewZoomIn() { Set(groupView, viewTool, 3); }
  void SetViewZoomOut() { Set(groupView, viewTool, 4); }
  void SetViewRuler() { Set(groupView, viewTool, 5); }

  bool IsText() const { return toolGroup == groupText; }
  void SetText() { toolGroup = groupText; }
  bool IsGrad() const { return toolGroup == groupGrad; }
  void SetGrad() { toolGroup = groupGrad; }
  bool IsExt(int n) const { return toolGroup == groupExt && extNumber == n; }

  // The variant field of the current group (groups 0, 1, 3, 5, 6, 7) becomes
  // v; other groups change nothing.
  void SetMode(int v);
  // The variant field of group g; 0 for a group without one.
  int GetMode(int g) const;

  // Input shapes: collected click by click, as a curve, dragged as a box,
  // snapped in direction while Shift is held.
  bool UIPolygon(const CMangaControl* control) const;
  bool UICurve(const CMangaControl* control) const;
  bool UIRect() const;
  bool UIShiftSnap() const;

  // Tool kinds asked by the cursor, captions, stroke close and snapping.
  bool TypeEdit() const;
  bool TypeBrushScript() const { return IsBrushBrush() || IsSelectPen(); }
  bool TypeBrush() const { return IsBrushBrush() || IsBrushStamp() || IsBrushErase() || IsSelectPen(); }
  bool BrushSnappable() const { return IsBrush() || IsSelectPen(); }
  bool ShapeSnappable() const;

  // The document's two brush density buffers are carried over from the
  // previous stroke (consecutive edge-pen strokes while Control is held).
  bool keepDensity = false;
  int32_t toolGroup = groupBrush;
  int32_t brushTool = 0;
  int32_t fillTool = 0;
  int32_t selectTool = 0;
  int32_t pathTool = 0;
  int32_t moveTool = 0;
  int32_t viewTool = 0;
  int32_t extNumber = 0;

 private:
  bool IsVariant(int group, int32_t field, int v) const { return toolGroup == group && field == v; }
  void Set(int group, int32_t& field, int v) {
    toolGroup = group;
    field = v;
  }
  // The variant field of group g, or null for a group without one.
  static int32_t CMangaTool::* ModeField(int g);
};

// The program-wide current tool; lives for the whole run.
CMangaTool& MangaTool();

}  // namespace neet
