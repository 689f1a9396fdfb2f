#include "engine/files/psd_write.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/base/byte_order.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/files/psd_util.h"
#include "engine/files/psd_write_layers.h"
#include "engine/files/tile_pipeline.h"
#include "engine/image/bit_flags.h"
#include "platform/os/workers.h"

namespace neet {
namespace {

constexpr int kSlice = 128;

void AddU16(CStringMerge& b, uint16_t v, bool swap) {
  ESWAP(&v, swap);
  b.AddWORD(v);
}

void AddU32(CStringMerge& b, uint32_t v, bool swap) {
  ESWAP(&v, swap);
  b.AddDWORD(v);
}

// "8BIM", the ID and the name padded to an even length.
void ResourceHead(CStringMerge& b, uint16_t id, const char* name, bool swap) {
  b.Add("8BIM", 4);
  AddU16(b, id, swap);
  const size_t n = std::strlen(name);
  b.AddBYTE(uint8_t(n));
  b.Add(name, n);
  if ((1 + n) % 2 != 0) b.AddBYTE(0);
}

void WriteBE(CFileSeek& file, uint32_t v, int bytes) {
  uint8_t b[4];
  for (int i = 0; i < bytes; ++i) b[i] = uint8_t(v >> (8 * (bytes - 1 - i)));
  file.Write(b, bytes);
}

// Restores the document on every return: the background layer taken out
// and the remembered layer active again.
class CDocumentRestore {
 public:
  explicit CDocumentRestore(CMangaEngine& document) : m_document(document), m_active(document.ActiveIndex()) {}
  CDocumentRestore(const CDocumentRestore&) = delete;
  CDocumentRestore& operator=(const CDocumentRestore&) = delete;
  ~CDocumentRestore() {
    if (!m_background) return;
    m_document.RemoveLayer(0);
    m_document.SetActive(std::max(m_active, 0));
  }
  bool AddBackground() {
    m_layer = m_document.AddLayerForPSD(m_document.BGColor());
    m_background = m_layer != nullptr;
    return m_background;
  }
  // The layer added for the background, or null.
  const CMangaLayer* Background() const { return m_layer; }

