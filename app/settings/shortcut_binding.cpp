/*
 * Turns the shortcut table into calls that bind main-window actions, without touching the window
 * itself. ApplyShortcuts walks the table, asks it for each id's text and passes that on with the
 * name ShortcutActionName works out from the id. Nothing is kept between calls, so a changed table
 * has to be applied again.
 */
#include "app/settings/shortcut_binding.h"

#include <set>

#include "app/settings/zarnip_shortcut.h"
#include "engine/base/text_encoding.h"

namespace {

struct Renamed {
  const char* id;
  const char* action;
};

// The ids whose action does not carry the id's own name.
constexpr Renamed kRenamed[] = {
    {"FileNewClip", "ActionFileClipboard"},        {"FileNewProject", "ActionFileProject"},
    {"FileRasterNew", "ActionFileRasterizeNew"},   {"FileRasterClip", "ActionFileRasterizeClip"},
    {"EditResolution", "ActionEditResample"},      {"EditRotLeft", "ActionEditRotateLeft"},
    {"EditRotRight", "ActionEditRotateRight"},     {"EditRot180", "ActionEditRotate180"},
    {"EditRotMirror", "ActionEditRotateMirror"},   {"EditRotUpside", "ActionEditRotateUpside"},
    {"SelectDeselect", "ActionSelectClear"},       {"SelectRectize", "ActionSelectRect"},
    {"SelectDrawBorder", "ActionSelectBorder"},    {"FilterLast", "ActionFilterRetry"},
    {"FilterColorTone", "ActionFilterColorTonecurve"}, {"FilterColorHue", "ActionFilterColorHSV"},
    {"ViewZoomAdjust", "ActionViewFit"},           {"ViewZoom100", "ActionViewConst100"},
    {"ViewTransparentBG", "ActionViewTransBG"},    {"SnapParallel", "ActionSnapBrushPara"},
    {"SnapCrisscross", "ActionSnapBrushXY"},       {"SnapFour", "ActionSnapBrushVanish"},
    {"SnapRadial", "ActionSnapBrushRadial"},       {"SnapCircle", "ActionSnapBrushCircle"},
    {"SnapCurve", "ActionSnapBrushCurve"},         {"Snap3D", "ActionSnapBrush3D"},
    {"SnapGrid", "ActionSnapShapeGrid"},           {"SnapCm", "ActionSnapShapeCm"},
    {"SnapMm", "ActionSnapShapeMm"},               {"ColorForeBG", "ActionColorForeBg"},
    {"ToolDotBrush", "ActionToolDot"},             {"ToolFillLine", "ActionToolLine"},
    {"ToolFillFrame", "ActionToolFrame"},          {"ToolFillFrameRect", "ActionToolFrameRect"},
    {"ToolGradient", "ActionToolGrad"},            {"ToolLasso", "ActionToolSelectLasso"},
    {"ToolWand", "ActionToolSelectMagic"},         {"ToolHand", "ActionToolHandMove"},
    {"LayerProperty", "ActionLayerProp"},          {"BrushSizeLarge", "ActionBrushLarge"},
    {"BrushSizeSmall", "ActionBrushSmall"},
};

}  // namespace

// The whole id must match a row, so "FileNew" passes by the "FileNewClip" row and becomes
// "ActionFileNew". The result is not checked against real actions: an id whose action is named
// otherwise needs a row in kRenamed.
std::string ShortcutActionName(const std::wstring& id) {
  const std::string narrow = neet::unicode_to_utf8(id);
  for (const Renamed& r : kRenamed)
    if (narrow == r.id) return r.action;
  return "Action" + narrow;
}

void ApplyShortcuts(const CZarnipShortcut& table,
                    const std::function<void(const std::string& action, const std::wstring& text)>& set) {
  // Each id once, with its first entry's keys, as GetShortcut answers; a
  // second entry of the same id must not undo the first one's binding.
  std::set<std::wstring> done;
  // An entry without a key is handed over too, with an empty text, so the caller can take an old
  // key off its action. GetShortcut searches from the top of the table again, which is why it
  // answers with the first entry's keys.
  for (const CShortcutPattern& entry : table.table)
    if (done.insert(entry.id).second) set(ShortcutActionName(entry.id), table.GetShortcut(entry.id));
}
