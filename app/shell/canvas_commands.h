#pragma once
// The Edit menu's canvas-wide commands on the active document window:
// resampling to a new size and resolution, changing the canvas size about an
// anchor, and cropping to the selection. Each does nothing without a
// document window, on Cancel, or while the edit lock is held, and records
// one whole-document undo step when it changes the document.
class DocumentWindow;

void EditResample();
void EditResize();
void EditTrim();

// The refresh after a canvas-wide change: the view centred on the image when
// recentre is set, then the document window, the edited mark, the navigator,
// the layer window and the object window.
void AfterEditXXX(DocumentWindow* child, bool recentre);
