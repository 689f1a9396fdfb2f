#pragma once
// Applying a caption table to a window. Components are found by their
// object names inside the window (menus and their items included) but never
// inside another window that happens to be its child, such as a tool window
// parented to the main window.
#include <QString>
#include <QStringList>

#include "app/lang/caption_table.h"

class QObject;
class QWidget;

namespace lang {

// "消除锯齿" in Chinese, "Anti-aliasing" in any other language.
QString AAStr();

// The component of that name inside window; the window itself for its own
// table name. Null when there is none.
QObject* FindComponent(QWidget* window, const WindowCaptions& table, const char* name);

// Sets every row's text of the language on window, in table order; returns
// the components it could not find or could not set. A null window is
// skipped (its window is not built).
QStringList ApplyCaptions(QWidget* window, const WindowCaptions& table, int language);
// The same for the current interface language, through the table of the
// named translator.
QStringList ApplyCaptions(QWidget* window, const char* translator);

// The text a component shows for that property now (for a drop-down or list
// view its entries joined by '\n').
QString ComponentText(QObject* component, CaptionProp prop);

}  // namespace lang
