#pragma once
// CMangaLayer: one layer of a document. A layer is a 1-bit, 8-bit or 32-bit
// tiled raster image, a vector layer holding vector objects, a text layer
// (one text balloon rendered into the 32-bit image) or a folder grouping
// other layers (TLayerType). Besides its pixels it carries its display
// properties, its place in the folder tree, the images derived from its
// pixels and the buffers compositing workers use.
//
// Pixels and placement: the image of the layer's kind (bit, grey or colour)
// lies in the document with its top-left pixel at (OffsetX(), OffsetY()).
// After Move both offsets are 0 or negative multiples of 128 and the image
// reaches at least to the document's right and bottom edges, so every tile
// lies on the document's 128-pixel grid. 8-bit layers hold the coverage of
// the layer colour; 1-bit layers one bit of it.
//
// Derived images, refreshed only through the OnUpdate family: 7-level
// mipmaps of each image (level k has each side trunc(side / 2^k) raised to
// even, at least 1), the 32-bit thumbnail (32-bit, text and vector layers)
// and grey thumbnail (8-bit and 1-bit layers), the navigator image of vector
// layers, the screen tone of 8-bit layers with a halftone type (rendered into
// the bit image), and the water-colour edge of 32-bit layers (an 8-bit edge
// mask, an 8-bit work buffer and the 32-bit edge image with its mipmap).
//
// Worker slots 0..11: each compositing worker uses only its own folder
// buffer, clip buffer, dirty rectangle and first-use flags. Slot −1 (the
// single-threaded compositor) is slot 0; slots of 12 and above have no
// buffers (null) and no flags (they read false, writes are ignored).
//
// Threads: the layer is used on the UI thread; only the screen-tone
// rendering starts workers, each writing its own tone tile, created before
// the workers start.
//
// Files are split by concern: the record and its kinds here and in
// manga_layer.cpp, updates and tones in manga_layer_update.cpp, geometry in
// manga_layer_geometry.cpp, thumbnails and renderings in
// manga_layer_thumb.cpp, vector-object bookkeeping in manga_layer_vector.cpp.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/class_array.h"
#include "engine/base/progress.h"
#include "engine/document/manga_layer_kind.h"
#include "engine/document/manga_layer_prop.h"
#include "engine/document/manga_vector.h"
#include "engine/document/text/text_balloon.h"
#include "engine/draw/halftone.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/mipmap.h"
#include "engine/image/pixel.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaDocumentBase;
class CMangaLayerOverlay;

// Bytes the images and mipmaps of one vector object hold (the layer's and
// the undo history's memory figures).
uint64_t VectorObjectBytes(const CMangaVector& object);

class CMangaLayer {
 public:
  using Mipmap32 = CMipmapTile<CImageTile32, 7>;
  using Mipmap8 = CMipmapTile<CImageTile8, 7>;
  using Mipmap1 = CMipmapTile2<CImageTile1, CImageTile8, 7>;

  static constexpr int kSlotCount = 12;
  static constexpr int kMipLevels = 7;
  // Largest image side a move may create: three canvases of the largest
  // size. Offsets read from files are unbounded; a move that would need a
  // larger image is refused.
  static constexpr int kMaxImageSide = 3 * 32760;

  // A visible 32-bit layer: normal mode, opacity 255, opaque black, ID 0,
  // no parent (−1), no link group (−1), folder open, 60-line halftone
  // setting, edge width 3 and strength 255; mipmaps attached to their
  // images and sized for them.
  CMangaLayer();
  ~CMangaLayer();
  // The mipmaps point into the layer: copies go through Copy.
  CMangaLayer(const CMangaLayer&) = delete;
  CMangaLayer& operator=(const CMangaLayer&) = delete;

  // ---- Copying (manga_layer.cpp) ----

