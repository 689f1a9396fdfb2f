#pragma once
// CMangaEngine: one open document. A canvas (CMangaCore) holding an ordered
// table of up to 1024 layers (index 0 the bottom of the stack; the table's
// current entry is the active layer), a table of up to 16 selection masks
// (its current entry the active selection), and four companions created in
// this order and destroyed in the same order: animation, merged-image cache,
// flattening and overlays.
//
// Layer identity and structure:
// - ID(): unique within the document. The first layer of Initialize(w, h,
//   type) keeps 0; every other new layer takes NextLayerID().
// - ParentID(): −1 at the top level, else the ID of the folder holding it.
//   A folder's members at any depth normally lie directly below it as one
//   block with the folder on top; placement, duplication and removal keep
//   that, but documents from files may break it, so membership is always
//   decided by the parent chain, never by position.
// - Walking up a parent chain follows ParentID() to the lowest-index layer
//   with that ID. A chain ends at −1 (the top level), or breaks at a
//   ParentID naming no layer or at a layer already met on the way (a cycle
//   in a damaged file). A broken chain ends the walk as if the top level
//   were reached, except that the layer counts as hidden and is a member of
//   no folder above the break. Every walk takes at most one step per layer.
// - Group(): link group, −1 none. Layers of one group move together; a
//   group never keeps a single member.
// - Clipping: a base (CMangaLayer::Base) is a layer neither clipping nor
//   masking, or a pass-through folder. A clipped layer or a mask acts on the
//   nearest base below it with the same ParentID.
// - Every layer in the table has this document as its owner.
//
// Files by concern: construction, whole-document operations, IDs and the
// active layer in manga_engine.cpp; adding and removing layers in
// manga_engine_table.cpp; folders, inherited states, clipping and link
// groups in manga_engine_folder.cpp; permission predicates and
// document-wide tests in manga_engine_permission.cpp; canvas-sized buffers
// and the backup copies in manga_engine_copy.cpp.
//
// Every operation taking a layer index answers an invalid one as stated, or
// with false, −1, 0 or null, and never touches memory outside the table.
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/class_array.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"

namespace neet {

class CMangaEngineAnimation;
class CMangaEngineMerged;
class CMangaEngineRaster;
class CMangaEngineOverlay;

class CMangaEngine : public CMangaCore {
 public:
  static constexpr int kMaxLayers = 1024;
  static constexpr int kMaxSelects = 16;
  using LayerTable = class_array<CMangaLayer, kMaxLayers>;
  using SelectTable = class_array<CMangaSelect, kMaxSelects>;

  // No layer and no selection until Initialize; the companions created.
  CMangaEngine(CMangaAlign* align, CMangaSystem* system);
  CMangaEngine(const CMangaEngine&) = delete;
  CMangaEngine& operator=(const CMangaEngine&) = delete;
  ~CMangaEngine();

  // ---- Whole document (manga_engine.cpp) ----

  // Canvas w × h (OnResize); every layer and selection destroyed; one empty
  // selection of the canvas size with its levels and thumbnail.
  bool Initialize(int w, int h);
  // Initialize(w, h), then one layer of the kind named message 28 + "1",
  // active.
  bool Initialize(int w, int h, TLayerType type);
  // A new document of the image's size holding it as its one layer (32-bit,
  // 8-bit or 1-bit). False, with nothing changed, for an image smaller than
  // 1 × 1; false also when the pixels could not be copied whole.
  bool SetImage(const CImageTile32& image);
  bool SetImage(const CImageTile8& image);
  bool SetImage(const CImageTile1& image);
  bool SetImage(const CImage32& image);
  bool SetImage(const CImage8& image);
  bool SetImage(const CImage1& image);
  // The source's core properties and canvas size, and as many empty layers
  // and selections as it has: the frame the undo history copies contents
  // into. Nothing for the document itself.
  void CopyProp(const CMangaEngine& source);
  // CopyProp, then every layer and selection copied, the overlays copied,
  // and the source's active layer and selection made active. False when
  // some pixels could not be copied whole.
  bool Copy(const CMangaEngine& source);

  // ---- IDs, the active layer and access (manga_engine.cpp) ----

