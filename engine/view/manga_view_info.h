#pragma once
// CMangaViewInfo: the geometric state of one canvas view and the unrotated
// mapping between its coordinate spaces.
//
// Spaces: image space is document pixels (x right, y down, origin at the
// document's top-left corner, real-valued); client space is pixels of the
// window's drawing area (origin at its top-left corner).
//
// State: zoom is client pixels per image pixel, kept on the zoom ladder's
// span by SetZoom; viewX, viewY is the scroll offset in client pixels along
// the image axes after mirroring and rotation, (0, 0) putting the image's
// centre at the client centre; rot is the view rotation in radians, brought
// into [0, 2π) by one wrap in SetRot; mirrorX (and mirrorY, which only Copy
// changes) is 1 or −1.
//
// The zoom ladder is the ascending list of zoom factors of the engine-wide
// settings; the state reads it through its owner every time and keeps no
// copy. Conversions of doubles to ints truncate toward zero.
#include <vector>

namespace neet {

// What a view state reads from the view that owns it.
class CMangaViewOwner {
 public:
  // The client size last given to the view (1 × 1 before the first resize).
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // The size of the picture the view shows; the client size except while
  // the view's images are shrunk around a save.
  virtual int ViewImageWidth() const = 0;
  virtual int ViewImageHeight() const = 0;
  // The bound document's size in pixels.
  virtual int DocWidth() const = 0;
  virtual int DocHeight() const = 0;
  // The ascending zoom ladder of the engine-wide settings.
  virtual const std::vector<double>& ZoomLadder() const = 0;

 protected:
  ~CMangaViewOwner() = default;
};

class CMangaViewInfo {
 public:
  explicit CMangaViewInfo(const CMangaViewOwner& owner) : view(&owner) {}
  CMangaViewInfo(const CMangaViewInfo&) = delete;
  CMangaViewInfo& operator=(const CMangaViewInfo&) = delete;

  // Copies the state (not the owner) of another view.
  void Copy(const CMangaViewInfo& other);

  // zoom = z clamped to [first, last] ladder entry (not a number: the
  // first). Without a ladder only finite positive values are taken.
  void SetZoom(double z);
  // One ladder step up: a zoom between two entries goes to the upper one;
  // the last entry stays.
  void ZoomIn();
  // One ladder step down: a zoom between two entries goes to the lower one;
  // the first entry stays.
  void ZoomOut();
  // The largest ladder entry not above z (the first entry when z is below
  // all), its index, and whether z equals it. 1 and index 0 without a ladder.
  double ZoomNearest(double z, int& index, bool& exact) const;
  // Ladder entry i, clamped to the ladder's ends; 1 without a ladder.
  double ZoomConstant(int i) const;

  void SetView(double x, double y) {
    viewX = x;
    viewY = y;
  }
  void AddView(double dx, double dy) {
    viewX += dx;
    viewY += dy;
  }
  // Scrolls by a delta given in window directions, turned into the image
  // axes through the mirror and the rotation.
  void AddViewOnWindow(double dx, double dy);
  // Below zoom 1 the scroll offset is truncated to whole client pixels, so
  // that reduced pictures land on the same pixel grid as the scroll cache.
  void AlignView();
  // rot = r after one wrap: r < 0 adds 2π, then r ≥ 2π subtracts 2π. A value
  // further out stays outside [0, 2π).
  void SetRot(double r);

  // The rotated-or-mirrored mapping is in force.
  bool UseRM() const { return rot != 0 || mirrorX != 1 || mirrorY != 1; }
  bool UseMirror() const { return mirrorX != 1; }

  // Unrotated mapping over the client size.
  void ClientToImage(double cx, double cy, double& ix, double& iy) const;
  void ImageToClient(double ix, double iy, double& cx, double& cy) const;
  // Image point to the canvas of a rendered picture whose top-left lies at
  // the negative part of the scroll offset (or of ox, oy).
  void ImageToCanvas(double ix, double iy, double& px, double& py) const;
  void ImageToCanvas(double ox, double oy, double ix, double iy, double& px, double& py) const;

  const CMangaViewOwner* view;
  double zoom = 1.0;
  double viewX = 0.0;
  double viewY = 0.0;
  double rot = 0.0;
  double mirrorX = 1.0;
  double mirrorY = 1.0;
};

}  // namespace neet
