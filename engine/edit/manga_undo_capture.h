#pragma once
// The pieces the history's pushes and its redo capture share: clipping,
// packing, copies of layer parts, and the per-layer lists.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/edit/undo_types.h"
#include "engine/image/blend_ops.h"

namespace neet {

class CMangaEngine;
class CMangaLayer;

// Tiles the image holds.
int CountAllocatedTiles(const CImageTile32& image);
int CountAllocatedTiles(const CImageTile8& image);
int CountAllocatedTiles(const CImageTile1& image);

// The rectangle clipped to (0, 0, width, height), in 64-bit sums; a
// rectangle clipped away entirely keeps no area.
NRECT ClipToImage(const NRECT& rect, int width, int height);
// Clipped to the layer's image of its kind.
NRECT ClipToLayer(const CMangaLayer& layer, const NRECT& rect);

// A packer of the method holding the tiles the rectangle touches / the
// whole image. A pack that ran out of memory leaves the packer unpacked.
std::unique_ptr<CTilePacker<CImageTile32>> PackRect(CImageTile32& image, const NRECT& rect, int32_t mode);
std::unique_ptr<CTilePacker<CImageTile8>> PackRect(CImageTile8& image, const NRECT& rect, int32_t mode);
std::unique_ptr<CTilePacker<CImageTile1>> PackRect(CImageTile1& image, const NRECT& rect, int32_t mode);
std::unique_ptr<CTilePacker<CImageTile8>> PackWhole(CImageTile8& image, int32_t mode);

// Snapshots; null when memory ran out.
std::unique_ptr<CMangaLayerPacked> PackLayer(const CMangaLayer& layer);
std::unique_ptr<CMangaEnginePacked> PackEngine(const CMangaEngine& engine);
std::unique_ptr<CMangaEnginePacked> PackRange(const CMangaEngine& engine, int first, int last);
// A change of the whole document recorded only once it took: the document
// is packed (under the wait cursor), then changed; a change that fails
// (memory ran out part way, leaving the canvas at its new size around
// layers that kept their old pixels) is undone by putting the document back
// from the pack, edited mark included. The pack, for the undo step, when the
// change took; null when it did not, or the pack found no memory (nothing
// changed then). change must let go of what its long work holds before it
// returns, so that the putting back has that memory.
std::unique_ptr<CMangaEnginePacked> ChangedOrPutBack(CMangaEngine& engine, const std::function<bool()>& change);

std::unique_ptr<CImageTile8> CopyMask(const CImageTile8& mask);
std::unique_ptr<CImageTile32> CopyImage(const CImageTile32& image);
// The layer's pixels under rect (already clipped) into a new image of the
// rectangle's size in the record's field of the layer's kind (32-bit,
// 8-bit, 1-bit; other kinds none), combined by `op`.
void CopyLayerPart(CMangaLayer& layer, const NRECT& rect, TBltType op, TUndoData& data);

// A copy of the object bound to its own document; null when memory ran out
// or an image could not be copied whole (a partial copy would restore wrong
// content).
std::unique_ptr<CMangaVector> CopyVector(const CMangaVector& object);
// Indices of the layer's objects that are visible and selected; of all its
// objects.
std::vector<int> VisibleSelectedVectors(const CMangaLayer& layer);
std::vector<int> AllObjects(const CMangaLayer& layer);
// The coordinates a turn moves of the listed objects, in list order: kept
// by an object turn's or move's step so that its undo and redo land exactly
// where the objects were, where turning by the opposite angle or moving by
// the opposite distance would drift.
std::vector<CVector2<double>> TurnableCoordinates(const CMangaLayer& layer, const std::vector<int>& indices);
// Puts them back; false, changing nothing, when they do not fit the listed
// objects as they are now.
bool PutTurnableCoordinates(CMangaLayer& layer, const std::vector<int>& indices,
                            const std::vector<CVector2<double>>& from);
// Where the listed layers lie now, for a move of several layers: appends
// x, y, width, height of each one's image (zeros for a layer without one)
// to places, and the coordinates of every object of each listed vector
// layer but `whole` to points, in list order.
void MovedPlaces(const CMangaEngine& engine, const std::vector<int>& indices, int whole, std::vector<int>& places,
                 std::vector<CVector2<double>>& points);

// "id", "parentId" and "group" of every layer in table order.
std::vector<int> LayerIDs(const CMangaEngine& engine);
std::vector<int> LayerParentIDs(const CMangaEngine& engine);
std::vector<int> LayerGroups(const CMangaEngine& engine);

// param1 = checker flag, param2..4 = background red, green, blue.
void StoreBackground(const CMangaEngine& engine, TUndoData& data);
// param2 = the layer's selected material (−1 without one); from it
// param3 = placement kind, color and the placement values or points.
void StoreSelectedMaterial(const CMangaLayer& layer, TUndoData& data);
// The placement of material `index` (kind from data.param3).
void StoreMaterial(const CMangaLayer& layer, int index, TUndoData& data);

}  // namespace neet
