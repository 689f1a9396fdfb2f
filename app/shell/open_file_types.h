#pragma once
// The file kinds of the open and save dialogs: their filter texts and the
// extension list that decides what the recent-files menu may open.
#include <string>

// ImportImageFilter: the filter for placing a picture into a vector layer.
#include "app/windows/import_image_filter.h"

// The open dialog's filter, "desc|patterns|..." in the current language.
std::wstring OpenImageFilter();
// Extensions with their dot, compared exactly: callers lower-case them.
// What a document may be saved back to is export_rules::IsSavableExt.
bool IsLoadableExt(const std::wstring& ext);
