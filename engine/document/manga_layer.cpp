/*
 * Keeps one layer's pixels, properties and derived images, and copies, measures and converts them.
 * Each pixel format has its own image with a mip chain bound to it, and m_type decides which of
 * them speaks for the layer in Width, Height, PixelExists, SizeView and Copy. Copy first runs
 * CopyProp, which sets m_type, and then fills the image that type uses. TypeOptimize moves a layer
 * to a smaller format when no visible information is lost: it changes m_type, fills the new image
 * from the old one, and clears the old one last.
 */
#include "engine/document/manga_layer.h"

#include <algorithm>
#include <cstring>

#include "engine/base/system_services.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer_detail.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/image/tile_blit.h"

namespace neet {

using layer_detail::AllocatedLevelTiles;
using layer_detail::AllocatedTiles;
using layer_detail::HasTiles;
using layer_detail::ImageSetBytes;
using layer_detail::kBytesTile32;
using layer_detail::kBytesTile8;

namespace {

uint64_t PlainBytes(const CImage32& image) { return 4ull * uint64_t(image.Width()) * uint64_t(image.Height()); }

}  // namespace

CMangaLayer::CMangaLayer()
    : m_materials(std::make_unique<CMangaLayerOverlay>()),
      m_histogram(256),
      m_histogramR(256),
      m_histogramG(256),
      m_histogramB(256) {
  // Resize() is given no size, so each chain is bound to its image first. The binding is to this
  // object's own members, which is why Copy copies the chains' contents and never rebinds them.
  m_mip32.SetSource(&m_image32);
  m_mip8.SetSource(&m_image8);
  m_mip1.SetSource(&m_image1);
  m_wcMip.SetSource(&m_wcImage);
  m_mip32.Resize();
  m_mip8.Resize();
  m_mip1.Resize();
  m_wcMip.Resize();
}

CMangaLayer::~CMangaLayer() = default;

// ---- Copying ----

bool CMangaLayer::CopyProp(const CMangaLayer& source, CMangaDocumentBase* document) {
  m_owner = document;
  SetProp(source.m_prop);
  m_offsetX = source.m_offsetX;
  m_offsetY = source.m_offsetY;
  m_movingX = source.m_movingX;
  m_movingY = source.m_movingY;
  m_type = source.m_type;
  m_id = source.m_id;
  m_group = source.m_group;
  m_parentId = source.m_parentId;
  m_folderOpen = source.m_folderOpen;
  m_listScroll = source.m_listScroll;
  // Read through the accessors, not from source.m_width: for bitmap and text layers the size is
  // that of the image, as Width() shows.
  m_width = source.Width();
  m_height = source.Height();

  // The result is held back, not returned at once, so that the text and thumbnails are still
  // copied when the vectors fail. The caller learns of the failure from the return value.
  const bool whole = CopyVectors(source, document);
  switch (m_type) {
    case layerType8:
      SetHalftone(m_prop.halftoneType, m_prop.halftoneLine, true);
      break;
    case layerTypeText:
      m_text.Copy(source.m_text);
      m_textOffsetX = source.m_textOffsetX;
      m_textOffsetY = source.m_textOffsetY;
      break;
    default:
      break;
  }
  m_thumb.Copy(source.m_thumb);
  m_thumb8.Copy(source.m_thumb8);
  return whole;
}

// False means the copy is incomplete, and the document's AddLayer and AddLayerCopy then erase it.
// Each step stands to the left of "&& copied" so that it runs even after an earlier failure; the
// other way round, the short circuit would skip it.
bool CMangaLayer::Copy(const CMangaLayer& source, CMangaDocumentBase* document) {
  bool copied = CopyProp(source, document);
  switch (m_type) {
    case layerType32:
      copied = InitializeOnMove(source.Width(), source.Height()) && copied;
      copied = m_materials->Resize(source.Width(), source.Height()) && copied;
      copied = m_image32.Copy(source.m_image32) && copied;
      m_mip32.Copy(source.m_mip32);
      // The edge images are not copied with the pixels; a layer with an effect has them updated
      // from its own copied data, so this follows the copy of m_image32.
      if (m_prop.effectType > 0) UpdateWcEdge(nullptr);
      break;
    case layerType8:
      copied = m_image8.Copy(source.m_image8) && copied;
      m_mip8.Copy(source.m_mip8);
      SetHalftone(m_prop.halftoneType, m_prop.halftoneLine, true);
      UpdateHalftone();
      break;
    case layerType1:
      copied = m_image1.Copy(source.m_image1) && copied;
      m_mip1.Copy(source.m_mip1);
      break;
    case layerTypeText:
      copied = m_image32.Copy(source.m_image32) && copied;
      m_mip32.Copy(source.m_mip32);
      break;
    default:
      break;
  }
  if (source.m_materials->Exists()) copied = m_materials->Copy(*source.m_materials) && copied;
  UpdateHistogram();
  return copied;
}

bool CMangaLayer::Initialize(int width, int height) {
  const bool sized = InitializeOnMove(width, height);
  return m_materials->Resize(width, height) && sized;
}

// ---- Properties ----

void CMangaLayer::SetProp(const TMangaLayerProp& p) {
  // The whole record is taken first, then the two edge values go through their setters, which
  // clamp them: a width of 0 becomes 1, a width of 25 becomes 10, and an alpha of 300 becomes 255.
  m_prop = p;
  SetEffectWcPixel(p.wcEdgePixel);
  SetEffectWcAlpha(p.wcEdgeAlpha);
}

void CMangaLayer::SetEffectWcPixel(int pixels) { m_prop.wcEdgePixel = std::clamp(pixels, 1, 10); }

void CMangaLayer::SetEffectWcAlpha(int alpha) { m_prop.wcEdgeAlpha = std::clamp(alpha, 0, 255); }

// For bitmap and text layers the image holds the size, and m_width serves only the other types.
// Changing m_type therefore changes the answer at once, even before the new type's image is sized.
int CMangaLayer::Width() const noexcept {
  switch (m_type) {
    case layerType1: return m_image1.Width();
    case layerType8: return m_image8.Width();
    case layerType32:
    case layerTypeText: return m_image32.Width();
    default: return m_width;
  }
}

int CMangaLayer::Height() const noexcept {
  switch (m_type) {
    case layerType1: return m_image1.Height();
    case layerType8: return m_image8.Height();
    case layerType32:
    case layerTypeText: return m_image32.Height();
    default: return m_height;
  }
}

// A pass-through folder is a base even with its clipping or masking flag set; other layers are one
// only with both flags off.
bool CMangaLayer::Base() const noexcept {
  if (m_type == layerTypeFolder && m_prop.mode == layerModeThrough) return true;
  return !m_prop.clipping && !m_prop.masking;
}

void CMangaLayer::TakeClipPartOf(const CMangaLayer& source) noexcept {
  // A pass-through folder is a base whatever its flags say.
  const bool base = source.Base();
  // A base source clears both flags here. The masking type is left as it was unless masking is
  // really taken over.
  m_prop.clipping = !base && source.Clipping();
  m_prop.masking = !base && source.Masking();
  if (m_prop.masking) m_prop.maskingType = source.MaskingType();
}

// Only bitmap layers are tested for tiles. Text layers and folders answer true even when empty,
// and vector layers answer false because their content is objects, so Movable asks VectorMovable
// for them.
bool CMangaLayer::PixelExists() const {
  switch (m_type) {
    case layerType1: return HasTiles(m_image1);
    case layerType8: return HasTiles(m_image8);
    case layerType32: return HasTiles(m_image32);
    case layerTypeVector: return false;
    default: return true;
  }
}

bool CMangaLayer::Movable() const {
  if (m_prop.locked) return false;
  if (m_type == layerTypeVector) return VectorMovable();
  return PixelExists() || m_type == layerTypeText || m_type == layerTypeFolder;
}

void CMangaLayer::Edit() {
  m_edited = true;
  m_editTime = NTick();
}

int CMangaLayer::DocWidth() const noexcept { return m_owner ? m_owner->Width() : m_width; }

int CMangaLayer::DocHeight() const noexcept { return m_owner ? m_owner->Height() : m_height; }

int CMangaLayer::DocDpi() const noexcept { return m_owner ? m_owner->Dpi() : CMangaDocumentBase::kDefaultDpi; }

// ---- Memory figures ----

uint64_t CMangaLayer::Size() const {
  // All three images and their mips are counted whatever the type, whereas SizeView counts only
  // the current type's image.
  uint64_t bytes = ImageSetBytes(m_image1, m_image8, m_image32, m_mip1, m_mip8, m_mip32);
  bytes += PlainBytes(m_view);
  for (const CImage32& buffer : m_folderBuffers) bytes += PlainBytes(buffer);
  for (const CImage32& buffer : m_clipBuffers) bytes += PlainBytes(buffer);
  bytes += VectorSize();
  if (m_materials->Exists()) bytes += m_materials->Size();
  bytes += kBytesTile8 * (AllocatedTiles(m_wcMask) + AllocatedTiles(m_wcWork));
  bytes += kBytesTile32 * (AllocatedTiles(m_wcImage) + AllocatedLevelTiles(m_wcMip));
  return bytes;
}

// In kilobytes, without mip levels. A tile is 128 × 128 pixels, so it takes 128 × 128 × 4 / 1024 =
// 64 at 32 bits, 16 at 8 bits and 2 at 1 bit. Vector, text and folder layers add nothing but their
// overlay.
uint64_t CMangaLayer::SizeView() const {
  uint64_t kilobytes = 0;
  switch (m_type) {
    case layerType32: kilobytes = 64 * uint64_t(AllocatedTiles(m_image32)); break;
    case layerType8: kilobytes = 16 * uint64_t(AllocatedTiles(m_image8)); break;
    case layerType1: kilobytes = 2 * uint64_t(AllocatedTiles(m_image1)); break;
    default: break;
  }
  if (m_materials->Exists()) kilobytes += m_materials->Size() / 1024;
  return kilobytes;
}

// ---- Conversion ----

bool CMangaLayer::TypeOptimize() {
  // True means that m_type has changed and the former image has been cleared; false leaves the
  // layer as it was.
  switch (m_type) {
    case layerType8: return OptimizeGrey();
    case layerType32: return OptimizeColour();
    default: return false;
  }
}

namespace {

// True when a grey tile holds a value other than 0 and 255.
bool HasMidGrey(const CImage8& tile) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(tile.PixelAddressNC(0, 0));
  const size_t n = tile.BlockBytes();
  // Subtracting 1 in 8 bits wraps 0 to 255 and turns 255 into 254, so one comparison rejects both;
  // 1 to 254 become 0 to 253 and pass.
  for (size_t i = 0; i < n; ++i)
    if (uint8_t(p[i] - 1) < 254) return true;
  return false;
}

// Packs a 128 × 128 tile into a 1-bit tile: bit set where ink(pixel).
// False (nothing written) when no pixel is ink.
template <class Pixel, class Ink>
bool PackBits(const Pixel* pixels, CImage1* target, Ink ink) {
  constexpr int T = CImageTile1::kTileSize;
  uint8_t rows[T][T / 8];
  bool any = false;
  for (int y = 0; y < T; ++y)
    for (int bx = 0; bx < T / 8; ++bx) {
      // The leftmost pixel goes into the lowest bit: x = 10 is byte 1, bit 2, value 4.
      uint8_t byte = 0;
      for (int b = 0; b < 8; ++b)
        if (ink(pixels[y * T + bx * 8 + b])) byte = uint8_t(byte | (1u << b));
      rows[y][bx] = byte;
      any = any || byte;
    }
  // A null target makes this a dry run that only reports whether there is ink, so callers can ask
  // before allocating a tile.
  if (!any || !target) return any;
  for (int y = 0; y < T; ++y) std::memcpy(target->PixelAddressY(y), rows[y], T / 8);
  return true;
}

}  // namespace

