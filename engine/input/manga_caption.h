#pragma once
// CMangaCaption: the status texts of a document window built from its input
// hub's pointer, drag and tool state: pointer coordinates, the dragged
// rectangle, ruler, colour or offset, and the tool hint.
//
// Until the readouts are built, every text is empty.
#include <string>

namespace neet {

class CMangaEvent;

class CMangaCaption {
 public:
  static std::wstring Coord(const CMangaEvent&) { return {}; }
  static std::wstring Default(const CMangaEvent&) { return {}; }
  static std::wstring Rect(const CMangaEvent&) { return {}; }
  static std::wstring Ruler(const CMangaEvent&) { return {}; }
  static std::wstring Color(const CMangaEvent&) { return {}; }
  static std::wstring Offset(const CMangaEvent&) { return {}; }
};

}  // namespace neet
