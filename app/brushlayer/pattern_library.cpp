#include "app/brushlayer/pattern_library.h"

#include "app/brushlayer/pattern_texture.h"

#include <algorithm>

#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/file_ops.h"
#include "engine/base/folder_listing.h"
#include "engine/base/text_encoding.h"
#include "engine/image/blt_info.h"
#include "engine/image/png_writer.h"
#include "engine/image/rect.h"
#include "engine/image/stretch.h"
#include "engine/files/image_file_size.h"
#include "engine/files/load_image_auto.h"
#include "engine/panels/panel_frame.h"

namespace {

// TIFF too: a page saved as TIFF can be added from the canvas or dropped,
// and a pattern added must still be there when its group is listed again.
const wchar_t* const kExtensions[] = {L".bmp", L".tga", L".jpg", L".jpeg", L".png", L".psd", L".tif", L".tiff"};
const wchar_t* const kDefaultGroups[] = {L"--", L"A", L"B", L"C"};
constexpr size_t kMaxNameBytes = 255;

// The caches of name can be written: their name, longer than the pattern's,
// still fits in a folder entry.
bool CacheNameFits(const std::wstring& name) {
  return neet::unicode_to_utf8(PatternLibrary::Texture2Tmp(name)).size() <= kMaxNameBytes;
}

// Reads a cache only when its header shows the size this library writes:
// a picture of another size (a file put there by hand, or by another
// program) would spill over its neighbours in the list, so it counts as
// missing and is built again.
bool OpenCache(neet::CImage32* image, const std::wstring& path, int width, int height) {
  int64_t w = 0, h = 0;
  return neet::ReadImageFileSize(path, L".png", &w, &h) && w == width && h == height &&
         neet::LoadImageAuto(image, path, L".png", nullptr);
}

// A tiled picture with no pixel showing: earlier versions wrote every tiled
// cache so, and kept, it would leave the preview box blank for good.
bool Invisible(const neet::CImage32& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.PixelGetNC(x, y).a) return false;
  return true;
}

// Writes the picture as a 32-bit PNG; a failed write leaves no cache.
void SaveCache(const std::wstring& path, const neet::CImage32& image) { neet::SavePng32(path, &image, nullptr); }

}  // namespace

PatternLibrary::PatternLibrary(std::wstring root) : root_(neet::AddFolderDelimiter(std::move(root))) {}

std::wstring PatternLibrary::Texture2Tmp(const std::wstring& name) {
  const std::wstring ext = neet::GetFileExt(name);
  const std::wstring base = name.substr(0, name.size() - ext.size());
  return base + L"_" + (ext.empty() ? std::wstring() : ext.substr(1)) + L".png";
}

bool PatternLibrary::IsPatternFile(const std::wstring& name) {
  const std::wstring ext = neet::LowerFileExt(name);
  return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const wchar_t* e) { return ext == e; });
}

bool PatternLibrary::OpenImage(neet::CImage32* image, const std::wstring& path, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  const std::wstring ext = neet::LowerFileExt(path);
  int64_t w = 0, h = 0;
  if (!neet::ReadImageFileSize(path, ext, &w, &h)) return false;
  if (!pattern_texture::SizeAllowed(w, h)) {
    if (tooLarge) *tooLarge = w >= 1 && h >= 1;
    return false;
  }
  return neet::LoadImageAuto(image, path, ext, nullptr);
}

