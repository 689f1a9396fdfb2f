#pragma once
// The update flag words that edits hand to the main window's update
// broadcast: which panels and views must refresh after the edit. Each is
// named for the edit that returns it; the bit meanings belong to the
// broadcast.
#include <cstdint>

namespace neet {

constexpr int32_t kUpdateNone = 0;
// Selection fill, border stroke and clear.
constexpr int32_t kUpdateFillSelect = 0x221;
// Layer mirror and upside-down flip.
constexpr int32_t kUpdateLayerMirror = 0x121;

// Undo and redo, by what the applied step changed.
constexpr int32_t kUpdateUndoPixels = 0x11;         // a rectangle or part of a layer's pixels
constexpr int32_t kUpdateUndoSelect = 0x100;        // a selection
constexpr int32_t kUpdateUndoLayer = 0x8a0;         // whole layers, their number or properties
constexpr int32_t kUpdateUndoLayerOrder = 0x820;    // the order of layers, a merge
constexpr int32_t kUpdateUndoLayerMoves = 0x91;     // several layers moved
constexpr int32_t kUpdateUndoGroups = 0x800;        // link groups
constexpr int32_t kUpdateUndoVector = 0x80a1;       // one object, its properties, order or placement
constexpr int32_t kUpdateUndoVectorCount = 0x8081;  // an object added or removed
constexpr int32_t kUpdateUndoRotate = 0xa1;         // the canvas turned or flipped
constexpr int32_t kUpdateUndoDocument = 0xaa0;      // the whole document
constexpr int32_t kUpdateUndoLayerRun = 0xa20;      // a run of layers
constexpr int32_t kUpdateUndoDpi = 0x200;           // the resolution
constexpr int32_t kUpdateUndoBackground = 0x220;    // background colour
constexpr int32_t kUpdateUndoMaterials = 0x21;      // a material added, removed or reordered
constexpr int32_t kUpdateUndoMaterialPlace = 0x20;  // a material's placement

// Input hub entry points.
constexpr int32_t kUpdateKeyCurveAbandoned = 0x40;   // Esc gave up a snap-curve edit
constexpr int32_t kUpdateKeyRotationReset = 0x10;    // a Muhenkan tap reset the view rotation
constexpr int32_t kUpdateZoom = 0x200014;            // wheel and zoom steps
constexpr int32_t kUpdateViewRotate = 0x10;          // a view rotation step
constexpr int32_t kUpdateLayerPick = 0x100202;       // a layer picked under the pointer
constexpr int32_t kUpdateColorPick = 0x1000;         // a colour picked from the canvas
constexpr int32_t kUpdateFinishPolygon = 0x8013;     // collected points filled or selected

}  // namespace neet