  // One more than the largest ID (at least 1; 1 for an empty table). When
  // that would pass INT32_MAX (IDs from files are unbounded) the smallest
  // ID ≥ 0 that no layer holds.
  int NextLayerID() const;
  // The largest ID; 0 for an empty table.
  int MaxLayerID() const;
  // The lowest-index layer with the ID; null for −1 or when none has it.
  CMangaLayer* FindLayerByID(int id) const;
  // SetActive of the lowest index holding the ID; nothing when none does.
  void SetActiveByID(int id);
  // Told at the start of every SetActive, while the backup copies still
  // hold the active layer and selection: a brush stroke being drawn reads
  // them as the pixels before it and must end on its own layer first.
  class ActiveChangeListener {
   public:
    virtual void BeforeActiveChange() = 0;

   protected:
    ~ActiveChangeListener() = default;
  };
  // One listener at a time; null removes it.
  void SetActiveChangeListener(ActiveChangeListener* listener) noexcept { m_activeListener = listener; }
  ActiveChangeListener* GetActiveChangeListener() const noexcept { return m_activeListener; }
  // Makes layer i (clamped into the table) active: backup copies refreshed
  // from it and the active selection, the canvas-sized scratch images
  // sized, the previously active layer's histogram (and a vector layer's
  // navigator image) brought up to date when it was edited, and in
  // animation mode the frame of i's top-level layer shown. Nothing for an
  // empty table.
  void SetActive(int i);
  // Marks the document and the active layer edited; called before every
  // change of the active layer.
  void Edit();

  int LayerNum() const noexcept { return m_layers.count(); }
  // −1 when the table is empty (or its current entry is out of range).
  int ActiveIndex() const noexcept { return m_layers.valid(m_layers.current()) ? m_layers.current() : -1; }
  CMangaLayer* ActiveLayer() const noexcept { return m_layers.at(m_layers.current()); }
  CMangaLayer* LayerAt(int i) const noexcept { return m_layers.at(i); }
  // The table itself, for moves of layers and blocks (insert, inserts).
  LayerTable& Layers() noexcept { return m_layers; }
  const LayerTable& Layers() const noexcept { return m_layers; }
  // Exchanges layer i with `layer`, which then holds the layer taken out;
  // neither is destroyed (the undo history swaps layers in and out). The
  // layer put in gets this document as owner. False, changing nothing, for
  // an invalid index or a null layer.
  bool SetLayer(int i, std::unique_ptr<CMangaLayer>& layer);

  int SelectNum() const noexcept { return m_selects.count(); }
  CMangaSelect* SelectAt(int i) const noexcept { return m_selects.at(i); }
  // Null when the document has no selection.
  CMangaSelect* ActiveSelect() const noexcept { return m_selects.at(m_selects.current()); }
  SelectTable& Selects() noexcept { return m_selects; }

  // ---- Adding and removing layers (manga_engine_table.cpp) ----
  //
  // Placement of a new layer, with useFolder: with no valid active layer it
  // goes to the end of the table; with an open folder active it becomes the
  // folder's top member; otherwise it goes directly above the active layer
  // (below it with `below`) and joins the active layer's folder. Without
  // useFolder it goes above (or below) the active layer at the top level.
  // The new layer is sized to the canvas, takes NextLayerID() and the name
  // message 28 (29 for folders) followed by its ID + 1, becomes active, and
  // every folder above it is opened. *index receives its position, also
  // when the table is full (1024 layers): then the result is null and
  // nothing changes.

