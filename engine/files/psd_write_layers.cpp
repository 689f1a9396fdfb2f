#include "engine/files/psd_write_layers.h"

#include <algorithm>
#include <string>

#include "engine/base/text_encoding.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/files/psd_util.h"
#include "engine/files/tile_pipeline.h"
#include "engine/image/blt_info.h"
#include "engine/image/tile_blit.h"
#include "platform/os/text_codec.h"
#include "platform/os/workers.h"

namespace neet {
namespace {

// Big-endian bytes into a buffer that is patched before it is written.
struct BeBytes {
  std::vector<uint8_t> v;
  void U8(uint32_t x) { v.push_back(uint8_t(x)); }
  void U16(uint32_t x) {
    U8(x >> 8);
    U8(x);
  }
  void U32(uint32_t x) {
    U16(x >> 16);
    U16(x);
  }
  void Tag(const char* four) { v.insert(v.end(), four, four + 4); }
  void Patch32(size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (24 - 8 * i));
  }
};

const char* BlendKey(TLayerMode mode) {
  switch (mode) {
    case layerModeThrough: return "pass";
    case layerModeMul: return "mul ";
    case layerModeAdd: return "lddg";
    case layerModeOverlay: return "over";
    case layerModeScreen: return "scrn";
    case layerModeLight: return "lite";
    case layerModeDark: return "dark";
    case layerModeDiff: return "diff";
    case layerModeDodge: return "div ";
    case layerModeBurn: return "idiv";
    default: return "norm";  // inverse has no key of its own
  }
}

// The Shift_JIS name cut to at most 255 bytes on a character boundary (the
// whole name goes into "luni").
std::string ShortName(const std::wstring& name) {
  std::string sjis = unicode_to_sjis(name);
  size_t end = 0;
  for (size_t i = 0; i < sjis.size();) {
    const uint8_t b = uint8_t(sjis[i]);
    const size_t n = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
    if (i + n > 255 || i + n > sjis.size()) break;
    i += n;
    end = i;
  }
  sjis.resize(end);
  return sjis;
}

// What one record writes: the image its channels come from and where.
struct TEntry {
  CMangaLayer* layer = nullptr;  // null for a divider
  bool forceColour = false;      // the layer colour forced to black or white
  // Pixels of the record in the coordinates of its source image.
  NRECT rect;
  int64_t left = 0, top = 0;
  // A rendered vector layer, or the layer with its materials drawn in.
  std::unique_ptr<CImageTile32> own;
  size_t lengthSlot[4] = {};
};

bool HasMaterials(const CMangaLayer& layer) { return layer.Materials().Materials().count() > 0; }

// The layer with its materials drawn over its pixels, of the layer's size.
std::unique_ptr<CImageTile32> Combined(CMangaLayer& layer, const CImageTile32* rendered) {
  auto image = std::make_unique<CImageTile32>();
  const int w = rendered ? rendered->Width() : layer.Width();
  const int h = rendered ? rendered->Height() : layer.Height();
  if (!image->Resize(w, h)) return nullptr;
  CBltInfo<TBpp32> info;
  info.type = bltNormalDA;
  if (rendered) {
    image->Copy(*rendered);
  } else if (layer.Type32()) {
    image->Copy(layer.Image32());
  } else if (layer.Type() == layerType8 || layer.Type() == layerType1) {
    info.colour = layer.Color();
    if (layer.Type() == layerType8)
      BltTT(&info, *image, 0, 0, layer.Image8(), 0, 0, w, h);
    else
      BltTT(&info, *image, 0, 0, layer.Image1(), 0, 0, w, h);
  }
  // The material image lies in canvas coordinates.
  if (CImageTile32* materials = layer.Materials().Level(0)) {
    info.colour = TBpp32{};
    BltTT(&info, *image, -layer.OffsetX(), -layer.OffsetY(), *materials, 0, 0, materials->Width(),
          materials->Height());
  }
  return image;
}

// Bounds of the entry's content in its source image; null for none.
NRECT ContentRect(const TEntry& e) {
  const CMangaLayer* layer = e.layer;
  if (!layer) return NRECT{};
  if (e.own) return e.own->AllocatedRectDetail();
  switch (layer->Type()) {
    case layerType8: return layer->Image8().AllocatedRectDetail();
    case layerType1: return layer->Image1().AllocatedRectDetail();
    case layerTypeFolder: return NRECT{};
    default: return layer->Image32().AllocatedRectDetail();
  }
}

NRECT Union(const NRECT& a, const NRECT& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return NRECT{x0, y0, x1 - x0, y1 - y0};
}

// The name field, "luni" and, for folders and dividers, "lsct". A folder's
// blend key (sectionKey) goes into its "lsct" block, where readers take a
// folder's mode from.
void AppendName(BeBytes& b, const std::wstring& name, int sectionType, const char* sectionKey) {
  const std::string sjis = ShortName(name);
  const std::u16string units = platform::EncodeUtf16(name);
  const size_t nameField = (1 + sjis.size() + 3) / 4 * 4;
  const uint64_t luni = 12 + 4 + 2 * uint64_t(units.size());
  const uint64_t lsct = sectionType ? (sectionKey ? 24 : 16) : 0;
  b.U32(uint32_t(nameField + 8 + luni + lsct));
  b.U32(0);  // mask data
  b.U32(0);  // blending ranges
  b.U8(uint32_t(sjis.size()));
  b.v.insert(b.v.end(), sjis.begin(), sjis.end());
  b.v.resize(b.v.size() + nameField - 1 - sjis.size(), 0);
  b.Tag("8BIM");
  b.Tag("luni");
  b.U32(uint32_t(4 + 2 * units.size()));
  b.U32(uint32_t(units.size()));
  for (char16_t u : units) b.U16(u);
  if (sectionType) {
    b.Tag("8BIM");
    b.Tag("lsct");
    b.U32(sectionKey ? 12 : 4);
    b.U32(uint32_t(sectionType));
    if (sectionKey) {
      b.Tag("8BIM");
      b.Tag(sectionKey);
    }
  }
}

void AppendRecord(BeBytes& b, TEntry& e) {
  const CMangaLayer* layer = e.layer;
  b.U32(uint32_t(int32_t(e.top)));
  b.U32(uint32_t(int32_t(e.left)));
  b.U32(uint32_t(int32_t(e.top + e.rect.h)));
  b.U32(uint32_t(int32_t(e.left + e.rect.w)));
  b.U16(4);
  static constexpr uint16_t kIds[4] = {0, 1, 2, CPSDUtil::kTransparencyId};
  for (int c = 0; c < 4; ++c) {
    b.U16(kIds[c]);
    e.lengthSlot[c] = b.v.size();
    b.U32(0);
  }
  const bool folder = layer && layer->Type() == layerTypeFolder;
  const char* key = layer ? BlendKey(layer->Mode()) : "norm";
  b.Tag("8BIM");
  // "pass" is a folder's mode only: the record of a pass-through folder
  // says "norm" and its "lsct" block "pass", as readers expect.
  b.Tag(folder && layer->Mode() == layerModeThrough ? "norm" : key);
  b.U8(layer ? layer->Alpha() : 255);
  b.U8(layer && layer->Clipping() ? 1 : 0);
  uint8_t flags = 0x08;
  if (layer && layer->ProtectAlpha()) flags |= 0x01;
  if (layer && (!layer->Visible() || layer->Masking())) flags |= 0x02;
  b.U8(flags);
  b.U8(0);
  int section = 0;
  if (!layer)
    section = 3;
  else if (folder)
    section = layer->OpenFolder() ? 1 : 2;
  AppendName(b, layer ? layer->Name() : std::wstring(), section, folder ? key : nullptr);
}

// Whether the entry's rows are packed.
bool PacksRows(const TEntry& e, const CSavePSDInfo& info) {
  return info.packBits && CPSDUtil::RowsPackable(e.rect.w);
}

// Packs channel c of the entry into out (without its compression word).
// Folders and dividers read their one pixel from `empty`. Only reads the
// document, so it runs on worker threads.
void PackEntryChannel(const TEntry& e, int c, const CImageTile32& empty, const CSavePSDInfo& info,
                      std::vector<uint8_t>& out) {
  const CMangaLayer* layer = e.layer;
  const bool rle = PacksRows(e, info);
  TBpp32 colour = layer ? layer->Color() : TBpp32{};
  if (e.forceColour) colour = IgnoredColor(colour);
  if (!layer || (layer->Type() == layerTypeFolder && !e.own))
    CPSDUtil::PackChannel(out, empty, c, rle, e.rect);
  else if (e.own)
    CPSDUtil::PackChannel(out, *e.own, c, rle, e.rect);
  else if (layer->Type32())
    CPSDUtil::PackChannel(out, layer->Image32(), c, rle, e.rect);
  else if (layer->Type() == layerType8 && (info.ignoreHalftone || layer->HalftoneType() == halftoneNone))
    CPSDUtil::PackChannel(out, layer->Image8(), colour, c, rle, e.rect);
  else if (layer->Type() == layerType8 || layer->Type() == layerType1)
    CPSDUtil::PackChannel(out, layer->Image1(), colour, c, rle, e.rect);
  else
    CPSDUtil::PackChannel(out, empty, c, rle, e.rect);
}

}  // namespace