  // Sets the owner and copies the properties of the source (not its
  // pixels): the property record (TMangaLayerProp) whole, offsets, moving
  // offsets, kind, ID, link group, parent ID, folder open and the list
  // scroll position; the stored size from the source's image of its kind. Then an
  // 8-bit layer rebuilds its tone cells, a vector layer takes copies of the
  // source's objects bound to `document` with their selection flags,
  // current object and navigator image (any other kind holds no objects), a
  // text layer takes the text
  // and its offsets, and both thumbnails are copied. False when an object
  // could not be copied whole.
  bool CopyProp(const CMangaLayer& source, CMangaDocumentBase* document);
  // CopyProp, then the pixels of the kind with their mipmaps (32-bit: also
  // the water-colour edge when an effect is set; 8-bit: the tone cells and
  // the whole tone), the materials, then the histograms. False when an
  // image could not be allocated whole.
  bool Copy(const CMangaLayer& source, CMangaDocumentBase* document);
  // InitializeOnMove(width, height), and the materials sized alike.
  bool Initialize(int width, int height);

  // ---- Properties ----

  // The property record as one value, and put back whole (edge width and
  // strength clamped as their setters do). SetProp changes no pixels, no
  // geometry (offsets and size stay) and renders no screen tone: callers
  // follow it with SetHalftone() and OnUpdate().
  const TMangaLayerProp& Prop() const noexcept { return m_prop; }
  void SetProp(const TMangaLayerProp& prop);

  CMangaDocumentBase* Owner() const noexcept { return m_owner; }
  void SetOwner(CMangaDocumentBase* document) noexcept { m_owner = document; }

  TLayerType Type() const noexcept { return m_type; }
  // Changes the kind only; conversions are the document's.
  void SetType(TLayerType type) noexcept { m_type = type; }
  TLayerMode Mode() const noexcept { return m_prop.mode; }
  void SetMode(TLayerMode mode) noexcept { m_prop.mode = mode; }
  // The blit kinds of the mode (manga_layer_kind.h).
  TBltType MergeOp() const { return neet::MergeOp(m_prop.mode); }
  TBltType ClipOp() const { return neet::ClipOp(m_prop.mode); }
  bool Visible() const noexcept { return m_prop.visible; }
  void SetVisible(bool visible) noexcept { m_prop.visible = visible; }
  uint8_t Alpha() const noexcept { return m_prop.alpha; }
  void SetAlpha(uint8_t alpha) noexcept { m_prop.alpha = alpha; }
  // Drawing colour of 1-bit and 8-bit layers.
  TBpp32 Color() const noexcept { return m_prop.color; }
  void SetColor(TBpp32 color) noexcept { m_prop.color = color; }
  bool Draft() const noexcept { return m_prop.draft; }
  void SetDraft(bool draft) noexcept { m_prop.draft = draft; }
  bool Locked() const noexcept { return m_prop.locked; }
  void SetLocked(bool locked) noexcept { m_prop.locked = locked; }
  bool Clipping() const noexcept { return m_prop.clipping; }
  void SetClipping(bool clipping) noexcept { m_prop.clipping = clipping; }
  bool ProtectAlpha() const noexcept { return m_prop.protectAlpha; }
  void SetProtectAlpha(bool protect) noexcept { m_prop.protectAlpha = protect; }
  int OffsetX() const noexcept { return m_offsetX; }
  int OffsetY() const noexcept { return m_offsetY; }
  void SetOffset(int x, int y) noexcept {
    m_offsetX = x;
    m_offsetY = y;
  }
  bool Masking() const noexcept { return m_prop.masking; }
  void SetMasking(bool masking) noexcept { m_prop.masking = masking; }
  int MaskingType() const noexcept { return m_prop.maskingType; }
  void SetMaskingType(int type) noexcept { m_prop.maskingType = type; }
  int EffectType() const noexcept { return m_prop.effectType; }
  void SetEffectType(int type) noexcept { m_prop.effectType = type; }
  // True for either water-colour edge.
  bool EffectTypeWc() const noexcept {
    return m_prop.effectType == layerEffectWcEdge || m_prop.effectType == layerEffectWcEdge2;
  }
  int EffectWcPixel() const noexcept { return m_prop.wcEdgePixel; }
  // Edge width, clamped to 1..10.
  void SetEffectWcPixel(int pixels);
  int EffectWcAlpha() const noexcept { return m_prop.wcEdgeAlpha; }
  // Edge strength, clamped to 0..255 (documents carry any number).
  void SetEffectWcAlpha(int alpha);
  THalftoneType HalftoneType() const noexcept { return m_prop.halftoneType; }
  int HalftoneLine() const noexcept { return m_prop.halftoneLine; }
  TLayerAA AA() const noexcept { return m_prop.aa; }
  void SetAA(TLayerAA aa) noexcept { m_prop.aa = aa; }
  const std::wstring& Name() const noexcept { return m_prop.name; }
  void SetName(const std::wstring& name) { m_prop.name = name; }
  int ID() const noexcept { return m_id; }
  void SetID(int id) noexcept { m_id = id; }
  // Link group; −1 none.
  int Group() const noexcept { return m_group; }
  void SetGroup(int group) noexcept { m_group = group; }
  // ID of the enclosing folder; −1 at top level.
  int ParentID() const noexcept { return m_parentId; }
  void SetParentID(int id) noexcept { m_parentId = id; }
  bool OpenFolder() const noexcept { return m_folderOpen; }
  void SetOpenFolder(bool open) noexcept { m_folderOpen = open; }
  int TextOffsetX() const noexcept { return m_textOffsetX; }
  int TextOffsetY() const noexcept { return m_textOffsetY; }
  void SetTextOffset(int x, int y) noexcept {
    m_textOffsetX = x;
    m_textOffsetY = y;
  }
  // Running number for naming new vector objects.
  int VectorCount() const noexcept { return m_vectorCount; }
  void SetVectorCount(int count) noexcept { m_vectorCount = count; }
  // Adds 1 and returns the new value.
  int IncVectorCount() noexcept { return ++m_vectorCount; }
  // Scroll position of the layer panel remembered with this layer.
  int ListScroll() const noexcept { return m_listScroll; }
  void SetListScroll(int position) noexcept { m_listScroll = position; }

