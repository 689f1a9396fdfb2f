#include "engine/files/jpeg_files.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>

#include "engine/base/file_access.h"
#include "engine/image/plausible_size.h"

namespace neet {

namespace {

// Huffman-coded data needs at least a bit per 8 × 8 block, so no real file
// holds more than 512 pixels per byte; arithmetic-coded plain areas could,
// but not at gigapixel sizes (plausible_size.h).
constexpr uint64_t kMaxPixelsPerByte = 4096;

// libjpeg reports errors through error_exit, which jumps back to the
// function that set `jump` (every libjpeg call runs below one) instead of
// ending the process. Messages are never printed. A warning that the data
// ended early is remembered: such a file counts as damaged. So does a scan
// whose entropy-coded data stops at a marker before it is complete, unless
// that marker is a restart marker (the decoder resynchronises there and
// the next interval decodes). Once the rows of a single-scan Huffman-coded
// image are being decoded, the end of the data alone is no damage: a scan
// cut short also stops at a marker (the end the source puts in), so what
// is missing is only the end-of-image marker, which some programs leave
// out.
struct ErrorManager {
  jpeg_error_mgr pub;  // first: libjpeg sees only this part
  jmp_buf jump;
  bool endedEarly;
  bool endOfDataAllowed;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (err->pub.msg_code == JWRN_JPEG_EOF && !err->endOfDataAllowed) err->endedEarly = true;
  if (err->pub.msg_code == JWRN_HIT_MARKER && cinfo->is_decompressor) {
    const int marker = reinterpret_cast<j_decompress_ptr>(cinfo)->unread_marker;
    if (marker < JPEG_RST0 || marker > JPEG_RST0 + 7) err->endedEarly = true;
  }
  ++err->pub.num_warnings;
}

void OutputMessage(j_common_ptr /*cinfo*/) {}

void InitErrors(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.emit_message = EmitMessage;
  err.pub.output_message = OutputMessage;
  err.endedEarly = false;
  err.endOfDataAllowed = false;
}

// Stops progressive data with more scans than kJpegMaxScans: every scan is
// decoded over the whole image, so a crafted file could take very long.
void LimitScans(j_common_ptr cinfo) {
  if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kJpegMaxScans)
    ERREXIT(cinfo, JERR_NOTIMPL);
}

// ---- Reading

struct DecodeJob {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_progress_mgr monitor;
};

uint8_t Mul255(unsigned a, unsigned b) { return uint8_t((a * b + 127u) / 255u); }

// CMYK samples (inverted when Adobe wrote them) to pixels.
void CmykToPixels(const JSAMPLE* cmyk, TBpp32* out, int n, bool inverted) {
  for (int i = 0; i < n; ++i, cmyk += 4) {
    unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    out[i] = TBpp32{Mul255(y, k), Mul255(m, k), Mul255(c, k), 255};
  }
}

// Every libjpeg call of a read. The image is touched only after the header
// and the decoder set-up succeeded.
bool DecodeGuarded(DecodeJob& job, const unsigned char* data, size_t size, CImage32* image, int longSide) {
  j_decompress_ptr cinfo = &job.cinfo;
  if (setjmp(job.err.jump)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->progress = &job.monitor;
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK || job.err.endedEarly) return false;
  if (cinfo->image_width < 1 || cinfo->image_height < 1 || cinfo->image_width > unsigned(kJpegMaxSide) ||
      cinfo->image_height > unsigned(kJpegMaxSide) ||
      !PlausiblePixels(uint64_t(cinfo->image_width) * cinfo->image_height, size, kMaxPixelsPerByte))
    return false;
  bool cmyk = false;
  switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      cinfo->out_color_space = JCS_EXT_BGRA;  // the TBpp32 byte order, alpha 255
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      cinfo->out_color_space = JCS_CMYK;
      cmyk = true;
      break;
    default:
      return false;
  }
  cinfo->dct_method = JDCT_ISLOW;
  // The decoder scales by 1/2, 1/4 or 1/8 within its transform, far faster
  // than decoding the whole picture and reducing it afterwards.
  if (longSide > 0) {
    const unsigned longer = std::max(cinfo->image_width, cinfo->image_height);
    unsigned denom = 1;
    while (denom < 8 && longer / (denom * 2) >= unsigned(longSide)) denom *= 2;
    cinfo->scale_num = 1;
    cinfo->scale_denom = denom;
  }
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 4 || job.err.endedEarly) return false;
  const int width = int(cinfo->output_width);
  const int height = int(cinfo->output_height);
  JSAMPARRAY cmykRow = cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                          JDIMENSION(width) * 4, 1)
                            : nullptr;
  if (!image->Resize(width, height)) return false;
  // Progressive and multi-scan files could end between whole scans, and
  // arithmetic-coded data runs into the end without a warning of its own:
  // for them the end of the data stays the only sign of a cut.
  job.err.endOfDataAllowed = !jpeg_has_multiple_scans(cinfo) && !cinfo->arith_code;
  while (cinfo->output_scanline < cinfo->output_height) {
    const int y = int(cinfo->output_scanline);
    JSAMPROW row = cmyk ? cmykRow[0] : reinterpret_cast<JSAMPROW>(image->PixelAddressNC(0, y));
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
    if (cmyk) CmykToPixels(row, image->PixelAddressNC(0, y), width, cinfo->saw_Adobe_marker);
  }
  jpeg_finish_decompress(cinfo);
  return !job.err.endedEarly;
}