std::vector<int> PsdRecordOrder(const CMangaEngine& document) {
  std::vector<int> order;
  const int n = document.LayerNum();
  int expected = -1;
  int depth = 0;
  for (int i = n - 1; i >= 0; --i) {
    const CMangaLayer* layer = document.LayerAt(i);
    if (layer->ParentID() != expected && i + 1 < n) {
      // The walk left the folders between the layer above and this
      // layer's own folder (an empty folder just above included).
      int closed = document.LayerAt(i + 1)->Type() == layerTypeFolder ? 1 : 0;
      // At most one step per layer: a cycle of parents cannot hold the walk.
      int id = document.LayerAt(i + 1)->ParentID();
      for (int steps = 0; id != -1 && id != layer->ParentID() && steps < n; ++steps) {
        const CMangaLayer* folder = document.FindLayerByID(id);
        if (!folder) break;
        ++closed;
        id = folder->ParentID();
      }
      closed = std::min(closed, depth);
      order.insert(order.end(), size_t(closed), kPsdDivider);
      depth -= closed;
    }
    order.push_back(i);
    if (layer->Type() == layerTypeFolder) {
      ++depth;
      expected = layer->ID();
    } else {
      expected = layer->ParentID();
    }
  }
  order.insert(order.end(), size_t(depth), kPsdDivider);
  return order;
}

