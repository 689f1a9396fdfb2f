#pragma once
// The rules of the 3D scene editor that need no window: where the tool strip
// is hit, the status line, the title and the cursor for the editor's state,
// the up-down arithmetic of the shape pages, the plane templates, the sizes
// of imported models, the cell labels and the layout of the client area.
//
// Lengths are centimetres, angles shown to the user whole degrees
// (truncated), edit modes 0 select, 1 move, 2 rotate.
#include <string>

#include "engine/3d/camera3d.h"
#include "engine/3d/object3d.h"
#include "engine/image/rect.h"

namespace scene_editor {

inline constexpr int kToolWidth = 24;
inline constexpr int kToolHeight = 20;
// The strip takes presses from the view's right edge to 71 pixels right of it.
inline constexpr int kToolStripSpan = 72;

// The edit mode the tool strip gives at (x, y) of the client area, −1 when
// the point is not on one of its three icons.
int ToolAt(int x, int y, int viewWidth);

// Status kinds: what the last pointer move over the view reported.
enum StatusKind { statusNormal = 0, statusRotation = 1, statusRefused = 2 };

// "Distance: 600 cm / Rotate Angle: 0 deg ".
std::wstring CameraLine(const neet::CCamera3D& camera);
// "Rotate: 30 deg / Back/Forth Tilt: 0 deg / Left/Right Tilt: 0 deg (Right-click to reset)".
std::wstring RotationLine(const neet::CObject3D& object);
// The "cannot move" message; its stage form for the stage.
std::wstring RefusedLine(const neet::CObject3D& object);
// The status text for the state, false when the status bar keeps its text
// (status kind 0 in move and rotate mode without Alt).
bool StatusLine(int kind, int mode, bool alt, const neet::CObject3D& active, const neet::CCamera3D& camera,
                std::wstring& out);
// The window title for an edit mode.
std::wstring CaptionText(int mode);

enum CursorKind { cursorDefault, cursorSizeAll, cursorNo, cursorHand, cursorZoomIn };
// The pointer's cursor over the editor: by mode, whether the active object
// can be moved, the held keys and whether the pointer is over the view.
CursorKind CursorFor(int mode, bool canMove, bool alt, bool space, bool ctrl, bool inView);

inline constexpr int kUpDownMin = 1;
inline constexpr int kUpDownMax = 1024;
// The integer text plus delta kept within 1..1024; false (out untouched)
// when the text is not an integer.
bool UpDownValue(const std::string& text, int delta, int& out);

struct PlaneTemplate {
  const char* name;  // UTF-8, the same in every language
  double x;
  double z;
  int divLong;
  int divShort;
};
inline constexpr int kPlaneTemplateCount = 5;
const PlaneTemplate& PlaneTemplateAt(int index);

// The wanted size of a newly read model at 30 cm tall with its proportions,
// from its bounds (min x, max x, min y, max y, min z, max z). A flat model
// (no height) gets its larger ground extent as 30 cm instead, and its height
// the 0 of its extent; a model without any extent keeps (sx, sy, sz).
void ModelSize(const double bound[6], double& sx, double& sy, double& sz);
// Sizes along all three axes that keep the model's proportions when axis
// (0 x, 1 y, 2 z) is typed as value; size[] holds the current wanted size
// and is overwritten. A model without extent along the typed axis takes the
// typed value and keeps the other two.
void SizeFromAxis(const double bound[6], int axis, double value, double size[3]);

// A number box read back. The boxes show their values rounded: one that still
// holds the text it was given keeps the exact value behind it, so that typing
// into one box neither bends nor flattens what the others hold. Other text
// must be a number; false, value untouched, when it is not.
bool ReadBack(const std::string& text, const std::string& shown, double& value);

// Whether a mesh of these bounds can take these wanted sizes: each size, the
// scale it gives and the scaled corners all finite. A size that overflows
// would reach the document as a number its file cannot hold, and the scene
// would not open again.
bool MeshSizeFits(const double bound[6], const double size[3]);

// "91 cm" for one grid cell: length ÷ division with at most two decimals;
// empty for a division below 1.
std::wstring CellLabel(double length, int division);

// The aspect the view renders with: the object rectangle's size, 640 × 480
// when either side is 0 or less.
neet::NRECT AspectRect(const neet::NRECT& objectRect);

// The editor's client layout: the view left of the pages, the object list
// below them, the side column pageWidth wide and its pages pageHeight high
// (as designed, more where a larger desktop font needs it). Every size is at
// least 0.
struct Layout {
  int viewWidth = 0;
  int viewHeight = 0;
  int listWidth = 0;
  int listHeight = 0;
};
inline constexpr int kPageWidth = 196;
inline constexpr int kPageHeight = 133;
inline constexpr int kPageTop = 20;
inline constexpr int kStatusHeight = 19;
inline constexpr int kPanelHeight = 34;
inline constexpr int kScrollWidth = 17;
Layout ClientLayout(int clientWidth, int clientHeight, int pageWidth = kPageWidth, int pageHeight = kPageHeight);

}  // namespace scene_editor
