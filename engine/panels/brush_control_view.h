#pragma once
// CMangaBrushControlView: the client area of the brush-control window: a
// preview of the current brush's size, minimum width and opacity, sliders
// for these three, and one row per option slot of the brush (a 100-pixel
// track, a row of steps or a check box, with the slot's label and value).
// Every change is written straight into the current brush: the definition
// the drawing state's stroke draws with (CMangaControl::stroke.Info()).
//
// Geometry (panel pixels, not magnified): preview (0, 0) 64 × 64; icons at
// (66, 4), (66, 24), (66, 44); size, minimum-width and opacity sliders at
// (83, 4), (83, 24), (83, 44), 120 × 15; option row i at y = 65 + 16 i:
// label image (1, y) 80 × 14, control at x 83, value text at (187, y + 2).
// Option kinds (OptionType): 1 a check box (range 0..1), 2 a row of steps
// of 10 pixels (range of at most 10), 0 a track of 1 pixel per unit.
//
// Without a current brush (no drawing state, or its stroke has no
// definition) the panel is grey with a white preview, shows no rows and
// ignores the pointer. The mouse handlers do not redraw; the window calls
// UpdateView afterwards. UI thread only.
#include <string>

#include "engine/3d/pointer_button.h"
#include "engine/brush/brush_info.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/image/rect.h"
#include "engine/panels/track_bar.h"
#include "platform/os/image_display.h"

namespace neet {

class CMangaControl;

class CMangaBrushControlView {
 public:
  CMangaBrushControlView();
  CMangaBrushControlView(const CMangaBrushControlView&) = delete;
  CMangaBrushControlView& operator=(const CMangaBrushControlView&) = delete;

  // Icons (not owned; null draws nothing): size, minimum width, opacity,
  // unticked box, ticked box. Places the sliders: size with its scale (0,
  // 25, 50, 100 at fractions 0, 0.5, 0.75, 1 of the track; 500 and 2000 at
  // 1.5 and 2, reached by dragging past the end), minimum width and opacity
  // over 0..1 with one arrow each, all set from the current brush.
  void Initialize(const CImage32* sizeIcon, const CImage32* minIcon, const CImage32* opacityIcon,
                  const CImage32* uncheckIcon, const CImage32* checkIcon, CMangaControl* control);

  // The current brush, or null.
  CBrushInfo* Brush() const;

  static int OptionType(const CBrushInfo* brush, int i);
  static NRECT OptionTrackRect(int i);
  NRECT OptionCheckRect(int i) const;
  // The text shown right of option i: value + display offset in decimal;
  // empty for a check box and for a slot the brush does not use.
  static std::wstring OptionValueText(const CBrushInfo& brush, int i);
  // Overwrites the labels of the built-in kinds' slots with their English
  // (language 1 and any other but 0 and 2) or Chinese (2) names; Japanese
  // (0) keeps the stored labels, and so do the other kinds.
  static void Relabel(CBrushInfo* brush, int language);

  // Relabels for the interface language, draws the panel (zoom scales the
  // preview discs) and shows it at (0, 0) of the window (null: draw only).
  void UpdateView(platform::ImageDisplay* window, double zoom);
  void OnMouseDown(int x, int y, TButtonType button);
  void OnMouseMove(int x, int y, TButtonType button);
  void OnMouseUp(int x, int y, TButtonType button);
  void OnResize(int width, int height);

  CImageViewWin32 panel;
  CImageViewWin32 preview;
  CSingleTrackBar sizeSlider;
  CMultiTrackBar minSlider;
  CMultiTrackBar opacitySlider;
  bool pressed = false;
  int pointerX = -1;
  int pointerY = -1;
  int dragOption = 0;
  bool draggingOption = false;

 private:
  void DrawPreview(const CBrushInfo& brush, double zoom);
  void DrawOption(const CBrushInfo& brush, int i);

  const CImage32* sizeIcon_ = nullptr;
  const CImage32* minIcon_ = nullptr;
  const CImage32* opacityIcon_ = nullptr;
  const CImage32* uncheckIcon_ = nullptr;
  const CImage32* checkIcon_ = nullptr;
  CMangaControl* control_ = nullptr;
};

}  // namespace neet
