#pragma once
// The pattern a paste uses, decoded at its own depth: 1-bit and grey 8-bit
// BMP files and bitmap and one-channel greyscale PSD files stay 1-bit and
// 8-bit (they paste as ink), everything else is colour. The plain picture
// is kept with its tiled texture: the picture repeated 4, 8 or 16 times each
// way when small (so that the reduced levels of a small pattern still repeat
// seamlessly), itself from 128 × 128 up (a PNG picture that size is decoded
// into the texture alone, its plain copy made only when asked for).
//
// Loading checks the picture's header against the pattern limits
// (pattern_texture.h) before anything is decoded, and a file that cannot be
// used leaves no earlier picture behind: the data and the remembered path
// are cleared, so nothing pastes a different picture than the one chosen.
// No Qt.
#include <string>

#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/mipmap.h"
#include "engine/image/tiled_image.h"

class PatternData {
 public:
  enum class Load { same, loaded, unsupported, tooLarge };

  // 32-bit, a 32 × 32 black and white checkerboard.
  PatternData();

  // 1 or 8 when the file is a BMP of 1-bit or grey 8-bit pixels or a PSD in
  // bitmap or one-channel greyscale mode, read into the image of that depth;
  // 32 otherwise (decoded as colour by the caller).
  static int CheckTextureBpp(const std::wstring& path, neet::CImage1* bits, neet::CImage8* grey);

  // Loads the pattern at path unless it is the one loaded already.
  Load UpdateCurrentTexture(const std::wstring& path);
  // Builds the tiled texture of the depth from its plain picture.
  bool UpdateTextureT(int depth);

  // The next load reads its file even when it is the one loaded (a pattern
  // added to the library may have replaced the file under the same path).
  void Forget();

  int Depth() const { return depth_; }
  const std::wstring& Path() const { return path_; }
  // The file of the last load that failed (empty after a good one), so that
  // a caller asking on every tick does not read a bad file again and again.
  const std::wstring& FailedPath() const { return failed_; }
  // The plain picture of the current depth: width and height (0 when none).
  int Width() const;
  int Height() const;
  const neet::CImage32& Plain32() const {
    MakePlain32();
    return plain32_;
  }
  const neet::CImage8& Plain8() const { return plain8_; }
  const neet::CImage1& Plain1() const { return plain1_; }
  // The plain pictures lent to the pattern stamp: the same objects for the
  // data's whole life, only resized by loads.
  neet::CImage32* StampImage32() {
    MakePlain32();
    return &plain32_;
  }
  neet::CImage8* StampImage8() { return &plain8_; }
  neet::CImage1* StampImage1() { return &plain1_; }
  const neet::CImageTile32& Tiled32() const { return tiled32_; }
  const neet::CImageTile8& Tiled8() const { return tiled8_; }
  const neet::CImageTile1& Tiled1() const { return tiled1_; }
  bool Empty() const { return empty_; }
  // Level k (0: the tiled texture itself, 1..7: halved k times) of a colour
  // or grey pattern, built once per load so a paste at a small zoom samples
  // a reduced copy; null for another depth or outside the levels.
  const neet::CImageTile32* Level32(int k) const { return depth_ == 32 && !empty_ ? mip32_.Level(k) : nullptr; }
  const neet::CImageTile8* Level8(int k) const { return depth_ == 8 && !empty_ ? mip8_.Level(k) : nullptr; }
  // The grey levels of a 1-bit pattern (k = 1..7).
  const neet::CImageTile8* Level1(int k) const { return depth_ == 1 && !empty_ ? mip1_.Level(k) : nullptr; }

 private:
  // Every depth reduced to nothing, the path forgotten.
  void Clear();
  // The depths other than depth reduced to 1 × 1 without tiles.
  void KeepOnly(int depth);
  // A large PNG picture (no repeat) is decoded straight into the tiled
  // texture, which then holds its only copy: one 16 MB write instead of two
  // for a 2048 × 2048 pattern. False (nothing kept) when it cannot be.
  bool DecodeIntoTexture(const std::wstring& path);
  // The plain picture made from the texture when it was decoded there and
  // something asks for it (the pattern stamp, the dialog's picture).
  void MakePlain32() const;

  int depth_ = 32;
  bool empty_ = false;
  std::wstring path_;
  std::wstring failed_;
  mutable neet::CImage32 plain32_;
  // plain32_ is still to be made from tiled32_.
  mutable bool plainInTexture_ = false;
  neet::CImage8 plain8_;
  neet::CImage1 plain1_;
  neet::CImageTile32 tiled32_;
  neet::CImageTile8 tiled8_;
  neet::CImageTile1 tiled1_;
  neet::CMipmapTileLoop<neet::CImageTile32, 7> mip32_;
  neet::CMipmapTileLoop<neet::CImageTile8, 7> mip8_;
  neet::CMipmapTile2<neet::CImageTile1, neet::CImageTile8, 7> mip1_;
};