bool WritePsdLayerSection(CFileSeek& file, CMangaEngine& document, const std::vector<int>& order,
                          const CSavePSDInfo& info, const CMangaLayer* background, ProgressCallback progress) {
  // Records bottom first.
  std::vector<TEntry> entries(order.size());
  const int count = int(order.size());
  for (int k = 0; k < count; ++k) {
    TEntry& e = entries[size_t(k)];
    const int index = order[size_t(count - 1 - k)];
    if (index == kPsdDivider) {
      e.rect = NRECT{0, 0, 1, 1};
      continue;
    }
    CMangaLayer* layer = document.LayerAt(index);
    e.layer = layer;
    e.forceColour = info.forceBlackWhite && layer != background;
    int64_t x = layer->OffsetX(), y = layer->OffsetY();
    if (layer->TypeVector()) {
      e.own = std::make_unique<CImageTile32>();
      if (!e.own->Resize(document.Width(), document.Height())) return false;
      // Objects that could not all be drawn would go in as a layer missing them.
      if (!layer->RenderObjects(e.own.get(), progress)) return false;
      x = y = 0;
    }
    if (layer->Type() == layerTypeText) {
      x += layer->TextOffsetX();
      y += layer->TextOffsetY();
    }
    e.rect = ContentRect(e);
    if (HasMaterials(*layer)) {
      // Materials (in canvas coordinates) widen the rectangle; the pixels
      // come from the combined image made when the channels are written.
      NRECT m = layer->Materials().Image().AllocatedRectDetail();
      m.x -= layer->OffsetX();
      m.y -= layer->OffsetY();
      e.rect = Union(e.rect, m);
    }
    // Every record holds at least one (transparent) pixel.
    if (e.rect.w <= 0 || e.rect.h <= 0) e.rect = NRECT{0, 0, 1, 1};
    e.left = x + e.rect.x;
    e.top = y + e.rect.y;
  }

  BeBytes records;
  records.U16(uint32_t(count));
  for (int k = 0; k < count; ++k) {
    if (!CallbackStep(progress, k, count)) return false;
    AppendRecord(records, entries[size_t(k)]);
  }

  const uint64_t start = file.Position();
  const uint8_t placeholders[8] = {};
  file.Write(placeholders, 8);
  file.WriteBlock(records.v.data(), records.v.size());
  CImageTile32 empty;
  if (!empty.Resize(1, 1)) return false;
  // A group of records at a time: their channels are packed on every core,
  // one channel a job, and each is written, in file order, as soon as it
  // and those before it are packed, while later ones are still being
  // packed. Half a record per core keeps the images combined with their
  // materials few at once; the progress is reported here, before each
  // group.
  const size_t group = size_t(std::max(1, platform::ProcessorCount() / 2));
  std::vector<std::vector<uint8_t>> blocks;
  int step = 0;
  for (size_t first = 0; first < entries.size(); first += group) {
    const size_t last = std::min(entries.size(), first + group);
    for (size_t k = first; k < last; ++k) {
      TEntry& e = entries[k];
      if (e.layer && HasMaterials(*e.layer)) {
        e.own = Combined(*e.layer, e.own.get());
        if (!e.own) return false;
      }
      for (int c = 0; c < 4; ++c)
        if (!CallbackStep(progress, step++, 4 * count)) return false;
    }
    // The blocks keep their memory from group to group: handing it back
    // and taking new would fault fresh pages in on every save.
    const size_t jobs = 4 * (last - first);
    if (blocks.size() < jobs) blocks.resize(jobs);
    for (size_t j = 0; j < jobs; ++j) blocks[j].clear();
    const auto pack = [&](size_t j, TTileSlot&) {
      PackEntryChannel(entries[first + j / 4], int(j % 4), empty, info, blocks[j]);
    };
    const auto write = [&](size_t j, const TTileSlot&) {
      TEntry& e = entries[first + j / 4];
      const std::vector<uint8_t>& block = blocks[j];
      const uint64_t length = uint64_t(block.size()) + 2;
      if (length > UINT32_MAX) return false;
      const uint8_t word[2] = {0, uint8_t(PacksRows(e, info) ? 1 : 0)};
      file.Write(word, 2);
      file.WriteBlock(block.data(), block.size());
      records.Patch32(e.lengthSlot[j % 4], uint32_t(length));
      return true;
    };
    if (!RunTilePipeline(jobs, 0, pack, write)) return false;
    for (size_t k = first; k < last; ++k) entries[k].own.reset();
  }
  // Layer info to an even length, then an empty global mask.
  if ((file.Position() - start) % 2 != 0) file.Write(placeholders, 1);
  file.Write(placeholders, 4);
  const uint64_t total = file.Position() - start;
  if (total - 4 > UINT32_MAX) return false;
  // The lengths and the patched records over their placeholders.
  const uint64_t end = file.Position();
  BeBytes lengths;
  lengths.U32(uint32_t(total - 4));
  lengths.U32(uint32_t(total - 12));
  file.Seek(-int64_t(end - start));
  file.Write(lengths.v.data(), 8);
  file.WriteBlock(records.v.data(), records.v.size());
  file.Seek(int64_t(end - file.Position()));
  return true;
}

}  // namespace neet
