#pragma once
// The object-selection tool of vector layers: a drag selects the objects
// with an anchor inside it; a click the topmost object under it; failing
// both, the object whose anchor lies nearest the drag's centre. Only the
// layer's selection changes; there is no undo step.
namespace neet {

class EditHub;

enum TPathRectMode : int {
  pathRectNew = 0,
  pathRectAdd = 1,
  pathRectToggle = 2,
};

// (x, y): the drag's start in client pixels; (w, h): its extent in client
// pixels (may be negative).
void EventPathRect(EditHub* hub, int x, int y, int w, int h, int mode);

}  // namespace neet
