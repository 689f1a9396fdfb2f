// The layered PSD reader: a whole file into a document.
#include <algorithm>
#include <vector>

#include "engine/base/one_line.h"
#include "engine/document/manga_engine.h"
#include "engine/files/psd_read.h"
#include "engine/files/psd_read_pixels.h"
#include "engine/files/psd_read_sections.h"
#include "engine/files/psd_util.h"
#include "engine/files/tile_pipeline.h"
#include "engine/image/bit_flags.h"
#include "engine/image/blt_info.h"
#include "engine/image/pixel_helpers.h"
#include "platform/os/workers.h"

namespace neet {
namespace {

constexpr int kTile = CImageTile32::kTileSize;

bool IsFolderRecord(const TPsdLayerRecord& r) { return r.sectionType == 1 || r.sectionType == 2; }
bool IsDivider(const TPsdLayerRecord& r) { return r.sectionType == 3; }

// Every pixel with some alpha becomes black, its alpha scaled by how dark
// it was: a grey scan's paper turns transparent and its ink stays.
void LuminanceToAlpha(CImageTile32& work) {
  for (int row = 0; row < work.TilesDown(); ++row) {
    for (int column = 0; column < work.TilesAcross(); ++column) {
      CImage32* tile = work.TileGet(column, row);
      if (!tile) continue;
      for (int y = 0; y < kTile; ++y) {
        TBpp32* p = tile->PixelAddressNC(0, y);
        for (int x = 0; x < kTile; ++x) {
          if (p[x].a == 0) continue;
          const int a = p[x].a * (255 - ARGB2Y(p[x])) / 255;
          p[x] = TBpp32{0, 0, 0, uint8_t(a)};
        }
      }
    }
    const NRECT band{0, row * kTile, work.Width(), kTile};
    work.Optimize(&band);
  }
}

// The layer, its pixels in place, brought to its document form.
void CompleteLayer(CMangaEngine& document, CMangaLayer& layer, bool optimize) {
  layer.AdjustSize(document.Width(), document.Height());
  if (!optimize || !layer.TypeOptimize()) {
    layer.OnUpdate();
    layer.UpdateHistogram();
  }
}

// The record's pixels (in work, of the record's bounds) into the new,
// still empty layer, then the layer brought to its document form.
void FinishLayer(CMangaEngine& document, CMangaLayer& layer, const TPsdLayerRecord& record, CImageTile32& work,
                 bool optimize, bool luminanceToAlpha) {
  layer.SetAlpha(record.ShownOpacity());
  layer.SetClipping(record.clipping == 1);
  // A layer reaches at most one canvas beyond each edge (the largest layer
  // image is three canvases a side): tiles further out are dropped, so a
  // small file cannot make a huge layer. Only tiles that hold decoded
  // pixels size the layer: bounds without data behind them cost nothing.
  const int64_t w = document.Width(), h = document.Height();
  for (int row = 0; row < work.TilesDown(); ++row)
    for (int column = 0; column < work.TilesAcross(); ++column) {
      const int64_t x = record.left + int64_t(column) * kTile, y = record.top + int64_t(row) * kTile;
      if (x + kTile <= -w || x >= 2 * w || y + kTile <= -h || y >= 2 * h) work.TileFree(column, row);
    }
  const NRECT content = work.AllocatedRect();
  if (content.w > 0 && content.h > 0) {
    // The layer starts at the content, not at the bounds, which may lie
    // far out; a negative start becomes the layer's offset.
    const int64_t offsetX = std::min<int64_t>(record.left + content.x, 0);
    const int64_t offsetY = std::min<int64_t>(record.top + content.y, 0);
    const int left = int(record.left - offsetX), top = int(record.top - offsetY);
    layer.SetOffset(int(offsetX), int(offsetY));
    CImageTile32& image = layer.Image32();
    const int needW = std::max(image.Width(), left + std::min(work.Width(), content.x + content.w));
    const int needH = std::max(image.Height(), top + std::min(work.Height(), content.y + content.h));
    if ((needW != image.Width() || needH != image.Height()) && !layer.InitializeOnMove(needW, needH)) {
      work.Clear();
      return;
    }
    if (luminanceToAlpha) LuminanceToAlpha(work);
    CBltInfo<TBpp32> info;
    info.type = bltOr;
    for (int row = 0; row < work.TilesDown(); ++row)
      for (int column = 0; column < work.TilesAcross(); ++column) {
        if (!work.TileGet(column, row)) continue;
        image.Blt(&info, left + column * kTile, top + row * kTile, work, column * kTile, row * kTile, kTile, kTile);
        work.TileFree(column, row);
      }
    image.Optimize();
  }
  work.Clear();
  CompleteLayer(document, layer, optimize);
}

// Whether the record's pixels go straight into its new layer's image (see
// DecodeRecordPixelsAt): its bounds inside the canvas, where the layer's
// image, still empty and of the canvas's size, takes them unmoved, as
// FinishLayer would place them.
bool DecodesIntoLayer(const TPsdHeader& header, const TPsdLayerRecord& record, const TPsdRecordData& data,
                      const CMangaLayer& layer, bool luminanceToAlpha) {
  const CImageTile32& image = layer.Image32();
  return !luminanceToAlpha && DecodesInPlace(header, record, data) && record.left >= 0 && record.top >= 0 &&
         record.right <= image.Width() && record.bottom <= image.Height() && image.AllocatedRect().w <= 0 &&
         layer.OffsetX() == 0 && layer.OffsetY() == 0;
}

// FinishLayer for a layer whose record was decoded into its image.
void FinishDecodedLayer(CMangaEngine& document, CMangaLayer& layer, const TPsdLayerRecord& record, bool optimize) {
  layer.SetAlpha(record.ShownOpacity());
  layer.SetClipping(record.clipping == 1);
  layer.Image32().Optimize();
  CompleteLayer(document, layer, optimize);
}

// Parent IDs from the section types, records bottom first: a divider opens
// a folder's contents (going up), the folder record closes them. layerOf
// gives each record's layer (−1 for a divider, which has none).
void SetParents(CMangaEngine& document, const std::vector<TPsdLayerRecord>& records,
                const std::vector<int>& layerOf) {
  const int n = int(records.size());
  int depth = 0;
  for (int j = 0; j < n; ++j) {
    const int e = IsFolderRecord(records[size_t(j)]) ? depth - 1 : depth;
    if (IsDivider(records[size_t(j)])) {
      depth = e + 1;
      continue;
    }
    depth = e;
    if (e == 0) continue;
    int a = e;
    for (int k = j + 1; k < n; ++k) {
      if (IsDivider(records[size_t(k)])) ++a;
      if (IsFolderRecord(records[size_t(k)])) --a;
      if (a == e - 1) {
        document.LayerAt(layerOf[size_t(j)])->SetParentID(document.LayerAt(layerOf[size_t(k)])->ID());
        break;
      }
    }
  }
}

// A clipped layer with nothing below it in its group to clip to (the
// bottom of the stack or of a group, alone or with clipped layers only
// under it) shows as an ordinary layer in the file; the document would
// hide it. Such layers lose their clipping, all at once, so that none of
// them becomes another's base.
void DropClippingWithoutBase(CMangaEngine& document) {
  std::vector<int> loose;
  for (int i = 0; i < document.LayerNum(); ++i) {
    bool found = true;
    document.BaseLayer(i, &found);
    if (!found) loose.push_back(i);
  }
  for (int i : loose) document.LayerAt(i)->SetClipping(false);
}

// Plane c of the merged picture into the document's one layer. False when
// memory runs out for a row buffer or a tile: the picture would have holes.
bool PutMergedPlane(const TPsdHeader& header, const TPsdPalette& palette, int c, const CImage8& plane,
                    CMangaLayer& layer) {
  const int w = header.width;
  const int depth = header.DepthClass();
  const CImageTile8::LineCache greyLine(layer.Image8());
  const CImageTile32::LineCache colourLine(layer.Image32());
  bool lost = false;
  for (int y = 0; y < header.height && !lost; ++y) {
    const auto* in = reinterpret_cast<const uint8_t*>(plane.PixelAddressNC(0, y));
    if (depth == 1) {
      CImageTile1& bits = layer.Image1();
      for (int x = 0; x < w; x += 8) {
        uint8_t byte = in[x >> 3];
        if (byte == 0) continue;
        BitUpsideDown8(&byte);
        for (int k = 0; k < 8 && x + k < w; ++k)
          if ((byte >> k) & 1) bits.PixelSet(x + k, y, TBpp1(1), &lost);
      }
      continue;
    }
    if (depth == 8) {
      CImageTile8& grey = layer.Image8();
      TBpp8* row = grey.CachePush(greyLine.Row(), 0, y, w);
      if (!row) return false;
      for (int x = 0; x < w; ++x) row[x].v = uint8_t(255 - in[x]);
      grey.CachePop(row, 0, y, w, &lost);
      continue;
    }
    CImageTile32& colour = layer.Image32();
    TBpp32* row = colour.CachePush(colourLine.Row(), 0, y, w);
    if (!row) return false;
    switch (header.mode) {
      case kPsdModeIndexed:
        for (int x = 0; x < w; ++x) row[x] = TBpp32{palette[512 + in[x]], palette[256 + in[x]], palette[in[x]], 255};
        break;
      case kPsdModeRGB: {
        static constexpr int kByte[3] = {2, 1, 0};
        auto* bytes = reinterpret_cast<uint8_t*>(row) + kByte[c];
        for (int x = 0; x < w; ++x) {
          bytes[4 * x] = in[x];
          row[x].a = 255;
        }
        break;
      }
      case kPsdModeCMYK: {
        // Staged as CPSDUtil::GetChannel5T does; converted after the planes.
        static constexpr int kStage[4] = {3, 1, 0, 2};
        auto* bytes = reinterpret_cast<uint8_t*>(row) + kStage[c];
        for (int x = 0; x < w; ++x) bytes[4 * x] = in[x];
        break;
      }
      case kPsdModeBitmap:  // with further channels: the plane holds bits, 1 black
        for (int x = 0; x < w; ++x) {
          const uint8_t v = (in[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255;
          row[x] = TBpp32{v, v, v, 255};
        }
        break;
      default:  // greyscale with further channels
        for (int x = 0; x < w; ++x) row[x] = TBpp32{in[x], in[x], in[x], 255};
        break;
    }
    colour.CachePop(row, 0, y, w, &lost);
  }
  return !lost;
}

// Planes of the merged picture the document reader uses.
int MergedPlanes(const TPsdHeader& header) {
  switch (header.mode) {
    case kPsdModeRGB: return 3;
    case kPsdModeCMYK: return 4;
    default: return 1;
  }
}

bool ReadMergedIntoLayer(CPsdFront& front, CMangaEngine& document) {
  const TPsdHeader& header = front.header;
  const int depth = header.DepthClass();
  int index = 0;
  CMangaLayer* layer = document.ActiveLayer();
  if (!layer)
    layer = depth == 1   ? document.AddLayer1(&index, false)
            : depth == 8 ? document.AddLayer8(&index, false)
                         : document.AddLayer32(&index, false);
  if (!layer) return false;
  bool ok = ReadMergedPlanes(*front.cursor, header, MergedPlanes(header), [&](int c, const CImage8& plane) {
    return PutMergedPlane(header, front.palette, c, plane, *layer);
  });
  if (ok && header.mode == kPsdModeCMYK && depth == 32) {
    CImageTile32& colour = layer->Image32();
    const CImageTile32::LineCache line(colour);
    bool lost = false;
    for (int y = 0; y < header.height && ok && !lost; ++y) {
      TBpp32* row = colour.CachePush(line.Row(), 0, y, header.width);
      ok = row != nullptr;
      if (!ok) break;
      for (int x = 0; x < header.width; ++x) {
        CMYK2RGB(row[x]);
        row[x].a = 255;
      }
      colour.CachePop(row, 0, y, header.width, &lost);
    }
    ok = ok && !lost;
  }
  layer->OnUpdate();
  layer->UpdateHistogram();
  return ok;
}

}  // namespace

bool OpenPSD(const std::wstring& path, CMangaEngine* document, bool optimize, bool luminanceToAlpha,
             ProgressCallback progress, bool* overLimit) {
  if (overLimit) *overLimit = false;
  if (!document) return false;
  CPsdFront front;
  if (!front.Open(path)) return false;
  const TPsdHeader& header = front.header;
  if (header.mode > kPsdModeCMYK) {
    document->Initialize(header.width, header.height, layerType32);
    return false;
  }
  // The records are checked whole before the document is touched.
  CPsdCursor& cursor = *front.cursor;
  std::vector<TPsdLayerRecord> records;
  if (!ReadLayerRecords(cursor, header, records)) return false;
  // A group's end is a record but no layer: it takes no place in the
  // table, so a file whose layers and folders fit opens whatever its
  // groups (our own files of 1024 layers with folders among them too).
  const int count = int(records.size());
  std::vector<int> layerOf(size_t(count), -1);
  int layers = 0;
  for (int i = 0; i < count; ++i)
    if (!IsDivider(records[size_t(i)])) layerOf[size_t(i)] = layers++;
  if (layers > CMangaEngine::kMaxLayers) {
    if (overLimit) *overLimit = true;
    return false;
  }

  if (!document->Initialize(header.width, header.height)) return false;
  if (front.resources.dpi > 0) document->SetDpi(front.resources.dpi);

  for (int i = 0; i < count; ++i) {
    CallbackStep(progress, i, count);
    if (layerOf[size_t(i)] < 0) continue;
    int index = 0;
    CMangaLayer* layer = document->AddLayer32(&index, false, false);
    if (!layer) return false;
    const TPsdLayerRecord& r = records[size_t(i)];
    KeyToLayerMode(r.key, layer);
    layer->SetProtectAlpha((r.flags & 1) != 0);
    layer->SetVisible((r.flags & 2) == 0);
    // Other programs allow line breaks in layer names; a name here is one line.
    layer->SetName(OneLine(r.name));
  }

  int channels = 0;
  for (const TPsdLayerRecord& r : records) channels += int(r.channels.size());
  // A few records at a time: their channel data is read here in file order
  // (with the progress), then decoded side by side on the workers, then
  // the layers of the records before the first that did not decode are
  // finished side by side (each touches only its own layer), so that the
  // document is the one a record-by-record read makes. A record that
  // cannot be read or decoded ends the read after the records before it
  // are finished.
  const int batch = std::max(1, platform::ProcessorCount());
  // Records that can are decoded straight into their layers (intoLayer),
  // the others into a work image that FinishLayer places.
  struct TSlot {
    TPsdRecordData data;
    CImageTile32 work;
    CImageTile8 cmykAlpha;
    bool intoLayer = false;
    bool ok = false;
  };
  std::vector<TSlot> slots(size_t(std::min(batch, std::max(count, 1))));
  int step = 0;
  for (int first = 0; first < count; first += batch) {
    const int n = std::min(batch, count - first);
    int readable = 0;
    for (; readable < n; ++readable) {
      const TPsdLayerRecord& r = records[size_t(first + readable)];
      if (!ReadRecordData(cursor, header, r, slots[size_t(readable)].data, progress, step, channels)) break;
      step += int(r.channels.size());
    }
    RunItems(size_t(readable), 1, [&](size_t k) {
      TSlot& slot = slots[k];
      const TPsdLayerRecord& r = records[first + k];
      // A group's end is decoded aside, so that its damage still ends the
      // read, and then dropped.
      CMangaLayer* target = document->LayerAt(layerOf[first + k]);
      if (!target) {
        slot.intoLayer = false;
        slot.ok = DecodeRecordPixels(header, r, slot.data, slot.work, slot.cmykAlpha);
        slot.data = TPsdRecordData{};
        return;
      }
      CMangaLayer& layer = *target;
      slot.intoLayer = DecodesIntoLayer(header, r, slot.data, layer, luminanceToAlpha);
      slot.ok = slot.intoLayer
                    ? DecodeRecordPixelsAt(slot.data, r, layer.Image32(), int(r.left), int(r.top))
                    : DecodeRecordPixels(header, r, slot.data, slot.work, slot.cmykAlpha);
      slot.data = TPsdRecordData{};
    });
    int decoded = 0;
    while (decoded < readable && slots[size_t(decoded)].ok) ++decoded;
    // Layers past the first record that did not decode stay as they were
    // made: empty.
    for (int k = decoded; k < readable; ++k)
      if (slots[size_t(k)].intoLayer) document->LayerAt(layerOf[size_t(first + k)])->Image32().Clear();
    RunItems(size_t(decoded), 1, [&](size_t k) {
      const int i = first + int(k);
      if (layerOf[size_t(i)] < 0) return;
      CMangaLayer& layer = *document->LayerAt(layerOf[size_t(i)]);
      if (slots[k].intoLayer)
        FinishDecodedLayer(*document, layer, records[size_t(i)], optimize);
      else
        FinishLayer(*document, layer, records[size_t(i)], slots[k].work, optimize, luminanceToAlpha);
    });
    if (decoded < n) return false;
  }
  if (!LeaveLayerSection(cursor)) return false;

  if (count == 0) {
    const bool ok = ReadMergedIntoLayer(front, *document);
    document->SetActive(0);
    return ok;
  }

  for (int i = 0; i < count; ++i) {
    const TPsdLayerRecord& r = records[size_t(i)];
    if (!IsFolderRecord(r)) continue;
    CMangaLayer* folder = document->LayerAt(layerOf[size_t(i)]);
    folder->SetType(layerTypeFolder);
    folder->Image32().Clear();
    folder->Image8().Clear();
    folder->Image1().Clear();
    folder->SetStoredSize(document->Width(), document->Height());
    folder->SetOpenFolder(r.sectionType == 1);
    // A folder's mode stands in its "lsct" block ("pass" for pass-through)
    // when that has one, whatever the record's key; else in the record.
    if (r.sectionKeyGiven) {
      folder->SetMode(layerModeNormal);
      KeyToLayerMode(r.sectionKey, folder);
    }
    folder->OnUpdate();
  }
  SetParents(*document, records, layerOf);
  DropClippingWithoutBase(*document);

  int active = front.resources.target >= 0 ? front.resources.target : document->LayerNum() - 1;
  document->SetActive(std::max(active, 0));
  return true;
}

}  // namespace neet