  // ---- Sizes and kind queries ----

  // Size of the image of the layer's kind: bit (1-bit), grey (8-bit),
  // colour (32-bit, text), the stored size (vector, folder).
  int Width() const noexcept;
  int Height() const noexcept;
  // The stored size: the image area; the only size of vector and folder
  // layers.
  int StoredWidth() const noexcept { return m_width; }
  int StoredHeight() const noexcept { return m_height; }
  void SetStoredSize(int width, int height) noexcept {
    m_width = width;
    m_height = height;
  }

  // 1-bit, 8-bit or 32-bit.
  bool TypeBitmap() const noexcept { return m_type == layerType1 || m_type == layerType8 || m_type == layerType32; }
  bool TypeVector() const noexcept { return m_type == layerTypeVector; }
  // The kinds whose pixels are in the colour image: 32-bit and text.
  bool Type32() const noexcept { return m_type == layerType32 || m_type == layerTypeText; }
  // A pass-through folder, or a layer neither clipping nor masking: the
  // layer clipped layers above it are drawn onto.
  bool Base() const noexcept;
  // Takes the part the source plays for the layers below it: clipped to a
  // base or masking it (with its kind of mask), or neither when the source
  // is a base. For a layer made of a folder's drawings, which must look as
  // the folder did.
  void TakeClipPartOf(const CMangaLayer& source) noexcept;
  // False when locked; vector layers: a selected, visible object that may
  // move; raster layers: an allocated tile; text and folders: true.
  bool Movable() const;
  // An unlocked vector layer with a selected object that may rotate.
  bool Rotable() const;
  // Raster layers: an allocated tile; vector layers false; text and
  // folders true.
  bool PixelExists() const;
  // A vector layer holding a visible object.
  bool VectorVisible() const;

  // ---- Edit stamps ----

  // Marks the layer changed at the current millisecond tick.
  void Edit();
  bool IsEdited() const noexcept { return m_edited; }
  // Tick of the last Edit; ticks wrap, compare them by 32-bit unsigned
  // difference.
  uint32_t EditTime() const noexcept { return m_editTime; }

  // ---- Memory figures ----