// ---- Writing

// Collects the encoded bytes in one growing malloc block.
struct MemoryDestination {
  jpeg_destination_mgr pub;  // first: libjpeg sees only this part
  unsigned char* block;
  size_t capacity;
  size_t size;  // bytes written, set when the encoder finishes
};

constexpr size_t kFirstBlockBytes = 64 * 1024;

void InitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  dest->block = static_cast<unsigned char*>(std::malloc(kFirstBlockBytes));
  if (!dest->block) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  dest->capacity = kFirstBlockBytes;
  dest->pub.next_output_byte = dest->block;
  dest->pub.free_in_buffer = dest->capacity;
}

// Called with the whole block full: doubles it.
boolean GrowDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  const size_t used = dest->capacity;
  if (used > SIZE_MAX / 2) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  auto* grown = static_cast<unsigned char*>(std::realloc(dest->block, used * 2));
  if (!grown) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  dest->block = grown;
  dest->capacity = used * 2;
  dest->pub.next_output_byte = grown + used;
  dest->pub.free_in_buffer = dest->capacity - used;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  dest->size = dest->capacity - dest->pub.free_in_buffer;
}

struct EncodeJob {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  MemoryDestination dest;
};

// Rows of the source: `components` bytes per pixel in `space`, `stride`
// bytes apart.
struct EncodeSource {
  const unsigned char* pixels;
  size_t stride;
  int width;
  int height;
  int components;
  J_COLOR_SPACE space;
};

// Every libjpeg call of an encoding; the block in job.dest belongs to the
// caller whatever the result.
bool EncodeGuarded(EncodeJob& job, const EncodeSource& src, int quality) {
  j_compress_ptr cinfo = &job.cinfo;
  if (setjmp(job.err.jump)) return false;
  jpeg_create_compress(cinfo);
  job.dest.pub.init_destination = InitDestination;
  job.dest.pub.empty_output_buffer = GrowDestination;
  job.dest.pub.term_destination = TermDestination;
  cinfo->dest = &job.dest.pub;
  cinfo->image_width = JDIMENSION(src.width);
  cinfo->image_height = JDIMENSION(src.height);
  cinfo->input_components = src.components;
  cinfo->in_color_space = src.space;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, std::clamp(quality, 1, 100), TRUE);
  cinfo->dct_method = JDCT_ISLOW;
  cinfo->optimize_coding = TRUE;
  jpeg_start_compress(cinfo, TRUE);
  while (cinfo->next_scanline < cinfo->image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(src.pixels + size_t(cinfo->next_scanline) * src.stride);
    if (jpeg_write_scanlines(cinfo, &row, 1) != 1) return false;
  }
  jpeg_finish_compress(cinfo);
  return true;
}

