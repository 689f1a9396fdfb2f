#pragma once
// The one rule for the fields where a user names something (a layer, a
// brush, a preset, a folder, an object): a name is one line of text.
//
// A line edit takes line breaks and tabs from the clipboard (a line copied
// whole, a spreadsheet cell, a paragraph) and shows each as a space, but
// keeps them in its text. The lists that show names draw one line and run
// the lines together, and the XML files that keep names turn a raw break or
// tab in an attribute into a plain space when read back, so a name with them
// would neither show nor survive as the field showed it.
class QLineEdit;
class QString;

namespace platform {

// text as one line, by the rule of engine/base/one_line.h.
QString SingleLineName(const QString& text);

// Keeps edit's text to SingleLineName whatever is typed, pasted or set into
// it, so the field shows exactly the name that will be kept.
void MakeNameField(QLineEdit* edit);

}  // namespace platform
