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

class QAbstractButton;
class QTabWidget;
class QWidget;

namespace platform {

bool SetCaption(QWidget* control, const QString& text);

// A control that grew with its caption past its parent's edge widens the
// parent, and so on up to window, so a longer text is never cut off by a
// panel or a fixed-size dialog. Parents that a layout manages are left to
// it; nothing ever shrinks.
void GrowToFit(QWidget* control, QWidget* window);

// The controls beside a label or check box whose text grew past oldRight
// (where it ended before) move right to leave gap pixels after the text,
// their columns with them, and the window grows for them. With
// kKeepSpacing they move by as much as the control grew.
inline constexpr int kKeepSpacing = -1;
void MakeRoomAfter(QWidget* control, int oldRight, int gap = 4);

// The width a push button needs to show its text (and icon) inside a
// 3-pixel bevel. Its size hint adds the style's least button width, which a
// narrow "OK" button need not have.
int ButtonTextWidth(const QAbstractButton* button);

// Every caption and push button of window sized to its text in the
// window's font, with the controls beside it and the window growing where a
// text needs room: a desktop font larger than the one the window was
// designed with cuts no caption. The designed places and sizes stay where
// the text fits. Controls a layout places are left to it.
void FitCaptions(QWidget* window);

// The tab widget that shows page as one of its tabs, or null.
QTabWidget* TabOf(QWidget* page);

}  // namespace platform