  // Estimate in bytes of everything the layer holds: tiles of the images,
  // mipmaps and edge buffers (2048 per 1-bit tile, 16384 per 8-bit tile,
  // 65536 per 32-bit tile, 8-bit levels of the bit mipmap included), and
  // 4 × width × height of the view image and the 24 slot buffers, and the
  // materials. 64-bit: a full 32-bit layer at the largest canvas alone
  // passes 4 GiB.
  uint64_t Size() const;
  // The layer panel's figure in kilobytes: 64 per colour tile (32-bit
  // layers), 16 per grey tile (8-bit), 2 per bit tile (1-bit), and the
  // materials.
  uint64_t SizeView() const;

  // ---- Vector bookkeeping (manga_layer_vector.cpp; other kinds 0/false) ----
  // The vector objects with their selection flags (empty on other kinds).
  using VectorList = class_array_sel<CMangaVector, 1024>;
  VectorList& Vectors() noexcept { return m_vectors; }
  const VectorList& Vectors() const noexcept { return m_vectors; }

  // Sum of the point counts of all objects.
  int VertexNum() const;
  // The common type of the selected objects into *type: false as soon as
  // two differ; true otherwise, *type untouched when none is selected.
  bool SelectedVectorType(int32_t* type) const;
  // Where a new object goes: past the highest selected index when more
  // than one is selected, else past the current one; 0 for no objects.
  int VectorAddIndex() const;
  // Selects exactly the listed indices that are in range.
  void VectorSelect(const std::vector<int>& indices);
  // Deletes the listed objects (found by identity; others passed over).
  void VectorDelete(const std::vector<const CMangaVector*>& objects);
  // Deletes the selected objects.
  void VectorDelete();

  // ---- Conversion and extraction (manga_layer.cpp) ----

  // Lowers the layer to the smallest exact kind: an 8-bit layer holding
  // only 0 and 255 becomes 1-bit; a 32-bit layer whose visible pixels
  // share one colour becomes 1-bit (all opaque) or 8-bit (alpha as
  // coverage), the layer colour taking that colour. True when converted.
  bool TypeOptimize();
  // For raster layers: the image becomes the bounding rectangle of the
  // non-zero pixels with the layer drawn into it in opaque black (coverage
  // as alpha for 1-bit and 8-bit). False for an empty layer or another
  // kind.
  bool GetMultiBrushImage(CImage32* image);

  // ---- Updates (manga_layer_update.cpp) ----

  // Everything derived from the whole layer: mipmaps, edge, thumbnails,
  // screen tone; vector layers their navigator image and thumbnail.
  void OnUpdate();
  // The rectangle (widened to the 128-pixel grid): mipmaps over it, edge,
  // thumbnails, and the screen tone of an 8-bit tone layer.
  void OnUpdate(int x, int y, int w, int h);
  // During a stroke: the fast mipmap update over the rectangle as it is
  // and the edge; thumbnails and tone are left to the stroke's end.
  void OnUpdateBrush(int x, int y, int w, int h);
  // At a stroke's end: the thumbnails over the rectangle.
  void OnUpdateBrushClose(int x, int y, int w, int h);
  // After the layer was emptied: mipmaps, edge, thumbnails and tone.
  void OnUpdateClear();

  // 8-bit layers only: stores the type (outside 0..3: 0) and the ruling
  // (at least 5); type 0 frees the cells, others build them at the
  // document's resolution; with resize the tone image and its mipmap are
  // sized (and emptied) for the grey image.
  void SetHalftone(THalftoneType type, int lines, bool resize);
  // The stored type and ruling, resized.
  void SetHalftone();
  // 8-bit layers: empties the tone and renders it over the grey image's
  // tiles (nothing more with type 0).
  void UpdateHalftone();
  // 8-bit tone layers: the tone of the rectangle.
  void UpdateHalftone(int x, int y, int w, int h);
  const CHalftoneData& Halftone() const noexcept { return m_halftone; }

