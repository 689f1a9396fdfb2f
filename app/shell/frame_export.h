#pragma once
// File › Export Layers (onion skin mode): every frame of the active
// document, one top-level layer or folder each, as a numbered PNG file in a
// folder the user chooses. Animators draw one frame per layer or folder,
// so each file holds one frame, on the document's background when that is
// opaque.
#include <string>

#include "engine/base/progress.h"
#include "engine/image/tiled_image.h"

class QWidget;
namespace neet {
class CMangaEngine;
}

// Frame k's file in folder (which ends in a folder delimiter): k written
// with at least three digits, then ".png" (000.png, 042.png, 1234.png).
std::wstring FrameFileName(const std::wstring& folder, int frame);

// Writes the file of one frame, reporting to progress, which answers false
// once the user cancelled; SavePng32 unless a test replaces it.
using FrameWriter = bool (*)(const std::wstring& path, neet::CImageTile32* image, neet::ProgressCallback progress);

// Writes every frame's file into folder. When a file of those names exists
// already, says so and writes nothing, so a second run never overwrites the
// first. A failed write does not stop the later frames; the first failed
// path is reported at the end. The progress window's Cancel stops the run:
// the frames written before stay, the one being written leaves no file.
// True only when every file was written.
bool ExportFrames(neet::CMangaEngine& document, const std::wstring& folder, FrameWriter writer = nullptr);

// The command: the folder chooser (owned by owner), then ExportFrames on
// the active document. Nothing without a document or when cancelled.
void ExportFramesCommand(QWidget* owner);
