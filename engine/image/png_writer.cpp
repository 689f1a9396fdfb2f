#include "engine/image/png_writer.h"

#include <png.h>

#include <cstdint>
#include <memory>
#include <new>

#include "engine/base/file_access.h"
#include "engine/image/png_support.h"

namespace neet {

namespace {

// The pixel layout handed to libpng and the file's colour type.
enum class Layout {
  Rgba,  // rows of TBpp32 (B, G, R, A), written as RGBA
  Rgb,   // rows of TBpp32, written as RGB (the alpha byte is dropped)
  Grey,  // rows of one grey byte per pixel
};

// Returns row y in the layout; scratch is the writer's row buffer.
using RowSource = const unsigned char* (*)(void* image, int y, unsigned char* scratch);

struct WriteJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Where the bytes go: a CFileSeek or a std::string, by the write function.
  void* sink = nullptr;
  png_rw_ptr write = nullptr;
  int width = 0;
  int height = 0;
  Layout layout = Layout::Rgba;
  RowSource source = nullptr;
  void* image = nullptr;
  unsigned char* scratch = nullptr;
  ProgressCallback progress = nullptr;
};

void WriteData(png_structp png, png_bytep data, size_t length) {
  auto* file = static_cast<CFileSeek*>(png_get_io_ptr(png));
  if (!file->WriteBlock(data, length)) png_error(png, "write failed");
}

void AppendData(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    png_error(png, "out of memory");
  }
}

// The file is flushed and synced when it is closed.
void FlushData(png_structp /*png*/) {}

// Every libpng call of a write; false when libpng reported an error.
bool WriteGuarded(const WriteJob& job) {
  png_structp png = job.png;
  png_infop info = job.info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, job.sink, job.write, FlushData);
  const int colorType = job.layout == Layout::Rgba  ? PNG_COLOR_TYPE_RGB_ALPHA
                        : job.layout == Layout::Rgb ? PNG_COLOR_TYPE_RGB
                                                    : PNG_COLOR_TYPE_GRAY;
  png_set_IHDR(png, info, png_uint_32(job.width), png_uint_32(job.height), 8, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color_8 significant{};
  if (job.layout == Layout::Grey) {
    significant.gray = 8;
  } else {
    significant.red = significant.green = significant.blue = 8;
    if (job.layout == Layout::Rgba) significant.alpha = 8;
  }
  png_set_sBIT(png, info, &significant);
  png_write_info(png, info);
  if (job.layout != Layout::Grey) png_set_bgr(png);
  if (job.layout == Layout::Rgb) png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < job.height; ++y) {
    png_write_row(png, job.source(job.image, y, job.scratch));
    // Cancelled: the caller discards what was written.
    if (!CallbackPercent(job.progress, y, job.height)) return false;
  }
  png_write_end(png, info);
  return true;
}

// scratchBytes: the size of the row buffer the source needs.
bool Encode(void* sink, png_rw_ptr write, int width, int height, Layout layout, RowSource source, void* image,
            size_t scratchBytes, ProgressCallback progress) {
  if (width < 1 || height < 1) return false;
  std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[scratchBytes]);
  if (!scratch) return false;
  WriteJob job;
  job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorJump, PngIgnoreWarning);
  if (job.png) job.info = png_create_info_struct(job.png);
  job.sink = sink;
  job.write = write;
  job.width = width;
  job.height = height;
  job.layout = layout;
  job.source = source;
  job.image = image;
  job.scratch = scratch.get();
  job.progress = progress;
  const bool written = job.png && job.info && WriteGuarded(job);
  png_destroy_write_struct(&job.png, &job.info);
  return written;
}

// A file, or a string when path is null.
bool WritePng(const std::wstring* path, std::string* out, int width, int height, Layout layout, RowSource source,
              void* image, size_t scratchBytes, ProgressCallback progress) {
  if (!path) {
    out->clear();
    if (Encode(out, AppendData, width, height, layout, source, image, scratchBytes, progress)) return true;
    out->clear();
    return false;
  }
  if (width < 1 || height < 1) return false;
  CFileSeek file;
  if (!file.OpenWrite(*path)) return false;
  const bool written = Encode(&file, WriteData, width, height, layout, source, image, scratchBytes, progress);
  if (!written) {
    file.Discard();
    return false;
  }
  file.Close();
  return !file.WriteError();
}

