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
// A path shown in a menu: as MenuText, with the middle left out ("…") when
// it would take more than half the screen's width, so that the menu stays
// narrower than the screen and the file's own name stays readable.
QString MenuPathText(const std::wstring& path);
// "&1  " … "&9  ", then "&0  ", "&q  ", "&w  ", "&e  ", "&r  ", "&t  ",
// "&y  " for entries 9 to 15 of the recent files.
QString RecentFilePrefix(int index);
// "&1  " … "&8  " for the recent folders.
QString RecentFolderPrefix(int index);
// "&" + digit (0 for the tenth) + " " + kind name + " : " + name (its end
// cut like a long path's middle); an unknown kind has an empty name.
QString SnapPresetCaption(int index, int kind, const std::wstring& name);
// "&" + (index + 1) + " " + path (through MenuPathText).
QString ChildItemCaption(int index, const std::wstring& path);