  CMangaLayer* AddLayer32(int* index, bool useFolder, bool below = false);
  CMangaLayer* AddLayer8(int* index, bool useFolder);
  CMangaLayer* AddLayer1(int* index, bool useFolder);
  // Its navigator image sized to the navigator preview and rendered.
  CMangaLayer* AddLayerVector(int* index, bool useFolder);
  CMangaLayer* AddLayerText(int* index, bool useFolder);
  // A pass-through folder. It never goes inside an empty folder: with an
  // empty open folder active it is placed above it, beside it.
  CMangaLayer* AddLayerFolder(int* index, bool useFolder);
  // The folder a new layer joins, or null for the top level. With useFolder
  // false nothing else happens. With no valid active layer both flags are
  // set. With an open folder active (holding a member, when emptyAsClosed)
  // both flags are set and that folder returned. Otherwise *intoFolder is
  // set when the active layer's folder exists, and it is returned.
  CMangaLayer* AddLayerOption(bool* intoFolder, bool* below, bool emptyAsClosed, bool useFolder);
  // Appends an exact copy of src (ID, parent and name included) and moves it
  // to i + 1, which becomes the table's current entry without SetActive.
  // Null when the table is full, or with nothing added when the copy's
  // pixels do not get their memory.
  CMangaLayer* AddLayer(int i, const CMangaLayer* src);
  // Duplicates the active layer directly above it, in its folder, with a
  // new ID and the name "copy of …" (message 4, unless the name already
  // holds message 5), and makes the copy active; *index receives its
  // position. An active folder with members is duplicated with exactly its
  // members: the copies stand directly above the folder, members in table
  // order under the folder copy, each with a new ID and its parent renamed
  // to the copy of its parent; the folder copy keeps the source folder's
  // parent and becomes the table's current entry; the result is null and
  // *index is not written. Null with nothing changed when the copies do not
  // fit into the table or their pixels do not get their memory.
  CMangaLayer* AddLayerCopy(int* index);
  // True when AddLayerCopy makes a single layer: the active layer is not a
  // folder, or a folder without members.
  bool SimpleDuplicate() const;
  // A 1-bit layer "BG" at the bottom, canvas-sized, every pixel set, in the
  // given colour; the table's current entry becomes 0 without SetActive.
  // Null when the table is full.
  CMangaLayer* AddLayerForPSD(TBpp32 color);
  // An empty selection at the end, made the active selection; null when 16
  // exist.
  CMangaSelect* AddSelect8(int* index);
  // Removes layer i, and for a folder exactly its members with it. The
  // active index keeps its number, clamped into the table, and is
  // activated again. Nothing for an invalid index.
  void RemoveLayer(int i);

  // ---- Folders, inherited states, clipping and groups (manga_engine_folder.cpp) ----

  // False when layer i is not a folder or has no member; otherwise *first =
  // the lowest index of a member and *last = i. *first is −1 otherwise.
  bool FolderRange(int i, int* first, int* last) const;
  // Indices, ascending, of the members of layer i at any depth; empty for a
  // layer that is not a folder or has none.
  std::vector<int> BelongLayers(int i) const;
  // True when the chain above layer i reaches a folder with that ID.
  bool BelongFolder(int i, int folderId) const;
  // The folder directly holding layer i; −1 at the top level or for a
  // broken chain.
  int FolderIndex(int i) const;
  // The first folder above layer i whose mode is not pass-through, or −1.
  // Every pass-through folder passed scales *opacity by its opacity / 255
  // (truncated at each step) and clears *visible when it is hidden.
  int FolderIndexThrough(int i, bool* visible, int* opacity) const;
  // Number of folders above layer i (up to a break).
  int GetLevel(int i) const;
  // GetLevel, and *clipOrMask := the layer clips or masks; 0 for an invalid
  // index.
  int LayerIndent(int i, bool* clipOrMask) const;
  // i at the top level, else the index of its top-level folder; 0 for a
  // broken chain.
  int LayerRoot(int i) const;
  // Opens every folder above layer i.
  void OpenBelongFolder(int i);
  // Appends, in table order, every layer not hidden inside a closed folder
  // (a closed folder itself is listed) and its index.
  void UILayerList(std::vector<CMangaLayer*>& layers, std::vector<int>& indices) const;
  int LayerNumWithoutFolder() const;

  // The layer and every folder above it are visible, and its chain is
  // whole.
  bool LayerVisible(int i) const;
  // The layer or a folder above it is locked / a draft.
  bool LayerLocked(int i) const;
  bool LayerDraft(int i) const;
  // Every folder above the layer is open.
  bool LayerOpened(int i) const;
  // The layer or a folder above it is in the link group.
  bool LayerLinked(int i, int group) const;

  // Layer i is the base of a clipping group: it neither clips nor masks and
  // the next layer above it with the same parent is not a base.
  bool ClipBase(int i) const;
  // Some layer below i does not clip.
  bool Clippable(int i) const;
  // Every layer but the bottom one may become a mask.
  bool Maskable(int i) const;
  // For `layer` standing at i as the topmost of a clipping run, the index of
  // the base the run is drawn onto; −1 otherwise.
  int MergeClipping(const CMangaLayer* layer, int i) const;
  // −1 with *found true when layer i does not clip; else the nearest base
  // below it with the same parent, or −1 with *found false when there is
  // none.
  int BaseLayer(int i, bool* found) const;
  // The clip buffer of worker slot `slot` of the first base at or below i
  // with the same parent, its dirty rectangle into *dirty; null when there
  // is none.
  CImage32* ClipBuffer(int i, NRECT** dirty, int slot) const;
  // Sets the first-use flags of the folder and clip buffers of the slot on
  // every layer; the compositors call it before a pass.
  void InitFirstFolder(int slot);