 private:
  CMangaEngine& m_document;
  int m_active;
  bool m_background = false;
  const CMangaLayer* m_layer = nullptr;
};

// Every pixel of the colour image lies in a tile and is opaque.
bool FullyOpaque(const CImageTile32& image) {
  for (int row = 0; row < image.TilesDown(); ++row)
    for (int column = 0; column < image.TilesAcross(); ++column) {
      const CImage32* tile = image.TileGet(column, row);
      if (!tile) return false;
      const int w = std::min(CImageTile32::kTileSize, image.Width() - column * CImageTile32::kTileSize);
      const int h = std::min(CImageTile32::kTileSize, image.Height() - row * CImageTile32::kTileSize);
      for (int y = 0; y < h; ++y) {
        const TBpp32* p = tile->PixelAddressNC(0, y);
        for (int x = 0; x < w; ++x)
          if (p[x].a != 255) return false;
      }
    }
  return true;
}

// The single layer a flat picture shows exactly, or null. Bitmap and
// greyscale pictures are black ink: 1-bit and 8-bit layers drawn in
// another colour keep it in a layered file, and a screen tone that is not
// ignored goes there as its dots (a greyscale picture holds only the grey).
CMangaLayer* FlatLayer(CMangaEngine& document, const std::vector<int>& order, const CSavePSDInfo& info) {
  if (order.size() != 1 || order[0] < 0) return nullptr;
  CMangaLayer* layer = document.LayerAt(order[0]);
  if (layer->Materials().Materials().count() > 0 || layer->OffsetX() != 0 || layer->OffsetY() != 0 ||
      layer->Width() != document.Width() || layer->Height() != document.Height() || !layer->Visible() ||
      layer->Alpha() != 255 || layer->Masking())
    return nullptr;
  TBpp32 ink = layer->Color();
  if (info.forceBlackWhite) ink = IgnoredColor(ink);
  if (layer->Type() == layerType8 && layer->HalftoneType() != halftoneNone && !info.ignoreHalftone) return nullptr;
  switch (layer->Type()) {
    case layerType1:
    case layerType8: return ink == TBpp32{0, 0, 0, 255} ? layer : nullptr;
    case layerType32: return FullyOpaque(layer->Image32()) ? layer : nullptr;
    case layerTypeText:
      return layer->TextOffsetX() == 0 && layer->TextOffsetY() == 0 && FullyOpaque(layer->Image32()) ? layer
                                                                                                       : nullptr;
    default: return nullptr;
  }
}

// The merged picture: the compression word, the row table (packed), then
// `channels` planes of `height` rows of rowBytes, row(c, y, out) filling
// each row. The table is written as zeros and patched at the end.
//
// Rows are packed a slice (kSlice rows) a job, `group` slices of a plane
// side by side on the workers, then written in order here. prepare(c, s0,
// s1) runs here before rows of slices s0 .. s1 − 1 of plane c are asked
// for; row must then only read, as it runs for different slices at once.
// With a group of 1 everything runs on this thread. False when the
// progress callback answered false (cancel): the rest is not written.
bool WritePlanes(CFileSeek& file, bool rle, int channels, int height, int rowBytes, int group,
                 const std::function<void(int, int, int)>& prepare,
                 const std::function<void(int, int, uint8_t*)>& row, ProgressCallback progress) {
  rle = rle && CPSDUtil::RowsPackable(rowBytes);
  WriteBE(file, rle ? 1 : 0, 2);
  const uint64_t tableAt = file.Position();
  std::vector<uint8_t> table;
  if (rle) {
    table.assign(size_t(channels) * size_t(height) * 2, 0);
    file.WriteBlock(table.data(), table.size());
  }
  struct TBand {
    std::vector<uint8_t> row, bytes;
    std::vector<uint16_t> lengths;
  };
  group = std::max(group, 1);
  std::vector<TBand> bands(static_cast<size_t>(group));
  const int slices = (height + kSlice - 1) / kSlice;
  const int rows = channels * height;
  size_t entry = 0;
  for (int c = 0; c < channels; ++c)
    for (int s0 = 0; s0 < slices; s0 += group) {
      const int s1 = std::min(slices, s0 + group);
      prepare(c, s0, s1);
      const auto pack = [&](size_t k) {
        TBand& band = bands[k];
        band.row.resize(size_t(rowBytes));
        band.bytes.clear();
        band.lengths.clear();
        const int y0 = (s0 + int(k)) * kSlice, y1 = std::min(height, y0 + kSlice);
        for (int y = y0; y < y1; ++y) {
          row(c, y, band.row.data());
          if (!rle) {
            band.bytes.insert(band.bytes.end(), band.row.begin(), band.row.end());
            continue;
          }
          const size_t before = band.bytes.size();
          CPSDUtil::PackRLE(band.row.data(), band.row.size(), band.bytes);
          band.lengths.push_back(uint16_t(band.bytes.size() - before));
        }
      };
      if (s1 - s0 == 1)
        pack(0);
      else
        RunItems(size_t(s1 - s0), 1, pack);
      for (int s = s0; s < s1; ++s) {
        if (!CallbackPercent(progress, c * height + s * kSlice, rows)) return false;
        const TBand& band = bands[size_t(s - s0)];
        file.WriteBlock(band.bytes.data(), band.bytes.size());
        for (uint16_t n : band.lengths) {
          table[entry++] = uint8_t(n >> 8);
          table[entry++] = uint8_t(n);
        }
      }
    }
  if (!rle) return true;
  const uint64_t end = file.Position();
  file.Seek(-int64_t(end - tableAt));
  file.WriteBlock(table.data(), table.size());
  file.Seek(int64_t(end - file.Position()));
  return true;
}

// The flattened document as RGBA planes. Small canvases are flattened once
// and kept; larger ones are rendered again, a few slices at a time, per
// channel, so that memory stays at those slices. False when a slice cannot
// be allocated or the progress callback cancelled.
bool WriteMergedDocument(CFileSeek& file, CMangaEngine& document, bool rle, ProgressCallback progress) {
  const int w = document.Width(), h = document.Height();
  CRasterizeOption option;
  option.background = document.CheckerBG() ? TBpp32{} : document.BGColor();
  const int slices = (h + kSlice - 1) / kSlice;
  constexpr uint64_t kKeepAll = uint64_t(256) << 20;
  constexpr uint64_t kRenderedAtOnce = uint64_t(64) << 20;
  const uint64_t sliceBytes = uint64_t(w) * kSlice * 4;
  const bool keep = sliceBytes * uint64_t(slices) <= kKeepAll;
  const int cores = std::max(1, platform::ProcessorCount());
  const int group = keep ? cores : int(std::clamp<uint64_t>(kRenderedAtOnce / sliceBytes, 1, uint64_t(cores)));
  std::vector<CImage32> kept(keep ? size_t(slices) : size_t(group));
  std::vector<bool> ready(kept.size(), false);
  int first = 0;  // the slice in kept[0] when slices are not kept
  bool ok = true;
  // Rendering stays on this thread (it walks the document's folders).
  const auto prepare = [&](int, int s0, int s1) {
    first = s0;
    for (int s = s0; s < s1; ++s) {
      const size_t k = keep ? size_t(s) : size_t(s - s0);
      if (keep && ready[k]) continue;
      CImage32& slice = kept[k];
      if (slice.Width() != w && !slice.Resize(w, kSlice)) slice = CImage32();
      if (slice.Width() == w)
        document.Raster().RasterizeSlice(&slice, &option, s, 0);
      else
        ok = false;
      ready[k] = true;
    }
  };
  const bool written = WritePlanes(
      file, rle, 4, h, w, group, prepare,
      [&](int c, int y, uint8_t* out) {
        const int s = y / kSlice;
        const CImage32& slice = kept[keep ? size_t(s) : size_t(s - first)];
        if (slice.Width() != w)
          std::memset(out, 0, size_t(w));
        else
          CPSDUtil::PlaneOfPixels(slice.PixelAddressNC(0, y % kSlice), c, out, w);
      },
      progress);
  return ok && written;
}

// The one layer as a flat picture of its kind, on this thread (the rows
// come through the layer's line caches). False when cancelled.
const std::function<void(int, int, int)> kNothingToPrepare = [](int, int, int) {};

bool WriteMergedFlat(CFileSeek& file, CMangaLayer& layer, bool rle, ProgressCallback progress) {
  const int w = layer.Width(), h = layer.Height();
  if (layer.Type() == layerType1) {
    CImageTile1& bits = layer.Image1();
    return WritePlanes(
        file, rle, 1, h, (w + 7) / 8, 1, kNothingToPrepare,
        [&](int, int y, uint8_t* out) {
          // The first pixel in the highest bit; a drawn pixel is black.
          for (int x0 = 0; x0 < w; x0 += 8) {
            uint8_t byte = 0;
            for (int k = 0; k < 8 && x0 + k < w; ++k)
              if (bits.PixelGet(x0 + k, y).v) byte |= uint8_t(1 << k);
            BitUpsideDown8(&byte);
            out[x0 / 8] = byte;
          }
        },
        progress);
  }
  if (layer.Type() == layerType8) {
    CImageTile8& grey = layer.Image8();
    const CImageTile8::LineCache line(grey);
    return WritePlanes(
        file, rle, 1, h, w, 1, kNothingToPrepare,
        [&](int, int y, uint8_t* out) {
          const TBpp8* row = grey.CachePush(line.Row(), 0, y, w);
          for (int x = 0; x < w; ++x) out[x] = uint8_t(255 - (row ? row[x].v : 0));
        },
        progress);
  }
  CImageTile32& colour = layer.Image32();
  const CImageTile32::LineCache line(colour);
  return WritePlanes(
      file, rle, 4, h, w, 1, kNothingToPrepare,
      [&](int c, int y, uint8_t* out) {
        if (const TBpp32* row = colour.CachePush(line.Row(), 0, y, w))
          CPSDUtil::PlaneOfPixels(row, c, out, w);
        else
          std::memset(out, 0, size_t(w));
      },
      progress);
}

}  // namespace

void SetResolutionResource(CStringMerge& buffer, int dpi, bool swap) {
  ResourceHead(buffer, 1005, "Resolution", swap);
  AddU32(buffer, 16, swap);
  const uint32_t fixed = uint32_t(std::clamp(dpi, 0, 32767)) << 16;
  for (int k = 0; k < 2; ++k) {
    AddU32(buffer, fixed, swap);
    AddU16(buffer, 1, swap);
    AddU16(buffer, 2, swap);
  }
  buffer.Align(2);
}

void SetTargetResource(CStringMerge& buffer, uint16_t index, bool swap) {
  ResourceHead(buffer, 1024, "TargetLayer", swap);
  AddU32(buffer, 2, swap);
  AddU16(buffer, index, swap);
  buffer.Align(2);
}

void SetThumbResource(CStringMerge& buffer, CImage32* image, bool swap, PsdThumbEncoder encoder) {
  if (!image || image->Width() <= 0 || image->Height() <= 0) return;
  const uint32_t w = uint32_t(image->Width()), h = uint32_t(image->Height());
  const uint32_t rowBytes = (w * 24 + 31) / 32 * 4;
  const uint32_t total = rowBytes * h;
  void* jpeg = nullptr;
  int jpegSize = 0;
  const bool encoded = encoder && encoder(image, &jpeg, &jpegSize) && jpeg && jpegSize > 0;
  if (encoder && !encoded) {
    std::free(jpeg);
    return;
  }
  const uint32_t compressed = encoded ? uint32_t(jpegSize) : total;
  ResourceHead(buffer, 1036, "Thumbnail", swap);
  AddU32(buffer, 28 + compressed, swap);
  AddU32(buffer, encoded ? 1 : 0, swap);
  AddU32(buffer, w, swap);
  AddU32(buffer, h, swap);
  AddU32(buffer, rowBytes, swap);
  AddU32(buffer, total, swap);
  AddU32(buffer, compressed, swap);
  AddU16(buffer, 24, swap);
  AddU16(buffer, 1, swap);
  if (encoded) {
    buffer.Add(jpeg, uint64_t(jpegSize));
    std::free(jpeg);
  } else {
    std::vector<uint8_t> row(rowBytes, 0);
    for (uint32_t y = 0; y < h; ++y) {
      const TBpp32* p = image->PixelAddressNC(0, int(y));
      for (uint32_t x = 0; x < w; ++x) {
        row[3 * x] = p[x].r;
        row[3 * x + 1] = p[x].g;
        row[3 * x + 2] = p[x].b;
      }
      buffer.Add(row.data(), row.size());
    }
  }
  buffer.Align(2);
}

bool SavePSD(const std::wstring& path, CMangaEngine* document, const CSavePSDInfo* options, CImage32* thumbnail,
             PsdThumbEncoder encoder, ProgressCallback progress) {
  if (!document || document->LayerNum() == 0 || !PsdCanvasFits(document->Width(), document->Height())) return false;
  const CSavePSDInfo info = options ? *options : CSavePSDInfo{};
  CDocumentRestore restore(*document);
  if (!document->CheckerBG() && !restore.AddBackground()) return false;

  const std::vector<int> order = PsdRecordOrder(*document);
  CMangaLayer* flat = FlatLayer(*document, order, info);

  CFileSeek file;
  if (!file.OpenWrite(path)) return false;
  const bool swap = CPSDUtil::SwapEndian();
  uint16_t channels = 4, depth = 8, mode = 3;
  if (flat && flat->Type() == layerType1) {
    channels = 1;
    depth = 1;
    mode = 0;
  } else if (flat && flat->Type() == layerType8) {
    channels = 1;
    mode = 1;
  }
  file.Write("8BPS", 4);
  WriteBE(file, 1, 2);
  const uint8_t zeros[6] = {};
  file.Write(zeros, 6);
  WriteBE(file, channels, 2);
  WriteBE(file, uint32_t(document->Height()), 4);
  WriteBE(file, uint32_t(document->Width()), 4);
  WriteBE(file, depth, 2);
  WriteBE(file, mode, 2);
  WriteBE(file, 0, 4);  // colour mode data

  CStringMerge resources;
  resources.Clear();
  SetResolutionResource(resources, document->Dpi(), swap);
  const int active = document->ActiveIndex();
  SetTargetResource(resources, active < 0 ? uint16_t(0xFFFF) : uint16_t(active), swap);
  SetThumbResource(resources, thumbnail, swap, encoder);
  WriteBE(file, uint32_t(resources.Length()), 4);
  file.WriteBlock(resources.Buffer(), resources.Length());

  // A cancel is a failure too: the partial file goes and the target stays.
  bool written;
  if (flat) {
    WriteBE(file, 0, 4);
    written = WriteMergedFlat(file, *flat, info.packBits, progress);
  } else {
    written = WritePsdLayerSection(file, *document, order, info, restore.Background(), progress) &&
              WriteMergedDocument(file, *document, info.packBits, progress);
  }
  if (!written) {
    file.Discard();
    return false;
  }
  file.Close();
  return !file.WriteError();
}

}  // namespace neet