// Encodes into a malloc block; on success the caller owns *block.
bool Encode(const EncodeSource& src, int quality, unsigned char** block, size_t* size) {
  if (!src.pixels || src.width < 1 || src.height < 1) return false;
  EncodeJob job{};
  InitErrors(job.err);
  job.cinfo.err = &job.err.pub;
  const bool ok = EncodeGuarded(job, src, quality);
  jpeg_destroy_compress(&job.cinfo);
  if (!ok) {
    std::free(job.dest.block);
    return false;
  }
  *block = job.dest.block;
  *size = job.dest.size;
  return true;
}

EncodeSource SourceOf(const CImage32& image) {
  return EncodeSource{reinterpret_cast<const unsigned char*>(image.PixelAddressNC(0, 0)),
                      size_t(image.Width()) * sizeof(TBpp32),
                      image.Width(),
                      image.Height(),
                      4,
                      JCS_EXT_BGRX};
}

bool EncodeToStream(const EncodeSource& src, int quality, unsigned char** data, int* size) {
  if (!data || !size) return false;
  unsigned char* block = nullptr;
  size_t bytes = 0;
  if (!Encode(src, quality, &block, &bytes)) return false;
  if (bytes > size_t(INT_MAX)) {
    std::free(block);
    return false;
  }
  *data = block;
  *size = int(bytes);
  return true;
}

bool Decode(CImage32* image, const unsigned char* data, size_t size, int longSide = 0) {
  if (!image || !data || size == 0 || size > ULONG_MAX) return false;
  DecodeJob job{};
  InitErrors(job.err);
  job.cinfo.err = &job.err.pub;
  job.monitor.progress_monitor = LimitScans;
  const bool ok = DecodeGuarded(job, data, size, image, longSide);
  jpeg_destroy_decompress(&job.cinfo);
  return ok;
}

}  // namespace

bool LoadJpeg(CImage32* image, const std::wstring& path) {
  if (!image) return false;
  CFileRead file;
  if (!file.Open(path)) return false;
  return Decode(image, file.data.get(), size_t(file.size));
}

bool LoadJpegReduced(CImage32* image, const std::wstring& path, int longSide) {
  if (!image || longSide < 1) return false;
  CFileRead file;
  if (!file.Open(path)) return false;
  return Decode(image, file.data.get(), size_t(file.size), longSide);
}

bool LoadJpegStream(CImage32* image, const unsigned char* data, int size) {
  if (size <= 0) return false;
  return Decode(image, data, size_t(size));
}

bool SaveJpeg(const CImage32* image, const std::wstring& path, int quality) {
  if (!image) return false;
  unsigned char* block = nullptr;
  size_t bytes = 0;
  if (!Encode(SourceOf(*image), quality, &block, &bytes)) return false;
  CFileSeek file;
  bool ok = file.OpenWrite(path) && file.WriteBlock(block, bytes);
  std::free(block);
  if (!ok) {
    file.Discard();
    return false;
  }
  file.Close();
  return !file.WriteError();
}

bool SaveJpegStream(const CImage32* image, int quality, unsigned char** data, int* size) {
  if (!image) return false;
  return EncodeToStream(SourceOf(*image), quality, data, size);
}

bool EncodePsdThumbnail(CImage32* image, void** data, int* size) {
  constexpr int kPsdThumbQuality = 90;
  unsigned char* bytes = nullptr;
  if (!SaveJpegStream(image, kPsdThumbQuality, &bytes, size)) return false;
  *data = bytes;
  return true;
}

bool SaveJpegStream(const unsigned char* pixels, int width, int height, int quality, unsigned char** data,
                    int* size) {
  return EncodeToStream(EncodeSource{pixels, size_t(width) * 3, width, height, 3, JCS_RGB}, quality, data, size);
}

}  // namespace neet