void PatternLibrary::CreateThumb(const neet::CImage32& source, neet::CImage32& thumb) {
  neet::NRECT fit{};
  neet::FitRect(kThumbSide, kThumbSide, std::max(source.Width(), 1), std::max(source.Height(), 1), fit);
  const int w = std::max(fit.w, 1), h = std::max(fit.h, 1);
  neet::CImage32 scaled(w, h);
  neet::Stretch32(&scaled, &source, 0, 0, w, h, neet::stretchAverage, nullptr);
  thumb.Resize(kThumbSide, kThumbSide);
  thumb.Fill(neet::TBpp32{0, 0, 0, 0});
  const int x = kThumbSide / 2 - w / 2, y = kThumbSide / 2 - h / 2;
  neet::CBltInfo<neet::TBpp32> blend;
  blend.type = neet::bltNormalDA;
  blend.alpha = 255;
  thumb.Blt(&blend, x, y, &scaled);
  neet::DrawPanelFrame(&thumb, x, y, w - 1, h - 1, neet::TBpp32{0, 0, 0, 255}, 128);
}

void PatternLibrary::CreateLoop(const neet::CImage32& source, neet::CImage32& loop) {
  loop.Resize(kLoopWidth, kLoopHeight);
  loop.Fill(neet::TBpp32{0, 0, 0, 0});
  neet::CMangaTextureView::GetLoopImg(&loop, &source);
}

bool PatternLibrary::IsGroupName(const std::wstring& name) { return neet::IsBareFileName(name); }

bool PatternLibrary::CreateTextureFolder(const std::wstring& name, bool caches) {
  if (!IsGroupName(name)) return false;
  const std::wstring folder = root_ + name;
  bool ok = neet::NCreateFolder(folder);
  if (ok && caches) {
    ok = neet::NCreateFolder(folder + L"/thumb");
    ok = neet::NCreateFolder(folder + L"/loop") && ok;
  }
  return ok;
}

void PatternLibrary::ListUpTextureFolder(bool defaults) {
  neet::CFolderEnum folders;
  folders.ListUp(root_);
  groups_.clear();
  for (const std::wstring& folder : folders.folders) {
    // A name that is not valid UTF-8 (made on another system) comes back
    // spelt otherwise: as a group it would be a new, empty folder beside it.
    if (!neet::IsFolderExists(folder)) continue;
    const std::wstring name = neet::GetFileName(folder);
    groups_.push_back(name);
    CreateTextureFolder(name, true);
  }
  if (defaults && groups_.empty()) {
    for (const wchar_t* name : kDefaultGroups) CreateTextureFolder(name, true);
    ListUpTextureFolder(false);
  }
}

std::wstring PatternLibrary::TextureFolder(int g) const {
  if (g < 0 || size_t(g) >= groups_.size()) return {};
  return root_ + groups_[size_t(g)] + L"/";
}

bool PatternLibrary::ListUpTexture(int g, std::vector<neet::CTextureInfo>& list) {
  const std::wstring folder = TextureFolder(g);
  if (folder.empty()) return false;
  neet::CFileEnum files;
  for (const wchar_t* ext : kExtensions) files.ExtractAdd(ext);
  files.ListUp(folder, false);
  list.clear();
  for (const std::wstring& path : files.files) {
    // Not there under the name listed (see ListUpTextureFolder): a blank
    // entry that no command could open, rename or delete.
    if (!neet::IsFileExists(path)) continue;
    neet::CTextureInfo info;
    info.name = neet::GetFileName(path);
    info.path = path;
    const std::wstring cache = Texture2Tmp(info.name);
    const std::wstring thumbPath = folder + L"thumb/" + cache;
    const std::wstring loopPath = folder + L"loop/" + cache;
    // A cache that cannot be read (cut short, spoilt, another size)
    // counts as missing: kept, it would leave the pattern blank for good.
    const bool haveThumb = OpenCache(&info.thumbnail, thumbPath, kThumbSide, kThumbSide),
               haveLoop = OpenCache(&info.loopImage, loopPath, kLoopWidth, kLoopHeight) && !Invisible(info.loopImage);
    if (!haveThumb) info.thumbnail = neet::CImage32();
    if (!haveLoop) info.loopImage = neet::CImage32();
    if (!haveThumb || !haveLoop) {
      // The pattern is decoded once for whichever cache is missing.
      neet::CImage32 picture;
      if (OpenImage(&picture, path)) {
        if (!haveThumb) {
          CreateThumb(picture, info.thumbnail);
          SaveCache(thumbPath, info.thumbnail);
        }
        if (!haveLoop) {
          CreateLoop(picture, info.loopImage);
          SaveCache(loopPath, info.loopImage);
        }
      }
    }
    info.UpdateListImage();
    list.push_back(std::move(info));
  }
  return true;
}