  // The active layer and layer i exist and neither is a folder without a
  // link group.
  bool CanSetGroup(int i) const;
  // Links layer i with the active layer, giving the active layer a new group
  // first when it has none; or, when layer i is already in the active
  // layer's group, unlinks it. A group left with one member dissolves.
  // Nothing when CanSetGroup(i) is false or i is the active index.
  void SetGroup(int i);

  // ---- Permissions and document-wide tests (manga_engine_permission.cpp) ----

  bool CanAddLayer() const;
  // The duplicate of the active layer, with a folder's members, fits.
  bool CanDuplicateLayer() const;
  // Another layer would remain and nothing locks the active layer.
  bool CanRemoveLayer() const;
  // The active layer is visible, unlocked and has content: a bitmap layer
  // with an allocated tile, or a folder with a non-empty FolderRect.
  bool CanTransformLayer() const;
  bool CanLayerToSelect() const;
  bool CanLayerUpper() const;
  bool CanLayerLower() const;
  // The active layer's current material can move up / down.
  bool CanMaterialUpper() const;
  bool CanMaterialLower() const;
  // For an active folder with members: the union of the allocated areas of
  // the visible, unlocked bitmap layers of its block, in canvas
  // coordinates; otherwise the null rectangle.
  NRECT FolderRect() const;

  bool IncludeClip() const;
  bool IncludeMask() const;
  bool IncludeVectorLayer() const;
  // Some 8-bit layer has a screen tone.
  bool IncludeHalftone() const;
  // Some 1-bit or 8-bit layer is drawn in a colour other than opaque black
  // or opaque white.
  bool IncludeColoredLayer() const;

  // ---- Canvas-sized buffers and backup copies (manga_engine_copy.cpp) ----

  // Canvas size (each side clamped into 1..32760) and every canvas-sized
  // buffer: cached rows dropped, merged pixels emptied, scratch images and
  // backup copies sized (and emptied), canvas preview a quarter of the
  // canvas. Layers are not touched.
  void OnResize(int w, int h);
  // Brush density A, B and brush colour A sized to the canvas (emptied).
  void ResizeWorkBuffer();
  // The backup copy of the active layer's kind becomes its image (the
  // others emptied); brush colour B and density C sized to the layer.
  void UpdateCopy();
  // The selection copy becomes the active selection's mask (empty without
  // a selection).
  void UpdateCopySelect();

  // ---- Companions and plain state ----

  CMangaEngineAnimation& Animation() noexcept { return *m_animation; }
  CMangaEngineMerged& Merged() noexcept { return *m_merged; }
  CMangaEngineRaster& Raster() noexcept { return *m_raster; }
  CMangaEngineOverlay& Overlay() noexcept { return *m_overlay; }
  // Flattened pixels per tile, canvas-sized; missing tiles not computed yet.
  CImageTile32& MergedPixels() noexcept { return m_mergedPixels; }
  // Flattened rows: one entry per canvas row, null where not cached.
  std::vector<std::unique_ptr<TBpp32[]>>& RowCache() noexcept { return m_rowCache; }
  // One canvas row, answered when a row cannot be cached; null when it
  // could not be allocated.
  TBpp32* RowFallback() noexcept { return m_rowFallback.get(); }
  // The document's saved rulers.
  std::vector<CSnapData>& Snaps() noexcept { return m_snaps; }
  const std::vector<CSnapData>& Snaps() const noexcept { return m_snaps; }
  // Set while a whole-layer conversion or a canvas-wide resample, trim or
  // rotation runs: the windows then leave the document alone.
  bool Busy() const noexcept { return m_busy; }
  void SetBusy(bool busy) noexcept { m_busy = busy; }
  // Where the layer window's list was scrolled while this document was
  // active: each document comes back to its own place in the list.
  int LayerListScroll() const noexcept { return m_layerListScroll; }
  void SetLayerListScroll(int position) noexcept { m_layerListScroll = position; }

  // ---- Vector objects (manga_engine_vector.cpp) ----

