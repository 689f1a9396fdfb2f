#pragma once
// CMangaLayerOverlay: the materials of one layer (at most 1024, index 0
// drawn first) and the 32-bit material image they are drawn into, of the
// layer's size in canvas coordinates, with a seven-level mipmap for the view.
//
// The material image is valid only after Update(): every operation that
// changes materials either redraws (its redraw flag, or always where said) or
// leaves the redraw to the caller. Drawing a material:
// - a placed image at scale 1 without rotation is blended (destination-alpha
//   normal blend, opacity 255) with its top-left at
//   (floor(x) − w / 2, floor(y) − h / 2);
// - any other placed image is texture-mapped with bilinear sampling about
//   (floor(x), floor(y)) from the picture, or from its mipmap level k when
//   the mean scale s = (|mulx| + |muly|) / 2 is at most 0.5: k is the smallest
//   k >= 1 with s > 0.5^(k+1), at most 7, the scales multiplied by 2^k;
// - a frame is the band of width fw inside its closed outline, filled by the
//   even-odd rule in its colour at opacity 255.
// The material list is reached through Materials(); a caller that erases or
// moves entries does so on both halves of the table and calls select_adjust.
#include <cstddef>

#include "engine/base/class_array.h"
#include "engine/document/manga_layer_overlay_data.h"
#include "engine/image/image32.h"

namespace neet {

class CMangaLayerOverlay {
 public:
  static constexpr int kMaxMaterials = 1024;
  static constexpr int kLevels = 7;
  using Table = class_array_sel<CMangaLayerOverlayData, kMaxMaterials>;

  // No materials; a 0 × 0 material image.
  CMangaLayerOverlay();
  CMangaLayerOverlay(const CMangaLayerOverlay&) = delete;
  CMangaLayerOverlay& operator=(const CMangaLayerOverlay&) = delete;

  Table& Materials() { return m_materials; }
  const Table& Materials() const { return m_materials; }
  // Level 0 is the material image, 1 .. 7 its halvings; null otherwise.
  CImageTile32* Level(int k) const { return m_mipmap.Level(k); }
  const CImageTile32& Image() const { return m_image; }
  CImageTile32& Image() { return m_image; }
  int Width() const { return m_image.Width(); }
  int Height() const { return m_image.Height(); }

  // Inserts a placed image at table position pos (−1, or any position
  // outside the table, appends), a copy of the picture with the record's
  // placement; it becomes the current and only selected material. Null,
  // nothing changed, when 1024 materials exist or memory runs out.
  CMangaLayerOverlayData* AddImg(int pos, const CImage32& picture, const CMangaLayerOverlayProp& prop, bool redraw);
  CMangaLayerOverlayData* AddImg(const CImage32& picture, const CMangaLayerOverlayProp& prop, bool redraw);
  CMangaLayerOverlayData* AddImg(const CImageTile32& picture, const CMangaLayerOverlayProp& prop, bool redraw);
  // Inserts a frame rectangle (rect) or polygon likewise.
  CMangaLayerOverlayData* AddFrame(int pos, const CMangaLayerOverlayProp& prop, bool rect, bool redraw);
  CMangaLayerOverlayData* AddFrame(const CMangaLayerOverlayProp& prop, bool rect, bool redraw);

  // Becomes a copy of the other list (materials in order, the last one
  // current) at the other's size, redrawn. False when memory ran out: the
  // materials copied so far stay.
  bool Copy(const CMangaLayerOverlay& other);
  // Sizes the material image and its levels to w × h, empty. False when the
  // image cannot be sized (it is then 0 × 0).
  bool Resize(int w, int h);
  // Redraws the material image from every material and rebuilds its levels.
  void Update();
  // Deletes every material and redraws.
  void Clear();
  // Moves every material by (dx, dy), then resizes to w × h and redraws: the
  // layer was cut or trimmed.
  void Trim(int dx, int dy, int w, int h);
  // Scales every material by (sx, sy) and the image to w × sx by h × sy
  // (rounded, halves away from zero, kept within 1 .. 32760), then redraws:
  // the layer was resampled.
  void Resolution(double sx, double sy);

  void DrawImage(CMangaLayerOverlayData* m);
  void DrawFrameRect(CMangaLayerOverlayData* m);
  void DrawFramePoly(CMangaLayerOverlayData* m);
  // Quick redraw while a material is dragged at the view's zoom: only the
  // placed images, nearest-pixel, into the one image that zoom shows (the
  // material image above 0.5, else level b, the smallest b >= 1 with
  // zoom > 0.5^(b+1), at most 7), then the level below that one. Update()
  // follows when the drag ends.
  void UpdateMoving(double zoom);

  bool Exists() const { return m_materials.count() > 0; }
  bool ExistsFrame() const;
  // The topmost material whose outline holds the point; its index in *index
  // (−1 and false when none).
  bool IsInside(int px, int py, int* index) const;
  // From the topmost material down, the first pixel with alpha above 0 and
  // that material's index; when none, −1 and the last pixel tried (0 for an
  // empty list).
  TBpp32 GetPixel(int px, int py, int* index) const;

  bool CanAddMaterial() const { return m_materials.count() < kMaxMaterials; }
  bool CanDeleteMaterial() const { return m_materials.count() > 0; }
  // The current material is scaled, or rotated.
  bool CanResetMul() const;
  bool CanResetRot() const;
  // Turns every placed image grey (each colour channel its luminance, alpha
  // kept) and rebuilds its levels; frames stay. Both forms are the same: the
  // layer becomes 1-bit or 8-bit. The caller redraws.
  void Convert1bpp() { ConvertGrey(); }
  void Convert8bpp() { ConvertGrey(); }

  // Bytes held by the materials' pictures and levels.
  size_t Size() const;

 private:
  // A new material at pos with the record's placement and the kind; null
  // when the table is full.
  CMangaLayerOverlayData* Insert(int pos, const CMangaLayerOverlayProp& prop, int32_t kind);
  // Drops a material that Insert made but could not fill.
  void Discard(CMangaLayerOverlayData* m);
  // The border along the closed outline, inside it; the whole outline when
  // the border covers it.
  void DrawFrame(CMangaLayerOverlayData* m, const std::vector<CVector2<double>>& outline);
  void ConvertGrey();

  CImageTile32 m_image;
  CMipmapTile<CImageTile32, kLevels> m_mipmap;
  Table m_materials;
};

}  // namespace neet
