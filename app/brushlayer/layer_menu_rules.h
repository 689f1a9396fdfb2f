#pragma once
// The layer window's Edit and Convert menus: which commands suit the active
// layer, decided without a window. The window applies them when a menu
// opens, and every command (from a menu, the main window's actions or a
// shortcut) checks the same rule before it acts, so a shortcut cannot do
// what the menu would not offer.
namespace neet {
class CMangaEngine;
}

struct TLayerEditMenuState {
  bool merge = false;
  bool mergeFolder = false;
  bool stretch = false;
  bool rotateMenu = false;  // the submenu itself
  bool flip = false;        // flip horizontal and vertical
  bool rotate = false;      // right, left, 180 degrees and by angle
  bool expand = false;      // expand and contract
  bool homogen = false;
  bool layerColour = false;  // drawing colour <-> layer colour
  bool detailChecked = false;
};

struct TLayerConvertMenuState {
  bool to1 = false;
  bool to8 = false;
  bool to32 = false;
  bool fixHalftone = false;
  bool opaque = false;
  bool lineart = false;
};

// engine null: no document. selection: the active selection mask holds an
// allocated tile. transforming: a free transform of the floating selection
// is pending. Everything is off without a document, while transforming or
// for a missing active layer or one locked, itself or by a folder above
// it; detailView only sets the check.
TLayerEditMenuState EditMenuState(const neet::CMangaEngine* engine, bool selection, bool transforming, bool detailView);
TLayerConvertMenuState ConvertMenuState(const neet::CMangaEngine* engine, bool transforming);
