#pragma once
// The pictures of the new-document dialogs, drawn into their screen
// buffers: the background swatch, the page preview with its centimetre
// grid, and document thumbnails fitted into a preview box.
//
// Colours are opaque; "checker" is white and light grey (224, 224, 224) in
// 4 × 4 squares, white at the buffer's top-left corner. Sizes are pixels.
#include <string>

#include "engine/image/image32.h"

namespace neet {

// Grid lines closer than this (in buffer pixels) would merge into a blue
// wash; the grid is left out below it. It also bounds the line count by the
// page rectangle's size, whatever size is typed.
inline constexpr double kMinGridStep = 2.0;

// The whole image: the colour when coloured, else the checker; framed by
// black at opacity 128 (top and bottom rows across, side columns between).
void DrawColorSwatch(CImage32& image, bool coloured, TBpp32 colour);

// The whole buffer grey (112, 112, 112), then the page: a docWidth ×
// docHeight document fitted into the buffer keeping its aspect, centred
// (offsets are half the buffer side minus half the page side, each half
// truncated) and filled like the swatch. With dpi > 0 a blue (0, 0, 255)
// grid at opacity 64 marks every whole centimetre from the page's top-left
// corner, lines 0 to the whole centimetres of each side inclusive. A side
// below 1 draws no page.
void DrawPagePreview(CImage32& buffer, int docWidth, int docHeight, int dpi, bool coloured, TBpp32 colour);

// The source scaled (area average) to the largest size of its aspect that
// fits a boxWidth × boxHeight box, each side at least 1. False, out
// unchanged, for an empty source or box or without memory.
bool FitThumbnail(const CImage32& source, int boxWidth, int boxHeight, CImage32& out);

// The stored thumbnail of the ".zrp" document at path fitted into the box
// (FitThumbnail) and its canvas size. False, everything unchanged, when
// the file cannot be read.
bool ReadFittedThumbnail(const std::wstring& path, int boxWidth, int boxHeight, CImage32& thumbnail, int* width,
                         int* height);

// The image copied into the buffer centred as the page is above; nothing for
// a null image.
void DrawCentred(CImage32& buffer, const CImage32* image);

// The template page of the new-canvas dialog: grey with the thumbnail
// (null: none) centred.
void DrawTemplatePreview(CImage32& buffer, const CImage32* thumbnail);
// The file pages of the add-page dialog: the checker with the thumbnail
// (null: none) centred.
void DrawCheckerPreview(CImage32& buffer, const CImage32* thumbnail);

}  // namespace neet
