#pragma once
// CPngDecoder: one PNG file or memory block opened for decoding with libpng.
//
// Opening checks the 8-byte signature and reads the chunks up to the image
// data: IHDR must give a width and height of 1..kPngMaxSide pixels whose
// pixels the file (or block) is large enough to hold at deflate's best
// ratio (1032:1), and a damaged or truncated header is refused. Chunks
// that decoding does not use and that would be read into memory whole
// (text, suggested palettes, Exif, calibration, scale) are skipped unread. Decoding (ReadRows, used by
// DecodePng8/DecodePng32) then delivers every row as TBpp32 pixels (bytes B,
// G, R, A, straight alpha) exactly as libpng's simplified reading API gives
// 8-bit sRGB: samples below 8 bits unpacked, 16-bit samples scaled to 8, grey
// turned into colour, palettes and tRNS expanded into alpha (opaque where the
// file has no transparency), and samples re-encoded from the file's gamma
// (gAMA; files without one, 16-bit ones too, count as sRGB) to sRGB.
//
// States: closed (constructed, or after a failed open), open (header read,
// no row read yet), decoded (after ReadRows, whatever its outcome: a decoder
// decodes once). Every libpng call runs under an error handler
// (png_support.h): a damaged or truncated stream, a short read or memory
// running out makes the operation return false; nothing is printed and the
// process goes on. The memory form never reads outside its block.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/file_access.h"
#include "engine/base/progress.h"
#include "engine/image/pixel.h"

struct png_struct_def;
struct png_info_def;

namespace neet {

// Largest width and height accepted, as for every canvas.
inline constexpr int kPngMaxSide = 32760;

class CPngDecoder {
 public:
  // Called for each decoded row y, top to bottom, with Width() pixels; false
  // stops the decoding (which then fails).
  using RowSink = bool (*)(void* context, int y, const TBpp32* row);
  // Called with count pixels of row y, at columns x0, x0 + step, …; false
  // stops the decoding (which then fails).
  using PixelSink = bool (*)(void* context, int y, int x0, int step, int count, const TBpp32* pixels);

  CPngDecoder() = default;
  ~CPngDecoder();
  CPngDecoder(const CPngDecoder&) = delete;
  CPngDecoder& operator=(const CPngDecoder&) = delete;

  // Opens the file and reads its header. False for a missing or unreadable
  // file, a missing signature or a bad header.
  bool OpenFile(const std::wstring& path);
  // The same over size bytes at data, which must stay valid and unchanged
  // until the decoder is destroyed.
  bool OpenBuffer(const unsigned char* data, size_t size);

  // True after a successful open and before decoding.
  bool IsOpen() const noexcept { return state == State::Open; }
  int Width() const noexcept { return int(width); }
  int Height() const noexcept { return int(height); }
  // The PNG colour type of IHDR: 0 grey, 2 colour, 3 palette, 4 grey with
  // alpha, 6 colour with alpha.
  int ColorType() const noexcept { return colorType; }
  // The depth of the file's kind of pixel: 8 for grey and palette images,
  // 24 for colour, 32 for grey or colour with an alpha channel. (tRNS does
  // not change it.) DecodePng8 takes only decoders of 8.
  int Bpp() const noexcept { return bpp; }

  // Decodes the whole image and hands its rows to sink; reports progress
  // after each row through CallbackPercent (the answer is ignored). False
  // when the decoder is not open, a buffer cannot be allocated, libpng
  // reports an error or the sink returns false. The decoder is decoded
  // afterwards.
  bool ReadRows(RowSink sink, void* context, ProgressCallback progress);

  // Decodes the whole image like ReadRows, but hands the pixels over as the
  // file holds them: a row at a time (x0 0, step 1), and an interlaced image
  // pass by pass (each pixel once, rows and columns spread out), so that
  // memory stays at one row where ReadRows keeps an interlaced image whole.
  bool ReadPixels(PixelSink sink, void* context);

  // The memory read callback given to png_set_read_fn: copies n bytes from
  // the memory source's position and advances it; a read past the end of
  // the block is a libpng error.
  static void PngReadFunc(png_struct_def* png, unsigned char* out, size_t n);

 private:
  enum class State { Closed, Open, Decoded };

  // Creates the libpng structures over the source set up by OpenFile or
  // OpenBuffer, reads and checks the header. The source is positioned after
  // the signature.
  bool Open();
  // Decodes into rows of width × 4 bytes (one row, or every row of an
  // interlaced image at stride width × 4) and hands them to sink.
  bool DecodeRows(unsigned char* buffer, RowSink sink, void* context, ProgressCallback progress);
  bool DecodePixels(unsigned char* buffer, PixelSink sink, void* context);
  // Sets the transformations that give the rows described at the top;
  // returns the number of passes over the rows (7 for an interlaced image
  // whose passes libpng merges into whole rows, else 1).
  int SetTransforms(bool mergePasses = true);
  // Destroys the libpng structures and closes the source.
  void Release() noexcept;
  static void FileReadFunc(png_struct_def* png, unsigned char* out, size_t n);

  std::unique_ptr<CFileSeek> file;  // open file, null for a memory source
  png_struct_def* png = nullptr;
  png_info_def* info = nullptr;
  int bpp = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  int colorType = 0;
  int bitDepth = 0;
  bool interlaced = false;
  State state = State::Closed;
  // Memory source: the block and the read position in it.
  const unsigned char* m_data = nullptr;
  size_t m_size = 0;
  size_t m_position = 0;
};

}  // namespace neet
