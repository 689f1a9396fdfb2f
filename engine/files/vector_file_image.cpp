// Image objects ("type"="img") and the pixel entries that image and text
// objects share.
//
// Written, after the common attributes: x, y, width, height, bpp, dpi,
// zoomx, zoomy (number form), repeatx, repeaty, and "bin" (the entry name)
// when a chunk container is given. The entry holds the row stream of the
// content image in mode 1; a standalone file has no entries, so its image
// objects read back without pixels, as objects of kind 0. An entry that is
// there but empty reads as a blank image.
//
// Reading repairs what cannot be shown: a dpi below 1 becomes 600, a zoom
// of 0 (or a missing one) becomes 1, and a width or height outside
// 1..kRowStreamMaxSide sets no image.
#include <cstdint>

#include "engine/base/chunk_container.h"
#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"
#include "engine/document/manga_vector.h"
#include "engine/files/packed_tile.h"
#include "engine/files/vector_file_detail.h"
#include "engine/files/vector_layer_file.h"
#include "engine/image/bit_stream.h"

namespace neet::vector_file {

namespace {

template <class Tile>
bool AppendRows(const Tile& image, CBitStream& out) {
  // Writing the rows only goes through the image's row cache; the image
  // itself does not change.
  return GetPackedTile(const_cast<Tile&>(image), &out);
}

template <class Tile>
bool ReadRows(Tile& image, int width, int height, const uint8_t* data, size_t length) {
  // A stream cut inside a record keeps the rows before the cut.
  ExtractRowStream(image, width, height, data, length);
  return image.Width() == width && image.Height() == height;
}

}  // namespace

void ContentSize(const CMangaVector& v, int& width, int& height) {
  if (v.bpp == 32 || v.bpp == 8 || v.bpp == 1) {
    width = v.ContentWidth();
    height = v.ContentHeight();
  } else {
    width = height = 1;
  }
}

bool WritePixelEntry(const CMangaVector& v, XMLElement* e, const WriteContext& ctx) {
  const std::string name = ctx.EntryName();
  SetText(e, "bin", name);
  CBitStream rows(1024);
  bool made = true;
  if (v.bpp == 32)
    made = AppendRows(v.image32, rows);
  else if (v.bpp == 8)
    made = AppendRows(v.image8, rows);
  else if (v.bpp == 1)
    made = AppendRows(v.image1, rows);
  if (!made || rows.Position() > size_t(INT32_MAX)) return false;
  return ctx.chunks->AddData(rows.Buffer(), int32_t(rows.Position()), name.c_str(), 1);
}

bool FindPixelEntry(const ReadContext& ctx, std::unique_ptr<uint8_t[]>& payload, size_t& length) {
  length = 0;
  if (!ctx.chunks) return false;
  TPackerHeader header;
  if (!ctx.chunks->Get(ctx.EntryName().c_str(), header, payload)) return false;
  length = payload ? header.decodedSize : 0;
  return true;
}

void TakePixels(CMangaVector& v, const std::string& bpp, int width, int height, const uint8_t* data,
                size_t length, TVectorType kind) {
  if (width < 1 || height < 1 || width > kRowStreamMaxSide || height > kRowStreamMaxSide) return;
  if (bpp == "32") {
    CImageTile32 image;
    if (ReadRows(image, width, height, data, length)) v.SetImg32(image, kind);
  } else if (bpp == "8") {
    CImageTile8 image;
    if (ReadRows(image, width, height, data, length)) v.SetImg8(image, kind);
  } else if (bpp == "1") {
    CImageTile1 image;
    if (ReadRows(image, width, height, data, length)) v.SetImg1(image, kind);
  }
}

bool WriteImageObject(const CMangaVector& v, XMLElement* e, const WriteContext& ctx) {
  int width = 1, height = 1;
  ContentSize(v, width, height);
  SetText(e, "type", "img");
  SetText(e, "x", IntToString(v.rect.x));
  SetText(e, "y", IntToString(v.rect.y));
  SetText(e, "width", IntToString(width));
  SetText(e, "height", IntToString(height));
  SetText(e, "bpp", IntToString(v.bpp));
  SetText(e, "dpi", IntToString(v.prop.dpi));
  SetText(e, "zoomx", ToString(v.prop.zoomx));
  SetText(e, "zoomy", ToString(v.prop.zoomy));
  SetText(e, "repeatx", IntToString(v.prop.repeatx));
  SetText(e, "repeaty", IntToString(v.prop.repeaty));
  return !ctx.chunks || WritePixelEntry(v, e, ctx);
}

bool ReadImageObject(CMangaVector& v, const XMLElement* e, const ReadContext& ctx) {
  std::unique_ptr<uint8_t[]> payload;
  size_t length = 0;
  // A blank image writes no rows, so an empty entry is a blank image of the
  // stated size, not a missing one: taking it keeps the object's kind and
  // box through any number of saves.
  if (FindPixelEntry(ctx, payload, length)) {
    int32_t width = 0, height = 0;
    if (!ReadInt(e, "width", width) || !ReadInt(e, "height", height)) return false;
    TakePixels(v, Attribute(e, "bpp"), width, height, payload.get(), length, vectorTypeImage);
    payload.reset();
  }
  int32_t x = 0, y = 0;
  if (!ReadTrunc(e, "x", x) || !ReadTrunc(e, "y", y)) return false;
  v.SetOffset(x, y);
  double zoomx = 0, zoomy = 0;
  int32_t dpi = 0;
  if (!ReadDouble(e, "zoomx", zoomx) || !ReadDouble(e, "zoomy", zoomy) || !ReadInt(e, "dpi", dpi)) return false;
  // Zoom and dpi scale and divide the displayed size.
  v.prop.zoomx = zoomx == 0 ? 1.0 : zoomx;
  v.prop.zoomy = zoomy == 0 ? 1.0 : zoomy;
  v.prop.dpi = dpi < 1 ? CMangaVector::kDefaultDpi : dpi;
  return ReadIntIfSet(e, "repeatx", v.prop.repeatx) && ReadIntIfSet(e, "repeaty", v.prop.repeaty);
}

}  // namespace neet::vector_file
