#pragma once
// Mosaic: the image divided into cells of a grid anchored at (0, 0), each
// cell filled with the average of its pixels.
//
// Cells from the one holding info->rect's top-left corner up to one cell
// beyond its far edges are treated, row by row. The average counts the
// cell's pixels inside the source (n of them; those in missing tiles read 0):
// 32-bit colour sum(c a) / sum(a) and alpha sum(a) / n (0 when sum(a) is 0),
// 8-bit sum(v) / n. A cell outside the source writes nothing.
//
// Mask: per pixel (wholeCells 0), or, with wholeCells set, per cell: the cell
// is replaced when the mean of its mask values is at least 1 and left alone
// otherwise. At mask value M below 255 each channel becomes
// (average M + source (255 − M)) / 255 truncated.
//
// Source and destination have the same size; callers pass a copy of the
// layer as source and the layer as destination. True; false only when memory
// for the row buffers runs out.
#include "engine/draw/filter_info.h"
#include "engine/image/tiled_image.h"

namespace neet {

bool Mosaic(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, int cellWidth, int cellHeight,
            int wholeCells);
bool Mosaic(const CFilterInfo* info, CImageTile8* source, CImageTile8* destination, int cellWidth, int cellHeight,
            int wholeCells);

}  // namespace neet
