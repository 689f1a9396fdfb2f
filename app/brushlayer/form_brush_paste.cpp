// Pasting the active pattern: the paste dialog, its live preview in the
// active document's filter work images and the fill itself, one undo step.
#include "engine/base/arith.h"
#include "engine/base/dialog.h"
#include "engine/base/file_names.h"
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
#include "engine/panels/texture_view.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_info.h"

#include "app/brushlayer/form_brush.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

#include "app/brushlayer/pattern_data.h"
#include "app/brushlayer/pattern_texture.h"
#include "app/lang/translators.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_control.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_undo.h"
#include "app/windows/form_texture_property.h"
#include "app/windows/texture_slider_math.h"

namespace {

constexpr int kLargePaste = 9;   // BrushStr: the confirmation of a large paste
constexpr int kPasteUnsupported = 20;
constexpr int kPasteTooLarge = 24;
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

// The dialog's offset in full-size texels, scaled to the pixels of a copy
// reduced by factor.
pattern_texture::Offset PatternOffset(const TFormTextureProperty& dialog, double factor) {
  return {dialog.OffsetX() * factor, dialog.OffsetY() * factor};
}

// One repeat of the pattern's tiled texture: every reduced copy stands for
// this size times its reduction.
QSize TiledSize(const PatternData& p) {
  if (p.Depth() == 1) return {p.Tiled1().Width(), p.Tiled1().Height()};
  if (p.Depth() == 8) return {p.Tiled8().Width(), p.Tiled8().Height()};
  return {p.Tiled32().Width(), p.Tiled32().Height()};
}

// The active layer can take the paste: it is shown and unlocked, folders
// above it included, and has pixels of its own (a text layer is accepted,
// the fill leaves it as it is).
bool PasteAllowed(const neet::CMangaEngine& engine) {
  const int i = engine.ActiveIndex();
  const neet::CMangaLayer* layer = engine.LayerAt(i);
  if (!layer || !engine.LayerVisible(i) || engine.LayerLocked(i)) return false;
  return layer->Type() != neet::layerTypeVector && layer->Type() != neet::layerTypeFolder;
}

// The dialog's own picture of the pattern over a light checkerboard: a
// small pattern repeated at full size; a large one (four times the box or
// more each way) as its quarter-size copy, so more of it shows.
void DrawPatternPicture(neet::CImage32& out, const PatternData& p) {
  const neet::TBpp32 white{255, 255, 255, 255}, light{0xe8, 0xe8, 0xe8, 255}, black{0, 0, 0, 255};
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) out.PixelSet(x, y, (x / 5 + y / 5) % 2 ? light : white);
  if (p.Empty()) return;
  if (p.Width() < 4 * out.Width() || p.Height() < 4 * out.Height()) {
    if (p.Depth() == 32) neet::CMangaTextureView::GetLoopImg(&out, &p.Plain32());
    if (p.Depth() == 8) neet::CMangaTextureView::GetLoopImg(&out, &p.Plain8());
    if (p.Depth() == 1) neet::CMangaTextureView::GetLoopImg(&out, &p.Plain1());
    return;
  }
  if (p.Depth() == 32) {
    const neet::CImageTile32* level = p.Level32(2);
    if (!level) return;
    neet::CImage32 part(std::min(out.Width(), level->Width()), std::min(out.Height(), level->Height()));
    for (int y = 0; y < part.Height(); ++y)
      for (int x = 0; x < part.Width(); ++x) part.PixelSet(x, y, level->PixelGet(x, y));
    out.Blt(0, 0, &part, 255);
    return;
  }
  // Grey copies, of 8-bit and 1-bit patterns alike, are ink: black at that
  // opacity.
  const neet::CImageTile8* level = p.Depth() == 8 ? p.Level8(2) : p.Level1(2);
  if (!level) return;
  for (int y = 0; y < std::min(out.Height(), level->Height()); ++y)
    for (int x = 0; x < std::min(out.Width(), level->Width()); ++x)
      if (const uint8_t a = level->PixelGet(x, y).v) out.PixelSet(x, y, black, a);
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
  // Made after the start-up translation: its captions follow now.
  if (FormBrush == this) TranslateTextureProperty();
  return textureProperty_.get();
}

bool TFormBrush::PatternChosen() const {
  const int active = textureView_.ActiveIndex();
  return active >= 0 && size_t(active) < textures_.size();
}

