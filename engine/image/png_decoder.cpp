#include "engine/image/png_decoder.h"

#include <png.h>

#include <cstring>
#include <new>

#include "engine/image/image_memory.h"
#include "engine/image/png_support.h"

namespace neet {

namespace {

// Bytes libpng may allocate for one ancillary chunk (an ICC profile). With
// benign errors on, libpng only warns about a longer chunk and still
// allocates it whole: the chunks it would read into memory that the decoder
// has no use for are therefore skipped unread (kSkippedChunks).
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;
// Text, suggested palettes, Exif, calibration and scale: five bytes a name.
constexpr png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0sPLT\0eXIf\0pCAL\0sCAL";
constexpr int kSkippedChunkCount = int(sizeof kSkippedChunks / 5);

// Deflate turns one byte into at most 1032: the most image data a source
// of n bytes can hold is 1032 n.
constexpr uint64_t kMaxInflateRatio = 1032;

struct BlockFree {
  void operator()(unsigned char* block) const noexcept { NImageFree(block); }
};

}  // namespace

CPngDecoder::~CPngDecoder() { Release(); }

void CPngDecoder::Release() noexcept {
  if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  png = nullptr;
  info = nullptr;
  file.reset();
  m_data = nullptr;
  m_size = 0;
  m_position = 0;
  state = State::Closed;
}

bool CPngDecoder::OpenFile(const std::wstring& path) {
  Release();
  std::unique_ptr<CFileSeek> source(new (std::nothrow) CFileSeek);
  unsigned char signature[8];
  if (!source || !source->OpenRead(path) || !source->Read(signature, 8) || png_sig_cmp(signature, 0, 8) != 0)
    return false;
  file = std::move(source);
  return Open();
}

bool CPngDecoder::OpenBuffer(const unsigned char* data, size_t size) {
  Release();
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  m_data = data;
  m_size = size;
  m_position = 8;
  return Open();
}

bool CPngDecoder::Open() {
  png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorJump, PngIgnoreWarning);
  if (png) info = png_create_info_struct(png);
  if (!png || !info) {
    Release();
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    Release();
    return false;
  }
  png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_benign_errors(png, 1);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
  if (file) {
    png_set_read_fn(png, file.get(), FileReadFunc);
  } else {
    png_set_read_fn(png, this, PngReadFunc);
  }
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);

  png_uint_32 w = 0;
  png_uint_32 h = 0;
  int depth = 0;
  int type = 0;
  int interlace = 0;
  if (!png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr) || w < 1 || h < 1 ||
      w > png_uint_32(kPngMaxSide) || h > png_uint_32(kPngMaxSide)) {
    Release();
    return false;
  }
  // Every pixel's bits, without row filters, are the least the image data
  // inflates to: a header that claims more than the source can hold is
  // refused before anyone sizes an image for it.
  const uint64_t pixelBits = uint64_t(png_get_channels(png, info)) * uint64_t(depth);
  const uint64_t leastData = (uint64_t(w) * h * pixelBits + 7) / 8;
  const uint64_t sourceBytes = file ? file->FileSize() : uint64_t(m_size);
  if (leastData / kMaxInflateRatio > sourceBytes) {
    Release();
    return false;
  }
  width = w;
  height = h;
  bitDepth = depth;
  colorType = type;
  interlaced = interlace != PNG_INTERLACE_NONE;
  switch (type) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      bpp = 8;
      break;
    case PNG_COLOR_TYPE_RGB:
      bpp = 24;
      break;
    default:
      bpp = 32;
      break;
  }
  state = State::Open;
  return true;
}

void CPngDecoder::FileReadFunc(png_struct_def* png, unsigned char* out, size_t n) {
  auto* source = static_cast<CFileSeek*>(png_get_io_ptr(png));
  if (!source->ReadBlock(out, n)) png_error(png, "read error");
}

void CPngDecoder::PngReadFunc(png_struct_def* png, unsigned char* out, size_t n) {
  auto* self = static_cast<CPngDecoder*>(png_get_io_ptr(png));
  if (n > self->m_size - self->m_position) png_error(png, "read past the end of the data");
  std::memcpy(out, self->m_data + self->m_position, n);
  self->m_position += n;
}

