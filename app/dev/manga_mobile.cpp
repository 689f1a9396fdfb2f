#include "app/dev/manga_mobile.h"

#include <algorithm>
#include <cmath>

#include "engine/base/long_operation.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/draw/blur_gaussian.h"
#include "engine/draw/clouds.h"
#include "engine/draw/colour_filter.h"
#include "engine/draw/filter_info.h"
#include "engine/draw/mosaic.h"
#include "engine/draw/tone_table.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/filter_bracket.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/layer_transform.h"
#include "engine/edit/manga_engine_packed.h"
#include "engine/edit/manga_layer_packed.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/manga_undo_capture.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/edit/undo_types.h"
#include "engine/image/image_view.h"
#include "engine/input/manga_event.h"
#include "engine/panels/navi_view.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"

namespace neet {

namespace {

constexpr int kStartWidth = 500;
constexpr int kStartHeight = 700;
constexpr int kNaviSide = 128;
constexpr int kDefaultDpi = 600;

// The marching-ants phase shared by every facade; wraps.
uint32_t g_antsPhase = 0;

// A canvas turn: the undo record's rotation and the engine's turn code.
struct CanvasTurn {
  TUndoRotType undo;
  int code;
};
constexpr CanvasTurn kTurns[] = {
    {undoRotLeft, 1},        // 0: a quarter turn left
    {undoRotRight, 0},       // 1: a quarter turn right
    {undoRotMirror, 2},      // 2: left-right mirror
    {undoRotUpsideDown, 3},  // 3: upside down
};

}  // namespace

CMangaMobile::CMangaMobile()
    : align(std::make_unique<CMangaAlign>()),
      control(std::make_unique<CMangaControl>()),
      system(std::make_unique<CMangaSystem>()),
      undo(std::make_unique<CMangaUndo>()),
      engine(std::make_unique<CMangaEngine>(align.get(), system.get())) {
  engine->Initialize(kStartWidth, kStartHeight, layerType32);
  view = std::make_unique<CMangaView>();
  view->Initialize(engine.get());
  navi = std::make_unique<CMangaNaviView>();
  navi->OnResize(view.get(), kNaviSide, kNaviSide, true);
  event = std::make_unique<CMangaEvent>();
  event->Initialize(view.get(), &MangaTool(), undo.get(), control.get(), nullptr);
  system->grid.visible = false;
  system->rulerShow = false;
  // Strokes run straight between their samples ("Curve Interp" off).
  control->brushBezier = 0;
  control->stroke.bezier = false;
}

// The hub and the view borrow the rest: they go first.
CMangaMobile::~CMangaMobile() {
  event.reset();
  navi.reset();
  view.reset();
  engine.reset();
}

// ---- Window binding ----

void CMangaMobile::OnResize(int width, int height) { view->event->OnResize(width, height); }

void CMangaMobile::OnResizeNavi(int width, int height) { navi->OnResize(view.get(), width, height, true); }

// While the outline is dragged the ants are drawn where it is dragged to,
// whole pixels towards the top left.
void CMangaMobile::OnAnts(platform::ImageDisplay* window) {
  if (!SelectExists()) return;
  const int phase = int(g_antsPhase++ & 0x7fffffffu);
  view->event->OnAnts(window, phase, std::floor(event->SelectMoveX()), std::floor(event->SelectMoveY()),
                      event->MousePressed(), false);
}

bool CMangaMobile::SelectExists() const {
  const CMangaSelect* select = engine->ActiveSelect();
  return select && !select->Mask().AllocatedRect().IsNull();
}

// ---- Canvas ----

bool CMangaMobile::Transforming() const { return view->floating->TransformMode(); }

// The pixels a pending transform lifted belong to the document that goes:
// cancelling or applying it later would put them into the new one.
void CMangaMobile::ResetCanvas(int width, int height, int type) {
  undo->Clear();
  view->floating->EndTransform();
  engine->Initialize(width, height, TLayerType(type));
}

static void Unturn(CMangaView& view) {
  view.info->mirrorX = 1.0;
  view.info->SetRot(0);
}

void CMangaMobile::CanvasNew(int width, int height, int dpi) {
  ResetCanvas(width, height, layerType32);
  engine->SetDpi(dpi <= 0 ? kDefaultDpi : dpi);
  Unturn(*view);
}

void CMangaMobile::CanvasNew1(int width, int height) {
  ResetCanvas(width, height, layerType1);
  Unturn(*view);
}

void CMangaMobile::CanvasNew8(int width, int height) {
  ResetCanvas(width, height, layerType8);
  Unturn(*view);
}

void CMangaMobile::CanvasNew(platform::ImageDisplay* window, const CImageViewWin32& image) {
  undo->Clear();
  view->floating->EndTransform();
  engine->SetImage(static_cast<const CImage32&>(image));
  Unturn(*view);
  view->UpdateView(window);
}

void CMangaMobile::CanvasRotate(int kind) {
  if (Transforming()) return;
  double cx, cy;
  view->GetViewCenter(cx, cy);
  // Undo turns every layer back: recorded only once every layer turned.
  // Not under another edit that holds the lock and works on these layers.
  if (kind >= 0 && kind < int(std::size(kTurns))) {
    const CEventLockScope lock;
    if (lock.Held() && ChangedOrPutBack(*engine, [&] { return engine->Rotate(kTurns[kind].code, nullptr); })) {
      undo->PushUndoRotate(undoRotate, kTurns[kind].undo, "");
      engine->Edit();
    }
  }
  view->SetViewCenter(cx, cy);
}

// The crop's own refusals (another edit holds the lock, the selection's
// tiles select no pixel) are checked first: a refused crop leaves no undo
// step that changes nothing.
void CMangaMobile::CanvasCrop() {
  if (Transforming() || !SelectExists() || EventLocked()) return;
  const NRECT box = engine->ActiveSelect()->Mask().AllocatedRectDetail();
  if (box.w <= 0 || box.h <= 0) return;
  const CEventLockScope lock;
  std::unique_ptr<CMangaEnginePacked> before = ChangedOrPutBack(*engine, [&] { return TrimTo(*engine, box, nullptr); });
  if (!before) return;
  undo->PushUndoCore(std::move(before), "");
  engine->Edit();
}

// A side below one pixel is refused rather than taken as one: the whole
// picture would be cut or squeezed down to a single pixel row.
bool CMangaMobile::CanvasResize(int width, int height, int anchor) {
  if (Transforming() || width < 1 || height < 1) return false;
  if (!CMangaEngine::TrimOffset(engine->Width(), engine->Height(), width, height, anchor, nullptr, nullptr))
    return false;
  const CEventLockScope lock;
  if (!lock.Held()) return false;
  std::unique_ptr<CMangaEnginePacked> before =
      ChangedOrPutBack(*engine, [&] { return engine->Resize(width, height, anchor, nullptr); });
  if (!before) return false;
  undo->PushUndoCore(std::move(before), "");
  engine->Edit();
  return true;
}

bool CMangaMobile::CanvasResolution(int width, int height, int dpi) {
  if (Transforming() || width < 1 || height < 1) return false;
  // As the Image Size command does: placed pictures scale with the pixels
  // around them, and texts and tones are drawn for the resolution taken.
  const int dpi0 = engine->Dpi();
  const CEventLockScope lock;
  if (!lock.Held()) return false;
  std::unique_ptr<CMangaEnginePacked> before = ChangedOrPutBack(*engine, [&] {
    engine->SetDpi(dpi);
    engine->KeepPicturesAcrossDpi(dpi0);
    return engine->Resample(width, height, MangaCallback());
  });
  if (!before) return false;
  if (engine->Dpi() != dpi0) engine->AfterDpiChanged();
  undo->PushUndoCore(std::move(before), "");
  engine->Edit();
  return true;
}

// ---- Layers ----

// While a transform is pending the layer list stays as it is: a transform
// is cancelled or applied into the active layer, which must still be the
// one its pixels came from.
void CMangaMobile::AddLayer(int kind) {
  if (!Transforming()) EventLayerAdd(event.get(), kind);
}
void CMangaMobile::AddLayer32() { AddLayer(layerAdd32); }
void CMangaMobile::AddLayer1() { AddLayer(layerAdd1); }
void CMangaMobile::AddLayer8() { AddLayer(layerAdd8); }
void CMangaMobile::AddLayerFolder() { AddLayer(layerAddFolder); }
void CMangaMobile::AddLayerText() { AddLayer(layerAddText); }
void CMangaMobile::DeleteLayer() {
  if (!Transforming()) EventLayerRemove(event.get());
}
void CMangaMobile::LayerDuplicate() {
  if (!Transforming()) EventLayerDuplicate(event.get());
}
void CMangaMobile::LayerUpper() {
  if (!Transforming()) EventLayerInsertUpper(view.get(), undo.get());
}
void CMangaMobile::LayerLower() {
  if (!Transforming()) EventLayerInsertLower(view.get(), undo.get());
}
bool CMangaMobile::CanLayerUpper() const { return engine->CanLayerUpper(); }
bool CMangaMobile::CanLayerLower() const { return engine->CanLayerLower(); }
bool CMangaMobile::CanLayerMerge() const { return engine->CanCombineLayer(); }

// Not while another edit holds the lock and works on these layers.
void CMangaMobile::LayerMergeDown() {
  const int i = engine->ActiveIndex();
  if (Transforming() || EventLocked() || i <= 0 || !Layer(i) || !Layer(i - 1) || !engine->CanCombineLayer()) return;
  const CEventLockScope lock;
  if (MergeDownRecorded(*engine, undo.get(), i, "")) view->AddDirty();
}

// Only a folder with members is merged, so no empty undo step is left;
// nor while another edit holds the lock and works on these layers.
void CMangaMobile::LayerMergeFolder() {
  if (Transforming() || EventLocked() || !engine->CanCombineFolder()) return;
  const CEventLockScope lock;
  std::unique_ptr<CMangaEnginePacked> before = ChangedOrPutBack(*engine, [&] { return engine->CombineFolder(); });
  if (before) undo->PushUndoCore(std::move(before), "");
}

CMangaLayer* CMangaMobile::Layer(int index) const {
  return index >= 0 && index < engine->LayerNum() ? engine->LayerAt(index) : nullptr;
}

void CMangaMobile::PushUndoLayerProp() { PushUndoLayerPropOf(engine->ActiveIndex()); }

// The setters record the layer they change, which need not be the active
// one: undo then puts back exactly that layer's properties.
void CMangaMobile::PushUndoLayerPropOf(int index) {
  if (const CMangaLayer* layer = Layer(index)) undo->PushUndoLayerProp(index, layer->Prop(), "");
}

bool CMangaMobile::GetLayerVisible(int index) const { return Layer(index) && Layer(index)->Visible(); }

void CMangaMobile::SetLayerVisible(int index, bool visible) {
  if (CMangaLayer* layer = Layer(index)) {
    layer->SetVisible(visible);
    view->AddDirty();
    engine->Edit();
  }
}

int CMangaMobile::GetLayerAlpha(int index) const { return Layer(index) ? Layer(index)->Alpha() : 0; }

void CMangaMobile::SetLayerAlpha(int index, int alpha) {
  if (CMangaLayer* layer = Layer(index)) {
    PushUndoLayerPropOf(index);
    layer->SetAlpha(uint8_t(std::clamp(alpha, 0, 255)));
    view->AddDirty();
    engine->Edit();
  }
}

int CMangaMobile::GetLayerBlend(int index) const { return Layer(index) ? int(Layer(index)->Mode()) : 0; }

// Blend numbers outside the blend table are refused: the compositor
// indexes its tables by them.
void CMangaMobile::SetLayerBlend(int index, int blend) {
  CMangaLayer* layer = Layer(index);
  if (!layer || blend < layerModeThrough || blend > layerModeBurn) return;
  PushUndoLayerPropOf(index);
  layer->SetMode(TLayerMode(blend));
  view->AddDirty();
  engine->Edit();
}

TBpp32 CMangaMobile::GetLayerColor(int index) const { return Layer(index) ? Layer(index)->Color() : TBpp32{}; }

void CMangaMobile::SetLayerColor(int index, TBpp32 colour) {
  if (CMangaLayer* layer = Layer(index)) {
    PushUndoLayerPropOf(index);
    layer->SetColor(colour);
    engine->Edit();
  }
}

std::wstring CMangaMobile::GetLayerName(int index) const { return Layer(index) ? Layer(index)->Name() : L""; }

void CMangaMobile::SetLayerName(int index, const std::wstring& name) {
  if (CMangaLayer* layer = Layer(index)) {
    PushUndoLayerPropOf(index);
    layer->SetName(name);
    engine->Edit();
  }
}

bool CMangaMobile::GetLayerClipping(int index) const { return Layer(index) && Layer(index)->Clipping(); }

void CMangaMobile::SetLayerClipping(int index, bool clipping) {
  if (CMangaLayer* layer = Layer(index)) {
    PushUndoLayerPropOf(index);
    layer->SetClipping(clipping);
    view->AddDirty();
    engine->Edit();
  }
}

bool CMangaMobile::GetLayerLockAlpha(int index) const { return Layer(index) && Layer(index)->ProtectAlpha(); }

void CMangaMobile::SetLayerLockAlpha(int index, bool lock) {
  if (CMangaLayer* layer = Layer(index)) {
    PushUndoLayerPropOf(index);
    layer->SetProtectAlpha(lock);
    engine->Edit();
  }
}

int CMangaMobile::GetLayerEffectType(int index) const { return Layer(index) ? Layer(index)->EffectType() : 0; }
int CMangaMobile::GetLayerEffectPx(int index) const { return Layer(index) ? Layer(index)->EffectWcPixel() : 0; }

void CMangaMobile::SetLayerEffect(int index, int type, int pixels) {
  if (CMangaLayer* layer = Layer(index)) {
    PushUndoLayerPropOf(index);
    layer->SetEffectType(type);
    layer->SetEffectWcPixel(pixels);
    layer->OnUpdate();
    view->AddDirty();
    engine->Edit();
  }
}

bool CMangaMobile::GetFolderOpen(int index) const { return Layer(index) && Layer(index)->OpenFolder(); }

void CMangaMobile::SetFolderOpen(int index, bool open) {
  if (CMangaLayer* layer = Layer(index)) layer->SetOpenFolder(open);
}

int CMangaMobile::GetLayerBpp(int index) const {
  const CMangaLayer* layer = Layer(index);
  if (!layer) return -1;
  switch (layer->Type()) {
    case layerType1: return 1;
    case layerType8: return 8;
    case layerType32: return 32;
    case layerTypeFolder: return 0;
    default: return -1;
  }
}

int CMangaMobile::GetLayerIndent(int index) const { return Layer(index) ? engine->GetLevel(index) : 0; }
bool CMangaMobile::LayerClippable(int index) const { return Layer(index) && engine->Clippable(index); }

// ---- Filters ----

double CMangaMobile::Gamma(int low, int middle, int high) {
  if (high < low) return 1.0;
  if (std::abs(int((int64_t(low) + high + 1) / 2) - middle) < 2) return 1.0;
  // In double precision: the int difference would overflow for far-apart
  // levels.
  const double r = std::clamp((double(middle) - low) / (double(high) + 1 - low), 0.0, 1.0);
  return r < 0.5 ? 2 * r : (r - 0.5) * 8 + 1;
}

namespace {

TLevelTableInfo LinesLevel(int low, int middle, int high) {
  TLevelTableInfo level;
  level.inLow = low;
  level.inMid = middle;
  level.inHigh = high;
  level.outLow = 0;
  level.outHigh = 255;
  level.gamma = CMangaMobile::Gamma(low, middle, high);
  return level;
}

// The filters on one image of the depth they take: false for a depth the
// filter leaves alone.
bool Gauss(const CFilterInfo* info, CMangaLayer* layer, CImageTile32* i32, CImageTile8* i8, double radius) {
  if (layer->Type() == layerType32) return GaussBlurAuto(info, i32, radius), true;
  if (layer->Type() == layerType8) return GaussBlurAuto(info, i8, radius), true;
  return false;
}

// A cell as large as the image already covers all of it in one; the
// mosaic's cell arithmetic overflows for sizes near the int range.
template <class Tile>
void MosaicFrom(const CFilterInfo* info, Tile* image, int size) {
  size = std::min(size, std::max({1, image->Width(), image->Height()}));
  Tile copy;
  if (!copy.Copy(*image)) return;
  Mosaic(info, &copy, image, size, size, 1);
}

bool MosaicOn(const CFilterInfo* info, CMangaLayer* layer, CImageTile32* i32, CImageTile8* i8, int size) {
  size = std::max(size, 1);
  if (layer->Type() == layerType32) return MosaicFrom(info, i32, size), true;
  if (layer->Type() == layerType8) return MosaicFrom(info, i8, size), true;
  return false;
}

bool Hue(const CFilterInfo* info, CMangaLayer* layer, CImageTile32* i32, int hue, int saturation, int value) {
  if (layer->Type() != layerType32) return false;
  FilterHSV(info, i32, hue, saturation / 100.0, value / 100.0);
  return true;
}

bool Lines(const CFilterInfo* info, CMangaLayer* layer, CImageTile32* i32, int low, int middle, int high) {
  if (layer->Type() != layerType32) return false;
  const TLevelTableInfo level = LinesLevel(low, middle, high);
  FilterExtractingLines(info, &level, i32);
  return true;
}

}  // namespace

// The filter rectangle is in layer pixels: the whole layer image, or the
// selection's allocated area moved by minus the layer's offset.
template <class Apply>
void CMangaMobile::ApplyFilter(bool takes8, Apply apply) {
  CMangaLayer* layer = engine->ActiveLayer();
  // The pixels under a pending transform are lifted out of the layer; a
  // locked layer (or one in a locked folder) takes no filter, nor does any
  // layer while another edit holds the lock and works on it.
  if (!layer || Transforming() || EventLocked() || engine->LayerLocked(engine->ActiveIndex())) return;
  const TLayerType type = layer->Type();
  if (type != layerType32 && !(type == layerType8 && takes8)) return;
  CFilterInfo info;
  CMangaSelect* select = SelectExists() ? engine->ActiveSelect() : nullptr;
  info.mask = select ? &select->Mask() : nullptr;
  info.maskOffsetX = layer->OffsetX();
  info.maskOffsetY = layer->OffsetY();
  if (type == layerType32)
    info.rect = NRECT(0, 0, layer->Image32().Width(), layer->Image32().Height());
  else
    info.rect = NRECT(0, 0, layer->Image8().Width(), layer->Image8().Height());
  if (select) {
    info.rect = select->Mask().AllocatedRect();
    info.rect.x -= layer->OffsetX();
    info.rect.y -= layer->OffsetY();
  }
  if (!EventFilterBefore(event.get(), "")) return;
  apply(&info, layer, &layer->Image32(), &layer->Image8());
  EventFilterAfter(event.get());
}

void CMangaMobile::FilterGauss(float radius) {
  ApplyFilter(true, [&](const CFilterInfo* i, CMangaLayer* l, CImageTile32* a, CImageTile8* b) {
    Gauss(i, l, a, b, radius);
  });
}

void CMangaMobile::FilterMosaic(int size) {
  ApplyFilter(true, [&](const CFilterInfo* i, CMangaLayer* l, CImageTile32* a, CImageTile8* b) {
    MosaicOn(i, l, a, b, size);
  });
}

void CMangaMobile::FilterHue(int hue, int saturation, int value) {
  ApplyFilter(false, [&](const CFilterInfo* i, CMangaLayer* l, CImageTile32* a, CImageTile8*) {
    Hue(i, l, a, hue, saturation, value);
  });
}

void CMangaMobile::FilterLines(int low, int middle, int high) {
  ApplyFilter(false, [&](const CFilterInfo* i, CMangaLayer* l, CImageTile32* a, CImageTile8*) {
    Lines(i, l, a, low, middle, high);
  });
}

void CMangaMobile::FilterSimple(int kind) {
  CValueNoiseInfo noise;
  noise.SetCloud();
  noise.seed = NTick();
  if (kind == 2) noise.SetSand();
  ApplyFilter(true, [&](const CFilterInfo* i, CMangaLayer* l, CImageTile32* a, CImageTile8* b) {
    if (l->Type() == layerType32) {
      if (kind == 0) FilterMonoY(i, a);
      if (kind == 1 || kind == 2) ValueNoise32(i, a, control->Color(), control->ColorBG(), &noise);
    } else if (kind == 1 || kind == 2) {
      ValueNoise8(i, b, control->Color8(), control->ColorBG8(), &noise);
    }
  });
}

void CMangaMobile::SetFilterInfoPreview(CFilterInfo* info) {
  NRECT shown;
  view->filter->ShownClientFilter(&shown);
  info->rect = shown;
  info->mask = SelectExists() ? view->filter->levelMask : nullptr;
  int x = 0, y = 0;
  view->filter->MaskOfs(&x, &y);
  info->maskOffsetX = x;
  info->maskOffsetY = y;
}

template <class Apply>
void CMangaMobile::PreviewFilter(Apply apply) {
  CMangaLayer* layer = engine->ActiveLayer();
  if (!layer) return;
  view->filter->WorkUpdate();
  CFilterInfo info;
  SetFilterInfoPreview(&info);
  const double scale = view->filter->levelScale;
  apply(&info, layer, &view->filter->Work32(), &view->filter->Work8(), scale < 1.0 ? scale : 1.0);
}

void CMangaMobile::FilterGaussPreview(float radius) {
  PreviewFilter([&](const CFilterInfo* i, CMangaLayer* l, CImageTile32* a, CImageTile8* b, double scale) {
    Gauss(i, l, a, b, float(radius * scale));
  });
}

void CMangaMobile::FilterMosaicPreview(int size) {
  PreviewFilter([&](const CFilterInfo* i, CMangaLayer* l, CImageTile32* a, CImageTile8* b, double scale) {
    MosaicOn(i, l, a, b, int(size * scale));
  });
}

void CMangaMobile::FilterHuePreview(int hue, int saturation, int value) {
  PreviewFilter([&](const CFilterInfo* i, CMangaLayer* l, CImageTile32* a, CImageTile8*, double) {
    Hue(i, l, a, hue, saturation, value);
  });
}

void CMangaMobile::FilterLinesPreview(int low, int middle, int high) {
  PreviewFilter([&](const CFilterInfo* i, CMangaLayer* l, CImageTile32* a, CImageTile8*, double) {
    Lines(i, l, a, low, middle, high);
  });
}

// ---- Selection transform ----

void CMangaMobile::BeginSelectTransform(int kind) {
  CMangaViewFloating& floating = *view->floating;
  CMangaLayer* layer = engine->ActiveLayer();
  if (kind < 0 || kind > 2 || !layer || floating.TransformMode()) return;
  // A transform of a locked or hidden layer is never applied: its pixels
  // would stay lifted until cancelled.
  const int index = engine->ActiveIndex();
  if (engine->LayerLocked(index) || !engine->LayerVisible(index)) return;
  // Nor while another edit holds the lock and still writes the layer.
  if (EventLocked()) return;
  switch (layer->Type()) {
    case layerType1:
      if (layer->Image1().AllocatedRect().IsNull()) return;
      break;
    case layerType8:
      if (layer->Image8().AllocatedRect().IsNull()) return;
      break;
    case layerType32:
      if (layer->Image32().AllocatedRect().IsNull()) return;
      break;
    case layerTypeVector: return;
    default: break;
  }
  if (kind == 0) {
    floating.BeginTransform();
    return;
  }
  floating.perspective = kind == 2;
  floating.BeginTransformFree();
}

bool CMangaMobile::CancelSelectTransform() {
  CMangaViewFloating& floating = *view->floating;
  if (!floating.TransformMode()) return false;
  floating.RestoreFloating(engine->ActiveLayer());
  floating.EndTransform();
  return true;
}

// A layer hidden or locked since the transform began refuses it; the
// transform still ends, with the lifted pixels back in place, or every later
// edit of the document would wait on it.
void CMangaMobile::DoneSelectTransform(int filter) {
  if (!Transforming()) return;
  EventLayerTransform(event.get(), filter);
  CancelSelectTransform();
}

// ---- Undo ----

// A step undone under a pending transform would change the layer its lifted
// pixels go back into; one undone while another edit holds the lock would
// write into tiles that edit is still changing.
int CMangaMobile::Undo(platform::ImageDisplay* window) {
  int kind = -1;
  if (Transforming() || EventLocked()) return kind;
  UndoRedoAct(undoModeUndo, window, engine.get(), view.get(), undo.get(), &kind);
  return kind;
}

int CMangaMobile::Redo(platform::ImageDisplay* window) {
  int kind = -1;
  if (Transforming() || EventLocked()) return kind;
  UndoRedoAct(undoModeRedo, window, engine.get(), view.get(), undo.get(), &kind);
  return kind;
}

bool CMangaMobile::CanUndo() const { return !Transforming() && undo->CanUndo(); }
bool CMangaMobile::CanRedo() const { return !Transforming() && undo->CanRedo(); }

}  // namespace neet