bool CMangaLayer::OptimizeGrey() {
  constexpr int T = CImageTile8::kTileSize;
  // The whole image is checked before anything changes, so a single mid-grey value leaves the
  // layer untouched.
  for (int r = 0; r < m_image8.TilesDown(); ++r)
    for (int c = 0; c < m_image8.TilesAcross(); ++c)
      if (const CImage8* tile = m_image8.TileGet(c, r); tile && HasMidGrey(*tile)) return false;

  m_type = layerType1;
  // Width() already reads m_image1 here, so the size must come from m_image8 itself.
  m_image1.Resize(m_image8.Width(), m_image8.Height());
  auto full = [](TBpp8 v) { return v.v == 255; };
  for (int r = 0; r < m_image8.TilesDown(); ++r)
    for (int c = 0; c < m_image8.TilesAcross(); ++c) {
      const CImage8* tile = m_image8.TileGet(c, r);
      if (!tile) continue;
      const TBpp8* pixels = tile->PixelAddressNC(0, 0);
      if (PackBits(pixels, nullptr, full)) PackBits(pixels, m_image1.TileAlloc(c, r), full);
    }
  static_assert(T == CImageTile1::kTileSize);
  m_mip1.Resize();
  ResizeThumb();
  OnUpdate();
  UpdateHistogram();
  m_image8.Clear();
  m_mip8.Clear();
  return true;
}

