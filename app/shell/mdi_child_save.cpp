// The document window's saving and export: one operation, ExportProject,
// whose target extension decides what is written (the program's layered
// formats, PSD, or a flat PNG, BMP, TIFF or JPEG picture), the save dialog
// in front of it, and the export settings and flattening it needs.
//
// Whatever fails, the document's path, its modified state, the undo save
// point, the lock and the settings stay as they were: they change only in
// AfterExport, once a file is in place. A stop by the user is told apart
// from a failure (cancelled), so no failure message follows a Cancel.
#include "app/shell/mdi_child.h"

#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/file_protection.h"
#include "engine/base/file_names.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/base/units.h"
#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/edit_scopes.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/psd_write.h"
#include "engine/files/zri_single_file.h"
#include "engine/files/zri_writer.h"
#include "engine/image/bmp_file.h"
#include "engine/image/addressable_size.h"
#include "engine/image/png_writer.h"
#include "engine/image/rect.h"
#include "engine/image/tiff_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <memory>

#include "app/registry/window_registry.h"
#include "app/project/qt/project_form.h"
#include "app/shell/export_rules.h"
#include "app/shell/main_form.h"
#include "app/shell/memory_refusal.h"
#include "app/windows/form_export.h"
#include "app/windows/form_psd_option.h"
#include "platform/os/file_dialogs.h"
#include "platform/qt/track_bar.h"