  // A new empty object at `pos` of a vector layer's object table (a pos
  // outside it appends), bound to this document, current and the only one
  // selected. Null for a null or non-vector layer or a full table.
  CMangaVector* AddVector(CMangaLayer* layer, int pos);
  // Object j of layer i; null when either is out of range.
  CMangaVector* VectorAt(int i, int j) const;
  // The object table of the active layer when it is a vector layer, else
  // null.
  CMangaLayer::VectorList* ActiveVectors() const;
  // Visible objects over the vector layers that are visible themselves
  // (their own flag; folders are not asked).
  int VisibleVectorObjectNum() const;
  // Comic page templates over all vector layers.
  int ComicTemplateNum() const;
  // Clears the cut mark of every object of every vector layer.
  void InitCutState();

  // ---- Combining layers (manga_engine_combine.cpp) ----

  // The active layer may be merged into the layer below: both in one
  // folder, neither locked, both bitmap layers of a kind pair that merges
  // (32 onto 32; 8 onto 8 or 32; 1 onto 1, 8 or 32), one mode when the
  // lower one is not 32-bit, and clipping or masking only where the result
  // can keep it.
  bool CanCombineLayer() const;
  // Merges layer i into layer i − 1 with i's merge blend (its clip blend
  // when clipped, an alpha erase when a mask) and opacity, removes layer i
  // and makes i − 1 active. False, with nothing changed, when either layer
  // is missing, the pair is not of mergeable kinds or memory ran short for
  // drawing the upper layer whole.
  bool CombineLower(int i);
  bool CombineLower() { return CombineLower(ActiveIndex()); }
  // Room for one more layer and the active layer is a folder with members.
  bool CanCombineFolder() const;
  // Replaces the active folder and its members by one 32-bit layer holding
  // the folder flattened, in the folder's place, parent, mode and name.
  // False, with nothing changed, unless the active layer is a folder, when
  // the table has no room for the new layer or when memory ran out while
  // flattening.
  bool CombineFolder();

  // ---- Converting layer kinds (manga_engine_convert.cpp) ----
  //
  // Conversions run with the busy flag set, refresh the backup copies and
  // the layer, and leave the document's edited flag to their callers.
  // Progress is reported per row; its answer does not stop a conversion.

  // 32-bit: set where a visible pixel over white is darker than 128; 8-bit:
  // the screen tone's dots (at the layer's phase, as displayed), or values
  // of 128 and more without a tone. Other kinds change only their kind.
  void ConvertLayerTo1bpp(CMangaLayer* layer, ProgressCallback callback);
  // 32-bit: the darkness 255 − luminance at the pixel's alpha; 1-bit: 255
  // where set, or with useColour the darkness of the layer colour, which
  // becomes opaque black.
  void ConvertLayerTo8bpp(CMangaLayer* layer, bool useColour, ProgressCallback callback);
  // 8-bit and 1-bit: the layer colour at the coverage; text: the text image
  // at its place on a canvas-sized image; vector: the objects rendered at
  // document size. A text or vector layer whose image cannot be made whole
  // for want of memory keeps its kind and content.
  void ConvertLayerTo32bpp(CMangaLayer* layer, ProgressCallback callback);
  // The active 32-bit layer composited over opaque white on its whole area.
  // False, the layer unchanged, when a tile of it cannot be made.
  bool ConvertLayerDisableAlpha(ProgressCallback callback);
  // The active 32-bit layer becomes the colour with its darkness as alpha.
  void ConvertLayerBright(TBpp32 colour, ProgressCallback callback);
  // The active 8-bit layer's screen tone burnt into its values (255 where
  // a dot is, 0 elsewhere); the tone is then removed. Nothing for a layer
  // without a tone.
  void ConvertFixHalftone(ProgressCallback callback);
  // Every layer but folders becomes 32-bit; the layer count.
  int ForceColorLayer();
  // 8-bit layers lose their tone, 1-bit layers become 8-bit (255), vector
  // layers 32-bit; the layer count.
  int ForceGrayLayer();

  // ---- Canvas size, resolution and rotation (manga_engine_canvas.cpp) ----
  //
  // Resample, Trim and Rotate run with the busy flag set and end with
  // SetActive of the current index.