void TFormBrush::ConnectStamp(TFormControl& control) {
  control.CurrentPattern = [this] {
    // A file that could not be read is not read again at every tick.
    if (PatternChosen()) {
      const std::wstring path = textures_[size_t(textureView_.ActiveIndex())].path;
      if (path != Pattern().FailedPath()) {
        UpdateCurrentTexture();
        // Once per file: a pattern stamp whose pattern was refused paints
        // without it, and the blank preview alone gives no reason.
        if (Pattern().Empty() && Pattern().FailedPath() == path)
          neet::ShowDialog(this, BrushStr(patternTooLarge_ ? kPasteTooLarge : kPasteUnsupported) + L"\n\n" +
                                     neet::GetFileName(path),
                           neet::DT_EXCLAMATION, neet::DB_OK);
      }
    }
    TFormControl::PatternImages images;
    PatternData& p = Pattern();
    if (p.Empty()) return images;
    images.depth = p.Depth();
    images.image32 = p.StampImage32();
    images.image8 = p.StampImage8();
    images.image1 = p.StampImage1();
    return images;
  };
  connect(this, &QObject::destroyed, &control, [&control] { control.CurrentPattern = nullptr; });
}

void TFormBrush::UpdateCurrentTexture() {
  const int active = textureView_.ActiveIndex();
  if (active < 0 || size_t(active) >= textures_.size()) return;
  const std::wstring& path = textures_[size_t(active)].path;
  // The pattern stamp asks at every tick: the loaded pattern costs nothing,
  // not even a wait cursor.
  if (!Pattern().Path().empty() && Pattern().Path() == path) return;
  TFormTextureProperty* dialog = TextureProperty();
  neet::CWaitCursorScope wait;
  const PatternData::Load load = Pattern().UpdateCurrentTexture(path);
  if (load == PatternData::Load::same) return;
  patternTooLarge_ = load == PatternData::Load::tooLarge;
  DrawPatternPicture(dialog->PatternPreview(), Pattern());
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

  // The work images hold the layer at the view's reduced level; the
  // pattern's copy reduced as much is drawn into them at the dialog's zoom,
  // so the preview costs what the shown pixels cost at any pattern size.
  double g = 1.0;
  const int level = neet::CMangaViewFilter::LevelOfZoom(view->info ? view->info->zoom : 1.0, &g);
  if (!(g > 0)) g = 1.0;
  const pattern_texture::Offset offset = PatternOffset(*dialog, g);
  neet::CFilterTextureInfo info;
  info.opacity = dialog->Alpha();
  info.hueShift = dialog->Hue();
  info.pixelScale = g;
  info.maskOffsetX = neet::TruncToInt32(layer->OffsetX() * g);
  info.maskOffsetY = neet::TruncToInt32(layer->OffsetY() * g);
  info.offsetX = layer->OffsetX();
  info.offsetY = layer->OffsetY();
  info.patternX = neet::TruncToInt32(offset.x);
  info.patternY = neet::TruncToInt32(offset.y);
  info.zoom = dialog->Zoom();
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
    // A 1-bit layer's reduced levels are grey: its work image is the one
    // the filter copied the layer into.
    case neet::layerType1:
      if (filter.monoInWork8)
        t8 = &filter.Work8();
      else
        t1 = &filter.Work1();
      break;
    default: child->UpdateViewDirty(); return;
  }
  PatternData& p = Pattern();
  const neet::CDither dither = MainForm ? MainForm->System().Dither() : neet::CDither();
  // The period is the tiled texture's size at the level, so the odd pixel a
  // reduced copy loses does not shift the repeat.
  const QSize tiled = TiledSize(p);
  const double pw = tiled.width() * g, ph = tiled.height() * g;
  if (p.Depth() == 32) {
    if (const neet::CImageTile32* texture = level >= 0 ? p.Level32(level) : nullptr) {
      std::unique_ptr<neet::CWaitCursorScope> wait;
      if (neet::IsFillTextureSlow(texture, &info)) wait = std::make_unique<neet::CWaitCursorScope>();
      neet::FilterTexture32(t32, t8, t1, shown, mask, texture, pw, ph, &info, dither);
    }
  } else if (p.Depth() == 8) {
    if (const neet::CImageTile8* texture = level >= 0 ? p.Level8(level) : nullptr)
      neet::FilterTexture8(t32, t8, t1, shown, mask, texture, pw, ph, &info, dither);
  } else if (const neet::CImageTile8* grey = level >= 1 ? p.Level1(level) : nullptr) {
    // A 1-bit pattern seen reduced is drawn from its grey copies.
    neet::FilterTexture8(t32, t8, t1, shown, mask, grey, pw, ph, &info, dither);
  } else {
    neet::FilterTexture1(t32, t8, t1, shown, mask, &p.Tiled1(), pw, ph, &info);
  }
  // Only what the preview changed is drawn again, inside the modal loop.
  child->UpdateViewDirty();
}

