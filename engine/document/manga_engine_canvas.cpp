// Whole-canvas changes: resampling, trimming or enlarging around an anchor,
// quarter turns and flips, and the refreshes after a change of resolution
// or thumbnail size.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/base/units.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_busy.h"
#include "engine/document/manga_layer_detail.h"
#include "engine/document/manga_layer_text.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/draw/tile_flip.h"
#include "engine/image/image_flip.h"
#include "engine/image/rotate.h"

namespace neet {

namespace {

enum TRotateCode : int { rotRight = 0, rotLeft = 1, rotMirror = 2, rotUpsideDown = 3, rotHalf = 4 };

// Turns or flips a tiled image in place by the code; the scratch copy of a
// turn lives only for this call. False when a turn found no memory (the
// image is then as it was, as far as memory allowed).
template <class Tiles>
bool TurnTilesOnce(Tiles& image, int code, ProgressCallback callback) {
  if (code == rotMirror) {
    Mirror(&image, nullptr, callback);
    return true;
  }
  if (code == rotUpsideDown) {
    UpsideDown(&image, nullptr, callback);
    return true;
  }
  Tiles work;
  switch (code) {
    case rotRight: return RotRightTile(image, work, callback);
    case rotLeft: return RotLeftTile(image, work, callback);
    default: return Rot180Tile(image, work, callback);
  }
}

// A turn moves content across the tile grid of an image whose size is not
// a multiple of the tile: tiles it leaves empty are released, so that
// turning back gives the same tiles as before.
template <class Tiles>
bool TurnTiles(Tiles& image, int code, ProgressCallback callback) {
  const bool turned = TurnTilesOnce(image, code, callback);
  image.Optimize();
  return turned;
}

// The same for a plain colour image (a vector layer's navigator image).
bool TurnPlain(CImage32& image, int code) {
  CImage32 work;
  switch (code) {
    case rotRight: return RotRight(image, work, nullptr);
    case rotLeft: return RotLeft(image, work, nullptr);
    case rotMirror: Mirror(&image, nullptr, nullptr); return true;
    case rotUpsideDown: UpsideDown(&image, nullptr, nullptr); return true;
    default: return Rot180(image, work, nullptr);
  }
}

void TurnObject(CMangaVector& object, int code) {
  switch (code) {
    case rotRight: object.RotRight(); break;
    case rotLeft: object.RotLeft(); break;
    case rotMirror: object.Mirror(); break;
    case rotUpsideDown: object.UpsideDown(); break;
    default: object.Rot180(); break;
  }
}

// The offset that keeps a w × h image at its place on the turned W × H
// canvas.
std::pair<int, int> TurnedOffset(int code, int x, int y, int w, int h, int W, int H) {
  const auto sub = [](int64_t a, int64_t b, int64_t c) {
    return int(std::clamp<int64_t>(a - b - c, INT32_MIN, INT32_MAX));
  };
  switch (code) {
    case rotRight: return {sub(H, h, y), x};
    case rotLeft: return {y, sub(W, w, x)};
    case rotMirror: return {sub(W, w, x), y};
    case rotUpsideDown: return {x, sub(H, h, y)};
    default: return {sub(W, w, x), sub(H, h, y)};
  }
}

// The top-left corner of an upright w × h box (a text layer's text) that
// keeps its place on the turned W × H canvas.
std::pair<int, int> TurnedUprightPlace(int code, int x, int y, int w, int h, int W, int H) {
  if (code == rotRight || code == rotLeft)
    return layer_detail::UprightCornerAfterQuarterTurn(code == rotRight, x, y, w, h, W, H);
  return TurnedOffset(code, x, y, w, h, W, H);
}

// Takes a material along with the picture on the turned (or flipped) W × H
// canvas. A placed picture's own pixels turn or flip with the canvas, so
// that its placement keeps meaning what it meant: a quarter turn swaps its
// scales and a flip reverses its rotation. An upright picture at scale 1 is
// drawn pixel for pixel from its top-left corner, which goes exactly where
// the layers' pixels go; any other keeps its centre's place in the picture.
// Frames are outlines only: their points go along. False, the material as it
// was, when the picture's turn found no memory.
bool TurnMaterial(CMangaLayerOverlayData& m, int code, int W, int H) {
  const auto turned = [&](double x, double y) {
    switch (code) {
      case rotRight: return CVector2<double>(H - y, x);
      case rotLeft: return CVector2<double>(y, W - x);
      case rotMirror: return CVector2<double>(W - x, y);
      case rotUpsideDown: return CVector2<double>(x, H - y);
      default: return CVector2<double>(W - x, H - y);
    }
  };
  const bool quarter = code == rotRight || code == rotLeft;
  switch (m.kind) {
    case CMangaLayerOverlayData::kindImage: {
      const int w = m.image.Width(), h = m.image.Height();
      int ix = 0, iy = 0;
      const bool upright = m.IsNormal() && m.DrawnCentre(ix, iy);
      if (!TurnTiles(m.image, code, nullptr)) return false;
      m.UpdateMipmap();
      if (upright) {
        const auto [left, top] = TurnedOffset(code, ix - w / 2, iy - h / 2, w, h, W, H);
        const double fx = m.x - ix, fy = m.y - iy;
        m.x = double(left) + m.image.Width() / 2 + (quarter ? fy : fx);
        m.y = double(top) + m.image.Height() / 2 + (quarter ? fx : fy);
      } else {
        const CVector2<double> centre = turned(m.x, m.y);
        m.x = centre.x;
        m.y = centre.y;
      }
      if (quarter) std::swap(m.mulx, m.muly);
      if (code == rotMirror || code == rotUpsideDown) m.rot = -m.rot;
      break;
    }
    case CMangaLayerOverlayData::kindFrameRect: {
      const CVector2<double> a = turned(m.x0, m.y0), b = turned(m.x1, m.y1);
      m.x0 = std::min(a.x, b.x);
      m.y0 = std::min(a.y, b.y);
      m.x1 = std::max(a.x, b.x);
      m.y1 = std::max(a.y, b.y);
      break;
    }
    default:
      for (auto& p : m.points) p = turned(p.x, p.y);
      break;
  }
  return true;
}

// The rectangle's size clamped like the canvas's.
NRECT ClampedCanvasRect(const NRECT& rect) {
  int32_t w = rect.w, h = rect.h;
  ForceResolution(w, h);
  return NRECT(rect.x, rect.y, w, h);
}

}  // namespace

bool CMangaEngine::Resample(int w, int h, ProgressCallback callback) {
  CBusyScope busy(*this);
  const int oldW = Width(), oldH = Height();
  OnResize(w, h);
  MoveCanvasFrame(TCanvasFrame::Scale(double(Width()) / oldW, double(Height()) / oldH));
  bool resampled = true;
  for (int i = 0; i < LayerNum(); ++i) resampled = m_layers[i]->ResampleWithCanvas(oldW, oldH, callback) && resampled;
  for (int i = 0; i < SelectNum(); ++i) resampled = m_selects[i]->Resample(Width(), Height(), callback) && resampled;
  SetActive(ActiveIndex());
  return resampled;
}

bool CMangaEngine::TrimOffset(int canvasW, int canvasH, int w, int h, int anchor, int* x, int* y) {
  if (anchor < 0 || anchor > 8) return false;
  const int column = anchor % 3, row = anchor / 3;
  const int64_t left[3] = {0, int64_t(canvasW / 2) - w / 2, int64_t(canvasW) - w};
  const int64_t top[3] = {0, int64_t(canvasH / 2) - h / 2, int64_t(canvasH) - h};
  if (x != nullptr) *x = int(std::clamp<int64_t>(left[column], INT32_MIN, INT32_MAX));
  if (y != nullptr) *y = int(std::clamp<int64_t>(top[row], INT32_MIN, INT32_MAX));
  return true;
}

bool CMangaEngine::Resize(int w, int h, int anchor, ProgressCallback callback) {
  int x = 0, y = 0;
  if (!TrimOffset(w, h, anchor, &x, &y)) return false;
  const NRECT rect(x, y, w, h);
  return Trim(&rect, callback);
}

bool CMangaEngine::Trim(const NRECT* rect, ProgressCallback callback) {
  if (rect == nullptr) return false;
  CBusyScope busy(*this);
  // Layers and selections take exactly the canvas's size.
  const NRECT canvas = ClampedCanvasRect(*rect);
  OnResize(canvas.w, canvas.h);
  MoveCanvasFrame(TCanvasFrame::Shift(-double(canvas.x), -double(canvas.y)));
  const int steps = LayerNum() + SelectNum();
  int step = 0;
  bool trimmed = true;
  for (int i = 0; i < LayerNum(); ++i) {
    trimmed = m_layers[i]->Trim(canvas) && trimmed;
    CallbackStep(callback, ++step, steps);
  }
  for (int i = 0; i < SelectNum(); ++i) {
    trimmed = m_selects[i]->Trim(canvas) && trimmed;
    CallbackStep(callback, ++step, steps);
  }
  SetActive(ActiveIndex());
  return trimmed;
}

bool CMangaEngine::Rotate(int code, ProgressCallback callback) {
  if (code < rotRight || code > rotHalf) return false;
  CBusyScope busy(*this);
  const int W = Width(), H = Height();
  const bool quarter = code == rotRight || code == rotLeft;
  const int steps = LayerNum() + SelectNum();
  int step = 0;
  bool turnedAll = true;

  for (int i = 0; i < LayerNum(); ++i) {
    CMangaLayer& layer = *m_layers[i];
    const int w = layer.Width(), h = layer.Height();
    bool turned = true;
    switch (layer.Type()) {
      case layerType1: turned = TurnTiles(layer.Image1(), code, nullptr); break;
      case layerType8: turned = TurnTiles(layer.Image8(), code, nullptr); break;
      case layerType32: turned = TurnTiles(layer.Image32(), code, nullptr); break;
      case layerTypeVector:
        for (int k = 0; k < layer.Vectors().count(); ++k) TurnObject(*layer.Vectors().at(k), code);
        if (quarter) layer.SwapWidthHeight();
        TurnPlain(layer.NaviImage(), code);
        break;
      case layerTypeText: {
        // The words stay upright, yet they go along with the picture.
        using layer_detail::AddClamped;
        const auto [x, y] = TurnedUprightPlace(code, AddClamped(layer.OffsetX(), layer.TextOffsetX()),
                                               AddClamped(layer.OffsetY(), layer.TextOffsetY()), w, h, W, H);
        layer.SetTextOffset(AddClamped(x, -int64_t(layer.OffsetX())), AddClamped(y, -int64_t(layer.OffsetY())));
        break;
      }
      default: break;  // folders keep their content
    }
    if (!turned) {
      turnedAll = false;
    } else if (layer.TypeBitmap()) {
      const auto [x, y] = TurnedOffset(code, layer.OffsetX(), layer.OffsetY(), w, h, W, H);
      layer.SetOffset(x, y);
    }
    if (layer.Type() != layerTypeFolder) {
      CMangaLayerOverlay::Table& materials = layer.Materials().Materials();
      for (int k = 0; k < materials.count(); ++k)
        if (!TurnMaterial(*materials[k], code, W, H)) turnedAll = false;
      layer.Materials().Resize(layer.Width(), layer.Height());
      layer.Materials().Update();
      layer.AfterResize(layer.Width(), layer.Height());
    }
    CallbackStep(callback, ++step, steps);
  }

  for (int i = 0; i < SelectNum(); ++i) {
    CMangaSelect& select = *m_selects[i];
    if (!TurnTiles(select.Mask(), code, nullptr)) turnedAll = false;
    select.Mask().Optimize();
    select.Ants().edges.clear();
    select.Ants().GetRegion(select.Mask());
    select.Mip().Resize();
    select.Mip().Clear();
    select.ResizeThumb();
    select.OnUpdate();
    CallbackStep(callback, ++step, steps);
  }

  int newW = W, newH = H;
  if (quarter) {
    std::swap(newW, newH);
    CMangaComicGuide& guide = ComicGuide();
    if (guide.present && !guide.spread) {
      std::swap(guide.innerWidth, guide.innerHeight);
      std::swap(guide.outerWidth, guide.outerHeight);
    }
  }
  OnResize(newW, newH);
  switch (code) {
    case rotRight: MoveCanvasFrame({0, -1, double(H), 1, 0, 0}); break;
    case rotLeft: MoveCanvasFrame({0, 1, 0, -1, 0, double(W)}); break;
    case rotMirror: MoveCanvasFrame({-1, 0, double(W), 0, 1, 0}); break;
    case rotUpsideDown: MoveCanvasFrame({1, 0, 0, 0, -1, double(H)}); break;
    default: MoveCanvasFrame({-1, 0, double(W), 0, -1, double(H)}); break;
  }
  // Folders take the canvas's size, known only now.
  for (int i = 0; i < LayerNum(); ++i)
    if (m_layers[i]->Type() == layerTypeFolder) m_layers[i]->AfterResize(newW, newH);
  SetActive(ActiveIndex());
  return turnedAll;
}

void CMangaEngine::OnLayerResize(CMangaLayer* layer) {
  ResizeWorkBuffer();
  if (layer == nullptr) return;
  switch (layer->Type()) {
    case layerType32:
      layer->Mip32().Resize();
      layer->Mip32().Clear();
      break;
    case layerType8:
      layer->Mip8().Resize();
      layer->Mip8().Clear();
      break;
    case layerType1: layer->Mip1().Resize(); break;
    default: break;
  }
}

void CMangaEngine::AfterDpiChanged() {
  for (int i = 0; i < LayerNum(); ++i) {
    CMangaLayer& layer = *m_layers[i];
    if (layer.Type() == layerType8) {
      layer.SetHalftone();
      layer.UpdateHalftone();
    } else if (layer.Type() == layerTypeText) {
      // Sized in points like the text objects: left as drawn for the old
      // resolution, the text would jump in size at its next edit.
      UpdateText(&layer, layer.Text());
    } else if (layer.TypeVector()) {
      for (int k = 0; k < layer.Vectors().count(); ++k) {
        CMangaVector* object = layer.Vectors().at(k);
        if (object->prop.type == vectorTypeText) UpdateText(object, object->balloon);
      }
    }
  }
}

void CMangaEngine::KeepPicturesAcrossDpi(int oldDpi) {
  if (oldDpi <= 0 || oldDpi == Dpi()) return;
  const double ratio = double(oldDpi) / Dpi();
  for (int i = 0; i < LayerNum(); ++i) {
    CMangaLayer& layer = *m_layers[i];
    if (!layer.TypeVector()) continue;
    for (int k = 0; k < layer.Vectors().count(); ++k) {
      CMangaVector& object = *layer.Vectors().at(k);
      if (object.prop.type != vectorTypeImage) continue;
      object.prop.zoomx *= ratio;
      object.prop.zoomy *= ratio;
    }
  }
}

void CMangaEngine::ResizeLayerThumb() {
  for (int i = 0; i < LayerNum(); ++i) {
    m_layers[i]->ResizeThumb();
    m_layers[i]->UpdateThumb();
  }
}

void CMangaEngine::FreeLayerMipmap() {
  for (int i = 0; i < LayerNum(); ++i) {
    m_layers[i]->Mip32().Clear();
    m_layers[i]->Mip8().Clear();
    m_layers[i]->Mip1().Clear();
  }
}

void CMangaEngine::RevertLayerMipmap() {
  for (int i = 0; i < LayerNum(); ++i) m_layers[i]->OnUpdate();
}

}  // namespace neet
