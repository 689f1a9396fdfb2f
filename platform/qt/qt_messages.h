#pragma once
// Message-table texts as the window side's string: what a window's NStr
// member returns. A window forwards its Str member to its table function
// (MainStr, LayerStr, ...) and its NStr member to one of these:
//
//   QString TMainForm::NStr(int id) const { return neet::NStrOf(&MainStr, id); }
//   QString TFormLayer::NStr(int id) const { return neet::NStrReplacedOf(&LayerStr, id); }
#include <QString>
#include <string>

#include "engine/base/messages/messages_engine.h"
#include "platform/qt/qt_strings.h"

namespace neet {

using MessageTableFunction = std::wstring (*)(int id);

// The text of id in the table, unchanged.
inline QString NStrOf(MessageTableFunction table, int id) { return ToQString(table(id)); }

// The text with "%0", "%1" and "%2" replaced by the engine's message
// parameters (SParam), for windows whose texts name things through markers.
inline QString NStrReplacedOf(MessageTableFunction table, int id) {
  std::wstring text = table(id);
  SReplace(text);
  return ToQString(text);
}

}  // namespace neet
