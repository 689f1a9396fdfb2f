#pragma once
// CMangaMobile: one document with everything needed to show and edit it
// without a document window: its own engine settings, snap state, drawing
// state, undo history, view, navigator and input hub. The developer windows
// drive it to time real edits, and engine-level tests use it as a ready
// document. Each operation is a short fixed sequence of engine, view and
// edit calls.
//
// The members are public (the developer windows reach into them), owned and
// created by the constructor in the order declared; they live as long as
// the facade. The facade shares only the program-wide current tool with
// the document windows. Layer indices count from 0 at the bottom; an index
// outside the layer table makes a getter return false, 0, −1 or an empty
// name and a setter do nothing. Undo records the facade pushes itself carry
// an empty name. Every change to the document marks it edited, as the
// document window's commands do (a folder opened in the list is no
// change). Windows are platform::ImageDisplay areas (null shows nothing).
// UI thread only.
//
// While a selection transform is pending (between BeginSelectTransform and
// its cancel or apply) the document is left as it is: the canvas, layer
// list, filter and undo operations do nothing and CanUndo / CanRedo say
// false; a new canvas drops the transform.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/image/pixel.h"
#include "platform/os/image_display.h"

namespace neet {

class CMangaAlign;
class CMangaControl;
class CMangaSystem;
class CMangaUndo;
class CMangaEngine;
class CMangaView;
class CMangaNaviView;
class CMangaEvent;
class CMangaLayer;
class CImageViewWin32;
struct CFilterInfo;

class CMangaMobile {
 public:
  // A 500 × 700 document with one 32-bit layer, a 128 × 128 navigator, the
  // grid, the rulers and the curve interpolation of strokes off.
  CMangaMobile();
  ~CMangaMobile();
  CMangaMobile(const CMangaMobile&) = delete;
  CMangaMobile& operator=(const CMangaMobile&) = delete;

  // ---- Window binding ----
  void OnResize(int width, int height);
  void OnResizeNavi(int width, int height);
  // One marching-ants step into the view's own image when a selection
  // exists, moved by the input hub's pending selection move (whole pixels,
  // rounded down); the shared phase counter then advances (wrapping).
  void OnAnts(platform::ImageDisplay* window);

  // ---- Canvas ----
  // Undo cleared, the document reset to width × height with one layer, the
  // view unmirrored and unturned; CanvasNew sets the resolution (0 or less:
  // 600 dpi), the 1-bit and 8-bit forms keep it.
  void CanvasNew(int width, int height, int dpi);
  void CanvasNew1(int width, int height);
  void CanvasNew8(int width, int height);
  // The document becomes the image as one 32-bit layer, then the view is
  // redrawn into the window.
  void CanvasNew(platform::ImageDisplay* window, const CImageViewWin32& image);
  // 0 a quarter turn left, 1 right, 2 mirror, 3 upside down, each one undo
  // step; other kinds turn nothing. The view keeps its centre point.
  void CanvasRotate(int kind);
  // Crops to the selected pixels, one undo step; nothing (and no step)
  // without a selected pixel or while another edit holds the lock.
  void CanvasCrop();
  // anchor 0..8 (rows top, middle, bottom of columns left, centre, right);
  // false, with no undo step, for another anchor. Both refuse a side below
  // 1 the same way, and so do they and the turns while another edit holds
  // the lock, as the document window's canvas commands do.
  bool CanvasResize(int width, int height, int anchor);
  bool CanvasResolution(int width, int height, int dpi);
  // A turn, crop, resize, resolution change or folder merge that runs out
  // of memory part way leaves the document as it was, with no undo step
  // (resize and resolution then answer false).

  // ---- Layers ----
  void AddLayer32();
  void AddLayer1();
  void AddLayer8();
  void AddLayerFolder();
  void AddLayerText();
  void DeleteLayer();
  void LayerDuplicate();
  void LayerUpper();
  void LayerLower();
  bool CanLayerUpper() const;
  bool CanLayerLower() const;
  bool CanLayerMerge() const;
  // Merges the active layer into the one below, one undo step; only when
  // the pair may be merged (CanLayerMerge) and no other edit holds the
  // lock. A merge that runs out of memory changes nothing and records no
  // step.
  void LayerMergeDown();
  void LayerMergeFolder();