int CPngDecoder::SetTransforms(bool mergePasses) {
  // The order and kind of these calls are those of libpng's simplified API
  // reading 8-bit BGRA with 16-bit files taken as sRGB
  // (PNG_IMAGE_FLAG_16BIT_sRGB), so that both give the same pixels.
  const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  // First call: the file gamma assumed when the file gives none. Untagged
  // 16-bit files are sRGB like 8-bit ones: that is how painting programs
  // write them and how every viewer shows them (taken as linear they would
  // come out far too light).
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  if (bitDepth == 16) png_set_scale_16(png);
  if (!hasAlpha) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  // Second call: the output gamma.
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  png_set_bgr(png);
  const int passes = mergePasses ? png_set_interlace_handling(png) : 1;
  png_read_update_info(png, info);
  return passes;
}

bool CPngDecoder::DecodeRows(unsigned char* buffer, RowSink sink, void* context, ProgressCallback progress) {
  if (setjmp(png_jmpbuf(png))) return false;
  const int passes = SetTransforms();
  const size_t stride = size_t(width) * 4;
  if (png_get_rowbytes(png, info) != stride) return false;
  const int rows = int(height);
  if (!interlaced) {
    for (int y = 0; y < rows; ++y) {
      png_read_row(png, buffer, nullptr);
      if (!sink(context, y, reinterpret_cast<const TBpp32*>(buffer))) return false;
      CallbackPercent(progress, y, rows);
    }
    return true;
  }
  // Every pass of an interlaced image fills in pixels of rows kept whole in
  // the buffer; rows are complete after the last pass.
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < rows; ++y) png_read_row(png, buffer + size_t(y) * stride, nullptr);
  }
  for (int y = 0; y < rows; ++y) {
    if (!sink(context, y, reinterpret_cast<const TBpp32*>(buffer + size_t(y) * stride))) return false;
    CallbackPercent(progress, y, rows);
  }
  return true;
}

bool CPngDecoder::ReadRows(RowSink sink, void* context, ProgressCallback progress) {
  if (state != State::Open || !sink) return false;
  state = State::Decoded;
  // An interlaced image is decoded whole; otherwise one row at a time.
  const size_t rows = interlaced ? size_t(height) : 1;
  std::unique_ptr<unsigned char, BlockFree> buffer(
      static_cast<unsigned char*>(NImageMallocArray(size_t(width) * 4, rows)));
  if (!buffer) return false;
  return DecodeRows(buffer.get(), sink, context, progress);
}

bool CPngDecoder::DecodePixels(unsigned char* buffer, PixelSink sink, void* context) {
  if (setjmp(png_jmpbuf(png))) return false;
  SetTransforms(false);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) return false;
  const auto* pixels = reinterpret_cast<const TBpp32*>(buffer);
  if (!interlaced) {
    for (int y = 0; y < int(height); ++y) {
      png_read_row(png, buffer, nullptr);
      if (!sink(context, y, 0, 1, int(width), pixels)) return false;
    }
    return true;
  }
  // Without libpng merging them, each pass comes as a small picture of its
  // own; libpng skips the passes that hold no pixel, and so do we.
  for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
    const int columns = int(PNG_PASS_COLS(width, pass));
    const int rows = int(PNG_PASS_ROWS(height, pass));
    if (columns == 0 || rows == 0) continue;
    for (int row = 0; row < rows; ++row) {
      png_read_row(png, buffer, nullptr);
      if (!sink(context, int(PNG_ROW_FROM_PASS_ROW(row, pass)), int(PNG_PASS_START_COL(pass)),
                1 << PNG_PASS_COL_SHIFT(pass), columns, pixels))
        return false;
    }
  }
  return true;
}

bool CPngDecoder::ReadPixels(PixelSink sink, void* context) {
  if (state != State::Open || !sink) return false;
  state = State::Decoded;
  std::unique_ptr<unsigned char, BlockFree> buffer(static_cast<unsigned char*>(NImageMallocArray(size_t(width) * 4, 1)));
  if (!buffer) return false;
  return DecodePixels(buffer.get(), sink, context);
}

}  // namespace neet