namespace {

constexpr int kChildStrNotSavable = 1;
constexpr int kChildStrMerge = 2;
constexpr int kChildStrSaveFailed = 4;
// The side of the thumbnail stored inside a PSD file.
constexpr int kPsdThumbSide = 112;

constexpr int kOpenElsewhere = 0;
constexpr int kPsdTooLarge = 1;
constexpr int kPsdNoRoomForBackground = 2;
constexpr neet::TMessageRow kSaveMessages[] = {
    {kOpenElsewhere,
     {L"このファイルは別のウィンドウで開いています。そのウィンドウを閉じるか、別の名前で保存してください。",
      L"This file is open in another window. Close that window first, or save under another name.",
      L"此文件已在另一个窗口中打开。请先关闭该窗口，或以其他名称保存。"}},
    {kPsdTooLarge,
     {L"PSD形式で保存できるのは幅・高さとも30000ピクセルまでです。別の形式で保存するか、キャンバスを小さくしてください。",
      L"A PSD file holds at most 30000 pixels in width and height. Save in another format, or make the canvas "
      L"smaller.",
      L"PSD 格式的宽度和高度最多为 30000 像素。请以其他格式保存，或缩小画布。"}},
    {kPsdNoRoomForBackground,
     {L"レイヤーを残したPSDファイルには背景のレイヤーが1つ加わり、レイヤー数が上限（1024）を超えます。画像を統合して保存するか、背景を透明にするか、レイヤーを1つ減らしてください。",
      L"A PSD file with layers takes the background as one more layer, past the most a document can hold (1024). "
      L"Save the layers merged, make the background transparent, or remove a layer.",
      L"保留图层的 PSD 文件会把背景作为一个额外图层，超过图层数量上限（1024）。请合并图层保存、将背景设为透明，或删除一个图层。"}},
};

bool IsRasterLayer(const neet::CMangaLayer& layer) {
  return layer.Type() == neet::layerType1 || layer.Type() == neet::layerType8 ||
         layer.Type() == neet::layerType32;
}

// A document of one raster layer goes out whole in a picture of its depth.
bool OnlyRasterLayer(const neet::CMangaEngine& document) {
  return document.LayerNum() == 1 && IsRasterLayer(*document.LayerAt(0));
}

// How a picture holds a document of one raster layer: the layer's own
// pixels at its depth, without any of its properties, the document
// flattened, with or without its transparency, or flattened into grey (the
// ink's darkness alone, without colour or background).
enum class PictureKind { ownDepth, flat, flatWithAlpha, grey };

// Whether everything drawn on the layer lies on the canvas: a picture is
// the canvas's size, so whatever lies beyond it is left out.
bool LayerContentOnCanvas(const neet::CMangaLayer& layer, int width, int height) {
  neet::NRECT content;
  switch (layer.Type()) {
    case neet::layerType1: content = layer.Image1().AllocatedRectDetail(); break;
    case neet::layerType8: content = layer.Image8().AllocatedRectDetail(); break;
    default: content = layer.Image32().AllocatedRectDetail(); break;
  }
  if (content.w <= 0 || content.h <= 0) return true;
  const int64_t left = int64_t{layer.OffsetX()} + content.x;
  const int64_t top = int64_t{layer.OffsetY()} + content.y;
  return left >= 0 && top >= 0 && left + content.w <= width && top + content.h <= height;
}

// Whether the picture gives the document back when opened again, so that
// the document may count as saved. A picture opens as one layer of default
// properties over the transparent background: it gives back only one
// visible raster layer, and
// - at its own depth, of a 1-bit or 8-bit layer, one at full opacity in the
//   default colour without screen tone (the picture would come back black,
//   opaque and grey); of a 32-bit layer, one covering the canvas opaquely,
//   since those pictures are RGB;
// - flattened without transparency over a transparent background, a 32-bit
//   layer covering the canvas opaquely: anything else leaves the picture's
//   background where the document has none;
// - in grey, a 1-bit or 8-bit layer in the default colour over a
//   transparent background: colour and a background have no place there.
// Whatever lies off the canvas is never in the picture, and neither is a
// draft layer, nor a clipped or masking one (with no layer below to act on,
// it is not drawn), when flattened; at its own depth such a layer comes
// back as a plain one, drawn and printed. A layer at opacity 0 flattens into
// nothing, as a hidden one.
bool PictureGivesBack(const neet::CMangaEngine& document, PictureKind kind) {
  if (!OnlyRasterLayer(document)) return false;
  const neet::CMangaLayer& layer = *document.LayerAt(0);
  if (!layer.Visible() || layer.Alpha() == 0 || layer.Draft() || !layer.Base()) return false;
  if (!LayerContentOnCanvas(layer, document.Width(), document.Height())) return false;
  if (kind == PictureKind::grey)
    return layer.Type() != neet::layerType32 && document.CheckerBG() &&
           layer.Color() == neet::TMangaLayerProp{}.color;
  const bool covers = export_rules::LayerCoversCanvasOpaque(layer, document.Width(), document.Height());
  if (layer.Type() == neet::layerType32)
    return !document.CheckerBG() || kind == PictureKind::flatWithAlpha || covers;
  if (kind == PictureKind::ownDepth)
    return layer.Alpha() == 255 && layer.Color() == neet::TMangaLayerProp{}.color &&
           (layer.Type() != neet::layerType8 || layer.HalftoneType() == neet::halftoneNone);
  return !document.CheckerBG() || kind == PictureKind::flatWithAlpha;
}

bool FitsCanvas(const neet::CMangaLayer& layer, const neet::CMangaEngine& document) {
  return layer.OffsetX() == 0 && layer.OffsetY() == 0 && layer.Width() == document.Width() &&
         layer.Height() == document.Height();
}

// The layer's image placed at its offset on a canvas-sized image. Offsets on
// the tile grid move whole tiles; any other offset needs a pixel copy, since
// a tile moved by a fraction of its side would put every pixel in the
// wrong place.
template <class Tiles>
void PlaceOnCanvas(Tiles& target, Tiles& source, int x, int y, int width, int height) {
  target.Free();
  target.Resize(width, height);
  if (x % Tiles::kTileSize == 0 && y % Tiles::kTileSize == 0 && target.Copy(x, y, source)) return;
  neet::CBltInfo<typename Tiles::PixelType> info;
  info.type = neet::bltCopy;
  target.Blt(&info, x, y, source, 0, 0, source.Width(), source.Height());
}

// What the PSD options ask; the defaults write every layer, compressed.
struct PsdChoice {
  bool compress = true;
  bool colour = false;
  bool halftone = false;
  bool merged = false;
  bool ignoreText = false;
  int depthIndex = 0;  // 0 colour, 1 grey; merged only
};

// The options dialog of PSD export; false when the user stopped. Without
// the dialog the defaults are used.
bool AskPsdOptions(neet::CMangaEngine& document, PsdChoice& choice) {
  if (!FormPSDOption) return true;
  TFormPSDOption& form = *FormPSDOption;
  form.PrepareForDocument(document);
  if (form.ShowModal() != platform::kModalOk) return false;
  choice.compress = form.CheckBoxCompress->isChecked();
  choice.colour = form.CheckBoxColor->isChecked();
  choice.halftone = form.CheckBoxHalftone->isChecked();
  // A disabled merge box still counts with its check mark.
  choice.merged = form.CheckBoxCombine->isChecked();
  choice.ignoreText = form.CheckBoxIgnoreText->isChecked();
  choice.depthIndex = form.ComboBoxBpp->currentIndex();
  return true;
}

// The one spelling of the file a document's path names; empty for a new
// document, which has no file.
std::wstring DocumentFile(const neet::CMangaEngine& document) {
  const std::wstring& title = document.Title();
  return title == neet::CMangaCore::kDefaultTitle ? std::wstring() : neet::CanonicalPath(title);
}

// Whether another document window shows the document of that file (in the
// form neet::CanonicalPath gives): the same file reached through a link or
// "..", as the open command and the lock count it.
bool HeldByOtherWindow(const TMainForm& main, const TMDIChild* self, const std::wstring& file) {
  for (const TMDIChild* other : main.ChildrenByActivation())
    if (other != self && other->Core() && DocumentFile(*other->Core()) == file) return true;
  return false;
}

}  // namespace

