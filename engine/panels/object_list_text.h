#pragma once
// The two text lines of a row of the object list: the kind line ("Polygon
// [5 Vertex]", "Frame Rect [Width 3 px ]", …) and the name line (the
// object's name, " (AA)" added for the kinds that have anti-aliasing), and
// the kind icon slot of each object kind. Kind words come from the engine
// messages in the interface language; numbers are plain decimals.
#include <string>

#include "engine/document/vector_prop.h"

namespace neet {

class CMangaVector;

// Kind icon slots of the object list (0..10), −1 for a kind without one.
int ObjectKindIconSlot(TVectorType kind);
// The kind line of the object; empty for a kind the list does not name.
std::wstring ObjectKindText(const CMangaVector& object);
// The name line of the object.
std::wstring ObjectNameText(const CMangaVector& object);

}  // namespace neet
