#pragma once
// Putting a text balloon's rendering into a text layer.

namespace neet {

class CMangaLayer;
class CTextBalloon;
class CImage32;

// Renders the balloon at the layer's document resolution and puts it into
// the layer. False when the rendering or the copy failed: an over-large
// balloon leaves the layer's picture as it was (a layer without one gets a
// 1 × 1 empty image).
bool UpdateText(CMangaLayer* layer, CTextBalloon& balloon);
// Puts an existing rendering into the layer's colour image: the image is
// replaced (and sized) by it, the colour mipmap and the thumbnails rebuilt.
bool UpdateText(CMangaLayer* layer, CTextBalloon& balloon, const CImage32& image);

}  // namespace neet
