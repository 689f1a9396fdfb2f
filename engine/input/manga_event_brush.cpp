/*
 * Takes the samples of one brush stroke from the pointer or pen to the screen. BrushDraw checks
 * whether a sample may paint, snaps it, adds it to the control's stroke, has the renderer paint
 * the active layer or the selection mask, and repaints the touched rectangle. The first sample
 * fixes the stroke's target, snap kind and brush, and those hold until EndStroke puts the brush
 * back and drops the state. RestoreStroke first copies the painted area back from the backup, then
 * ends the stroke the same way. The two density functions at the end decide whether the density
 * buffers carry over into the next stroke.
 */
#include "engine/input/manga_event_brush.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/messages/messages_engine.h"
#include "engine/base/stopwatch.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/brush/stroke_target.h"
#include "engine/document/document_stroke_target.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/input/key_names.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/tablet.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"

namespace neet {
namespace {

// The merge filter of a stroke: samples within this time and distance of
// the previous one are merged away.
constexpr uint64_t kDropMs = 25;
constexpr double kDropDistance = 1.0;
// The snap curve settles this long after a change before strokes use it.
constexpr uint32_t kCurveSettleMs = 300;
// Serves both as the cap on how far an edge effect may widen a repaint and as the grid a halftone
// update is aligned to when zoomed out.
constexpr int kTile = 128;

// Benchmark slots of the stroke's four updates.
enum : int { kBenchRender = 0, kBenchLayer = 1, kBenchWindow = 2, kBenchHalftone = 3 };

// Measures one slot from construction to the end of the enclosing block, so early returns still
// close the measurement. The blocks in ShowPainted and BrushDraw exist to end one slot before the
// next begins.
class BenchScope {
 public:
  explicit BenchScope(int slot) : m_slot(slot) { g_mangaBench.Begin(slot); }
  ~BenchScope() { g_mangaBench.End(m_slot); }

