#pragma once
// The Edit menu's canvas-wide commands on the active document window:
// resampling to a new size and resolution, changing the canvas size about an
// anchor, and cropping to the selection. Each does nothing without a
// document window, on Cancel, or while the edit lock is held or a free
// transform is pending, and records
// one whole-document undo step when it changes the document.
#include <functional>

class DocumentWindow;

void EditResample();
void EditResize();
void EditTrim();

// Keys reach the canvas commands whatever the menu showed. A pending free
// transform holds the active layer's pixels lifted out of it, to be put back
// at their place on this canvas and layer: no command may change either
// under it. False as well without a document.
bool CanvasCommandAllowed(DocumentWindow* child);

// The refresh after a canvas-wide change: the view centred on the image when
// recentre is set, then the document window, the edited mark, the navigator,
// the layer window and the object window.
void AfterEditXXX(DocumentWindow* child, bool recentre);

// A change of the whole canvas to width × height, recorded as one step only
// once every layer took it: one that ran out of memory part way is put back
// from the copy taken before, records nothing and says so. change runs its
// long work in a progress scope of its own, so that what it held is let go
// before the document is put back, with its edited mark as it was: closing
// must not ask to save a page that did not change. Then the refresh of
// AfterEditXXX. True when it changed.
bool ChangeWholeCanvas(DocumentWindow* child, const char* name, int width, int height, bool recentre,
                       const std::function<bool()>& change);
