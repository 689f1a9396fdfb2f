#pragma once
// The texture (pattern) chooser of the brush window: CTextureInfo, one
// texture file with its pictures, and CMangaTextureView, the list of a
// group's textures in one of three modes, with the preview box that repeats
// the chosen texture over a checkerboard.
//
// Modes: 0 normal, 50 × 50 cells holding the thumbnail; 1 list, one row
// 25 high per texture with the list picture, the list detail and the name;
// 2 catalogue, 25 × 25 cells holding the list detail. In the grid modes a
// line ends after a cell at x when the next cell would not stay clear of the
// right edge: x + 100 ≥ width (normal), x + 50 ≥ width (catalogue), so a
// 160-pixel list holds 3 thumbnails a line and a 150-pixel list 2. Columns()
// and Rows() are laid out for the list's width and the textures of the
// latest redraw or scroll-bar fit, and drive the hit test.
//
// Pointer positions are window pixels: the list starts `top` pixels down
// and scrolls by the bar's position. The chooser never loads files: the
// window owns the texture vector and fills its records; the chooser keeps
// a pointer to it and every index it holds names a record or is −1 once a
// redraw or a setter has seen the vector. UI thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/3d/pointer_button.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/image_view.h"
#include "platform/os/image_display.h"
#include "platform/os/scroll_bar.h"

namespace neet {

class CTextureInfo {
 public:
  // Rebuilds the 25 × 25 list picture (the whole thumbnail reduced) and
  // list detail (the loop image's top-left 100 × 100 reduced; a smaller
  // loop image leaves the rest of that square transparent, an empty one
  // gives a white detail).
  void UpdateListImage();

  std::wstring name;
  std::wstring path;
  CImage32 thumbnail;  // the whole texture; the window makes it 50 × 50
  CImage32 loopImage;  // the texture repeated; the window makes it 256 × 128
  CImage32 listPicture;
  CImage32 listDetail;
};

class CMangaTextureView {
 public:
  // Press results: the low 32 bits are the code, the high 32 bits the
  // index of a texture that became active.
  static constexpr int64_t kPressNone = 0;
  static constexpr int64_t kPressActivated = 1;
  static constexpr int64_t kPressActiveAgain = 2;

  void Initialize(platform::ScrollBar* bar, int top, std::vector<CTextureInfo>* textures);
  // The scroll bar's position; 0 without a bar.
  int BarPos() const;
  // 0, 1 or 2; other values are ignored.
  void SetMode(int mode);
  int Mode() const { return mode_; }

  // Redraws the list in the current mode and shows it at (0, top) (nothing
  // is shown for a null window).
  void UpdateView(platform::ImageDisplay* window);
  // Redraws the list image only.
  void Draw();
  // Fits the scroll bar to the rows of the current mode within the list
  // image's height and pulls its position into range.
  void UpdateScrollbar();
  // Redraws the preview: the checkerboard, the active texture's loop image
  // repeated from the top-left, a black frame. An active index that no
  // longer names a texture becomes −1 first.
  void UpdateTexturePreview();

  void ClearIndex();
  // Clears the pointed texture; i becomes active when it names a texture,
  // else none is active.
  void SetActiveIndex(int i);
  // −1 clears the pointed texture; other values are ignored unless they
  // name a texture.
  void SetOnIndex(int i);
  // The texture under a window point, −1 none. List mode reads y only.
  int OnIndex(int x, int y) const;

  // Left (1) on a texture: code 1 with its index when it became active,
  // code 2 when it was active already; anything else 0.
  int64_t OnMouseDown(int x, int y, TButtonType button);
  // Remembers the point and updates the pointed texture; always 0.
  int64_t OnMouseMove(int x, int y, TButtonType button);
  int64_t OnMouseUp(int x, int y, TButtonType button);
  // Resizes the list and preview images, redraws the preview and refits the
  // scroll bar; always 0.
  int64_t OnResize(int listWidth, int listHeight, int previewWidth, int previewHeight);

  // A normal-mode cell at (x, y): the thumbnail over a checkerboard of its
  // size. A catalogue cell: the list detail over its checkerboard, framed.
  static void DrawThumb(CImage32* image, int x, int y, const CTextureInfo* texture);
  static void DrawThumbPart(CImage32* image, int x, int y, const CTextureInfo* texture);

  // Repeat the source over every destination pixel (x, y) from the source
  // pixel (x mod width, y mod height): a colour source blended over at full
  // opacity, a grey source as the opacity of opaque black, a 1-bit source
  // as opaque black where set. An empty source changes nothing.
  static void GetLoopImg(CImage32* destination, const CImage32* source);
  static void GetLoopImg(CImage32* destination, const CImage8* source);
  static void GetLoopImg(CImage32* destination, const CImage1* source);

  const CImageViewWin32& ListImage() const { return listImage_; }
  const CImageViewWin32& PreviewImage() const { return previewImage_; }
  int Top() const { return top_; }
  int PointerX() const { return pointerX_; }
  int PointerY() const { return pointerY_; }
  int PointedIndex() const { return pointedIndex_; }
  int ActiveIndex() const { return activeIndex_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

 private:
  int Count() const { return textures_ ? int(textures_->size()) : 0; }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  // Normal (cell 50, line end at x + 100) and catalogue (cell 25, x + 50).
  int GridCell() const;
  // Columns and rows of the grid modes for the current width and textures.
  void LayOutGrid();
  void DrawGrid(bool thumbnails);
  void DrawList();

  platform::ScrollBar* bar_ = nullptr;
  int mode_ = 0;
  int top_ = 0;
  std::vector<CTextureInfo>* textures_ = nullptr;
  CImageViewWin32 listImage_;
  CImageViewWin32 previewImage_;
  int pointerX_ = 0;
  int pointerY_ = 0;
  int pointedIndex_ = -1;
  int activeIndex_ = -1;
  int columns_ = 0;
  int rows_ = 0;
};

}  // namespace neet
