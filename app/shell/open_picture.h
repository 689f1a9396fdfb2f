#pragma once
// The one reader table for picture files (BMP, TIFF, PNG, then the general
// loader), used both to open a picture as a new document (tiled images, the
// file's resolution kept) and to load a picture into an existing document
// (plain images). A partly read picture is never handed on: a reader that
// fails leaves the result empty.
#include <memory>
#include <string>

#include "engine/base/progress.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/tiled_image.h"

// What a picture file gave. depth is 32, 8 or 1 and names the image that
// holds the picture; fromFallback is set when the general loader read it, the
// picture then being in `plain` (depth 32) whatever the kind of images.
template <class I32, class I8, class I1>
struct OpenedPicture {
  I32 image32;
  I8 image8;
  I1 image1;
  neet::CImage32 plain;
  int depth = 0;
  int dpi = 600;
  bool fromFallback = false;
};
using TiledPicture = OpenedPicture<neet::CImageTile32, neet::CImageTile8, neet::CImageTile1>;
using PlainPicture = OpenedPicture<neet::CImage32, neet::CImage8, neet::CImage1>;

// Reads the file by its lower-cased extension (with the dot) with the
// readers in table order, then (except for ".psd") the general loader.
// Null when nothing could read it.
std::unique_ptr<TiledPicture> ReadTiledPicture(const std::wstring& path, const std::wstring& ext,
                                               neet::ProgressCallback progress);
std::unique_ptr<PlainPicture> ReadPlainPicture(const std::wstring& path, const std::wstring& ext,
                                               neet::ProgressCallback progress);
