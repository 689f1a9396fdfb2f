/*
 * Puts pictures, text and the program's own records on the system clipboard and reads them back. A
 * picture is published as BMP, PNG and a small record together; the record is what later lets
 * IsLocalClippedBitmap recognise it as the program's own. GetClipImage uses that answer to choose
 * which format to read first. Reads are capped at kMaxItemBytes, and PNG sizes are checked again
 * before decoding.
 */
#include "engine/edit/clipboard.h"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/base/file_access.h"
#include "engine/base/no_memory_message.h"
#include "engine/edit/clipboard_dib.h"
#include "engine/files/image_file_size.h"
#include "engine/image/png_decode.h"
#include "engine/image/png_decoder.h"
#include "engine/image/png_writer.h"
#include "platform/os/clipboard.h"

namespace neet {

namespace {

// Larger items are not read, nor pictures that would take more as plain
// images: a picture of 32760² at 4 bytes is 4 GiB, and nothing this program
// pastes comes near it.
constexpr size_t kMaxItemBytes = size_t(1) << 31;
constexpr int kMaxSide = 32760;

platform::Clipboard& Board() { return platform::ClipboardService(); }

// A picture is decoded whole: a few megabytes of PNG may promise gigabytes,
// and what no item may hold is refused before it is allocated.
bool DecodableSize(int64_t width, int64_t height) {
  // The side limits come first and keep the product from overflowing or a negative side from
  // wrapping. A square of 23170 takes 2,147,395,600 bytes and passes; one of 23171 goes over 2^31
  // and is refused.
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
         uint64_t(width) * uint64_t(height) * 4 <= kMaxItemBytes;
}

// Layout: 4 bytes "NEET", 4 bytes kind, 4 bytes size, then the data from byte 12, the numbers in
// the machine's byte order. Without data the stored size is 0 whatever the header says, so the
// record stays consistent for GetClipboardOwn.
std::string Record(const TClipboardHeader& header, const void* data) {
  const size_t size = header.size > 0 ? size_t(header.size) : 0;
  std::string out(12 + (data ? size : 0), '\0');
  std::memcpy(out.data(), "NEET", 4);
  std::memcpy(out.data() + 4, &header.kind, 4);
  const int32_t stored = data ? header.size : 0;
  std::memcpy(out.data() + 8, &stored, 4);
  if (data && size) std::memcpy(out.data() + 12, data, size);
  return out;
}

template <class Image, class Png>
bool PublishPicture(Image& image, std::string dib, Png png) {
  // An empty DIB means it could not be made; stopping here saves the PNG encoding. Nothing is
  // published until all three items exist, so a failure up to then leaves the clipboard's old
  // content in place.
  if (dib.empty()) return false;
  std::string pngBytes;
  if (!png(&image, pngBytes)) return false;
  TClipboardHeader own;
  own.kind = kClipOwnBitmap;
  // A page's picture is hundreds of megabytes: it is moved, never copied,
  // on its way to the clipboard, which makes the one copy it keeps.
  std::vector<platform::ClipboardItem> items(3);
  items[0] = {kMimeBmp, DibToBmpFile(std::move(dib))};
  if (items[0].bytes.empty()) return false;
  items[1] = {kMimePng, std::move(pngBytes)};
  items[2] = {kMimeRecord, Record(own, nullptr)};
  return Board().Publish(items);
}

bool ReadBmp(CImage32* image32, CImage8* image8, CImage1* image1, int* depth, bool own) {
  std::string file;
  if (!Board().Read(kMimeBmp, kMaxItemBytes, file)) return false;
  CMemoryImage picture;
  if (!picture.Open(file, own)) return false;
  // Depths other than 1 and 8, such as 24, are read as 32-bit.
  const int bits = picture.BitCount() == 1 ? 1 : picture.BitCount() == 8 ? 8 : 32;
  // Set before the pixels are copied. Only the image matching this depth is filled, and a null one
  // still counts as success, so a caller can pass null images to learn the depth, and must check
  // the depth before using an image.
  if (depth) *depth = bits;
  if (bits == 1) return !image1 || picture.Blt(image1);
  if (bits == 8) return !image8 || picture.Blt(image8);
  return !image32 || picture.Blt(image32);
}

bool ReadPng(CImage32* image32, int* depth) {
  std::string bytes;
  if (!Board().Read(kMimePng, kMaxItemBytes, bytes)) return false;
  CPngDecoder decoder;
  if (!decoder.OpenBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) return false;
  // The size is known once the decoder has opened the data, before DecodePng32 fills the image.
  if (!DecodableSize(decoder.Width(), decoder.Height())) return false;
  // PNG is reported as 32-bit whatever its content, so an 8-bit or 1-bit picture keeps its depth
  // only through ReadBmp.
  if (depth) *depth = 32;
  return !image32 || DecodePng32(&decoder, image32, nullptr);
}

}  // namespace

bool SetClipboardOwn(const TClipboardHeader& header, const void* data, bool emptyFirst) {
  if (header.size < 0) return false;
  const platform::ClipboardItem item{kMimeRecord, Record(header, data)};
  // With emptyFirst the record replaces the clipboard's content; otherwise it joins what is
  // already there.
  return emptyFirst ? Board().Publish({item}) : Board().AddToOwn(item);
}

bool GetClipboardOwn(TClipboardHeader& header, std::string* data) {
  std::string bytes;
  // The minimum of 12 bytes also keeps the subtraction in the size check below from wrapping
  // around.
  if (!Board().Read(kMimeRecord, kMaxItemBytes, bytes) || bytes.size() < 12) return false;
  if (std::memcmp(bytes.data(), "NEET", 4) != 0) return false;
  TClipboardHeader read;
  std::memcpy(&read.kind, bytes.data() + 4, 4);
  std::memcpy(&read.size, bytes.data() + 8, 4);
  // Another program's block may claim more than it holds.
  if (read.size < 0 || size_t(read.size) > bytes.size() - 12) return false;
  // Written only after every check, so the caller's header is unchanged on failure. Bytes beyond
  // the claimed size are ignored: a 20-byte block claiming 5 yields 5 bytes of data.
  header = read;
  if (data) data->assign(bytes, 12, size_t(read.size));
  return true;
}

void SetClipboardEmpty() { Board().Clear(); }

bool SetClipboard(CImageTile32& image) {
  return PublishPicture(image, GetGlobalHandle32(image), [](CImageTile32* i, std::string& o) { return EncodePng32(i, o); });
}

bool SetClipboard(CImageTile8& image) {
  return PublishPicture(image, GetGlobalHandle8(image), [](CImageTile8* i, std::string& o) { return EncodePng8(i, o); });
}

bool SetClipboard(CImageTile1& image) {
  return PublishPicture(image, GetGlobalHandle1(image), [](CImageTile1* i, std::string& o) { return EncodePng1(i, o); });
}

bool SetClipboard(const std::string& text) { return Board().Publish({{kMimeText, text}}); }

namespace {

template <class Image>
bool PutPictureOnClipboard(Image& image) {
  // Every failure of SetClipboard is shown as lack of memory, including a refused publish.
  if (SetClipboard(image)) return true;
  ShowNoMemory(image.Width(), image.Height());
  return false;
}

}  // namespace

bool PutOnClipboard(CImageTile32& image) { return PutPictureOnClipboard(image); }
bool PutOnClipboard(CImageTile8& image) { return PutPictureOnClipboard(image); }
bool PutOnClipboard(CImageTile1& image) { return PutPictureOnClipboard(image); }

bool GetClipImage(CImage32* image32, CImage8* image8, CImage1* image1, int* depth) {
  // The program's own picture is read from the BMP first, which keeps 1-bit and 8-bit depths. If
  // that fails, or the picture is foreign, PNG is tried and then BMP.
  if (IsLocalClippedBitmap() && ReadBmp(image32, image8, image1, depth, true)) return true;
  return ReadPng(image32, depth) || ReadBmp(image32, image8, image1, depth, false);
}

bool GetClipImageSize(int64_t* width, int64_t* height) {
  // PNG comes before BMP, as for foreign pictures in GetClipImage; an item that is missing or
  // cannot be parsed passes the turn to the next format. The size limit is not applied here but by
  // ClipImageSizeReadable.
  for (const auto& [mime, ext] : {std::pair{kMimePng, L".png"}, std::pair{kMimeBmp, L".bmp"}}) {
    std::string bytes;
    CFileSeek file;
    if (Board().Read(mime, kMaxItemBytes, bytes) && file.OpenReadMemory(bytes.data(), bytes.size()) &&
        ReadImageFileSize(file, ext, width, height))
      return true;
  }
  return false;
}

bool ClipImageSizeReadable(int64_t width, int64_t height) { return DecodableSize(width, height); }

// Only looks for the formats; GetClipImage can still fail on a damaged or oversized item.
bool ClipboardIsImage() { return Board().Has(kMimePng) || Board().Has(kMimeBmp); }

bool ClipboardIsText() { return Board().Has(kMimeText); }

bool IsLocalClippedBitmap() {
  TClipboardHeader header;
  // A record of another kind, or none, means the picture is treated as foreign.
  return GetClipboardOwn(header, nullptr) && header.kind == kClipOwnBitmap;
}

}  // namespace neet
