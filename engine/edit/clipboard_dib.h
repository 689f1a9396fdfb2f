#pragma once
// Pictures on the clipboard as device-independent bitmaps: the packed DIB
// (40-byte header, colour table, bottom-up rows padded to 4 bytes) that
// copies write for 32-, 8- and 1-bit layers, and the reader of a DIB from
// any program.
//
// Written: 32-bit pixels as blue, green, red, alpha bytes; 8-bit layer
// values as palette indices of a table whose entry i is grey 255 − i (full
// ink shows black); 1-bit pixels eight a byte, leftmost in the top bit, a
// drawn pixel as bit 0 of a table {black, white}. Pixels outside the
// image's tiles are 0.
//
// Read (CMemoryImage): a BMP file in memory, its headers, palette and rows
// checked by the BMP decoder before anything is sized. 1-bit pixels are
// drawn where their palette colour is dark (luminance below 128); 8-bit
// pixels become ink 255 − luminance of their palette colour; 16- and
// 24-bit pixels come in opaque; 32-bit uncompressed pixels keep their
// alpha, except in another program's picture whose alpha bytes are all 0:
// such files leave the byte unused and mean an opaque picture. Other
// depths (2, 4) are refused.
#include <cstdint>
#include <string>

#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/tiled_image.h"

namespace neet {

// The packed DIB of the image; empty for an empty image or when memory
// runs out.
std::string GetGlobalHandle32(CImageTile32& image);
std::string GetGlobalHandle8(CImageTile8& image);
std::string GetGlobalHandle1(CImageTile1& image);

// The 14-byte file header that makes a packed DIB a BMP file (and back).
// A DIB made above has room for the header: moved in, it becomes the file
// without a second copy of the picture.
std::string DibToBmpFile(std::string dib);

class CMemoryImage {
 public:
  // Checks the BMP file, which must outlive this object; false when it is
  // refused or of a depth not read. ownPicture: written by this program.
  bool Open(const std::string& bmpFile, bool ownPicture = false);
  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  int BitCount() const noexcept { return bitCount_; }
  // The picture into an image of the matching depth, sized here; false
  // when the depth differs, the image cannot be sized or a row is damaged.
  bool Blt(CImage1* image);
  bool Blt(CImage8* image);
  bool Blt(CImage32* image);

 private:
  const std::string* file_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int bitCount_ = 0;
  bool own_ = false;
};

}  // namespace neet