  // Properties of layer `index`. Visibility and the folder's open state are
  // not undoable; the others push a property record of that layer first.
  // Visibility, opacity, blend, clipping and effect mark the view dirty.
  bool GetLayerVisible(int index) const;
  void SetLayerVisible(int index, bool visible);
  int GetLayerAlpha(int index) const;
  void SetLayerAlpha(int index, int alpha);
  int GetLayerBlend(int index) const;
  void SetLayerBlend(int index, int blend);
  TBpp32 GetLayerColor(int index) const;
  void SetLayerColor(int index, TBpp32 colour);
  std::wstring GetLayerName(int index) const;
  void SetLayerName(int index, const std::wstring& name);
  bool GetLayerClipping(int index) const;
  void SetLayerClipping(int index, bool clipping);
  bool GetLayerLockAlpha(int index) const;
  void SetLayerLockAlpha(int index, bool lock);
  int GetLayerEffectType(int index) const;
  int GetLayerEffectPx(int index) const;
  void SetLayerEffect(int index, int type, int pixels);
  bool GetFolderOpen(int index) const;
  void SetFolderOpen(int index, bool open);
  // 1, 8, 32, 0 for a folder, −1 for other kinds and bad indices.
  int GetLayerBpp(int index) const;
  // Folders containing the layer; 0 for a bad index.
  int GetLayerIndent(int index) const;
  bool LayerClippable(int index) const;
  // A property record of the active layer.
  void PushUndoLayerProp();

  // ---- Filters ----
  // Apply: on the active layer (32-bit and 8-bit; hue and lines 32-bit
  // only), inside the selection when there is one, one undo step; a layer
  // of another kind, or a locked one, is left alone with no undo step, and
  // so is every layer while another edit holds the lock.
  void FilterGauss(float radius);
  void FilterMosaic(int size);  // cells of max(1, size)
  void FilterHue(int hue, int saturation, int value);
  void FilterLines(int low, int middle, int high);
  // 0 grey by luminance (32-bit only), 1 clouds, 2 sand, between the
  // drawing and background colours; any kind records one undo step on a
  // 32-bit or 8-bit layer.
  void FilterSimple(int kind);
  // Preview: the view's filter work area rebuilt from the shown part of
  // the active layer and filtered there, at the work area's scale (radius
  // and mosaic size scaled below 1); the layer is not touched.
  void FilterGaussPreview(float radius);
  void FilterMosaicPreview(int size);
  void FilterHuePreview(int hue, int saturation, int value);
  void FilterLinesPreview(int low, int middle, int high);
  void SetFilterInfoPreview(CFilterInfo* info);
  // The gamma of a level table from low to high with `middle` as the
  // middle input: 1.0 within one step of the midpoint and when high < low;
  // otherwise from r = (middle − low) / (high + 1 − low) clamped to
  // [0, 1]: 2r below 0.5, else (r − 0.5) × 8 + 1.
  static double Gamma(int low, int middle, int high);

  // ---- Selection transform ----
  // 0 ordinary, 1 free corners, 2 free corners with perspective; nothing
  // while a transform runs, on a vector layer, an empty bitmap layer, or a
  // locked or hidden layer (or one in a locked or hidden folder), or while
  // another edit holds the lock.
  void BeginSelectTransform(int kind);
  bool CancelSelectTransform();
  // filter: 0 nearest, 1 bilinear, 2 bicubic. The transform ends either
  // way: a layer hidden or locked since it began gets its pixels back.
  void DoneSelectTransform(int filter);

  // ---- Undo ----
  // The kind of the record undone or redone; −1 for none, and while
  // another edit holds the lock (nothing is stepped then).
  int Undo(platform::ImageDisplay* window);
  int Redo(platform::ImageDisplay* window);
  bool CanUndo() const;
  bool CanRedo() const;

  // A selection exists: the active selection's mask has a tile.
  bool SelectExists() const;

  std::unique_ptr<CMangaAlign> align;
  std::unique_ptr<CMangaControl> control;
  std::unique_ptr<CMangaSystem> system;
  std::unique_ptr<CMangaUndo> undo;
  std::unique_ptr<CMangaEngine> engine;
  std::unique_ptr<CMangaView> view;
  std::unique_ptr<CMangaNaviView> navi;
  std::unique_ptr<CMangaEvent> event;

 private:
  CMangaLayer* Layer(int index) const;
  bool Transforming() const;
  void AddLayer(int kind);
  // A property record of layer `index`; nothing for a bad index.
  void PushUndoLayerPropOf(int index);
  // Runs before, the filter on the active layer's image of its depth,
  // after: on a 32-bit layer, and on an 8-bit one when takes8; any other
  // layer is left alone with no undo step.
  template <class Apply>
  void ApplyFilter(bool takes8, Apply apply);
  template <class Apply>
  void PreviewFilter(Apply apply);
  void ResetCanvas(int width, int height, int type);
};

}  // namespace neet
