#pragma once
// Which items of the object window's Object and Select menus are enabled,
// worked out when a menu opens from the active document's active layer.
// Kept apart from the window so the whole rule can be checked as a table.
namespace neet {
class CMangaEngine;
}

// What the rule reads of the active document.
struct TObjectMenuInput {
  bool vectorLayer = false;  // a document is open and its active layer is a vector layer
  bool locked = false;       // that layer is locked, by its own lock or a folder's above it
  int count = 0;             // objects of the layer (n)
  int selected = 0;          // selected objects (s)
  bool hasCurrent = false;   // the layer's current index names an object
  int currentType = 0;       // that object's kind (vector_prop.h)
  bool currentMovable = false;  // it may be moved (every kind but the page template)
  bool currentIsRect = false;   // its points are an axis-aligned rectangle, in either winding
  bool selectedAllText = false; // every selected object is a text object
  int comicTemplates = 0;       // page templates anywhere in the document
};

struct TObjectMenuState {
  bool add = false;
  bool addComic = false;
  bool duplicate = false;
  bool remove = false;
  bool transform = false;
  bool moveItems = false;  // the six items inside Move/Transform
  bool importItem = false;
  bool exportItem = false;
  bool convert = false;
  bool convertPolygon = false;
  bool convertFrame = false;
  bool convertFrameRect = false;
  bool convertImage = false;
  bool property = false;
  bool selectAll = false;
  bool selectInverse = false;
};

TObjectMenuState ObjectMenuState(const TObjectMenuInput& in);
// The input for the active layer of document (null: no document).
TObjectMenuInput ObjectMenuInputOf(const neet::CMangaEngine* document);
