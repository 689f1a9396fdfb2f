#pragma once
// Names of new page documents: the name proposed for a page, and the names
// a user may give one. A page document is "<name>.zrp" in the project
// folder, and the project file keeps the bare file name.
#include <string>

namespace neet {

class CMangaProjectView;

// The page number of page index (index + the first page number) with at
// least four digits, zeros in front: "0003"; a negative number keeps its
// sign ("-003").
std::wstring DefaultPageName(const CMangaProjectView& project, int index);

// A name (without ".zrp") that makes a page document the project can keep:
// not empty, none of \ / : * ? < > | (IsGoodFilename), no leading dot (".",
// ".." and hidden files), and no control character, which the XML project
// file cannot hold and would lose the page's file on the next opening.
bool IsGoodPageName(const std::wstring& name);

}  // namespace neet
