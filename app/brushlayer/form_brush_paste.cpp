// Pasting the active pattern: the paste dialog, its live preview in the
// active document's filter work images and the fill itself, one undo step.
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/long_operation.h"
#include "engine/base/progress.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_select.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/fill_gradient.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_info.h"

#include "app/brushlayer/form_brush.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <cmath>

#include "app/brushlayer/pattern_data.h"
#include "app/brushlayer/pattern_texture.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/windows/form_texture_property.h"
#include "app/windows/texture_slider_math.h"

namespace {

constexpr int kLargePaste = 9;   // BrushStr: the confirmation of a large paste
constexpr int kUnsupported = 20;
constexpr int kTooLarge = 24;
constexpr double kPi = 3.14159265358979323846;

DocumentWindow* ActiveDocument() {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  if (!child || !child->Engine() || !child->View() || !child->View()->filter) return nullptr;
  return child;
}

bool SelectionExists(neet::CMangaEngine* engine) {
  const neet::CMangaSelect* select = engine->ActiveSelect();
  return select && !select->Mask().AllocatedRect().IsNull();
}

// A layer the paste can change: a visible, unlocked layer with pixels of
// its own (a text layer is accepted, the fill leaves it as it is).
bool PasteAllowed(const neet::CMangaLayer* layer) {
  if (!layer || !layer->Visible() || layer->Locked()) return false;
  return layer->Type() != neet::layerTypeVector && layer->Type() != neet::layerTypeFolder;
}

}  // namespace

PatternData& TFormBrush::Pattern() {
  if (!pattern_) pattern_ = std::make_unique<PatternData>();
  return *pattern_;
}

TFormTextureProperty* TFormBrush::TextureProperty() {
  if (textureProperty_) return textureProperty_.get();
  textureProperty_ = std::make_unique<TFormTextureProperty>(parentWidget());
  textureProperty_->HasDocument = [] { return ActiveDocument() != nullptr; };
  textureProperty_->ViewScale = [] {
    DocumentWindow* child = ActiveDocument();
    return child && child->View()->info ? child->View()->info->zoom : 1.0;
  };
  textureProperty_->OnPreview = [this](bool fast) { UpdateChildTexture(fast); };
  return textureProperty_.get();
}

void TFormBrush::UpdateCurrentTexture() {
  const int active = textureView_.ActiveIndex();
  if (active < 0 || size_t(active) >= textures_.size()) return;
  TFormTextureProperty* dialog = TextureProperty();
  neet::CWaitCursorScope wait;
  const PatternData::Load load = Pattern().UpdateCurrentTexture(textures_[size_t(active)].path);
  if (load == PatternData::Load::same) return;
  patternTooLarge_ = load == PatternData::Load::tooLarge;
  // A different pattern (or one that failed) starts from full density, no
  // hue shift and 100 %; the angle and offset are kept.
  dialog->SetDepth(Pattern().Depth());
  dialog->Initialize();
}

void TFormBrush::UpdateChildTexture(bool fast) {
  DocumentWindow* child = ActiveDocument();
  if (!child || Pattern().Empty()) return;
  neet::CMangaEngine* engine = child->Engine();
  neet::CMangaView* view = child->View();
  neet::CMangaLayer* layer = engine->ActiveLayer();
  if (!layer) return;
  neet::CMangaViewFilter& filter = *view->filter;
  // The work images are refilled from the layer first, so that previews
  // never pile up on each other.
  filter.WorkUpdate();
  neet::NRECT shown;
  filter.ShownClientFilter(&shown);
  TFormTextureProperty* dialog = TextureProperty();
  const neet::CImageTile8* mask =
      dialog->CheckBoxSelect()->isChecked() && SelectionExists(engine) ? filter.levelMask : nullptr;

  const double s = view->info ? view->info->zoom : 1.0;
  double g = 1.0;
  neet::CMangaViewFilter::LevelOfZoom(s, &g);
  if (!(g > 0)) g = 1.0;

  // The full-size texture drawn at the view's level: its zoom carries the
  // level's reduction, so the preview places the pattern as the paste will.
  neet::CFilterTextureInfo info;
  info.opacity = dialog->Alpha();
  info.hueShift = dialog->Hue();
  info.pixelScale = 1.0;
  info.maskOffsetX = int(std::trunc(layer->OffsetX() * g));
  info.maskOffsetY = int(std::trunc(layer->OffsetY() * g));
  info.offsetX = layer->OffsetX();
  info.offsetY = layer->OffsetY();
  info.zoom = dialog->Zoom() * g;
  info.rotation = dialog->Angle() / 360.0 * 2 * kPi;
  info.antiAlias = !fast;
  info.tile = true;
  info.protectAlpha = layer->ProtectAlpha();

  neet::CImageTile32* t32 = nullptr;
  neet::CImageTile8* t8 = nullptr;
  neet::CImageTile1* t1 = nullptr;
  switch (layer->Type()) {
    case neet::layerType32: t32 = &filter.Work32(); break;
    case neet::layerType8: t8 = &filter.Work8(); break;
    case neet::layerType1:
      if (g >= 1.0)
        t1 = &filter.Work1();
      else
        t8 = &filter.Work8();
      break;
    default: return;
  }
  PatternData& p = Pattern();
  const neet::CDither dither = MainForm ? MainForm->System().Dither() : neet::CDither();
  if (p.Depth() == 32) {
    auto* texture = const_cast<neet::CImageTile32*>(&p.Tiled32());
    std::unique_ptr<neet::CWaitCursorScope> wait;
    if (neet::IsFillTextureSlow(texture, &info)) wait = std::make_unique<neet::CWaitCursorScope>();
    neet::FilterTexture32(t32, t8, t1, shown, mask, texture, texture->Width(), texture->Height(), &info, dither);
  } else if (p.Depth() == 8) {
    const neet::CImageTile8& texture = p.Tiled8();
    neet::FilterTexture8(t32, t8, t1, shown, mask, &texture, texture.Width(), texture.Height(), &info, dither);
  } else {
    const neet::CImageTile1& texture = p.Tiled1();
    neet::FilterTexture1(t32, t8, t1, shown, mask, &texture, texture.Width(), texture.Height(), &info);
  }
  child->UpdateView();
}

