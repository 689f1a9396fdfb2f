#pragma once
// The program's exchange with the system clipboard.
//
// A copied layer goes on the clipboard three ways at once: "image/bmp" (a
// BMP file holding the packed DIB, which keeps 8- and 1-bit depth), "image/png"
// of the same picture for other programs (8-bit as grey 255 − value, 1-bit
// black on white) and the private record marking the picture as this
// program's own. The private record ("application/x-zarnip-record") is a
// 12-byte header, the bytes "NEET", a kind and a data size (little-endian
// int32), followed by the data; the object window keeps copied vector
// objects in it. Text goes as "text/plain".
//
// Reading prefers the BMP while the private record says the picture is
// ours, else PNG, then BMP. Everything read is checked: sizes above 32760
// pixels a side and damaged data are refused.
#include <cstdint>
#include <string>

#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/tiled_image.h"

namespace neet {

struct TClipboardHeader {
  char magic[4] = {'N', 'E', 'E', 'T'};
  int32_t kind = 0;
  int32_t size = 0;
};

// Kinds of the private record.
constexpr int32_t kClipOwnBitmap = 0xff0000;  // the picture is this program's
constexpr int32_t kClipVectorCopy = 100;
constexpr int32_t kClipVectorCut = 101;

inline constexpr const char* kMimeRecord = "application/x-zarnip-record";
inline constexpr const char* kMimeBmp = "image/bmp";
inline constexpr const char* kMimePng = "image/png";
inline constexpr const char* kMimeText = "text/plain";

// The record of header.kind with header.size bytes of data (none when data
// is null); emptyFirst replaces the clipboard, otherwise the record joins
// this program's content (false when another program's is there).
bool SetClipboardOwn(const TClipboardHeader& header, const void* data, bool emptyFirst);
// The record's header and, when asked, a copy of its data. False when there
// is no record, its magic differs or its size does not match its length.
bool GetClipboardOwn(TClipboardHeader& header, std::string* data);
void SetClipboardEmpty();

bool SetClipboard(CImageTile32& image);
bool SetClipboard(CImageTile8& image);
bool SetClipboard(CImageTile1& image);
bool SetClipboard(const std::string& text);
// As SetClipboard, but a picture that cannot be put there (memory ran out
// making its clipboard forms, or the clipboard refused it) is said to the
// user; on false the caller leaves what depends on the copy, such as the
// last copy's position, as it was: no picture of this copy came to be.
bool PutOnClipboard(CImageTile32& image);
bool PutOnClipboard(CImageTile8& image);
bool PutOnClipboard(CImageTile1& image);

// The clipboard's picture into the image of its depth (each may be null);
// *depth (may be null) receives 1, 8 or 32 also when that image was not
// given. False when there is no readable picture.
bool GetClipImage(CImage32* image32, CImage8* image8, CImage1* image1, int* depth);
// The size the clipboard's picture declares in its header (PNG first, then
// BMP), read also when GetClipImage refuses the picture, so that a refusal
// for its size can say so. False when neither header can be read.
bool GetClipImageSize(int64_t* width, int64_t* height);
// Whether GetClipImage takes a picture of that size: sides of 1 to 32760
// pixels, and no more than 2 GiB as a 32-bit image.
bool ClipImageSizeReadable(int64_t width, int64_t height);
bool ClipboardIsImage();
bool ClipboardIsText();
bool IsLocalClippedBitmap();

}  // namespace neet
