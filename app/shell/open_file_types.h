#pragma once
// The file kinds of the open and save dialogs: their filter texts and the
// extension lists that decide what the recent-files menu may open and what a
// document window may save to.
#include <string>

// ImportImageFilter: the filter for placing a picture into a vector layer.
#include "app/windows/import_image_filter.h"

// The open dialog's filter, "desc|patterns|..." in the current language.
std::wstring OpenImageFilter();
// Extensions with their dot, compared exactly: callers lower-case them.
bool IsLoadableExt(const std::wstring& ext);
bool IsSavableExt(const std::wstring& ext);
