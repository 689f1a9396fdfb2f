#pragma once
// SetCaption: a control's caption as the class library sets it. Labels,
// check boxes and radio buttons that no layout manages size themselves to
// their text (auto-size), so a longer English or Chinese caption is never
// clipped; a right-aligned label keeps its right edge and a centred one its
// centre, as they were placed against the controls beside them. Check boxes
// and radio buttons only grow: their designed width may reserve room.
// Buttons take the text, group boxes their title. False for any other
// kind of widget, which is left as it was.
#include <QString>

class QWidget;

namespace platform {

bool SetCaption(QWidget* control, const QString& text);

}  // namespace platform