PatternLibrary::Result PatternLibrary::AddTexture(int g, const neet::CImage32& image, const std::wstring& source,
                                                  neet::CTextureInfo& out) {
  const std::wstring folder = TextureFolder(g);
  const std::wstring name = neet::GetFileName(source);
  // A pattern whose caches cannot be written would be decoded again at
  // every listing and still show blank.
  if (folder.empty() || !neet::IsBareFileName(name) || !CacheNameFits(name)) return Result::invalid;
  const std::wstring destination = folder + name;
  if (neet::IsFileExists(destination)) return Result::exists;
  if (!neet::NCopyFile(source, destination, false))
    return neet::IsFileExists(destination) ? Result::exists : Result::failed;
  const std::wstring cache = Texture2Tmp(name);
  out = neet::CTextureInfo();
  out.name = name;
  out.path = destination;
  CreateThumb(image, out.thumbnail);
  SaveCache(folder + L"thumb/" + cache, out.thumbnail);
  CreateLoop(image, out.loopImage);
  SaveCache(folder + L"loop/" + cache, out.loopImage);
  out.UpdateListImage();
  return Result::done;
}

void PatternLibrary::RemoveCaches(const std::wstring& folder, const std::wstring& name) {
  const std::wstring cache = Texture2Tmp(name);
  neet::NRemoveFileInFolder(folder + L"thumb/", cache);
  neet::NRemoveFileInFolder(folder + L"loop/", cache);
}

PatternLibrary::Result PatternLibrary::MoveTexture(int g, const std::wstring& name, int d) {
  const std::wstring from = TextureFolder(g), to = TextureFolder(d);
  if (from.empty() || to.empty() || !neet::IsBareFileName(name)) return Result::invalid;
  if (neet::IsFileExists(to + name)) return Result::exists;
  if (!neet::NRenameNoReplace(from + name, to + name))
    return neet::IsFileExists(to + name) ? Result::exists : Result::failed;
  RemoveCaches(from, name);
  // Caches left in the target by an earlier pattern of this name would
  // show that picture for this one.
  RemoveCaches(to, name);
  return Result::done;
}

PatternLibrary::Result PatternLibrary::RenameTexture(int g, const std::wstring& name, const std::wstring& base) {
  const std::wstring folder = TextureFolder(g);
  const std::wstring renamed = base + neet::GetFileExt(name);
  if (folder.empty() || !neet::IsBareFileName(name) || !neet::IsBareFileName(renamed) || !CacheNameFits(renamed))
    return Result::invalid;
  if (neet::IsFileExists(folder + renamed)) return Result::exists;
  if (!neet::NRenameNoReplace(folder + name, folder + renamed))
    return neet::IsFileExists(folder + renamed) ? Result::exists : Result::failed;
  const std::wstring oldCache = Texture2Tmp(name), newCache = Texture2Tmp(renamed);
  for (const wchar_t* sub : {L"thumb/", L"loop/"}) {
    neet::NRemoveFileInFolder(folder + sub, newCache);
    neet::NRenameNoReplace(folder + sub + oldCache, folder + sub + newCache);
  }
  return Result::done;
}

bool PatternLibrary::DeleteTexture(int g, const std::wstring& name) {
  const std::wstring folder = TextureFolder(g);
  if (folder.empty() || !neet::IsBareFileName(name)) return false;
  // A file removed outside the program is as good as deleted.
  if (!neet::NRemoveFileInFolder(folder, name) && neet::IsFileExists(folder + name)) return false;
  RemoveCaches(folder, name);
  return true;
}