// Ends in one of three ways: two different colours among the visible pixels give false, one colour
// that is opaque throughout gives a 1-bit layer, and one colour with some partial alpha gives an
// 8-bit layer holding the alpha. A layer with no visible pixel counts as opaque and becomes 1-bit.
bool CMangaLayer::OptimizeColour() {
  constexpr int T = CImageTile32::kTileSize;
  // Over the pixels with alpha above 0: one RGB value throughout (single)
  // and, besides, every one opaque (opaque).
  bool seen = false, single = true, opaque = true;
  uint32_t rgb = 0;
  for (int r = 0; r < m_image32.TilesDown() && single; ++r)
    for (int c = 0; c < m_image32.TilesAcross() && single; ++c) {
      const CImage32* tile = m_image32.TileGet(c, r);
      if (!tile) continue;
      const TBpp32* p = tile->PixelAddressNC(0, 0);
      for (int i = 0; i < T * T; ++i) {
        // The RGB of a fully transparent pixel does not show, so it must not count as a second
        // colour.
        if (p[i].a == 0) continue;
        const uint32_t v = p[i].Value() & 0xffffff;
        if (!seen) {
          seen = true;
          rgb = v;
        } else if (v != rgb) {
          // The break leaves only the pixel loop; the tile loops stop because they test single as
          // well.
          single = false;
          break;
        }
        opaque = opaque && p[i].a == 255;
      }
    }
  if (!single) return false;

  if (opaque) {
    m_type = layerType1;
    m_image1.Resize(m_image32.Width(), m_image32.Height());
    // Every visible pixel is known to be opaque here, so this test drops only the fully
    // transparent ones.
    auto full = [](TBpp32 v) { return v.a == 255; };
    for (int r = 0; r < m_image32.TilesDown(); ++r)
      for (int c = 0; c < m_image32.TilesAcross(); ++c)
        if (const CImage32* tile = m_image32.TileGet(c, r)) {
          const TBpp32* pixels = tile->PixelAddressNC(0, 0);
          if (PackBits(pixels, nullptr, full)) PackBits(pixels, m_image1.TileAlloc(c, r), full);
        }
    m_mip1.Resize();
  } else {
    m_type = layerType8;
    m_image8.Resize(m_image32.Width(), m_image32.Height());
    for (int r = 0; r < m_image32.TilesDown(); ++r)
      for (int c = 0; c < m_image32.TilesAcross(); ++c) {
        const CImage32* tile = m_image32.TileGet(c, r);
        if (!tile) continue;
        const TBpp32* p = tile->PixelAddressNC(0, 0);
        bool any = false;
        // Tiles without any alpha stay unallocated in the 8-bit image.
        for (int i = 0; i < T * T && !any; ++i) any = p[i].a != 0;
        if (!any) continue;
        CImage8* target = m_image8.TileAlloc(c, r);
        if (!target) continue;
        TBpp8* q = target->PixelAddressNC(0, 0);
        for (int i = 0; i < T * T; ++i) q[i] = TBpp8(p[i].a);
      }
    m_mip8.Resize();
  }
  // The colour moves from the pixels to the layer, opaque because the pixels now carry the alpha:
  // 0x80ff0000 becomes grey value 128 under layer colour 0xffff0000. With no visible pixel, rgb is
  // still 0 and the colour is black.
  m_prop.color = Bpp32(0xff000000 | rgb);
  ResizeThumb();
  OnUpdate();
  UpdateHistogram();
  // Cleared only now, since the loops above read their tiles from it.
  m_image32.Clear();
  m_mip32.Clear();
  m_wcMask.Clear();
  m_wcWork.Clear();
  m_wcImage.Clear();
  m_wcMip.Clear();
  return true;
}

// Crops the layer to the bounds of its pixels: content of 50 × 20 at (300, 40) gives a 50 × 20
// image with that corner at (0, 0). False for a null image, a layer without pixels, a failed
// resize, and vector, text and folder layers.
bool CMangaLayer::GetMultiBrushImage(CImage32* image) {
  if (!image) return false;
  auto draw = [image](auto& source) {
    const NRECT r = source.AllocatedRectDetail();
    if (r.IsNull() || r.w <= 0 || r.h <= 0) return false;
    if (!image->Resize(r.w, r.h)) return false;
    // The blit blends onto what is there, so the image must start out transparent.
    image->Fill(TBpp32{});
    CBltInfo<TBpp32> info;
    info.type = bltNormalDA;
    info.alpha = 255;
    // The ink colour handed to the blit is opaque black, not the layer's own m_prop.color.
    info.colour = Bpp32(0xff000000);
    BltP(&info, image, 0, 0, source, r.x, r.y, r.w, r.h);
    return true;
  };
  switch (m_type) {
    case layerType1: return draw(m_image1);
    case layerType8: return draw(m_image8);
    case layerType32: return draw(m_image32);
    default: return false;
  }
}

}  // namespace neet