void TFormBrush::PropPopupTexture() {
  // A press while a long operation pumps events would preview into, and
  // paste over, the layer that the operation is still writing.
  if (!PatternChosen() || neet::InLongOperation()) return;
  UpdateCurrentTexture();
  TFormTextureProperty* dialog = TextureProperty();
  PatternData& p = Pattern();
  DocumentWindow* child = ActiveDocument();
  {
    neet::CWaitCursorScope wait;
    UpdateChildTexture(false);
    // Paste needs a document, a layer that can take it and a pattern that
    // was read: a file that could not be read leaves nothing to paste.
    dialog->BitBtnOk()->setEnabled(child && PasteAllowed(*child->Engine()) && !p.Empty());
    dialog->LabelColor()->setEnabled(p.Depth() == 32);
    if (p.Empty()) {
      dialog->StatusBar()->showMessage(
          QString::fromStdWString(BrushStr(patternTooLarge_ ? kPasteTooLarge : kPasteUnsupported)));
    } else {
      const char* bpp = p.Depth() == 1 ? " pixel (1bpp)" : p.Depth() == 8 ? " pixel (8bpp)" : " pixel (32bpp)";
      dialog->StatusBar()->showMessage(QString::number(p.Width()) + QStringLiteral(" * ") +
                                       QString::number(p.Height()) + QString::fromLatin1(bpp));
    }
    dialog->UpdateCaption();
  }
  const int result = dialog->ShowModal();
  child = ActiveDocument();
  neet::CMangaLayer* layer = child ? child->Engine()->ActiveLayer() : nullptr;
  // The fill checks only the layer's own flags: a folder's lock or hiding
  // is refused here, whatever answered the dialog.
  if (result == platform::kModalOk && child && layer && PasteAllowed(*child->Engine()) && !p.Empty() &&
      child->Hub()) {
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
      info.rotation = dialog->Angle() / 360.0 * 2 * kPi;
      {
        // The dialog's offset in texels of the texture pasted from.
        const double level = p.Depth() == 1 ? 1.0 : pattern_texture::PasteLevel(dialog->Zoom()).factor;
        const pattern_texture::Offset offset = PatternOffset(*dialog, level);
        info.patternX = neet::TruncToInt32(offset.x);
        info.patternY = neet::TruncToInt32(offset.y);
      }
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
        // exactly 1 with no angle takes the plain, unsampled path. The copy
        // repeats at the pattern's size times its reduction, not at its own
        // size, which lost the odd pixel of each halving.
        const pattern_texture::Level level = pattern_texture::PasteLevel(z);
        info.zoom = level.zoom;
        info.antiAlias = info.rotation != 0 || level.zoom != 1.0;
        const QSize tiled = TiledSize(p);
        const double pw = tiled.width() * level.factor, ph = tiled.height() * level.factor;
        if (p.Depth() == 32)
          neet::EventFillTexture(child->Hub(), const_cast<neet::CImageTile32*>(p.Level32(level.level)), nullptr,
                                 nullptr, info, pw, ph);
        else
          neet::EventFillTexture(child->Hub(), nullptr, const_cast<neet::CImageTile8*>(p.Level8(level.level)),
                                 nullptr, info, pw, ph);
      }
      child->FormResize();
      // The pasted step shows in the undo window and the navigator at
      // once, wherever the paste was started from.
      if (FormNavi) FormNavi->FormResize();
      if (FormUndo) FormUndo->UpdateControl();
      neet::AfterProgress();
    }
  }
  // The work images live only while the dialog is up.
  if (child) {
    child->View()->filter->WorkClear();
    child->UpdateViewDirty();
  }
  textureView_.UpdateTexturePreview();
  UpdateView();
}
