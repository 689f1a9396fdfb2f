#pragma once
// The open dialog's filter for a picture placed into a document ("desc|
// patterns|..." in the current language): the image kinds the picture
// reader takes by extension. Shared by the object window's image command and
// the main window's file kinds.
#include <string>

std::wstring ImportImageFilter();
