#pragma once
// The colour chooser of the colour swatches. Colours go in and out as
// 0x00BBGGRR (red in the lowest byte; callers holding 0xAARRGGBB colours
// swap bytes); the top byte of the colour passed in is ignored.
//
// One table of 16 custom colours lives for the run, all black at start. It
// is copied into the chooser before it opens and back after it closes, so
// colours the user keeps in it stay for the next chooser but never outlive
// the run (Qt's own custom colours start white and are stored in its
// settings). The chooser is Qt's own, not the desktop's, which ignores
// custom colours.
class QWidget;

namespace neet {

// Flags of the callers (full open, any colour) are accepted and need nothing
// here: the chooser always shows its custom colours. True with *colour set
// on OK; false, *colour untouched, on cancel or without a colour.
bool ColorDialog(QWidget* owner, unsigned long flags, unsigned long* colour);

}  // namespace neet
