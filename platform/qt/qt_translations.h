#pragma once
// Qt's own texts (the file and colour dialogs, an edit box's menu, the
// standard buttons) in the interface language. Our windows carry their
// own caption tables; these come from Qt's translation files.

namespace platform {

// locale as neet::SLocale(): 0 Japanese, 1 English, 2 Simplified Chinese.
// Replaces the Qt texts installed before; English needs none. False when
// the language's file is not there (Qt then speaks English).
bool InstallQtTranslations(int locale);

}  // namespace platform