void TFormBrush::PropPopupTexture() {
  const int active = textureView_.ActiveIndex();
  if (textures_.empty() || active < 0 || size_t(active) >= textures_.size()) return;
  UpdateCurrentTexture();
  TFormTextureProperty* dialog = TextureProperty();
  PatternData& p = Pattern();
  DocumentWindow* child = ActiveDocument();
  neet::CMangaLayer* layer = child ? child->Engine()->ActiveLayer() : nullptr;
  {
    neet::CWaitCursorScope wait;
    UpdateChildTexture(false);
    // Paste needs a document, a layer that can take it and a pattern that
    // was read: a file that could not be read leaves nothing to paste.
    dialog->BitBtnOk()->setEnabled(child && PasteAllowed(layer) && !p.Empty());
    dialog->LabelColor()->setEnabled(p.Depth() == 32);
    if (p.Empty()) {
      dialog->StatusBar()->showMessage(
          QString::fromStdWString(BrushStr(patternTooLarge_ ? kTooLarge : kUnsupported)));
    } else {
      const char* bpp = p.Depth() == 1 ? " pixel (1bpp)" : p.Depth() == 8 ? " pixel (8bpp)" : " pixel (32bpp)";
      dialog->StatusBar()->showMessage(QString::number(p.Width()) + QStringLiteral(" * ") +
                                       QString::number(p.Height()) + QString::fromLatin1(bpp));
    }
    dialog->UpdateCaption();
  }
  const int result = dialog->ShowModal();
  child = ActiveDocument();
  layer = child ? child->Engine()->ActiveLayer() : nullptr;
  if (result == platform::kModalOk && child && layer && !p.Empty() && child->Hub()) {
    neet::CMangaEngine* engine = child->Engine();
    int64_t w = layer->Width(), h = layer->Height();
    if (SelectionExists(engine)) {
      const neet::NRECT bounds = engine->ActiveSelect()->Mask().AllocatedRectDetail();
      w = bounds.w;
      h = bounds.h;
    }
    bool go = true;
    if (pattern_texture::AskBeforePaste(w, h)) {
      const std::wstring text = BrushStr(kLargePaste) + L"\n\n" + std::to_wstring(w) + L" * " +
                                std::to_wstring(h) + L" pixel";
      go = neet::ShowDialog(static_cast<QWidget*>(this), text, neet::DT_INFORMATION, neet::DB_OKCANCEL) ==
           neet::DR_OK;
    }
    if (go) {
      neet::BeforeProgress(false);
      neet::CFilterTextureInfo info;
      info.opacity = dialog->Alpha();
      info.hueShift = dialog->Hue();
      info.pixelScale = 1.0;
      info.rotation = dialog->Angle() / 360.0 * 2 * kPi;
      info.protectAlpha = layer->ProtectAlpha();
      info.tile = true;
      info.callback = neet::MangaCallback();
      const double z = dialog->Zoom();
      if (p.Depth() == 1) {
        info.zoom = z;
        info.antiAlias = false;
        neet::EventFillTexture(child->Hub(), nullptr, nullptr, const_cast<neet::CImageTile1*>(&p.Tiled1()), info);
      } else {
        // A small zoom samples the reduced copy just above it, so the zoom
        // left to apply lies between 0.5 and 1 and the picture stays clean;
        // exactly 1 with no angle takes the plain, unsampled path. The
        // layer's offset is scaled to that copy's pixels.
        const pattern_texture::Level level = pattern_texture::PasteLevel(z);
        info.zoom = level.zoom;
        info.pixelScale = level.factor;
        info.antiAlias = info.rotation != 0 || level.zoom != 1.0;
        if (p.Depth() == 32)
          neet::EventFillTexture(child->Hub(), const_cast<neet::CImageTile32*>(p.Level32(level.level)), nullptr,
                                 nullptr, info);
        else
          neet::EventFillTexture(child->Hub(), nullptr, const_cast<neet::CImageTile8*>(p.Level8(level.level)),
                                 nullptr, info);
      }
      child->FormResize();
      neet::AfterProgress();
    }
  }
  // The work images live only while the dialog is up.
  if (child) {
    child->View()->filter->WorkClear();
    child->UpdateView();
  }
  textureView_.UpdateTexturePreview();
  UpdateView();
}
