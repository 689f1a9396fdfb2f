#pragma once
// The pattern library of the brush window, without a display: pattern
// pictures kept as plain files in group folders under the pattern root
// (settings folder + "pattern/"), each group folder with two caches beside
// its patterns:
//   thumb/<cache name>  50 × 50 thumbnail, 32-bit PNG
//   loop/<cache name>   256 × 128 picture of the pattern repeated, 32-bit PNG
// where the cache name of "stone.jpg" is "stone_jpg.png" (Texture2Tmp).
// Caches are built only when missing or unreadable and then reused.
//
// Every file operation keeps the user's files: names must be bare file names
// (a group called "../x" or "a/b" is refused), renames and moves never
// replace an existing file (even one that appears after a check), and
// pictures are decoded only after their header shows a size a pattern may
// have (pattern_texture::SizeAllowed). No Qt.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/image32.h"
#include "engine/panels/texture_view.h"

class PatternLibrary {
 public:
  static constexpr int kThumbSide = 50;
  static constexpr int kLoopWidth = 256;
  static constexpr int kLoopHeight = 128;

  enum class Result {
    done,
    exists,   // the target name is taken
    invalid,  // not a usable name
    failed,   // the file system refused
  };

  // root: the pattern root, with or without its closing '/'.
  explicit PatternLibrary(std::wstring root);
  const std::wstring& Root() const { return root_; }

  // "stone.jpg" → "stone_jpg.png"; a name without a dot gets "_.png".
  static std::wstring Texture2Tmp(const std::wstring& name);
  // The extension, lower-cased, is one of .bmp .tga .jpg .jpeg .png .psd
  // .tif .tiff.
  static bool IsPatternFile(const std::wstring& name);
  // Decodes a picture the image loader knows, after its header passed the
  // size limits; false for anything else, with tooLarge (when given) telling
  // whether it was the limits that refused it.
  static bool OpenImage(neet::CImage32* image, const std::wstring& path, bool* tooLarge = nullptr);
  // The thumbnail: the picture fitted into 50 × 50 (enlarged when small),
  // centred on transparent black and framed in black at opacity 128.
  static void CreateThumb(const neet::CImage32& source, neet::CImage32& thumb);
  // The picture repeated from the top-left over 256 × 128.
  static void CreateLoop(const neet::CImage32& source, neet::CImage32& loop);

  // Lists the group folders in the order the file system gives them and
  // makes sure each has its caches folders; with defaults and no group at
  // all, first creates "--", "A", "B", "C".
  void ListUpTextureFolder(bool defaults);
  const std::vector<std::wstring>& Groups() const { return groups_; }
  // The folder of group g ending in '/', empty outside the list.
  std::wstring TextureFolder(int g) const;
  // A group's name is a bare file name: its folder lies in the root.
  static bool IsGroupName(const std::wstring& name);
  // Creates the group folder and, with caches, its thumb/ and loop/.
  // False for a name that is not a group name, or when the file system
  // refused.
  bool CreateTextureFolder(const std::wstring& name, bool caches);

  // The patterns of group g with their cached pictures, building missing
  // caches. False, with list untouched, for a group outside the list.
  bool ListUpTexture(int g, std::vector<neet::CTextureInfo>& list);

  // Copies the decoded picture's file into group g (never over an existing
  // file) and builds its caches; out receives the new record. A name whose
  // cache name would not fit in 255 bytes is invalid.
  Result AddTexture(int g, const neet::CImage32& image, const std::wstring& source, neet::CTextureInfo& out);
  // Moves pattern `name` of group g into group d; the source's caches are
  // deleted and stale caches of that name in d too.
  Result MoveTexture(int g, const std::wstring& name, int d);
  // Renames pattern `name` of group g to base + its extension, caches with
  // it. A name whose cache name would not fit in 255 bytes is invalid.
  Result RenameTexture(int g, const std::wstring& name, const std::wstring& base);
  // Deletes pattern `name` of group g and its caches. True also when the
  // file was already gone; false while it is still there.
  bool DeleteTexture(int g, const std::wstring& name);

 private:
  // Deletes the two caches of name in folder.
  static void RemoveCaches(const std::wstring& folder, const std::wstring& name);

  std::wstring root_;  // ends with '/'
  std::vector<std::wstring> groups_;
};