  // Sizes (and empties) the edge buffers to the stored size.
  void ResizeWcBuffer();
  // The water-colour edge over the rectangle, or of the whole layer for
  // null; with no effect (or on other kinds than 32-bit) the edge buffers
  // are emptied.
  void UpdateWcEdge(const NRECT* rect);
  // Clears the edited flag and recounts the histograms from a reduced
  // level of at most about 1536 pixels a side.
  void UpdateHistogram();
  // 256 counts each: all channels of 32-bit layers together (or the grey
  // values of 8-bit layers), then red, green and blue.
  const std::vector<uint32_t>& Histogram() const noexcept { return m_histogram; }
  const std::vector<uint32_t>& HistogramR() const noexcept { return m_histogramR; }
  const std::vector<uint32_t>& HistogramG() const noexcept { return m_histogramG; }
  const std::vector<uint32_t>& HistogramB() const noexcept { return m_histogramB; }

  // Slot buffers; null for slots of 12 and above, slot 0 for negatives.
  CImage32* FolderBuffer(int slot) noexcept;
  CImage32* ClipBuffer(int slot) noexcept;
  NRECT* DirtyRect(int slot) noexcept;
  void SetFirstFolder(bool first, int slot) noexcept;
  bool FirstFolder(int slot) const noexcept;
  void SetFirstClip(bool first, int slot) noexcept;
  bool FirstClip(int slot) const noexcept;

  // ---- Geometry (manga_layer_geometry.cpp) ----

  // Moves a raster layer's pixels by whole pixels, keeping the image
  // origin on the tile grid and the image covering the document; a text
  // layer moves its text. False, with nothing changed, when the image would
  // pass kMaxImageSide or cannot be allocated.
  bool Move(int dx, int dy);
  // Stored size; every image resized (and emptied) with its mipmap; edge
  // buffers resized. False when an image could not be sized.
  bool InitializeOnMove(int width, int height);
  // Puts the image at the offset with the size, the pixels staying where
  // they are on the document (those outside the new image are dropped).
  // Undoing a move gives back the layer's place this way, which the undo
  // records of earlier steps are in. False, with nothing changed, when the
  // image cannot be allocated.
  bool Place(int offsetX, int offsetY, int width, int height);
  bool IsOffsetAligned() const noexcept { return m_offsetX % 128 == 0 && m_offsetY % 128 == 0; }
  // Move(0, 0) and OnUpdate() unless the layer is already exactly
  // width × height at offset (0, 0).
  void AdjustSize(int width, int height);
  void SetMoving(double x, double y) noexcept {
    m_movingX = x;
    m_movingY = y;
  }
  void AddMoving(double dx, double dy) noexcept {
    m_movingX += dx;
    m_movingY += dy;
  }
  // The pending drag offset; while the document reports Shift held the
  // smaller axis reads 0 (equal magnitudes: both kept).
  double MovingX() const;
  double MovingY() const;
  // Stored size (folders: the document's), edge buffers, the mipmap of the
  // kind (8-bit: also the tone cells), thumbnails, OnUpdate.
  void AfterResize(int width, int height);
  void SwapWidthHeight() noexcept;
  // Scales by the factors; sizes rounded half away from zero. With
  // canvasResized the image takes the new size, otherwise it keeps at
  // least its old size with the scaled content at its origin. False for a
  // factor that is not a positive finite number (nothing changed).
  bool Resample(double fx, double fy, bool canvasResized, ProgressCallback callback);
  // Scales the layer with the canvas, from oldWidth × oldHeight to the
  // document's present size. Pixels are mapped in canvas coordinates, the
  // same for every layer whatever its image's offset and size, so that
  // layers showing a picture at one place show it at one place afterwards.
  // False when memory ran out (nothing changed).
  bool ResampleWithCanvas(int oldWidth, int oldHeight, ProgressCallback callback);
  // Resamples every (or every selected) vector object, then OnUpdate.
  void ResampleVector(double fx, double fy, bool selectedOnly, bool keepPosition);
  // Crops to a rectangle in document coordinates; offsets become 0. False,
  // nothing changed, when memory ran out for the cropped image.
  bool Trim(const NRECT& rect);
  // Free rotation of a raster layer about its image centre, anti-aliased
  // when asked except at exact quarter and half turns. False, nothing
  // changed, when the turned image would pass the side limit (RotateFits)
  // or memory ran out.
  bool Rotate(double angle, bool antialias, ProgressCallback callback);
  // The layer's image turned by the angle keeps within the side limit.
  bool RotateFits(double angle) const;
  // Mean region centre of the selected rotatable objects; the count.
  int VectorCenter(double* x, double* y) const;
  int VectorCenter(const std::vector<int>& indices, double* x, double* y) const;
  // Turns every selected object about (cx, cy).
  void AddRoting(double angle, double cx, double cy);

