#pragma once
// The records of the undo history: TUndoType names what a record holds,
// TUndoData is one record. The push operations of CMangaUndo (manga_undo.h)
// say which fields each kind fills.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/document/manga_layer_prop.h"
#include "engine/document/manga_vector.h"
#include "engine/document/vector_prop.h"
#include "engine/edit/manga_engine_packed.h"
#include "engine/edit/manga_layer_packed.h"
#include "engine/edit/tile_packer.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

enum TUndoType : int32_t {
  undoRect32 = 0,          // rectangle of a 32-bit layer image
  undoRect8 = 1,           // rectangle of an 8-bit layer image
  undoRect1 = 2,           // rectangle of a 1-bit layer image
  undoSelectRect = 3,      // rectangle of a selection mask
  undoLayer = 10,          // one layer's whole state
  undoLayerAdd = 11,       // a layer was added
  undoLayerDelete = 12,    // a layer is about to be deleted
  undoLayerInsert = 13,    // a layer moved in the table
  undoLayerInserts = 14,   // the table was reordered
  undoLayerSelect = 15,    // a layer and the active selection
  undoLayerProp = 20,      // a layer's property record
  undoLayerMerge = 21,     // a layer merged into the one below
  undoLayerMove = 22,      // a layer moved by whole pixels
  undoLayerMovePart = 23,  // part of a layer moved, with the selection
  undoLayerMovePartCopy = 24,
  undoLayerMoveMany = 25,  // several layers moved together
  undoLayer2 = 26,         // two layers' whole states
  undoGroup = 27,          // the link groups of every layer
  undoVector = 30,         // one vector object's whole state
  undoVectorAdd = 31,
  undoVectorDelete = 32,
  undoVectorProp = 33,
  undoVectorInsert = 34,
  undoVectorMoves = 35,
  undoVectorRotates = 36,
  undoRotate = 40,         // canvas rotation or flip
  undoCore = 50,           // the whole document
  undoRange = 51,          // a run of layers
  undoDpi = 60,            // document resolution
  undoBG = 61,             // background colour and checker flag
  undoMatAdd = 70,         // materials of a layer
  undoMatDelete = 71,
  undoMatMove = 72,
  undoMatInsert = 73,
};

enum TUndoRotType : int32_t {
  undoRotRight = 0,  // 90 degrees clockwise
  undoRotLeft = 1,   // 90 degrees anticlockwise
  undoRot180 = 2,
  undoRotMirror = 3,
  undoRotUpsideDown = 4,
};

// The type of a selection as the selection tools and the history see it.
enum TSelectType : int32_t {
  selectTypeNone = 0,
  selectTypeRect = 1,
  selectTypeOther = 2,
  selectTypeAll = 3,
};

// One undo or redo record. A kind uses only some fields; the owned objects
// are released by CMangaUndo::Clear(TUndoData*), the rest is overwritten by
// the next push into the slot.
struct TUndoData {
  int32_t type = undoRect32;
  std::string name;
  std::unique_ptr<CImageTile32> image32;
  std::unique_ptr<CImageTile8> image8;
  std::unique_ptr<CImageTile8> select;
  std::unique_ptr<CImageTile1> image1;
  NRECT rect;
  std::unique_ptr<CTilePacker<CImageTile32>> packed32;
  std::unique_ptr<CTilePacker<CImageTile8>> packed8;
  std::unique_ptr<CTilePacker<CImageTile1>> packed1;
  std::unique_ptr<CMangaEnginePacked> engine;
  std::unique_ptr<CMangaLayerPacked> layer;
  std::unique_ptr<CMangaLayerPacked> layer2;
  // A copy of one vector object (kinds 30–32), bound to the document it
  // came from.
  std::unique_ptr<CMangaVector> vector;
  // A layer's (kind 20) or an object's (kind 33) properties.
  TMangaLayerProp layerProp;
  TMangaVectorProp vectorProp;
  std::vector<int> list;
  std::vector<int> list2;
  int32_t param1 = 0;
  int32_t param2 = 0;
  int32_t param3 = 0;
  int32_t param4 = 0;
  std::array<double, 5> values{};
  std::vector<CVector2<double>> points;
  int32_t color = 0;
  int32_t selectType = selectTypeNone;
  int32_t rotType = undoRotRight;
};

}  // namespace neet