 private:
  int m_slot;
};

}  // namespace

// The document keeps a plain pointer to this object, so it has to be withdrawn here. The
// comparison leaves a listener that someone else has set since then in place.
CMangaEventBrush::~CMangaEventBrush() {
  if (m_listened && m_listened->GetActiveChangeListener() == this) m_listened->SetActiveChangeListener(nullptr);
}

// Null without a view. UpdateInfo, BindTarget and ShowPainted use the result unchecked, so call
// them only once a document is known to exist, as BrushDraw does.
CMangaEngine* CMangaEventBrush::Doc() const { return m_hub->view ? m_hub->view->engine : nullptr; }

bool CMangaEventBrush::SelectPenMode() const {
  // A stroke keeps the target it started on: the selection pen switched on
  // or off under it must not send its paint or its undo step to the other.
  if (running) return m_strokeOnMask;
  const CMangaEngine* doc = Doc();
  return doc && doc->System() && doc->System()->quickMask;
}

// Asks whether the brush type can paint at the target's depth. The mask counts as depth 8; tools
// other than the plain brush pass without a depth test as long as the stroke has a brush.
bool CMangaEventBrush::BrushIsOK() const {
  const CMangaControl* control = m_hub->control;
  const CBrushInfo* brush = control ? control->stroke.Info() : nullptr;
  CMangaEngine* doc = Doc();
  if (!brush || !doc) return false;
  // The selection pen paints the active selection's mask: none, no paint.
  if (SelectPenMode()) return doc->ActiveSelect() != nullptr && CMangaBrush::Enabled(brush->type, 8);
  if (!m_hub->tool || !m_hub->tool->IsBrushBrush()) return true;
  const CMangaLayer* layer = doc->ActiveLayer();
  // Stays 0 when there is no layer or its type is none of the three below; CMangaBrush::Enabled
  // then decides on that 0.
  int depth = 0;
  if (layer && layer->Type() == layerType1) depth = 1;
  if (layer && layer->Type() == layerType8) depth = 8;
  if (layer && layer->Type() == layerType32) depth = 32;
  return CMangaBrush::Enabled(brush->type, depth);
}

// Snapping needs an align object, a snap kind other than none and brushMode 0. The kind comes from
// SnapKind, so during a stroke it is the one the stroke began with.
bool CMangaEventBrush::DoSnap() const {
  const CMangaEngine* doc = Doc();
  const CMangaAlign* align = doc ? doc->Align() : nullptr;
  return align && SnapKind() != alignBrushNone && m_hub->control && m_hub->control->brushMode == 0;
}

// While a stroke runs this is the kind stored at its first sample, so switching the ruler midway
// does not change how the rest of the stroke snaps.
TMangaAlignBrush CMangaEventBrush::SnapKind() const {
  if (running) return m_strokeSnap;
  const CMangaEngine* doc = Doc();
  const CMangaAlign* align = doc ? doc->Align() : nullptr;
  return align ? align->Brush() : alignBrushNone;
}

// Sets the sample filter and smoothing. BrushDraw calls it before every Add, so a change of
// latency or of the buffer setting takes effect in the middle of a stroke.
void CMangaEventBrush::SetBrushFeeling(bool lowLatency) {
  CBrushStroke& stroke = m_hub->control->stroke;
  stroke.keepRepeats = true;
  stroke.minInterval = lowLatency ? 0 : kDropMs;
  stroke.minDistance = lowLatency ? 0.0 : kDropDistance;
  if (m_hub->tool && m_hub->tool->IsBrushDot()) {
    // Dots on one spot add nothing, except the close's repeats of the last
    // sample, which carry the paint to it.
    stroke.keepRepeats = m_draining;
    stroke.minInterval = 0;
  }
  const bool snap = DoSnap();
  // A snapped stroke gets no averaging window and no smoothing, which would pull the points off
  // the ruler. Otherwise the buffer setting is held to 0..20: 35 becomes 20, -4 becomes 0.
  stroke.window = snap ? 0 : static_cast<int32_t>(std::clamp<int64_t>(m_hub->control->brushBuffer, 0, 20));
  stroke.smooth = !snap;
  // Only 1 and 0 force the curve mode on or off; with another value the stroke keeps the setting
  // it has.
  if (m_hub->control->brushBezier == 1) stroke.bezier = true;
  if (m_hub->control->brushBezier == 0) stroke.bezier = false;
}

// Chooses the renderer's type and erase flag from the tool, the held keys and the sample. Later
// steps override earlier ones, with the selection pen last. False means that no step chose a type,
// and the renderer keeps its previous one. BrushDraw calls it for the first sample only, after the
// tool's brush has been put into the stroke.
bool CMangaEventBrush::SetBrushMethod(const TStrokePoint& point) {
  CMangaControl* control = m_hub->control;
  const CMangaTool* tool = m_hub->tool;
  CBrushInfo* brush = control ? control->stroke.Info() : nullptr;
  // Drops the pattern textures of an earlier stamp stroke, so that they cannot leak into this one.
  renderer.SetTexture(nullptr, nullptr, nullptr);
  renderer.erasing = false;
  if (!control || !tool) return false;
  bool set = false;
  if (tool->IsBrushErase()) {
    renderer.SetType(brushErase);
    set = true;
  } else {
    if ((tool->IsBrushBrush() || tool->IsExt(0)) && brush) {
      renderer.SetType(brush->type);
      set = true;
    }
    if (tool->IsBrushStamp()) {
      if (control->stampMode == 1) {
        renderer.SetType(brushPattern);
        renderer.SetTexture(control->texture32, control->texture8, control->texture1);
      } else {
        renderer.SetType(brushStamp);
      }
      set = true;
    }
    if (tool->IsBrushDot()) {
      renderer.SetType(brushDot);
      if (brush) brush->dotWidth = control->dotSize;
      set = true;
    }
    // A negative altitude marks an erasing sample, as the right mouse button sends it. Stamp, blur
    // and finger are replaced by the plain eraser; other types keep their shape and paint with the
    // erase flag.
    if (m_hub->KeyState().OnEraser() || point.altitude < 0 || control->transparent) {
      renderer.erasing = true;
      const TBrushType t = renderer.Type();
      if (t == brushStamp || t == brushBlur || t == brushFinger) renderer.SetType(brushErase);
    }
  }
  // Overrides whatever the tool chose above, the eraser tool included: on the mask, the brush's
  // own type paints and the erase flag is worked out afresh.
  if (SelectPenMode() && brush) {
    renderer.SetType(brush->type);
    // The pen's eraser end, the right button and Z take the mask away as
    // they take paint off a layer.
    renderer.erasing = Doc()->System()->quickMaskPaint == 1 || m_hub->KeyState().OnEraser() || point.altitude < 0;
    set = true;
  }
  brushType = renderer.Type();
  return set;
}

// False drops the sample without ending the stroke, and BrushDraw asks again for each one. So
// pressing Space midway only pauses the painting, and it resumes on release.
bool CMangaEventBrush::ValidKeyState() {
  const CMangaEngine* doc = Doc();
  const CMangaAlign* align = doc ? doc->Align() : nullptr;
  if (align && SnapKind() == alignBrushCurve) {
    // With the curve ruler, Ctrl is for editing the curve's vertices, so nothing is painted
    // meanwhile. This refusal and the one below leave the status text alone.
    if (IsKeydown(platform::VK_CONTROL) || align->curve.empty()) return false;
    // The difference is taken modulo 2^32, so a wrapped tick counter does no harm: a change at
    // 0xFFFFFFF0 and a sample at 0x10 are 32 ms apart, still under 300, and the sample is refused.
    if (static_cast<uint32_t>(NTick() - align->curveTick) < kCurveSettleMs) return false;
  }
  std::wstring text;
  for (uint16_t key : {uint16_t(platform::VK_SPACE), uint16_t(platform::VK_MENU), uint16_t(platform::VK_SHIFT),
                       uint16_t(platform::VK_NONCONVERT), uint16_t('A')})
    if (IsKeydown(key)) text += L"[" + VKString(key) + L"]";
  if (text.empty()) return true;
  // Names every blocking key that is down, one bracket after another, followed by the message, so
  // the user sees why nothing is drawn.
  m_hub->statusText2 = text + L" " + S(3);
  return false;
}

// Returns a pointer into the control, not a copy. Tools other than eraser and stamp use the brush
// the stroke already holds. The tool and the control must not be null.
CBrushInfo* CMangaEventBrush::ToolBrush() const {
  CMangaControl* control = m_hub->control;
  if (m_hub->tool->IsBrushErase()) return &control->eraserBrush;
  if (m_hub->tool->IsBrushStamp()) return &control->patternBrush;
  return control->stroke.Info();
}

// Gathers the settings the renderer needs for one update; with variants, the eraser and stamp
// tools replace the general dither setting by their own.
CMangaBrushUpdateInfo CMangaEventBrush::UpdateInfo(const CBrushInfo& brush, bool variants) const {
  const CMangaControl& control = *m_hub->control;
  const CMangaSystem* system = Doc()->System();
  CMangaBrushUpdateInfo info;
  info.size = brush.Width(1.0);
  info.color = control.Color();
  info.colorBG = control.ColorBG();
  info.showSize = system && system->brushSizeShow;
  info.antiAlias = control.brushAA;
  info.dither = control.brushDither;
  if (SelectPenMode()) {
    // The mask is painted in black and taken away in white; the drawing colours play no part.
    const bool erase = system->quickMaskPaint == 1 || m_hub->KeyState().OnEraser();
    info.color = erase ? Bpp32(0xffffffffu) : Bpp32(0xff000000u);
    info.antiAlias = control.selectPenAA;
  } else if (variants) {
    if (m_hub->tool->IsBrushErase()) info.dither = control.eraseDither;
    if (m_hub->tool->IsBrushStamp()) info.dither = control.stampType == 2;
  }
  return info;
}

// Binds the renderer to the mask or the layer, anew for every sample. Returns the bound depth, or
// 0 when nothing could be bound, on which BrushDraw skips the rendering.
int CMangaEventBrush::BindTarget() {
  CMangaEngine& doc = *Doc();
  CBrushStroke* stroke = &m_hub->control->stroke;
  if (SelectPenMode()) {
    CSelectionStrokeTarget target(doc);
    BindStrokeTarget(renderer, stroke, target);
  } else {
    CDocumentStrokeTarget target(doc);
    BindStrokeTarget(renderer, stroke, target);
  }
  return renderer.LayerBound() ? renderer.depth : 0;
}

// Repaints r, given in the coordinates of the target: document pixels for the mask, layer pixels
// for a layer. brushUpdate selects the layer's update for a running stroke instead of the full
// one.
void CMangaEventBrush::ShowPainted(platform::ImageDisplay* window, NRECT r, bool brushUpdate) {
  CMangaEngine& doc = *Doc();
  CMangaView& view = *m_hub->view;
  CUpdateViewState state = CUpdateViewState::Default();
  if (SelectPenMode()) {
    CMangaSelect* select = doc.ActiveSelect();
    r.Clip(doc.Width(), doc.Height());
    if (r.w <= 0 || r.h <= 0 || !select) return;
    // During a stroke at zoom 1 or above the mask's own update is skipped; at zoom 0.5, say, it
    // runs for every sample.
    if (view.info->zoom < 1.0 || !brushUpdate) select->OnUpdate(r.x, r.y, r.w, r.h);
    BenchScope bench(kBenchWindow);
    view.UpdateViewPart(window, r.x, r.y, r.w, r.h, state);
    return;
  }
  CMangaLayer& layer = *doc.ActiveLayer();
  const int lw = layer.Width(), lh = layer.Height();
  if (layer.Type() == layerType32 && layer.EffectTypeWc()) {
    // The edge effect reaches this far beyond the paint.
    const int grow = std::clamp(layer.EffectWcPixel(), 0, kTile);
    r.Extend(grow, grow);
  }
  r.Clip(lw, lh);
  if (r.w <= 0 || r.h <= 0) return;
  {
    BenchScope bench(kBenchLayer);
    if (brushUpdate) layer.OnUpdateBrush(r.x, r.y, r.w, r.h);
    else layer.OnUpdate(r.x, r.y, r.w, r.h);
  }
  if (layer.Type() == layerType8 && layer.HalftoneType() != halftoneNone) {
    // Zoomed out, the halftone is updated on the tile grid rather than on the exact rectangle.
    // Aligning can carry the rectangle past the layer's edge, hence the second clip.
    if (view.info->zoom < 1.0) {
      r.Align(kTile);
      r.Clip(lw, lh);
    }
    BenchScope bench(kBenchHalftone);
    layer.UpdateHalftone(r.x, r.y, r.w, r.h);
  }
  // From here on the view needs document pixels: layer x 10 on a layer offset by 30 is dirty at
  // 40.
  const int x = r.x + layer.OffsetX(), y = r.y + layer.OffsetY();
  view.AddDirty(x, y, r.w, r.h);
  BenchScope bench(kBenchWindow);
  view.UpdateViewPart(window, x, y, r.w, r.h, state);
}

// Handles one sample given in image pixels. The checks come first and change no stroke state, so a
// refused sample leaves a running stroke as it was. force lets a sample through without a press
// and is passed on to Add, but the other checks still apply.
void CMangaEventBrush::BrushDraw(platform::ImageDisplay* window, TStrokePoint point, bool force) {
  CMangaEngine* doc = Doc();
  CMangaControl* control = m_hub->control;
  const CMangaTool* tool = m_hub->tool;
  if (!doc || !control || !tool) return;
  const CMangaEventMouse& mouse = m_hub->MouseEvent();
  // A pen touching the tablet is a press of its own: the window system need
  // not report a button for it.
  const bool penDown = m_hub->UsingTablet() && m_hub->tablet->Pressure() > 0.0;
  // The middle button blocks painting even for a forced sample.
  if ((!force && !mouse.pressed && !penDown) || (mouse.pressed && mouse.button == buttonMiddle)) return;
  const bool selectPen = SelectPenMode();
  if (!tool->IsBrush() && !selectPen) return;
  const CMangaSystem* system = doc->System();
  if (system && system->rightSpoit && mouse.pressed && mouse.button == buttonRight) return;
  if (m_hub->view->floating->TransformMode() || !ValidKeyState() || !m_hub->Editable()) return;
  CBrushStroke& stroke = control->stroke;
  CBrushInfo* brush = ToolBrush();
  if (!brush || !BrushIsOK()) return;
  // With Ctrl held, a script brush that asks for a mark point is having that mark placed, so the
  // sample must not paint.
  if (brush->type == brushProgram && IsKeydown(platform::VK_CONTROL)) {
    bool mark = false;
    if (renderer.GetProgramMark(&stroke, &mark) && mark) return;
  }
  CMangaLayer* layer = doc->ActiveLayer();
  if (!layer) return;
  // The backup copy holds the stroke's own layer only while that is active.
  if (running && !m_strokeOnMask && layer != m_strokeLayer) return;
  m_window = window;

  // Setup is tied to an empty stroke. Should Add keep no point, the next sample runs it again; the
  // brush is then already swapped in, so m_savedInfo still holds the original.
  const bool first = stroke.Count() == 0;
  if (first) {
    m_toolBrushAtStart = control->ToolBrush(*tool);
    // Eraser and stamp strokes paint with their own brush.
    if (brush != stroke.Info()) {
      m_savedInfo = stroke.Info();
      m_infoSwapped = true;
      stroke.SetInfo(brush);
    }
    m_strokeOnMask = selectPen;
    m_penStroke = penDown;
    m_strokeSnap = SnapKind();
    m_strokeLayer = selectPen ? nullptr : layer;
    doc->SetActiveChangeListener(this);
    m_listened = doc;
    // Must follow the assignments above: once running is set, SelectPenMode and SnapKind answer
    // from m_strokeOnMask and m_strokeSnap instead of the current settings.
    running = true;
    snapRedrawDone = false;
    rayFromStroke = false;
    ClearDensityInBrush_Begin(doc, brush);
    renderer.UpdateSeed();
    // The pen's first sample comes before the button press the window makes
    // of it: the rulers anchor on where the pen touched, not on the press
    // point of the stroke before.
    if (!mouse.pressed) {
      m_hub->MouseEvent().pressImageX = point.x;
      m_hub->MouseEvent().pressImageY = point.y;
    }
  }
  // taperIn is the stroke post-process switch, taperOut the taper mode: a
  // tapered stroke starts from nothing.
  if (stroke.Count() <= 1 && control->taperIn != 0 && control->taperOut != 0) point.pressure = 0.0;
  // Stored before the snap and before the layer offset comes off, so these hold the pointer's own
  // image position.
  m_hub->MouseEvent().straightX = point.x;
  m_hub->MouseEvent().straightY = point.y;
  m_hub->MouseEvent().straightSet = true;
  SnapSample(window, point.x, point.y);
  // The stroke is kept in layer pixels: image x 40 on a layer offset by 30 is added as 10. The
  // mask shares the document's origin and needs no shift.
  if (!selectPen) {
    point.x -= layer->OffsetX();
    point.y -= layer->OffsetY();
  }
  SetBrushFeeling(m_hub->LowBrushLatency());
  CMangaBrushUpdateInfo info = UpdateInfo(*brush, true);
  if (first) SetBrushMethod(point);
  if (const CMangaAlign* align = doc->Align()) renderer.basePoint = align->mark[0];
  renderer.SetProgCanvas(doc->Width(), doc->Height(), doc->Dpi(), m_hub->view->info->rot);
  const bool dot = tool->IsBrushDot();
  // A refused sample ends here with nothing to render, though the setup and the straight point
  // above remain. Dots are added as if forced.
  if (!stroke.Add(point, m_hub->view->info->zoom, force || dot, dot)) return;

  if (BindTarget() == 0) return;
  NRECT r;
  bool painted = false;
  {
    BenchScope bench(kBenchRender);
    painted = renderer.Update(&stroke, &r, &info, true);
  }
  if (painted) ShowPainted(window, r, true);
}

// Returns the hub to its state between strokes without touching any pixels. It also clears the
// stroke's dirty rectangle and target, so whoever needs those must read them first.
void CMangaEventBrush::EndStroke() {
  if (CMangaControl* control = m_hub->control) {
    control->stroke.Clear();
    // A tool chosen while the stroke ran (its shortcut pressed with the pen
    // down) could not take the stroke's brush then; it takes it now, or its
    // next strokes would draw with the brush of the tool before (a pen that
    // erases).
    CBrushInfo* wanted = m_hub->tool ? control->ToolBrush(*m_hub->tool) : nullptr;
    // A null start brush means that no stroke was set up, and the current brush stays. Otherwise a
    // changed tool brush wins over the saved one.
    if (m_toolBrushAtStart && wanted && wanted != m_toolBrushAtStart)
      control->stroke.SetInfo(wanted);
    else if (m_infoSwapped)
      control->stroke.SetInfo(m_savedInfo);
  }
  m_infoSwapped = false;
  m_savedInfo = nullptr;
  m_toolBrushAtStart = nullptr;
  running = false;
  // The pointer is compared with the view's current document before it is used, so a document the
  // view no longer shows is not touched.
  if (m_listened && m_listened == Doc() && m_listened->GetActiveChangeListener() == this)
    m_listened->SetActiveChangeListener(nullptr);
  m_listened = nullptr;
  m_strokeLayer = nullptr;
  if (CMangaEngine* doc = Doc())
    if (CMangaAlign* align = doc->Align()) align->curveMatch = -1;
  m_curveMatchIndex = -1;
}

// Takes back what the stroke has painted. EndStroke has to come last, because it clears the dirty
// rectangle and the target that are read here. A stroke that painted nothing is simply ended.
void CMangaEventBrush::RestoreStroke(platform::ImageDisplay* window) {
  CMangaEngine* doc = Doc();
  CMangaControl* control = m_hub->control;
  if (doc && control && !control->stroke.dirtyRect.IsNull()) {
    NRECT r = control->stroke.dirtyRect;
    if (SelectPenMode()) {
      doc->UnsyncCopySelect(&r);
    } else if (CMangaLayer* layer = doc->ActiveLayer()) {
      // The backup is copied in layer pixels, so the offset may be added only afterwards, for the
      // view.
      doc->UnsyncCopy(&r);
      r.x += layer->OffsetX();
      r.y += layer->OffsetY();
    }
    doc->ClearBrushTmp();
    m_hub->view->AddDirty(r.x, r.y, r.w, r.h);
    CUpdateViewState state = CUpdateViewState::Default();
    m_hub->view->UpdateViewPart(window, r.x, r.y, r.w, r.h, state);
  }
  EndStroke();
}

// With the move tool this gives up the drag and clears the caller's flags; with other tools it
// rolls back a running stroke.
void CMangaEventBrush::CancelBrush(platform::ImageDisplay* window, bool& movingPart, bool& movingLayer) {
  CMangaEngine* doc = Doc();
  if (doc && m_hub->tool && m_hub->tool->IsMoveMove()) {
    CMangaViewFloating& floating = *m_hub->view->floating;
    double dx = 0, dy = 0;
    if (movingPart) {
      // The offsets have to be read before CancelMovePart gives up the move; they tell whether the
      // view needs a redraw at all.
      dx = floating.MovePartOfsX(false);
      dy = floating.MovePartOfsY(false);
      floating.CancelMovePart();
      movingPart = false;
    }
    movingLayer = false;
    if (dx != 0 || dy != 0) m_hub->view->UpdateViewDirty(window);
    return;
  }
  if (running) RestoreStroke(window);
}

void CMangaEventBrush::ClearDensityBegin() { ClearDensityInBrush_Begin(Doc(), m_hub->control ? m_hub->control->stroke.Info() : nullptr); }
void CMangaEventBrush::ClearDensityClose() { ClearDensityInBrush_Close(Doc()); }

// Density carries over only if the last stroke left keepDensity set and Ctrl is still down. Two
// edge strokes under one held Ctrl: the first clears the buffers and sets the flag, the second
// finds both and builds on the same density.
void ClearDensityInBrush_Begin(CMangaEngine* document, const CBrushInfo* brush) {
  if (!document) return;
  CMangaTool& tool = MangaTool();
  const bool ctrl = IsKeydown(platform::VK_CONTROL);
  if (!(tool.keepDensity && ctrl)) {
    document->BrushDensityA().Clear();
    document->BrushDensityB().Clear();
  }
  tool.keepDensity = false;
  // Decided afresh for each stroke, so a stroke with another brush type ends the chain.
  if (brush && brush->type == brushEdge && brush->CanKeepEdge()) tool.keepDensity = ctrl;
}

// Releasing Ctrl before the stroke closes clears the buffers and the flag; holding it leaves both
// for the next Begin. The colour buffer is emptied in either case.
void ClearDensityInBrush_Close(CMangaEngine* document) {
  if (!document) return;
  CMangaTool& tool = MangaTool();
  if (!(tool.keepDensity && IsKeydown(platform::VK_CONTROL))) {
    document->BrushDensityA().Clear();
    document->BrushDensityB().Clear();
    tool.keepDensity = false;
  }
  document->BrushColorA().Clear();
}

}  // namespace neet
