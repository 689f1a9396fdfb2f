#pragma once
// Captions the menus build at drop-down time: the accelerator prefixes of
// the recent lists, the snap-preset and document-window items, and a
// caption without its accelerator group for "Last Filter".
#include <QString>
#include <string>

// text without an accelerator group such as "(&G)": the first "(" and the
// first ")" exactly three characters apart; any other text comes back
// unchanged.
QString RemoveKakko(const QString& text);
// A path or name shown in a caption: each "&" doubled, so none turns the
// next letter into an accelerator.
QString MenuText(const std::wstring& text);
// "&1  " … "&9  ", then "&0  ", "&q  ", "&w  ", "&e  ", "&r  ", "&t  ",
// "&y  " for entries 9 to 15 of the recent files.
QString RecentFilePrefix(int index);
// "&1  " … "&8  " for the recent folders.
QString RecentFolderPrefix(int index);
// "&" + digit (0 for the tenth) + " " + kind name + " : " + name; an
// unknown kind has an empty name.
QString SnapPresetCaption(int index, int kind, const std::wstring& name);
// "&" + (index + 1) + " " + path (names and paths through MenuText).
QString ChildItemCaption(int index, const std::wstring& path);
