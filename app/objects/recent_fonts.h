#pragma once
// The main window's ten most recently used font names, slot 0 the newest.
#include <array>
#include <string>

// A name used again moves to the front (the slots before it shift down
// over it); a new name goes to the front and the oldest drops out. A name
// held twice keeps only its first place. An empty name (the editor had no
// font) changes nothing.
void UpdateRecentFont(std::array<std::wstring, 10>& slots, const std::wstring& name);