  // Scales every layer and selection to a canvas of w × h (clamped like
  // OnResize). False when a layer or selection could not be scaled (it
  // keeps its size, so the document is then to be put back whole).
  bool Resample(int w, int h, ProgressCallback callback);
  // The top-left corner, in the current canvas, of a w × h canvas placed
  // at the anchor (0..8: rows top, middle, bottom of columns left, centre,
  // right). False, with x and y not written, for another anchor.
  static bool TrimOffset(int canvasW, int canvasH, int w, int h, int anchor, int* x, int* y);
  bool TrimOffset(int w, int h, int anchor, int* x, int* y) const {
    return TrimOffset(Width(), Height(), w, h, anchor, x, y);
  }
  // Trim to w × h at the anchor; false, with nothing changed, for an anchor
  // outside 0..8, and as Trim when memory ran out.
  bool Resize(int w, int h, int anchor, ProgressCallback callback);
  // The rectangle (which may reach outside; its size clamped like
  // OnResize) becomes the canvas. False for a null rectangle, or when a
  // layer or selection found no memory for its cropped image (it keeps its
  // old one, so the document is then to be put back whole).
  bool Trim(const NRECT* rect, ProgressCallback callback);
  // 0 quarter turn clockwise, 1 counter-clockwise, 2 mirror, 3 upside
  // down, 4 half turn, of every layer (keeping its place on the turned
  // canvas), vector object and selection; quarter turns exchange the
  // canvas sides and those of a single-page comic guide. False for another
  // code (nothing changed) or when a layer could not be turned for lack of
  // memory (that layer keeps its pixels and place).
  bool Rotate(int code, ProgressCallback callback);
  // ResizeWorkBuffer, then the layer's reduced levels of its kind sized to
  // its image (32-bit and 8-bit cleared).
  void OnLayerResize(CMangaLayer* layer);
  // Screen tones rebuilt and text objects re-rendered at the resolution.
  void AfterDpiChanged();
  // Placed pictures are shown at zoom × document dpi ÷ their own dpi, so a
  // change of resolution from oldDpi alone would resize them on the page.
  // Their zoom takes that change back: when the pixels are resampled along
  // with the resolution, the pictures scale with the pixels around them.
  void KeepPicturesAcrossDpi(int oldDpi);
  // Every layer's thumbnail resized and redrawn.
  void ResizeLayerThumb();
  // Every layer's reduced levels emptied / rebuilt.
  void FreeLayerMipmap();
  void RevertLayerMipmap();

  // ---- Pixel queries and the row cache (manga_engine_pixel.cpp) ----

  // The flattened pixel (transparent background, tones as grey) from the
  // merged-pixel cache, its 128 × 128 tile flattened on a miss; 0 outside.
  TBpp32 PixelGet(int x, int y);
  // Row y flattened over the background (transparent with the checker),
  // drafts hidden with hideDraft, ink black with black; the pixel over
  // opaque white. Opaque white outside the canvas.
  TBpp32 PixelGetDetail(int x, int y, bool black, bool hideDraft);
  // The pixel flattened over opaque white with layer colours turned black
  // or white; 0 outside the canvas.
  TBpp32 PixelGetBucketProtect(int x, int y);
  // A quick blend of the visible bitmap layers at the point (no clipping,
  // folder modes, tones, vectors or materials), over opaque white.
  TBpp32 PixelGetB(int x, int y) const;
  // dst := src blended at the opacity with the destination-alpha operator
  // of the mode (1..11); other modes leave dst.
  static void PixelSet(TLayerMode mode, TBpp32* dst, const TBpp32* src, uint8_t opacity);
  // The active 32-bit layer's pixel in its own image coordinates, opaque
  // white where it has none; is32 false and 0 for another kind.
  TBpp32 PixelGetFromLayer(int x, int y, bool& is32) const;
  // The layers showing a pixel at the point, top first, into layers;
  // true when any does.
  bool PixelGetExist(int x, int y, bool skipDraft, std::vector<int>& layers);
  // The blended canvas sampled into image (sized dst.w × dst.h) from src.
  void GetOverlay3D(const NRECT& src, const NRECT& dst, CImage32& image) const;
  // Row y of the flattened document (transparent background, tones as
  // grey), with the active selection pulled toward grey when asked; rows
  // are flattened 64 at a time and kept until ClearCache. Null outside the
  // canvas, or with withSelection and no selection. When a row cannot be
  // kept, the one-row fallback buffer is returned holding row y.
  const TBpp32* CacheLine(int y, bool withSelection);
  // Every cached row and merged-pixel tile dropped.
  void ClearCache();

