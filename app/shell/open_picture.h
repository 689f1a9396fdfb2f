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

// A picture read as a new document. depth is 32, 8 or 1 and names the image
// that holds the picture; fromFallback is set when the general loader read
// it, the picture then being in `plain` (depth 32).
struct TiledPicture {
  neet::CImageTile32 image32;
  neet::CImageTile8 image8;
  neet::CImageTile1 image1;
  neet::CImage32 plain;
  int depth = 0;
  int dpi = 600;
  bool fromFallback = false;
};

// Reads the file by its lower-cased extension (with the dot) with the
// readers in table order, then (except for ".psd") the general loader.
// Null when nothing could read it.
std::unique_ptr<TiledPicture> ReadTiledPicture(const std::wstring& path, const std::wstring& ext,
                                               neet::ProgressCallback progress);
// The same into plain images (the general loader's picture in colour);
// *depth becomes 32, 8 or 1 for the image that holds the picture, 0 when
// nothing could read it (the images' content is then meaningless). Headers
// promising more than the memory budget for plain images are refused.
bool ReadPlainPicture(const std::wstring& path, const std::wstring& ext, neet::CImage32& colour,
                      neet::CImage8& grey, neet::CImage1& mono, int* depth, neet::ProgressCallback progress);

// What to tell the user when the file at path (lower-cased extension ext)
// could not be read as a picture: for a TIFF of a kind the reader does not
// read, that kind is not supported; otherwise that reading failed.
std::wstring UnreadPictureText(const std::wstring& path, const std::wstring& ext);
