#pragma once
// CMangaCaption: the status texts of a document window built from its input
// hub's pointer, drag and tool state: pointer coordinates, the dragged
// rectangle, ruler, colour or offset, and the tool hint.
//
// The words come from the engine's message table in the interface language;
// brackets, separators and units are the same in every language. Nothing is
// changed by any call. Without an active layer the parts and hints that
// describe the layer are left out.
#include <string>

namespace neet {

class CMangaEvent;

class CMangaCaption {
 public:
  // "Position ( x, y )" of the snapped pointer.
  static std::wstring Coord(const CMangaEvent& hub);
  // The tool hint; the empty text where no hint applies.
  static std::wstring Default(const CMangaEvent& hub);
  // Corners and size of a rectangle drag, or only its size when a fixed
  // aspect or a drag from the centre shapes it.
  static std::wstring Rect(const CMangaEvent& hub);
  // Length (pixels and centimetres), angle and ends of a measuring drag.
  static std::wstring Ruler(const CMangaEvent& hub);
  // Merged colour and the active layer's pixel under the pointer.
  static std::wstring Color(const CMangaEvent& hub);
  // Distance moved by the current moving drag, or the empty text.
  static std::wstring Offset(const CMangaEvent& hub);
};

}  // namespace neet