  // ---- Restoring from the backup copies (manga_engine_backup.cpp) ----

  // The backup copy takes the rectangle of the active layer's image (the
  // tiles it touches, or the whole image when the rectangle covers it or
  // the sizes differ, as after a move); brush colour B and density C
  // emptied.
  void UpdateCopy(int x, int y, int w, int h);
  // The active layer's image restored whole / within the rectangle from
  // its backup copy, and refreshed.
  void UnsyncCopy();
  void UnsyncCopy(const NRECT* rect);
  // The selection copy takes the rectangle of the active selection's mask.
  void UpdateCopySelect(int x, int y, int w, int h);
  // The rectangle of the active selection's mask restored from its copy,
  // its levels rebuilt there. False without a selection or rectangle.
  bool UnsyncCopySelect(const NRECT* rect);

  // ---- Previews and statistics (manga_engine_stats.cpp) ----

  // Navigator preview w × h; canvas preview at the power-of-two scale
  // (1/32 .. 1) that fits w; vector layers' navigator images re-rendered.
  void ResizePreview(int w, int h);
  // Appends the faces of the text objects not yet listed.
  void UsedFonts(std::vector<std::wstring>& fonts) const;
  // 32 when some visible layer needs colour, else 8.
  int UsedColor() const;
  // Bytes held by the document.
  uint64_t Size() const;

 private:
  // Default names: message 28 ("Layer") or 29 ("Folder") and a number.
  static constexpr int kMessageLayer = 28;
  static constexpr int kMessageFolder = 29;

  enum class TChainEnd { top, broken, stopped };
  using NumberOf = int (CMangaLayer::*)() const noexcept;

  // Walks up from layer i (valid): calls visit(folder index) for every
  // folder above it, nearest first, until visit returns false (stopped),
  // the chain reaches the top level, or it breaks.
  template <class Visit>
  TChainEnd WalkUp(int i, Visit&& visit) const {
    std::bitset<kMaxLayers> seen;
    seen.set(size_t(i));
    for (int at = i;;) {
      const int parentId = m_layers[at]->ParentID();
      if (parentId == -1) return TChainEnd::top;
      const int folder = IndexOfID(parentId);
      if (folder < 0 || seen.test(size_t(folder))) return TChainEnd::broken;
      seen.set(size_t(folder));
      if (!visit(folder)) return TChainEnd::stopped;
      at = folder;
    }
  }
  // Lowest index of a layer with the ID, or −1.
  int IndexOfID(int id) const;
  // One more than the largest value the layers give (at least `least`),
  // or, past INT32_MAX, the smallest value ≥ 0 that no layer gives.
  int NextNumber(NumberOf number, int least) const;
  // The members of folder i in table order, then i itself.
  std::vector<int> FolderBlock(int i) const;
  // The message followed by id + 1.
  static std::wstring NewLayerName(int message, int id);
  // Shared body of the AddLayer32 … AddLayerFolder family.
  CMangaLayer* AddLayerPlaced(int* index, bool useFolder, bool below, TLayerType type);
  // A new entry at `position` (−1, or the old count, leaves it at the end),
  // owned by this document; its position into *at. Null when full.
  CMangaLayer* InsertNewLayer(int position, int* at);
  // Copies of the folder block above its folder (AddLayerCopy).
  // False when memory ran out; the table is then as it was.
  bool DuplicateBlock(const std::vector<int>& block);
  template <class Image>
  bool SetImageOf(const Image& image, TLayerType type);

  LayerTable m_layers;
  SelectTable m_selects;
  CImageTile32 m_mergedPixels;
  std::vector<std::unique_ptr<TBpp32[]>> m_rowCache;
  std::unique_ptr<TBpp32[]> m_rowFallback;
  std::unique_ptr<CMangaEngineAnimation> m_animation;
  std::unique_ptr<CMangaEngineMerged> m_merged;
  std::unique_ptr<CMangaEngineRaster> m_raster;
  std::unique_ptr<CMangaEngineOverlay> m_overlay;
  std::vector<CSnapData> m_snaps;
  bool m_busy = false;
  int32_t m_layerListScroll = 0;
  ActiveChangeListener* m_activeListener = nullptr;  // not owned
};

}  // namespace neet
