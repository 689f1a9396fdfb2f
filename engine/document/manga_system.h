#pragma once
// CMangaSystem: the settings every open document shares: the zoom ladder of
// the canvas views, the grid, the selection and quick-mask display, view
// switches, the layer-thumbnail size, where the last copied image came from
// (for pasting it back in place) and the engine-wide dither. The main window
// owns one instance; documents keep a pointer to it and layers reach it
// through their document. Comments name the settings keys of the
// "MainWindow" section under which the main settings store a field.
#include <cstdint>
#include <vector>

#include "engine/document/canvas_frame.h"
#include "engine/document/manga_grid.h"
#include "engine/draw/dither.h"
#include "engine/image/pixel.h"

namespace neet {

class CMangaDocumentBase;

class CMangaSystem {
 public:
  // Bits of selectDisplay.
  static constexpr uint32_t kSelectAnts = 1;   // "SelectAnts": marching ants
  static constexpr uint32_t kSelectColor = 2;  // "SelectColor": tinted selection
  static constexpr int kDefaultLayerThumb = 36;
  // Limits the settings load applies to the grid spacings.
  static constexpr int kGridPixelMin = 5;
  static constexpr int kGridPixelMax = 1000;
  static constexpr double kGridCmMin = 0.1;
  static constexpr double kGridCmMax = 100.0;

  // The defaults below and the 25-step zoom ladder.
  CMangaSystem();
  CMangaSystem(const CMangaSystem&) = delete;
  CMangaSystem& operator=(const CMangaSystem&) = delete;

  // The 25 zoom factors, ascending: below 1 each power of two 2^k / 64
  // followed by 0.665 times the next one (0.015625, 0.02078125 … 0.5,
  // 0.665), then 1, 1.5, 2, 3 … 48, 64 (each power of two followed by 1.5
  // times it).
  void SetZoomConstant();
  // The finer ladder (73 factors): for each consecutive pair (a, b) of the
  // 25-step ladder a, a + 0.2 (b − a), a + 0.5 (b − a), then 64.
  void SetZoomConstant2();
  const std::vector<double>& ZoomLadder() const noexcept { return m_zoom; }

  // Resolution in dpi of the last copied image; 0 or less stores 600.
  void SetCopyDpi(int dpi);
  int CopyDpi() const noexcept { return m_copyDpi; }
  // Stores the canvas position of the last copied image and the document
  // it came from, with that document's canvas frame at the time.
  void SetCopyPos(int x, int y, const CMangaDocumentBase* source);
  // The stored position when the document is the one the copy came from,
  // else (0, 0). Documents are compared by serial number, so a document
  // that takes the place of a closed one is never mistaken for it. When the
  // document's canvas was cropped, resized, turned or resampled since the
  // copy, a picture of width × height is centred where the copied place's
  // centre went, so that it lands on the same content rather than where
  // the old canvas coordinates now point (possibly off the canvas).
  void GetCopyPos(int& x, int& y, const CMangaDocumentBase* document, int width = 0, int height = 0) const;
  // Both at once, as every copy that reaches the clipboard records them: a
  // place recorded without its resolution would make a page from it at the
  // resolution of an earlier copy.
  void SetCopySource(int x, int y, int dpi, const CMangaDocumentBase* source) {
    SetCopyPos(x, y, source);
    SetCopyDpi(dpi);
  }

  // Colour of the area around the canvas and of several tool windows:
  // the window system's window colour, opaque.
  TBpp32 BGColor() const;

  // Side of the square layer thumbnails are fitted into (at least 1).
  void SetLayerThumb(int size);
  int LayerThumb() const noexcept { return m_layerThumb; }

  // Grid spacings as the settings load them: pixels clamped to 5..1000 and
  // the unit made 0; centimetres clamped to 0.1..100.0 (not a number: 1.0)
  // and the unit made 1.
  void SetGridPixel(int x, int y);
  void SetGridCm(double x, double y);

  // The engine-wide dither of conversions to 1 bit and the dither dialog.
  CDither& Dither() noexcept { return m_dither; }
  const CDither& Dither() const noexcept { return m_dither; }

  // ---- Plain settings ----
  bool multiThread = false;                  // "MultiThread"
  bool antsEnabled = true;                   // ants tick draws only while true
  bool fitZoom = false;                      // "FitZoom": new windows open fitted
  bool layerPreview = false;                 // "LayerPreview"
  bool quickMask = false;                    // selection pen active: selection shown as a quick mask
  int32_t quickMaskPaint = 0;                // 0 the selection pen adds, 1 it erases
  TBpp32 quickMaskColor = Bpp32(0xffff0000);  // "QuickMaskColor"
  uint8_t quickMaskAlpha = 96;               // "QuickMaskAlpha"
  uint32_t selectDisplay = kSelectAnts;      // bit set of kSelectAnts, kSelectColor
  TBpp32 selectColor = Bpp32(0xff0000ff);    // "SelectColorValue"
  uint8_t selectAlpha = 96;                  // "SelectColorAlpha"
  bool rulerShow = true;                     // "RulerShow"
  uint32_t rulerScaleHidden = 0;             // not 0: rulers drawn without their scale
  CMangaGrid grid;                           // "GridUnit", "GridShow", "GridPixelX/Y", "GridCmX/Y"
  double gridThirdX = 1.0;                   // spacing of grid unit 2
  double gridThirdY = 1.0;
  int32_t gridZoom = 8;                      // "GridZoom": emphasis interval of the pixel grid
  bool gridZoomEnabled = true;               // "GridZoomEnabled": pixel grid from zoom 6.0
  bool brushSizeShow = false;                // "BrushsizeShow"
  bool skipGrid = false;                     // "SkipGrid": no grid while a brush is in use
  bool brushOutlineCache = true;             // false: no brush outline, no outline cache
  int32_t viewRotDeg = 30;                   // "ViewRotDeg": navigator rotation step
  int32_t frameMarginX = 2;                  // "FrameMarginX"
  int32_t frameMarginY = 6;                  // "FrameMarginY"
  int32_t frameMarginUnit = 0;               // "FrameMarginUnit": 0 millimetres, 1 pixels
  bool zoomCenter = false;                   // "ZoomCenter"
  int32_t dragZoomType = 0;                  // "DragZoomType"
  int32_t dragZoomDir = 0;                   // "DragZoomDir"
  bool dragZoomReverse = false;              // a vertical drag zoom runs the other way
  bool rightSpoit = false;                   // "RightSpoit": right button picks a colour
  bool developerDisplay = false;             // developer view flag
  bool scrollMargin = false;                 // developer: pre-rendered surround for fast scrolling
  bool scrollCache = false;                  // developer: render-space tile cache while scrolling

 private:
  int32_t m_copyX = 0;
  int32_t m_copyY = 0;
  int32_t m_copyDpi = 600;
  uint64_t m_copySource = 0;  // serial of the copy's document; 0 none
  TCanvasFrame m_copyFrame;   // its canvas frame when the copy was made
  int32_t m_layerThumb = kDefaultLayerThumb;
  std::vector<double> m_zoom;
  CDither m_dither;
};

}  // namespace neet
