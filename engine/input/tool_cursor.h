#pragma once
// TToolCursor: the pointer picture the document window shows for the current
// tool, held keys and pointer position (CMangaEvent::Cursor). The values are
// fixed: the window maps each one to its picture.
#include <cstdint>

namespace neet {

enum TToolCursor : int32_t {
  cursorDefault = 0,      // arrow
  cursorBrush = 1,
  cursorMove = 2,
  cursorHandMove = 3,
  cursorRot = 4,
  cursorZoomIn = 6,
  cursorZoomOut = 7,
  cursorCross = 8,
  cursorEraser = 10,
  cursorSelect = 12,
  cursorSelectPlus = 13,
  cursorSelectMinus = 14,
  cursorWand = 15,
  cursorWandPlus = 16,
  cursorWandMinus = 17,
  cursorBucket = 18,
  cursorSpoit = 19,       // colour pick
  cursorRuler = 20,
  cursorNo = 21,          // the tool cannot act here
  cursorStamp = 22,
  cursorStampGet = 23,
  cursorMoveLink = 26,
  cursorBrushDisabled = 27,
  cursorSelectMove = 28,
  cursorBrushRuler = 29,
  cursorGradation = 30,
  cursorBrushStraight = 32,
  cursorMoveSelect = 33,
  cursorMoveSelectCopy = 34,
  cursorLayerActive = 35,
  cursorBusy = 36,        // hourglass
  cursorRope = 37,
  cursorRopePlus = 38,
  cursorRopeMinus = 39,
  cursorPolygon = 40,
  cursorPolygonPlus = 41,
  cursorPolygonMinus = 42,
  cursorEllipse = 43,
  cursorEllipsePlus = 44,
  cursorEllipseMinus = 45,
  cursorPath = 46,
  cursorPathMove = 47,
  cursorPathPlus = 48,
  cursorPathMinus = 49,
  cursorPathWidth = 50,
  cursorPathMove2 = 52,
  cursorPathPlus2 = 53,
  cursorPathMinus2 = 54,
  cursorPathLR = 55,
  cursorPathUD = 56,
  cursorText = 57,        // I-beam
  cursorStampTexture = 58,
  cursorHandRot = 59,
  cursorDivide = 62,
};

}  // namespace neet
