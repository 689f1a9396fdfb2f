#pragma once
// The pictures the open dialog shows beside its list: the thumbnail stored
// in a packed document or a PSD file, a PNG flattened onto white, a BMP or
// JPEG as it is; pictures larger than the box are read reduced. Nothing for other kinds, for files that cannot be read and for
// pictures too large to decode for a glance.
#include <string>

#include "engine/image/image32.h"

// The largest picture decoded whole for a preview, in pixels.
inline constexpr int64_t kPreviewMaxPixels = int64_t(64) << 20;

// The longer side of a preview at most, in pixels: a picture beyond it is
// reduced while it is read, which the dialog's box of a few hundred pixels
// does not show.
inline constexpr int kPreviewLongSide = 512;

// Fills image with the preview of the file; false when there is none.
bool LoadOpenPreview(const std::wstring& path, neet::CImage32& image);