// ---- Save, Save As, the save dialog ----

bool TMDIChild::SaveProject(const wchar_t* path, bool addToRecent, bool* cancelled) {
  if (cancelled) *cancelled = false;
  const std::wstring target = path ? path : L"";
  const std::wstring ext = neet::LowerFileExt(target);
  if (!export_rules::IsSavableExt(ext)) {
    neet::ShowDialog(nullptr, ChildStr(kChildStrNotSavable), neet::DT_EXCLAMATION, neet::DB_OK);
    // The refusal says all there is: nothing was tried, so the callers
    // add no failure message of their own, as after a stop.
    if (cancelled) *cancelled = true;
    return false;
  }
  return ExportProject(target, ext, cancelled, addToRecent);
}

bool TMDIChild::SaveProject(bool* cancelled) {
  const std::wstring& title = core_->Title();
  const std::wstring folder =
      title == neet::CMangaCore::kDefaultTitle ? std::wstring() : export_rules::DocumentFolder(title);
  return SaveProjectFolder(folder, cancelled);
}

bool TMDIChild::SaveProjectFolder(const std::wstring& folder, bool* cancelled) {
  if (cancelled) *cancelled = false;
  const std::wstring& title = core_->Title();
  const bool untitled = title == neet::CMangaCore::kDefaultTitle;
  platform::FileSaveRequest request;
  request.filter = export_rules::SaveFilter();
  request.defaultExt = L"zrp";
  request.overwritePrompt = true;
  request.fileName = export_rules::DocumentBaseName(title);
  if (!untitled) request.filterIndex = export_rules::FilterIndexOf(neet::LowerFileExt(title));
  request.initialFolder = !folder.empty() ? folder : export_rules::DocumentFolder(main_.MainConfig.lastSaveFile);
  std::wstring file;
  if (!platform::FileDialogs().SaveFile(static_cast<QWidget*>(this), request, file)) {
    if (cancelled) *cancelled = true;
    return false;
  }
  // A name typed without an extension takes the chosen entry's.
  if (neet::GetFileExt(neet::GetFileName(file)).empty())
    file += export_rules::ExtensionOfFilter(request.filterIndex);
  bool stopped = false;
  if (!ExportProject(file, neet::LowerFileExt(file), &stopped, true)) {
    if (cancelled) *cancelled = stopped;
    if (!stopped) neet::ShowDialog(nullptr, ChildStr(kChildStrSaveFailed), neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  main_.MainConfig.lastSaveFile = file;
  return true;
}

bool TMDIChild::ProjectManaged() const {
  // Pages of a project are known only to the project window.
  return FormProject && core_ && FormProject->PageIncluded(core_->Title());
}

// ---- The operation ----

bool TMDIChild::ExportProject(const std::wstring& path, const std::wstring& ext, bool* cancelled,
                              bool addToRecent) {
  bool stopped = false;
  if (cancelled) *cancelled = false;
  if (!core_) return false;
  view_.sc.ClearScrollCache();
  if (!CheckDriveAlive(path)) {
    neet::ShowDialog(nullptr, L"Access Failed\n\n" + export_rules::DocumentFolder(path), neet::DT_EXCLAMATION,
                     neet::DB_OK);
    if (cancelled) *cancelled = true;
    return false;
  }
  // Another window's file: replaced, it would leave that window's document
  // marked as saved while its work exists nowhere on disk.
  const std::wstring file = neet::CanonicalPath(path);
  if (file != DocumentFile(*core_) && HeldByOtherWindow(main_, this, file)) {
    neet::ShowDialog(nullptr, path + L"\n\n" + neet::MessageText(kSaveMessages, kOpenElsewhere, neet::SLocale()),
                     neet::DT_EXCLAMATION, neet::DB_OK);
    if (cancelled) *cancelled = true;
    return false;
  }
  // A file another user has open: replaced, their next save would undo
  // ours or ours theirs, so it is asked as opening it is.
  if (file != DocumentFile(*core_) && !main_.ConfirmLockedFile(nullptr, path)) {
    if (cancelled) *cancelled = true;
    return false;
  }
  // A write-protected file is refused as the system would refuse writing
  // into it, before any question; the backup is not made either.
  if (!neet::MayReplaceFile(path) ||
      (ext == L".zri" && !neet::MayReplaceFile(neet::ZRICompanionPath(path))))
    return false;
  bool flattened = false;
  const bool written = WriteDocument(path, ext, stopped, flattened);
  if (cancelled) *cancelled = stopped;
  if (!written) return false;
  // Opened again, the picture would come back at another resolution (and
  // print at another size): the document keeps its own until saved whole.
  if (!export_rules::FileKeepsResolution(ext, core_->Dpi())) flattened = true;
  AfterExport(path, addToRecent, flattened);
  return true;
}

bool TMDIChild::WriteDocument(const std::wstring& path, const std::wstring& ext, bool& stopped, bool& flattened) {
  neet::CMangaEngine& doc = *core_;
  neet::CMangaLayer* layer = doc.ActiveLayer();
  const int dpi = doc.Dpi();
  const neet::ProgressCallback callback = neet::MangaCallback();

  // One raster layer over a transparent background: the layer's own pixels
  // at its own depth, without flattening.
  if (doc.LayerNum() == 1 && layer && IsRasterLayer(*layer) && doc.CheckerBG()) {
    const bool bmp = ext == L".bmp";
    const bool tiff = ext == L".tif" || ext == L".tiff";
    const bool png = ext == L".png" && layer->Type() != neet::layerType32;
    if (bmp || tiff || png) {
      const bool fits = FitsCanvas(*layer, doc);
      // A screen-toned grey layer is shown, printed and flattened as its
      // dots: the picture holds them, as a 1-bit one, and its grey stays only
      // in the document.
      const bool toned = layer->Type() == neet::layerType8 && layer->HalftoneType() != neet::halftoneNone;
      flattened = !PictureGivesBack(doc, PictureKind::ownDepth);
      neet::LongOperationScope progress(false);
      switch (toned ? neet::layerType1 : layer->Type()) {
        case neet::layerType32: {
          neet::CImageTile32 placed;
          if (!fits) TrimLayer32(placed);
          neet::CImageTile32& image = fits ? layer->Image32() : placed;
          return bmp ? neet::SaveBitmap24(image, path, dpi, callback) : neet::SaveTiff24(&image, dpi, path, callback);
        }
        case neet::layerType8: {
          neet::CImageTile8 placed;
          if (!fits) TrimLayer8(placed);
          neet::CImageTile8& image = fits ? layer->Image8() : placed;
          if (bmp) return neet::SaveBitmap8(image, path, dpi, callback);
          if (tiff) return neet::SaveTiff8(&image, dpi, path, callback);
          return neet::SavePng8(path, &image, callback);
        }
        default: {
          neet::CImageTile1 placed;
          if (!fits) TrimLayer1(placed);
          neet::CImageTile1& image = fits ? layer->Image1() : placed;
          if (bmp) return neet::SaveBitmap1(image, path, dpi, callback);
          if (tiff) return neet::SaveTiff1(&image, dpi, path, callback);
          return neet::SavePng1(path, &image, callback);
        }
      }
    }
  }

  if (ext == L".zri" || ext == L".zrp") {
    neet::LongOperationScope progress(false);
    BackupAuto(path, ext);
    bool ok;
    if (ext == L".zri") {
      ok = neet::SaveZRIProject(&doc, path, true, callback);
    } else {
      int w = 0;
      int h = 0;
      view_.ArrangeHeapBeforeSave(w, h);
      ok = neet::SaveZRPProject(&doc, path, true, callback);
      view_.ArrangeHeapAfterSave(w, h);
    }
    if (!ok) return false;
    SaveThumbAuto(path);
    SaveTextAuto(path);
    return true;
  }

  if (ext == L".psd") {
    // Refused before the options are asked: no choice there would help.
    if (!neet::PsdCanvasFits(doc.Width(), doc.Height())) {
      neet::ShowDialog(nullptr,
                       neet::MessageText(kSaveMessages, kPsdTooLarge, neet::SLocale()) + L"\n\n" +
                           std::to_wstring(doc.Width()) + L" x " + std::to_wstring(doc.Height()),
                       neet::DT_EXCLAMATION, neet::DB_OK);
      stopped = true;
      return false;
    }
    PsdChoice choice;
    if (!AskPsdOptions(doc, choice)) {
      stopped = true;
      return false;
    }
    // The writer adds the background as a layer of the document while it
    // writes: a full document has no room for it, and the file would hold
    // more layers than any document can open.
    if (!choice.merged && !doc.CheckerBG() && !doc.CanAddLayer()) {
      neet::ShowDialog(nullptr, neet::MessageText(kSaveMessages, kPsdNoRoomForBackground, neet::SLocale()),
                       neet::DT_EXCLAMATION, neet::DB_OK);
      stopped = true;
      return false;
    }
    neet::LongOperationScope progress(false);
    neet::NRECT fit;
    neet::FitRect(kPsdThumbSide, kPsdThumbSide, doc.Width(), doc.Height(), fit);
    neet::CImage32 thumbnail(std::max(fit.w, 1), std::max(fit.h, 1));
    neet::DrawThumbnail(doc, &thumbnail);
    // Layer colours forced to black or white leave the file without them.
    const bool coloursForced = choice.colour && doc.IncludeColoredLayer();
    if (!choice.merged) {
      // Vector and text layers go in as their pixels only: the file holds
      // less than the document, as a flattened picture does.
      flattened = coloursForced;
      for (int i = 0; i < doc.LayerNum() && !flattened; ++i)
        flattened = doc.LayerAt(i)->TypeVector() || doc.LayerAt(i)->Type() == neet::layerTypeText;
      const neet::CSavePSDInfo info{choice.compress, choice.colour, choice.halftone};
      return neet::SavePSD(path, &doc, &info, &thumbnail, neet::EncodePsdThumbnail, callback);
    }
    // The merged picture keeps transparency in colour; in grey it keeps
    // only the ink's darkness.
    flattened = coloursForced ||
                !PictureGivesBack(doc, choice.depthIndex == 1 ? PictureKind::grey : PictureKind::flatWithAlpha);
    neet::CRasterizeOption option;
    option.background = doc.CheckerBG() ? neet::TBpp32{} : doc.BGColor();
    option.contrastColor = choice.colour;
    option.ignoreHalftone = choice.halftone;
    option.skipText = choice.ignoreText;
    neet::CMangaEngineRaster raster(&doc);
    neet::CMangaEngine merged(main_.SharedAlign(), &main_.System());
    bool ok = false;
    if (choice.depthIndex == 0) {
      neet::CImageTile32 image;
      ok = image.Resize(doc.Width(), doc.Height()) && raster.Rasterize(&image, &option, 0, doc.Height(), callback) &&
           merged.SetImage(image);
    } else if (choice.depthIndex == 1) {
      neet::CImageTile8 image;
      ok = image.Resize(doc.Width(), doc.Height()) && raster.Rasterize(&image, &option, 0, doc.Height(), callback) &&
           merged.SetImage(image);
    }
    if (!ok) return false;
    merged.SetDpi(dpi);
    const neet::CSavePSDInfo info{choice.compress, false, false};
    return neet::SavePSD(path, &merged, &info, &thumbnail, neet::EncodePsdThumbnail, callback);
  }

  // Everything else is flattened into one picture.
  const bool jpeg = ext == L".jpg" || ext == L".jpeg";
  bool alphaEnabled = ext == L".png" && doc.CheckerBG();
  bool alpha = alphaEnabled;
  int quality = jpeg ? export_rules::ClampJpegQuality(main_.MainConfig.jpegQuality) : 0;
  if (doc.LayerNum() == 1) {
    if (layer && export_rules::LayerCoversCanvasOpaque(*layer, doc.Width(), doc.Height())) {
      alphaEnabled = false;
      alpha = false;
    } else if (!layer || layer->Type() != neet::layerType32) {
      alpha = false;
    }
  } else if (neet::ShowDialog(nullptr, ChildStr(kChildStrMerge), neet::DT_INFORMATION, neet::DB_OKCANCEL) !=
             neet::DR_OK) {
    stopped = true;
    return false;
  }

  if (!jpeg) {
    neet::CImageTile32 image;
    if (!RenderImage(&image, alphaEnabled, &alpha, &quality)) {
      stopped = true;
      return false;
    }
    if (image.Width() <= 0) return false;
    flattened = !PictureGivesBack(doc, alpha ? PictureKind::flatWithAlpha : PictureKind::flat);
    neet::LongOperationScope progress(false);
    if (ext == L".bmp") return neet::SaveBitmap24(image, path, dpi, callback);
    if (ext == L".tif" || ext == L".tiff") return neet::SaveTiff24(&image, dpi, path, callback);
    if (ext == L".png") return alpha ? neet::SavePng32(path, &image, callback) : neet::SavePng24(path, &image, callback);
    return false;
  }
  neet::CImage32 image;
  if (!RenderImage(&image, alphaEnabled, &alpha, &quality)) {
    stopped = true;
    return false;
  }
  if (image.Width() <= 0) return false;
  flattened = !PictureGivesBack(doc, PictureKind::flat);
  neet::CWaitCursorScope wait;
  image.Filter(neet::filterOverColor, neet::Bpp32(0xFFFFFFFFu));
  quality = export_rules::ClampJpegQuality(quality);
  if (!neet::SaveJpeg(&image, path, quality)) return false;
  main_.MainConfig.jpegQuality = quality;
  return true;
}

void TMDIChild::AfterExport(const std::wstring& path, bool addToRecent, bool flattened) {
  const std::wstring previous = core_->Title();
  core_->SetTitle(path);
  // A file that holds less than the document (a flattened picture of its
  // layers or of its transparency, a PSD of its vector and text layers as
  // pixels) leaves it modified, so closing still offers to save it.
  if (!flattened) {
    core_->SetEdited(false);
    undo_.MarkSaved();
  }
  if (previous != path) {
    main_.LockRelease(previous);
    main_.LockAdd(path);
  }
  if (addToRecent) {
    main_.MRUFiles.Add(path);
    main_.MRUFolders.Add(export_rules::DocumentFolder(path));
  }
  // A page of the open project shows its new thumbnail.
  if (FormProject) FormProject->UpdateThumb(path);
  main_.RefreshAll();
  UpdateCaption();
  main_.setFocus();
}

// ---- Export settings and flattening ----

bool TMDIChild::ExportDialog(int* width, int* height, bool alphaEnabled, bool* alpha, int* quality) {
  int32_t w = core_->Width();
  int32_t h = core_->Height();
  neet::ForceResolution(w, h);
  *width = w;
  *height = h;
  if (!export_rules::ExportDialogNeeded(alphaEnabled, *quality)) return true;
  if (!FormExport) return true;
  FormExport->Prepare(*core_, alphaEnabled, *alpha, *quality);
  if (FormExport->ShowModal() != platform::kModalOk) return false;
  *alpha = FormExport->CheckBoxAlpha->isChecked();
  if (*quality != 0) *quality = FormExport->TrackBarJpeg->Position();
  return true;
}

namespace {

neet::CRasterizeOption ExportOption(const neet::CMangaEngine& doc, bool alpha) {
  neet::CRasterizeOption option;
  option.background = alpha ? neet::TBpp32{} : doc.BGColor();
  return option;
}

}  // namespace

bool TMDIChild::RenderImage(neet::CImage32* image, bool alphaEnabled, bool* alpha, int* quality) {
  int w = 0;
  int h = 0;
  if (!ExportDialog(&w, &h, alphaEnabled, alpha, quality)) return false;
  // Linux hands out memory it does not have and kills the program later
  // (with every open document): the size is checked against what is free.
  // A 32-bit process cannot address the largest images at all.
  bool allocated = neet::ImageAddressable(w, h) &&
                   export_rules::FitsMemory(export_rules::FlatImageBytes(w, h), export_rules::AvailableMemory());
  if (allocated) {
    neet::CWaitCursorScope wait;
    allocated = image->Resize(w, h);
  }
  if (!allocated) {
    image->Free();
    ShowNoMemory(w, h);
    return false;
  }
  neet::LongOperationScope progress(false);
  const neet::CRasterizeOption option = ExportOption(*core_, *alpha);
  neet::CMangaEngineRaster raster(core_.get());
  // A refused flattening (the edit lock is held) leaves nothing to write.
  if (!raster.Rasterize(image, &option, neet::MangaCallback())) image->Free();
  return true;
}

bool TMDIChild::RenderImage(neet::CImageTile32* image, bool alphaEnabled, bool* alpha, int* quality) {
  int w = 0;
  int h = 0;
  if (!ExportDialog(&w, &h, alphaEnabled, alpha, quality)) return false;
  neet::LongOperationScope progress(false);
  image->Free();
  if (!image->Resize(w, h)) return true;
  const neet::CRasterizeOption option = ExportOption(*core_, *alpha);
  neet::CMangaEngineRaster raster(core_.get());
  if (!raster.Rasterize(image, &option, 0, core_->Height(), neet::MangaCallback())) image->Free();
  return true;
}

void TMDIChild::TrimLayer32(neet::CImageTile32& image) {
  neet::CMangaLayer* layer = core_->ActiveLayer();
  PlaceOnCanvas(image, layer->Image32(), layer->OffsetX(), layer->OffsetY(), core_->Width(), core_->Height());
}

void TMDIChild::TrimLayer8(neet::CImageTile8& image) {
  neet::CMangaLayer* layer = core_->ActiveLayer();
  PlaceOnCanvas(image, layer->Image8(), layer->OffsetX(), layer->OffsetY(), core_->Width(), core_->Height());
}

void TMDIChild::TrimLayer1(neet::CImageTile1& image) {
  neet::CMangaLayer* layer = core_->ActiveLayer();
  PlaceOnCanvas(image, layer->Image1(), layer->OffsetX(), layer->OffsetY(), core_->Width(), core_->Height());
}

// ---- Saving from the close question ----

bool TMDIChild::SaveBeforeClose() {
  constexpr int kMainStrSaveFailed = 46;
  const std::wstring path = core_->Title();
  // The save dialog reports its own failures.
  if (path == neet::CMangaCore::kDefaultTitle) return SaveProject();
  bool cancelled = false;
  const bool saved = SaveProject(path.c_str(), !ProjectManaged(), &cancelled);
  // A stop by the user keeps the window open without a failure message.
  if (!saved && !cancelled)
    neet::ShowDialog(nullptr, main_.Str(kMainStrSaveFailed), neet::DT_EXCLAMATION, neet::DB_OK);
  return saved;
}