  // ---- Thumbnails and renderings (manga_layer_thumb.cpp) ----

  // Fits both thumbnails into the engine-wide thumbnail square.
  void ResizeThumb();
  void ClearThumb();
  void UpdateThumbClear() { ClearThumb(); }
  void UpdateThumb();
  void UpdateThumb(CImage32* image32, CImage8* image8);
  // Redraws the part of the thumbnails that shows the layer rectangle.
  void UpdateThumb(CImage32* image32, CImage8* image8, int x, int y, int w, int h);
  void UpdateThumb(int x, int y, int w, int h);
  // Vector layers: draws the visible objects into a plain image scaled
  // from the document's size (the image is not cleared first).
  void RenderObjects(CImage32* image);
  // Vector layers: the objects at document resolution into a tiled image
  // of the document's size, in bands of 256 rows. False when memory ran out
  // (the image then misses parts of the objects).
  bool RenderObjects(CImageTile32* image, ProgressCallback callback);
  void UpdateNavi();
  void UpdateNavi(CImage32* image);
  void UpdateNaviClear();
  // The image the view draws for a 32-bit layer at level 0 (full size) to
  // 7: the colour image or its levels, or with a water-colour effect the
  // edge image or its levels. Null outside 0..7.
  CImageTile32* Img32View(int level) noexcept;

  // ---- Images ----

  CImageTile32& Image32() noexcept { return m_image32; }
  const CImageTile32& Image32() const noexcept { return m_image32; }
  CImageTile8& Image8() noexcept { return m_image8; }
  const CImageTile8& Image8() const noexcept { return m_image8; }
  CImageTile1& Image1() noexcept { return m_image1; }
  const CImageTile1& Image1() const noexcept { return m_image1; }
  Mipmap32& Mip32() noexcept { return m_mip32; }
  Mipmap8& Mip8() noexcept { return m_mip8; }
  Mipmap1& Mip1() noexcept { return m_mip1; }
  const Mipmap32& Mip32() const noexcept { return m_mip32; }
  const Mipmap8& Mip8() const noexcept { return m_mip8; }
  const Mipmap1& Mip1() const noexcept { return m_mip1; }
  CImage32& Thumb() noexcept { return m_thumb; }
  CImage8& Thumb8() noexcept { return m_thumb8; }
  const CImage32& Thumb() const noexcept { return m_thumb; }
  const CImage8& Thumb8() const noexcept { return m_thumb8; }
  // Sized by the document.
  CImage32& NaviImage() noexcept { return m_navi; }
  // Sized and filled by the canvas view.
  CImage32& ViewImage() noexcept { return m_view; }
  // The material overlays, drawn into an image of the layer's size.
  CMangaLayerOverlay& Materials() noexcept { return *m_materials; }
  const CMangaLayerOverlay& Materials() const noexcept { return *m_materials; }
  // The text of a text layer.
  CTextBalloon& Text() noexcept { return m_text; }
  const CTextBalloon& Text() const noexcept { return m_text; }
  const CImageTile8& WcEdgeMask() const noexcept { return m_wcMask; }
  const CImageTile32& WcEdgeImage() const noexcept { return m_wcImage; }
  const Mipmap32& WcEdgeMip() const noexcept { return m_wcMip; }