// Row buffer for CachePush of a whole row of a tiled image: one segment per
// tile column and the spare one CachePush may touch.
template <class Tiled>
size_t TileRowBytes(const Tiled& image) {
  return size_t(image.TilesAcross() + 1) * Tiled::kRowBytes;
}

const unsigned char* PlainRow(void* image, int y, unsigned char* /*scratch*/) {
  return reinterpret_cast<const unsigned char*>(static_cast<CImage32*>(image)->PixelAddressNC(0, y));
}

const unsigned char* TileRow32(void* image, int y, unsigned char* scratch) {
  auto* tiled = static_cast<CImageTile32*>(image);
  tiled->CachePush(reinterpret_cast<TBpp32*>(scratch), 0, y, tiled->Width());
  return scratch;
}

const unsigned char* TileRow8(void* image, int y, unsigned char* scratch) {
  auto* tiled = static_cast<CImageTile8*>(image);
  tiled->CachePush(reinterpret_cast<TBpp8*>(scratch), 0, y, tiled->Width());
  for (int x = 0; x < tiled->Width(); ++x) scratch[x] = uint8_t(255 - scratch[x]);
  return scratch;
}

// scratch holds the grey row (width bytes) followed by the packed row.
const unsigned char* TileRow1(void* image, int y, unsigned char* scratch) {
  auto* tiled = static_cast<CImageTile1*>(image);
  const int w = tiled->Width();
  unsigned char* packed = scratch + w;
  tiled->CachePush(reinterpret_cast<TBpp1*>(packed), 0, y, w);
  for (int x = 0; x < w; ++x) scratch[x] = (packed[x >> 3] >> (x & 7)) & 1 ? 0 : 255;
  return scratch;
}

bool SaveColour(const std::wstring& path, const CImage32* image, Layout layout, ProgressCallback callback) {
  if (!image) return false;
  return WritePng(&path, nullptr, image->Width(), image->Height(), layout, PlainRow, const_cast<CImage32*>(image), 1,
                  callback);
}

bool SaveColour(const std::wstring* path, std::string* out, CImageTile32* image, Layout layout,
                ProgressCallback callback) {
  if (!image) return false;
  return WritePng(path, out, image->Width(), image->Height(), layout, TileRow32, image, TileRowBytes(*image),
                  callback);
}

bool SaveGrey(const std::wstring* path, std::string* out, CImageTile8* image, ProgressCallback callback) {
  if (!image) return false;
  return WritePng(path, out, image->Width(), image->Height(), Layout::Grey, TileRow8, image, TileRowBytes(*image),
                  callback);
}

bool SaveMono(const std::wstring* path, std::string* out, CImageTile1* image, ProgressCallback callback) {
  if (!image) return false;
  return WritePng(path, out, image->Width(), image->Height(), Layout::Grey, TileRow1, image,
                  size_t(image->Width()) + TileRowBytes(*image), callback);
}

}  // namespace

bool SavePng32(const std::wstring& path, const CImage32* image, ProgressCallback callback) {
  return SaveColour(path, image, Layout::Rgba, callback);
}

bool SavePng32(const std::wstring& path, CImageTile32* image, ProgressCallback callback) {
  return SaveColour(&path, nullptr, image, Layout::Rgba, callback);
}

bool SavePng24(const std::wstring& path, const CImage32* image, ProgressCallback callback) {
  return SaveColour(path, image, Layout::Rgb, callback);
}

bool SavePng24(const std::wstring& path, CImageTile32* image, ProgressCallback callback) {
  return SaveColour(&path, nullptr, image, Layout::Rgb, callback);
}

bool SavePng8(const std::wstring& path, CImageTile8* image, ProgressCallback callback) {
  return SaveGrey(&path, nullptr, image, callback);
}

bool SavePng1(const std::wstring& path, CImageTile1* image, ProgressCallback callback) {
  return SaveMono(&path, nullptr, image, callback);
}

bool EncodePng32(CImageTile32* image, std::string& out) {
  return SaveColour(nullptr, &out, image, Layout::Rgba, nullptr);
}

bool EncodePng8(CImageTile8* image, std::string& out) { return SaveGrey(nullptr, &out, image, nullptr); }

bool EncodePng1(CImageTile1* image, std::string& out) { return SaveMono(nullptr, &out, image, nullptr); }

}  // namespace neet