 private:
  // Document size; the stored size without an owner.
  int DocWidth() const noexcept;
  int DocHeight() const noexcept;
  int DocDpi() const noexcept;
  // The water-colour effect in force: the effect type for 32-bit layers,
  // none for other kinds.
  int ActiveEffect() const noexcept;
  // Index of a slot's buffers, or −1 for none.
  static int SlotIndex(int slot) noexcept;
  // Vector branches (manga_layer_vector.cpp): a selected, visible object
  // that may move; the bytes the objects hold.
  bool VectorMovable() const;
  uint64_t VectorSize() const;
  int VectorObjectCount() const;
  // What a resample or trim does to the vector objects.
  void ResampleObjects(double fx, double fy);
  void TrimObjects(const NRECT& rect);
  // The objects of a vector source copied in with their selection; the
  // list emptied for other kinds. False when an object was not copied whole.
  bool CopyVectors(const CMangaLayer& source, CMangaDocumentBase* document);
  // The screen tone of a rectangle of the grey image, with its mipmap.
  void RenderHalftone(int x, int y, int w, int h);
  // Converters of TypeOptimize.
  bool OptimizeGrey();
  bool OptimizeColour();
  void FinishOptimize();
  template <class Tile, class Mip>
  bool MoveImage(Tile& image, Mip& mip, int dx, int dy);
  template <class Tile>
  bool PlaceImage(Tile& image, int offsetX, int offsetY, int width, int height);
  template <class Tile>
  bool ResampleImage(Tile& image, double fx, double fy, bool canvasResized, ProgressCallback callback,
                     int& newWidth, int& newHeight);
  template <class Tile>
  bool ResampleOnCanvas(Tile& image, int oldWidth, int oldHeight, ProgressCallback callback, int& newWidth,
                        int& newHeight);
  // What follows the pixels in either resample: text place, objects,
  // placed pictures and the stored size.
  void FinishResample(double fx, double fy, bool raster, int newWidth, int newHeight);
  template <class Tile>
  bool TrimImage(Tile& image, const NRECT& rect);
  template <class Tile>
  bool RotateImage(Tile& image, double angle, bool antialias, double width, double height,
                   ProgressCallback callback);
  // The size of the image turned by the angle, with the margin the turn
  // draws into.
  void RotatedSize(double angle, double& width, double& height) const;

  CMangaDocumentBase* m_owner = nullptr;
  TLayerType m_type = layerType32;
  // The display properties, kept and copied as one record.
  TMangaLayerProp m_prop;
  // Geometry: where the image lies, and the pending drag.
  int32_t m_offsetX = 0;
  int32_t m_offsetY = 0;
  double m_movingX = 0;
  double m_movingY = 0;
  int32_t m_id = 0;
  int32_t m_group = -1;
  int32_t m_parentId = -1;
  bool m_folderOpen = true;
  std::array<bool, kSlotCount> m_firstFolder{};
  std::array<bool, kSlotCount> m_firstClip{};
  CImage32 m_thumb;
  CImage8 m_thumb8;
  CImage32 m_navi;
  CImageTile32 m_image32;
  CImageTile8 m_image8;
  CImageTile1 m_image1;
  VectorList m_vectors;
  std::unique_ptr<CMangaLayerOverlay> m_materials;
  CTextBalloon m_text;
  int32_t m_textOffsetX = 0;
  int32_t m_textOffsetY = 0;
  int32_t m_vectorCount = 0;
  CHalftoneData m_halftone;
  int32_t m_width = 1;
  int32_t m_height = 1;
  std::vector<uint32_t> m_histogram;
  std::vector<uint32_t> m_histogramR;
  std::vector<uint32_t> m_histogramG;
  std::vector<uint32_t> m_histogramB;
  bool m_edited = false;
  uint32_t m_editTime = 0;
  Mipmap32 m_mip32;
  Mipmap8 m_mip8;
  Mipmap1 m_mip1;
  CImageTile8 m_wcMask;
  CImageTile8 m_wcWork;
  CImageTile32 m_wcImage;
  Mipmap32 m_wcMip;
  // False while the four edge buffers are known to hold no tile: clearing
  // them is skipped then (it walks every tile slot, on every dab).
  bool m_wcHeld = true;
  CImage32 m_view;
  std::array<CImage32, kSlotCount> m_folderBuffers;
  std::array<CImage32, kSlotCount> m_clipBuffers;
  std::array<NRECT, kSlotCount> m_dirtyRects;
  int32_t m_listScroll = 0;
};

}  // namespace neet
